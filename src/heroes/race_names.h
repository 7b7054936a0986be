// The races as the hero screens name them.
#pragma once

#include <string>

#include "data/race.h"

namespace kv {

// Empty for a number that is no race.
std::string GetRaceName(Race race);

}  // namespace kv
