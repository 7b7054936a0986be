/*
 * Checks how a blow between two objects is worked out. PrepareBlow() gathers both sides' values,
 * hero skills included, into a BlowSetup; DecideBlow() turns a setup and a roll into a tier, a
 * damage and a status; ResolveAttack() covers the whole path with a roll of its own. The table
 * gives DecideBlow() fixed rolls and so expects exact numbers, while the tests of ResolveAttack()
 * allow for chance. Hero units, hero rows, the current hero and the input mode are global, so
 * tests that set them put them back before their world goes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "heroes/current_hero.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "sprites/objects/building_map_object.h"
#include "support/bare_world.h"
#include "support/test_types.h"
#include "world/combat/attack_resolution.h"
#include "world/combat/unit_statistics.h"

namespace kv {
namespace {

// The last two members default to no status, so a row names them where the blow carries one.
struct BlowCase {
  const char* what;
  BlowSetup setup;
  int roll;
  HitTier tier;
  int damage;
  HitKind hitKind = HitKind::kNone;
  int hitValue = 0;
};

// At 10 against 10, a roll of 4 is critical, 5 and 8 are strong, 9 and 50 are normal and 100 is
// weak.
constexpr BlowSetup Even(int damage, int armour = 0,
                         DamageModifier modifier = DamageModifier::kNone) {
  return {
      .attackCombat = 10, .targetCombat = 10, .damage = damage, .protection = {armour, modifier}};
}

// A status needs a unit as its target, and the damage type picks which one it is.
constexpr BlowSetup AgainstUnit(BlowSetup setup, DamageType type) {
  setup.targetIsUnit = true;
  setup.damageType = type;
  return setup;
}

// Works on its own copy, so a row can bend one field of a shared setup inside the table.
BlowSetup With(BlowSetup setup, auto change) {
  change(setup);
  return setup;
}

TEST(AttackResolution, TheRollAndTheArmourDecideTheBlow) {
  using enum HitTier;
  // A critical blow multiplies the damage by 4, a strong one by 2, and a weak one halves it,
  // before the armour counts. The first row: 7 x 4 = 28, and armour of 30 leaves half, 14.
  // Resistance halves and vulnerability adds a half. A critical bonus of 10 makes a roll of 18
  // strong, and doubling the band does so for 16. A death blow sets 5000 outright, with no
  // multiplying even at a critical roll; armour of 5000 then takes off 2500.
  const BlowCase cases[]{
      {"critical against heavy armour", Even(7, 30), 4, kCritical, 14},
      {"strong", Even(7), 5, kStrong, 14},
      {"the last strong roll", Even(7), 8, kStrong, 14},
      {"normal, armour below the damage", Even(10, 4), 50, kNormal, 8},
      {"a roll of 100 is weak when evenly matched", Even(10), 100, kWeak, 5},
      {"no skill on either side is an even match",
       With(Even(10), [](BlowSetup& s) { s.attackCombat = s.targetCombat = 0; }), 100, kWeak, 5},
      {"glancing is never below 1", With(Even(10, 100), [](BlowSetup& s) { s.targetCombat = 90; }),
       100, kGlancing, 1},
      {"resistant, nothing pierces", Even(10, 0, DamageModifier::kResistant), 50, kNormal, 5},
      {"resistant, half pierced",
       With(Even(10, 0, DamageModifier::kResistant), [](BlowSetup& s) { s.piercing = 50; }), 50,
       kNormal, 10},
      {"vulnerable", Even(10, 0, DamageModifier::kVulnerable), 50, kNormal, 15},
      {"a critical bonus widens the strong band",
       With(Even(10), [](BlowSetup& s) { s.criticalBonus = 10; }), 18, kStrong, 20},
      {"the doubled band", With(Even(10), [](BlowSetup& s) { s.doubleStrongBand = true; }), 16,
       kStrong, 20},
      {"out of reach the blow glances but keeps its damage",
       With(Even(10), [](BlowSetup& s) { s.tooFar = true; }), 50, kGlancing, 10},
      {"a strong piercing blow ignores armour", AgainstUnit(Even(10, 20), DamageType::kPiercing), 5,
       kStrong, 20, HitKind::kPiercing},
      {"a strong slash wounds by half its damage", AgainstUnit(Even(40, 0), DamageType::kSlashing),
       5, kStrong, 80, HitKind::kSlashing, 40},
      {"a slash wounds by at most 50", AgainstUnit(Even(60, 0), DamageType::kSlashing), 5, kStrong,
       120, HitKind::kSlashing, 50},
      {"crushing", AgainstUnit(Even(10), DamageType::kCrushing), 4, kCritical, 40,
       HitKind::kCrushing, 5},
      {"flaming burns as fire does", AgainstUnit(Even(10), DamageType::kFlaming), 4, kCritical, 40,
       HitKind::kBurning},
      {"electricity", AgainstUnit(Even(10), DamageType::kElectricity), 4, kCritical, 40,
       HitKind::kElectric, 40},
      {"a normal blow carries nothing", AgainstUnit(Even(10), DamageType::kIce), 9, kNormal, 10},
      {"nothing in the tutorial",
       With(AgainstUnit(Even(10), DamageType::kIce), [](BlowSetup& s) { s.carriesStatus = false; }),
       4, kCritical, 40},
      {"buildings take no status", Even(10), 4, kCritical, 40},
      {"a death blow comes before any status",
       With(AgainstUnit(Even(10, 0), DamageType::kIce),
            [](BlowSetup& s) { s.deathBlowChance = 30; }),
       4, kCritical, 5000, HitKind::kDeathBlow},
      {"a death blow then meets the armour",
       With(AgainstUnit(Even(10, 5000), DamageType::kIce),
            [](BlowSetup& s) { s.deathBlowChance = 30; }),
       30, kNormal, 2500, HitKind::kDeathBlow},
      {"no death blow with a glancing roll",
       With(AgainstUnit(Even(10), DamageType::kIce),
            [](BlowSetup& s) {
              // A chance of 100 would let any roll kill, so the range alone holds the death blow
              // back.
              s.deathBlowChance = 100;
              s.tooFar = true;
            }),
       50, kGlancing, 10},
  };
  // The row's words go with each check, since a failure's line number is the same for the whole
  // table.
  for (const BlowCase& blow : cases) {
    const DecidedBlow decided = DecideBlow(blow.setup, blow.roll);
    EXPECT_EQ(decided.tier, blow.tier) << blow.what;
    EXPECT_EQ(decided.blow.damage, blow.damage) << blow.what;
    EXPECT_EQ(decided.blow.hitKind, blow.hitKind) << blow.what;
    EXPECT_EQ(decided.blow.hitValue, blow.hitValue) << blow.what;
  }
}

TEST(AttackResolution, ArmourTakesLessOfABlowTheLighterItIs) {
  struct Case {
    int damage;
    int armour;
    int left;
  };
  // Armour up to the damage takes off half of itself: 10 against 4 leaves 8, and 10 against 10
  // leaves 5. Beyond that the blow is divided: 12 against 24 leaves a third, 4, and 10 against 30
  // or 40 still leaves 2.
  for (const Case& armour : {Case{10, 40, 2}, Case{10, 30, 2}, Case{12, 24, 4}, Case{10, 10, 5},
                             Case{10, 4, 8}, Case{10, 0, 10}}) {
    EXPECT_EQ(ReduceDamageByArmour(armour.damage, armour.armour), armour.left)
        << armour.damage << " against " << armour.armour;
  }
}

TEST(AttackResolution, MissilesAndSpellsScaleByTheirTier) {
  const DefenceValues defence{.armour = 4, .resistantClass = DamageClass::kFire};
  // The second value is the resistance, which stands in for armour against fire but not against
  // magic.
  const CombatRecord record(defence, 10);
  EXPECT_EQ(ScaleDamageByHitTier(10, HitTier::kNormal, DamageType::kSlashing, record), 8);
  // 10 x 4 = 40, less half of the armour of 4.
  EXPECT_EQ(ScaleDamageByHitTier(10, HitTier::kCritical, DamageType::kSlashing, record), 38);
  // 10 is halved to 5, then loses 2.
  EXPECT_EQ(ScaleDamageByHitTier(10, HitTier::kWeak, DamageType::kSlashing, record), 3);
  EXPECT_EQ(ScaleDamageByHitTier(10, HitTier::kGlancing, DamageType::kSlashing, record), 1);
  // Resisted, then the resistance of 10 as armour: 20 - 10 = 10, then 10 - 10 + 5.
  EXPECT_EQ(ScaleDamageByHitTier(20, HitTier::kNormal, DamageType::kFire, record), 5);
  EXPECT_EQ(ScaleDamageByHitTier(20, HitTier::kNormal, DamageType::kFlaming, record), 5);
  // Magic meets neither armour nor resistance, so all 20 arrive.
  EXPECT_EQ(ScaleDamageByHitTier(20, HitTier::kNormal, DamageType::kMagic, record), 20);
}

TEST(AttackResolution, ClassesNameTheirDamageTypes) {
  // One class covers three damage types: each gets the armour of 3 and the resistant modifier,
  // while ice gets the resistance of 7 and magic nothing.
  const CombatRecord physical({.armour = 3, .resistantClass = DamageClass::kPhysical}, 7);
  for (const DamageType type :
       {DamageType::kPiercing, DamageType::kSlashing, DamageType::kCrushing}) {
    EXPECT_EQ(physical[type], (Protection{3, DamageModifier::kResistant}));
  }
  EXPECT_EQ(physical[DamageType::kIce], (Protection{7, DamageModifier::kNone}));
  EXPECT_EQ(physical[DamageType::kMagic], (Protection{0, DamageModifier::kNone}));

  // Fire falls under both classes here, and the vulnerable one wins.
  const CombatRecord both(
      {.resistantClass = DamageClass::kFire, .vulnerableClass = DamageClass::kElemental}, 0);
  EXPECT_EQ(both[DamageType::kFire].modifier, DamageModifier::kVulnerable);
}

TEST(AttackResolution, ABuildingStrikesWithItsOwnValuesAndDefendsWithMoreArmour) {
  BareWorld world;
  TestTypes types;
  types.AddBuilding(MakeBuildingType("BWTA"_cc));
  types.AddBuilding(MakeBuildingType("BBAR"_cc));
  // The pictures are declared before the buildings that are tied to them, so they are destroyed
  // after them.
  BuildingMapObject towerPicture;
  BuildingMapObject barracksPicture;
  towerPicture.code = "BWTA"_cc;
  barracksPicture.code = "BBAR"_cc;
  BuildingRecord towerRecord;
  towerRecord.combat = 30;
  towerRecord.attack = {.damage = 25, .damageType = DamageType::kCrushing, .range = 5};
  BuildingRecord barracksRecord;
  barracksRecord.combat = 10;
  // The record's armour of 12 counts, not the 30 of the building's type.
  barracksRecord.defence = {.armour = 12};
  BuildingLogicObject tower;
  BuildingLogicObject barracks;
  ASSERT_TRUE(tower.InitFromRecord(towerRecord, 0, towerPicture, kAllocateId));
  ASSERT_TRUE(barracks.InitFromRecord(barracksRecord, 1, barracksPicture, kAllocateId));

  const BlowSetup setup = PrepareBlow(tower, barracks);
  EXPECT_EQ(setup.attackCombat, 30);
  EXPECT_EQ(setup.targetCombat, 10);
  EXPECT_EQ(setup.damage, 25);
  EXPECT_EQ(setup.damageType, DamageType::kCrushing);
  EXPECT_EQ(setup.protection.armour, 12 + 10);
  EXPECT_FALSE(setup.targetIsUnit);

  const AttackResult result = ResolveAttack(tower, barracks);
  EXPECT_EQ(result.attacker, tower.GetObjectId());
  EXPECT_EQ(result.targetOwner, 1);
  // The roll is drawn inside, so just the least damage is certain.
  EXPECT_GE(result.blow.damage, 1);
}

// Each skill against a kind of foe counts against that kind alone, in full for the hero and at a
// tenth for the rest of its side.
TEST(AttackResolution, ASkillAgainstAKindOfFoeCountsAgainstThatKind) {
  struct Case {
    BonusType skill;
    ArmyFlag foe;
    ArmyFlag other;
  };
  const Case cases[]{
      {BonusType::kAgainstDragons, ArmyFlag::kDragon, ArmyFlag::kDaemon},
      {BonusType::kAgainstDaemons, ArmyFlag::kDaemon, ArmyFlag::kDragon},
      {BonusType::kAgainstMinotaurs, ArmyFlag::kMinotaur, ArmyFlag::kSmall},
      {BonusType::kAgainstMonsters, ArmyFlag::kMonster, ArmyFlag::kMinotaur},
      {BonusType::kAgainstSaurians, ArmyFlag::kSaurian, ArmyFlag::kMonster},
      {BonusType::kAgainstSmall, ArmyFlag::kSmall, ArmyFlag::kSaurian},
  };
  constexpr int kDamage = 10;
  constexpr int kLevel = 4;
  BareWorld world;
  UnitLogicObject& hero = world.Add<UnitLogicObject>({}, 0);
  UnitLogicObject& soldier = world.Add<UnitLogicObject>({}, 0);
  UnitLogicObject& foe = world.Add<UnitLogicObject>({}, 1);
  for (UnitLogicObject* unit : {&hero, &soldier, &foe}) {
    unit->record.hitPoints = unit->record.maxHitPoints = 50;
    unit->record.attack = {.damage = kDamage};
  }
  hero.record.isHero = true;
  SetHeroUnit(0, &hero);

  for (const Case& row : cases) {
    EditPlayerHeroRow(0).skills[0] = {.type = row.skill, .level = kLevel};
    const int bonus = ComputeBonusTypeValue(row.skill, kLevel);
    // Below 10 the tenth would round to 0 and the soldier's check would prove nothing.
    ASSERT_GE(bonus, 10);
    // The skill against small foes is the exception: it stays with the hero and gives the soldier
    // nothing.
    const int shared = row.skill == BonusType::kAgainstSmall ? 0 : bonus / 10;
    // The flag of the row before must go, or its kind would still count.
    foe.statusFlags = {};
    foe.statusFlags.Set(row.foe);
    EXPECT_EQ(PrepareBlow(hero, foe).damage, kDamage + bonus) << ToIndex(row.skill);
    EXPECT_EQ(PrepareBlow(soldier, foe).damage, kDamage + shared) << ToIndex(row.skill);
    foe.statusFlags = {};
    foe.statusFlags.Set(row.other);
    EXPECT_EQ(PrepareBlow(hero, foe).damage, kDamage) << ToIndex(row.skill);
  }
  // The game has been given a pointer to the hero, which dies with the world at the end of the
  // test.
  SetHeroUnit(0, nullptr);
  ClearPlayerHeroRows();
}

// A thief's hero takes something with every blow that the dice let land, even when its target has
// stepped out of reach and the blow only glances; a blow against its own side takes nothing.
TEST(AttackResolution, AThiefsHeroRobsWithEveryBlowThatTheDiceLetLand) {
  BareWorld world;
  SetBattleInputMode(BattleInputMode::kPlaying);
  const HeroClass formerClass = GetCurrentHero().heroClass;
  EditCurrentHero().heroClass = HeroClass::kThief;
  UnitLogicObject& hero = world.Add<UnitLogicObject>({}, 0);
  UnitLogicObject& foe = world.Add<UnitLogicObject>({}, 1);
  UnitLogicObject& friendly = world.Add<UnitLogicObject>({}, 0);
  for (UnitLogicObject* unit : {&hero, &foe, &friendly}) {
    unit->record.hitPoints = unit->record.maxHitPoints = 50;
    unit->record.attack = {.damage = 10};
    unit->record.combat = 1;
  }
  hero.record.combat = 1000;  // Every roll but the last lands.
  hero.record.isHero = true;
  SetHeroUnit(0, &hero);
  world.Show(hero, {10, 10});
  // Twenty tiles away, out of reach; the friendly unit stands on the next tile.
  world.Show(foe, {30, 10});
  world.Show(friendly, {11, 10});

  const auto stock = [] {
    const ResourceAmounts& held = GetSideSlot(0).stock;
    return held.gold + held.metal + held.crystal + held.stone;
  };
  constexpr int kBlows = 20;
  const int before = stock();
  for (int blow = 0; blow < kBlows; ++blow) ResolveAttack(hero, foe);
  // Half of the 20 blows must bring something, which leaves ample room for rolls that miss.
  EXPECT_GE(stock() - before, kBlows / 2);
  const int robbed = stock();
  for (int blow = 0; blow < kBlows; ++blow) ResolveAttack(hero, friendly);
  EXPECT_EQ(stock(), robbed);

  SetHeroUnit(0, nullptr);
  EditCurrentHero().heroClass = formerClass;
  SetBattleInputMode(BattleInputMode{});
}

// A hero's own level, which its unit's record caps, makes it harder to slay at a blow.
TEST(AttackResolution, AHerosLevelMakesADeathBlowRarer) {
  BareWorld world;
  UnitLogicObject& assassin = world.Add<UnitLogicObject>({}, 0);
  UnitLogicObject& hero = world.Add<UnitLogicObject>({}, 1);
  world.Show(assassin, {10, 10}, "AKJX"_cc);
  world.Show(hero, {11, 10});
  hero.record.hitPoints = hero.record.maxHitPoints = 50;
  hero.record.isHero = true;
  SetHeroUnit(1, &hero);
  EditPlayerHeroRow(1).level = 4;
  // The sums below start from this 4, so there is no use going on without it.
  ASSERT_EQ(GetDeathBlowChance(assassin), 4);
  EXPECT_EQ(PrepareBlow(assassin, hero).deathBlowChance, 4 - 4 / 2);
  EditPlayerHeroRow(1).level = 30;
  // 4 - 30 / 2 would be -11; the chance is held at 1.
  EXPECT_EQ(PrepareBlow(assassin, hero).deathBlowChance, 1);
  SetHeroUnit(1, nullptr);
  ClearPlayerHeroRows();
}

}  // namespace
}  // namespace kv
