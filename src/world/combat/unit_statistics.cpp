// A unit's fighting values: as stored, and with all that changes them.
#include "world/combat/unit_statistics.h"

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "core/settings/options.h"
#include "data/items/item_bonuses.h"
#include "data/items/item_table.h"
#include "data/research/research.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_rows.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

using enum BonusType;

// Index into the items of a hero's row.
constexpr int kWeaponSlot = 2;
constexpr int kWeaponPowerSlots = 3;

// Missiles of these never catch fire.
constexpr std::array kNoFlamingArrows{"ADNX"_cc, "ABIX"_cc, "AASP"_cc, "ASSC"_cc};

// A row matches when the attacker stands in its first list and the target in its second. Prey is
// not shared between rows: an ASCA closes in on an ACCO, but not on the ACSH that an AOMX hunts.
struct CloseQuarters {
  std::array<FourCc, 3> attackers;
  std::array<FourCc, 7> prey;
};
// Hunters that close in on their prey instead of shooting at it.
constexpr std::array kHunters{
    CloseQuarters{{"AOMX"_cc}, {"ACSH"_cc}},
    CloseQuarters{{"ASCA"_cc}, {"ACCO"_cc}},
    CloseQuarters{{"AMIX"_cc, "AMMX"_cc, "AMNX"_cc},
                  {"ACCO"_cc, "ACSH"_cc, "ACGO"_cc, "ACCA"_cc, "ACTU"_cc, "ACSE"_cc, "ACPE"_cc}},
    CloseQuarters{{"AADE"_cc, "AVGX"_cc, "AVHX"_cc}, {"ACSO"_cc}},
    CloseQuarters{{"AVJX"_cc}, {"ACSO"_cc}},
};

// The damage type that each weapon power gives a hero's blows.
struct WeaponPower {
  EffectKind kind;
  DamageType type;
};
// A weapon power whose kind is not listed here adds neither damage nor a damage type in
// AddHeroWeapon.
constexpr std::array kWeaponPowers{
    WeaponPower{EffectKind::kPiercingDamage, DamageType::kPiercing},
    WeaponPower{EffectKind::kSlashingDamage, DamageType::kSlashing},
    WeaponPower{EffectKind::kCrushingDamage, DamageType::kCrushing},
    WeaponPower{EffectKind::kFireDamage, DamageType::kFire},
    WeaponPower{EffectKind::kIceDamage, DamageType::kIce},
    WeaponPower{EffectKind::kElectricityDamage, DamageType::kElectricity},
    WeaponPower{EffectKind::kMagicDamage, DamageType::kMagic},
};

// Armour from research, by the level of the best piece of it.
constexpr std::array kArmourByLevel{0, 5, 10, 15, 20};

// Under chaos a unit gains nothing from outside, but each value treats it in its own way: attack
// returns the record as it is, armour drops to 0, and resistance is capped at the stored figure
// while losses still count.
bool HoldsToStoredValues(const UnitLogicObject& unit) {
  return unit.record.conditions.Has(UnitCondition::kChaos);
}

int EffectAmount(const UnitLogicObject& unit, EffectKind kind) {
  return unit.spellEffects.AmountOf(kind);
}

// The extras hold damage, damage type and range, in that order. An amount of 0 means that they
// replace the unit's own attack, and any other amount means that they are added to it.
void ApplyAttackChange(const UnitLogicObject& unit, AttackValues& attack) {
  const SpellEffectRecord* change =
      unit.spellEffects.FindStrongestSpellEffect(EffectKind::kAttackChange);
  if (!change) return;
  const int damage = change->extras[0];
  const auto type = static_cast<DamageType>(change->extras[1]);
  const int range = change->extras[2];
  if (change->amount == 0) {
    // A replacement must not weaken the blow, unless it lets a unit without range shoot. With
    // damage 10 and range 0, a change to damage 8 and range 5 is taken, but one to damage 8 and
    // range 0 is ignored.
    if (damage >= attack.damage || (attack.range == 0 && range > 0)) {
      attack.damage = damage;
      // A type that is not a damage type, or a negative range, leaves the unit's own in place.
      if (IsDamageType(type)) attack.damageType = type;
      if (range >= 0) attack.range = range;
    }
  } else {
    attack.damage += damage;
    // Added range only lengthens a shot. A unit that fights hand to hand stays at 0, which the
    // rest of the calculation reads as having no range.
    if (attack.range > 0 && range >= 0) attack.range += range;
  }
}

bool ClosesInOnPrey(const UnitLogicObject& unit) {
  // The target's code is read below, so a unit with no target, or one whose target has no display
  // object, keeps its range.
  if (!unit.currentTarget || !unit.currentTarget->HasDisplayObject()) return false;
  const FourCc code = GetUnitCode(unit);
  const FourCc prey = unit.currentTarget->GetObjectCode();
  return std::ranges::any_of(kHunters, [&](const CloseQuarters& hunters) {
    return std::ranges::find(hunters.attackers, code) != hunters.attackers.end() &&
           std::ranges::find(hunters.prey, prey) != hunters.prey.end();
  });
}

// A hero's weapon and skills make its blows harder, and may change what they deal.
void AddHeroWeapon(const UnitLogicObject& hero, AttackValues& attack) {
  const PlayerId owner = hero.GetObjectOwner();
  // The bonus is gathered apart from the attack's own damage, because a flaming missile skill
  // further down cuts the bonus alone.
  int extra =
      SumPlayerItemBonus(owner, EffectKind::kAttackChange) + GetPlayerHeroBonus(owner, kDamage);
  const ItemSlot& weapon = GetPlayerHeroRow(owner).items[kWeaponSlot];
  if (weapon.present && !TheAdvancedOptions().noItems) {
    for (int power = 0; power < kWeaponPowerSlots; ++power) {
      // Each known power adds its value, while the last one decides the type. Fire 6 in the first
      // place and ice 4 in the second give 10 more damage, all of it ice.
      const EffectKind kind = GetItemEffectKind(weapon.item, power);
      const auto found = std::ranges::find(kWeaponPowers, kind, &WeaponPower::kind);
      if (found == kWeaponPowers.end()) continue;
      extra += GetItemEffectValue(weapon.item, power);
      attack.damageType = found->type;
    }
  }
  for (const HeroSkill& skill : GetPlayerHeroRow(owner).skills) {
    // This comes after the weapon, so flaming wins over the weapon's type. Only the bonus is
    // divided, rounding down: a bonus of 10 becomes 3 and the base damage stays whole.
    if (skill.level > 0 && skill.type == kFlamingMissile) {
      extra /= 3;
      attack.damageType = DamageType::kFlaming;
    }
  }
  attack.damage += extra;
}

// Finds a level from 0 to 4 and turns it into armour through kArmourByLevel. The first two
// researches give a fixed amount and end the search, so nothing below is looked at for a side that
// has them.
int ResearchArmour(const UnitLogicObject& unit) {
  const PlayerId owner = unit.GetObjectOwner();
  if (HasResearch(owner, "PMIT"_cc)) return 15;
  if (HasResearch(owner, "PANT"_cc)) return 10;
  int level = 0;
  // The first family with a level counts. Levels are not added up, and a later family is not asked
  // even if its level is higher.
  for (const FourCc family : {"PARX"_cc, "PINX"_cc, "PPAX"_cc}) {
    if (level == 0) level = GetPlayerResearchLevel(owner, family);
  }
  // Only a fallback: a side with a level from the families above gets nothing more here, nor from
  // PMAG below.
  if (level == 0 && GetSideRace(owner) == Race::kMinotaur &&
      unit.statusFlags.Has(ArmyFlag::kMinotaur)) {
    level = GetPlayerResearchLevel(owner, "PSHX"_cc);
  }
  if (level == 0 && HasResearch(owner, "PMAG"_cc)) level = 1;
  const FourCc code = GetUnitCode(unit);
  if (code.IsAnyOf("AWJX"_cc, "AWKX"_cc) && HasResearch(owner, "PIRB"_cc)) {
    // Raises a low level without lowering a high one: level 1 becomes 2, which is 10 armour, and
    // level 3 stays 3.
    level = std::max(level, 2);
  }
  if (code.IsAnyOf("AHFX"_cc, "AHDX"_cc, "AHEX"_cc) && HasResearch(owner, "PFPA"_cc)) {
    level = std::max(level, 4);
  }
  // Clamped so that a level beyond the table takes its last entry: level 6 gives 20.
  return kArmourByLevel[std::clamp(level, 0, static_cast<int>(kArmourByLevel.size()) - 1)];
}

}  // namespace

int GetUnitItemBonus(const UnitLogicObject& unit, EffectKind kind) {
  return unit.IsHero() ? SumPlayerItemBonus(unit.GetObjectOwner(), kind) : 0;
}

// Works on a copy of the record in a fixed order: spells, then upgrades and research, then a
// hero's weapon, and last the states that cut the result. Moving a step changes what later steps
// see.
AttackValues UnitLogicObject::GetAttackValues(StatKind kind) const {
  AttackValues attack = record.attack;
  if (kind == StatKind::kBase || HoldsToStoredValues(*this)) return attack;
  // Spells come first, so that a range given by one also gets the range upgrade and can count as a
  // shot for flaming arrows.
  ApplyAttackChange(*this, attack);
  const PlayerId owner = GetObjectOwner();
  const FourCc code = GetUnitCode(*this);
  if (!IsHero()) {
    const ArmyUpgrade upgrade = GetArmyUpgrade(owner, tableIndex);
    attack.damage += upgrade.damage;
    if (attack.range > 0) attack.range += upgrade.range;
    // Only piercing shots catch fire, so a spell that has already changed the damage type keeps
    // its own.
    if (attack.range > 0 && attack.damageType == DamageType::kPiercing &&
        std::ranges::find(kNoFlamingArrows, code) == kNoFlamingArrows.end() &&
        HasResearch(owner, "PFLA"_cc)) {
      attack.damageType = DamageType::kFlaming;
    }
  }
  // Follows the upgrade to range, so nothing after it gives the hunter its distance back.
  if (ClosesInOnPrey(*this)) attack.range = 0;
  if (code == "AEXX"_cc && HasResearch(owner, "PFFI"_cc)) attack.damageType = DamageType::kFire;
  if (IsHero()) AddHeroWeapon(*this, attack);
  // Halves what all the steps before have built up, rounding down: 25 becomes 12. A bonus added
  // after this line would escape the fear.
  if (record.conditions.Has(UnitCondition::kFear)) attack.damage >>= 1;
  if (record.conditions.Has(UnitCondition::kAwe)) attack.range = 0;
  return attack;
}

DefenceValues UnitLogicObject::GetDefenceValues(StatKind kind) const {
  DefenceValues defence = record.defence;
  if (kind == StatKind::kBase) return defence;
  // Tested after the base case, so a request for base values still shows the stored armour of a
  // unit in chaos.
  if (HoldsToStoredValues(*this)) {
    defence.armour = 0;
    return defence;
  }
  defence.armour += EffectAmount(*this, EffectKind::kArmour) +
                    GetUnitItemBonus(*this, EffectKind::kArmour) +
                    (spellModifier.active ? spellModifier.armour : 0) + ResearchArmour(*this);
  // The reduction comes off the whole sum and stops at 0: armour 12 with a reduction of 20 gives
  // 0, not -8.
  defence.armour = std::max(0, defence.armour - armourReduction);
  return defence;
}

CombatRecord UnitLogicObject::GetCombatRecord(StatKind kind) const {
  // Armour and resistance come in with spells and research already counted, so only what is
  // special to a damage type is added below.
  CombatRecord combat(GetDefenceValues(kind), GetUnitResistance(*this, kind));
  if (kind == StatKind::kBase) return combat;
  using enum DamageType;
  combat[kFire].armour += EffectAmount(*this, EffectKind::kFireResistance);
  combat[kIce].armour += EffectAmount(*this, EffectKind::kColdResistance);
  combat[kElectricity].armour += EffectAmount(*this, EffectKind::kElectricityResistance);
  combat[kMagic].armour += EffectAmount(*this, EffectKind::kMagicResistance);
  if (IsHero()) {
    const PlayerId owner = GetObjectOwner();
    combat[kFire].armour += SumPlayerItemBonus(owner, EffectKind::kFireResistance) +
                            GetPlayerHeroBonus(owner, kFireResistance);
    combat[kIce].armour += SumPlayerItemBonus(owner, EffectKind::kColdResistance) +
                           GetPlayerHeroBonus(owner, kIceResistance);
    combat[kElectricity].armour += SumPlayerItemBonus(owner, EffectKind::kElectricityResistance) +
                                   GetPlayerHeroBonus(owner, kElectricityResistance);
    combat[kMagic].armour += SumPlayerItemBonus(owner, EffectKind::kMagicResistance) +
                             GetPlayerHeroBonus(owner, kMagicResistance);
    // The three physical types gain only from the hero's own bonuses here. Items that give general
    // armour are already in through GetDefenceValues.
    combat[kPiercing].armour += GetPlayerHeroBonus(owner, kPiercingArmour);
    combat[kCrushing].armour += GetPlayerHeroBonus(owner, kCrushingArmour);
    combat[kSlashing].armour += GetPlayerHeroBonus(owner, kSlashingArmour);
    // One bonus shared by fire, ice and electricity, on top of their own. Magic is left out.
    const int elemental = GetPlayerHeroBonus(owner, kElementalResistance);
    for (const DamageType type : {kFire, kIce, kElectricity}) combat[type].armour += elemental;
  }
  if (GetUnitCode(*this) == "AAFB"_cc && HasResearch(GetObjectOwner(), "PDBT"_cc)) {
    // The 50 is added to what is there, while the modifier replaces the one that was set.
    combat[kFire].armour += 50;
    combat[kFire].modifier = DamageModifier::kResistant;
  }
  if (attachedEffect.active && attachedEffect.kind == DisablingKind::kFireFrenzy) {
    combat[kFire].armour += 15;
  }
  return combat;
}

// Gives the stored value, the full one, or for kBonus only the difference between them. Stored 10,
// research level 2 and a spell of 5 make 10 + 6 + 5 = 21, so the bonus is 11.
int GetUnitResistance(const UnitLogicObject& unit, StatKind kind) {
  const int stored = unit.record.resistance;
  if (kind == StatKind::kBase) return stored;
  const PlayerId owner = unit.GetObjectOwner();
  int resistance = stored + 3 * GetPlayerResearchLevel(owner, "PREX"_cc) +
                   EffectAmount(unit, EffectKind::kResistance) +
                   (unit.spellModifier.active ? unit.spellModifier.resistance : 0) +
                   GetUnitItemBonus(unit, EffectKind::kResistance);
  if (!unit.IsHero()) resistance += GetArmyUpgrade(owner, unit.tableIndex).resistance;
  // Read from the owner's hero, yet it counts for each of the side's units and not just for the
  // hero.
  resistance += GetPlayerHeroBonus(owner, kSideResistance);
  // Has to precede the subtraction, so that the bonus shows the cap too. With 10 stored, 21 falls
  // to 10 and the bonus is 0, while 7 stays 7 and the bonus is -3.
  if (HoldsToStoredValues(unit)) resistance = std::min(resistance, stored);
  if (kind == StatKind::kBonus) return resistance - stored;
  return resistance;
}

}  // namespace kv
