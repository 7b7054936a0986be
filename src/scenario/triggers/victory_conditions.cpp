// The condition kinds that decide a battle: who is beaten, who leads when time is up, and who is
// first to a goal.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "core/text/game_text.h"
#include "data/types/building_table.h"
#include "net/messages/sides.h"
#include "net/messages/triggers.h"
#include "net/send.h"
#include "scenario/statistics.h"
#include "scenario/triggers/trigger_check.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/victory.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

constexpr int kOvertimeSeconds = 300;
constexpr int kSiteCount = 6;
constexpr int kFirstSiteName = 288;
constexpr std::size_t kSiteNameLength = 79;
constexpr int kTopKeepLevel = 4;

// The local side's result is handled on this machine; another side's goes out as a message
// instead.
void ReportResult(PlayerId side, bool won) {
  if (IsLocalPlayer(side)) {
    ReportLocalSideResult(won);
  } else {
    SendGameMessage(SideEndMessage{.side = side, .won = won});
  }
}

// The survival test: what keeps a side in the battle. A hero keeps it there wherever it stands,
// stowed or not, but only while it lives: its body lies on the field for half a minute, and the
// side it led is beaten when it falls.
bool IsActiveForceOf(const LogicObjectBase& object, PlayerId side) {
  if (const auto* unit = ObjectAs<UnitLogicObject>(&object)) {
    if (unit->IsHero()) return unit->IsObjectAlive() && !unit->IsDying();
    // Any other unit counts through its owner, which must be allied with the side and not neutral.
    // Unlike a hero, it does not count while stowed.
    return unit->IsObjectAlive() && !unit->IsDying() && unit->GetObjectOwner() != kNeutralPlayer &&
           AreAllied(unit->GetObjectOwner(), side) && !unit->IsObjectStowed();
  }
  if (const auto* building = ObjectAs<BuildingLogicObject>(&object)) {
    return GetBuildingTargetRaceFlag(building->typeIndex, side);
  }
  return false;
}

// One rule for RunElimination. `own` is true when the side being checked is itself tested and
// false when a rival is, so a rule can ask more of one than of the other.
struct Elimination {
  bool (*qualifies)(const LogicObjectBase& object, PlayerId of, bool own);
  bool decidesLocalBattle;
};

bool SideHas(PlayerId side, const Elimination& rule, bool own) {
  for (const LogicObjectBase& object : ObjectsOf(side)) {
    if (rule.qualifies(object, side, own)) return true;
  }
  return false;
}

// Asks only whether the hero is alive. The test in IsActiveForceOf also turns down a hero that is
// dying.
bool HasLivingHero(PlayerId side) {
  const UnitLogicObject* hero = GetHeroUnit(side);
  return hero && hero->IsObjectAlive();
}

// Reports a loss once the checked side has nothing that qualifies, and a win once no side in play
// outside its alliance has anything. With side 0 checked, side 1 its ally and side 2 empty, side
// 1's forces do not hold up the win, so side 0 wins. If side 2 still has one qualifying object,
// nothing is reported and the battle goes on.
void RunElimination(const TriggerCheck& check, const Elimination& rule) {
  bool allWon = true;
  for (PlayerId other = 0; other < kSideCount; ++other) {
    if (!IsSideInPlay(other)) continue;
    if (other == check.side) {
      if (SideHas(other, rule, true)) continue;
      // Clearing this before the break keeps a beaten side from also being reported as the winner
      // below.
      allWon = false;
      ReportResult(check.side, false);
      if (rule.decidesLocalBattle && IsLocalPlayer(check.side)) SetBattleDecided(true);
      break;
    }
    if (SideHas(other, rule, false) && !AreAllied(check.side, other)) allWon = false;
  }
  if (allWon) ReportResult(check.side, true);
}

// The timed victory rules wait for their time, and for a countdown to run out.
bool IsGuarded(const TriggerCheck& check) {
  // A record with time 600 is held back at 599 seconds and let through at 600, provided no
  // countdown is running.
  return check.manager.GetElapsedTriggerSeconds() < check.record.time ||
         (HasMapView() && TheMapView().IsCountdownRunning());
}

// The side with the highest total wins; a tie plays on for five more minutes.
void RunLeaderRule(const TriggerCheck& check, int (*total)(PlayerId side)) {
  if (IsGuarded(check)) return;
  std::optional<PlayerId> best;
  // Starting below zero lets a side with a total of 0 lead.
  int bestTotal = -1;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    // The strict comparison keeps the lowest-numbered of equal sides. With totals 4, 7 and 7, side
    // 1 is best, and the loop below then finds side 2 level with it and asks for overtime instead
    // of giving a result.
    if (!IsSideOut(side) && total(side) > bestTotal) {
      best = side;
      bestTotal = total(side);
    }
  }
  if (best) {
    for (PlayerId side = 0; side < kPlayerCount; ++side) {
      if (side != *best && !IsSideOut(side) && total(side) == bestTotal) {
        SendGameMessage(OvertimeMessage{.seconds = kOvertimeSeconds, .trigger = check.index});
        return;
      }
    }
  }
  // If every side is out, `best` is empty and equals no side, so the checked side is reported as
  // beaten.
  ReportResult(check.side, best == check.side);
}

// Whether a building of that name stands with the side or with one of its allies.
bool IsSiteHeld(const std::string& name, PlayerId side) {
  for (PlayerId owner = 0; owner < kSideCount; ++owner) {
    if (!IsSidePresent(owner)) continue;
    for (const BuildingLogicObject& building : BuildingsOf(owner)) {
      if (building.record.name.View() == name && AreAllied(building.GetObjectOwner(), side)) {
        return true;
      }
    }
  }
  return false;
}

// Only the checked side is reported, so each side learns its result from its own check. An ally of
// the winner gets a loss here, since alliances are not looked at.
void DecideByFirst(const TriggerCheck& check, PlayerId winner) {
  ReportResult(check.side, winner == check.side);
}

}  // namespace

// Has no starting time, and is the only elimination rule here that also marks the battle as
// decided when the local side loses.
void Conquest(TriggerCheck& check) {
  RunElimination(check, {[](const LogicObjectBase& object, PlayerId of, bool) {
                           return IsActiveForceOf(object, of);
                         },
                         true});
}

// Resource buildings do not keep the checked side in, but they do count for a rival. A side left
// with one of them is beaten by its own check, while it still holds up a win in another side's
// check.
void DestroyBuildings(TriggerCheck& check) {
  if (IsGuarded(check)) return;
  RunElimination(check, {[](const LogicObjectBase& object, PlayerId, bool own) {
                           const auto* building = ObjectAs<BuildingLogicObject>(&object);
                           return building && (!own || !IsResourceBuilding(*building));
                         },
                         false});
}

// A unit that is still listed but no longer alive counts for a rival, not for the checked side.
void DestroyUnits(TriggerCheck& check) {
  if (IsGuarded(check)) return;
  RunElimination(check, {[](const LogicObjectBase& object, PlayerId, bool own) {
                           const auto* unit = ObjectAs<UnitLogicObject>(&object);
                           return unit && (!own || unit->IsObjectAlive());
                         },
                         false});
}

void KillHeroes(TriggerCheck& check) {
  RunElimination(check, {[](const LogicObjectBase& object, PlayerId of, bool) {
                           // The walk over the side's objects can match only its hero, so a side
                           // without one has nothing that qualifies.
                           return GetHeroUnit(of) == &object && HasLivingHero(of);
                         },
                         false});
}

void DestroyKeeps(TriggerCheck& check) {
  if (IsGuarded(check)) return;
  RunElimination(check, {[](const LogicObjectBase& object, PlayerId, bool) {
                           const auto* building = ObjectAs<BuildingLogicObject>(&object);
                           return building && IsKeepBuilding(*building);
                         },
                         false});
}

void MostRazed(TriggerCheck& check) {
  RunLeaderRule(check,
                [](PlayerId side) -> int { return GetSideStatistics(side).buildings.destroyed; });
}

void MostKills(TriggerCheck& check) {
  RunLeaderRule(check,
                [](PlayerId side) -> int { return GetSideStatistics(side).armies.destroyed; });
}

// Sides are searched in number order and the first top keep found settles it, so if two sides get
// there in the same step the lower number wins.
void UpgradeKeep(TriggerCheck& check) {
  for (PlayerId side = 0; side < kSideCount; ++side) {
    for (const BuildingLogicObject& building : BuildingsOf(side)) {
      if (IsKeepBuilding(building) && GetBuildingDigitA(building.typeIndex) == kTopKeepLevel) {
        DecideByFirst(check, building.GetObjectOwner());
        return;
      }
    }
  }
}

void AmassResources(TriggerCheck& check) {
  for (PlayerId side = 0; side < kSideCount; ++side) {
    // If sides 1 and 3 both have enough, side 1 is the winner, and side 3's own check reports a
    // loss.
    if (HasAtLeast(GetSideSlot(side).stock, check.Value())) {
      DecideByFirst(check, side);
      return;
    }
  }
}

// Can only lose the battle for the side, never win it. The name is kept in the trigger's first
// action. The first match in the side's list settles the matter: a living unit or a listed
// building passes, and a dead unit loses even if a namesake lives.
void NamedMustSurvive(TriggerCheck& check) {
  if (!IsSideInPlay(check.side)) return;
  const std::string_view name = check.record.actions[0].name;
  for (const LogicObjectBase& object : ObjectsOf(check.side)) {
    if (const auto* unit = ObjectAs<UnitLogicObject>(&object)) {
      if (unit->record.name.IsEmpty() || unit->GetObjectOwner() != check.side ||
          unit->record.name.View() != name) {
        continue;
      }
      if (!unit->IsObjectAlive()) ReportResult(check.side, false);
      return;
    }
    if (const auto* building = ObjectAs<BuildingLogicObject>(&object)) {
      if (!building->record.name.IsEmpty() && building->record.name.View() == name) return;
    }
  }
  // Nothing of that name is left in the list, which counts as lost.
  ReportResult(check.side, false);
}

// Each side, with its allies, must hold a building of every flag's name.
void HoldNamedSites(TriggerCheck&) {
  // The names array has six places, so a larger flag count is cut to fit.
  const int sites = std::min(TheBattle().flagCount, kSiteCount);
  std::array<std::string, kSiteCount> names;
  for (int j = 0; j < sites; ++j)
    names[j] = GetGameString(TextId{kFirstSiteName + j}, kSiteNameLength);

  std::optional<PlayerId> winner;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (!IsSidePresent(side)) continue;
    bool holdsAll = true;
    for (int j = 0; j < sites && holdsAll; ++j) holdsAll = IsSiteHeld(names[j], side);
    if (!holdsAll) continue;
    // The local player comes before any other holder. If sides 0 and 2 are allies that hold
    // everything and 2 is local, 2 replaces 0 as the winner.
    if (IsLocalPlayer(side)) {
      winner = side;
      break;
    }
    if (!winner) winner = side;
  }
  if (!winner) return;
  if (IsLocalPlayer(*winner)) ReportLocalSideResult(true);
  // Sent for a local winner as well, unlike in ReportResult, which does one or the other.
  SendGameMessage(SideEndMessage{.side = *winner, .won = true});
}

}  // namespace kv
