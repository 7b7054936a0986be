/*
 * Checks how an army of a computer side fills up, loses members and chooses its stage. The tests
 * drive AiArmy directly in a bare world, without a strategic player: TestArmyOwner gives fixed
 * answers and keeps the roster that the army writes back to. The limits come from the side's
 * personality and its computer level, so the level is set before an army is measured. The stage
 * tests use the same fixture and move units about between updates.
 */
#include <gtest/gtest.h>

#include "ai/ai_army.h"
#include "ai/ai_army_owner.h"
#include "ai/ai_personality.h"
#include "battle/battle_state.h"
#include "support/bare_world.h"

namespace kv {
namespace {

constexpr PlayerId kComputer = 1;

// Answers for the armies in place of the side's strategic player.
class TestArmyOwner final : public AiArmyOwner {
 public:
  PlayerId GetAiPlayerSlot() const override { return kComputer; }
  PlayerId GetChosenEnemy() const override { return 0; }
  Cell GetAiStartPosition() const override { return {}; }
  bool IsAiHeroRetreating() const override { return false; }
  int GetResourceNeed(Resource) const override { return 50; }
  int ForcesNearObject(const LogicObjectBase&, bool) const override { return 0; }
  // This is an empty optional, not the cell {0, 0}: no approach point is offered.
  std::optional<Cell> FindApproachPoint(ObjectId, int, ObjectId) const override { return {}; }

  std::vector<AiRosterUnit> ListRosterUnits() const override { return roster; }
  // A unit without a row is passed over silently, which suits the units that Measure makes, as
  // they are never put on the roster.
  void SetRosterArmy(ObjectId unit, int army) override {
    for (AiRosterUnit& entry : roster) {
      if (entry.unit == unit) entry.army = army;
    }
  }

  std::vector<AiRosterUnit> roster;
};

class ArmySizes : public ::testing::Test {
 protected:
  // Personalities outlive a single army, so they are dropped here; otherwise the size that
  // NeverPastThirty edits could reach a later test.
  ~ArmySizes() override { DeleteAiPersonalities(); }

  void SetLevel(int level) { EditBattle().sides[kComputer].computerLevel = level; }

  // How many members the army takes before it sets out, and before it is full.
  std::pair<int, int> Measure(AiArmyType type) {
    AiArmy army(0, owner_);
    army.SetType(type);
    int recruitedAt = 0;
    int fullAt = 0;
    // The loop ends at the first size that is full, while recruitedAt keeps the first size that
    // was enough. A 0 in either place means that the army never got there.
    for (int member = 1; member <= kMaxArmyMembers && fullAt == 0; ++member) {
      army.AddArmyMember(world_.Add<UnitLogicObject>({}, kComputer).GetObjectId());
      army.CheckArmyRecruited();
      if (army.IsRecruited() && recruitedAt == 0) recruitedAt = member;
      if (army.IsArmyFull()) fullAt = member;
    }
    return {recruitedAt, fullAt};
  }

  BareWorld world_;
  TestArmyOwner owner_;
};

// The built-in personality's sizes, scaled by the level: 40 % at level 1, 160 % at level 6.
TEST_F(ArmySizes, GrowWithTheLevel) {
  struct Case {
    AiArmyType type;
    int level;
    int recruitedAt;
    int fullAt;
  };
  for (const auto& [type, level, recruitedAt, fullAt] : {
           // The normal army runs from 10 to 12. At 40 % that is 4 and 4.8, cut to 4; at 160 % it
           // is 16 and 19.2, cut to 19.
           Case{AiArmyType::kNormal, 1, 4, 4},
           Case{AiArmyType::kNormal, 6, 16, 19},
           Case{AiArmyType::kLarge, 6, 24, 27},
           Case{AiArmyType::kLongRange, 4, 4, 5},
           Case{AiArmyType::kConversion, 6, 1, 3},
           Case{AiArmyType::kNone, 1, 1, 4},
           Case{AiArmyType::kWeak, 5, 5, 6},
       }) {
    SetLevel(level);
    const auto [recruited, full] = Measure(type);
    EXPECT_EQ(recruited, recruitedAt) << GetArmyTypeName(type) << " at level " << level;
    EXPECT_EQ(full, fullAt) << GetArmyTypeName(type) << " at level " << level;
  }
}

TEST_F(ArmySizes, NeverPastThirty) {
  SetLevel(6);
  AiPersonality* personality = GetAiPersonality(kComputer);
  ASSERT_NE(personality, nullptr);
  personality->body.maxArmySize[0] = 25;  // 40 at this level.
  // An army that never called itself full would give 0 here, so 30 shows that the cap also counts
  // as full.
  EXPECT_EQ(Measure(AiArmyType::kNormal).second, 30);
}

TEST_F(ArmySizes, MembersLeaveAndTheRosterForgetsThem) {
  owner_.roster.push_back({.unit = world_.Add<UnitLogicObject>({}, kComputer).GetObjectId()});
  AiArmy army(3, owner_);
  army.AddArmyMember(owner_.roster[0].unit);
  // The row is given the army's own slot by hand, so that the -1 checked below can only come from
  // the removal.
  owner_.roster[0].army = 3;
  army.CheckArmyRecruited();
  ASSERT_TRUE(army.IsRecruited());
  army.RemoveArmyMemberAndRecompute(owner_.roster[0].unit);
  EXPECT_EQ(army.GetSize(), 0);
  EXPECT_FALSE(army.IsRecruited());
  EXPECT_EQ(owner_.roster[0].army, -1);
  EXPECT_FALSE(army.UpdateAiArmy());  // An empty army is deleted.
}

// Where the army stands against its target decides its stage: near enough for the main action,
// on the march, or closing ranks when its members have scattered close to the target.
using ArmyStages = ArmySizes;

TEST_F(ArmyStages, FollowTheDistanceToTheTargetAndTheSpread) {
  UnitLogicObject& leader = world_.Add<UnitLogicObject>({}, kComputer);
  leader.general = true;
  UnitLogicObject& soldier = world_.Add<UnitLogicObject>({}, kComputer);
  BuildingLogicObject& keep = world_.Add<BuildingLogicObject>({}, 0);
  world_.Show(leader, {10, 10});
  world_.Show(soldier, {12, 10});
  // Each call builds a new army, so no stage carries over from the call before; the units and the
  // keep are shared and merely moved.
  const auto stageAfterUpdate = [&](Cell target, Cell soldierAt) {
    world_.Show(keep, target, "BKK0"_cc);
    world_.Show(soldier, soldierAt);
    AiArmy army(0, owner_);
    army.AddArmyMember(leader.GetObjectId());
    army.AddArmyMember(soldier.GetObjectId());
    army.SetArmyMission({.task = AiArmyTask::kAttack, .target = keep.GetObjectId()});
    EXPECT_TRUE(army.UpdateAiArmy());
    return army.GetStage();
  };
  // Distances run from the leader at x = 10. The keep is 18, 30, 30 and 50 tiles off, and the
  // soldier 2, 2, 22 and 22. A wide spread therefore matters at 30 tiles but not at 50.
  EXPECT_EQ(stageAfterUpdate({28, 10}, {12, 10}), AiArmyStage::kMainAction);  // 18 tiles.
  EXPECT_EQ(stageAfterUpdate({40, 10}, {12, 10}), AiArmyStage::kMoving);
  EXPECT_EQ(stageAfterUpdate({40, 10}, {32, 10}), AiArmyStage::kRegrouping);  // Spread 22.
  EXPECT_EQ(stageAfterUpdate({60, 10}, {32, 10}), AiArmyStage::kMoving);      // 50 tiles off.

  // Once it has gathered it sets out again.
  world_.Show(keep, {40, 10}, "BKK0"_cc);
  world_.Show(soldier, {32, 10});
  // One army is kept through both updates, since it must leave a stage it is already in. The
  // soldier's move cuts the spread from 22 to 5 while the keep stays 30 tiles off.
  AiArmy army(0, owner_);
  army.AddArmyMember(leader.GetObjectId());
  army.AddArmyMember(soldier.GetObjectId());
  army.SetArmyMission({.task = AiArmyTask::kAttack, .target = keep.GetObjectId()});
  ASSERT_TRUE(army.UpdateAiArmy());
  ASSERT_EQ(army.GetStage(), AiArmyStage::kRegrouping);
  world_.Show(soldier, {15, 10});
  ASSERT_TRUE(army.UpdateAiArmy());
  EXPECT_EQ(army.GetStage(), AiArmyStage::kMoving);
}

}  // namespace
}  // namespace kv
