// Taking the components down again. ShutdownApplication is the orderly way.
#pragma once

namespace kv {

// After a failed start: lets go of whatever exists, without a word in the log.
void AbandonStartup();

}  // namespace kv
