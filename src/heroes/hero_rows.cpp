/*
 * Keeps one row of battle values per player, worked out from the hero's record, class, research
 * and items. SyncHeroToPlayerTable copies the record, derives school levels and unit values,
 * settles the mana and then writes the result into the living unit; later steps read what earlier
 * ones wrote, so their order matters. The rows are state shared by the functions here, and
 * restoring a battle or clearing the table replaces them as a whole.
 */
#include "heroes/hero_rows.h"

#include <algorithm>

#include "battle/battle_state_block.h"
#include "data/experience.h"
#include "data/items/item_bonuses.h"
#include "data/research/research.h"
#include "heroes/attribute_formulas.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_record.h"
#include "heroes/living_hero.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kStartingManaDivisor = 10;
constexpr int kStartingPotions = 4;
constexpr int kHeroSightClass = 8;
constexpr int kBattleDamageBonus = 10;  // The hero's sheet does not show it.

PerPlayer<PlayerHeroRow> rows;

// Touches just the fields that come from the record. Mana, potions, kills and the unit's id keep
// their values, so copying the hero again does not undo what happened in the battle.
void CopyHero(const HeroRecord& hero, PlayerHeroRow& row) {
  row.name = hero.name;
  row.level = hero.level;
  row.achievements = {hero.achievements[Achievement::kBattlesFought],
                      hero.achievements[Achievement::kBattlesWon]};
  row.attributes = hero.attributes;
  row.experience = hero.experience;
  row.nextLevelExperience = hero.nextLevelExperience;
  row.levelStartExperience = GetHeroLevelExperience(hero.level);
  row.voiceCode = hero.voiceCode;
  row.unitCode = hero.unitCode;
  row.race = hero.race;
  row.heroClass = hero.heroClass;
  row.items = hero.items;
  row.skills = hero.skills;
}

void DeriveSchoolLevels(PlayerId player, PlayerHeroRow& row) {
  for (const SpellSchool school : kAllSpellSchools) {
    const BonusType type = GetSchoolBonusType(school);
    int learned = 0;
    for (const HeroSkill& skill : row.skills) {
      // A matching skill at level 0 does not replace one already found; of several above 0, the
      // last counts.
      if (skill.type == type && skill.level != 0) learned = skill.level;
    }
    row.schoolLevels[school] =
        learned + GetSpellSchoolBonus(player, school) +
        SumPlayerItemBonusPair(player, EffectKind::kHeroSkill, ToIndex(type));
  }
}

// Needs the class, level and attributes in the row, so it runs after CopyHero. Values are
// assigned, not added to, so running it again does not pile up bonuses.
void DeriveUnitValues(PlayerId player, PlayerHeroRow& row) {
  const auto formula = [&](AttributeFormula kind) { return GetPlayerAttributeBonus(player, kind); };
  const auto skill = [&](BonusType type) { return GetPlayerHeroBonus(player, type); };
  const auto level = [&](BonusType type) { return GetPlayerHeroBonusLevel(player, type); };
  const ClassBaseValues& base = GetClassBaseValues(row.heroClass);

  row.maxMana = ComputeHeroMaxMana(row.heroClass, level(BonusType::kMana),
                                   row.attributes[HeroAttribute::kIntelligence]);
  row.maxHitPoints = ComputeHeroMaxHitPoints(row.heroClass, row.level, level(BonusType::kHitPoints),
                                             row.attributes[HeroAttribute::kStrength]);
  row.combat = formula(AttributeFormula::kCombat) + skill(BonusType::kCombat);
  row.speed = formula(AttributeFormula::kSpeed) + skill(BonusType::kSpeed);
  row.armour = base.armour + formula(AttributeFormula::kArmour) + skill(BonusType::kArmour);
  row.resistance = base.resistance + formula(AttributeFormula::kResistance);
  row.sightClass = kHeroSightClass;
  row.damage = formula(AttributeFormula::kDamage) + kBattleDamageBonus;
  row.damageType =
      row.heroClass == HeroClass::kMonk ? DamageType::kCrushing : DamageType::kSlashing;
  // Comes last because it overrides the damage type of the class.
  if (level(BonusType::kFlamingMissile) > 0) row.damageType = DamageType::kFlaming;
}

void ResetForBattle(PlayerHeroRow& row) {
  // Uses the maximum that DeriveUnitValues has just set. The division drops the remainder: 57
  // gives 5, and a maximum below 10 gives none.
  row.mana = row.maxMana / kStartingManaDivisor;
  row.manaPotions = row.healingPotions = kStartingPotions;
  row.kills = row.deeds = row.spellsCast = 0;
  row.fallen = false;
}

// Levels 10 to 14 reach as far as the highest do; that is kept on purpose.
int FlamingMissileRange(int level) {
  if (level < 10) return 6;
  if (level >= 15 && level < 40) return 8;
  if (level >= 40 && level < 80) return 10;
  return 12;
}

AttackValues HeroAttack(PlayerId player, const PlayerHeroRow& row) {
  AttackValues attack{.damage = row.damage, .damageType = row.damageType};
  if (const int level = GetPlayerHeroBonusLevel(player, BonusType::kFlamingMissile); level > 0) {
    attack.range = FlamingMissileRange(level);
    // Multiplying first keeps the rounding to one step: 30 damage at 150 percent is 4500 / 100 =
    // 45. The row's own damage stays unscaled, so the percentage is not applied twice.
    attack.damage = row.damage * ComputeBonusTypeValue(BonusType::kFlamingMissile, level) / 100;
  }
  return attack;
}

void HandToUnit(PlayerId player, const PlayerHeroRow& row, UnitRecord& unit) {
  unit.isHero = true;
  unit.experience = row.experience;
  unit.level = row.level;
  unit.defence.armour = row.armour;
  unit.defence.resistantClass = unit.defence.vulnerableClass = DamageClass::kNone;
  unit.attack = HeroAttack(player, row);
  unit.combat = row.combat;
  unit.maxHitPoints = row.maxHitPoints;
  unit.resistance = row.resistance;
  unit.speed = row.speed;
  unit.sightClass = row.sightClass;
}

bool IsSound(const PlayerHeroRow& row) {
  return IsRace(row.race) && IsHeroClass(row.heroClass) && IsDamageType(row.damageType);
}

}  // namespace

const PlayerHeroRow& GetPlayerHeroRow(PlayerId player) {
  static constexpr PlayerHeroRow kNobody;
  return IsPlayer(player) ? rows[player] : kNobody;
}

PlayerHeroRow& EditPlayerHeroRow(PlayerId player) { return rows.at(player); }

void ClearPlayerHeroRows() { rows = {}; }

void SyncHeroToPlayerTable(const HeroRecord* hero, PlayerId player, HeroSync sync) {
  if (!IsPlayer(player)) return;
  PlayerHeroRow& row = rows[player];
  // Without a hero, the values are derived again from what the row already holds.
  if (hero != nullptr) CopyHero(*hero, row);
  DeriveSchoolLevels(player, row);
  DeriveUnitValues(player, row);
  if (sync == HeroSync::kReset) {
    ResetForBattle(row);
  } else {
    // A lower maximum cuts the mana down: 40 held against a new maximum of 30 leaves 30.
    row.mana = std::min(std::max(row.mana, 0), row.maxMana);
  }

  UnitLogicObject* unit = GetLivingHero(player);
  if (unit == nullptr) return;
  if (sync == HeroSync::kKeepState) {
    // Must be measured before HandToUnit overwrites the old maximum. The wounds are kept, not the
    // hit points: 60 of 80 under a new maximum of 100 becomes 80, while a new maximum of 15 leaves
    // 1, so a falling maximum does not kill the hero.
    const int wounds = unit->record.maxHitPoints - unit->record.hitPoints;
    unit->record.hitPoints = std::max(row.maxHitPoints - wounds, 1);
  }
  HandToUnit(player, row, unit->record);
}

void StorePlayerHeroRows(BattleStateBlock& block) { block.Put(block_place::kHeroRows, rows); }

bool RestorePlayerHeroRows(const BattleStateBlock& block) {
  PerPlayer<PlayerHeroRow> saved;
  block.Get(block_place::kHeroRows, saved);
  // The check runs on a local copy, so one bad row leaves the current table as it was.
  if (!std::ranges::all_of(saved, IsSound)) return false;
  rows = saved;
  return true;
}

}  // namespace kv
