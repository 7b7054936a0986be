// A unit's combat, speed and attack speed as they are now: its record's values, changed by the
// light, its hero, its side's research, its spells and its state. Nothing of this is stored.
#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "battleview/game_view_overlays.h"
#include "data/hero_specialities.h"
#include "data/items/item_bonuses.h"
#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "data/sides/player_bonus_record.h"
#include "data/types/army_type.h"
#include "heroes/hero_bonuses.h"
#include "world/combat/unit_statistics.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

constexpr FourCc kArcaneStudy = research::kMeditation;

// What a friendly hero's command, a transformation and a burning frenzy add.
constexpr int kCommandCombat = 4;
constexpr int kCommandSpeed = 2;
constexpr int kDaemonlordCombat = 4;
// Used for both combat and speed.
constexpr int kTransformedGain = 4;
constexpr int kFrenzyCombat = 6;
constexpr int kFrenzySpeed = 4;
// Attack speed has no stored value per unit. Each starts from this figure, and a higher one means
// quicker blows.
constexpr int kNormalAttackSpeed = 10;
constexpr int kFlamingMissileDelay = 2;

// A positive change makes the blows quicker and a negative one slower. Heroes do not use the
// table.
struct AttackSpeedChange {
  FourCc code;
  int change;
};

// Creatures whose blows come quicker or slower than others'.
constexpr std::array<AttackSpeedChange, 9> kAttackSpeedByCode{{
    {"AAIM"_cc, 5},
    {"ABDX"_cc, 5},
    {"ARIX"_cc, 5},
    {"AFJX"_cc, 5},
    {"AKJX"_cc, 5},
    {"AFIX"_cc, 10},
    {"AEXX"_cc, 3},
    {"AAIX"_cc, -3},
    {"AAJX"_cc, -2},
}};

// The figure that later changes are added to. With 14 in the record and 12 in the type, kBonus
// starts from 2 and the effective value from 14. A record with values of its own has no type to be
// compared with, so its bonus starts at 0.
int StartingValue(const UnitLogicObject& unit, StatKind kind, int recordValue, int typeValue) {
  if (kind == StatKind::kBase) return recordValue;
  if (kind == StatKind::kBonus) return unit.record.ownValues ? 0 : recordValue - typeValue;
  return recordValue;
}

// A hero does not count as its own commander, so it gets no aura from itself.
bool HasOtherHero(const UnitLogicObject& unit) {
  const UnitLogicObject* hero = GetHeroUnit(unit.GetObjectOwner());
  return hero != nullptr && hero != &unit;
}

int ItemBonus(const UnitLogicObject& unit, EffectKind kind) {
  return unit.IsHero() ? SumPlayerItemBonus(unit.GetObjectOwner(), kind) : 0;
}

// The two effects overlap and do not add up: speed 3 with invigorated 5 gives 5.
int Larger(const UnitLogicObject& unit, EffectKind first, EffectKind second) {
  return std::max(unit.spellEffects.AmountOf(first), unit.spellEffects.AmountOf(second));
}

// Creatures of the day and of the night, in rain and in sunshine.
int LightAndWeather(const UnitLogicObject& unit, int& value) {
  // Has two results: the change is returned, but a hero's night bonus is added straight to value.
  // Without the overlays there is no light or weather, and neither is touched.
  if (!HasGameViewOverlays()) return 0;
  const Weather& weather = TheGameViewOverlays();
  const ArmyFlags flags = unit.statusFlags;
  int change = 0;
  // Within each chain the first match counts, so a unit with several of these flags gets one
  // change from the light. Weather is added separately below.
  if (weather.IsDaytime()) {
    if (flags.Has(ArmyFlag::kSaurian)) {
      change = 1;
    } else if (flags.Has(ArmyFlag::kHighElf)) {
      change = 2;
    }
  } else if (weather.IsNighttime()) {
    if (flags.HasAny({ArmyFlag::kOrc, ArmyFlag::kUndead})) {
      change = 2;
    } else if (flags.Has(ArmyFlag::kDarkElf)) {
      change = 2;
    } else if (flags.HasAny({ArmyFlag::kHuman, ArmyFlag::kBarbarian})) {
      change = -1;
    }
    // Comes on top of the change by race: an AUXX that is undead gets 2 + 5 = 7 at night.
    if (unit.GetObjectCode() == "AUXX"_cc) change += 5;
    if (unit.IsHero()) value += GetPlayerHeroBonus(unit.GetObjectOwner(), BonusType::kNightCombat);
  }
  // The last branch is for all dry weather, by day and by night, so wood elves and fey lose their
  // 2 points only when it rains.
  if (weather.IsRaining()) {
    if (flags.Has(ArmyFlag::kDwarf)) {
      change -= 1;
    } else if (flags.Has(ArmyFlag::kDaemon)) {
      change += 1;
    }
  } else if (flags.HasAny({ArmyFlag::kWoodElf, ArmyFlag::kFey})) {
    change += 2;
  }
  return change;
}

// Crushed: whatever the unit had, it fights as one of seven bands.
int CrushedBand(int value) {
  // Upper limits belong to their band: 15 gives 2, 16 gives 3, and all above 40 gives 7.
  if (value <= 10) return 1;
  if (value <= 15) return 2;
  if (value <= 20) return 3;
  if (value <= 25) return 4;
  if (value <= 30) return 5;
  if (value <= 40) return 6;
  return 7;
}

bool IsBurningFrenzy(const AttachedEffect& effect) {
  return effect.active && effect.kind == DisablingKind::kFireFrenzy;
}

}  // namespace

// Adds up the gains and losses first, then applies the two states that override the sum, and last
// the floor of 1. A new bonus belongs before the chaos test, or it would escape both states.
int GetUnitCombat(const UnitLogicObject& unit, StatKind kind) {
  const int start = StartingValue(unit, kind, unit.record.combat, unit.GetType().combat);
  if (kind == StatKind::kBase) return start;
  const PlayerId owner = unit.GetObjectOwner();
  int value = start;
  // Kept as a statement of its own, because the call may also change value, which the next line
  // reads.
  const int light = LightAndWeather(unit, value);
  value = std::max(1, value + light);

  int aura = 0;
  // Undead gain half as much from a commanding hero, 2 instead of 4.
  if (HasOtherHero(unit) && unit.command.active) {
    aura = unit.statusFlags.Has(ArmyFlag::kUndead) ? kCommandCombat / 2 : kCommandCombat;
  }
  value = value - unit.ailments.diseaseLevel + aura;
  // Heroes have no army upgrade, and the owner is checked because not every owner is a player.
  if (!unit.IsHero() && IsPlayer(owner)) value += GetArmyUpgrade(owner, unit.tableIndex).combat;
  if (unit.statusFlags.Has(ArmyFlag::kDaemon) && IsPlayer(owner) &&
      PlayerHasHeroWithAbility(owner, HeroAbility::kDaemonlord)) {
    value += kDaemonlordCombat;
  }
  value += unit.spellEffects.AmountOf(EffectKind::kCombat);
  if (unit.IsHero()) {
    // A side may have no bonus record, in which case only the items count.
    if (const PlayerBonusRecord* bonus = GetPlayerBonusRecord(owner)) value += bonus->combat;
    value += ItemBonus(unit, EffectKind::kCombat);
  }
  if (unit.transformation.active) value += kTransformedGain;
  if (IsBurningFrenzy(unit.attachedEffect)) value += kFrenzyCombat;
  // Chaos takes away gains but not losses: with a start of 14, 20 becomes 14 and 9 stays 9.
  if (unit.record.conditions.Has(UnitCondition::kChaos)) value = std::min(value, start);
  // Follows the cap, so a unit that is both in chaos and crushed is banded by its capped value: 14
  // gives 2.
  if (unit.spellEffects.Has(EffectKind::kCrushed)) value = CrushedBand(value);
  return std::max(1, value);
}

// Follows the same pattern as GetUnitCombat, but light and weather play no part and crushing does
// not matter.
int GetUnitSpeed(const UnitLogicObject& unit, StatKind kind) {
  const int start = StartingValue(unit, kind, unit.record.speed, unit.GetType().speed);
  if (kind == StatKind::kBase) return start;
  const PlayerId owner = unit.GetObjectOwner();
  int aura = 0;
  if (HasOtherHero(unit)) {
    aura = unit.command.active ? kCommandSpeed : 0;
    // Also halves an aura of 0, which does no harm. An active command gives undead 1 instead of 2.
    if (unit.statusFlags.Has(ArmyFlag::kUndead)) aura /= 2;
  }
  // Only the stronger of each pair counts: speed 3, invigorated 5 and slow 4 come to +5 - 4 = +1.
  const int up = Larger(unit, EffectKind::kSpeed, EffectKind::kInvigorated);
  const int down = Larger(unit, EffectKind::kSlow, EffectKind::kFrozen);
  int value = start - unit.ailments.diseaseLevel + aura + up - down;
  if (unit.IsHero()) {
    // Unlike spells, items add up, so a hero gets both the speed and the invigoration that they
    // give.
    value += ItemBonus(unit, EffectKind::kSpeed) + ItemBonus(unit, EffectKind::kInvigorated) -
             ItemBonus(unit, EffectKind::kSlow) - ItemBonus(unit, EffectKind::kFrozen);
  }
  if (unit.spellModifier.active) value += unit.spellModifier.speed;
  if (unit.transformation.active) value += kTransformedGain;
  if (!unit.IsHero() && IsPlayer(owner)) value += GetArmyUpgrade(owner, unit.tableIndex).speed;
  if (IsBurningFrenzy(unit.attachedEffect)) value += kFrenzySpeed;
  if (unit.record.conditions.Has(UnitCondition::kChaos)) value = std::min(value, start);
  return std::max(1, value);
}

int GetUnitAttackSpeed(const UnitLogicObject& unit) {
  int value = kNormalAttackSpeed +
              Larger(unit, EffectKind::kAttackSpeed, EffectKind::kInvigorated) -
              Larger(unit, EffectKind::kSlowAttack, EffectKind::kFrozen);
  if (unit.record.conditions.HasAny(
          {UnitCondition::kFear, UnitCondition::kTerror, UnitCondition::kAwe})) {
    // Takes off three fifths, dividing first: 10 loses 6 and becomes 4, while 13 loses 6 and
    // becomes 7. Several of these conditions together cut it once. Item and creature changes come
    // later and count in full.
    value -= value / 5 * 3;
  }
  if (unit.IsHero()) {
    value += ItemBonus(unit, EffectKind::kAttackSpeed) + ItemBonus(unit, EffectKind::kInvigorated) -
             ItemBonus(unit, EffectKind::kSlowAttack) - ItemBonus(unit, EffectKind::kFrozen);
    // Having the skill costs the same delay at any level.
    if (GetPlayerHeroBonusLevel(unit.GetObjectOwner(), BonusType::kFlamingMissile) > 0) {
      value -= kFlamingMissileDelay;
    }
  } else {
    const FourCc code = unit.GetObjectCode();
    for (const AttackSpeedChange& row : kAttackSpeedByCode) {
      if (row.code == code) value += row.change;
    }
  }
  // Keeps heavy slowing from bringing the figure to 0 or below.
  return std::max(1, value);
}

// While the unit is on a move step, the speed in its first order takes the place of its own, and
// none of the changes in GetUnitSpeed apply to it.
int GetUnitCurrentSpeed(const UnitLogicObject& unit) {
  const UnitOrder* head = unit.orders.GetOrderQueueHead();
  // The queue can be empty during a step, so head is tested before it is read. kOwnSpeed marks an
  // order that leaves the unit at its own pace.
  if (unit.currentStep.kind == OrderKind::kMove && head != nullptr &&
      (head->kind == OrderKind::kMove || head->kind == OrderKind::kAttack) &&
      head->speed != kOwnSpeed) {
    return head->speed;
  }
  return GetUnitSpeed(unit, StatKind::kEffective);
}

bool CanUnitEmbark(const UnitLogicObject& unit) {
  if (unit.GetType().footprint.width > 1 || unit.record.size > 1) return false;
  if (unit.IsFlying()) return false;
  // Builders stay ashore, but a hero who can build may still board.
  if (GetUnitBuildRate(unit) > 0 && !unit.IsHero()) return false;
  return !IsCritterUnit(unit) && !unit.IsUnitIllusion() && unit.GetObjectCode() != "AAEY"_cc;
}

// Adds up items, spells on the hero, its own bonus and research. It is 0 for other units, whatever
// spells are on them.
int GetHeroCastingBonus(const UnitLogicObject& unit) {
  if (!unit.IsHero()) return 0;
  const PlayerId owner = unit.GetObjectOwner();
  int bonus = ItemBonus(unit, EffectKind::kSpellFailure) +
              unit.spellEffects.AmountOf(EffectKind::kSpellFailure) +
              ItemBonus(unit, EffectKind::kSpellCasting) +
              unit.spellEffects.AmountOf(EffectKind::kSpellCasting) +
              GetPlayerHeroBonus(owner, BonusType::kSpellCasting);
  // Ten points a level, so level 3 gives 30.
  if (const int level = GetPlayerResearchLevel(owner, kArcaneStudy); level > 0) bonus += 10 * level;
  return bonus;
}

}  // namespace kv
