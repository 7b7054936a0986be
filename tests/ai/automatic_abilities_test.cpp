/*
 * Exercises the abilities that units and buildings use by themselves, from the counting of nearby
 * objects up to the timed passes of a computer side. The count tests call CountObjectsAround on
 * hand-placed objects; the handler tests run one ability by name and read what the fixture's
 * observer gathered in uses; the pass tests move the game clock and look at the timers and at the
 * messages sent to the peer. Many handlers fire by chance, so a refusal is tried hundreds of times
 * and a success is awaited in a bounded loop.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/ability_handlers.h"
#include "ai/ability_world.h"
#include "ai/ai_players.h"
#include "ai/automatic_abilities.h"
#include "ai/computer_hero.h"
#include "ai/object_count.h"
#include "battle/battle_state_block.h"
#include "data/research/research.h"
#include "net/messages/buildings.h"
#include "net/messages/status_effects.h"

namespace kv {
namespace {

// What the counts see of a corpse: an effect with no rule side.
class Corpse final : public MapObjectBase {
 public:
  // Tile and code are set directly and no owner is involved, so a test has to link the corpse into
  // the grid and unlink it again itself.
  explicit Corpse(Cell at) : MapObjectBase(MapObjectKind::kEffect) {
    tile = at;
    code = "EDTH"_cc;
  }
  void Draw(const Rect&) override {}
};

using AbilityCount = AbilityWorld;

// Counts the living units hostile to player. If last is given, it receives the object at which the
// count reached the threshold.
int CountEnemiesOf(PlayerId player, Cell centre, int radius, int threshold,
                   MapObjectBase** last = nullptr) {
  return CountObjectsAround({.centre = centre,
                             .radius = radius,
                             .player = player,
                             .side = CountSide::kEnemies,
                             .kind = CountKind::kUnits,
                             .health = CountHealth::kAlive,
                             .threshold = threshold},
                            last);
}

TEST_F(AbilityCount, WeighsByHitPointsAndStopsAtTheThreshold) {
  UnitLogicObject& big = Add({10, 9}, kComputer, kFootman, 64);  // Weighs 64 / 32 + 1 = 3.
  Add({11, 10}, kComputer, kFootman, 20);
  Add({10, 10}, kPerson, kFootman, 20);  // A friend.
  Add({20, 20}, kComputer);              // Too far.

  EXPECT_EQ(CountEnemiesOf(kPerson, {10, 10}, 3, 100), 4);
  MapObjectBase* last = nullptr;
  // The count stops at the object that reaches the threshold but keeps its whole weight, so a
  // threshold of 1 gives 3. The result can thus exceed the threshold.
  EXPECT_EQ(CountEnemiesOf(kPerson, {10, 10}, 3, 1, &last), 3);
  EXPECT_EQ(last, &big.GetDisplayObject());
  EXPECT_EQ(CountObjectsAround({.centre = {10, 10},
                                .radius = 3,
                                .player = kPerson,
                                .side = CountSide::kFriends,
                                .threshold = 100}),
            1);
  // Both sides together: 3 for the big one and 1 each for the two of 20 hit points.
  EXPECT_EQ(CountObjectsAround({.centre = {10, 10},
                                .radius = 3,
                                .player = kPerson,
                                .side = CountSide::kAll,
                                .threshold = 100}),
            5);
}

TEST_F(AbilityCount, LeavesOutTheHiddenTheHealthyAndTheOffMap) {
  UnitLogicObject& hidden = Add({1, 1}, kComputer);
  hidden.concealment.active = true;
  Add({0, 0}, kComputer, kFootman, 100);  // At the map's corner.
  // The concealed unit adds nothing and the one in the corner weighs 100 / 32 + 1 = 4. A radius of
  // 5 around {1, 1} also reaches past the map's edge, which must do no harm.
  EXPECT_EQ(CountEnemiesOf(kPerson, {1, 1}, 5, 100), 4);

  UnitLogicObject& hurt = Add({30, 30}, kComputer, kFootman, 100);
  Add({31, 30}, kComputer, kFootman, 100);
  hurt.record.hitPoints = 59;  // More than 40 below its maximum.
  // The weight goes by the maximum: 100 / 32 + 1 = 4, where the 59 hit points left would give 2.
  // The unhurt neighbour is left out.
  EXPECT_EQ(CountObjectsAround({.centre = {30, 30},
                                .radius = 2,
                                .player = kPerson,
                                .side = CountSide::kEnemies,
                                .health = CountHealth::kHurt,
                                .threshold = 100}),
            4);
}

TEST_F(AbilityCount, CorpsesCountOneEachAndTheNeutralOwnersBuildingsNever) {
  Corpse first({5, 5});
  Corpse second({6, 5});
  TheObjectGrid().InsertObjectInGridRow(first);
  TheObjectGrid().InsertObjectInGridRow(second);
  const ObjectCount corpses{.centre = {5, 5},
                            .radius = 3,
                            .kind = CountKind::kEffectsOnly,
                            .filter = CountFilter::kCorpses,
                            .threshold = 5};
  EXPECT_EQ(CountObjectsAround(corpses), 2);

  BuildingLogicObject& neutral = world.Add<BuildingLogicObject>({}, kNeutralPlayer);
  neutral.record.maxHitPoints = neutral.record.hitPoints = 100;
  world.Show(neutral, {5, 6}, "BAAA"_cc);
  TheObjectGrid().InsertObjectInGridRow(neutral.GetDisplayObject());
  // Neither the corpses nor the neutral building show up in a plain count; the flag below lets the
  // building in at 100 / 32 + 1 = 4.
  EXPECT_EQ(CountObjectsAround({.centre = {5, 5}, .radius = 3, .threshold = 100}), 0);
  EXPECT_EQ(CountObjectsAround(
                {.centre = {5, 5}, .radius = 3, .threshold = 100, .neutralBuildings = true}),
            4);

  // The corpses are locals, so they must leave the grid before the test ends and they are
  // destroyed; the grid itself lasts until the fixture goes.
  TheObjectGrid().UnlinkObjectFromGridRow(neutral.GetDisplayObject());
  TheObjectGrid().UnlinkObjectFromGridRow(first);
  TheObjectGrid().UnlinkObjectFromGridRow(second);
}

TEST_F(AbilityCount, ProximityTestsLookFourteenTilesForEnemyUnits) {
  UnitLogicObject& unit = Add({10, 10}, kPerson);
  EXPECT_FALSE(IsEnemyUnitNearUnit(unit));
  // From x = 10 to x = 24 is exactly fourteen tiles, so the limit itself still counts as near.
  UnitLogicObject& enemy = Add({24, 10}, kComputer);
  EXPECT_TRUE(IsEnemyUnitNearUnit(unit));
  EXPECT_FALSE(IsEvilEnemyNearUnit(unit));
  enemy.statusFlags.Set(ArmyFlag::kEvil);
  EXPECT_TRUE(IsEvilEnemyNearUnit(unit));
}

using AbilityHandlers = AbilityWorld;

// Enemies of weight 1 each around a druid, whose Entangle fires for three, or for exactly one
// when the druid itself is hurt.
TEST_F(AbilityHandlers, ACountOfOneIsExactAndHitPointsDecideIt) {
  struct Case {
    int enemies;
    int ownHitPoints;
    bool fires;
  };
  for (const auto& [enemies, ownHitPoints, fires] :
       {Case{1, 39, true}, Case{2, 39, false}, Case{3, 100, true}, Case{1, 40, false},
        Case{0, 10, false}}) {
    SCOPED_TRACE(testing::Message() << enemies << " enemies, " << ownHitPoints << " hit points");
    // Gives each case a row of its own: 22, 30, 36, 23 and 13, in the order of the list.
    const int y = 10 + 8 * enemies + ownHitPoints % 7;
    UnitLogicObject& druid = Add({10, y}, kComputer, kDruid, 100, 30);
    druid.record.hitPoints = ownHitPoints;
    for (int i = 0; i < enemies; ++i) Add({11 + i, y}, kPerson);
    SetAbilitySearchRadius(7);
    uses.clear();
    EXPECT_EQ(RunAbilityHandler("AutoEntangle", druid), fires);
    // Entangle costs 20, taken only when it fires.
    EXPECT_EQ(druid.mana.current, fires ? 10 : 30);
    if (fires) {
      ASSERT_EQ(uses.size(), 1u);
      EXPECT_EQ(uses[0].spell, SpellId::kEntangle);
      EXPECT_EQ(uses[0].caster, druid.GetObjectId());
    }
    RemoveObjectPair(&druid, &druid.GetDisplayObject());
    // The enemies stay on the map, and some rows are closer than the radius of 7, such as 30 and
    // 36. Without hit points they do not count as living in a later case.
    for (UnitLogicObject& enemy : UnitsOf(kPerson)) enemy.record.hitPoints = 0;
  }
}

TEST_F(AbilityHandlers, WithoutTheManaNothingFires) {
  // One short of the 20 that Entangle costs, with three enemies at hand, so that mana alone stands
  // in the way.
  UnitLogicObject& druid = Add({10, 10}, kComputer, kDruid, 100, 19);
  for (int i = 0; i < 3; ++i) Add({11 + i, 10}, kPerson);
  EXPECT_FALSE(RunAbilityHandler("AutoEntangle", druid));
  EXPECT_EQ(druid.mana.current, 19);
  // An unknown name is answered with false and is not an error.
  EXPECT_FALSE(RunAbilityHandler("AutoNoSuchThing", druid));
}

TEST_F(AbilityHandlers, CallingNeedsRoomInTheArmyAndCastsAtTheCallersTile) {
  UnitLogicObject& mage = Add({10, 10}, kComputer, kFireMage, 100, 1000);
  SetArmyStrength(kComputer, {.size = 6, .limit = 10});  // 6 + 4 is not below 10.
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(RunAbilityHandler("AutoRaiseZombie", mage));

  // Now 5 + 4 = 9 is below 10. The handler still fires by chance, so it gets up to 200 tries.
  SetArmyStrength(kComputer, {.size = 5, .limit = 10});
  bool fired = false;
  for (int i = 0; i < 200 && !fired; ++i) fired = RunAbilityHandler("AutoRaiseZombie", mage);
  ASSERT_TRUE(fired);
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0].spell, SpellId::kRaiseZombie);
  EXPECT_EQ(uses[0].cell, (Cell{10, 10}));
  EXPECT_EQ(uses[0].level, 1);
  // The price is paid once, so the tries that came to nothing cost no mana.
  EXPECT_EQ(mage.mana.current, 1000 - 45);
}

TEST_F(AbilityHandlers, ScoutingEyeOnlyInTheFirstTenMinutes) {
  UnitLogicObject& scout = Add({10, 10}, kComputer, kFootman, 100, 1000);
  SetArmyStrength(kComputer, {.size = 0, .limit = 20});
  // Ten minutes are 600'000 ms, and that moment is still allowed; one millisecond later is not.
  // The late case comes first so that no use has yet been made.
  SetGameClock(600'001);
  for (int i = 0; i < 300; ++i) EXPECT_FALSE(RunAbilityHandler("AutoScoutingEye", scout));
  SetGameClock(600'000);
  bool fired = false;
  for (int i = 0; i < 300 && !fired; ++i) fired = RunAbilityHandler("AutoScoutingEye", scout);
  EXPECT_TRUE(fired);
}

TEST_F(AbilityHandlers, TheDeadAnswerACasterWithoutMana) {
  UnitLogicObject& necromancer = Add({10, 10}, kComputer, kNecromancer, 100, 10);
  SetArmyStrength(kComputer, {.size = 0, .limit = 20});
  // Each corpse has its own allocation, so its address holds while the vector grows; the grid
  // refers to the objects themselves.
  std::vector<std::unique_ptr<Corpse>> corpses;
  for (int i = 0; i < 3; ++i) {
    corpses.push_back(std::make_unique<Corpse>(Cell{12, 9 + i}));
    TheObjectGrid().InsertObjectInGridRow(*corpses.back());
  }
  bool fired = false;
  for (int i = 0; i < 100 && !fired; ++i) fired = RunAbilityHandler("AutoCallTheDead", necromancer);
  EXPECT_TRUE(fired);
  // The cast goes through with only 10 mana and leaves 0, never a negative amount.
  EXPECT_EQ(necromancer.mana.current, 0);
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0].spell, SpellId::kCallTheDead);
  for (auto& corpse : corpses) TheObjectGrid().UnlinkObjectFromGridRow(*corpse);
}

TEST_F(AbilityHandlers, WeakeningGoesByTheResearchAndCostsNothing) {
  BuildingLogicObject& keep = world.Add<BuildingLogicObject>({}, kComputer);
  keep.record.maxHitPoints = keep.record.hitPoints = 500;
  world.Show(keep, {20, 20}, "BKR2"_cc);
  // The stock has to reach 700 before the handler acts, although nothing is taken from it: it is
  // still 700 after the use.
  EditSideSlot(kComputer).stock.crystal = 699;
  GrantResearch(kComputer, "PFA2"_cc);
  const int level = GetPlayerResearchLevel(kComputer, "PFAX"_cc);
  ASSERT_GT(level, 0);
  for (int i = 0; i < 1000; ++i) EXPECT_FALSE(RunAbilityHandler("AutoWeaken", keep));

  EditSideSlot(kComputer).stock.crystal = 700;
  bool fired = false;
  // This time the ability is reached through the building's chain instead of by name, hence the
  // larger number of tries.
  for (int i = 0; i < 3000 && !fired; ++i) fired = RunAbilityChain(keep, false);
  ASSERT_TRUE(fired);
  EXPECT_EQ(uses.back().handler, "AutoWeaken");
  EXPECT_EQ(uses.back().level, level);
  EXPECT_EQ(GetSideSlot(kComputer).stock.crystal, 700);
  EXPECT_FALSE(RunAbilityChain(keep, true));  // Meant for computer sides only.
}

using AbilityDispatch = AbilityWorld;

TEST_F(AbilityDispatch, APersonsMageOnlyEverRaisesPillarsOfFire) {
  // Room for both armies, so that a lack of it cannot be what keeps the person's mage from raising
  // zombies.
  SetArmyStrength(kPerson, {.size = 0, .limit = 50});
  SetArmyStrength(kComputer, {.size = 0, .limit = 50});
  UnitLogicObject& ours = Add({10, 10}, kPerson, kFireMage, 100, 100'000);
  UnitLogicObject& theirs = Add({40, 40}, kComputer, kFireMage, 100, 100'000);
  for (int i = 0; i < 2; ++i) Add({11 + i, 11}, kComputer);  // Beside our mage only.

  // The results are dropped because a single try may fail by chance; what counts is the list of
  // uses gathered over all the tries.
  for (int i = 0; i < 300; ++i) static_cast<void>(UseAutomaticAbility(ours));
  for (int i = 0; i < 300; ++i) static_cast<void>(UseAutomaticAbility(theirs));
  std::vector<std::string> ourUses, theirUses;
  for (const AbilityUse& use : uses) {
    (use.caster == ours.GetObjectId() ? ourUses : theirUses).emplace_back(use.handler);
  }
  // Once it has cast, it gathers its strength again before the next.
  EXPECT_FALSE(ourUses.empty());
  // all_of is also true of an empty list, so the check before it is needed to give this one any
  // meaning.
  EXPECT_TRUE(
      std::ranges::all_of(ourUses, [](const auto& name) { return name == "AutoPillarOfFire"; }));
  // Nobody is near theirs, and the test battle has no day, so only zombies are left.
  EXPECT_FALSE(theirUses.empty());
  EXPECT_TRUE(
      std::ranges::all_of(theirUses, [](const auto& name) { return name == "AutoRaiseZombie"; }));
}

TEST_F(AbilityDispatch, OnlyAComputerSidesUnitAsksToTransform) {
  UnitLogicObject& ours = Add({10, 10}, kPerson);
  UnitLogicObject& theirs = Add({20, 20}, kComputer);
  // Both units carry the same two flags, so the owner is what makes the difference. The person's
  // unit keeps its request, while the computer's loses both flags and is sent in a message.
  for (UnitLogicObject* unit : {&ours, &theirs}) {
    SetUnitMorphRequestFlag(*unit, true);
    SetUnitAutoAbilityFlag(*unit, true);
  }
  EXPECT_FALSE(UseAutomaticAbility(ours));
  EXPECT_TRUE(GetUnitMorphRequestFlag(ours));

  EXPECT_TRUE(UseAutomaticAbility(theirs));
  EXPECT_FALSE(GetUnitMorphRequestFlag(theirs));
  EXPECT_FALSE(GetUnitAutoAbilityFlag(theirs));
  const auto sent = network.Peer().Sent<MorphEffectListMessage>();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(std::distance(sent[0].units.begin(), sent[0].units.end()), 1);
  EXPECT_EQ(*sent[0].units.begin(), theirs.GetObjectId());
}

using AbilityPasses = AbilityWorld;

// With a maximum of 160, a sixteenth is 10 hit points, so 100 stands for ten sixteenths.
BuildingLogicObject& AddBuilding(BareWorld& world, PlayerId owner, int hitPoints) {
  BuildingLogicObject& building = world.Add<BuildingLogicObject>({}, owner);
  building.record.maxHitPoints = 160;
  building.record.hitPoints = hitPoints;
  return building;
}

TEST_F(AbilityPasses, RepairsOneBuildingAPassAndCatchesUpInSteps) {
  AddBuilding(world, kComputer, 120);  // 12 sixteenths: not yet.
  BuildingLogicObject& worse = AddBuilding(world, kComputer, 100);
  BuildingLogicObject& worst = AddBuilding(world, kComputer, 40);
  ResetAiPeriodicTimes();
  SetGameClock(45'000);

  RunAiRepairPass(kComputer);
  auto sent = network.Peer().Sent<RepairBuildingMessage>();
  ASSERT_EQ(sent.size(), 1u);
  // The building at 100 is chosen before the one at 40: the pass does not look for the worst
  // damage.
  EXPECT_EQ(sent[0].building, worse.GetObjectId());
  EXPECT_EQ(sent[0].payer, kComputer);
  // What is missing from the maximum: 160 - 100 = 60.
  EXPECT_EQ(sent[0].hitPoints, 60);
  EXPECT_EQ(sent[0].seconds, 45);
  EXPECT_EQ(sent[0].cost, ResourceAmounts{});
  EXPECT_EQ(GetAiPeriodicTimes(kComputer).nextRepairPass, 500 + 20'000);

  // The message is only recorded by the fake peer, so the repair is marked by hand; the next pass
  // then skips this building.
  worse.repair.active = true;
  RunAiRepairPass(kComputer);  // Due at 20.5 s: the clock is still ahead.
  sent = network.Peer().Sent<RepairBuildingMessage>();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].building, worst.GetObjectId());
  EXPECT_EQ(GetAiPeriodicTimes(kComputer).nextRepairPass, 500 + 40'000);
  // Each call moves the timer by one step, to 20.5, 40.5 and then 60.5 s. The clock stands at 45
  // s, so the call after this one finds nothing due.
  RunAiRepairPass(kComputer);
  EXPECT_EQ(GetAiPeriodicTimes(kComputer).nextRepairPass, 500 + 60'000);
  RunAiRepairPass(kComputer);  // Not due.
  EXPECT_EQ(GetAiPeriodicTimes(kComputer).nextRepairPass, 500 + 60'000);
}

TEST_F(AbilityPasses, AfterTenIdlePassesEveryBuildingBelowThirteenSixteenthsIsMended) {
  AddBuilding(world, kComputer, 130);  // 13 sixteenths.
  AddBuilding(world, kComputer, 100);
  AddBuilding(world, kComputer, 140);
  SetAiPeriodicTimes(kComputer, {.nextRepairPass = 0, .passesWithoutRepair = 11});
  RunAiRepairPass(kComputer);
  // Two buildings are sent for in a single pass, where an ordinary pass sends for one.
  EXPECT_EQ(network.Peer().Sent<RepairBuildingMessage>().size(), 2u);
  EXPECT_EQ(GetAiPeriodicTimes(kComputer).passesWithoutRepair, 1);
}

TEST_F(AbilityPasses, OrcsNeverMend) {
  EditSideSlot(kComputer).race = Race::kOrc;
  // At one sixteenth this building would qualify on any other side. The timer moves on all the
  // same, from 500 by 20'000.
  AddBuilding(world, kComputer, 10);
  ResetAiPeriodicTimes();
  RunAiRepairPass(kComputer);
  EXPECT_TRUE(network.Peer().Sent<RepairBuildingMessage>().empty());
  EXPECT_EQ(GetAiPeriodicTimes(kComputer).nextRepairPass, 20'500);
}

TEST_F(AbilityPasses, TheWeakestLevelsRollAgainAtTheNextStep) {
  EditSideSlot(kComputer).computerLevel = 1;
  ResetAiPeriodicTimes();
  // Far enough ahead that a pass is due on each call: 200 steps of 1000 come to only 200'000.
  SetGameClock(10'000'000);
  int advances = 0;
  for (int i = 0; i < 200; ++i) {
    const int before = GetAiPeriodicTimes(kComputer).nextAbilityPass;
    RunAiAbilityPass(kComputer);
    const int step = GetAiPeriodicTimes(kComputer).nextAbilityPass - before;
    // A lost roll leaves the time untouched, so the same step is rolled for again on the next
    // call.
    EXPECT_TRUE(step == 0 || step == 1000) << step;
    advances += step != 0;
  }
  EXPECT_GT(advances, 0);
  // One in twenty of 200 calls is about 10; the bound of 40 leaves room for chance.
  EXPECT_LT(advances, 40);  // About one in twenty.

  EditSideSlot(kComputer).computerLevel = 4;
  const int before = GetAiPeriodicTimes(kComputer).nextAbilityPass;
  RunAiAbilityPass(kComputer);
  EXPECT_EQ(GetAiPeriodicTimes(kComputer).nextAbilityPass, before + 1000);
}

TEST_F(AbilityPasses, OneUseAPassBringsTheNextSooner) {
  SetArmyStrength(kComputer, {.size = 0, .limit = 50});
  UnitLogicObject& first = Add({10, 10}, kComputer, kDruid, 100, 100);
  UnitLogicObject& second = Add({10, 20}, kComputer, kDruid, 100, 100);
  for (UnitLogicObject* druid : {&first, &second}) {
    druid->autoAbility = true;
    // Three enemies beside each druid, so both could cast and the single use comes from the limit
    // of the pass.
    for (int i = 0; i < 3; ++i) Add({11 + i, druid->GetObjectCell().y}, kPerson);
  }
  ResetAiPeriodicTimes();
  RunAiAbilityPass(kComputer);
  EXPECT_EQ(uses.size(), 1u);
  // The timer starts at 250 and moves by 250 after a use, instead of the usual 1000.
  EXPECT_EQ(GetAiPeriodicTimes(kComputer).nextAbilityPass, 250 + 250);
}

TEST_F(AbilityPasses, TimersAndHeroSpellsComeBackFromASavedGame) {
  SetAiPeriodicTimes(kComputer,
                     {.nextAbilityPass = 123'456, .nextRepairPass = 7, .passesWithoutRepair = 3});
  ComputerHeroSpellRecord& record = *EditComputerHeroSpellRecord(kComputer);
  record = {};
  record.enabled = true;
  record.manaTarget = 42;
  record.spells.fill(kNoSpell);
  record.spells[0] = SpellId::kArmageddon;
  record.waitUntil.fill(99'000);
  // A copy is needed, because record refers to the live state that is cleared before the restore.
  const ComputerHeroSpellRecord saved = record;

  auto block = std::make_unique<BattleStateBlock>();
  StoreAiAbilityState(*block);
  // Timers and record are both wiped, so the values checked below can only have come from the
  // block.
  ResetAutomaticAbilityTimers();
  record = {};
  ASSERT_TRUE(RestoreAiAbilityState(*block));
  EXPECT_EQ(
      GetAiPeriodicTimes(kComputer),
      (AiPeriodicTimes{.nextAbilityPass = 123'456, .nextRepairPass = 7, .passesWithoutRepair = 3}));
  EXPECT_EQ(record.spells, saved.spells);
  EXPECT_EQ(record.waitUntil, saved.waitUntil);
  EXPECT_EQ(record.manaTarget, 42);
  EXPECT_TRUE(record.enabled);

  record.spells[3] = SpellId{500};  // No spell of the book.
  StoreAiAbilityState(*block);
  record = {};
  // Storing does not check the spell, but restoring refuses it, and the record stays cleared
  // instead of being filled in part.
  EXPECT_FALSE(RestoreAiAbilityState(*block));
  EXPECT_FALSE(record.enabled);
}

}  // namespace
}  // namespace kv
