// The bands that a hero can hire, read once at start-up. An offer is known by its place, from 1.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/four_cc.h"
#include "data/race.h"

namespace kv {

struct MercenaryUnits {
  FourCc code;
  int count = 0;
  int level = 0;
  std::string name;  // Their own, if they have one.
  std::string text;
};

struct MercenaryRecord {
  static constexpr int kMaxUnitKinds = 3;

  std::string name;
  int cost = 0;
  int weight = 0;  // In random draws; 0 or less is never drawn.
  Race race = Race::kKnight;
  int quality = 0;
  std::vector<MercenaryUnits> units;
};

inline constexpr int kMaxMercenaries = 255;

// A failure is logged and leaves the table empty.
bool LoadMercenaryTable();
void SetMercenaryTable(std::vector<MercenaryRecord> offers);

int GetMercenaryCount();  // Also the last offer's number.
// Blank for a number that is no offer.
const MercenaryRecord& GetMercenaryRecord(int offer);

using AllowedQualities = std::array<bool, 3>;

// By the offers' weights; Race::kNone accepts any race. Offer 1 when there is nothing to draw.
int PickRandomMercenary(AllowedQualities qualities, Race race);

}  // namespace kv
