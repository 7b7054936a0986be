// The local race's pictures of its researches and upgrades, from which the production list and the
// command panel's queue cut a picture for each place in the race's list.
#pragma once

#include <string>

#include "core/content_ids.h"
#include "data/race.h"

namespace kv {

class DisplaySystem;

inline constexpr SurfaceId kPowerUpSheet{465};       // 90 x 90 pictures, the dimmed ones below.
inline constexpr SurfaceId kSmallPowerUpSheet{466};  // 32 x 50 pictures for the queue.

// Empty for a number that is no race.
std::string PowerUpSheetFile(Race race, bool small);

// Gives the two surfaces the race's pictures; for no race they keep what they had.
void NamePowerUpSheets(DisplaySystem& display, Race race);

}  // namespace kv
