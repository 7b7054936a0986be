// A computer side's armies in a whole battle on the small river map.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/ai_army.h"
#include "ai/ai_army_manager.h"
#include "ai/ai_army_owner.h"
#include "ai/ai_personality.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "battleview/tiles.h"
#include "data/fresh_records.h"
#include "net/creation.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/cell_geometry.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;
constexpr PlayerId kComputer = 1;

// Answers for the armies as the side's strategic player would, with a roster of the units that
// the test hands over.
class TestOwner final : public AiArmyOwner {
 public:
  PlayerId GetAiPlayerSlot() const override { return kComputer; }
  PlayerId GetChosenEnemy() const override { return kPerson; }
  Cell GetAiStartPosition() const override { return GetSideSlot(kComputer).start; }
  bool IsAiHeroRetreating() const override { return false; }
  int GetResourceNeed(Resource) const override { return 50; }
  int ForcesNearObject(const LogicObjectBase&, bool) const override { return 0; }

  // Three steps from the building on the leader's side, on open ground.
  std::optional<Cell> FindApproachPoint(ObjectId building, int range,
                                        ObjectId leader) const override {
    const LogicObjectBase* target = FindObjectById(building);
    const LogicObjectBase* unit = FindObjectById(leader);
    if (target == nullptr || unit == nullptr || range < 2) return std::nullopt;
    const Cell from = target->GetObjectCell();
    const Cell towards = unit->GetObjectCell();
    for (int steps = 3; steps < range; ++steps) {
      const Cell cell{from.x + std::clamp(towards.x - from.x, -steps, steps),
                      from.y + std::clamp(towards.y - from.y, -steps, steps)};
      if (TheMapView().IsTilePassable(cell)) return cell;
    }
    return std::nullopt;
  }

  std::vector<AiRosterUnit> ListRosterUnits() const override { return roster; }
  void SetRosterArmy(ObjectId unit, int army) override {
    for (AiRosterUnit& entry : roster) {
      if (entry.unit == unit) entry.army = army;
    }
  }

  std::vector<AiRosterUnit> roster;
};

class ArmyBattle : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    BattleLineUp lineUp;
    lineUp.sides[kPerson].present = lineUp.sides[kComputer].present = true;
    lineUp.sides[kComputer].colour = 1;
    lineUp.sides[kComputer].computerLevel = 1;  // Its armies take no rare types by chance.
    lineUp.computerLed[kComputer] = true;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    ProcessCreationQueues();
  }
  void TearDown() override { DeleteBattleWorld(SpriteBankFate::kDelete); }

  void Place(FourCc code, PlayerId owner, Cell tile) {
    if (code[0] == 'B') {
      RequestCreateBuilding(code, TileToWorldPixelCentre(tile), InitStructureFromType(owner, code));
    } else {
      RequestCreateUnit(code, TileToWorldPixelCentre(tile), InitUnitFromType(owner, code));
    }
  }

  // Hands the computer's new units to its roster.
  void ListComputerUnits() {
    ProcessCreationQueues();
    for (UnitLogicObject& unit : UnitsOf(kComputer)) {
      if (!unit.IsHero()) owner_.roster.push_back({.unit = unit.GetObjectId()});
    }
  }

  // A think of the computer player every half second.
  void Think(AiArmyManager& manager, int seconds) {
    for (int step = 0; step < 2 * seconds; ++step) {
      manager.UpdateAiArmyManager();
      game_.Pass(500);
    }
  }

  const AiArmy* FindArmy(const AiArmyManager& manager, AiArmyType type) {
    for (int slot = 0; slot < kMaxAiArmies; ++slot) {
      const AiArmy* army = manager.GetArmy(slot);
      if (army != nullptr && army->GetType() == type) return army;
    }
    return nullptr;
  }

  GameDriver game_;
  TestOwner owner_;
};

BuildingLogicObject* OnlyBuildingOf(PlayerId player, FourCc code) {
  for (BuildingLogicObject& building : BuildingsOf(player)) {
    if (building.GetObjectCode() == code) return &building;
  }
  return nullptr;
}

TEST_F(ArmyBattle, KnightsGatherAndMarchOnTheEnemysKeep) {
  Place("BKK0"_cc, kPerson, {12, 28});
  for (int row = 0; row < 5; ++row) Place("AHKX"_cc, kComputer, {50, 28 + 2 * row});
  ListComputerUnits();
  ASSERT_EQ(owner_.roster.size(), 5u);
  BuildingLogicObject* keep = OnlyBuildingOf(kPerson, "BKK0"_cc);
  ASSERT_NE(keep, nullptr);
  const int keepHitPoints = keep->GetHitPoints();

  AiArmyManager manager(owner_);
  Think(manager, 2);
  // At the weakest level a Normal army sets out with four, and is full with four (12 x 40 %), so
  // the fifth knight starts another.
  const AiArmy* army = FindArmy(manager, AiArmyType::kNormal);
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(army->GetSize(), 4);
  EXPECT_EQ(std::ranges::count(owner_.roster, army->GetGroupNumber(), &AiRosterUnit::army), 4);
  EXPECT_EQ(manager.GetArmyCount(), 2);

  Think(manager, 5);
  ASSERT_TRUE(army->IsRecruited());
  EXPECT_EQ(army->GetTargetPlayer(), kPerson);
  EXPECT_EQ(army->GetTask(), AiArmyTask::kAttack);
  EXPECT_EQ(army->GetTarget(), keep->GetObjectId());
  const int startDistance = StepsBetween(army->GetLocation(), keep->GetObjectCell());

  Think(manager, 30);
  EXPECT_LT(StepsBetween(army->GetLocation(), keep->GetObjectCell()), startDistance - 15);
  Think(manager, 30);
  EXPECT_EQ(army->GetStage(), AiArmyStage::kMainAction);
  EXPECT_LT(keep->GetHitPoints(), keepHitPoints);
}

TEST_F(ArmyBattle, APathfinderTakesAMine) {
  Place("BKK0"_cc, kPerson, {12, 28});
  Place("AAPH"_cc, kComputer, {50, 26});
  ListComputerUnits();
  // The map's mines are placed without a seam; give them one, as a generated map does.
  for (BuildingLogicObject& mine : BuildingsOf(kNeutralPlayer)) mine.record.rates.gold = 3;
  ASSERT_EQ(owner_.roster.size(), 1u);

  AiArmyManager manager(owner_);
  Think(manager, 2);
  const AiArmy* army = FindArmy(manager, AiArmyType::kConversion);
  ASSERT_NE(army, nullptr);
  EXPECT_TRUE(army->IsRecruited());

  Think(manager, 3);
  ASSERT_EQ(army->GetTask(), AiArmyTask::kAttack);
  const BuildingLogicObject* mine = FindBuildingById(army->GetTarget());
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->GetObjectCode()[1], 'R');
  EXPECT_EQ(mine->GetObjectOwner(), kNeutralPlayer);

  for (int wait = 0; wait < 24 && mine->GetObjectOwner() != kComputer; ++wait) Think(manager, 5);
  EXPECT_EQ(mine->GetObjectOwner(), kComputer);
}

}  // namespace
}  // namespace kv
