// Poison, disease, and the healing that a unit does by itself when it has neither.
#include "world/units/ailments.h"

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "battleview/game_view_overlays.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "data/effects/effect_spawning.h"
#include "data/items/item_bonuses.h"
#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "heroes/attribute_formulas.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_rows.h"
#include "heroes/player_hero_row.h"
#include "world/combat/unit_statistics.h"
#include "world/rate_limiter.h"
#include "world/units/conditions.h"
#include "world/units/experience.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kAilmentLength = 600'000;
constexpr int kDiseaseLengthPerPotency = 15'000;
constexpr int kAilmentTick = 1000;
constexpr int kSunDelay = 5000;  // The undead do not heal by day.
// Resistance does not prevent an ailment here, it delays its first effect: a resistance of 10
// gives 10 * 128 + 500 = 1780 before the first tick.
constexpr int kOnsetPerResistance = 128;
constexpr int kOnsetDelay = 500;
constexpr int kVenomStrength = 10;
constexpr int kCarrierStrength = 5;  // Of a disease that a diseased unit passes on.
constexpr FourCc kStrongerPoison = research::kStrongPoison;
constexpr FourCc kRegeneration = research::kRegeneration;
constexpr FourCc kPoisonEffect = "EZ51"_cc;
constexpr FourCc kDiseaseEffect = "EZ52"_cc;
constexpr Race kPlagueRace = Race{15};

// By the level of research, in per cent. Levels beyond the table read its last entry.
constexpr std::array<int, 9> kRegenerationPercent{100, 150, 200, 300, 400, 500, 600, 700, 800};

// One limiter for all units, so a whole group poisoned at once is heard once in the limiter's gap.
RateLimiter poisonSound;
RateLimiter diseaseSound;

int Resistance(const UnitLogicObject& unit) {
  return GetUnitResistance(unit, StatKind::kEffective);
}

// Without the overlays it counts as night, so the undead then heal.
bool IsDay() { return HasGameViewOverlays() && TheGameViewOverlays().IsDaytime(); }

void ShowAilment(UnitLogicObject& unit, FourCc effect, RateLimiter& sound, const char* wave) {
  // The limiter decides only about the wave; the effect itself is asked for each time.
  std::ignore = SpawnEffectAtUnit(unit, effect, {.sound = sound.Allow() ? wave : ""});
}

// One side in play with the research is enough to raise the loss for every poisoned unit, whoever
// poisoned it.
int PoisonPerTick() {
  for (PlayerId side = 0; side < kNeutralPlayer; ++side) {
    if (IsSideInPlay(side) && GetPlayerResearchLevel(side, kStrongerPoison) > 0) return 2;
  }
  return 1;
}

// A disease lasts the longer the more its spreaders, and the heroes who foster it.
int DiseasePotencyWithHeroes() {
  int potency = GetDiseasePotency();
  for (PlayerId side = 0; side < kNeutralPlayer; ++side) {
    if (!IsSideInPlay(side) || GetHeroUnit(side) == nullptr) continue;
    potency += GetPlayerHeroBonus(side, BonusType::kDiseasePotency);
  }
  return potency;
}

// How many points a tick of the given interval brings, and when the next is due: at most one a
// second, so that a short interval heals several points at once.
struct Gain {
  int points = 1;
  int step = 0;
};

// An interval of 300 adds up to 1200 in four steps, so it gives 4 points every 1200. One of 1500
// gives 1 point every 1500. The lower bound of 1 keeps the loop from running for ever.
Gain GainOverASecond(int interval) {
  Gain gain{.points = 1, .step = std::max(interval, 1)};
  while (gain.step < kAilmentTick) {
    gain.step += std::max(interval, 1);
    ++gain.points;
  }
  return gain;
}

void SetHitPointsHere(UnitLogicObject& unit, int hitPoints) {
  unit.record.hitPoints = std::clamp(hitPoints, 0, unit.record.maxHitPoints);
}

// Returns true only when a gain has fallen due. A time of 0 means that no healing is under way, so
// the first call just sets the clock and the first point comes a full interval later.
bool Regenerate(UnitLogicObject& unit, int now) {
  int interval = GetRegenerationInterval(unit);
  if (interval <= 0) return false;
  // Halving an interval of 1 would give 0, hence the lower bound.
  if (unit.inGarrison) interval = std::max(1, interval / 2);
  if (unit.ailmentTime == 0) unit.ailmentTime = now + interval;
  if (now < unit.ailmentTime) return false;
  const Gain gain = GainOverASecond(interval);
  SetHitPointsHere(unit, unit.record.hitPoints + gain.points);
  unit.ailmentTime = now + gain.step;
  return true;
}

}  // namespace

int GetAfflictionChance(const UnitLogicObject& unit, SpecialAttackKind kind, int strength) {
  const Flags<Susceptibility> flags = GetUnitAbilityFlags(unit, kind);
  int resistance = Resistance(unit);
  if (flags.Has(Susceptibility::kHardy)) {
    resistance += 5;
  } else if (flags.Has(Susceptibility::kFrail)) {
    resistance -= 5;
  } else if (flags.Has(Susceptibility::kDefenceless)) {
    resistance = 0;
  }
  // Resistance 8 against strength 10 gives 50 + 10 = 60. A hardy unit counts as 13 and gets 35, a
  // frail one as 3 and gets 85. The result is at least 1 but may pass 100, which then beats any
  // roll of a hundred-sided die.
  return std::max(1, 50 - 5 * (resistance - strength));
}

// Poison and disease shut each other out, so a unit has at most one of them by this path. A unit
// that poisons others cannot be poisoned itself.
bool CanBePoisoned(const UnitLogicObject& unit) {
  if (unit.record.special.kind == SpecialAttackKind::kPoison ||
      unit.spellEffects.Has(EffectKind::kPoisonWard)) {
    return false;
  }
  if (unit.IsHero() && SumPlayerItemBonus(unit.GetObjectOwner(), EffectKind::kPoisonImmunity) > 0) {
    return false;
  }
  const Ailments& ailments = unit.ailments;
  return !unit.tClass && !ailments.diseased && !ailments.poisoned && !ailments.poisonImmune;
}

bool CanBeDiseased(const UnitLogicObject& unit) {
  if (unit.record.special.kind == SpecialAttackKind::kDisease ||
      unit.spellEffects.Has(EffectKind::kPoisonWard)) {
    return false;
  }
  // The owner is checked first because the hero's row is looked up by player.
  if (unit.IsHero() && IsPlayer(unit.GetObjectOwner()) &&
      (GetPlayerHeroRow(unit.GetObjectOwner()).race == kPlagueRace ||
       SumPlayerItemBonus(unit.GetObjectOwner(), EffectKind::kDiseaseImmunity) > 0)) {
    return false;
  }
  const Ailments& ailments = unit.ailments;
  return !unit.tClass && !ailments.diseased && !ailments.diseaseImmune && !ailments.poisoned;
}

void PoisonUnit(UnitLogicObject& unit, bool on) {
  Ailments& ailments = unit.ailments;
  // Poisoning a unit that is already poisoned changes nothing, so it does not prolong the poison
  // either.
  if (ailments.poisoned == on) return;
  ailments.poisoned = on;
  if (!on) return;
  const int now = GetGameClock();
  // The same clock serves poison, disease and healing, so setting it here also discards a healing
  // point that was nearly due.
  unit.ailmentTime = now + Resistance(unit) * kOnsetPerResistance + kOnsetDelay;
  ailments.poisonEnd = now + kAilmentLength;
  ShowAilment(unit, kPoisonEffect, poisonSound, "Poison.wav");
}

void DiseaseUnit(UnitLogicObject& unit, bool on) {
  Ailments& ailments = unit.ailments;
  if (ailments.diseased == on) return;
  ailments.diseased = on;
  if (!on) {
    ailments.diseaseLevel = 0;
    return;
  }
  const int now = GetGameClock();
  ailments.diseaseCounter = 0;
  unit.ailmentTime = now + Resistance(unit) * kOnsetPerResistance + kOnsetDelay;
  // With a potency of 3 the disease lasts 600,000 + 45,000 = 645,000.
  ailments.diseaseEnd =
      now + kAilmentLength + kDiseaseLengthPerPotency * DiseasePotencyWithHeroes();
  ShowAilment(unit, kDiseaseEffect, diseaseSound, "Disease.wav");
}

// Poison is rolled first. If it takes hold, CanBeDiseased refuses the target, so one blow cannot
// bring both.
void RollForAilments(const UnitLogicObject& attacker, UnitLogicObject& target) {
  const bool venom = attacker.spellEffects.Has(EffectKind::kVenomTouch);
  if ((attacker.record.special.kind == SpecialAttackKind::kPoison || venom) &&
      CanBePoisoned(target)) {
    // The venom spell's strength replaces the attacker's own, even where that is higher.
    const int strength = venom ? kVenomStrength : attacker.record.special.strength;
    if (RollDice(1, 100) <= GetAfflictionChance(target, SpecialAttackKind::kPoison, strength)) {
      PoisonUnit(target, true);
      ReportUnitConditions(target);
    }
  }
  // Below zero means that nothing here could pass on a disease; a strength of 0 is still rolled
  // for.
  int strength = -1;
  if (attacker.record.special.kind == SpecialAttackKind::kDisease && CanBeDiseased(target)) {
    strength = attacker.record.special.strength + GetDiseasePotency();
  } else if (attacker.ailments.diseased && CanBeDiseased(target)) {
    // A sick attacker spreads the disease without having the special attack, and at a fixed
    // strength of its own.
    strength = GetDiseasePotency() + kCarrierStrength;
  }
  if (strength >= 0 &&
      RollDice(1, 100) <= GetAfflictionChance(target, SpecialAttackKind::kDisease, strength)) {
    DiseaseUnit(target, true);
    ReportUnitConditions(target);
  }
}

// Time for one hit point, where 0 or less means no healing. An ordinary unit of level 4 starts
// from 10,000 - 1000 = 9000; research level 2 gives 200 per cent and so 4500, and the undead halve
// that to 2250.
int GetRegenerationInterval(const UnitLogicObject& unit) {
  if (unit.IsDying()) return 0;
  const PlayerId owner = unit.GetObjectOwner();
  int base = 0;
  int percent = 0;
  if (unit.IsHero()) {
    // A divisor of 0 means no healing at all rather than a fault.
    const int divisor = GetPlayerAttributeBonus(owner, AttributeFormula::kLifeRegeneration);
    if (divisor <= 0) return 0;
    base = 20'000 / divisor;
  } else {
    base = 10'000 - 250 * GetUnitLevel(unit);
  }
  const int level = IsPlayer(owner) ? GetPlayerResearchLevel(owner, kRegeneration) : 0;
  percent = kRegenerationPercent[std::clamp(level, 0, 8)];
  if (IsPlayer(owner)) percent += GetPlayerHeroBonus(owner, BonusType::kLifeRegeneration);
  percent += unit.spellEffects.AmountOf(EffectKind::kLifeRegeneration);
  if (unit.IsHero()) percent += SumPlayerItemBonus(owner, EffectKind::kLifeRegeneration);
  // Bonuses are summed before this test, which also guards the division below.
  if (percent <= 0) return 0;
  int interval = base * 100 / percent;
  if (unit.GetObjectCode() == "AOMX"_cc) interval /= 4;
  if (unit.statusFlags.Has(ArmyFlag::kUndead)) interval /= 2;
  return interval;
}

// Returns true only when a poison or healing tick was applied. The order of the tests sets what
// wins: daylight for the undead, then poison, then disease, and healing only when none of them
// holds.
bool TickUnitAilments(UnitLogicObject& unit, int now) {
  Ailments& ailments = unit.ailments;
  if (unit.statusFlags.Has(ArmyFlag::kUndead) && IsDay()) {
    // Pushed ahead on each call, so healing resumes no sooner than this delay after nightfall.
    // Poison does no harm meanwhile, but its end time stays fixed.
    unit.ailmentTime = now + kSunDelay;
    return false;
  }
  if (ailments.poisoned) {
    if (now > ailments.poisonEnd) {
      PoisonUnit(unit, false);
      return false;
    }
    // Poison weakens, and never kills.
    if (unit.record.hitPoints > unit.record.maxHitPoints >> 3 && now > unit.ailmentTime) {
      // The floor is tested before the loss, so it can be passed by a little: with a maximum of 80
      // the floor is 10, and a loss of 2 takes 11 to 9, where it stops.
      SetHitPointsHere(unit, unit.record.hitPoints - PoisonPerTick());
      unit.ailmentTime = now + kAilmentTick;
      return true;
    }
    if (unit.record.hitPoints <= unit.record.maxHitPoints >> 3)
      unit.ailmentTime = now + kAilmentTick;
    return false;
  }
  if (ailments.diseased) {
    if (now > ailments.diseaseEnd) {
      DiseaseUnit(unit, false);
    } else {
      // Disease takes no hit points here; it only holds off healing, which can begin about one
      // tick after the disease ends.
      unit.ailmentTime = now + kAilmentTick;
    }
    return false;
  }
  if (unit.record.hitPoints < unit.record.maxHitPoints) return Regenerate(unit, now);
  // At full health the clock is cleared, so the next wound waits a whole interval instead of
  // healing at once from an old due time.
  unit.ailmentTime = 0;
  return false;
}

}  // namespace kv
