/*
 * Holds the loaded building table and answers questions about building rows, menus, dependencies
 * and each race's overrides. LoadBuildingTable reads the file, installs the result through
 * SetBuildingTable and then has the side files add their types. SetBuildingTable splits the data:
 * rows go into a table searchable by code, rules into a map keyed by code and race, and the rest
 * stays in file order. The getters read this shared state, while the Apply functions write
 * matching overrides into a cost or record that the caller owns.
 */
#include "data/types/building_table.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "battle/battle_state.h"
#include "data/code_table.h"
#include "data/object_cost.h"
#include "data/texts/name_tables.h"
#include "data/types/building_cfg.h"
#include "data/types/table_loading.h"
#include "data/types/type_tables.h"
#include "data/unit_record.h"
#include "world/buildings/building_record.h"

namespace kv {
namespace {

// A letter's position is the number of its race: 'H' is 0, 'D' is 1 and 'U' is 2. The order must
// match the Race enum, or data files would name the wrong races.
constexpr std::string_view kRaceLetters = "HDUBMOEWKFAVPLRG";

struct LoadedBuildingTable {
  BuildingTable entries;  // Without its rows.
  CodeTable<BuildingTableRow> rows;
  std::map<std::pair<FourCc, Race>, RuleOverride> rules;
};

LoadedBuildingTable loaded;

// Changes the name in the type and in the table row, which share the slot number, so that the two
// agree.
void RenameBuildingType(int slot, std::string_view name) {
  BuildingType type = GetBuildingTypeAt(slot);
  BuildingTableRow row = loaded.rows.At(slot);
  type.name = name;
  row.name = name;
  SetBuildingType(slot, type);
  loaded.rows.Replace(slot, row);
}

// The race check comes first because the race is used as an index.
bool IsSetFor(const PerRace<bool>& flags, Race race) { return IsRace(race) && flags[race]; }

// Goes from the player to the race of that player's side; an invalid player gives false before the
// side is looked up.
bool IsSetFor(const PerRace<bool>& flags, PlayerId player) {
  return IsPlayer(player) && IsSetFor(flags, GetSideRace(player));
}

// A slot of the first menu that matches.
MenuSlot FindMenuSlot(const auto& menus, int slot, const auto& matches) {
  const auto menu = std::ranges::find_if(menus, matches);
  // An unknown menu and a slot outside 0 to 8 both end in a default slot, so callers need no check
  // of their own.
  if (menu == menus.end() || slot < 0 || slot >= kMenuSlotCount) return {};
  return menu->slots[slot];
}

MenuSlot ProductionSlot(Race race, FourCc building, int slot) {
  return FindMenuSlot(loaded.entries.production, slot, [&](const ProductionEntry& entry) {
    return entry.race == race && entry.building == building;
  });
}

MenuSlot ConstructionSlot(Race race, int list, int slot) {
  return FindMenuSlot(loaded.entries.construction, slot, [&](const ConstructionEntry& entry) {
    return entry.race == race && entry.list == list;
  });
}

// For an entry that exists, the reference points into loaded and is no longer valid once
// SetBuildingTable replaces the table.
const DependencyEntry& Dependency(int n) { return RowOrBlank(loaded.entries.dependencies, n); }

const RuleOverride* FindRule(FourCc code, Race race) {
  const auto found = loaded.rules.find({code, race});
  return found != loaded.rules.end() ? &found->second : nullptr;
}

// A unit's speed and a building's speed of attack share one column.
bool OverrideStats(FourCc code, Race race, auto& record, int& speed) {
  // Works on unit and building records alike, as the fields used below have the same names in
  // both. The speed is passed separately because its field differs. A rule that sets just combat
  // to 40 changes combat and leaves the other values alone.
  const RuleOverride* rule = FindRule(code, race);
  if (rule == nullptr) return false;
  speed = rule->speed.value_or(speed);
  record.combat = rule->combat.value_or(record.combat);
  record.resistance = rule->resistance.value_or(record.resistance);
  record.maxHitPoints = rule->hitPoints.value_or(record.maxHitPoints);
  record.attack.damage = rule->damage.value_or(record.attack.damage);
  record.attack.range = rule->range.value_or(record.attack.range);
  // True means that a rule exists, even one whose columns are all empty.
  return true;
}

}  // namespace

int LoadBuildingTable() {
  // After a failed read an empty table replaces the old one, and the next line reports 0.
  SetBuildingTable(ReadBuildingTable().value_or(BuildingTable{}));
  if (GetBuildingCount() == 0) return 0;
  const auto findRow = [](FourCc code) { return loaded.rows.IndexOf(code); };
  // Needs the rows installed above, both to find a code's row and to have a blank type ready for
  // each slot.
  const bool whole = LoadSideTypes({"Building", SpriteCategory::kBuilding, GetBuildingCount(),
                                    findRow, LoadBuildingTypeRecord, RenameBuildingType});
  return whole ? GetBuildingCount() : 0;
}

void SetBuildingTable(BuildingTable table) {
  // Takes the rows out of the table before the remainder is moved into entries, so they are held
  // in one place.
  loaded.rows = CodeTable(std::exchange(table.rows, {}));
  loaded.rules.clear();
  // try_emplace keeps what is already there: when two rules name the same code and race, the first
  // in the file wins. The loop must run before the table is moved away below.
  for (const RuleOverride& rule : table.rules)
    loaded.rules.try_emplace({rule.code, rule.race}, rule);
  loaded.entries = std::move(table);
  // The count comes from loaded.rows, so this has to follow the assignment above.
  ResetBuildingTypes(GetBuildingCount());
}

void FreeBuildingTable() { SetBuildingTable({}); }

Race RaceLetterToIndex(char letter) {
  const std::size_t index = kRaceLetters.find(letter);
  return index == std::string_view::npos ? Race::kKnight : static_cast<Race>(index);
}

// A race outside the range gets the nearest end's letter, so the index stays within the string as
// long as there are no more races than letters.
char GetRaceLetter(Race race) { return kRaceLetters[std::clamp(ToIndex(race), 0, kRaceCount - 1)]; }

int GetBuildingCount() { return loaded.rows.Count(); }
int GetBuildingListCount() { return static_cast<int>(loaded.entries.list.size()); }
TypeListEntry GetBuildingListEntry(int n) { return RowOrBlank(loaded.entries.list, n); }
std::string GetBuildingHeadingText(int heading) { return GetBuildingHeadText(heading); }

// The first row's own code gives 0 too, so the result does not show whether the code is known.
int FindBuildingIndex(FourCc code) { return loaded.rows.IndexOf(code).value_or(0); }

FourCc GetBuildingCode(int row) { return loaded.rows.At(row).code; }
std::string GetBuildingDisplayName(int row) { return GetBuildingNameText(row); }
int GetBuildingDigitA(int row) { return loaded.rows.At(row).level; }
int GetBuildingDigitB(int row) { return loaded.rows.At(row).secondDigit; }
std::optional<Resource> GetBuildingResourceKind(int row) {
  return loaded.rows.At(row).mineResource;
}

bool GetBuildingFlagColumn(int row, Race race) { return IsSetFor(loaded.rows.At(row).races, race); }

bool GetBuildingTargetRaceFlag(int row, PlayerId player) {
  return IsSetFor(loaded.rows.At(row).targetRaces, player);
}

bool GetBuildingCommandRaceFlag(int row, PlayerId player) {
  return IsSetFor(loaded.rows.At(row).commandRaces, player);
}

bool GetBuildingProductionRaceFlag(int row, PlayerId player) {
  return IsSetFor(loaded.rows.At(row).productionRaces, player);
}

int GetBuildingCommandValue(int row) { return loaded.rows.At(row).commandValue; }
int GetBuildingGarrisonValue(int row) { return loaded.rows.At(row).garrisonValue; }
bool IsBuildingSpecialSite(int row) { return loaded.rows.At(row).specialSite; }
bool IsBuildingSpawner(int row) { return loaded.rows.At(row).spawner; }
bool IsBuildingShop(int row) { return loaded.rows.At(row).shop; }

FourCc GetBuildingMissileOverride(FourCc code, const AttackValues& attack) {
  const BuildingTableRow* row = loaded.rows.Find(code);
  return row != nullptr ? row->missile.For(attack) : FourCc{};
}

int GetProductionEntryDigit(Race race, FourCc building, int slot) {
  return ProductionSlot(race, building, slot).level;
}

FourCc GetProductionEntryCode(Race race, FourCc building, int slot) {
  return ProductionSlot(race, building, slot).code;
}

FourCc FindProductionBuildingForCode(Race race, FourCc code) {
  for (const ProductionEntry& entry : loaded.entries.production) {
    // Returns the first producer in file order that has the code in a slot of its menu. The slot's
    // level is not looked at, so the race may still lack what the slot needs.
    if (entry.race == race && std::ranges::count(entry.slots, code, &MenuSlot::code) > 0) {
      return entry.building;
    }
  }
  return {};
}

int GetConstructionEntryDigit(Race race, int list, int slot) {
  return ConstructionSlot(race, list, slot).level;
}

FourCc GetConstructionEntryCode(Race race, int list, int slot) {
  return ConstructionSlot(race, list, slot).code;
}

int GetBuildingDependencyCount() { return static_cast<int>(loaded.entries.dependencies.size()); }
Race GetBuildingDependencyKind(int n) { return Dependency(n).race; }
FourCc GetBuildingDependencyCode(int n) { return Dependency(n).code; }
int GetBuildingDependencyValue(int n) { return Dependency(n).weight; }

FourCc GetBuildingDependencyRequirement(int n, int which) {
  const Requirements& requirements = Dependency(n).requirements;
  // Valid positions are 0 to 3; any other gives a blank code, which also marks the end of the
  // requirements.
  return which >= 0 && which < std::ssize(requirements) ? requirements[which] : FourCc{};
}

bool ApplyCostRules(FourCc code, Race race, ObjectCost& cost) {
  const RuleOverride* rule = FindRule(code, race);
  if (rule == nullptr) return false;
  for (const Resource resource : kAllResources) {
    // Tests whether the rule has an amount, not whether it is above zero, so a written 0 does make
    // that resource free. The amount is cut to 16 bits and must fit in -32768 to 32767 to arrive
    // unchanged.
    if (const auto amount = rule->cost[resource]) {
      cost.amounts[resource] = static_cast<std::int16_t>(*amount);
    }
  }
  cost.buildTime = rule->buildTime.value_or(cost.buildTime);
  return true;
}

bool ApplyStatRules(FourCc code, Race race, UnitRecord& record) {
  return OverrideStats(code, race, record, record.speed);
}

bool ApplyStatRules(FourCc code, Race race, BuildingRecord& record) {
  // For a building the speed column sets the speed of attack.
  const bool found = OverrideStats(code, race, record, record.attackSpeed);
  // The cap applies whether or not a rule was found, so a record can change even when the result
  // is false.
  record.attackSpeed = std::min(record.attackSpeed, BuildingRecord::kFastestAttackSpeed);
  return found;
}

}  // namespace kv
