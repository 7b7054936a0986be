// What a trigger that fires on the host changes for everybody, and how a battle ends for the sides
// that hear of a win or a loss.

#include "net/handlers/triggers.h"

#include <optional>
#include <string>
#include <tuple>

#include "audio/sound_system.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/fog_of_war.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "battleview/minimap/minimap.h"
#include "core/text/game_text.h"
#include "data/sides/side_resources.h"
#include "data/types/type_tables.h"
#include "heroes/hero_rows.h"
#include "net/authority.h"
#include "net/handlers/sides.h"
#include "net/object_sync.h"
#include "panels/game_panel.h"
#include "panels/tutorial_panel.h"
#include "platform/platform.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "scenario/victory.h"
#include "sprites/objects/scenery_map_object.h"
#include "world/events/announcements.h"
#include "world/objects/display_pools.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_pools.h"
#include "world/objects/player_passes.h"
#include "world/objects/scenery.h"
#include "world/units/mana.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Applies trigger, weather and side-end messages to the battle on this machine, one function per
// message, each reached through the route table. The handlers keep no state of their own: they
// work on the shared map view, overlays, command panel, fog and trigger manager, and ask whether
// each of these exists before using it. Messages meant for one side return early on the machines
// of the others. A side's end goes to EndGameHere or LoseHere when it settles the battle here, and
// otherwise to AnnounceSideLost before the side is marked out.
constexpr TextId kSideLostText{192};
constexpr TextId kOvertimeText{367};
constexpr int kSideLostBannerTime = 3;  // In units of 18 frames.
// Same unit: 5 × 18 = 90 frames, against 54 for the lost side's banner.
constexpr int kOvertimeBannerTime = 5;
constexpr int kPanStepMs = 40;
constexpr std::string_view kTextChime = "Bing.wav";

void CloseOpenPanel() {
  if (HasMapView() && TheMapView().GetOpenGameDialog() != nullptr) TheMapView().CloseMapViewPanel();
}

void ResetCommandPanel() {
  if (!HasCommandPanel()) return;
  SetCommandPanelValue(GetSelectionKind());
  RefreshCommandPanel();
}

// The battle is over for this machine, whichever way it went.
void EndGameHere(bool won) {
  SetBattleDecided(true);
  if (HasMapView()) {
    const GamePanel* panel = TheMapView().GetOpenGameDialog();
    // A picture panel stays open through the end of the battle; other kinds are closed.
    if (panel != nullptr && panel->GetGameDialogKind() != GamePanelKind::kPicture) CloseOpenPanel();
  }
  ResetCommandPanel();
  if (won) {
    TriggerVictory();
  } else {
    TriggerDefeat();
  }
}

// Marks the local side as out before the common ending runs. A win skips this step and calls
// EndGameHere directly.
void LoseHere() {
  SetSideOut(GetLocalPlayer(), true);
  EndGameHere(false);
}

// Whether a side other than the local player and the one that lost is still playing.
bool IsOtherSideLeft(PlayerId lost) {
  // Alliances play no part: with side 0 local and side 1 lost, an ally on side 2 that is in play
  // still gives true.
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (side != lost && !IsLocalPlayer(side) && IsSideInPlay(side)) return true;
  }
  return false;
}

// Includes the local player, unlike IsOtherSideLeft.
int CountSidesInPlay() {
  int count = 0;
  for (PlayerId side = 0; side < kSideCount; ++side) count += IsSideInPlay(side) ? 1 : 0;
  return count;
}

// Has to run while the lost side still counts as in play, because both tests below rely on that.
// With three sides in play the count is 3 and the loss is announced; with two it is 2 and only the
// score box changes.
void AnnounceSideLost(PlayerId side) {
  if (HasMapView()) {
    // This is a copy, so it must be stored back; only its shown mark changes, and the rest of the
    // score is kept.
    SideScore score = TheMapView().GetSideScore(side);
    score.shown = false;
    TheMapView().SetSideScore(side, score);
    TheMapView().InvalidateScoreBoxes();
  }
  const std::string text =
      FormatGameString(kSideLostText, GetPlayerName(side)).substr(0, kShortTextLength);
  // The count still includes the side that has lost.
  if (CountSidesInPlay() > 2 && HasGameViewOverlays()) {
    GameViewOverlays& overlays = TheGameViewOverlays();
    overlays.SetOverlayMessageText(text, side);
    overlays.ShowOverlayMessage(BannerKind::kLower, kSideLostBannerTime, GetSideSlot(side).colour,
                                side);
  }
  if (CountSidesInPlay() > 2 && !IsLocalPlayer(side)) {
    std::ignore =
        PlaySystemAnnouncement(AreAllied(side, GetLocalPlayer()) ? Announcement::kAllyDefeated
                                                                 : Announcement::kEnemyDefeated);
  }
}

// Takes an index straight from a message and gives null outside 0 to count - 1: with 4 records, 3
// is found, while 4 and -1 are not. The result points into the live table, so writing through it
// changes the trigger itself.
TriggerRecord* FindTriggerRecord(int trigger) {
  TriggerTable& table = TheTriggerTable();
  if (trigger < 0 || trigger >= table.count) return nullptr;
  return &table.records[static_cast<std::size_t>(trigger)];
}

// One step of a smooth pan: two tiles while far, one when next to it.
int PanStep(int from, int to) {
  const int gap = to - from;
  // A gap of 2 lands exactly on the target, so a step never overshoots: 10 to 15 goes 12, 14, 15.
  if (gap > 1) return from + 2;
  if (gap < -1) return from - 2;
  return to;
}

}  // namespace

void HandleSideEndMessage(const SideEndMessage& message) {
  const PlayerId side = message.side;
  if (IsLocalPlayer(side)) {
    if (message.won) {
      EndGameHere(true);
    } else {
      LoseHere();
    }
    return;
  }
  // Another side's win is a win here only if that side is an ally; otherwise it is this side's
  // loss.
  if (message.won) {
    if (AreAllied(GetLocalPlayer(), side)) {
      EndGameHere(true);
    } else {
      LoseHere();
    }
    return;
  }
  // A repeated report of the same loss stops here, so it is not announced twice.
  if (IsSideOut(side)) return;
  // With only the local side and the lost one in play, nobody else remains and this machine has
  // won.
  if (!IsOtherSideLeft(side)) {
    EndGameHere(true);
    return;
  }
  AnnounceSideLost(side);
  SetSideOut(side, true);
  ReportPlayerObjects(side);
}

// Unlike a tribute, this has no test for the local player: each machine that receives it adds the
// amounts to the named side.
void HandleAddResourcesMessage(const AddResourcesMessage& message) {
  AddSideResources(message.side, message.amounts);
}

void HandleSetTriggerFlagsMessage(const SetTriggerFlagsMessage& message) {
  if (HasTriggerManager()) TheTriggerManager().SetTriggerFlagsWord(message.flags);
}

// The host has played it already, through the action itself.
void HandleTriggerSoundMessage(const TriggerSoundMessage& message) {
  if (!IsLocalPlayer(message.side) || IsSessionHost() || !HasTriggerManager()) return;
  if (FindTriggerRecord(message.trigger) == nullptr) return;
  TheTriggerManager().PlayTriggerSoundAction(message.side, message.trigger, message.action);
}

void HandleCreateSceneryMessage(const CreateSceneryMessage& message) {
  // The sender's index is one of the scenery types, not a row of the feature list, whose
  // headings and spacers would put it on another type.
  const FourCc code = GetSceneryTypeAt(message.typeIndex).code;
  // A type without a code creates nothing, and nothing has been allocated yet.
  if (!code) return;
  SceneryMapObject* display = AllocSceneryDisplayObject({.code = code});
  if (display == nullptr) return;
  SceneryLogicObject* logic = AllocSceneryLogicObject(kNeutralPlayer, *display);
  if (logic == nullptr) {
    // The logic object is built on the display object, so the display comes first and must be
    // given back when no logic object can be had, or it would stay allocated without an owner.
    ReleaseDisplayObject(*display);
    return;
  }
  display->PlaceAtTileCentre(message.cell, logic);
  logic->AddToOwnerList();
  logic->MarkFootprint();
  RemarkAllFootprints();
  // The object now exists in the world even without a map view; what follows only redraws.
  if (!HasMapView()) return;
  TheMapView().InvalidateMapView();
  std::ignore = DrawMinimapSiteIcons();
  RefreshMinimapOnScreen();
}

void HandleAddManaMessage(const AddManaMessage& message) {
  if (message.toHero) {
    // The hero's mana is kept in the side's hero row, which is changed only while that side has a
    // hero unit.
    if (GetHeroUnit(message.side) != nullptr)
      EditPlayerHeroRow(message.side).mana += message.amount;
    return;
  }
  // An id that gives no unit on this machine is ignored.
  if (UnitLogicObject* unit = AsUnit(FindKnownObject(message.unit))) {
    AddUnitMana(*unit, message.amount);
  }
}

void HandleStartRainMessage(const StartRainMessage& message) {
  if (!HasGameViewOverlays()) return;
  Weather& weather = TheGameViewOverlays();
  // Strength 1 with lightning starts the medium storm, without it the medium rain; values other
  // than 0, 1 and 2 change nothing.
  switch (message.strength) {
    case 2: message.withLightning ? weather.StartHeavyStorm() : weather.StartHeavyRain(); break;
    case 1: message.withLightning ? weather.StartMediumStorm() : weather.StartMediumRain(); break;
    case 0: message.withLightning ? weather.StartLightStorm() : weather.StartLightRain(); break;
    default: break;
  }
}

void HandleStopRainMessage(const StopRainMessage&) {
  if (HasGameViewOverlays()) TheGameViewOverlays().StopRain();
}

void HandleDayNightMessage(const DayNightMessage& message) {
  if (!HasGameViewOverlays()) return;
  Weather& weather = TheGameViewOverlays();
  // A change starts only from the opposite state, so asking for night when it is not daytime does
  // nothing.
  if (message.toNight) {
    if (weather.IsDaytime()) weather.BeginNightfall(message.stepLength);
  } else if (weather.IsNighttime()) {
    weather.BeginDaybreak(message.stepLength);
  }
}

void HandleTextBoxMessage(const TextBoxMessage& message) {
  if (!IsLocalPlayer(message.side)) return;
  CloseOpenPanel();
  if (HasMapView()) {
    std::optional<WaitingTriggerAction> waiting;
    // Only a box that reports its closing carries its trigger and action into the panel; otherwise
    // the panel gets an empty value.
    if (message.reportsClosing) waiting = WaitingTriggerAction{message.trigger, message.action};
    if (GamePanelPtr panel = CreateTutorialPanel(std::string_view(message.textName), waiting)) {
      TheMapView().OpenMapViewPanel(std::move(panel));
    }
  }
  ResetCommandPanel();
  if (message.kind == TriggerActionKind::kShowTutorialPanel && message.parameter == 1) {
    std::ignore = TheSoundSystem().PlaySoundFile(kTextChime);
  }
}

// Has no test for side or host, unlike HandleTriggerSoundMessage, so a host that receives it
// applies the action too.
void HandleTriggerFlagActionMessage(const TriggerFlagActionMessage& message) {
  if (!HasTriggerManager() || FindTriggerRecord(message.trigger) == nullptr) return;
  TheTriggerManager().ApplyTriggerFlagAction(message.trigger, message.action);
}

void HandleMoveViewMessage(const MoveViewMessage& message) {
  if (!IsLocalPlayer(message.side) || !HasMapView()) return;
  MapView& view = TheMapView();
  if (!view.GetMapTiles().Contains(message.cell)) return;
  if (!message.smooth) {
    view.CentreMapViewOnTile(message.cell);
    return;
  }
  // The view's centre is read once and the loop then counts on its own position, so it ends even
  // if the view does not centre exactly on a tile. From (10,10) to (15,11) it draws (12,11),
  // (14,11) and (15,11), with two waits, 80 ms in all. The handler returns only when the pan is
  // finished.
  Cell at = view.GetViewCentreTile();
  while (at != message.cell) {
    at = {PanStep(at.x, message.cell.x), PanStep(at.y, message.cell.y)};
    view.CentreMapViewOnTile(at);
    view.ApplyMapViewScroll();
    view.DrawMapViewFrame();
    if (at != message.cell) ThePlatform().Wait(kPanStepMs);
  }
}

void HandleRevealAreaMessage(const RevealAreaMessage& message) {
  // The neutral player stands for everybody here: its message reveals the area on each machine
  // that receives it.
  if (message.side != kNeutralPlayer && !IsLocalPlayer(message.side)) return;
  if (!HasFogOfWar()) return;
  std::ignore = TheFogOfWar().RevealSightArea({.tile = message.centre, .radius = message.radius});
}

// The host keeps the counts that count.
void HandleTriggerCountMessage(const TriggerCountMessage& message) {
  if (IsSessionHost()) return;
  TriggerRecord* record = FindTriggerRecord(message.trigger);
  if (record == nullptr) return;
  // Both values are overwritten, not added to, so receiving the same message twice does no harm.
  record->done = message.done;
  record->fireCount = message.fireCount;
}

void HandleOvertimeMessage(const OvertimeMessage& message) {
  if (TriggerRecord* record = FindTriggerRecord(message.trigger)) {
    // The record's time grows by the extra seconds, while the countdown below starts afresh from
    // those seconds alone: a time of 600 with 120 extra becomes 720, and the countdown runs from
    // 120. Each message adds again.
    record->time = static_cast<std::int16_t>(record->time + message.seconds);
  }
  if (HasMapView()) {
    TheMapView().ResetCountdownTimer();
    TheMapView().StartCountdownTimer(message.seconds);
  }
  if (HasGameViewOverlays()) {
    GameViewOverlays& overlays = TheGameViewOverlays();
    overlays.SetOverlayMessageText(GetGameString(kOvertimeText).substr(0, kShortTextLength));
    overlays.ShowOverlayMessage(BannerKind::kCentred, kOvertimeBannerTime, 0);
  }
}

}  // namespace kv
