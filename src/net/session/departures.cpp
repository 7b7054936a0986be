#include "net/session/departures.h"

#include "ai/ai_players.h"
#include "battle/battle_end.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/text/game_text.h"
#include "frontend/game_setup.h"
#include "frontend/setup_protocol.h"
#include "heroes/screens/retinue_screens.h"
#include "net/authority.h"
#include "net/dispatch.h"
#include "net/handlers/sides.h"
#include "net/messages/buildings.h"
#include "net/messages/combat.h"
#include "net/messages/session.h"
#include "net/messages/sides.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "net/session/ready_marks.h"
#include "net/session/start_barrier.h"
#include "panels/game_panel.h"
#include "panels/picture_panel.h"
#include "scenario/statistics.h"
#include "scenario/victory.h"
#include "world/objects/object_manager.h"
#include "world/objects/player_passes.h"

namespace kv {
namespace {

constexpr TextId kPlayerLeftText{237};
constexpr int kPlayerLeftBannerTime = 4;  // In units of 18 frames.
constexpr int kStandInComputerLevel = 3;

// Before the first tick, a game cannot go on without the machine that started it.
bool IsBattleUnderWay() {
  return IsBattleStartComplete() && !IsWaitScreenOpen() && !IsRetinueScreenRecruiting();
}

void AnnounceDeparture(const DepartedPlayer& player) {
  if (!IsSide(player.side) || !HasGameViewOverlays()) return;
  GameViewOverlays& overlays = TheGameViewOverlays();
  overlays.SetOverlayMessageText(
      FormatGameString(kPlayerLeftText, player.name).substr(0, kShortTextLength), player.side);
  overlays.ShowOverlayMessage(BannerKind::kLower, kPlayerLeftBannerTime,
                              GetSideSlot(player.side).colour, player.side);
}

// The side plays on under a computer player; only the host runs one.
void HandOverToComputer(PlayerId side) {
  SetComputerPlayer(side, true);
  EditSideSlot(side).computerLevel = kStandInComputerLevel;
  if (IsSessionHost()) CreateAiPlayerForSlot(side);
}

bool IsLeftBehind(PlayerId owner) {
  return owner != kNeutralPlayer && !IsComputerPlayer(owner) && !IsSideInPlay(owner);
}

}  // namespace

void HandlePlayerLeft(const DepartedPlayer& player) {
  NetSession& session = TheNetSession();
  // Without its host the set-up cannot go on; otherwise it frees the leaver's row.
  if (IsNetworkSetupActive() && !session.IsGameInProgress()) {
    if (player.position == 0) return HandleLeaveSetupMessage();
    return ClearRemoteSlotAnswers(player.position);
  }
  if (IsGameSetupScreenOpen() || !session.IsGameInProgress()) return;

  if (player.position == 0 && !IsBattleUnderWay()) return RequestStartAbort(true);

  const PlayerId side = player.side;
  const bool known = IsSide(side);
  const bool wasOut = known && IsSideOut(side);
  AnnounceDeparture(player);
  if (known && !wasOut) HandOverToComputer(side);

  // The session has closed the gap already, so the machine now at the host's position may be this
  // one, which then clears up in the host's place.
  const bool clearsUp =
      IsSessionHost() || session.GetHostPosition() == session.GetLocalPlayerSlot();
  if (known && wasOut && clearsUp && HasBattleWorld()) ReportPlayerObjects(side);

  if (known && !IsBattleStartComplete()) {
    RemovePlayerFromGame(side);
  } else if (known && IsWaitScreenOpen()) {
    CompleteSlotHandshake(side);
  }
  RemoveReadyEntry(player.position);
}

void HandlePlayerDroppedMessage(PlayerId side) {
  if (IsSide(side)) HandOverToComputer(side);
}

void AnnounceNewHost() {
  if (IsGameSetupScreenOpen() || IsNetworkSetupActive()) return SendGameMessage(HostLostMessage{});
  if (!TheNetSession().IsGameInProgress() || !HasBattleWorld()) return;
  if (IsBattleDecided()) {
    const GamePanel* open = HasMapView() ? TheMapView().GetOpenGameDialog() : nullptr;
    if (open && open->GetGameDialogKind() == GamePanelKind::kPicture) ClosePicturePanel();
    return;
  }
  // Stamps from the old host's clock would hide the new host's changes.
  ResetPlayersObjectStates();
  TheObjectManager().RecomputeNextObjectIds();
  CreateAiPlayersSet();
}

void HandleNewHostMessage(const NewHostMessage& message) {
  NetSession& session = TheNetSession();
  const bool becomingHost = session.GetLocalPlayerSlot() == message.position;
  session.SetSideAtPosition(0, session.GetSideAtPosition(message.position));
  ResetPlayersObjectStates();
  if (!becomingHost || !HasBattleWorld()) return;

  // What the sides that have gone leave behind disappears, or passes to the neutral side.
  for (PlayerId owner = 0; owner < kSideCount; ++owner) {
    if (!IsLeftBehind(owner)) continue;
    std::vector<ObjectId> units;
    std::vector<ObjectId> buildings;
    // Collected first, since each send may change the lists.
    for (LogicObjectBase& object : ObjectsOf(owner)) {
      if (object.GetKind() == ObjectKind::kUnit) units.push_back(object.GetObjectId());
      if (object.GetKind() == ObjectKind::kBuilding) buildings.push_back(object.GetObjectId());
    }
    for (const ObjectId unit : units) {
      SendGameMessage(RemoveRequest{.object = unit, .owner = owner, .hostDecides = true});
    }
    for (const ObjectId building : buildings) {
      BuildingTransferMessage transfer{.newOwner = kNeutralPlayer, .everyMachineActs = true};
      transfer.buildings.Add(building);
      SendGameMessage(transfer);
    }
  }
}

void HandlePlayerNameMessage(const PlayerNameMessage& message) {
  SetPlayerName(message.side, message.name.View());
}

void HandleResourceStatsMessage(const ResourceStatsMessage& message) {
  if (!IsSideInPlay(message.side)) return;
  for (const Resource resource : kAllResources) {
    const int amount = message.amounts[resource];
    if (amount != 0) AddPlayerStatistic(message.side, resource, message.gained, amount);
  }
}

}  // namespace kv
