/*
 * Works out close blows in two stages, and scales the damage of hits whose tier is already known.
 * PrepareBlow gathers combat values, damage, hero bonuses and the target's protection into a
 * BlowSetup without throwing dice; DecideBlow turns that setup and a roll into a tier, a damage
 * and a hit kind, and depends on nothing else. ResolveAttack joins the two: it throws the dice,
 * may sound a cry or give a thief some loot, and returns the outcome without applying it to the
 * target. ScaleDamageByHitTier is a separate route that shares only the armour formula.
 */
#include "world/combat/attack_resolution.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "battle/battle_state.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/game_mode.h"
#include "data/items/item_bonuses.h"
#include "data/research/research.h"
#include "data/sides/side_resources.h"
#include "data/types/building_table.h"
#include "heroes/current_hero.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_record.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/towers.h"
#include "world/combat/unit_statistics.h"
#include "world/events/sounds.h"
#include "world/units/experience.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

using enum BonusType;

// What a side's hero adds to its blows, by skill.
using BonusValues = EnumArray<BonusType, int, kBonusTypeCount>;

// Every unit of a side has a tenth of its hero's extra damage against these kinds of foe.
constexpr std::array kSharedBonuses{
    kAgainstMinotaurs, kAgainstMonsters, kAgainstSaurians, kAgainstElves,   kAgainstDwarves,
    kAgainstHumans,    kAgainstDragons,  kAgainstOrcs,     kAgainstDaemons, kAgainstUndead};
// These stay at zero for ordinary units, so code that adds them needs no test for a hero.
constexpr std::array kHeroOnlyBonuses{kAgainstArmour,    kCriticalHit,  kAgainstEvil,
                                      kAgainstGood,      kAgainstSmall, kAgainstLarge,
                                      kAgainstBuildings, kTheft};
constexpr int kSharedBonusDivisor = 10;

// Stone takes more of a blow than any armour, except against magic.
constexpr int kBuildingArmour = 10;
// Also the full strength of resistance to a close blow: without piercing it takes 50 per cent, and
// each point of piercing takes one off that.
constexpr int kMaxPiercing = 50;
constexpr int kPiercingPerArmourBonus = 5;
// Measured on each axis by itself, so a target five cells off both ways is still within reach.
constexpr int kMaxReach = 5;
// Armour and resistance still reduce it: armour of 10 leaves 4995.
constexpr int kDeathBlowDamage = 5000;
// Which tier it gives still depends on the ratio in DecideBlow. With no bonus, a ratio of 60 makes
// it a strong blow and a ratio of 50 a normal one.
constexpr int kForcedRoll = 10;  // The hunters' sure strike at their favourite prey.

// Abilities that some units have against some foes.
enum class Ability : std::uint8_t {
  kNone,
  kHolyKnight,
  kGhostRider,
  kGoodSlayer,
  kGoodHater,
  kGiantSlayer,
  kGiantHunter,
  kCowHerder,
  kElfBane,
  kDwarfBane,
  kHeroBane,
  kOrcBane,
  kLightBringer,
  kDragonBane,
  kDaemonBane,
};

// Unused places in a row hold default codes.
struct AbilityRow {
  Ability ability;
  std::array<FourCc, 6> codes;
};

constexpr std::array kAbilities{
    AbilityRow{Ability::kHolyKnight, {"AHFX"_cc, "AHEX"_cc, "AHDX"_cc}},
    AbilityRow{Ability::kGhostRider, {"AULX"_cc, "AUAX"_cc}},
    AbilityRow{Ability::kGoodSlayer, {"AAAR"_cc, "AHGX"_cc}},
    AbilityRow{Ability::kGoodHater, {"AADE"_cc}},
    AbilityRow{Ability::kGiantSlayer, {"ABGX"_cc}},
    AbilityRow{Ability::kGiantHunter,
               {"AAEG"_cc, "AABA"_cc, "AAFB"_cc, "AADF"_cc, "AAWA"_cc, "AAPH"_cc}},
    AbilityRow{Ability::kCowHerder, {"AOIX"_cc}},
    AbilityRow{Ability::kElfBane, {"ADIX"_cc}},
    AbilityRow{Ability::kDwarfBane, {"AWIX"_cc, "AKIX"_cc}},
    AbilityRow{Ability::kHeroBane, {"AKCX"_cc}},
    AbilityRow{Ability::kOrcBane, {"AWCX"_cc}},
    AbilityRow{Ability::kLightBringer, {"APDX"_cc}},
    AbilityRow{Ability::kDragonBane, {"AHIX"_cc, "AHJX"_cc, "ADJX"_cc}},
    AbilityRow{Ability::kDaemonBane, {"AECX"_cc}},
};

// The search stops at the first row that lists the code, so a unit has one ability at most. To
// give a unit two, this and the switch in MultiplierAgainst would both have to change.
Ability AbilityOf(FourCc code) {
  for (const AbilityRow& row : kAbilities) {
    if (std::ranges::find(row.codes, code) != row.codes.end()) return row.ability;
  }
  return Ability::kNone;
}

// Besides the one named code, this takes in the codes with T second and X fourth, such as ATOX.
// PrepareBlow does not ask it for heroes.
bool IgnoresArmour(FourCc code) { return code == "AMGX"_cc || (code[1] == 'T' && code[3] == 'X'); }

// The status flags by their bits, as the tables of foes name them.
constexpr std::uint32_t kLargeOrHugeBits = 0xC0000000;
// Three bits in one mask; any one of them is enough for HasBits.
constexpr std::uint32_t kElfBits = 0x38;

// True when at least one bit of the mask is set, not only when all are.
bool HasBits(const UnitLogicObject& unit, std::uint32_t bits) {
  return (unit.statusFlags.ToBits() & bits) != 0;
}

BonusValues AttackerBonuses(const UnitLogicObject& unit) {
  BonusValues bonuses{};
  const PlayerId owner = unit.GetObjectOwner();
  for (const BonusType type : kSharedBonuses) {
    // Whole-number division: a hero's bonus of 25 gives the other units 2, and one below 10 gives
    // them nothing.
    bonuses[type] = GetPlayerHeroBonus(owner, type) / (unit.IsHero() ? 1 : kSharedBonusDivisor);
  }
  if (unit.IsHero()) {
    for (const BonusType type : kHeroOnlyBonuses) bonuses[type] = GetPlayerHeroBonus(owner, type);
  }
  return bonuses;
}

int CombatOf(const LogicObjectBase& object) {
  if (const UnitLogicObject* unit = AsUnit(&object)) {
    const int combat = GetUnitCombat(*unit, StatKind::kEffective);
    // Shooters count only a quarter of their combat at close quarters, when striking and when
    // struck: 18 becomes 4.
    return unit->GetAttackValues(StatKind::kEffective).range > 0 ? combat >> 2 : combat;
  }
  if (const BuildingLogicObject* building = AsBuilding(&object)) {
    return GetBuildingStatValue(*building, StatKind::kEffective);
  }
  // An object that is neither unit nor building has no skill at arms; DecideBlow copes with zero
  // on both sides.
  return 0;
}

// Gives a whole factor for the damage, 1 when no ability applies. PrepareBlow uses it only for
// units that are not heroes.
int MultiplierAgainst(const UnitLogicObject& attacker, const UnitLogicObject& target) {
  const PlayerId owner = attacker.GetObjectOwner();
  const FourCc code = attacker.GetObjectCode();
  const bool holdsGrail = HasResearch(owner, "PGRA"_cc);
  int factor = 1;
  switch (AbilityOf(code)) {
    case Ability::kHolyKnight:
      // The triple damage needs both the research and the right foe. The double damage below asks
      // for its research alone and so holds against any unit.
      if (holdsGrail && HasBits(target, 0x4)) {
        factor = 3;
      } else if (HasResearch(owner, "PPAL"_cc)) {
        factor = 2;
      }
      break;
    case Ability::kGhostRider:
      // As above, the factor of 3 depends on the foe, while the factor of 2 does not.
      if (HasBits(target, 0x1) && HasResearch(owner, "PFAL"_cc)) {
        factor = 3;
      } else if (HasResearch(owner, "PTOR"_cc)) {
        factor = 2;
      }
      break;
    case Ability::kGoodSlayer:
      if (HasBits(target, 0x8000000)) factor = 2;
      break;
    case Ability::kGoodHater:
      if (HasBits(target, 0x2000000)) factor = 2;
      break;
    case Ability::kGiantSlayer:
    case Ability::kGiantHunter:
      if (HasBits(target, kLargeOrHugeBits)) factor = 3;
      break;
    case Ability::kCowHerder:
      if (HasResearch(target.GetObjectOwner(), "PCOW"_cc) && HasBits(target, 0x40000)) factor = 2;
      break;
    case Ability::kElfBane:
      if (HasBits(target, kElfBits)) factor = 3;
      break;
    case Ability::kDwarfBane:
      if (HasBits(target, 0x2)) factor = 3;
      break;
    case Ability::kHeroBane:
      if (target.IsHero()) factor = 3;
      break;
    case Ability::kOrcBane:
      if (HasBits(target, 0x100)) factor = 3;
      break;
    case Ability::kLightBringer:
      if (HasBits(target, 0x20000000)) factor = 2;
      break;
    case Ability::kDragonBane:
      if (HasBits(target, 0x20000)) factor = 3;
      break;
    case Ability::kDaemonBane:
      // The factor grows with the research: level 0 leaves the damage as it is, level 2 triples
      // it.
      if (HasBits(target, 0x1000)) factor = 1 + GetPlayerResearchLevel(owner, "PDKX"_cc);
      break;
    case Ability::kNone: break;
  }
  return factor;
}

// Ties a mask of status flags to the bonus that counts against units with any of those flags.
struct BonusAgainst {
  std::uint32_t bits;
  BonusType bonus;
};
constexpr std::uint32_t Bit(ArmyFlag flag) { return static_cast<std::uint32_t>(flag); }

// A hero's extra damage against a kind of foe goes by the skill's number, whose text names the
// kind.
constexpr std::array kBonusesAgainst{
    BonusAgainst{Bit(ArmyFlag::kDwarf), kAgainstDwarves},
    BonusAgainst{kElfBits, kAgainstElves},
    BonusAgainst{Bit(ArmyFlag::kHuman), kAgainstHumans},
    BonusAgainst{Bit(ArmyFlag::kDragon), kAgainstDragons},
    BonusAgainst{Bit(ArmyFlag::kOrc), kAgainstOrcs},
    BonusAgainst{Bit(ArmyFlag::kUndead), kAgainstUndead},
    BonusAgainst{Bit(ArmyFlag::kDaemon), kAgainstDaemons},
    BonusAgainst{Bit(ArmyFlag::kGood), kAgainstGood},
    BonusAgainst{Bit(ArmyFlag::kEvil), kAgainstEvil},
    BonusAgainst{Bit(ArmyFlag::kMinotaur), kAgainstMinotaurs},
    BonusAgainst{Bit(ArmyFlag::kMonster), kAgainstMonsters},
    BonusAgainst{Bit(ArmyFlag::kSaurian), kAgainstSaurians},
    BonusAgainst{Bit(ArmyFlag::kSmall), kAgainstSmall},
    BonusAgainst{kLargeOrHugeBits, kAgainstLarge},
};

// Rows add up, so a foe that matches two kinds with bonuses of 5 and 3 takes 8 more. A mask of
// several bits still counts once.
int AddedAgainst(const BonusValues& bonuses, const UnitLogicObject& target) {
  int added = 0;
  for (const BonusAgainst& row : kBonusesAgainst) {
    if (bonuses[row.bonus] != 0 && HasBits(target, row.bits)) added += bonuses[row.bonus];
  }
  return added;
}

int BuildingDamageFactor(FourCc code) {
  if (code == "ASBA"_cc) return 10;
  if (code == "AAEE"_cc) return 4;
  if (code == "ADGX"_cc) return 2;
  return 1;
}

// Zero unless both sides are units of different owners and the victim is no critter.
int DeathBlowChance(const LogicObjectBase& attacker, const LogicObjectBase& target) {
  const UnitLogicObject* striker = AsUnit(&attacker);
  const UnitLogicObject* victim = AsUnit(&target);
  if (!striker || !victim) return 0;
  if (striker->GetObjectOwner() == victim->GetObjectOwner() || IsCritterUnit(*victim)) return 0;
  int chance = GetDeathBlowChance(*striker);
  // Half a hero's level comes off the chance: 8 against a hero of level 10 leaves 3. It never
  // falls below 1 here, but a striker with no chance at all gains none.
  if (chance != 0 && victim->IsHero()) chance = std::max(1, chance - GetUnitLevel(*victim) / 2);
  return chance;
}

// A tower, a wall, a gate, a shop or a spawner gives a thief nothing.
bool IsTheftProof(const LogicObjectBase& target) {
  const BuildingLogicObject* building = AsBuilding(&target);
  if (!building) return false;
  const FourCc code = building->GetObjectCode();
  return IsSecondCodeLetterR(*building) || building->spawner ||
         IsBuildingShop(building->typeIndex) || IsTowerBuilding(*building) ||
         code.IsAnyOf("BWBR"_cc, "BWRA"_cc, "BWIC"_cc, "BWG0"_cc, "BWG1"_cc, "BWG2"_cc, "BWN0"_cc,
                      "BWN1"_cc, "BWN2"_cc, "BWE0"_cc, "BWE1"_cc, "BWE2"_cc);
}

// A thief's hero takes a little of something with a good blow.
void StealResources(PlayerId thief) {
  // Of twelve results six mean gold, three crystal, two metal and one stone. The amount is rolled
  // apart from the kind, so stone is rarer but not scarcer.
  const int kind = RollDice(1, 12);
  const int amount = RollDice(1, 10);
  ResourceAmounts loot;
  const Resource resource = kind <= 6    ? Resource::kGold
                            : kind <= 9  ? Resource::kCrystal
                            : kind <= 11 ? Resource::kMetal
                                         : Resource::kStone;
  loot[resource] = ToResourceAmount(amount);
  AddSideResources(thief, loot);
}

// The roll is handed in already thrown, so the forced value replaces it without changing how many
// dice are used. The pairs here are narrower than the list of hunts that sets the damage of a
// hunting blow.
int ForcedRoll(FourCc attacker, FourCc target, int roll) {
  const bool favouritePrey = (target == "ACSH"_cc && attacker == "AOMX"_cc) ||
                             (target == "ACCO"_cc && attacker == "ASCA"_cc);
  return favouritePrey ? kForcedRoll : roll;
}

// The attacker's cry is heard when it can be seen, or when the middle of the view lies clear.
bool IsCryHeard(const LogicObjectBase& attacker) {
  // This test also lets ResolveAttack use the attacker's display object once the answer is true.
  if (!attacker.HasDisplayObject()) return false;
  return attacker.GetDisplayObject().visible ||
         (HasMapView() && HasFogOfWar() &&
          TheFogOfWar().IsFogTileClearShown(TheMapView().GetViewCentreTile()));
}

}  // namespace

// Damage of 20 keeps 15 against armour of 10, 10 against 20, 6 against 40, 5 against 60 and 4
// against 80. The tests must run from the heaviest armour down, since armour that passes the first
// passes the others too. The result can be 0, as with damage 1 against armour 1, so callers raise
// it to 1 themselves.
int ReduceDamageByArmour(int damage, int armour) {
  if (armour >= 4 * damage) return damage / 5;
  if (armour >= 3 * damage) return damage / 4;
  if (armour >= 2 * damage) return damage / 3;
  if (armour >= damage) return damage / 2;
  return damage - armour + armour / 2;
}

// Reads both sides and changes neither. The order of the steps matters: factors and bonuses settle
// the damage first, and only then is the protection looked up by damage type and weakened.
BlowSetup PrepareBlow(const LogicObjectBase& attacker, const LogicObjectBase& target) {
  BlowSetup setup;
  // A building strikes with its own values; its garrison only helps it shoot.
  const BuildingLogicObject* building = AsBuilding(&attacker);
  const AttackValues attack =
      building ? building->record.attack : attacker.GetAttackValues(StatKind::kEffective);
  setup.attackCombat = CombatOf(attacker);
  setup.targetCombat = CombatOf(target);
  setup.damage = attack.damage;
  setup.damageType = attack.damageType;

  BonusValues bonuses{};
  const UnitLogicObject* striker = AsUnit(&attacker);
  if (striker) {
    bonuses = AttackerBonuses(*striker);
    // Spell effects widen the strong band for any unit; the hero's skill and items are added for
    // heroes only.
    setup.criticalBonus = striker->spellEffects.AmountOf(EffectKind::kCriticalHit);
    if (striker->IsHero()) {
      setup.criticalBonus += bonuses[kCriticalHit] + SumPlayerItemBonus(striker->GetObjectOwner(),
                                                                        EffectKind::kCriticalHit);
    }
    setup.doubleStrongBand = striker->GetObjectCode() == "ADLX"_cc;
  }
  const bool ignoresArmour =
      striker && !striker->IsHero() && IgnoresArmour(striker->GetObjectCode());

  if (const UnitLogicObject* victim = AsUnit(&target)) {
    setup.targetIsUnit = true;
    if (striker) {
      // The factor applies before the bonus is added: damage of 20 with a factor of 3 and a bonus
      // of 2 gives 62, not 66.
      if (!striker->IsHero()) setup.damage *= MultiplierAgainst(*striker, *victim);
      setup.damage += AddedAgainst(bonuses, *victim);
      // Distance is judged only when both are displayed; otherwise tooFar stays false.
      if (attacker.HasDisplayObject() && target.HasDisplayObject()) {
        const Cell from = attacker.GetObjectCell();
        const Cell to = target.GetObjectCell();
        setup.tooFar = std::abs(from.x - to.x) > kMaxReach || std::abs(from.y - to.y) > kMaxReach;
      }
    }
  } else {
    // Against buildings the order is the other way round: the bonus goes in first and is
    // multiplied along with the damage.
    setup.damage += bonuses[kAgainstBuildings];
    if (striker) setup.damage *= BuildingDamageFactor(striker->GetObjectCode());
  }
  // The damage is narrowed to 16 bits, so results above 32767 would wrap round to negative
  // numbers. Keep this in mind when raising a factor.
  setup.damage = static_cast<std::int16_t>(setup.damage);

  const CombatRecord record = target.GetCombatRecord(StatKind::kEffective);
  setup.protection = record[setup.damageType];
  // Applies to any target that is not a unit. It precedes the step for attackers that ignore
  // armour, so they ignore the stone as well.
  if (!setup.targetIsUnit && setup.damageType != DamageType::kMagic) {
    setup.protection.armour += kBuildingArmour;
  }
  if (ignoresArmour) {
    setup.protection.armour = 0;
    setup.piercing = kMaxPiercing;
    setup.ignoresResistance = true;
  }
  // A hero's bonus counts twice: 3 against armour of 12 leaves 9 and also gives 15 per cent of
  // piercing, which reaches its limit at a bonus of 10.
  setup.protection.armour = std::max(0, setup.protection.armour - bonuses[kAgainstArmour]);
  setup.piercing =
      std::min(kMaxPiercing, setup.piercing + kPiercingPerArmourBonus * bonuses[kAgainstArmour]);
  setup.carriesStatus = GetGameMode() != GameMode::kTutorial;
  setup.deathBlowChance = DeathBlowChance(attacker, target);
  return setup;
}

// Low rolls are good. Combat of 15 against 10 gives a ratio of 60: up to 5 is critical, up to 10
// strong, up to 60 normal, and the rest weak. With a ratio of 30 the limits are 2, 5, 30 and 60,
// and higher rolls glance. The tests must keep this order, because the bands lie one inside the
// other.
DecidedBlow DecideBlow(const BlowSetup& setup, int roll) {
  // Two sides without any skill at arms are evenly matched.
  const int total = setup.attackCombat + setup.targetCombat;
  const int ratio = total > 0 ? setup.attackCombat * 100 / total : 50;
  const int critical = std::max(1, ratio / 12);
  // The bonus moves only the upper limit of strong blows, at the cost of normal ones; the critical
  // band stays as it is.
  int strong = std::max(2, ratio / 6) + setup.criticalBonus;
  // Doubles the bonus along with the band: a limit of 10 and a bonus of 3 give 26.
  if (setup.doubleStrongBand) strong *= 2;

  DecidedBlow decided;
  int damage = setup.damage;
  if (roll <= critical) {
    decided.tier = HitTier::kCritical;
    damage *= 4;
  } else if (roll <= strong) {
    decided.tier = HitTier::kStrong;
    damage *= 2;
  } else if (roll <= ratio) {
    decided.tier = HitTier::kNormal;
  } else if (roll <= 2 * ratio) {
    decided.tier = HitTier::kWeak;
    damage /= 2;
  } else {
    decided.tier = HitTier::kGlancing;
    damage = 1;
  }
  damage = static_cast<std::int16_t>(damage);
  decided.rolled = decided.tier;
  // A glancing tier rules out the death blow and the status marks below, while rolled keeps the
  // verdict of the dice for ResolveAttack.
  if (setup.tooFar) decided.tier = HitTier::kGlancing;

  Blow& blow = decided.blow;
  const int deathChance = decided.tier == HitTier::kGlancing ? 0 : setup.deathBlowChance;
  int armour = setup.protection.armour;
  // The roll that chose the tier decides this too, so no further dice are needed. With a chance of
  // 8, rolls 1 to 8 are deadly, even where the tier is only normal.
  if (roll <= deathChance) {
    blow = {.damage = kDeathBlowDamage, .hitKind = HitKind::kDeathBlow};
  } else {
    blow.damage = damage;
    const bool strongBlow = decided.tier == HitTier::kCritical || decided.tier == HitTier::kStrong;
    if (strongBlow && setup.carriesStatus && setup.targetIsUnit) {
      switch (setup.damageType) {
        case DamageType::kFire:
        case DamageType::kFlaming: blow.hitKind = HitKind::kBurning; break;
        case DamageType::kIce: blow.hitKind = HitKind::kFrost; break;
        case DamageType::kElectricity:
          blow = {.damage = damage, .hitKind = HitKind::kElectric, .hitValue = 40};
          break;
        case DamageType::kMagic: blow.hitKind = HitKind::kMagic; break;
        case DamageType::kPiercing:
          blow.hitKind = HitKind::kPiercing;
          // Only the local copy is cleared; the setup stays as the caller made it.
          armour = 0;  // A piercing blow finds the gap in the armour.
          break;
        case DamageType::kCrushing:
          blow = {.damage = damage, .hitKind = HitKind::kCrushing, .hitValue = 5};
          break;
        case DamageType::kSlashing:
          // The damage already includes the tier: a base of 12 struck strongly is 24 and gives a
          // value of 12.
          blow = {.damage = damage,
                  .hitKind = HitKind::kSlashing,
                  .hitValue = std::min(50, damage / 2)};
          break;
      }
    }
  }

  int left = ReduceDamageByArmour(blow.damage, armour);
  if (setup.protection.modifier == DamageModifier::kResistant && !setup.ignoresResistance) {
    // With 40 left and piercing of 20, resistance takes 30 per cent, which is 12, and 28 remain.
    left -= (kMaxPiercing - setup.piercing) * left / 100;
  } else if (setup.protection.modifier == DamageModifier::kVulnerable) {
    // Attackers that ignore resistance still profit from a vulnerable target.
    left += left / 2;
  }
  blow.damage = std::max(left, 1);
  return decided;
}

// Both dice are thrown for each attack, even when the first is replaced or the second decides
// nothing, so the number of rolls made before the loot does not depend on who fights.
AttackResult ResolveAttack(LogicObjectBase& attacker, const LogicObjectBase& target) {
  const BlowSetup setup = PrepareBlow(attacker, target);
  const int roll = ForcedRoll(attacker.GetObjectCode(), target.GetObjectCode(), RollDice(1, 100));
  const int gainRoll = RollDice(1, 100);
  const DecidedBlow decided = DecideBlow(setup, roll);

  const UnitLogicObject* striker = AsUnit(&attacker);
  // The dice decide these, wherever the target has got to by now.
  const bool landed = decided.rolled == HitTier::kCritical || decided.rolled == HitTier::kStrong ||
                      decided.rolled == HitTier::kNormal;
  if (decided.rolled == HitTier::kCritical && setup.targetIsUnit && IsCryHeard(attacker)) {
    RequestUnitVoiceEvent(attacker.GetDisplayObject(), UnitSoundEventKind::kDeathblow);
  }
  const PlayerId thief = attacker.GetObjectOwner();
  const PlayerId victim = target.GetObjectOwner();
  const int theft = striker && striker->IsHero() ? GetPlayerHeroBonus(thief, kTheft) : 0;
  bool gains = landed && theft <= gainRoll;
  if (IsTheftProof(target) || AreAllied(victim, thief)) gains = false;
  const UnitLogicObject* targetUnit = AsUnit(&target);
  if (gains && !(targetUnit && IsCritterUnit(*targetUnit)) && thief != victim && striker &&
      striker->IsHero() && GetCurrentHero().heroClass == HeroClass::kThief) {
    StealResources(thief);
  }

  // Both sides are named by id and owner rather than by pointer, so the result can be used on
  // another machine.
  return {.attacker = attacker.GetObjectId(),
          .attackerOwner = thief,
          .target = target.GetObjectId(),
          .targetOwner = victim,
          .blow = decided.blow};
}

// For hits whose tier the caller already knows. The modifier comes before the armour here, the
// reverse of DecideBlow. For a normal hit of 40 on a resistant target with armour of 30 this gives
// 10, where DecideBlow without piercing gives 13.
int ScaleDamageByHitTier(int damage, HitTier tier, DamageType type, const CombatRecord& target) {
  switch (tier) {
    case HitTier::kCritical: damage *= 4; break;
    case HitTier::kStrong: damage *= 2; break;
    case HitTier::kWeak: damage >>= 1; break;
    case HitTier::kGlancing: damage = 1; break;
    case HitTier::kNormal: break;
  }
  // Flaming blows read the entries of fire.
  const Protection& protection = target[type];
  // Half is rounded down before it is taken off or added: 25 becomes 13 when resisted and 37 when
  // the target is vulnerable. Piercing plays no part on this route.
  if (protection.modifier == DamageModifier::kResistant) damage -= damage / 2;
  if (protection.modifier == DamageModifier::kVulnerable) damage += damage / 2;
  return std::max(ReduceDamageByArmour(damage, protection.armour), 1);
}

}  // namespace kv
