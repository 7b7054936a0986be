/*
 * Gives units experience, celebrates new levels and announces a fallen unit's drop.
 * AddUnitExperience is the way in, and it splits by kind: a hero's gain goes to the player's hero
 * row, and for the local player to the current hero's record too, while other units learn in their
 * own record. GetUnitLevel and GetUnitExperience follow the same split, but take the row only for
 * the unit that is its side's hero.
 */
#include "world/units/experience.h"

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/text/game_text.h"
#include "data/effects/effect_spawning.h"
#include "data/experience.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "net/authority.h"
#include "net/messages/items.h"
#include "net/send.h"
#include "sprites/objects/unit_map_object.h"
#include "world/combat/unit_damage.h"
#include "world/combat/unit_death.h"
#include "world/events/pictures.h"
#include "world/events/sounds.h"
#include "world/rate_limiter.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

constexpr TextId kLevelGainedText{1109};

// No unit learns more than this from one deed.
constexpr int kMostExperienceAtOnce = 20'000;
// A new level heals the unit by up to this much.
constexpr int kLevelHealing = 100;

RateLimiter levelSound{500};

// Being a hero is not enough: one that isn't the unit registered for its owner is read from its
// own record.
bool IsSideHero(const UnitLogicObject& unit) {
  return unit.IsHero() && GetHeroUnit(unit.GetObjectOwner()) == &unit;
}

void AddHeroExperience(UnitLogicObject& hero, int amount) {
  const PlayerId owner = hero.GetObjectOwner();
  const bool local = IsLocalPlayer(owner);
  // Checked before the row is touched, so a locked hero gains in neither place.
  if (local && GetCurrentHero().experienceLocked) return;
  PlayerHeroRow& row = EditPlayerHeroRow(owner);
  row.experience += amount;
  if (!local) return;
  HeroRecord& record = EditCurrentHero();
  // The row already has the plain amount, so it gets it once more, while the record gets it
  // doubled: 100 points add 200 to both.
  if (record.mode == HeroMode::kLostOnDeath) {
    row.experience += amount;  // A hero with one life learns twice as fast.
    amount *= 2;
  }
  record.experience += amount;
  InvalidatePanelSection(PanelSection::kHero);
  InvalidatePanelSection(PanelSection::kInfo);
}

void CelebrateLevel(UnitLogicObject& unit) {
  if (!unit.HasDisplayObject()) return;
  const Cell tile = unit.GetObjectCell();
  // The sparkle and the sound are for the owner, and only with the tile in view; the text and the
  // healing below happen regardless.
  if (IsLocalPlayer(unit.GetObjectOwner()) && HasMapView() && TheMapView().IsInMapViewport(tile)) {
    SpawnEffectAtUnit(unit, "EZ12"_cc, {.rowOffset = -1});
    SpawnEffectAtUnit(unit, "EZ57"_cc, {.rowOffset = 1});
    if (levelSound.Allow()) PlaySoundAtTile("GainedLevel.wav", tile);
  }
  // Levels are stored from 0 and shown from 1, so a stored 4 reads as 5.
  ShowTextOverUnit(unit, FormatGameString(kLevelGainedText, unit.record.level + 1),
                   FloatingTextKind::kLevel);
  const int maximum = unit.GetMaxHitPoints();
  if (unit.GetHitPoints() < maximum) {
    // At 200 of 250 hit points the unit gains 50; at 100 of 250 it gains the full 100.
    HealUnitBy(unit, std::min(kLevelHealing, maximum - unit.GetHitPoints()));
  }
}

}  // namespace

int GetUnitLevel(const UnitLogicObject& unit) {
  return IsSideHero(unit) ? GetPlayerHeroRow(unit.GetObjectOwner()).level : unit.record.level;
}

// Every five levels make a rank; the first four levels are rank 1.
int GetUnitRankFromLevel(const UnitLogicObject& unit) { return (GetUnitLevel(unit) + 1) / 5 + 1; }

int GetUnitExperience(const UnitLogicObject& unit) {
  return IsSideHero(unit) ? GetPlayerHeroRow(unit.GetObjectOwner()).experience
                          : unit.record.experience;
}

void AddUnitExperience(UnitLogicObject& unit, int amount) {
  // Heroes leave here, so neither the limit on one deed nor the celebration below applies to them.
  if (unit.IsHero()) {
    AddHeroExperience(unit, amount);
    return;
  }
  const FourCc code = unit.HasDisplayObject() ? unit.GetObjectCode() : FourCc{};
  // A unit without a display object has no code to judge by and learns nothing.
  if (!code || (code[1] == 'T' && code[3] == 'X')) return;  // Titans are as strong as they get.
  const int levels = GainUnitRecordExperience(unit.record, std::min(amount, kMostExperienceAtOnce));
  // Several levels gained at once are celebrated, and healed for, only once.
  if (levels > 0) CelebrateLevel(unit);
  // Sent even without a new level, since the experience itself has changed.
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kUnitChanged, unit.GetObjectOwner(),
                                unit.GetObjectId());
}

void SendUnitFallMessage(const UnitLogicObject& unit) {
  // Only the machine that runs the unit sends this, so that one fall isn't announced by several.
  // The cell comes from the display object, hence the second test.
  if (!IsUnitRunHere(unit) || !unit.HasDisplayObject()) return;
  if (unit.IsHero() && IsLocalPlayer(unit.GetObjectOwner())) RefreshPanelForSelection(true);
  // Only a hero's fall names a player; for other units the message carries just the cell.
  SendGameMessage(DropItemsMessage{.player = unit.IsHero() ? unit.GetObjectOwner() : kNoPlayer,
                                   .cell = unit.GetObjectCell()});
}

}  // namespace kv
