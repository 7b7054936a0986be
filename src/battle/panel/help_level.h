// How much a battle explains itself.
#pragma once

#include <cstdint>

namespace kv {

// The last adds longer tooltips, and a box that describes the object under the pointer.
enum class HelpLevel : std::int16_t { kNone, kBrief, kFull };

HelpLevel GetHelpLevel();
void SetHelpLevel(HelpLevel level);

}  // namespace kv
