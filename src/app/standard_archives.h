// The archives that stay mounted for the whole run.
#pragma once

namespace kv {

// The first one that cannot be mounted becomes the start-up error.
[[nodiscard]] bool MountStandardArchives();

}  // namespace kv
