/*
 * Keeps the current battle's army, building and scenery types in one file-wide set of tables,
 * where a type is reached by slot or by code. A loader first resets a table, which fixes its
 * number of blank slots, and then fills the slots one at a time; the lookups read the same tables.
 * Units and heroes share one table split by a single count, so their index searches differ only in
 * the side of the split that they accept. Saving hands all three tables to the battle state block.
 */
#include "data/types/type_tables.h"

#include <algorithm>
#include <vector>

#include "battle/battle_state_block.h"
#include "data/code_table.h"

namespace kv {
namespace {

struct TypeTables {
  CodeTable<ArmyType> armies;  // The heroes follow the ordinary units.
  // The border within `armies`: with 150 units and 20 heroes, slot 149 is the last unit and slot
  // 150 the first hero.
  int ordinaryArmyCount = 0;
  CodeTable<BuildingType> buildings;
  CodeTable<SceneryType> scenery;
};

TypeTables tables;

// A negative count gives an empty table and one above `capacity` is cut to it, so a table never
// outgrows its stored layout.
template <class Type>
CodeTable<Type> BlankSlots(int count, int capacity) {
  return CodeTable<Type>(std::vector<Type>(std::clamp(count, 0, capacity)));
}

// A table as a saved game lays it out: with all its slots, used or not.
template <class Type, int Capacity>
struct StoredTypeTable {
  static constexpr std::size_t kStoredSize = sizeof(std::int32_t) + Capacity * Type::kStoredSize;

  int count;
  const CodeTable<Type>& table;

  void Fields(auto& io) {
    io(As<std::int16_t>(count), Padding<2>());
    for (Type type : table.Rows()) io(type);
  }
};

}  // namespace

int ArmyTypeCount() { return tables.ordinaryArmyCount; }
int HeroTypeCount() { return tables.armies.Count() - tables.ordinaryArmyCount; }
int BuildingTypeCount() { return tables.buildings.Count(); }
int SceneryTypeCount() { return tables.scenery.Count(); }

const ArmyType* GetArmyType(FourCc code) { return tables.armies.Find(code); }
const BuildingType* GetBuildingType(FourCc code) { return tables.buildings.Find(code); }
const SceneryType* FindFeatureType(FourCc code) { return tables.scenery.Find(code); }

std::optional<int> FindArmyTypeIndex(FourCc code) {
  const auto slot = tables.armies.IndexOf(code);
  // An empty optional compares less than any number, so an unknown code takes the first branch and
  // comes back empty.
  return slot < ArmyTypeCount() ? slot : std::nullopt;
}

std::optional<int> FindHeroTypeIndex(FourCc code) {
  const auto slot = tables.armies.IndexOf(code);
  // Here an empty optional fails the test, and an unknown code ends up as nullopt too.
  return slot >= ArmyTypeCount() ? slot : std::nullopt;
}

std::optional<int> FindBuildingTypeIndex(FourCc code) { return tables.buildings.IndexOf(code); }
std::optional<int> FindSceneryTypeIndex(FourCc code) { return tables.scenery.IndexOf(code); }

const ArmyType& GetArmyTypeAt(int slot) { return tables.armies.At(slot); }
const BuildingType& GetBuildingTypeAt(int slot) { return tables.buildings.At(slot); }
const SceneryType& GetSceneryTypeAt(int slot) { return tables.scenery.At(slot); }

void ResetArmyTypes(int armyCount, int heroCount) {
  tables.armies = BlankSlots<ArmyType>(armyCount + heroCount, kMaxArmyTypes);
  // Measured against the new table, so it must follow the line above. Heroes lose their slots
  // first: 190 units and 20 heroes become 190 and 10.
  tables.ordinaryArmyCount = std::clamp(armyCount, 0, tables.armies.Count());
}

void ResetBuildingTypes(int count) {
  tables.buildings = BlankSlots<BuildingType>(count, kMaxBuildingTypes);
}

void ResetSceneryTypes(int count) {
  tables.scenery = BlankSlots<SceneryType>(count, kMaxSceneryTypes);
}

void SetArmyType(int slot, const ArmyType& type) { tables.armies.Replace(slot, type); }
void SetBuildingType(int slot, const BuildingType& type) { tables.buildings.Replace(slot, type); }
void SetSceneryType(int slot, const SceneryType& type) { tables.scenery.Replace(slot, type); }

// Changes a copy and puts it back in the slot. The gains add up: a second call on the same slot
// would make the damage nine times the original.
void StrengthenNeutralTower(int slot) {
  constexpr int kExtraRange = 4;
  BuildingType tower = GetBuildingTypeAt(slot);
  tower.attack.damage *= 3;
  tower.attack.range += kExtraRange;
  tower.combat = tower.combat * 3 / 2;
  tower.hitPoints = tower.hitPoints * 3 / 2;
  tower.attackSpeed = std::min(tower.attackSpeed + 1, BuildingType::kFastestAttackSpeed);
  SetBuildingType(slot, tower);
}

void StoreTypeTables(BattleStateBlock& block) {
  block.Put(block_place::kArmyTypes,
            StoredTypeTable<ArmyType, kMaxArmyTypes>{ArmyTypeCount(), tables.armies});
  block.Put(block_place::kBuildingTypes, StoredTypeTable<BuildingType, kMaxBuildingTypes>{
                                             BuildingTypeCount(), tables.buildings});
  block.Put(block_place::kSceneryTypes,
            StoredTypeTable<SceneryType, kMaxSceneryTypes>{SceneryTypeCount(), tables.scenery});
}

}  // namespace kv
