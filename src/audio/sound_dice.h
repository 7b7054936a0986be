// The dice of the sounds: which voice answers, which track comes next. They have a generator of
// their own, so that switching sound or music off leaves the rules' dice as they would have been.
#pragma once

namespace kv {

// From 1 to `sides`.
int RollSoundDice(int sides);

}  // namespace kv
