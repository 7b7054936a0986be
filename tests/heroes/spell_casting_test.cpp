/*
 * Exercises spell casting from the charge for a spell to the network request it sends, as seen by
 * a machine that plays side 1 and is not the host. CastSpell is the outer path: it takes mana,
 * starts a hero's recovery and then sends, while ReleaseSpell is called where only the resulting
 * request matters. Since resolving is left to the host, most tests read the SpellCastRequest
 * messages caught by the fake peer instead of looking for changes in the world. Hero rows, the
 * battle line-up, battle mode and the spell rules live outside the fixture, so tests that change
 * them must set them and put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/battle_state.h"
#include "battle/battle_state_block.h"
#include "battle/battle_world.h"
#include "campaign/campaign_entry.h"
#include "core/text/language.h"
#include "heroes/hero_rows.h"
#include "heroes/player_hero_row.h"
#include "heroes/spells/book_casts.h"
#include "heroes/spells/casting.h"
#include "heroes/spells/spell_cast.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"
#include "support/scratch_home.h"
#include "support/test_types.h"
#include "world/units/conditions.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kCommandValue = 6;  // The slot of the hero row's derived values that holds it.

// On the second of three machines, which plays side 1; side 0 is its enemy. The host is
// elsewhere, so what leaves here is what the casters sent.
class SpellCasting : public testing::Test {
 protected:
  // The types have to be registered before a test adds units, because AddUnit looks up AHSX in the
  // table. Resetting the spell rules drops a next-spell bonus or mana freeze that an earlier test
  // left behind.
  SpellCasting() {
    for (const FourCc code : {"AHSX"_cc, "AAIM"_cc, "AUBX"_cc}) types.AddArmy(MakeArmyType(code));
    types.AddHero(MakeArmyType("AHKN"_cc));
    ResetSpellRules();
    BattleLineUp lineUp;
    lineUp.localPlayer = 1;
    SetBattleLineUp(lineUp);
  }
  // The hero rows and the line-up outlive the fixture object, so they are cleared here to keep
  // side 1's mana and the local player out of later tests.
  ~SpellCasting() override {
    ClearPlayerHeroRows();
    SetBattleLineUp({});
  }

  // A unit gets the same AHSX type whether or not it is a hero; only the record's flag differs.
  // The type lookup is dereferenced unchecked, so AHSX must stay among the types the constructor
  // adds.
  UnitLogicObject& AddUnit(PlayerId owner, Cell tile = {20, 20}, bool hero = false) {
    auto& unit = world.Add<UnitLogicObject>(CellRect{tile.x, tile.y, 1, 1}, owner);
    unit.tableIndex = *FindArmyTypeIndex("AHSX"_cc);
    unit.record.hitPoints = 50;
    unit.record.isHero = hero;
    world.Show(unit, tile, "AHSX"_cc);
    return unit;
  }

  // A hero's mana and command value sit in the row of player 1, not in the unit, so a second call
  // in one test would overwrite the values of the first hero.
  UnitLogicObject& AddHero(int mana = 100, int command = 8) {
    UnitLogicObject& hero = AddUnit(1, {20, 20}, true);
    PlayerHeroRow& row = EditPlayerHeroRow(1);
    row.mana = mana;
    row.derivedValues[kCommandValue] = command;
    return hero;
  }

  // Collects the requests sent since the peer's list was last cleared, in sending order, and keeps
  // just those still marked unresolved. Tests that expect silence after an earlier cast must clear
  // the list first.
  std::vector<SpellCastRequest> Requests() {
    std::vector<SpellCastRequest> sent;
    std::ranges::copy_if(network.Peer().Sent<SpellCastRequest>(), std::back_inserter(sent),
                         &SpellCastRequest::unresolved);
    return sent;
  }

  // Clears the peer's list before releasing, so exactly one request must come from this one call;
  // requests sent earlier in the test are lost. ASSERT_EQ can't be used in a function that returns
  // a value, so a failed count is recorded and a default request is returned for the caller to go
  // on with.
  SpellCastRequest CastOne(LogicObjectBase& caster, SpellId spell, int level,
                           const SpellTarget& target = {}) {
    network.Peer().sent.clear();
    ReleaseSpell(caster, spell, level, target);
    const std::vector<SpellCastRequest> sent = Requests();
    EXPECT_EQ(sent.size(), 1u) << ToIndex(spell);
    return sent.empty() ? SpellCastRequest{} : sent.front();
  }

  // Members are destroyed in reverse order, so the types outlive the world whose units refer to
  // them by table index.
  TestTypes types;
  BareWorld world;
  FakeNetwork network{kSecondMachine};
};

TEST(SpellCosts, ComeFromTheBookAndNothingElseCosts) {
  EXPECT_EQ(GetSpellBaseCost(SpellId::kHealSelf), 8);
  EXPECT_EQ(GetSpellBaseCost(SpellId::kResurrection), 60);
  EXPECT_EQ(GetSpellBaseCost(SpellId::kSelfSacrifice), 100);
  EXPECT_EQ(GetSpellBaseCost(SpellId::kSlayTheWeak), 70);
  EXPECT_EQ(GetSpellBaseCost(SpellId::kCommandBoost), 0);
  EXPECT_EQ(GetSpellBaseCost(SpellId::kVolley), 0);
}

// Resurrection costs 60, so 100 mana falls to 40. The 40 left would easily pay the 8 for Heal
// Self, which shows that the second cast is turned away by the recovery and not by a lack of mana.
// A refused cast must neither charge nor send.
TEST_F(SpellCasting, AHeroPaysRecoversAndIsRefusedUntilItHasRecovered) {
  UnitLogicObject& hero = AddHero(100);
  CastSpell(hero, SpellId::kResurrection, 2, {}, ManaCharge::kPaid);
  EXPECT_EQ(GetPlayerHeroRow(1).mana, 40);
  EXPECT_EQ(hero.silence.end - hero.silence.start, 7200);  // 60 x 10 x 10 + 200 + 1000.
  EXPECT_EQ(Requests().size(), 1u);

  network.Peer().sent.clear();
  CastSpell(hero, SpellId::kHealSelf, 1, {}, ManaCharge::kPaid);
  EXPECT_EQ(GetPlayerHeroRow(1).mana, 40);
  EXPECT_TRUE(Requests().empty());
}

// Free applies to mana alone: the 30 stays untouched, yet the hero is silenced as after a paid
// cast.
TEST_F(SpellCasting, AnItemsSpellIsFreeButStillTakesTheHerosRecovery) {
  UnitLogicObject& hero = AddHero(30);
  CastSpell(hero, SpellId::kBlessing, 1, {}, ManaCharge::kFree);
  EXPECT_EQ(GetPlayerHeroRow(1).mana, 30);
  EXPECT_TRUE(IsUnitSilenced(hero));
  EXPECT_EQ(Requests().size(), 1u);
}

// Both stores of mana are filled, so a charge to the wrong one shows up. The cure takes 8 from the
// unit's 20 and leaves 12, while the 50 in the owner's hero row stays.
TEST_F(SpellCasting, AUnitThatIsNoHeroPaysFromItsOwnMana) {
  EditPlayerHeroRow(1).mana = 50;
  UnitLogicObject& unit = AddUnit(1);
  unit.mana.current = 20;
  CastSpell(unit, SpellId::kCure, 1, {}, ManaCharge::kPaid);
  EXPECT_EQ(unit.mana.current, 12);
  EXPECT_EQ(GetPlayerHeroRow(1).mana, 50);
  EXPECT_FALSE(IsUnitSilenced(unit));  // Only heroes recover.
}

// Level -1 stands for a cast whose rolls all failed. It is still charged, and with just 5 mana in
// the row the charge stops at 0 instead of going negative.
TEST_F(SpellCasting, AFailedCastCostsItsManaAndReleasesNothing) {
  UnitLogicObject& hero = AddHero(5);
  CastSpell(hero, SpellId::kHealGroup, -1, {}, ManaCharge::kPaid);
  EXPECT_EQ(GetPlayerHeroRow(1).mana, 0);  // Never below nothing.
  EXPECT_TRUE(Requests().empty());
}

TEST_F(SpellCasting, ThePaidCastUsesUpTheBonusThatGemOfWisdomGives) {
  UnitLogicObject& hero = AddHero(100);
  // Released directly, because a cast through CastSpell would leave the hero recovering and the
  // paid cast below would be refused before it could use up the bonus.
  ReleaseSpell(hero, SpellId::kGemOfWisdom, 2);
  EXPECT_EQ(GetNextSpellBonus(1), 30);
  CastSpell(hero, SpellId::kHealSelf, 1, {}, ManaCharge::kPaid);
  EXPECT_EQ(GetNextSpellBonus(1), 0);
}

// The first order names a real caster but the wrong player, the second the right player but an id
// that is not this unit's. Neither may start a cast or queue an order on the unit.
TEST_F(SpellCasting, AnOrderForSomeoneElsesCasterIsDropped) {
  UnitLogicObject& unit = AddUnit(1);
  ApplySpellCastOrder({.spell = SpellId::kBlessing, .player = 0, .caster = unit.GetObjectId()});
  ApplySpellCastOrder({.spell = SpellId::kBlessing, .player = 1, .caster = ObjectId{1999}});
  EXPECT_FALSE(unit.cast.casting);
  EXPECT_TRUE(unit.orders.IsEmpty());
}

TEST(SpellCastLevels, EachFailedRollCostsALevelAndMakesTheNextLikelier) {
  struct Case {
    SpellCastChance start;
    std::vector<int> rolls;
    int level;
  };
  // Each case gives the starting level and chance, the rolls to feed in, and the level expected.
  // In the fourth, chance -60 fails on 1 at level 3, is raised to -10 and fails again at level 2,
  // then reaches 40 at level 1, where a roll of 40 just succeeds.
  const Case cases[] = {
      {{2, 30}, {30}, 2},         // At most the chance succeeds.
      {{2, 30}, {31, 80}, 1},     // The second try has 50 more.
      {{2, 30}, {31, 81}, -1},    // Out of levels: the cast fizzles.
      {{3, -60}, {1, 1, 40}, 1},  // A chance below nothing fails until it is raised.
      {{1, 100}, {100}, 1},      {{0, 100}, {}, -1},  // No level to try: no roll.
  };
  for (const Case& test : cases) {
    std::size_t thrown = 0;
    // Rolls come from the list in order, and 100 is returned without counting once it is used up.
    // Comparing the count with the list's size shows that each listed roll was really asked for,
    // and for an empty list that none was needed.
    const int level = RollSpellCastLevel(
        test.start, [&] { return thrown < test.rolls.size() ? test.rolls[thrown++] : 100; });
    EXPECT_EQ(level, test.level) << test.start.level << ' ' << test.start.chance;
    EXPECT_EQ(thrown, test.rolls.size()) << test.start.level << ' ' << test.start.chance;
  }
}

// -1 has to pass, since a failed cast is also sent as an order, while 0 is neither a level nor the
// mark of failure.
TEST(SpellCastOrders, RefuseLevelsThatNoCastHas) {
  SpellCastOrder order{.spell = SpellId::kCure, .player = 1, .level = 1};
  EXPECT_TRUE(order.IsValid());
  for (const int level : {-1, 1, 40}) {
    order.level = level;
    EXPECT_TRUE(order.IsValid()) << level;
  }
  for (const int level : {0, -2, 1000}) {
    order.level = level;
    EXPECT_FALSE(order.IsValid()) << level;
  }
}

// The fields of a request that most spells vary.
struct Expected {
  SpellId spell;
  int level;
  SpellRequestKind kind;
  int effectNumber;
  int sound;
  int radius;
  // Holds only the leading values that matter to a row; the request's remaining slots are not
  // compared.
  std::vector<int> values;
  // Rows that leave out the duration or the target count still check them, against 0.
  int duration = 0;
  int targets = 0;
};

TEST_F(SpellCasting, EachSpellSendsItsRowOfTheTable) {
  UnitLogicObject& hero = AddHero(100, 8);  // Radius 8 at the first step, 12 at the second.
  const SpellTarget target{.cell = {30, 31}};
  using enum SpellRequestKind;
  // Several spells appear at two levels to pin down their scaling. The horde lasts 120,000 per
  // level, so 360,000 at level 3 and 1,320,000 at level 11, while the plague's value falls from 50
  // at level 1 to 5 at level 20. In the summon and illusion rows the first value and the target
  // count are the same number.
  const std::vector<Expected> cases{
      {SpellId::kHealSelf, 2, kHeal, 0, 11, 0, {100}, 0, 1},
      {SpellId::kCure, 3, kHealAndCure, 1, 15, 8, {30}, 0, 1},
      {SpellId::kBlessing, 2, kRecordsOnly, 2, 8, 0, {}, 120'000, 1},
      {SpellId::kMajorHealing, 1, kHealAndCure, 7, 11, 255, {100}},
      {SpellId::kBanish, 3, kBanish, 61, 30, 8, {6}},
      {SpellId::kDivinationBanish, 3, kBanish, 61, 30, 8, {6}},
      {SpellId::kRaiseSkeleton, 3, kSummon, 13, 16, 0, {4, 10, 1}, 180'000, 4},
      {SpellId::kSpectralHorde, 3, kIllusions, 67, 42, 0, {10, 0, 1}, 360'000, 10},
      {SpellId::kSpectralHorde, 11, kIllusions, 67, 42, 0, {24, 0, 1}, 1'320'000, 24},
      {SpellId::kSummonSwarm, 10, kSummon, 137, 16, 0, {23, 200, 1}, 165'000, 23},
      {SpellId::kSummonSwarm, 11, kSummon, 137, 16, 0, {24, 220, 1}, 180'000, 24},
      {SpellId::kStoneGolem, 2, kPlaceObject, 49, 24, 0, {}, 720'000, 1},
      {SpellId::kChaosPlague, 1, kPlague, 102, 18, 8, {50}},
      {SpellId::kChaosPlague, 20, kPlague, 102, 18, 8, {5}},
      {SpellId::kSelfSacrifice, 2, kDamage, 129, 9, 12, {49, 2, 4, 0}},
      {SpellId::kIceRingOfIce, 2, kDamage, 21, 23, 7, {75, 2, 1, 0}},
      {SpellId::kDispelMagic, 1, kDispel, 86, 40, 12, {}},
      {SpellId::kCalm, 1, kDispel, 86, 40, 8, {}},
      {SpellId::kHandOfIce, 1, kMissile, 83, 27, 8, {25, 1, 8}},
      {SpellId::kMarkEnemies, 2, kCrush, 119, 30, 8, {10}},
      {SpellId::kLearnSpell, 4, kResearch, 100, 36, 0, {4}},
      {SpellId::kDrainMana, 3, kDrainMana, 255, 4, 16, {100}},
      {SpellId::kCommandBoost, 2, kRecordsOnly, 2, 1, 0, {}, 60'000, 1},
  };
  for (const Expected& expected : cases) {
    // The same hero casts the whole table, so effects are cleared before each row to keep one row
    // from influencing the next; an effect already on the caster can stop a spell from being sent,
    // as Life Ward shows.
    hero.spellEffects.ClearSpellEffects();
    const SpellCastRequest request = CastOne(hero, expected.spell, expected.level, target);
    const std::string label =
        std::to_string(ToIndex(expected.spell)) + " at level " + std::to_string(expected.level);
    EXPECT_EQ(request.caster, hero.GetObjectId()) << label;
    EXPECT_EQ(request.casterOwner, 1) << label;
    EXPECT_EQ(request.kind, expected.kind) << label;
    EXPECT_EQ(request.effectNumber, expected.effectNumber) << label;
    EXPECT_EQ(request.sound, expected.sound) << label;
    EXPECT_EQ(request.radius, expected.radius) << label;
    EXPECT_EQ(request.duration, expected.duration) << label;
    EXPECT_EQ(request.targetCount, expected.targets) << label;
    EXPECT_EQ(request.targetAnimation, -1) << label;
    for (std::size_t i = 0; i < expected.values.size(); ++i) {
      EXPECT_EQ(request.values[i], expected.values[i]) << label << ", value " << i;
    }
    EXPECT_TRUE(request.IsValid()) << label;
  }
}

// Compares whole records, so fields a row doesn't name must hold their defaults. Order matters
// too: Weaken Enemies has to list combat, speed and attack change in that sequence.
TEST_F(SpellCasting, RecordsCarryTheirKindsAndAmounts) {
  UnitLogicObject& hero = AddHero();
  struct Case {
    SpellId spell;
    int level;
    std::vector<SpellEffectRecord> records;
  };
  const std::vector<Case> cases{
      {SpellId::kBlessing, 4, {{EffectKind::kMorale, 5}}},
      {SpellId::kDig, 7, {{EffectKind::kBuildingTimeCut, 75}}},
      {SpellId::kBuildDiscount, 1, {{EffectKind::kResearchDiscount, 25}}},
      {SpellId::kBuildDiscount, 9, {{EffectKind::kResearchDiscount, 50}}},
      {SpellId::kWeakenEnemies,
       3,
       {{EffectKind::kCombat, -8},
        {EffectKind::kSpeed, -4},
        {.kind = EffectKind::kAttackChange, .amount = 1, .extras = {-13, 0, -1, 0}}}},
      {SpellId::kIceFlow,
       2,
       {{.kind = EffectKind::kAttackChange,
         .extras = {35, 1, 12, static_cast<int>("EMIF"_cc.Value())}}}},
  };
  for (const Case& expected : cases) {
    const SpellCastRequest request = CastOne(hero, expected.spell, expected.level);
    // Stops the test on a wrong count, so the loop below never compares records that the request
    // doesn't claim to carry.
    ASSERT_EQ(request.recordCount, std::ssize(expected.records)) << ToIndex(expected.spell);
    for (std::size_t i = 0; i < expected.records.size(); ++i) {
      EXPECT_EQ(request.records[i], expected.records[i]) << ToIndex(expected.spell) << " " << i;
    }
  }
}

// The target's extra field picks the creature: choice 2 gives AAEF and is passed on in the third
// value. The summon aims at a bare cell, so its target carries no object id.
TEST_F(SpellCasting, SummonsGoToTheTargetCellAndTheChoiceMustBeAnOption) {
  UnitLogicObject& hero = AddHero();
  SpellTarget target{.cell = {40, 12}, .extra = 2};
  const SpellCastRequest fire = CastOne(hero, SpellId::kElementalism, 1, target);
  EXPECT_EQ(fire.objectCode, "AAEF"_cc);
  EXPECT_EQ(fire.values[2], 2);
  ASSERT_EQ(fire.targetCount, 1);
  EXPECT_EQ(fire.targets[0].cell, (Cell{40, 12}));
  EXPECT_EQ(fire.targets[0].id, kNoObject);

  // 4 and -1 lie just outside the options on either side. Both spells are released before the
  // check, so a request from either one fails it.
  for (const int choice : {4, -1}) {
    target.extra = choice;
    network.Peer().sent.clear();
    ReleaseSpell(hero, SpellId::kElementalism, 1, target);
    ReleaseSpell(hero, SpellId::kRaiseChampion, 1, target);
    EXPECT_TRUE(Requests().empty()) << choice;
  }
}

// The list isn't cleared between the two releases, so the first pair belongs to Twin Summoning and
// the second to Sunshine. For the twins only the sum of 16 is fixed here, not how it is split
// between the two creature types.
TEST_F(SpellCasting, SomeSpellsSendTwoRequests) {
  UnitLogicObject& hero = AddHero();
  ReleaseSpell(hero, SpellId::kTwinSummoning, 1, {.cell = {5, 5}});
  ReleaseSpell(hero, SpellId::kSunshine, 2);
  const std::vector<SpellCastRequest> sent = Requests();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].objectCode, "AKLX"_cc);
  EXPECT_EQ(sent[1].objectCode, "AKKX"_cc);
  EXPECT_EQ(sent[0].values[0] + sent[1].values[0], 16);
  EXPECT_EQ(sent[2].kind, SpellRequestKind::kWeather);
  EXPECT_EQ(sent[2].values[0], 0);
  EXPECT_EQ(sent[3].kind, SpellRequestKind::kMissile);
  EXPECT_EQ(sent[3].values[0], 70);
  EXPECT_EQ(sent[3].requiredStatus, ArmyFlags{ArmyFlag::kEvil});
}

TEST_F(SpellCasting, LifeWardWaitsForTheLastOneToEnd) {
  UnitLogicObject& hero = AddHero();
  EXPECT_EQ(CastOne(hero, SpellId::kLifeWard, 1).records[0].kind, EffectKind::kCheatDeath);
  // Releasing only sends a request and leaves the hero without the effect, so the running ward is
  // put on by hand to bring about the refusal.
  hero.spellEffects.AddSpellEffect(
      {.record = {EffectKind::kCheatDeath, 1}, .expiry = 1'000'000, .effectNumber = 8});
  network.Peer().sent.clear();
  ReleaseSpell(hero, SpellId::kLifeWard, 1);
  EXPECT_TRUE(Requests().empty());
}

// At 10 of 10 the unit's summon is dropped without a request, while the hero's goes out under the
// same limit. Lowering the size to 9 leaves one place, which is enough for the unit.
TEST_F(SpellCasting, AUnitNeedsRoomInItsArmyToSummonAndAHeroDoesNot) {
  UnitLogicObject& unit = AddUnit(1);
  UnitLogicObject& hero = AddHero();
  SetArmyStrength(1, {.size = 10, .limit = 10});
  EXPECT_FALSE(CanPlayerAddToArmy(1, "AAIM"_cc));
  EXPECT_FALSE(CanPlayerAddToArmy(1, "AZZZ"_cc));  // No such type.
  network.Peer().sent.clear();
  ReleaseSpell(unit, SpellId::kSummonImp, 1, {.cell = {3, 3}});
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(CastOne(hero, SpellId::kSummonImp, 1, {.cell = {3, 3}}).objectCode, "AAIM"_cc);

  SetArmyStrength(1, {.size = 9, .limit = 10});
  EXPECT_TRUE(CanPlayerAddToArmy(1));
  EXPECT_EQ(CastOne(unit, SpellId::kSummonImp, 2, {.cell = {3, 3}}).values[1], 20);
}

// At spell level 3 a Necromancy level of 21 brings three zombies, while 11 brings only two.
TEST_F(SpellCasting, AHeroWhoseSchoolLagsCallsOneCreatureFewer) {
  UnitLogicObject& hero = AddHero();
  for (const auto& [skill, count] : {std::pair{11, 2}, std::pair{21, 3}}) {
    EditPlayerHeroRow(1).schoolLevels[SpellSchool::kNecromancy] = skill;
    EXPECT_EQ(CastOne(hero, SpellId::kRaiseZombie, 3, {.cell = {8, 8}}).values[0], count) << skill;
  }
}

TEST_F(SpellCasting, BlinkStaysOffTheEdgeOfTheMap) {
  UnitLogicObject& hero = AddHero(100, 19);
  // Moves the hero to the corner, where a blink towards lower x or y would leave the map. The
  // destination is random, hence the 40 casts; each must land between 1 and 19 on both axes, 19
  // being the command value given above.
  world.Show(hero, {0, 0}, "AHSX"_cc);
  for (int i = 0; i < 40; ++i) {
    const SpellCastRequest request = CastOne(hero, SpellId::kBlink, 1);
    ASSERT_EQ(request.targetCount, 1);
    const Cell cell = request.targets[0].cell;
    EXPECT_GE(cell.x, 1);
    EXPECT_GE(cell.y, 1);
    EXPECT_LE(cell.x, 19);
    EXPECT_LE(cell.y, 19);
  }
}

// The change is rolled, so 60 casts make it very likely that a 0 would turn up if the spell
// allowed one.
TEST_F(SpellCasting, AMorphNeverChangesByNothing) {
  UnitLogicObject& hero = AddHero();
  for (int i = 0; i < 60; ++i) {
    const int change = CastOne(hero, SpellId::kMorphCombat, 1).values[1];
    EXPECT_NE(change, 0);
    EXPECT_GE(change, -3);
    EXPECT_LE(change, 3);
  }
}

// At level 10 the strikes are fixed at 24, while at level 1 they vary from 12 to 24. For the
// transformation, two dice of 1 or 2 add up to between 2 and 4, and taking off 2 gives 0 to 2.
TEST_F(SpellCasting, RolledValuesStayWithinTheirBounds) {
  UnitLogicObject& hero = AddHero();
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(CastOne(hero, SpellId::kCallLightning, 10).values[4], 24);
    const int strikes = CastOne(hero, SpellId::kCallLightning, 1).values[4];
    EXPECT_GE(strikes, 12);
    EXPECT_LE(strikes, 24);
    const int form = CastOne(hero, SpellId::kTransform, 1).values[0];  // No keep: 2d2 - 2.
    EXPECT_GE(form, 0);
    EXPECT_LE(form, 2);
  }
}

// The caster, spell and level stay the same and only the code given to world.Show changes, so the
// code accounts for the difference: Ring of Fire drops from 75 to 65 for ARGX, and Pillar of Fire
// gives 140 for ARGX but 120 for AMMX.
TEST_F(SpellCasting, SomeCastersBurnWithAStrengthOfTheirOwn) {
  UnitLogicObject& caster = AddUnit(1);
  EXPECT_EQ(CastOne(caster, SpellId::kRingOfFire, 2).values[0], 75);
  world.Show(caster, {20, 20}, "ARGX"_cc);
  EXPECT_EQ(CastOne(caster, SpellId::kRingOfFire, 2).values[0], 65);
  EXPECT_EQ(CastOne(caster, SpellId::kPillarOfFire, 2).values[0], 140);
  world.Show(caster, {20, 20}, "AMMX"_cc);
  EXPECT_EQ(CastOne(caster, SpellId::kPillarOfFire, 2).values[0], 120);
}

// Side 0's unit is not run by this machine, which plays side 1. In battle mode its spells must
// send nothing from here, or the same cast could be requested by more than one machine.
TEST_F(SpellCasting, NothingLeavesAMachineThatDoesNotRunTheCaster) {
  UnitLogicObject& enemy = AddUnit(0);
  const bool wasBattle = IsBattleMode();
  SetBattleMode(true);
  network.Peer().sent.clear();
  ReleaseSpell(enemy, SpellId::kHealSelf, 1);
  ReleaseSpell(enemy, SpellId::kSummonSwarm, 1);
  EXPECT_TRUE(Requests().empty());
  // Battle mode is shared by all tests in the process. The check above is an EXPECT, which doesn't
  // leave the test on failure, so this line still puts the old mode back.
  SetBattleMode(wasBattle);
}

// The file has to be written before the texts are loaded. It mixes a tab and spaces after the key
// to show that both separate it from the name, and repeats key 07 to show that a later line
// doesn't replace an earlier one.
TEST_F(SpellCasting, NamesComeFromTheLanguagesSpellTexts) {
  ScratchHome::Write(LanguageFile("Spells.txt"),
                     "[SPELL_NAME_07]\tMajor Healing\n[SPELL_NAME_07]\tSomething Else\n"
                     "[SPELL_NAME_113]   Attribute Boon\n");
  LoadSpellTexts();
  EXPECT_EQ(GetSpellName(SpellId::kMajorHealing), "Major Healing");  // The first line counts.
  EXPECT_EQ(GetSpellName(SpellId::kAttributeBoon), "Attribute Boon");
  EXPECT_EQ(GetSpellName(SpellId::kVolley), "");  // No book spell.
}

TEST(SpellRules, TheManaFreezeEndsOnTimeAndIsSaved) {
  ResetSpellRules();
  SetManaRegenerationPercent(0, 5000);
  SetNextSpellBonus(2, 15);
  BattleStateBlock block;
  // Stored while the freeze is still running, so the block holds 0 percent, its end at 5000 and
  // the bonus of 15 for player 2.
  StoreSpellRules(block);
  UpdateManaRegenerationPercent(4999);
  EXPECT_EQ(GetManaRegenerationPercent(), 0);
  UpdateManaRegenerationPercent(5000);
  EXPECT_EQ(GetManaRegenerationPercent(), 100);

  // The live freeze has ended by now, so reading 0 percent again proves that the value came from
  // the block.
  RestoreSpellRules(block);
  EXPECT_EQ(GetManaRegenerationPercent(), 0);
  EXPECT_EQ(GetNextSpellBonus(2), 15);
  RestoreSpellRules(BattleStateBlock{});  // A block without them leaves mana flowing.
  EXPECT_EQ(GetManaRegenerationPercent(), 100);
  // This test runs without the fixture, so it has to reset the shared rules itself at both ends.
  ResetSpellRules();
}

}  // namespace
}  // namespace kv
