// Single events that every machine carries out alike: a side gives up, a trigger changes a side's
// computer player or its score, and an object is stowed away or loses places.

#include <algorithm>

#include "battle/battle_state.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/text/game_text.h"
#include "net/handlers/garrisons.h"
#include "net/handlers/sides.h"
#include "net/object_sync.h"
#include "world/buildings/building.h"
#include "world/events/announcements.h"
#include "world/objects/logic_object.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr TextId kResignedText{404};
constexpr int kResignedBannerTime = 3;  // In units of 18 frames.

// Whether an enemy of the local player is still in the game besides the one that has gone.
bool IsEnemyLeft(PlayerId gone) {
  const PlayerId local = GetLocalPlayer();
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (side == local || side == gone || !IsSideInPlay(side)) continue;
    if (!AreAllied(side, local)) return true;
  }
  return false;
}

void SetScore(PlayerId side, SideScore score) {
  if (!HasMapView()) return;
  TheMapView().SetSideScore(side, score);
  TheMapView().InvalidateScoreBoxes();
}

}  // namespace

void HandleResignMessage(const ResignMessage& message) {
  const PlayerId side = message.side;
  SetSideOut(side, true);
  if (HasMapView())
    SetScore(side, {.shown = false, .score = TheMapView().GetSideScore(side).score});
  if (HasGameViewOverlays()) {
    GameViewOverlays& overlays = TheGameViewOverlays();
    overlays.SetOverlayMessageText(
        FormatGameString(kResignedText, GetPlayerName(side)).substr(0, kShortTextLength), side);
    overlays.ShowOverlayMessage(BannerKind::kLower, kResignedBannerTime, GetSideSlot(side).colour,
                                side);
  }
  if (IsLocalPlayer(side) || AreAllied(side, GetLocalPlayer()) || !IsEnemyLeft(side)) return;
  PlaySystemAnnouncement(Announcement::kEnemyDefeated);
}

void HandleComputerLevelMessage(const ComputerLevelMessage& message) {
  if (IsSidePresent(message.side)) EditSideSlot(message.side).computerLevel = message.level;
}

void HandleScoreBoxMessage(const ScoreBoxMessage& message) {
  if (!IsSidePresent(message.side) || !HasMapView()) return;
  SideScore score = TheMapView().GetSideScore(message.side);
  using enum ScoreBoxMessage::Operation;
  switch (message.operation) {
    case kHide: score.shown = false; break;
    case kShow: score.shown = true; break;
    case kAdd: score.score += message.value; break;
    case kSet: score.score = message.value; break;
  }
  SetScore(message.side, score);
}

void HandleUnitStowMessage(const UnitStowMessage& message) {
  LogicObjectBase* object = FindKnownObject(message.unit);
  if (object == nullptr) return;
  if (!message.restore) {
    if (!object->IsObjectStowed()) object->Stow();
    return;
  }
  if (object->IsObjectStowed()) object->Unstow(message.cell);
  if (UnitLogicObject* unit = AsUnit(object)) unit->SetUnitEmbarked(false);
}

// Lowers the count of a building's garrison; who is inside stays listed.
void HandlePassengerLimitMessage(const PassengerLimitMessage& message) {
  BuildingLogicObject* building = AsBuilding(FindKnownObject(message.object));
  if (building == nullptr) return;
  Garrison& garrison = building->garrison;
  garrison.count = std::min(garrison.count, message.limit);
}

}  // namespace kv
