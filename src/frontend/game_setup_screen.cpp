// The screen on which a battle against the computer is set up.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "audio/sound_sets.h"
#include "core/game_mode.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/game_ready_screen.h"
#include "frontend/game_setup.h"
#include "frontend/game_setup_screen_internal.h"
#include "frontend/help.h"
#include "frontend/hero_summary.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "frontend/screen_drawing.h"
#include "frontend/setup_choices.h"
#include "frontend/setup_protocol.h"
#include "frontend/setup_session.h"
#include "frontend/setup_words.h"
#include "heroes/hero_record.h"
#include "net/deferred_messages.h"
#include "net/messages/session.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "scenario/scenario_list.h"

namespace kv {

using namespace setup_screen;

namespace {

constexpr ControlId kTitle{21581};
constexpr ControlId kListHeading{21582};
constexpr ControlId kScenarioList{21583};
constexpr ControlId kPreview{21585};
constexpr ControlId kFacts{21586};        // Players, map size.
constexpr ControlId kDescription{21587};  // Six rows.
constexpr ControlId kColumnHeading{21588};
constexpr ControlId kOptionCaption{21589};
constexpr ControlId kBack{656};
constexpr ControlId kRules{657};
constexpr ControlId kStart{658};
constexpr ControlId kRandomMapCaption{21519};
constexpr ControlId kRandomMapChoice{630};  // Terrain, size, animals, mines, temples.

constexpr TextId kReadyText{2922};
constexpr TextId kNotReadyText{2923};
constexpr TextId kNetworkTitleText{2912};

constexpr SurfaceId kUnchartedPicture{550};

constexpr int kDescriptionRows = 6;
constexpr int kDescriptionWidth = 248;
constexpr FontId kDescriptionFont{20};
constexpr int kRandomMapEntry = 0;  // The random map heads the scenario list.

// What the screen remembers beside the shared set-up. Opening the screen replaces it whole, so the
// preview and both flags never carry over from an earlier visit.
struct ScreenState {
  Race heroRace = Race::kKnight;
  std::optional<ScenarioPreview> preview;
  // Raised by SetSetupStartPending and taken down by the next event of the set-up screen, or by
  // closing that screen.
  bool startPending = false;
  bool starting = false;  // The start has been asked for; a second press must not ask again.
};

ScreenState shown;

// Without a slot in the session this machine counts as position 0.
int LocalPosition() { return TheNetSession().GetLocalPlayerSlot().value_or(0); }

ControlRef On(ControlId control, int index = 0) { return {screen::kGameSetup, control, index}; }

// Being invisible outweighs being enabled: a hidden control becomes inactive whatever the second
// argument says.
void Enable(ControlRef ref, bool enabled, bool visible = true) {
  TheInterface().SetButtonState(ref, !visible  ? ControlState::kInactive
                                     : enabled ? ControlState::kNormal
                                               : ControlState::kDisabled);
}

void Caption(ControlRef ref, std::string_view text) { TheInterface().SetButtonCaption(ref, text); }

// In a network game each person sets only their own row, and the host the computers' rows,
// while nobody is joining.
bool MayEditRow(const GameSetupSlot& slot) {
  if (!IsNetworkSetup()) return true;
  if (!IsSetupInputAllowed()) return false;
  const bool own = slot.kind == SetupSlotKind::kHuman && slot.playerId == LocalPosition();
  // Closed rows count as the host's too, since the test is for anything but a human.
  return own || (!IsClient() && slot.kind != SetupSlotKind::kHuman);
}

std::string RowPlayerName(const GameSetupSlot& slot) {
  std::string name = GetSlotKindName(slot);
  // The star marks a person who has reported ready; a local game never shows it.
  if (IsNetworkSetup() && slot.kind == SetupSlotKind::kHuman && IsPositionReady(slot.playerId)) {
    name += " *";
  }
  return name;
}

void ShowSlot(PlayerId side) {
  const GameSetupState& setup = TheGameSetup();
  const GameSetupSlot& slot = setup.slots[side];
  // A row needs both a side in the scenario and a place below the player count; otherwise its five
  // buttons are hidden.
  const bool visible = slot.inUse && side < setup.playerCount;
  const bool playing = visible && slot.IsPlaying();
  const bool computer = slot.kind == SetupSlotKind::kComputer;
  Caption(On(kPlayer, side), RowPlayerName(slot));
  Caption(On(kRace, side), GetSetupRaceName(slot.race));
  Caption(On(kColour, side), GetColourName(slot.colour));
  Caption(On(kTeam, side), GetTeamName(slot.team));
  Caption(On(kResources, side), GetResourceLevelName(slot.resourceLevel));
  // The hero's own row is this player's; a computer's level may be fixed by the scenario.
  const bool human = slot.kind == SetupSlotKind::kHuman;
  const bool editable = playing && MayEditRow(slot);
  // This button does not ask whether the row is playing, because a closed row must stay pressable
  // for the host to fill it again. Another person's row can be pressed by anyone, even a client.
  // This machine's own row cannot, nor can a computer whose level the scenario has locked.
  Enable(On(kPlayer, side),
         IsOtherPerson(slot) ||
             (!human && !(computer && slot.computerLevelLocked) && MayEditRow(slot) && !IsClient()),
         visible);
  Enable(On(kRace, side), editable && !slot.raceLocked, visible);
  Enable(On(kColour, side), editable, visible);
  Enable(On(kTeam, side), editable && !slot.teamLocked, visible);
  // Unlike race, colour and team, the resource level is closed to a client even on its own row.
  Enable(On(kResources, side), editable && !slot.resourceLevelLocked && !IsClient(), visible);
}

// Scenario, rules and options belong to the host. In a network game even the host must wait until
// input is allowed; a local game has no such wait.
bool MayChangeOptions() { return !IsClient() && (!IsNetworkSetup() || IsSetupInputAllowed()); }

ControlRef OnRandomMap(ControlId control, int index = 0) {
  return {kRandomMapScreen, control, index};
}

// Declared ahead because the function below hands it over when it opens the random map's screen,
// while its body needs helpers that come later.
void OnRandomMapEvent(const InterfaceEvent& event);

// A map yet to be made has no picture nor description: its choices take their place.
void ShowRandomMapChoices() {
  InterfaceSystem& interface = TheInterface();
  if (!TheGameSetup().IsRandomMap()) {
    interface.CloseInterfaceScreen(kRandomMapScreen);
    return;
  }
  // This runs on every refresh of the set-up, so an open screen is kept and just filled again. It
  // lies one step of depth from the set-up screen, which stays open with it.
  if (!interface.IsInterfaceScreenOpen(kRandomMapScreen) &&
      !interface.OpenInterfaceScreen(kRandomMapScreen, {}, kSetupDepth + 1, OnRandomMapEvent)) {
    return;
  }
  const bool mayChange = MayChangeOptions();
  for (int row = 0; row < kRandomMapChoiceCount; ++row) {
    const auto choice = static_cast<RandomMapChoice>(row);
    interface.SetLabelText(OnRandomMap(kRandomMapCaption, row), GetRandomMapChoiceCaption(choice));
    Caption(OnRandomMap(kRandomMapChoice, row),
            GetRandomMapChoiceName(choice, GetRandomMapChoice(choice)));
    Enable(OnRandomMap(kRandomMapChoice, row), mayChange);
  }
  interface.SetControlValue(OnRandomMap(kNoWatchTowers), TheGameSetup().randomMap.noWatchTowers);
  Enable(OnRandomMap(kNoWatchTowers), mayChange);
}

void ShowScenario() {
  InterfaceSystem& interface = TheInterface();
  const GameSetupState& setup = TheGameSetup();
  ShowRandomMapChoices();
  if (setup.IsRandomMap()) {
    // The labels may still hold the facts of the scenario chosen before, so they are blanked. The
    // preview is redrawn for the same reason: for a random map it draws nothing.
    for (int row = 0; row < 2; ++row) interface.SetLabelText(On(kFacts, row), "");
    for (int row = 0; row < kDescriptionRows; ++row) {
      interface.SetLabelText(On(kDescription, row), "");
    }
    interface.RedrawInterfaceControl(On(kPreview));
    return;
  }
  // The header is read from the file again at each refresh. If that fails, the map size is shown
  // as 0 and the description is empty, while the player count still comes from the set-up.
  const std::optional<ScenarioHeader> header = ReadScenarioFileHeader(setup.scenarioName);
  interface.SetLabelText(On(kFacts, 0),
                         FormatSetupWord(SetupWord::kPlayerCount, setup.playerCount));
  interface.SetLabelText(On(kFacts, 1),
                         FormatSetupWord(SetupWord::kMapSize, header ? header->mapWidth : 0));
  const std::string description = header ? header->description.Text() : std::string();
  const WrappedLines lines =
      FormatWrappedText({description}, kDescriptionFont, kDescriptionWidth, kDescriptionRows);
  for (int row = 0; row < kDescriptionRows; ++row) {
    interface.SetLabelText(On(kDescription, row), lines[row]);
  }
  interface.RedrawInterfaceControl(On(kPreview));
}

void ShowOptions() {
  InterfaceSystem& interface = TheInterface();
  const GameOptionsBlock& options = TheGameSetup().options;
  Caption(On(kGameTypeButton), GetGameTypeName(options.gameType));
  Caption(On(kBuildLevelButton), FormatSetupWord(SetupWord::kBuildLevel, options.buildLevel));
  Caption(On(kArmyPointsButton), GetArmyPointsName(options.armyPoints));
  interface.SetControlValue(On(kFog), options.fogMode != FogMode::kOff);
  interface.SetControlValue(On(kHiddenMap), options.hiddenMap);
  interface.SetControlValue(On(kSites), options.sitesEnabled);
  interface.SetControlValue(On(kHandicap), options.handicap);
  const bool mayChange = MayChangeOptions();
  for (const ControlId control : {kGameTypeButton, kBuildLevelButton, kArmyPointsButton, kFog,
                                  kHiddenMap, kSites, kHandicap, kRules}) {
    Enable(On(control), mayChange);
  }
  // Leaving is open to everyone, including a client that may change nothing else here.
  Enable(On(kBack), true);
  // The list follows the options' rule, so a client sees the host's choice selected but cannot
  // pick another.
  TheInterface().SetListState(On(kScenarioList),
                              mayChange ? ControlState::kNormal : ControlState::kDisabled);
}

// The host starts; everyone else says that they are ready.
void ShowStartButton() {
  // A local game needs only a set-up that can start. A network host also needs all players ready
  // and input allowed.
  if (!IsNetworkSetup()) return Enable(On(kStart), CanStartSetup());
  if (IsClient()) {
    const bool ready = IsPositionReady(LocalPosition());
    // The caption names the state that a press will bring, not the present one: a client that is
    // ready reads the text for not ready.
    Caption(On(kStart), GetGameString(ready ? kNotReadyText : kReadyText));
    // The index is -1 while this machine lacks the host's scenario, so a client cannot report
    // ready for a battle it could not load.
    return Enable(On(kStart), IsSetupInputAllowed() && TheGameSetup().scenarioIndex >= 0);
  }
  Enable(On(kStart), CanStartSetup() && AreAllPlayersReady() && IsSetupInputAllowed());
}

}  // namespace

namespace setup_screen {

bool IsNetworkSetup() { return !TheGameSetup().localSession; }
// The local test comes first, so a local game is never a client and the session is not asked.
bool IsClient() { return IsNetworkSetup() && !TheNetSession().IsHost(); }

bool IsOtherPerson(const GameSetupSlot& slot) {
  return IsNetworkSetup() && slot.kind == SetupSlotKind::kHuman && slot.playerId != LocalPosition();
}

void ShowWholeSetup() {
  const ScreenChange change;
  for (PlayerId side = 0; side < kSideCount; ++side) ShowSlot(side);
  ShowScenario();
  ShowOptions();
  ShowChat();
  ShowStartButton();
}

// A client's random map holds the host's choices, and saving them would overwrite the player's
// own.
void RememberRandomMap() {
  if (TheGameSetup().IsRandomMap() && !IsClient()) {
    SaveRandomMapSettings(GetSetupRandomMapSettings(), true);
  }
}

}  // namespace setup_screen

namespace {

// The first row is the random map only if it has no path. An empty list, or one headed by a real
// scenario file, therefore gives false.
bool IsRandomMapEntry(int index) {
  return index == kRandomMapEntry && index < TheScenarioList().GetScenarioCount() &&
         TheScenarioList().GetScenarioPath(index).empty();
}

// Loads the choice into the set-up, tells the other machines in a network game, and only then
// refreshes the screen, so that what is shown and what is announced agree.
void ChooseScenario(int index) {
  if (IsRandomMapEntry(index)) {
    ChooseSetupRandomMap(index, LoadRandomMapSettings(), shown.heroRace);
    shown.preview.reset();
  } else if (!ChooseSetupScenario(index, shown.heroRace, shown.preview)) {
    // A scenario that cannot be loaded counts as none chosen: the list is given -1 as its
    // selection and no preview is drawn.
    EditGameSetup().scenarioIndex = -1;
    shown.preview.reset();
  }
  if (IsNetworkSetup()) {
    // The first row is tied to this machine's place in the session before the announcement, so
    // that the choice goes out with the right position in it.
    GameSetupSlot& own = EditGameSetup().slots[0];
    if (own.kind == SetupSlotKind::kHuman) own.playerId = LocalPosition();
    AnnounceSetupScenarioChoice();
  }
  TheInterface().SetListSelection(On(kScenarioList), EditGameSetup().scenarioIndex);
  ShowWholeSetup();
}

// The host's going ends the game for everyone; anyone else just leaves it.
void LeaveSetup() {
  PlayClickSound();
  // The message has to go out before the session ends below. It is not run here, because this
  // machine leaves by the steps that follow.
  if (IsNetworkSetup() && !IsClient()) {
    SendGameMessage(LeaveSetupMessage{}, {.runHere = false});
  }
  if (IsNetworkSetup()) EndNetworkSetup();
  CloseGameSetupScreen();
  ShowMainMenu();
}

// Every machine hears that the game begins; here, the only one.
void PressStart() {
  if (IsClient()) {
    PlayClickSound();
    // For a client the button is a switch: a second press takes the readiness back.
    return SetLocalSetupReady(!IsPositionReady(LocalPosition()));
  }
  // The flag is raised only when the set-up can start, since the first test cuts the second short.
  // A refused press therefore does not block a later one.
  if (!CanStartSetup() || std::exchange(shown.starting, true)) return;
  if (IsNetworkSetup() && (!AreAllPlayersReady() || !IsSetupInputAllowed())) {
    // The press came too early, so the flag goes down again; otherwise the host could not start
    // once everyone is ready.
    shown.starting = false;
    return;
  }
  PlayClickSound();
  // The choices are saved before the start goes out, while the set-up still holds them as the
  // player left them.
  SaveOptionsToRegistry();
  SaveAdvancedOptions(TheGameSetup().advanced);
  RememberRandomMap();
  Enable(On(kStart), false);
  if (IsNetworkSetup()) return StartNetworkGame();
  SendGameMessage(StartGameMessage{});
}

bool IsSlotControl(ControlId control) {
  return control == kPlayer || control == kRace || control == kColour || control == kTeam ||
         control == kResources;
}

// Hotkeys reach every open screen, so the screen leaves them to whatever lies over it.
bool IsCovered() {
  InterfaceSystem& interface = TheInterface();
  return interface.IsInterfaceScreenOpen(screen::kBattleRules) ||
         interface.IsInterfaceScreenOpen(screen::kPopupMenu) || IsMessageBoxOpen() ||
         IsScreenHelpOpen() || interface.IsInterfaceScreenOpen(screen::kHeroSummary) ||
         interface.IsInterfaceScreenOpen(screen::kGameReady);
}

void OnSetupEvent(const InterfaceEvent& event) {
  // A network game starts from here, outside the session's pump.
  if (std::exchange(shown.startPending, false)) return HandleStartGameMessage();
  using enum InterfaceEventKind;
  if (event.kind == kEventTimer) {
    // The count goes on while a popup or the ready screen lies over this one, which is why the
    // timer is handled before the test for cover.
    if (IsNetworkSetup()) CheckGameReadyCount();
    return;
  }
  if (IsCovered()) return;
  if (event.kind == kEventRowSelected && event.control == kScenarioList) {
    PlayClickSound();
    return ChooseScenario(TheInterface().GetListSelection(On(kScenarioList)));
  }
  if (event.kind == kEventToggled) return ToggleOption(event.control, event.value != 0);
  if (event.kind != kEventClick) return;
  if (event.control == kBack) return LeaveSetup();
  if (event.control == kStart) return PressStart();
  if (event.control == kRules) return OpenRules();
  // The button is looked up for its area, which goes along with the offer of choices. A click on a
  // control that the screen does not have ends here.
  const XciControlItem* const button =
      TheInterface().FindScreenControl(On(event.control, event.index));
  if (button == nullptr) return;
  // In the five row columns the index is the side. What is left is taken for one of the option
  // buttons.
  if (IsSlotControl(event.control)) {
    return OfferSlotChoice(event.control, event.index, button->Area());
  }
  OfferOptionChoice(event.control, button->Area());
}

void OnRandomMapEvent(const InterfaceEvent& event) {
  // This screen has a handler of its own and so must make the same test for cover. Its toggle goes
  // the same way as those of the set-up screen.
  if (IsCovered()) return;
  using enum InterfaceEventKind;
  if (event.kind == kEventToggled) return ToggleOption(event.control, event.value != 0);
  if (event.kind != kEventClick || event.control != kRandomMapChoice) return;
  const XciControlItem* const button =
      TheInterface().FindScreenControl(OnRandomMap(event.control, event.index));
  if (button != nullptr) OfferRandomMapChoice(event.index, button->Area());
}

void FillScenarioList() {
  InterfaceSystem& interface = TheInterface();
  ScenarioList& list = TheScenarioList();
  // With the random map asked for first, its row is kRandomMapEntry. Items are then added in the
  // list's own order, so a row's number is also its scenario index, and selections pass between
  // the two unchanged.
  list.BuildScenarioList({.randomMapFirst = true});
  interface.ClearInterfaceList(On(kScenarioList));
  for (int index = 0; index < list.GetScenarioCount(); ++index) {
    interface.AddInterfaceListItem(On(kScenarioList), list.GetScenarioDisplayName(index));
  }
  interface.SetListState(On(kScenarioList), ControlState::kNormal);
}

void ShowHeadings() {
  InterfaceSystem& interface = TheInterface();
  interface.SetLabelText(On(kTitle), IsNetworkSetup() ? GetGameString(kNetworkTitleText)
                                                      : GetSetupWord(SetupWord::kTitle));
  interface.SetLabelAlignment(On(kTitle), TextAlignment::kCentre);
  interface.SetLabelText(On(kListHeading), GetSetupWord(SetupWord::kScenarios));
  for (int column = 0; column < kSetupColumnCount; ++column) {
    interface.SetLabelText(On(kColumnHeading, column), GetSetupColumnName(column));
  }
  for (int row = 0; row < kSetupOptionCaptionCount; ++row) {
    interface.SetLabelText(On(kOptionCaption, row), GetSetupOptionCaption(row));
  }
}

// A joiner leads its row with its own hero's race, unless the scenario fixes the race.
void ClaimHeroRace() {
  for (PlayerId side = 0; side < kSideCount; ++side) {
    const GameSetupSlot& slot = TheGameSetup().slots[side];
    if (slot.kind != SetupSlotKind::kHuman || slot.playerId != LocalPosition()) continue;
    // A row that already has the hero's race is left alone, so no needless change is made. A real
    // one goes through ChangeRow instead of being written straight into the set-up.
    if (!slot.raceLocked && IsRace(shown.heroRace) && slot.race != shown.heroRace) {
      ChangeRow(side, [side] { EditGameSetup().slots[side].race = shown.heroRace; });
    }
  }
}

// The local game runs in a session of its own, in which this machine hosts and plays.
void HostLocalSession(const GameSetupRequest& request, const HeroRecord& hero) {
  NetSession& session = TheNetSession();
  session.InitNetSession();
  session.SetLocalPlayerName(hero.name);
  (void)session.HostNetSession(request.sessionName, kSideCount);
}

}  // namespace

void OpenGameSetupScreen(const GameSetupRequest& request, const HeroRecord& hero,
                         bool reloadSounds) {
  if (!Component<InterfaceSystem>::Exists()) return;
  // The main menu may have let the basic sounds go.
  if (reloadSounds) {
    ResetInterfaceSoundHandles();
    LoadBasicInterfaceSounds();
  }
  LoadInterfaceSoundSet();
  if (request.localOnly) {
    SetGameMode(GameMode::kSkirmish);
    HostLocalSession(request, hero);
  }
  // A machine that has joined keeps what the host told it.
  const bool joined = !request.localOnly && !TheNetSession().IsHost();
  // The clearing comes before the fields below are filled, as it would wipe them. A joiner skips
  // it, because its rows and options have already come from the host.
  if (!joined) ClearGameSetup();
  ClearPlayerLoadingPercents();
  GameSetupState& setup = EditGameSetup();
  setup.heroName = hero.name;
  if (!joined) setup.advanced = TheAdvancedOptions();
  setup.localSession = request.localOnly;
  setup.host = !joined;
  // Only the hero's race is carried in; the preview and the start flags go back to their defaults.
  shown = {.heroRace = hero.race};

  const ScreenChange change;
  TheInterface().CloseInterfaceScreen(screen::kMainMenu);
  if (!TheInterface().OpenInterfaceScreen(screen::kGameSetup, {}, kSetupDepth, OnSetupEvent))
    return;
  ShowHeadings();
  FillScenarioList();
  if (!request.localOnly) OpenChat();
  // A new set-up shows the first scenario; the random map is one row above it.
  if (!joined) return ChooseScenario(TheScenarioList().GetScenarioCount() > 1 ? 1 : 0);
  // A joiner chooses nothing itself but takes the host's scenario. If that cannot be found here,
  // the screen is still shown, with no scenario selected.
  if (!TakeSetupScenario(TheNetSetup().scenario)) ShowWholeSetup();
  ClaimHeroRace();
}

// Lets the usual choice load the scenario on this machine, then puts the host's rows and options
// back over what that choice filled in. Returns false if the scenario is not to be had here.
bool TakeSetupScenario(const SetupScenarioRecord& scenario) {
  // One that has just come from the host is in the list only once the list is filled again.
  if (IsGameSetupScreenOpen()) FillScenarioList();
  const bool random = IsRandomMapRecord(scenario);
  // The record holds the name without extension, so "Isle" is looked up as "Isle.SCN". The random
  // map needs no search, as its row is fixed.
  const std::optional<int> index =
      random ? std::optional(kRandomMapEntry)
             : TheScenarioList().FindScenarioByFileName(scenario.fileName.Text() + ".SCN");
  // These must be copies: the choice below writes into the same slots and options.
  const auto rows = TheGameSetup().slots;
  const GameOptionsBlock options = TheGameSetup().options;
  bool taken = false;
  if (random) {
    const RandomMapSettings choices{
        .mapSize = static_cast<std::int16_t>(RandomMapSizeIndex(scenario.mapWidth)),
        .terrainType = static_cast<std::int16_t>(scenario.terrain),
        .temples = static_cast<std::int16_t>(scenario.temples),
        .critterLevel = static_cast<std::int16_t>(scenario.critters),
        .resourceLevel = static_cast<std::int16_t>(scenario.resourceLevel),
        .noStartingTowers = scenario.noWatchTowers};
    ChooseSetupRandomMap(*index, choices, shown.heroRace);
    shown.preview.reset();
    taken = true;
  } else {
    // The index is tested first, so a scenario missing from the list is never passed on.
    taken = index && ChooseSetupScenario(*index, shown.heroRace, shown.preview);
  }
  GameSetupState& setup = EditGameSetup();
  for (int row = 0; row < kSetupSlotCount; ++row) {
    // Whether a side exists is for the loaded scenario to say. Everything else in the row, its
    // locks included, stays as the host sent it.
    const bool inUse = setup.slots[row].inUse;
    setup.slots[row] = rows[row];
    setup.slots[row].inUse = inUse;
  }
  setup.options = options;
  if (!taken) {
    // With -1 a client's ready button stays disabled, and the preview draws nothing.
    setup.scenarioIndex = -1;
    shown.preview.reset();
  }
  if (IsGameSetupScreenOpen()) {
    TheInterface().SetListSelection(On(kScenarioList), setup.scenarioIndex);
    ShowWholeSetup();
  }
  return taken;
}

// Does nothing while the screen is closed, so a change that arrives early only alters the set-up
// and is shown on opening.
void RefreshNetworkSetupScreen() {
  if (IsGameSetupScreenOpen()) ShowWholeSetup();
}

bool IsGameSetupScreenOpen() {
  return Component<InterfaceSystem>::Exists() &&
         TheInterface().IsInterfaceScreenOpen(screen::kGameSetup);
}

void CloseGameSetupScreen() {
  if (!IsGameSetupScreenOpen()) return;
  // A start that never ran leaves nothing behind for the next battle to replay.
  if (std::exchange(shown.startPending, false)) CancelMessageDeferral();
  // The screens that go with the set-up are closed first and the set-up itself last, so that none
  // of them outlives it.
  CloseHeroSummary();
  CloseGameReadyScreen();
  TheInterface().CloseInterfaceScreen(screen::kBattleRules);
  TheInterface().CloseInterfaceScreen(kChatScreen);
  TheInterface().CloseInterfaceScreen(kRandomMapScreen);
  TheInterface().CloseInterfaceScreen(screen::kGameSetup);
}

// The host builds its battle as soon as it has sent the start, and at once tells everyone of the
// objects that the battle begins with. A late start here, after a lost datagram had to be sent
// again, brings those messages in the same pump as the start itself: they must wait for this
// machine's world, or its battle would lack them for good.
void SetSetupStartPending() {
  // The next event of the set-up screen takes this flag and starts the battle. If the screen is
  // closed first, closing it cancels the deferral begun here.
  shown.startPending = true;
  BeginBattleLoadDeferral();
}

// A scenario without a picture of its own gets the blank chart.
void DrawScenarioPreview(const Rect& area) {
  // For a random map the screen with its choices takes the picture's place.
  if (TheGameSetup().scenarioIndex < 0 || TheGameSetup().IsRandomMap()) return;
  DisplaySystem& display = TheDisplay();
  const Rect whole = Rect::At({}, {kScenarioPreviewSize, kScenarioPreviewSize});
  if (!shown.preview) {
    display.BlitSurfaceKeyed(kUnchartedPicture, whole, kScreen, area.TopLeft());
    return;
  }
  // The spare surface is given a view of the preview's own pixels, a square whose pitch equals its
  // width. The preview must therefore stay as it is until the surface has been detached below.
  const SurfaceId spare = display.AttachSpareSurface(
      PixelView(shown.preview->data(), whole.Extent(), kScenarioPreviewSize), true);
  display.BlitSurfaceKeyed(spare, whole, kScreen, area.TopLeft());
  display.DetachSpareSurface();
}

}  // namespace kv
