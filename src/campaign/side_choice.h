// The races that a hero may fight for: its own, then every race that is its ally.
#pragma once

#include <array>
#include <string>

#include "campaign/campaign_model.h"
#include "data/race.h"

namespace kv {

struct SideChoice {
  std::array<int, campaign::kSides> races{};  // -1 past the last.
  int selected = 0;

  Race Selected() const { return static_cast<Race>(races[static_cast<std::size_t>(selected)]); }
};

SideChoice MakeSideChoice(Race heroRace);
// Each name followed by a line feed, for the pop-up list.
std::string ListSideNames(const SideChoice& choice);
std::string GetRaceName(int race);

}  // namespace kv
