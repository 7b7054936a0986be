/*
 * Turns the entries of one rules file into binary type records and lists the same entries in an
 * XML side file. AddSideFiles goes through units, heroes and buildings in that order; for each
 * entry it adds one line of XML and one packed record, built by the matching Make function and
 * serialised by RecordBytes. Prices come from the cost model, the rest from the entry or from the
 * constants here. Results are only appended to the caller's list.
 */
#include "content/rules/rules_records.h"

#include "content/rules/cost_model.h"
#include "content/rules/walk_steps.h"
#include "content/words/word_stages.h"
#include "core/stored_record.h"
#include "data/codes.h"
#include "data/types/army_type.h"
#include "data/types/building_type.h"

namespace kv::content {
namespace {

constexpr int kCorpses = 1;
constexpr int kForcedBuildingCombat = 10;
constexpr int kForcedBuildingResistance = 25;
constexpr DefenceValues kForcedBuildingDefence{30, DamageClass::kEdged, DamageClass::kFire};

// One marker for each size of unit.
int SelectionMarker(int armySize) { return armySize >= 4 ? 3 : armySize; }

TypeFootprint Footprint(Size size) { return {.width = size.width, .height = size.height}; }

// Serves army and building types alike, since both give these fields the same names. Speed and
// armour are not copied here; MakeArmyRecord sets them itself.
void CopyValues(const FightingValues& values, auto& type) {
  type.combat = values.combat;
  type.resistance = values.resistance;
  type.hitPoints = values.hitPoints;
  type.sightClass = values.sight;
  type.attack = values.attack;
  type.targets = values.targets;
}

constexpr int kStandsGuard = 1;

ArmyType MakeArmyRecord(const UnitEntry& unit) {
  const Price price = PriceUnit(unit);
  // The step ratios count walk cycles: with walkCycles = 4 a straight step is 4/1 and a diagonal
  // one 20/4, that is 5 cycles.
  ArmyType type{
      .code = unit.code,
      .canBeVeteran = unit.veteran,
      .movement = unit.flies ? MovementKind::kFlying : MovementKind::kGround,
      .name = unit.name,
      .buildTime = price.seconds,
      .cost = price.amounts,
      .size = unit.armySize,
      .retinueCost = price.retinuePoints,
      .speed = unit.values.speed,
      .defence = {.armour = unit.values.armour},
      .footprint = Footprint(unit.footprint),
      .straightStep = {unit.walkCycles, 1},
      .diagonalStep = {kDiagonalStep.numerator * unit.walkCycles, kDiagonalStep.denominator},
      .remainsKind = IsCritter(unit.code) ? 0 : kCorpses,
      .selectionMarker = SelectionMarker(unit.armySize)};
  CopyValues(unit.values, type);
  // A builder gets its ability in the first slot, with the build rate as the ability's value; a
  // rate of 0 means that the unit is no builder.
  if (unit.buildRate > 0) type.abilities[0] = {AbilityId::kBuild, unit.buildRate};
  // Workers and animals keep out of harm's way; every other unit stands guard where it is and
  // fights what comes near. The game reads any value but 0 as its guardian behaviour.
  if (unit.buildRate == 0 && !IsCritter(unit.code)) type.defaultBehaviour = kStandsGuard;
  // Every walk frame moves the unit as far as the others.
  type.walkWeights.fill(1);
  return type;
}

// A hero takes its numbers from its own record; the type gives its shape.
ArmyType MakeHeroRecord(const HeroEntry& hero) {
  // No price is asked for and CopyValues is not called, so cost, hit points, attack and the like
  // keep the defaults of ArmyType.
  ArmyType type{.code = hero.code,
                .name = hero.name,
                .size = 1,
                .targets = AttackTargets::kGround,
                .diagonalStep = kDiagonalStep,
                .remainsKind = kCorpses,
                .selectionMarker = 1};
  type.walkWeights.fill(1);
  return type;
}

BuildingType MakeBuildingRecord(const BuildingEntry& building) {
  const Price price = PriceBuilding(building);
  BuildingType type{.code = building.code,
                    .name = building.name,
                    .buildTime = price.seconds,
                    .cost = price.amounts,
                    .attackSpeed = building.attackSpeed,
                    .defence = kForcedBuildingDefence,
                    .footprint = Footprint(building.footprint),
                    .ruinsKind = building.ruins,
                    .foundation = Footprint(building.footprint)};
  CopyValues(building.values, type);
  // These two must follow CopyValues, which has just written the entry's own combat and resistance
  // into the same fields.
  type.combat = kForcedBuildingCombat;
  type.resistance = kForcedBuildingResistance;
  return type;
}

template <class Record>
Bytes RecordBytes(const Record& record) {
  const auto bytes = WriteRecord(record);
  return Bytes(bytes.begin(), bytes.end());
}

// The name is free text inside an XML attribute, so it is escaped; the code goes in as it is.
std::string SideLine(std::string_view element, const Described& thing) {
  return "  <" + std::string(element) + " id=\"" + thing.code.Text() + "\" name=\"" +
         EscapeXml(thing.name) + "\"/>\n";
}

}  // namespace

void AddSideFiles(const RulesFile& file, std::vector<Product>& products) {
  // The archive and the side file share one stem and differ only in their ending, so a change to
  // one name must be made to the other.
  const std::string archive = "Assets/Sides/" + file.archive + ".xcr";
  std::string side = "<?xml version=\"1.0\"?>\n<Side>\n";
  for (const UnitEntry& unit : file.units) {
    side += SideLine("Army", unit);
    products.push_back(
        Product::Entry(archive, unit.code.Text() + ".ARM", RecordBytes(MakeArmyRecord(unit))));
  }
  for (const HeroEntry& hero : file.heroes) {
    side += SideLine("Army", hero);
    products.push_back(
        Product::Entry(archive, hero.code.Text() + ".ARM", RecordBytes(MakeHeroRecord(hero))));
  }
  for (const BuildingEntry& building : file.buildings) {
    side += SideLine("Building", building);
    products.push_back(Product::Entry(archive, building.code.Text() + ".BUI",
                                      RecordBytes(MakeBuildingRecord(building))));
  }
  // The side file goes in last, because its text is complete only after all three loops have added
  // their lines.
  products.push_back(Product::TextFile("Assets/Sides/" + file.archive + ".en", side + "</Side>\n"));
}

}  // namespace kv::content
