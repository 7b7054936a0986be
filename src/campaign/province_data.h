// The provinces of the old world map and the special units that some of them grant their owner.
// The campaign itself does not use them; a battle outside it asks about four units.
#pragma once

#include <array>
#include <cstdint>

#include "core/fixed_text.h"
#include "core/stored_record.h"
#include "data/race.h"

namespace kv {

// One province as "Data\Quovane.cmp" stores it. Only the fields below are read; the rest of the
// record is kept by the files and ignored here.
struct ProvinceRecord {
  static constexpr std::size_t kStoredSize = 4176;
  static constexpr int kScenarios = 3;
  static constexpr std::int16_t kGrantsUnit = 11;

  struct Scenario {
    static constexpr std::size_t kStoredSize = 948;
    FixedText<128> rules;
    FixedText<820> victory;
    constexpr void Fields(auto& io) { io(rules, victory); }
  };

  FixedText<64> name;
  FixedText<256> description;
  std::int16_t ownerRace = 0;
  std::array<Scenario, kScenarios> scenarios{};
  std::int16_t bonusKind = 0;
  std::int32_t bonusValue = 0;  // For a special unit, its army type's index.

  constexpr void Fields(auto& io) {
    io(name, description, Padding<4>(), At<324>(), ownerRace, Padding<738>(), At<1064>(), scenarios,
       Padding<258>(), At<4166>(), bonusKind, bonusValue, Padding<4>());
  }
};
static_assert(HasStoredSize<ProvinceRecord>());

// Reads the map, the records and the texts, and makes the current hero's copy on first use.
// False, with no records, when a file that it needs cannot be read or made.
bool LoadProvinceData();
int CountProvinceRecords();
const ProvinceRecord* GetProvinceRecord(int index);

// The first province that grants the unit decides; a unit that none grants is free to all.
bool IsProvinceUnitAvailable(Race race, int armyTypeIndex);

// For the retinue of a battle: whether the province data lets the current hero's race have each
// of the four special units, in the order of kProvinceSpecialUnits.
inline constexpr std::size_t kProvinceSpecialUnitCount = 4;
std::array<bool, kProvinceSpecialUnitCount> GetProvinceSpecialUnits();

}  // namespace kv
