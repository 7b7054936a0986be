#include <gtest/gtest.h>

#include "ai/ai_army.h"
#include "ai/ai_personality.h"
#include "ai/test_army_owner.h"
#include "battle/battle_state.h"
#include "support/bare_world.h"

namespace kv {
namespace {

constexpr PlayerId kComputer = 1;

class ArmySizes : public ::testing::Test {
 protected:
  ~ArmySizes() override { DeleteAiPersonalities(); }

  void SetLevel(int level) { EditBattle().sides[kComputer].computerLevel = level; }

  // How many members the army takes before it sets out, and before it is full.
  std::pair<int, int> Measure(AiArmyType type) {
    AiArmy army(0, owner_);
    army.SetType(type);
    int recruitedAt = 0;
    int fullAt = 0;
    for (int member = 1; member <= kMaxArmyMembers && fullAt == 0; ++member) {
      army.AddArmyMember(world_.Add<UnitLogicObject>({}, kComputer).GetObjectId());
      army.CheckArmyRecruited();
      if (army.IsRecruited() && recruitedAt == 0) recruitedAt = member;
      if (army.IsArmyFull()) fullAt = member;
    }
    return {recruitedAt, fullAt};
  }

  BareWorld world_;
  TestArmyOwner owner_{kComputer, 0};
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
  EXPECT_EQ(Measure(AiArmyType::kNormal).second, 30);
}

TEST_F(ArmySizes, MembersLeaveAndTheRosterForgetsThem) {
  owner_.roster.push_back({.unit = world_.Add<UnitLogicObject>({}, kComputer).GetObjectId()});
  AiArmy army(3, owner_);
  army.AddArmyMember(owner_.roster[0].unit);
  owner_.roster[0].army = 3;
  army.CheckArmyRecruited();
  ASSERT_TRUE(army.IsRecruited());
  army.RemoveArmyMemberAndRecompute(owner_.roster[0].unit);
  EXPECT_EQ(army.GetSize(), 0);
  EXPECT_FALSE(army.IsRecruited());
  EXPECT_EQ(owner_.roster[0].army, -1);
  EXPECT_FALSE(army.UpdateAiArmy());  // An empty army is deleted.
}

}  // namespace
}  // namespace kv
