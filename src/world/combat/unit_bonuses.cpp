// What heroes and a few kinds of unit bring to a fight beyond their blows.
#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "data/items/item_bonuses.h"
#include "data/research/research.h"
#include "data/types/type_tables.h"
#include "heroes/attribute_formulas.h"
#include "heroes/bonus_type.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_rows.h"
#include "heroes/retinue/retinue.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/world_counters.h"
#include "world/units/ailments.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

using enum BonusType;

// A unit under a hero's eye; a side without a hero commands as far as this.
constexpr int kUnitCommand = 8;
constexpr int kCommandWithHero = 9;
constexpr int kBannerCommand = 8;  // The research of war banners.
// Places in the hero row's derivedValues, which GetUnitCommand and GetHeroSecondaryValue read.
constexpr int kCommandValueIndex = 6;
constexpr int kSecondaryValueIndex = 1;

constexpr int kGeneralConversionLevel = 5;
constexpr int kHeroConversionBase = 8;

// Heroes walk alike, whatever they are.
constexpr std::array<std::uint8_t, 32> kHeroWalk = [] {
  std::array<std::uint8_t, 32> walk{};
  walk.fill(2);
  return walk;
}();

int Effect(const UnitLogicObject& unit, EffectKind kind) {
  return unit.spellEffects.AmountOf(kind);
}

// Morale that a side has from research and from its inspiring units.
int SideMorale(PlayerId player) {
  // The level is held to 0 to 3, which gives at most 9. With level 2, inspiring units worth 4 and
  // both other researches, the sum is 6 + 4 + 2 + 5 = 17. The player number is used as an index,
  // so callers must pass a valid one.
  return 3 * std::clamp(GetPlayerResearchLevel(player, "PMOX"_cc), 0, 3) +
         TheWorldCounters().unitMorale[player] + (HasResearch(player, "POLI"_cc) ? 2 : 0) +
         (HasResearch(player, "PWRM"_cc) ? 5 : 0);
}

const UnitLogicObject* LivingHero(PlayerId player) {
  const UnitLogicObject* hero = GetHeroUnit(player);
  // A fallen hero is treated as none, so the bonuses that go through here stop at its death.
  return hero && hero->IsObjectAlive() ? hero : nullptr;
}

}  // namespace

int GetUnitCommand(const UnitLogicObject& unit) {
  const PlayerId owner = unit.GetObjectOwner();
  // Asks only whether the side has a hero unit, not whether it is alive; LivingHero is not used
  // here.
  if (!unit.IsHero()) return GetHeroUnit(owner) ? kCommandWithHero : kUnitCommand;
  return GetPlayerHeroRow(owner).derivedValues[kCommandValueIndex] +
         Effect(unit, EffectKind::kCommand) + GetUnitItemBonus(unit, EffectKind::kCommand) +
         (HasResearch(owner, "PDKL"_cc) ? kBannerCommand : 0);
}

int GetHeroMorale(const UnitLogicObject& unit) {
  if (!unit.IsHero()) return 0;
  const PlayerId owner = unit.GetObjectOwner();
  // The side's own morale is already part of this sum, so a caller must not add SideMorale to it
  // again.
  return GetPlayerAttributeBonus(owner, AttributeFormula::kMorale) +
         Effect(unit, EffectKind::kMorale) + GetUnitItemBonus(unit, EffectKind::kMorale) +
         SideMorale(owner) + GetPlayerHeroBonus(owner, kMorale) +
         GetPlayerHeroBonus(owner, GetRaceMoraleBonusType(GetSideRace(owner)));
}

// The division drops the fraction: a morale of 17 shares 8.
int GetHeroMoraleShare(const UnitLogicObject& unit) { return GetHeroMorale(unit) / 2; }

int GetPlayerMorale(PlayerId player) {
  if (!IsPlayer(player)) return 0;
  // A side whose hero is dead or absent keeps what research and inspiring units give it.
  if (const UnitLogicObject* hero = LivingHero(player)) return GetHeroMorale(*hero);
  return SideMorale(player);
}

int GetHeroDiscount(const UnitLogicObject& unit) {
  if (!unit.IsHero()) return 0;
  const PlayerId owner = unit.GetObjectOwner();
  return GetPlayerAttributeBonus(owner, AttributeFormula::kDiscount) +
         GetPlayerHeroBonus(owner, kDiscount) + GetUnitItemBonus(unit, EffectKind::kDiscount) +
         Effect(unit, EffectKind::kDiscount);
}

int GetHeroSecondaryValue(const UnitLogicObject& unit) {
  if (!unit.IsHero()) return 0;
  // Spell effects have no part in this value, unlike in most of the hero sums around it.
  return GetPlayerHeroRow(unit.GetObjectOwner()).derivedValues[kSecondaryValueIndex] +
         GetUnitItemBonus(unit, EffectKind::kSecondDerivedValue);
}

int GetManaOnKill(const UnitLogicObject& unit) {
  if (unit.IsHero()) {
    return GetPlayerHeroBonus(unit.GetObjectOwner(), kManaOnKill) +
           GetUnitItemBonus(unit, EffectKind::kManaOnKill) + Effect(unit, EffectKind::kManaOnKill);
  }
  // Other units gain mana from a kill only if they are of this one kind, and spell effects on them
  // do not count.
  return GetUnitCode(unit) == "AHGB"_cc ? 5 : 0;
}

int GetDeathBlowChance(const UnitLogicObject& unit) {
  const PlayerId owner = unit.GetObjectOwner();
  if (unit.IsHero()) {
    return GetPlayerHeroBonus(owner, kDeathBlow) + GetUnitItemBonus(unit, EffectKind::kAssassin) +
           Effect(unit, EffectKind::kAssassin);
  }
  // Units outside this list have no chance at all, whatever spells they are under. For the listed
  // ones level and research add up: level 5 with both researches gives 4 + 3 + 3 + 5 = 15.
  if (!GetUnitCode(unit).IsAnyOf("AKJX"_cc, "AMJX"_cc, "AAWA"_cc)) return 0;
  return 4 + (HasResearch(owner, "PDAO"_cc) ? 3 : 0) + (HasResearch(owner, "PBLP"_cc) ? 3 : 0) +
         unit.record.level;
}

int GetLifeDrain(const UnitLogicObject& unit) {
  const PlayerId owner = unit.GetObjectOwner();
  int drain = 0;
  if (unit.IsHero()) {
    drain = GetPlayerHeroBonus(owner, kLifeDrain) + GetUnitItemBonus(unit, EffectKind::kVampirism);
  } else if (GetUnitCode(unit) == "AUGX"_cc) {
    drain = 3;
  } else if (GetUnitCode(unit) == "AABA"_cc && HasResearch(owner, "PVAM"_cc)) {
    drain = 2;
  }
  // The spell effect is added for every unit, so one with no drain of its own can still gain it
  // from a spell.
  return drain + Effect(unit, EffectKind::kVampirism);
}

int GetExperienceDrain(const UnitLogicObject& unit) {
  // These kinds drain exactly 1, and a spell effect on them adds nothing. For everyone else,
  // heroes included, the spell effect is the whole amount.
  if (!unit.IsHero() && GetUnitCode(unit).IsAnyOf("AUKX"_cc, "AUXX"_cc)) return 1;
  return Effect(unit, EffectKind::kExperienceDrain);
}

int ApplyHeroPercentBonus(PlayerId player, int value) {
  const UnitLogicObject* hero = LivingHero(player);
  if (!hero) return value;
  // Multiplied before it is divided, so the percentage is not lost to rounding: 50 with a bonus of
  // 25 gives 50 * 125 / 100 = 62. Without a living hero the value comes back unchanged.
  return value *
         (Effect(*hero, EffectKind::kSpellPower) +
          SumPlayerItemBonus(player, EffectKind::kSpellPower) + 100) /
         100;
}

bool HeroHasTrait(PlayerId player) {
  const UnitLogicObject* hero = LivingHero(player);
  return hero && (hero->spellEffects.Has(EffectKind::kSeeConcealed) ||
                  SumPlayerItemBonus(player, EffectKind::kSeeConcealed) != 0);
}

int GetUnitMaxMana(const UnitLogicObject& unit) {
  return unit.IsHero() ? GetPlayerHeroRow(unit.GetObjectOwner()).maxMana : unit.mana.maximum;
}

bool CanAttackGroundTargets(const UnitLogicObject& unit) {
  return ReachesGround(unit.GetType().targets);
}
bool CanAttackFlyingTargets(const UnitLogicObject& unit) {
  return ReachesAir(unit.GetType().targets);
}

bool HasGrantedRangedAttack(const UnitLogicObject& unit) {
  // A range stored with the unit does not count; it must be 0 there and come entirely from what
  // the effective values add.
  return unit.record.attack.range == 0 && unit.GetAttackValues(StatKind::kEffective).range > 0;
}

bool HasUnitTraitFromList(const UnitLogicObject& unit) {
  // The spell effect counts for heroes only. A hero without it is still checked against the codes
  // below.
  if (unit.IsHero() && unit.spellEffects.Has(EffectKind::kMissileResistance)) return true;
  const FourCc code = GetUnitCode(unit);
  const PlayerId owner = unit.GetObjectOwner();
  return code.IsAnyOf("AADU"_cc, "AUCX"_cc, "ADGX"_cc, "AUIX"_cc, "ARJX"_cc, "ADSX"_cc) ||
         (code == "AOIX"_cc && HasResearch(owner, "PNOP"_cc)) ||
         (code == "ALBX"_cc && HasResearch(owner, "PDEF"_cc));
}

int GetUnitCountedSize(const UnitLogicObject& unit) {
  // Members of a retinue, heroes and the dead take up no room in the count.
  if (unit.IsHero() || !unit.IsObjectAlive() || unit.retinue.member) return 0;
  return GetArmyTypeAt(unit.tableIndex).size;
}

std::span<const std::uint8_t> GetUnitMovementProfile(const UnitLogicObject& unit) {
  // Both spans point at data that outlives the call, the constant above or the type table, so no
  // copy is made.
  if (unit.IsHero()) return kHeroWalk;
  return GetArmyTypeAt(unit.tableIndex).walkWeights;
}

int GetUnitConversionLevel(const UnitLogicObject& unit) {
  if (unit.IsHero()) {
    // Half the level, rounded down, goes on top of the base: a hero of level 7 starts from 3 + 8 =
    // 11 before items and spells.
    return GetPlayerHeroRow(unit.GetObjectOwner()).level / 2 + kHeroConversionBase +
           GetUnitItemBonus(unit, EffectKind::kConversion) + Effect(unit, EffectKind::kConversion);
  }
  return IsGeneralUnit(unit) ? kGeneralConversionLevel : 0;
}

int GetDiseasePotency() {
  // One figure for the whole world, not for a side: the disease buildings plus the bonus of every
  // present side's living hero, whoever is fighting whom.
  int potency = TheWorldCounters().diseaseBuildings;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (IsSidePresent(side) && LivingHero(side))
      potency += GetPlayerHeroBonus(side, kDiseasePotency);
  }
  return potency;
}

}  // namespace kv
