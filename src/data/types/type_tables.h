// The types of the current battle, by code and by the slot that objects and records keep.
#pragma once

#include <optional>
#include <string_view>

#include "core/four_cc.h"
#include "data/types/army_type.h"
#include "data/types/building_type.h"
#include "data/types/scenery_type.h"

namespace kv {

class BattleStateBlock;

inline constexpr int kMaxArmyTypes = 200;  // Heroes included.
inline constexpr int kMaxBuildingTypes = 320;
inline constexpr int kMaxSceneryTypes = 221;

// The heroes' slots follow those of the ordinary units.
int ArmyTypeCount();
int HeroTypeCount();
int BuildingTypeCount();
int SceneryTypeCount();

// In constant time; null for an unknown code. Good until the tables are loaded again.
const ArmyType* GetArmyType(FourCc code);
const BuildingType* GetBuildingType(FourCc code);
const SceneryType* FindFeatureType(FourCc code);

std::optional<int> FindArmyTypeIndex(FourCc code);  // Does not find heroes.
std::optional<int> FindHeroTypeIndex(FourCc code);
std::optional<int> FindBuildingTypeIndex(FourCc code);
std::optional<int> FindSceneryTypeIndex(FourCc code);

// A slot that does not exist, or was never loaded, gives a blank type without a code.
const ArmyType& GetArmyTypeAt(int slot);
const BuildingType& GetBuildingTypeAt(int slot);
const SceneryType& GetSceneryTypeAt(int slot);

// For the loaders of the tables: each makes that many blank slots.
void ResetArmyTypes(int armyCount, int heroCount);
void ResetBuildingTypes(int count);
void ResetSceneryTypes(int count);

void SetArmyType(int slot, const ArmyType& type);
void SetBuildingType(int slot, const BuildingType& type);
void SetSceneryType(int slot, const SceneryType& type);

// From the code's entry in a mounted archive. A failure leaves the slot as it was.
[[nodiscard]] bool LoadArmyTypeRecord(int slot, FourCc code, std::string_view archive);
[[nodiscard]] bool LoadBuildingTypeRecord(int slot, FourCc code, std::string_view archive);
[[nodiscard]] bool LoadSceneryTypeRecord(int slot, FourCc code, std::string_view archive);

// For the rule of strong towers.
void StrengthenNeutralTower(int slot);

// They are never read back: a loaded game takes its types from the installation.
void StoreTypeTables(BattleStateBlock& block);

}  // namespace kv
