// The counts of a battle: what each side made, lost and destroyed, and what its hero did.

#include "scenario/statistics.h"

#include <algorithm>
#include <initializer_list>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "data/codes.h"
#include "data/sides/availability_table.h"
#include "data/types/type_tables.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "net/authority.h"
#include "scenario/availability.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "world/events/announcements.h"

namespace kv {
namespace {

// The kills must exceed the threshold, so 49 announces the 50th. The step then moves it to 99, for
// the 100th.
constexpr int kFirstHeroKillAnnouncement = 49;
constexpr int kHeroKillAnnouncementStep = 50;

// Indexed by player id. The figures add up over a battle until ResetPlayerStatistics clears them.
PerPlayer<SideStatistics> sides{};
// One threshold is enough, since only the local side's kills are held against it.
int heroKillThreshold = kFirstHeroKillAnnouncement;

using enum TriggerConditionKind;

// The triggers that count these figures look at them again. Every machine keeps the figures, but
// the host alone runs the triggers: elsewhere their actions would be sent once more by each.
void LookAtTriggers(PlayerId side, std::initializer_list<TriggerConditionKind> kinds) {
  if (!HasTriggerManager() || !IsSessionHost()) return;
  TriggerManager& manager = TheTriggerManager();
  const int count = TheTriggerTable().count;
  // Asked again before each trigger, so that once the battle has ended the remaining ones are left
  // alone.
  for (int trigger = 0; trigger < count && !manager.HasBattleEnded(); ++trigger) {
    const TriggerConditionKind kind = TheTriggerTable().records[trigger].condition.kind;
    if (std::ranges::find(kinds, kind) != kinds.end()) {
      manager.EvaluateTriggerConditions(side, trigger);
    }
  }
}

// Guards the arrays by type: of the army types 199 is counted, while 200 and -1 are not.
template <std::size_t N>
bool IsCountedType(int type) {
  return type >= 0 && type < static_cast<int>(N);
}

void Raise(std::int16_t& count) { ++count; }
// A trigger may clear a current count while its units still stand. Their later loss would take it
// below zero, so it stops there.
void Lower(std::int16_t& count) { count = static_cast<std::int16_t>(std::max(count - 1, 0)); }

// The achievements belong to the current hero of this machine, so events of other sides must not
// reach them.
void CountLocalAchievement(PlayerId side, Achievement achievement) {
  if (IsLocalPlayer(side)) ++EditCurrentHero().achievements[achievement];
}

// Both side ids index tables here, so the caller must have checked them. A dragon or titan counts
// in its own figure as well as in the total.
void CountKill(PlayerId side, int type, PlayerId victimSide, bool victimIsHero) {
  ArmyStatisticsRow& row = sides[side].armies;
  CountLocalAchievement(side, Achievement::kUnitsSlain);
  Raise(row.destroyed);
  auto& victims = row.destroyedBySide[victimSide];
  Raise(victims.total);
  if (IsCountedType<kCountedArmyTypes>(type)) {
    Raise(row.destroyedByType[type]);
    Raise(victims.byType[type]);
  }
  const FourCc code = GetArmyTypeAt(type).code;
  if (IsDragon(code)) {
    Raise(row.dragonsKilled);
    CountLocalAchievement(side, Achievement::kDragonsSlain);
  }
  // A titan is told by the second letter of its type's code.
  if (code[1] == 'T') {
    Raise(row.titansKilled);
    CountLocalAchievement(side, Achievement::kTitansSlain);
  }
  if (victimIsHero) CountLocalAchievement(side, Achievement::kHeroesSlain);
}

void UpdateKeepMarkerFor(PlayerId side) {
  if (IsLocalPlayer(side)) UpdateLocalKeepMarker();
}

}  // namespace

const SideStatistics& GetSideStatistics(PlayerId side) { return EditSideStatistics(side); }

// An id that is no player leads to the neutral row, which keeps the index inside the table.
// Whoever writes through it then changes the neutral figures.
SideStatistics& EditSideStatistics(PlayerId side) {
  return sides[IsPlayer(side) ? side : kNeutralPlayer];
}

void ResetPlayerStatistics() {
  heroKillThreshold = kFirstHeroKillAnnouncement;
  SetCountTrackingFlagA(false);
  SetCountTrackingFlagB(false);
  sides = {};
  for (PlayerId side = 0; side < kPlayerCount; ++side) {
    SetSideOut(side, false);
    // Only these three counts are cleared; the rest of the hero's row is kept.
    PlayerHeroRow& row = EditPlayerHeroRow(side);
    row.kills = row.deeds = row.spellsCast = 0;
  }
  BuildAvailabilityLists(GetSideRace(GetLocalPlayer()));
}

void RecordPlayerEvent(PlayerId side, PlayerEvent event) {
  // A side that is absent or out counts nothing here, whereas the unit and building events do not
  // ask about either.
  if (!IsBattleMode() || !IsPlayer(side) || !IsSidePresent(side) || IsSideOut(side)) return;
  PlayerHeroRow& row = EditPlayerHeroRow(side);
  switch (event) {
    case PlayerEvent::kKillByHero:
      ++row.kills;
      if (IsLocalPlayer(side) && row.kills > heroKillThreshold) {
        PlaySystemAnnouncement(Announcement::kHeroKillStreak);
        heroKillThreshold += kHeroKillAnnouncementStep;
      }
      break;
    case PlayerEvent::kHeroDeed: ++row.deeds; break;
    // A hero's spells go to the hero's row and other spells to the side's figures, but both feed
    // the same achievement.
    case PlayerEvent::kHeroSpell:
      ++row.spellsCast;
      CountLocalAchievement(side, Achievement::kSpellsCast);
      break;
    case PlayerEvent::kEnemyHeroKilled: Raise(sides[side].heroesKilled); break;
    case PlayerEvent::kSpellCast:
      Raise(sides[side].spellsCast);
      CountLocalAchievement(side, Achievement::kSpellsCast);
      break;
    case PlayerEvent::kConversion: Raise(sides[side].conversions); break;
  }
  // One list serves all the events, so triggers may be evaluated whose figure has not changed.
  LookAtTriggers(side,
                 {kBuildingCount, kArmyCount, kArmyKillsOfType, kKillsOfSide, kConversionCount});
}

// The side is the one whose figures change: the killer for kKilled, the loser for kLost. A kill
// leaves the victim's own losses and current count alone; those need a kLost event.
void RecordUnitEvent(int type, UnitEvent event, PlayerId side, PlayerId victimSide,
                     bool victimIsHero) {
  if (!IsBattleMode() || !IsPlayer(side)) return;
  ArmyStatisticsRow& row = sides[side].armies;
  const bool counted = IsCountedType<kCountedArmyTypes>(type);
  switch (event) {
    case UnitEvent::kCreated:
      Raise(row.gained);
      if (counted) {
        Raise(row.gainedByType[type]);
        Raise(row.currentByType[type]);
      }
      break;
    case UnitEvent::kKilled:
      // The victim's side is about to be used as an index. Nothing has been counted yet, so the
      // triggers are not looked at either.
      if (!IsPlayer(victimSide)) return;
      // Killing its own units adds nothing to a side's kills, yet the triggers are still looked
      // at.
      if (side == victimSide) break;
      CountKill(side, type, victimSide, victimIsHero);
      break;
    case UnitEvent::kLost:
      Raise(row.lost);
      if (counted) Lower(row.currentByType[type]);
      break;
  }
  LookAtTriggers(side, {kArmyCount, kArmyKillsOfType, kKillsOfSide});
}

void RecordBuildingEvent(int type, BuildingEvent event, PlayerId side, PlayerId victimSide,
                         bool isMine) {
  if (!IsBattleMode() || !IsPlayer(side)) return;
  BuildingStatisticsRow& row = sides[side].buildings;
  const bool counted = IsCountedType<kCountedBuildingTypes>(type);
  // Leaves the total alone, so a case that means one more building must raise gained itself.
  const auto gainType = [&] {
    if (!counted) return;
    Raise(row.gainedByType[type]);
    Raise(row.currentByType[type]);
  };
  switch (event) {
    case BuildingEvent::kLost:
      Raise(row.lost);
      if (counted) Lower(row.currentByType[type]);
      UpdateKeepMarkerFor(side);
      break;
    case BuildingEvent::kGained:
      Raise(row.gained);
      gainType();
      UpdateKeepMarkerFor(side);
      break;
    case BuildingEvent::kDestroyed: {
      if (!IsPlayer(victimSide)) return;
      auto& victims = row.destroyedBySide[victimSide];
      if (counted) {
        Raise(row.destroyedByType[type]);
        Raise(victims.byType[type]);
      }
      // The type counts above take in a side's own buildings, the totals do not: razing its own
      // type 5 raises destroyedByType[5] but not destroyed.
      if (side != victimSide) {
        Raise(row.destroyed);
        Raise(victims.total);
      }
      break;
    }
    // An upgrade raises the counts of the type, but it is no further building, so gained stays.
    case BuildingEvent::kUpgraded:
      gainType();
      UpdateKeepMarkerFor(side);
      break;
    case BuildingEvent::kConverted:
      // The same count that RecordPlayerEvent raises for kConversion.
      Raise(sides[side].conversions);
      // Any other building that changes hands is counted as gained by the event that follows;
      // counted here as well, one building taken would show as two.
      if (isMine) {
        Raise(row.gained);
        gainType();
      }
      // Not limited to the local side's events, as the building may have been taken from the local
      // player.
      UpdateLocalKeepMarker();
      break;
  }
  LookAtTriggers(side, {kBuildingCount, kRazedOfType, kRazedOfSide, kConversionCount});
}

// Unlike the events above, this does not ask for a battle and lets no trigger look. A side that is
// absent or out is passed over.
void AddPlayerStatistic(PlayerId side, Resource resource, bool received, int amount) {
  if (!IsPlayer(side) || !IsSidePresent(side) || IsSideOut(side)) return;
  ResourceStatisticsRow& row = sides[side].resources;
  (received ? row.received : row.spent)[resource] += amount;
}

}  // namespace kv
