/*
 * Keeps a test's types and table rows in vectors and writes the game's global tables again from
 * them after every change. The add methods store their entry and end in Install(), which sets the
 * row tables first and then numbers the types by their place in the lists. The destructor frees
 * the global tables, so what a test added ends with it.
 */
#include "support/test_types.h"

#include "data/types/feature_table.h"

namespace kv {

ArmyType MakeArmyType(FourCc code) {
  return {.code = code,
          .name = code.Text(),
          .buildTime = 20,
          .cost = {.gold = 100},
          .size = 1,
          .combat = 10,
          .speed = 10,
          .hitPoints = 100,
          .sightClass = 8,
          .attack = {.damage = 10, .damageType = DamageType::kSlashing},
          .targets = AttackTargets::kGround};
}

BuildingType MakeBuildingType(FourCc code) {
  return {.code = code,
          .name = code.Text(),
          .buildTime = 40,
          .cost = {.gold = 200},
          .combat = 10,
          .resistance = 25,
          .hitPoints = 500,
          .sightClass = 8,
          .defence = {30, DamageClass::kEdged, DamageClass::kFire},
          .footprint = {.width = 3, .height = 3}};
}

// Installs the empty lists at once, so that the tables exist before the first addition.
TestTypes::TestTypes() { Install(); }

TestTypes::~TestTypes() {
  FreeArmyTable();
  FreeBuildingTable();
  FreeFeatureTypes();
}

void TestTypes::AddArmy(const ArmyType& type, ArmyTableRow row) {
  // The row goes in before Add(), whose Install() must find the row and its type together.
  row.code = type.code;
  armyTable_.armies.push_back(row);
  Add(armies_, type);
}

void TestTypes::AddHero(const ArmyType& type, ArmyTableRow row) {
  row.code = type.code;
  armyTable_.heroes.push_back(row);
  Add(heroes_, type);
}

void TestTypes::AddBuilding(const BuildingType& type, BuildingTableRow row) {
  row.code = type.code;
  buildingTable_.rows.push_back(row);
  Add(buildings_, type);
}

void TestTypes::AddScenery(const SceneryType& type) { Add(scenery_, type); }
void TestTypes::AddProduction(const ProductionEntry& entry) {
  Add(buildingTable_.production, entry);
}

void TestTypes::AddConstruction(const ConstructionEntry& entry) {
  Add(buildingTable_.construction, entry);
}

void TestTypes::AddDependency(const DependencyEntry& entry) {
  Add(buildingTable_.dependencies, entry);
}

void TestTypes::AddRule(const RuleOverride& rule) { Add(buildingTable_.rules, rule); }

void TestTypes::Install() const {
  SetArmyTable(armyTable_);
  SetBuildingTable(buildingTable_);
  ResetSceneryTypes(static_cast<int>(scenery_.size()));
  // One count runs on through both lists: with two armies the first hero has slot 2, and a third
  // army moves it to 3.
  int armySlot = 0;
  for (const ArmyType& type : armies_) SetArmyType(armySlot++, type);
  for (const ArmyType& type : heroes_) SetArmyType(armySlot++, type);
  for (int slot = 0; const BuildingType& type : buildings_) SetBuildingType(slot++, type);
  for (int slot = 0; const SceneryType& type : scenery_) SetSceneryType(slot++, type);
}

}  // namespace kv
