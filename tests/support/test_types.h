// Types for a test, put into the game's tables without any archive.
#pragma once

#include <vector>

#include "data/types/army_table.h"
#include "data/types/building_table.h"
#include "data/types/type_tables.h"

namespace kv {

// Plain but workable ones, to adjust before they are added.
ArmyType MakeArmyType(FourCc code);
BuildingType MakeBuildingType(FourCc code);

// The tables hold what has been added, for as long as it lives. Each addition rebuilds them, and
// moves the heroes' slots up, so add everything before creating objects.
class TestTypes {
 public:
  TestTypes();
  TestTypes(const TestTypes&) = delete;
  ~TestTypes();

  // The row takes its code from the type.
  void AddArmy(const ArmyType& type, ArmyTableRow row = {});
  void AddHero(const ArmyType& type, ArmyTableRow row = {});
  void AddBuilding(const BuildingType& type, BuildingTableRow row = {});
  void AddScenery(const SceneryType& type);

  void AddProduction(const ProductionEntry& entry);
  void AddConstruction(const ConstructionEntry& entry);
  void AddDependency(const DependencyEntry& entry);
  void AddRule(const RuleOverride& rule);

 private:
  template <class T>
  void Add(std::vector<T>& entries, const T& entry) {
    entries.push_back(entry);
    Install();
  }
  void Install() const;

  ArmyTable armyTable_;
  BuildingTable buildingTable_;
  std::vector<ArmyType> armies_;
  std::vector<ArmyType> heroes_;
  std::vector<BuildingType> buildings_;
  std::vector<SceneryType> scenery_;
};

}  // namespace kv
