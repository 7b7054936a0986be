/*
 * Gives the local player's hero a level during a battle once its experience is enough.
 * TakeHeroLevelInBattle updates the hero record first, copies the new figures into the battle's
 * row for that side, sends the summary, and then heals and celebrates. One call grants one level,
 * and levelUpPending bars another while it is set.
 */
#include "heroes/battle_level_up.h"

#include <cstdint>

#include "battle/battle_state.h"
#include "core/text/game_text.h"
#include "data/effects/effect_spawning.h"
#include "data/experience.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/spell_cast.h"
#include "net/handlers/sides.h"
#include "net/send.h"
#include "scenario/game_options_block.h"
#include "world/events/pictures.h"
#include "world/events/sounds.h"
#include "world/objects/floating_text.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kLevelWithoutThreshold = 999;
constexpr std::string_view kLevelUpSound = "HeroLevelUp.wav";
constexpr TextId kNewLevelText{1109};
constexpr int kNewLevelTextTime = 1000;
constexpr FourCc kHealingEffect = "EZ12"_cc;
constexpr FourCc kLevelEffect = "EZ57"_cc;
constexpr int kHealingEffectNumber = 3;
constexpr int kHealingSound = 11;

bool MayTakeLevel(const HeroRecord& hero) {
  // A lent hero, one with locked experience and one whose last level is still pending are all
  // refused.
  if (hero.temporary || hero.experienceLocked || hero.levelUpPending) return false;
  if (HasBattleRule(BattleRule::kStandardHeroes) || hero.level >= kLevelWithoutThreshold) {
    return false;
  }
  // Looks up the threshold of the level to be gained: a hero of level 4 needs the experience for
  // level 5.
  return hero.experience >= GetHeroLevelExperience(hero.level + 1);
}

// The new level makes the hero whole: the host hears of the missing health like a potion's, and
// tells every machine.
void RequestFullHealth(const UnitLogicObject& hero) {
  const int missing = hero.GetMaxHitPoints() - hero.GetHitPoints();
  if (missing <= 0) return;
  SpellCastRequest request{.caster = hero.GetObjectId(),
                           .casterOwner = hero.GetObjectOwner(),
                           .unresolved = true,
                           .kind = SpellRequestKind::kHeal,
                           .effectNumber = kHealingEffectNumber,
                           .sound = kHealingSound,
                           .targetCount = 1,
                           .casterEffect = kHealingEffect};
  // The hero is both caster and sole target.
  request.targets[0] = {.owner = hero.GetObjectOwner(), .id = hero.GetObjectId()};
  request.values[0] = static_cast<std::int16_t>(missing);
  request.values[1] = 1;  // Not a spell of the hero's own, for its counters.
  SendGameMessage(request, kToHost);
}

void CelebrateLevel(UnitLogicObject& hero, int level) {
  // Comes before the display test, because the healing is due even when there is nothing to draw.
  RequestFullHealth(hero);
  if (!hero.HasDisplayObject()) return;
  // Aboard a transport or in a garrison the effect is left out, but the text is still shown.
  if (!hero.embarked && !hero.inGarrison) SpawnEffectAtUnit(hero, kLevelEffect);
  ShowTextOverUnit(hero, FormatGameString(kNewLevelText, level), FloatingTextKind::kLevel,
                   kNewLevelTextTime);
}

}  // namespace

bool TakeHeroLevelInBattle() {
  HeroRecord& hero = EditCurrentHero();
  const PlayerId side = GetLocalPlayer();
  // A hero kept out of this battle learns nothing in it; its levels wait for the pages after it.
  UnitLogicObject* unit = GetHeroUnit(side);
  if (unit == nullptr || !MayTakeLevel(hero)) return false;
  PlayerHeroRow& row = EditPlayerHeroRow(side);
  // Must come before the level is raised. For a hero of level 4 the start is the threshold of 5,
  // and after the increment the next one is that of 6.
  row.levelStartExperience = GetHeroLevelExperience(hero.level + 1);
  hero.levelUpPending = true;
  ++hero.level;
  hero.nextLevelExperience = GetHeroLevelExperience(hero.level + 1);
  ++hero.skillPoints;
  ++hero.attributePoints;
  row.level = hero.level;
  row.nextLevelExperience = hero.nextLevelExperience;

  PlayFlatSound(kLevelUpSound);
  // Sent only after the row holds the new level and threshold.
  SendPlayerSummaryMessage(side);
  // A dead hero keeps the level and its points but is neither healed nor celebrated.
  if (unit->IsObjectAlive()) CelebrateLevel(*unit, hero.level);
  return true;
}

bool IsHeroLevelUpPending() { return GetCurrentHero().levelUpPending; }

}  // namespace kv
