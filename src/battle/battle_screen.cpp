#include "battle/battle_screen.h"

#include <utility>

#include "battle/battle_display.h"
#include "battle/battle_end.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/input/command_state.h"
#include "battle/input/game_command.h"
#include "battle/input/keyboard.h"
#include "battle/input/mouse_schemes.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/help_level.h"
#include "battle/score_boxes.h"
#include "battleview/fog_of_war.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/component.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "core/system/process_state.h"
#include "core/text/game_text.h"
#include "data/mercenaries.h"
#include "data/sides/side_resources.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "display/interface/interface_system.h"
#include "frontend/help.h"
#include "heroes/retinue/retinue.h"
#include "heroes/screens/retinue_screens.h"
#include "net/handlers/sides.h"
#include "net/messages/session.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "net/session/ready_marks.h"
#include "panels/game_panel.h"
#include "panels/mission_panel.h"
#include "panels/picture_panel.h"
#include "platform/platform.h"
#include "scenario/availability.h"
#include "scenario/triggers/trigger_manager.h"
#include "sprites/object_grid.h"
#include "sprites/sprite_bank.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"

namespace kv {
namespace {

constexpr ScreenId kCommandPanelScreen{123};
constexpr ControlId kCommandPanelArea{137};
constexpr int kPanelDepthWhileLoading = -150;
constexpr int kPanelDepth = 150;

// Triggers are stepped every 18th tick, and the statistics go out every fourth trigger step.
constexpr int kTicksPerTriggerStep = 18;
constexpr int kTriggerStepsPerStatistics = 4;
constexpr int kTicksPerIdleStart = 5;
constexpr int kTicksPerOccupantRefresh = 200;

// The wheel steps through the production buildings, as Tab and Shift + Tab do.
constexpr InterfaceKeyCode kNextProductionKey = InterfaceKeyCode::kTab;
constexpr InterfaceKeyCode kPreviousProductionKey = InterfaceKeyCode::kShiftTab;

constexpr InterfaceKeyCode kScreenshotKey = FunctionKey(9);
constexpr TextId kPictureSavedText{186};
constexpr int kPictureNoticeLength = 2;  // In the banners' units.
constexpr int kDefaultColour = -1;

// One for each of the first six colours, to which the band's name is added.
constexpr int kFirstMercenaryNoticeText = 655;
constexpr int kMercenaryNoticeLength = 7;  // In the banners' units; each further notice 2 longer.
constexpr int kMercenaryNoticeStep = 2;

constexpr FourCc kWaitPicture = "EZDW"_cc;
constexpr Size kWaitPictureSize{330, 160};

constexpr CursorId kPanelCursor{2};
constexpr CursorId kPanelPressedCursor{3};
constexpr CursorId kPanelReleasedCursor{4};

struct BattleScreen {
  BattleInputMode inputMode = BattleInputMode::kHeld;
  bool inputEnabled = false;
  bool viewStarted = false;
  bool open = false;
  int panelTop = 450;
  bool buttonHeld = false;
  int triggerTicks = 0;
  int triggerSteps = 0;
  int idleTicks = 0;
  int occupantTicks = 0;
  // The view moves by one scroll step for each tick of the battle, whoever takes it: the tick
  // itself, or the main loop between ticks when the tick does not keep the view.
  bool scrollStepDue = false;
  std::optional<int> timeLimit;
  // Until a battle start resets it: a game loaded from a file announces nothing.
  bool mercenaryNoticeShown = true;
};

BattleScreen theScreen;

// The command panel sits over the lowest rows of the view.
int PanelTopFor(int screenWidth) {
  switch (screenWidth) {
    case 1600: return 1050;
    case 1280: return 874;
    case 1024: return 618;
    default: return 450;
  }
}

GamePanel* PanelOverMap() { return HasMapView() ? TheMapView().GetOpenGameDialog() : nullptr; }

// True when the panel over the map took the event. A panel may end the battle from within its
// event, as the victory picture does; then nothing of the battle may be touched afterwards.
bool OfferToPanel(const InterfaceEvent& event, bool (GamePanel::*offer)(const InterfaceEvent&)) {
  GamePanel* panel = PanelOverMap();
  const bool taken = panel != nullptr && (panel->*offer)(event);
  return taken || IsBattleEnding();
}

bool HasDisplay() { return Component<DisplaySystem>::Exists(); }
bool HasInterface() { return Component<InterfaceSystem>::Exists(); }

bool IsBlanked() { return HasDisplay() && TheDisplay().IsDisplayBlanked(); }

void SetPathLines(bool on) {
  if (HasGameViewOverlays()) TheGameViewOverlays().SetPathLinesMode(on);
}

void SetCursor(CursorId cursor) {
  if (HasDisplay()) TheDisplay().SetDisplayCursor(cursor);
}

void PassToMouseScheme(const InterfaceEvent& event,
                       bool (GamePanel::*offer)(const InterfaceEvent&)) {
  if (OfferToPanel(event, offer)) return;
  if (theScreen.inputMode != BattleInputMode::kPlaying) return;
  HandleBattleMouse(event);
}

// F9 keeps a picture of the battle, and the key still goes on to the key map.
void SaveBattlePicture() {
  if (!HasDisplay() || !TheDisplay().SaveScreenshot()) return;
  if (!HasGameViewOverlays()) return;
  GameViewOverlays& overlays = TheGameViewOverlays();
  overlays.SetOverlayMessageText(GetGameString(kPictureSavedText));
  overlays.ShowOverlayMessage(BannerKind::kCentredShort, kPictureNoticeLength, kDefaultColour);
}

void HandleKeyEvent(const InterfaceEvent& event) {
  if (IsRetinueScreenOpen()) return;
  const bool queueing = event.flags.Has(EventFlag::kShift) || event.flags.Has(EventFlag::kAlt);
  SetPathLines(queueing);
  if (OfferToPanel(event, &GamePanel::OnKey)) return;
  if (event.Key() == kScreenshotKey) SaveBattlePicture();
  if (theScreen.inputMode == BattleInputMode::kPlaying) HandleBattleKey(event.Key());
}

// A route is given when Shift is let go, and a queued placement ends with the keys that queued it.
void FinishQueuedInput(const InterfaceEvent& event) {
  BattleCommandState& state = CommandState();
  const bool shift = event.flags.Has(EventFlag::kShift);
  const bool alt = event.flags.Has(EventFlag::kAlt);
  if (!shift && state.pointerMode == PointerMode::kWaypoints && state.routePointCount > 0) {
    ExecuteGameCommand(
        {.kind = CommandKind::kFinishRoute, .object = GetSelectionHead(), .cell = kNoCell});
    SetCommandPanelValue(GetSelectionKind());
    SetPendingCommandMode(PointerMode::kNormal);
  }
  SetPathLines(shift || alt);
  if (shift || alt || !std::exchange(state.endPlacementOnRelease, false)) return;
  if (state.pointerMode == PointerMode::kPlaceBuilding && HasMapView()) {
    state.pointerMode = PointerMode::kNormal;
    TheMapView().EndBuildingPlacement();
    TheMapView().InvalidateMapView();
  }
}

void StepTriggersAndStatistics() {
  if (++theScreen.triggerTicks < kTicksPerTriggerStep) return;
  theScreen.triggerTicks = 0;
  if (HasTriggerManager()) TheTriggerManager().StepTriggerManager();
  if (++theScreen.triggerSteps < kTriggerStepsPerStatistics) return;
  theScreen.triggerSteps = 0;
  SendPlayerStatsMessage();
}

// The edges of the screen scroll the view, and so do the arrow keys while the tick runs.
void ScrollByPointer(Point pointer, bool withArrowKeys) {
  if (!HasMapView() || IsDragSelecting()) return;
  if (!std::exchange(theScreen.scrollStepDue, false)) return;
  MapView& view = TheMapView();
  const int step = IsWallLineDragging() ? 1 : TheOptions().scrollRate;
  Cell target = view.GetViewOrigin();
  bool scrolled = false;
  const auto nudge = [&](bool test, Cell by) {
    if (!test) return;
    target = target + by;
    scrolled = true;
  };
  const int width = view.GetMapViewScreenWidth();
  const int height =
      HasDisplay() ? TheDisplay().GetDisplaySize().height : view.GetViewRect().Bottom();
  // The view follows the pointer to the edge of the screen, but not out of a window.
  if (ThePlatform().IsPointerInWindow()) {
    nudge(pointer.x <= 0, {-step, 0});
    nudge(pointer.y <= 0, {0, -step});
    nudge(pointer.x >= width - 1, {step, 0});
    nudge(pointer.y >= height - 1, {0, step});
  }
  if (withArrowKeys) {
    const Platform& platform = ThePlatform();
    nudge(platform.IsKeyDown(Key::kUp), {0, -step});
    nudge(platform.IsKeyDown(Key::kDown), {0, step});
    nudge(platform.IsKeyDown(Key::kLeft), {-step, 0});
    nudge(platform.IsKeyDown(Key::kRight), {step, 0});
  }
  if (scrolled) view.SetMapViewScrollTarget(target);
}

void KeepViewUp(const InterfaceEvent& event) {
  if (!HasMapView() || !TheMapView().IsScenarioLoaded() || !theScreen.viewStarted) return;
  ScrollByPointer(event.position, true);
  MapView& view = TheMapView();
  view.UpdatePlayerScores();
  if (view.AreScoreBoxesShown()) UpdateScoreBoxes(false);
  view.ApplyMapViewScroll();
  view.AnimateTerrainCells();
  if (HasSpriteBank()) TheSpriteBank().AgeSpriteImages();
}

// In a campaign, the first tick that shows the battle names the bands that the enemies have hired.
void AnnounceMercenaries() {
  if (theScreen.mercenaryNoticeShown || !HasGameViewOverlays() || !theScreen.viewStarted) return;
  theScreen.mercenaryNoticeShown = true;
  if (GetGameMode() != GameMode::kCampaign) return;
  GameViewOverlays& overlays = TheGameViewOverlays();
  int shown = 0;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    const int band = GetSideMercenary(side);
    if (!IsSidePresent(side) || !IsComputerPlayer(side) || band <= 0) continue;
    const TextId prefix{kFirstMercenaryNoticeText + GetSideSlot(side).colour};
    overlays.SetOverlayMessageText(GetGameString(prefix) + GetMercenaryRecord(band).name, side);
    overlays.ShowOverlayMessage(BannerKind::kLower,
                                kMercenaryNoticeLength + kMercenaryNoticeStep * shown++,
                                GetSideSlot(side).colour, side);
  }
}

// The rules of every side, the idle animations and the weather.
void RunWorld(int now) {
  theScreen.idleTicks = (theScreen.idleTicks + 1) % kTicksPerIdleStart;
  if (theScreen.idleTicks == 0 && HasObjectGrid()) TheObjectGrid().StartIdleActionsInView();
  TheObjectManager().UpdatePlayerLogic(now);
  if (HasGameViewOverlays()) TheGameViewOverlays().UpdateWeather(now);
}

// Units at rest now and then take back the cells that others walked over.
void RefreshOccupantsNowAndThen() {
  if (++theScreen.occupantTicks <= kTicksPerOccupantRefresh) return;
  theScreen.occupantTicks = 0;
  if (HasObjectGrid()) TheObjectGrid().RefreshTileOccupants();
}

void RunPlaySteps(const InterfaceEvent& event) {
  FinishQueuedInput(event);
  if (!theScreen.inputEnabled) return;
  StepTriggersAndStatistics();
  RefreshBattlePointer(event);
  TickDoubleClickTimer();
  if (HasCommandPanel()) UpdateCommandPanelTick();
  KeepViewUp(event);
}

// The first tick after the battle has begun shows it. The map is read before the retinue is
// chosen, and the panel's ticks run behind that screen: shown then, the world would run while the
// player chooses, and the fade as the screen closes would leave the picture up for good.
bool ShowBattleForTheFirstTime() {
  if (theScreen.viewStarted || !HasMapView() || !TheMapView().IsScenarioLoaded()) return false;
  if (!TheProcess().battleDrawEnabled) return false;
  if (HasInterface()) TheInterface().SetInterfaceScreenDepth(kCommandPanelScreen, kPanelDepth);
  TheMapView().InvalidateMapView();
  InvalidateCommandPanel();
  theScreen.viewStarted = true;
  SetBattleInputMode(BattleInputMode::kPlaying);
  return true;
}

// What the battle needs once, when it is first shown.
void RunFirstFrame() {
  InvalidateCommandPanel();
  EquipHeroItems();
  (void)UpdateBuildingAvailability();
  (void)UpdateArmyAvailability();
  if (HasObjectGrid() && HasFogOfWar()) {
    if (TheFogOfWar().IsShroudEnabled()) {
      TheObjectGrid().RevealVisionForObjectsWide();
    } else if (TheFogOfWar().IsFogLayerEnabled()) {
      TheObjectGrid().RevealVisionForObjects();
    }
  }
  TheDisplay().SetDisplayBlank(false);  // The loading picture gives way to the battle.
  TheMapView().InvalidateMapView();
  CreatePanelMinimap();
  // A network game starts its countdown once every machine has joined.
  if (theScreen.timeLimit && GetGameMode() != GameMode::kMultiplayer) {
    TheMapView().ResetCountdownTimer();
    TheMapView().StartCountdownTimer(*theScreen.timeLimit);
  }
  UpdateScoreBoxes(true);
  // A network game shows its mission once every machine has joined.
  if (GetGameMode() != GameMode::kMultiplayer) ShowMissionAtBattleStart();
}

// In a network game the battle waits behind a picture until every machine has its screen up.
void EnterNetworkBattle() {
  if (IsBattleStarted() || !IsBattleStartComplete() || GetGameMode() != GameMode::kMultiplayer) {
    return;
  }
  if (GamePanelPtr picture = CreatePicturePanel(kWaitPicture, true, kWaitPictureSize)) {
    TheMapView().OpenMapViewPanel(std::move(picture));
  }
  RefreshCommandPanel(true);
  if (const std::optional<int> slot = TheNetSession().GetLocalPlayerSlot()) {
    SendGameMessage(BattleReadyMessage{.position = *slot});
  }
}

void RunBattleTick(const InterfaceEvent& event) {
  if (!HasObjectManager()) return;
  theScreen.scrollStepDue = true;
  AnnounceMercenaries();
  const int now = GetGameClock();
  if (theScreen.inputMode == BattleInputMode::kPlaying && !IsBlanked()) {
    RunPlaySteps(event);
    // A battle that is being built or taken down in view stands still.
    if (!theScreen.inputEnabled) return;
  }
  if (theScreen.inputMode == BattleInputMode::kPlaying) RunWorld(now);
  const bool firstFrame = ShowBattleForTheFirstTime();
  if (theScreen.inputMode == BattleInputMode::kPlaying && theScreen.inputEnabled && HasMapView() &&
      theScreen.viewStarted) {
    TickSideIncome(now);
    StepBattleServices();
    if (!firstFrame) RefreshOccupantsNowAndThen();
  }
  if (OfferToPanel(event, &GamePanel::OnTimer)) return;
  if (!firstFrame) return;
  RunFirstFrame();
  EnterNetworkBattle();
}

}  // namespace

void SetUpBattleScreen() {
  ChooseMouseScheme();
  StartGameClock();
  if (HasObjectManager()) TheObjectManager().ScheduleLogicTimes(GetGameClock());
  ResetCommandState();
  SetDefaultKeyMap();
  // Each battle starts held, as the first of the run does, and its world runs from the first
  // frame shown; the tick counters start again too. Carried over from the battle before, they
  // would run the world and the idle actions, which roll the dice, on other ticks.
  theScreen.inputMode = BattleInputMode::kHeld;
  theScreen.triggerTicks = 0;
  theScreen.triggerSteps = 0;
  theScreen.idleTicks = 0;
  theScreen.occupantTicks = 0;
  ResetBattleServiceTicks();
  theScreen.viewStarted = false;
  theScreen.buttonHeld = false;
  if (HasInterface())
    TheInterface().SetInterfacePointer(PointerId::kBattle, HandleBattleScreenEvent);
  theScreen.panelTop = PanelTopFor(GetScreenWidthSetting());
  OpenCommandPanelScreen();
  theScreen.open = true;
  // Each battle waits for a start of its own: kept from a battle before, the start and the ready
  // marks would let a network battle begin without waiting for anyone, or never begin at all.
  ClearPlayerReadyMarks();
  if (GetGameMode() != GameMode::kMultiplayer) MarkBattleStarted();
}

void OpenCommandPanelScreen() {
  if (!HasInterface()) return;
  InterfaceSystem& interface = TheInterface();
  if (interface.IsInterfaceScreenOpen(kCommandPanelScreen)) return;
  const int depth = theScreen.viewStarted ? kPanelDepth : kPanelDepthWhileLoading;
  interface.OpenInterfaceScreen(kCommandPanelScreen, {0, theScreen.panelTop}, depth,
                                HandleCommandPanelEvent);
  // Its hot area takes the clicks on the commands; like a button, it is dead until woken.
  interface.SetButtonState({kCommandPanelScreen, kCommandPanelArea}, ControlState::kNormal);
}

void CloseCommandPanelScreen() {
  if (HasInterface()) TheInterface().CloseInterfaceScreen(kCommandPanelScreen);
}

void CloseBattleScreen() {
  theScreen.open = false;
  theScreen.inputEnabled = false;
  theScreen.triggerTicks = 0;
  theScreen.viewStarted = false;
  CommandState().pointerMode = PointerMode::kOff;
  if (HasInterface()) TheInterface().ClearInterfacePointer();
  CloseCommandPanelScreen();
}

bool IsBattleScreenOpen() { return theScreen.open; }

void ResetMercenaryNotice() { theScreen.mercenaryNoticeShown = false; }

void HandleBattleScreenEvent(const InterfaceEvent& event) {
  using enum InterfaceEventKind;
  if (IsBattleEnding()) return;
  switch (event.kind) {
    case kEventPress: return PassToMouseScheme(event, &GamePanel::OnButtonDown);
    case kEventClick: return PassToMouseScheme(event, &GamePanel::OnButtonUp);
    case kEventDrag:
    case kEventRepeat: return PassToMouseScheme(event, &GamePanel::OnMouseMove);
    case kEventKey: return HandleKeyEvent(event);
    case kEventTimer: return RunBattleTick(event);
    case kEventPointerMove:
      if (theScreen.inputMode != BattleInputMode::kPlaying) return;
      RefreshBattlePointer(event);
      if (OfferToPanel(event, &GamePanel::OnMouseMove)) return;
      if (HasCommandPanel()) UpdatePanelHover(event);
      return;
    case kEventLeftDown:
    case kEventLeftUp:
    case kEventRightDown:
    case kEventRightUp: RefreshBattlePointer(event); return;
    case kEventWheelUp: HandleBattleKey(kPreviousProductionKey); return;
    case kEventWheelDown: HandleBattleKey(kNextProductionKey); return;
    default: return;
  }
}

bool RefreshBattlePointer(const InterfaceEvent& event) {
  using enum InterfaceEventKind;
  if (IsBlanked()) return true;
  if (!theScreen.inputEnabled) return false;
  // A pointer that has left the window is over neither the view nor a panel.
  const bool inWindow = ThePlatform().IsPointerInWindow();
  const bool overView = inWindow && event.position.y < theScreen.panelTop;
  switch (event.kind) {
    case kEventLeftDown:
    case kEventRightDown:
      theScreen.buttonHeld = true;
      if (!overView) SetCursor(kPanelPressedCursor);
      return true;
    case kEventLeftUp:
    case kEventRightUp:
      theScreen.buttonHeld = false;
      if (!overView) SetCursor(kPanelReleasedCursor);
      return true;
    case kEventTimer:
    case kEventPointerMove: break;
    default: return true;
  }
  if (inWindow ? OfferToPanel(event, &GamePanel::UpdateCursor) : IsBattleEnding()) return true;
  if (overView) {
    SetCursor(UpdateCursorForObject(event.position));
  } else {
    SetRightSideObject(nullptr);
    // The help box of the object last under the pointer goes after a moment.
    if (GetHelpLevel() >= HelpLevel::kFull) ShowObjectHelp(nullptr);
    SetCursor(theScreen.buttonHeld ? kPanelPressedCursor : kPanelCursor);
  }
  return true;
}

void ScrollViewAtScreenEdge() {
  if (!HasMapView() || !TheMapView().IsScenarioLoaded() || !HasDisplay() || IsBlanked()) return;
  const PointerPosition pointer = ThePlatform().Pointer();
  ScrollByPointer({pointer.x, pointer.y}, false);
  // Every tick, and before the view has started too, so that water keeps its own pace.
  MapView& view = TheMapView();
  view.ApplyMapViewScroll();
  view.AnimateTerrainCells();
  if (HasSpriteBank()) TheSpriteBank().AgeSpriteImages();
}

BattleInputMode GetBattleInputMode() { return theScreen.inputMode; }

void SetBattleInputMode(BattleInputMode mode) {
  theScreen.inputMode = mode;
  if (HasDisplay()) TheDisplay().ShowMouseCursor();
}

bool IsBattleInputEnabled() { return theScreen.inputEnabled; }
void SetBattleInputEnabled(bool enabled) { theScreen.inputEnabled = enabled; }

bool IsBattleViewStarted() { return theScreen.viewStarted; }
void SetBattleViewStarted(bool started) { theScreen.viewStarted = started; }

std::optional<int> GetBattleTimeLimit() { return theScreen.timeLimit; }
void SetBattleTimeLimit(std::optional<int> seconds) { theScreen.timeLimit = seconds; }

}  // namespace kv
