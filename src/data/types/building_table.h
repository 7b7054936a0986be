// The building table: a row for each type of building, and what each race makes and needs.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "data/players.h"
#include "data/race.h"
#include "data/resources.h"
#include "data/types/table_fields.h"

namespace kv {

struct BuildingRecord;
struct ObjectCost;
struct UnitRecord;

struct BuildingTableRow {
  FourCc code;
  FixedText<24> name;
  int level = 0;
  int secondDigit = 0;  // For the editor, like the next.
  std::optional<Resource> mineResource;
  MissileOverride missile;
  PerRace<bool> races{};
  PerRace<bool> targetRaces{};      // Those that may target it.
  PerRace<bool> commandRaces{};     // Those to whom it offers a command aimed at the map.
  PerRace<bool> productionRaces{};  // Those to whom it offers its production panel.
  int commandValue = 0;             // What it adds to its owner's army limit.
  int garrisonValue = 0;            // 0: it takes no garrison.
  bool specialSite = false;
  bool spawner = false;
  bool shop = false;
};

inline constexpr int kMenuSlotCount = 9;

// A menu slot's level is the tech level that it needs, or one of these.
namespace menu_level {
inline constexpr int kNeedsHero = -1;
inline constexpr int kTower = -2;
inline constexpr int kWall = -3;
inline constexpr int kTitan = -4;
}  // namespace menu_level

struct MenuSlot {
  int level = 0;
  FourCc code;
};
using MenuSlots = std::array<MenuSlot, kMenuSlotCount>;

// The first one without a code ends the list.
using Requirements = std::array<FourCc, 4>;

struct ProductionEntry {
  Race race = Race::kKnight;
  FourCc building;
  MenuSlots slots{};
};

struct ConstructionEntry {
  Race race = Race::kKnight;
  int list = 0;  // 0 or 1.
  MenuSlots slots{};
};

struct DependencyEntry {
  Race race = Race::kKnight;
  FourCc code;
  Requirements requirements{};
  int weight = 0;
};

// What one race's version of a type has in place of the type's own values.
struct RuleOverride {
  FourCc code;
  Race race = Race::kKnight;
  EnumArray<Resource, std::optional<int>, kResourceCount> cost{};
  std::optional<int> buildTime;
  std::optional<int> combat;
  std::optional<int> hitPoints;
  std::optional<int> speed;
  std::optional<int> resistance;
  std::optional<int> damage;
  std::optional<int> range;
};

struct BuildingTable {
  std::vector<BuildingTableRow> rows;
  std::vector<TypeListEntry> list;
  std::vector<ProductionEntry> production;
  std::vector<ConstructionEntry> construction;
  std::vector<DependencyEntry> dependencies;  // The producers' own come last.
  std::vector<RuleOverride> rules;
};

// Reads "Building.cfg" and the types that the side files name. The number of rows, or 0 on a
// failure.
int LoadBuildingTable();
// Replaces the table, and makes a blank type for each row.
void SetBuildingTable(BuildingTable table);
void FreeBuildingTable();

// As the data files write a race. Any other letter gives the first.
Race RaceLetterToIndex(char letter);
char GetRaceLetter(Race race);

int GetBuildingCount();
int GetBuildingListCount();
TypeListEntry GetBuildingListEntry(int n);
std::string GetBuildingHeadingText(int heading);

// An unknown code gives the first row.
int FindBuildingIndex(FourCc code);

// A row's number is also its type's slot. One that does not exist answers like a blank row.
FourCc GetBuildingCode(int row);
std::string GetBuildingDisplayName(int row);
int GetBuildingDigitA(int row);  // Its level.
int GetBuildingDigitB(int row);
std::optional<Resource> GetBuildingResourceKind(int row);
bool GetBuildingFlagColumn(int row, Race race);  // Whether it belongs to that race's set.
bool GetBuildingTargetRaceFlag(int row, PlayerId player);
bool GetBuildingCommandRaceFlag(int row, PlayerId player);
bool GetBuildingProductionRaceFlag(int row, PlayerId player);
int GetBuildingCommandValue(int row);
int GetBuildingGarrisonValue(int row);
bool IsBuildingSpecialSite(int row);
bool IsBuildingSpawner(int row);
bool IsBuildingShop(int row);

FourCc GetBuildingMissileOverride(FourCc code, const AttackValues& attack);

// The "digit" is the slot's level. A slot that does not exist has level 0 and no code.
int GetProductionEntryDigit(Race race, FourCc building, int slot);
FourCc GetProductionEntryCode(Race race, FourCc building, int slot);
FourCc FindProductionBuildingForCode(Race race, FourCc code);
int GetConstructionEntryDigit(Race race, int list, int slot);
FourCc GetConstructionEntryCode(Race race, int list, int slot);

int GetBuildingDependencyCount();
Race GetBuildingDependencyKind(int n);
FourCc GetBuildingDependencyCode(int n);
int GetBuildingDependencyValue(int n);  // Its weight.
FourCc GetBuildingDependencyRequirement(int n, int which);

// Whether the race has an override for the code. Of the hit points, only the maximum changes.
bool ApplyCostRules(FourCc code, Race race, ObjectCost& cost);
bool ApplyStatRules(FourCc code, Race race, UnitRecord& record);
bool ApplyStatRules(FourCc code, Race race, BuildingRecord& record);

}  // namespace kv
