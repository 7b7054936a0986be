#include <gtest/gtest.h>

#include <fstream>

#include "ai/ability_world.h"
#include "ai/unit_ai_profile_store.h"
#include "audio/object_sounds.h"
#include "audio/sound_system.h"
#include "battle/battle_screen.h"
#include "battle/battle_services.h"
#include "battle/battle_world.h"
#include "support/fake_peer.h"
#include "world/events/sounds.h"
#include "world/orders/order_intake.h"

namespace kv {
namespace {

using enum AiConditionKind;
using enum AiActionKind;

UnitAiCondition Condition(AiConditionKind kind, bool expected = true, int value = 0,
                          AiSubject subject = AiSubject::kUnit) {
  return {.kind = kind, .subject = subject, .value = value, .enabled = true, .expected = expected};
}
UnitAiAction Action(AiActionKind kind, bool withinLeash = false) {
  return {.valid = true, .kind = kind, .withinLeash = withinLeash};
}
UnitAiRule Rule(int priority, std::vector<UnitAiCondition> conditions, UnitAiAction action) {
  UnitAiRule rule{.action = action, .priority = priority, .enabled = true};
  std::ranges::copy(conditions, rule.conditions.begin());
  return rule;
}

struct ProfileFile {
  UnitAiProfileHeader header;
  UnitAiProfile body;
  std::size_t cutAt = UnitAiProfileHeader::kStoredSize + UnitAiProfile::kStoredSize;
};

class UnitAi : public AbilityWorld {
 protected:
  // Written under the test's own folder, and offered to the store.
  bool Load(const ProfileFile& file, std::string_view name = "mine") {
    const std::filesystem::path path = world.Home().Root() / (std::string(name) + ".uai");
    std::vector<std::uint8_t> bytes;
    for (const std::uint8_t byte : WriteRecord(file.header)) bytes.push_back(byte);
    for (const std::uint8_t byte : WriteRecord(file.body)) bytes.push_back(byte);
    bytes.resize(file.cutAt);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return store.LoadUnitAiProfileFile(path.string());
  }
  int LoadRules(std::vector<UnitAiRule> rules, UnitAiAction fallback = {}, int leash = 20) {
    ProfileFile file;
    file.body.leashRadius = leash;
    std::ranges::copy(rules, file.body.rules.begin());
    file.body.defaultAction = fallback;
    EXPECT_TRUE(Load(file));
    return store.GetUnitAiProfileCount() - 1;
  }

  const UnitOrder* Head(const UnitLogicObject& unit) const {
    return unit.orders.GetOrderQueueHead();
  }

  UnitAiProfileStore store;
};

TEST_F(UnitAi, NineProfilesAreBuiltIn) {
  ASSERT_EQ(store.GetUnitAiProfileCount(), kBuiltInProfiles);
  const UnitAiProfile& defender = *store.GetUnitAiProfile(kDefenderProfile);
  const UnitAiProfile& helper = *store.GetUnitAiProfile(8);
  EXPECT_EQ(defender.rules, helper.rules);
  EXPECT_TRUE(helper.usesAbilities);
  EXPECT_FALSE(defender.usesAbilities);
  EXPECT_NE(defender.iconIndex, helper.iconIndex);
  EXPECT_TRUE(store.DoesUnitAiProfileNeedTarget(kDefenderProfile));
  EXPECT_FALSE(store.DoesUnitAiProfileNeedTarget(kScoutProfile));
  EXPECT_EQ(store.GetUnitAiProfile(kBuiltInProfiles), nullptr);
  EXPECT_EQ(store.GetUnitAiProfile(-1), nullptr);
}

TEST_F(UnitAi, OnlyWholeFilesOfThisFormatAreTaken) {
  ProfileFile good;
  good.header.name = std::string(40, 'n');  // Not terminated in its field.
  good.body.leashRadius = -5;
  good.body.iconIndex = 3;
  ProfileFile wideBody = good;
  wideBody.header.bodySize = 1205;
  ProfileFile oldVersion = good;
  oldVersion.header.version = 2;
  ProfileFile otherTag = good;
  otherTag.header.tag = "UnitAIV2";
  ProfileFile cutShort = good;
  cutShort.cutAt -= 1;
  for (const ProfileFile* bad : {&wideBody, &oldVersion, &otherTag, &cutShort}) {
    EXPECT_FALSE(Load(*bad));
  }
  EXPECT_EQ(store.GetUnitAiProfileCount(), kBuiltInProfiles);

  ASSERT_TRUE(Load(good));
  ASSERT_EQ(store.GetUnitAiProfileCount(), kBuiltInProfiles + 1);
  EXPECT_EQ(store.GetUnitAiProfileName(kBuiltInProfiles), std::string(39, 'n'));
  EXPECT_EQ(store.GetUnitAiProfileIconIndex(kBuiltInProfiles), 3);
  EXPECT_EQ(store.GetUnitAiProfile(kBuiltInProfiles)->leashRadius, 0);
}

TEST_F(UnitAi, AnUnknownProfileIsNone) {
  UnitLogicObject& unit = Add({10, 10}, kPerson);
  store.AssignUnitAiProfile(unit.GetObjectId(), 57);
  EXPECT_EQ(unit.aiState.profile, -1);
  store.RunUnitAi(unit.GetObjectId());
  EXPECT_EQ(Head(unit), nullptr);
  store.AssignUnitAiProfile(unit.GetObjectId(), kScoutProfile);
  EXPECT_EQ(unit.aiState.profile, kScoutProfile);
  EXPECT_EQ(unit.home, (Cell{10, 10}));
}

TEST_F(UnitAi, TheHigherPriorityActsAndOfEqualsTheEarlierRule) {
  EditSideSlot(kPerson).start = {30, 30};
  const UnitAiCondition always = Condition(kAlive);
  const int profile =
      LoadRules({Rule(50, {always}, Action(kWander)), Rule(60, {always}, Action(kGoToStart)),
                 Rule(60, {always}, Action(kReturnHome))});
  UnitLogicObject& unit = Add({10, 10}, kPerson);
  store.AssignUnitAiProfile(unit.GetObjectId(), profile);
  store.RunUnitAi(unit.GetObjectId());
  ASSERT_NE(Head(unit), nullptr);
  EXPECT_EQ(Head(unit)->kind, OrderKind::kMove);
  EXPECT_EQ(Head(unit)->cell, (Cell{30, 30}));
  EXPECT_TRUE(Head(unit)->automatic);
  EXPECT_EQ(unit.aiState.lastAction, static_cast<int>(kGoToStart));
}

TEST_F(UnitAi, ARuleWithoutConditionsNeverActs) {
  EditSideSlot(kPerson).start = {30, 30};
  const int profile = LoadRules({Rule(100, {}, Action(kGoToStart))});
  UnitLogicObject& unit = Add({10, 10}, kPerson);
  store.AssignUnitAiProfile(unit.GetObjectId(), profile);
  store.RunUnitAi(unit.GetObjectId());
  EXPECT_EQ(Head(unit), nullptr);
}

TEST_F(UnitAi, APlayersOrderIsLeftAloneUnlessTheRuleAppliesDuringOrders) {
  EditSideSlot(kPerson).start = {30, 30};
  UnitAiRule rule = Rule(100, {Condition(kAlive)}, Action(kGoToStart));
  const int patient = LoadRules({rule});
  rule.duringOrders = true;
  const int eager = LoadRules({rule});
  UnitLogicObject& unit = Add({10, 10}, kPerson);

  store.AssignUnitAiProfile(unit.GetObjectId(), patient);
  ASSERT_TRUE(IssueUnitOrder(unit, {5, 5}));
  store.RunUnitAi(unit.GetObjectId());
  EXPECT_EQ(Head(unit)->cell, (Cell{5, 5}));

  store.AssignUnitAiProfile(unit.GetObjectId(), eager);
  store.RunUnitAi(unit.GetObjectId());
  EXPECT_EQ(Head(unit)->cell, (Cell{30, 30}));
  EXPECT_FALSE(Head(unit)->automatic);  // The rule's order counts as the player's.
}

TEST_F(UnitAi, BeingWithinReachOfItselfHoldsWhateverIsExpected) {
  EditSideSlot(kPerson).start = {30, 30};
  const int profile = LoadRules({Rule(100, {Condition(kWithin, false, 3)}, Action(kGoToStart))});
  UnitLogicObject& unit = Add({10, 10}, kPerson);
  store.AssignUnitAiProfile(unit.GetObjectId(), profile);
  store.RunUnitAi(unit.GetObjectId());
  ASSERT_NE(Head(unit), nullptr);
  EXPECT_EQ(Head(unit)->cell, (Cell{30, 30}));
}

TEST_F(UnitAi, ADefenderWaitsForItsWardAndStandsGuardWhenItIsLost) {
  UnitLogicObject& defender = Add({10, 10}, kPerson);
  UnitLogicObject& ward = Add({40, 40}, kPerson);
  store.AssignUnitAiProfile(defender.GetObjectId(), kDefenderProfile);
  EXPECT_TRUE(defender.aiState.awaitingTarget);
  EXPECT_EQ(store.FindUnitAwaitingAiTarget(), &defender);
  store.RunUnitAi(defender.GetObjectId());  // The rules find no ward to go to.
  EXPECT_EQ(Head(defender), nullptr);

  store.SetAwaitedAiTarget(ward.GetObjectId());
  EXPECT_EQ(store.FindUnitAwaitingAiTarget(), nullptr);
  store.RunUnitAi(defender.GetObjectId());
  ASSERT_NE(Head(defender), nullptr);
  EXPECT_EQ(Head(defender)->cell, (Cell{40, 40}));

  ward.SetObjectState(ObjectState::kDying);
  store.RunUnitAi(defender.GetObjectId());
  EXPECT_EQ(defender.aiState.profile, kSentryProfile);
  EXPECT_FALSE(defender.aiState.awaitingTarget);
}

// A rule that matches but has no valid action calls off the walk that an earlier step ordered.
TEST_F(UnitAi, ABehaviourWalkThatIsCalledOffFallsSilent) {
  Component<SoundSystem>::Create(SoundSystem::kDefaultChannelCount, true);
  SetBattleMode(true);
  EditSideSlot(kPerson).start = {30, 30};
  const int walking = LoadRules({}, Action(kGoToStart));
  const int idle = LoadRules({Rule(100, {Condition(kAlive)}, {})});
  UnitLogicObject& unit = Add({10, 10}, kPerson);
  store.AssignUnitAiProfile(unit.GetObjectId(), walking);
  store.RunUnitAi(unit.GetObjectId());
  ASSERT_NE(Head(unit), nullptr);
  ObjectSounds& sounds = unit.GetDisplayObject().sounds;
  RequestUnitVoiceEvent(unit.GetDisplayObject(), UnitSoundEventKind::kMovement);
  ASSERT_TRUE(sounds.movementRequested);

  // Swapped directly, as a saved game would leave it, so that the walk is still under way.
  unit.aiState.profile = idle;
  store.RunUnitAi(unit.GetObjectId());
  EXPECT_EQ(Head(unit), nullptr);
  EXPECT_FALSE(sounds.movementRequested);
  EXPECT_EQ(sounds.movementKind, UnitSoundEventKind::kNone);
  SetBattleMode(false);
  Component<SoundSystem>::Destroy();
}

TEST_F(UnitAi, WanderingWithinTheLeashNeverLeavesIt) {
  const int profile = LoadRules({}, Action(kWander, true), 3);
  UnitLogicObject& unit = Add({20, kUnitWorldSize - 2}, kPerson);
  store.AssignUnitAiProfile(unit.GetObjectId(), profile);
  const CellRect leash{17, kUnitWorldSize - 5, 7, 5};  // Cut by the southern edge.
  // A walk to the cell straight below, on the map's last row, is refused at once and leaves no
  // order to look at; every other choice is seen.
  int seen = 0;
  int southmost = 0;
  for (int i = 0; i < 200; ++i) {
    store.RunUnitAi(unit.GetObjectId());
    EXPECT_EQ(unit.aiState.lastAction, static_cast<int>(kWander));
    if (const UnitOrder* head = Head(unit)) {
      EXPECT_TRUE(leash.Contains(head->cell)) << head->cell.x << "," << head->cell.y;
      southmost = std::max(southmost, head->cell.y);
      ++seen;
    }
    unit.orders.ClearOrderQueue();
  }
  EXPECT_GT(seen, 150);
  EXPECT_EQ(southmost, kUnitWorldSize - 1);
}

// A hero keeps to what its player ordered while enemies come near: its rule of taking them on does
// not apply during a player's order, and the attack that the rule would give yields to it. Only
// once it has nothing of its player's to do does it take them on.
TEST_F(UnitAi, AGuardianKeepsToItsPlayersErrandUntilItIsDone) {
  SetBattleInputMode(BattleInputMode::kPlaying);  // Units look round for enemies only in play.
  UnitLogicObject& hero = Add({10, 10}, kPerson);
  hero.record.attack.damage = 10;
  store.AssignUnitAiProfile(hero.GetObjectId(), kGuardianProfile);
  const UnitLogicObject& raider = Add({14, 12}, kComputer);
  ASSERT_TRUE(IssueUnitOrder(hero, {20, 30}));
  store.RunUnitAi(hero.GetObjectId());
  ASSERT_NE(Head(hero), nullptr);
  EXPECT_EQ(Head(hero)->kind, OrderKind::kMove);
  EXPECT_FALSE(Head(hero)->automatic);
  // Nor does an order that the game gives by itself push in front of it.
  EXPECT_FALSE(IssueUnitTargetOrder(hero, const_cast<UnitLogicObject&>(raider),
                                    {.mode = OrderMode::kReplaceable, .automatic = true}));

  DropUnitOrders(hero);
  store.RunUnitAi(hero.GetObjectId());
  ASSERT_NE(Head(hero), nullptr);
  EXPECT_EQ(Head(hero)->kind, OrderKind::kAttack);
  EXPECT_EQ(Head(hero)->targetId, raider.GetObjectId());
  EXPECT_TRUE(Head(hero)->automatic);
  SetBattleInputMode(BattleInputMode::kHeld);
}

// The attack itself starts at once beside the enemy, so the unit's memory shows whom it chose.
TEST_F(UnitAi, HoldingPositionStrikesOnlyWhatIsWithinReach) {
  UnitLogicObject& guard = Add({10, 10}, kPerson);
  store.AssignUnitAiProfile(guard.GetObjectId(), kStandGroundProfile);
  Add({14, 10}, kComputer);
  store.RunUnitAi(guard.GetObjectId());
  EXPECT_EQ(guard.aiState.rememberedEnemy, kNoObject);
  EXPECT_EQ(guard.aiState.lastAction, -1);

  UnitLogicObject& near = Add({11, 11}, kComputer);
  store.RunUnitAi(guard.GetObjectId());
  EXPECT_EQ(guard.aiState.rememberedEnemy, near.GetObjectId());
  EXPECT_EQ(guard.aiState.lastAction, static_cast<int>(kAttackInRange));
}

TEST_F(UnitAi, BlowsAreRememberedForFourSeconds) {
  UnitLogicObject& victim = Add({10, 10}, kPerson);
  UnitLogicObject& first = Add({11, 10}, kComputer);
  UnitLogicObject& second = Add({12, 10}, kComputer);
  store.AddUnitAiRecentEvent(first, victim);
  world.PassRealTime(1500);
  store.AddUnitAiRecentEvent(second, victim);
  EXPECT_TRUE(store.WasRecentlyHit(victim.GetObjectId()));
  EXPECT_FALSE(store.WasRecentlyHit(first.GetObjectId()));
  // The newest blow names the attacker, unless the one remembered is among them.
  EXPECT_EQ(store.FindRecentAttacker(victim.GetObjectId(), kNoObject), second.GetObjectId());
  EXPECT_EQ(store.FindRecentAttacker(victim.GetObjectId(), first.GetObjectId()),
            first.GetObjectId());

  world.PassRealTime(3000);  // The first blow is 4.5 s old.
  EXPECT_EQ(store.FindRecentAttacker(victim.GetObjectId(), first.GetObjectId()),
            second.GetObjectId());
  world.PassRealTime(2000);
  EXPECT_FALSE(store.WasRecentlyHit(victim.GetObjectId()));
}

// The memory has a fixed size: a flood of blows pushes out the oldest, and what ages out later
// leaves the newer ones in order, wherever they lie in it.
TEST_F(UnitAi, AFloodOfBlowsPushesOutTheOldest) {
  UnitLogicObject& victim = Add({10, 10}, kPerson);
  UnitLogicObject& bystander = Add({10, 12}, kPerson);
  UnitLogicObject& first = Add({11, 10}, kComputer);
  UnitLogicObject& second = Add({12, 10}, kComputer);
  store.AddUnitAiRecentEvent(first, victim);
  for (int n = 0; n < kMaxUnitAiRecentEvents; ++n) store.AddUnitAiRecentEvent(second, bystander);
  EXPECT_FALSE(store.WasRecentlyHit(victim.GetObjectId()));
  EXPECT_TRUE(store.WasRecentlyHit(bystander.GetObjectId()));

  world.PassRealTime(2000);
  store.AddUnitAiRecentEvent(first, victim);
  world.PassRealTime(3000);  // The flood is 5 s old, the last blow 3 s.
  EXPECT_FALSE(store.WasRecentlyHit(bystander.GetObjectId()));
  EXPECT_EQ(store.FindRecentAttacker(victim.GetObjectId(), kNoObject), first.GetObjectId());
  store.AddUnitAiRecentEvent(second, victim);
  EXPECT_EQ(store.FindRecentAttacker(victim.GetObjectId(), kNoObject), second.GetObjectId());
  EXPECT_EQ(store.FindRecentAttacker(victim.GetObjectId(), first.GetObjectId()),
            first.GetObjectId());
}

// The neutral side is the host's to run: a joining machine gives its units no orders of their own,
// whose steps would only move them on the host as well.
TEST_F(UnitAi, TheNeutralSidesBehavioursRunOnTheHostAlone) {
  ProfileFile file;
  file.body.leashRadius = 3;
  file.body.defaultAction = Action(kWander, true);
  ASSERT_TRUE(Load(file));
  UnitAiProfileStore& everyone = GetUnitAiProfileStore();
  const std::filesystem::path path = world.Home().Root() / "mine.uai";
  ASSERT_TRUE(everyone.LoadUnitAiProfileFile(path.string()));
  UnitLogicObject& critter = Add({20, 20}, kNeutralPlayer);
  everyone.AssignUnitAiProfile(critter.GetObjectId(), everyone.GetUnitAiProfileCount() - 1);
  SetBattleMode(true);
  ResetBattleServiceTicks();
  const auto serveOnePeriod = [] {
    for (int tick = 0; tick < 10; ++tick) StepBattleServices();
  };
  {
    FakeNetwork joiner(kSecondMachine);
    serveOnePeriod();
    EXPECT_EQ(Head(critter), nullptr);
  }
  serveOnePeriod();  // On a machine of its own, this one is the host.
  EXPECT_NE(Head(critter), nullptr);
  SetBattleMode(false);
}

}  // namespace
}  // namespace kv
