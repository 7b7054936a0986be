/*
 * Rates enemies as targets for a scanning unit and picks the best one in an area. One fixture
 * keeps a fixed scanner and measures single ratings and distances; the other places a scene of
 * enemies and compares the chosen object with the expected one. Objects are added to the world and
 * then shown on the map before the scan is asked about them. A rating of 0 means that the object
 * is not to be chosen.
 */
#include "world/combat/target_scan.h"

#include <gtest/gtest.h>

#include "support/bare_world.h"
#include "support/test_types.h"

namespace kv {
namespace {

class TargetScan : public testing::Test {
 protected:
  TargetScan() {
    BuildingType farm = MakeBuildingType("BHFX"_cc);
    farm.footprint = {.width = 3, .height = 2};
    types.AddBuilding(farm);
    world.Show(scanner, {20, 20});
  }

  TestTypes types;
  BareWorld world;
  // Refers to an object that the world creates, so world must stay declared above it: members are
  // initialised in order of declaration.
  UnitLogicObject& scanner = world.Add<UnitLogicObject>({20, 20, 1, 1}, 0);
};

struct Candidate {
  ObjectKind kind;
  FourCc code;
  Cell tile;
  int priority;
};

class HostileRatings : public TargetScan, public testing::WithParamInterface<Candidate> {};

TEST_P(HostileRatings, GoByDistanceAndWhatTheCandidateIs) {
  const Candidate& candidate = GetParam();
  // The cast gives both branches a common base type; two different derived classes would not fit
  // in one conditional expression.
  LogicObjectBase& object = candidate.kind == ObjectKind::kUnit
                                ? static_cast<LogicObjectBase&>(world.Add<UnitLogicObject>({}, 1))
                                : world.Add<BuildingLogicObject>({}, 1);
  world.Show(object, candidate.tile, candidate.code);
  EXPECT_EQ(RateHostileTarget(scanner, object), candidate.priority);
}

// The rating is 61 less the distance, which is the larger of the two axis distances: 3 cells give
// 58, a diagonal step 60. At 11 cells it is 50, still 50 at 25, and 0 at 26.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileRatings,
    testing::Values(Candidate{ObjectKind::kUnit, {}, {23, 20}, 58},
                    Candidate{ObjectKind::kUnit, {}, {21, 21}, 60},
                    Candidate{ObjectKind::kUnit, {}, {20, 31}, 50},
                    Candidate{ObjectKind::kUnit, {}, {45, 10}, 50},
                    Candidate{ObjectKind::kUnit, {}, {46, 20}, 0},
                    Candidate{ObjectKind::kBuilding, "BHFX"_cc, {22, 22}, 59},
                    // Mines, and the buildings coded L and S, are never chosen unasked.
                    Candidate{ObjectKind::kBuilding, "BRGX"_cc, {22, 22}, 0},
                    Candidate{ObjectKind::kBuilding, "BLXX"_cc, {22, 22}, 0},
                    Candidate{ObjectKind::kBuilding, "BSXX"_cc, {22, 22}, 0}));

// The farm covers columns 29 to 31, so from column 20 the nearest is 9 away. With column 29 lifted
// the next is 10 away; with the others lifted too, no cell is left to measure to.
TEST_F(TargetScan, TheDistanceToAFootprintCountsOnlyCellsTheTargetHolds) {
  auto& farm = world.Add<BuildingLogicObject>({29, 20, 3, 2}, 1);
  world.Show(farm, {30, 20}, "BHFX"_cc);
  EXPECT_EQ(DistanceToFootprint(scanner, farm), 9);

  world.Lift(farm, {29, 20, 1, 2});
  EXPECT_EQ(DistanceToFootprint(scanner, farm), 10);
  world.Lift(farm, {30, 20, 2, 2});
  EXPECT_EQ(DistanceToFootprint(scanner, farm), kOutOfReach);
}

// One scene each: enemies of player 1 round a soldier of player 0 at (20, 20).
struct Enemy {
  Cell tile;
  FourCc code = "ASWX"_cc;
  PlayerId owner = 1;
  bool fighting = false;  // Attacks one of the soldier's side.
  bool stowed = false;
};
struct Scene {
  const char* name;
  std::vector<Enemy> enemies;
  int chosen;  // -1: none.
};

class TargetChoices : public testing::TestWithParam<Scene> {
 protected:
  TargetChoices() {
    for (const FourCc code : {"ASWX"_cc, "ACCA"_cc}) types.AddArmy(MakeArmyType(code));
  }

  UnitLogicObject& Unit(Cell tile, FourCc code, PlayerId owner) {
    auto& unit = world.Add<UnitLogicObject>({tile.x, tile.y, 1, 1}, owner);
    world.Show(unit, tile, code);
    unit.tableIndex = FindArmyIndex(code);
    // A scanner without attack damage finds no target at all, so the soldier needs some.
    unit.record.attack = {.damage = 5};
    unit.record.hitPoints = 50;
    return unit;
  }

  TestTypes types;
  BareWorld world;
};

TEST_P(TargetChoices, TheBestRatedEnemyIsChosen) {
  UnitLogicObject& soldier = Unit({20, 20}, "ASWX"_cc, 0);
  UnitLogicObject& comrade = Unit({30, 30}, "ASWX"_cc, 0);
  std::vector<LogicObjectBase*> placed;
  for (const Enemy& enemy : GetParam().enemies) {
    LogicObjectBase* object = nullptr;
    if (enemy.code[0] == 'B') {
      object = &world.Add<BuildingLogicObject>({enemy.tile.x, enemy.tile.y, 1, 1}, enemy.owner);
      world.Show(*object, enemy.tile, enemy.code);
    } else {
      UnitLogicObject& unit = Unit(enemy.tile, enemy.code, enemy.owner);
      if (enemy.fighting) unit.currentTarget = &comrade;
      if (enemy.stowed) unit.Stow();
      object = &unit;
    }
    placed.push_back(object);
  }
  // The area spans columns and rows 8 to 32, with the soldier in the middle.
  const RatedTarget best = FindBestTarget(0, {8, 8, 25, 25}, soldier);
  const LogicObjectBase* expected = GetParam().chosen < 0 ? nullptr : placed[GetParam().chosen];
  EXPECT_EQ(best.object, expected);
  EXPECT_EQ(best.priority > 0, expected != nullptr);
}

// Equal ratings go to the upper row: (23, 22), (22, 17) and (17, 22) are all 3 cells off, and row
// 17 is read first. A fighter 8 cells away beats an idle enemy at 2, so fighting outweighs 6 cells
// of distance.
INSTANTIATE_TEST_SUITE_P(
    Scenes, TargetChoices,
    testing::Values(
        Scene{"TheNearer", {{{26, 20}}, {{23, 20}}}, 1},
        Scene{"TheFirstInReadingOrderOfEquals", {{{23, 22}}, {{22, 17}}, {{17, 22}}}, 1},
        Scene{"OneThatFightsOurSide", {{{22, 20}}, {{28, 20}, "ASWX"_cc, 1, true}}, 1},
        Scene{"NoneOutsideTheArea", {{{34, 20}}}, -1},
        Scene{"NotOwnOrAlliedOrAnimals", {{{21, 20}, "ASWX"_cc, 0}, {{22, 20}, "ACCA"_cc, 6}}, -1},
        Scene{"NotOneInsideABuilding", {{{21, 20}, "ASWX"_cc, 1, false, true}, {{25, 20}}}, 1},
        Scene{"NotAMine", {{{21, 20}, "BRGX"_cc}, {{25, 25}, "BHFX"_cc}}, 1}),
    [](const testing::TestParamInfo<Scene>& info) { return info.param.name; });

// The fixture gives this scanner no attack damage, so even an adjacent enemy inside the area is
// passed over.
TEST_F(TargetScan, AScannerThatCannotHurtFindsNothing) {
  auto& enemy = world.Add<UnitLogicObject>({21, 20, 1, 1}, 1);
  world.Show(enemy, {21, 20});
  EXPECT_EQ(FindBestTarget(0, {10, 10, 20, 20}, scanner).object, nullptr);
}

}  // namespace
}  // namespace kv
