// A computer side in a whole battle on the small river map: its set of computer players thinks on
// the battle timer, and its armies go out.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/ai_army.h"
#include "ai/ai_army_manager.h"
#include "ai/ai_army_owner.h"
#include "ai/ai_personality.h"
#include "ai/ai_players.h"
#include "ai/river_battle.h"
#include "ai/strategic_player.h"
#include "data/object_removal.h"
#include "data/types/type_tables.h"
#include "world/buildings/building.h"
#include "world/cell_geometry.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"

namespace kv {
namespace {

class ArmyBattle : public RiverBattle {
 protected:
  void SetUp() override {
    RiverBattle::SetUp();
    // The map's mines are placed without a seam; give them one, as a generated map does.
    for (BuildingLogicObject& mine : BuildingsOf(kNeutralPlayer)) mine.record.rates.gold = 3;
    // These armies are of soldiers alone: a hero would lead them to the mines first.
    std::vector<UnitLogicObject*> heroes;
    for (UnitLogicObject& unit : UnitsOf(kComputer)) {
      if (unit.IsHero()) heroes.push_back(&unit);
    }
    for (UnitLogicObject* hero : heroes) RemoveObjectPair(hero, &hero->GetDisplayObject());
  }

  static const AiArmyManager& Armies() {
    const StrategicAiPlayer* player = FindAiPlayer(kComputer);
    EXPECT_NE(player, nullptr);
    EXPECT_NE(player->GetArmyManager(), nullptr);
    return *player->GetArmyManager();
  }

  static const AiArmy* FindArmy(AiArmyType type) {
    for (int slot = 0; slot < kMaxAiArmies; ++slot) {
      const AiArmy* army = Armies().GetArmy(slot);
      if (army != nullptr && army->GetType() == type) return army;
    }
    return nullptr;
  }
};

TEST_F(ArmyBattle, TheSetPlaysTheComputerSide) {
  EXPECT_NE(FindAiPlayer(kComputer), nullptr);
  EXPECT_NE(FindAiPlayer(kNeutralPlayer), nullptr);
  EXPECT_EQ(FindAiPlayer(kPerson), nullptr);
  const AiPersonality* personality = GetAiPersonality(kComputer);
  ASSERT_NE(personality, nullptr);
  EXPECT_EQ(personality->name.View(), "");
  EXPECT_EQ(GetArmySizeLimits(*personality, 0).minimum, 10);

  // What the computer players think a type is worth: a man-at-arms of combat 9, speed 11, 110 hit
  // points and 14 damage; a keep that does not shoot is worth nothing, a tower something.
  const int soldier = FindArmyTypeIndex("AHKX"_cc).value_or(-1);
  EXPECT_EQ(GetAiUnitValue(soldier),
            9 + 11 + 110 / 4 + 14 / 2 + GetArmyTypeAt(soldier).attack.range);
  EXPECT_EQ(GetAiBuildingValue(FindBuildingTypeIndex("BKK0"_cc).value_or(-1)), 0);
  EXPECT_GT(GetAiBuildingValue(FindBuildingTypeIndex("BWTC"_cc).value_or(-1)), 0);
  EXPECT_EQ(GetAiUnitValue(-1), 200);
}

TEST_F(ArmyBattle, KnightsGatherAndMarchOnTheEnemysKeep) {
  Place("BKK0"_cc, kPerson, {12, 28});
  for (int row = 0; row < 6; ++row) Place("AHKX"_cc, kComputer, {50, 27 + 2 * row});
  ProcessCreationQueues();
  const BuildingLogicObject* keep = nullptr;
  for (const BuildingLogicObject& building : BuildingsOf(kPerson)) keep = &building;
  ASSERT_NE(keep, nullptr);
  const int keepHitPoints = keep->GetHitPoints();

  game_.Pass(10'000);
  // At the weakest level the built-in Normal army of 10 to 12 sets out with four and is full with
  // four, so the fifth and sixth knights start another.
  const AiArmy* army = FindArmy(AiArmyType::kNormal);
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(army->GetSize(), 4);
  EXPECT_EQ(Armies().GetArmyCount(), 2);
  ASSERT_TRUE(army->IsRecruited());
  EXPECT_EQ(army->GetTargetPlayer(), kPerson);
  EXPECT_EQ(army->GetTask(), AiArmyTask::kAttack);
  EXPECT_EQ(army->GetTarget(), keep->GetObjectId());
  const int startDistance = StepsBetween(army->GetLocation(), keep->GetObjectCell());

  // Thirty seconds at most, for each of the two stretches of the march.
  const auto closedIn = [&] {
    return StepsBetween(army->GetLocation(), keep->GetObjectCell()) < startDistance - 15;
  };
  for (int second = 0; second < 30 && !closedIn(); ++second) game_.Pass(1000);
  EXPECT_LT(StepsBetween(army->GetLocation(), keep->GetObjectCell()), startDistance - 15);

  // A member that the person looks at has its army described on the debugging overlay.
  ASSERT_TRUE(FindUnitById(army->GetLeader())->Select(Voice::kSilent));
  game_.Pass(2000);
  const AiArmyOverlayRecord* overlay = GetAiArmyOverlayRecord();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->groupType, "Normal");
  EXPECT_EQ(overlay->missionType, "Attack/Convert");
  EXPECT_EQ(overlay->targetCode, "BKK0");
  EXPECT_EQ(overlay->groupSize, "4");
  const auto striking = [&] {
    return army->GetStage() == AiArmyStage::kMainAction && keep->GetHitPoints() < keepHitPoints;
  };
  for (int second = 0; second < 30 && !striking(); ++second) game_.Pass(1000);
  EXPECT_EQ(army->GetStage(), AiArmyStage::kMainAction);
  EXPECT_LT(keep->GetHitPoints(), keepHitPoints);
}

TEST_F(ArmyBattle, AShareOfTheUnitsHoldsTheKeep) {
  Place("BKK0"_cc, kPerson, {12, 28});
  Place("BKK0"_cc, kComputer, {56, 40});
  for (int row = 0; row < 6; ++row) Place("AHKX"_cc, kComputer, {48, 27 + 2 * row});
  ProcessCreationQueues();
  GetAiPersonality(kComputer)->body.garrisonPercent = 50;

  game_.Pass(10'000);
  int holding = 0;
  for (const RosterNode& node : FindAiPlayer(kComputer)->GetRoster()) {
    const UnitLogicObject* unit = FindUnitById(node.objectId);
    if (unit == nullptr) continue;
    const bool garrisoned =
        unit->IsObjectStowed() || std::ranges::any_of(unit->orders, [](const UnitOrder& order) {
          return order.kind == OrderKind::kGarrison;
        });
    if (!garrisoned) continue;
    ++holding;
    EXPECT_EQ(node.army, -1);
  }
  // Half of six is wanted, as many as there are places.
  EXPECT_GE(holding, 1);
  EXPECT_LE(holding, 3);
}

TEST_F(ArmyBattle, APathfinderTakesAMine) {
  Place("BKK0"_cc, kPerson, {12, 28});
  Place("AAPH"_cc, kComputer, {50, 26});
  // Alone, the guide's side would be hopeless and resign. Its keep would take the guide in as
  // its garrison, unless the side keeps none.
  Place("BKK0"_cc, kComputer, {56, 40});
  GetAiPersonality(kComputer)->body.garrisonPercent = 0;
  for (int row = 0; row < 6; ++row) Place("AHKX"_cc, kComputer, {48, 30 + 2 * row});
  ProcessCreationQueues();

  game_.Pass(5000);
  const AiArmy* army = FindArmy(AiArmyType::kConversion);
  ASSERT_NE(army, nullptr);
  EXPECT_TRUE(army->IsRecruited());
  ASSERT_EQ(army->GetTask(), AiArmyTask::kAttack);
  const BuildingLogicObject* mine = FindBuildingById(army->GetTarget());
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->GetObjectCode()[1], 'R');
  EXPECT_EQ(mine->GetObjectOwner(), kNeutralPlayer);

  for (int wait = 0; wait < 24 && mine->GetObjectOwner() != kComputer; ++wait) game_.Pass(5000);
  EXPECT_EQ(mine->GetObjectOwner(), kComputer);
}

// The leader of a conversion army wins its mine over from where it stands, and the member beside it
// sees an armed tower of the enemy's close by.
class LeaderAtWork final : public AiArmyOwner {
 public:
  LeaderAtWork(PlayerId self, PlayerId enemy, Cell point)
      : self_(self), enemy_(enemy), point_(point) {}
  PlayerId GetAiPlayerSlot() const override { return self_; }
  PlayerId GetChosenEnemy() const override { return enemy_; }
  Cell GetAiStartPosition() const override { return {}; }
  bool IsAiHeroRetreating() const override { return false; }
  int GetResourceNeed(Resource) const override { return 50; }
  int ForcesNearObject(const LogicObjectBase&, bool) const override { return 0; }
  std::optional<Cell> FindApproachPoint(ObjectId, int, ObjectId) const override { return point_; }
  std::vector<AiRosterUnit> ListRosterUnits() const override { return {}; }
  void SetRosterArmy(ObjectId, int) override {}

 private:
  PlayerId self_;
  PlayerId enemy_;
  Cell point_;
};

// The others strike the tower, but the leader stays at its mine: the army stands where its leader
// stands, and would otherwise follow it off to the tower and never take the mine.
TEST_F(ArmyBattle, AConversionLeaderKeepsToItsMineWhileTheOthersFight) {
  const BuildingLogicObject* mine = nullptr;
  for (const BuildingLogicObject& building : BuildingsOf(kNeutralPlayer)) {
    if (building.GetObjectCode()[1] == 'R') mine = &building;
  }
  ASSERT_NE(mine, nullptr);
  const Cell at = mine->GetObjectCell();
  const Cell point{at.x, at.y + 3};
  Place("AAPH"_cc, kComputer, point);
  Place("AHKX"_cc, kComputer, {at.x, at.y + 5});
  Place("BWTC"_cc, kPerson, {at.x, at.y + 13});
  ProcessCreationQueues();
  const UnitLogicObject* leader = nullptr;
  const UnitLogicObject* knight = nullptr;
  for (const UnitLogicObject& unit : UnitsOf(kComputer)) {
    if (unit.GetObjectCode() == "AAPH"_cc) leader = &unit;
    if (unit.GetObjectCode() == "AHKX"_cc) knight = &unit;
  }
  const BuildingLogicObject* tower = nullptr;
  for (const BuildingLogicObject& building : BuildingsOf(kPerson)) tower = &building;
  ASSERT_TRUE(leader && knight && tower);
  ASSERT_GT(tower->GetAttackValues(StatKind::kEffective).damage, 0);

  LeaderAtWork owner(kComputer, kPerson, leader->GetObjectCell());
  AiArmy army(0, owner);
  army.AddArmyMember(leader->GetObjectId());
  army.AddArmyMember(knight->GetObjectId());
  ASSERT_EQ(army.GetLeader(), leader->GetObjectId());
  army.SetArmyMission({.task = AiArmyTask::kAttack, .target = mine->GetObjectId(), .kind = 1});
  const auto head = [](const UnitLogicObject& unit) { return unit.orders.GetOrderQueueHead(); };

  // An army of another type goes for the tower whole.
  for (const AiArmyType type : {AiArmyType::kNormal, AiArmyType::kConversion}) {
    army.SetType(type);
    ASSERT_TRUE(army.UpdateAiArmy());
    ASSERT_NE(head(*knight), nullptr);
    EXPECT_EQ(head(*knight)->kind, OrderKind::kAttack);
    EXPECT_EQ(head(*knight)->targetId, tower->GetObjectId());
    ASSERT_EQ(army.GetStage(), AiArmyStage::kMainAction);
    ASSERT_NE(head(*leader), nullptr);
    if (type == AiArmyType::kConversion) {
      EXPECT_EQ(head(*leader)->kind, OrderKind::kConvert);
    } else {
      EXPECT_EQ(head(*leader)->targetId, tower->GetObjectId());
    }
  }
}

// An army led by a hero passes enemy soldiers by, but not a leader who is winning over a building
// of its side: it is struck at as an attacker of that building would be, and the fight goes on
// after the danger has passed, until the army has something else to do.
TEST_F(RiverBattle, AHeroArmyStrikesALeaderWinningOverItsMine) {
  UnitLogicObject* hero = nullptr;
  for (UnitLogicObject& unit : UnitsOf(kComputer)) {
    if (unit.IsHero()) hero = &unit;
  }
  ASSERT_NE(hero, nullptr);
  const Cell at = hero->GetObjectCell();
  Place("BRG1"_cc, kComputer, {at.x, at.y + 9});
  Place("AAPH"_cc, kPerson, {at.x, at.y + 6});
  ProcessCreationQueues();
  UnitLogicObject* raider = nullptr;
  for (UnitLogicObject& unit : UnitsOf(kPerson)) {
    if (unit.GetObjectCode() == "AAPH"_cc) raider = &unit;
  }
  ASSERT_NE(raider, nullptr);

  LeaderAtWork owner(kComputer, kPerson, at);
  AiArmy army(0, owner);
  army.AddArmyMember(hero->GetObjectId());
  ASSERT_TRUE(army.ArmyHasHero());
  const auto strikesRaider = [&] {
    const UnitOrder* order = hero->orders.GetOrderQueueHead();
    return order != nullptr && order->kind == OrderKind::kAttack &&
           order->targetId == raider->GetObjectId();
  };
  ASSERT_TRUE(army.UpdateAiArmy());
  EXPECT_FALSE(strikesRaider());

  ASSERT_TRUE(StartUnitConversion(*raider, QueueMode::kReplace));
  ASSERT_TRUE(std::ranges::any_of(GetBuildingsBeingConverted(*raider), [](const auto* building) {
    return building->GetObjectOwner() == kComputer;
  }));
  ASSERT_TRUE(army.UpdateAiArmy());
  EXPECT_TRUE(strikesRaider());

  CancelUnitConversion(*raider);
  ASSERT_TRUE(army.UpdateAiArmy());
  EXPECT_TRUE(strikesRaider());
}

// A hero's row in the army table holds no values, yet a hero is worth more to the computer players
// than a man-at-arms: it is reckoned by what it has now.
TEST_F(RiverBattle, AHeroIsWorthWhatItHas) {
  const UnitLogicObject* hero = GetHeroUnit(kComputer);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(GetAiUnitValue(hero->tableIndex), 0);
  EXPECT_GT(GetAiValueOfUnit(*hero), GetAiUnitValue(FindArmyTypeIndex("AHKX"_cc).value_or(-1)));
}

}  // namespace
}  // namespace kv
