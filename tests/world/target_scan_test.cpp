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
  LogicObjectBase& object = candidate.kind == ObjectKind::kUnit
                                ? static_cast<LogicObjectBase&>(world.Add<UnitLogicObject>({}, 1))
                                : world.Add<BuildingLogicObject>({}, 1);
  world.Show(object, candidate.tile, candidate.code);
  EXPECT_EQ(RateHostileTarget(scanner, object), candidate.priority);
}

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

TEST_F(TargetScan, TheDistanceToAFootprintCountsOnlyCellsTheTargetHolds) {
  auto& farm = world.Add<BuildingLogicObject>({29, 20, 3, 2}, 1);
  world.Show(farm, {30, 20}, "BHFX"_cc);
  EXPECT_EQ(DistanceToFootprint(scanner, farm), 9);

  world.Lift(farm, {29, 20, 1, 2});
  EXPECT_EQ(DistanceToFootprint(scanner, farm), 10);
  world.Lift(farm, {30, 20, 2, 2});
  EXPECT_EQ(DistanceToFootprint(scanner, farm), kOutOfReach);
}

TEST_F(TargetScan, AScannerThatCannotHurtFindsNothing) {
  auto& enemy = world.Add<UnitLogicObject>({21, 20, 1, 1}, 1);
  world.Show(enemy, {21, 20});
  EXPECT_EQ(FindBestTarget(0, {10, 10, 20, 20}, scanner).object, nullptr);
}

}  // namespace
}  // namespace kv
