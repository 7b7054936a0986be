// The roster: the stored heroes one at a time, to play, continue, make anew or delete.
#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>

#include "audio/sound_sets.h"
#include "campaign/campaign_entry.h"
#include "core/files/folders.h"
#include "core/game_mode.h"
#include "core/safe_point.h"
#include "core/settings/remembered_choices.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/game_setup.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_class.h"
#include "heroes/hero_password.h"
#include "heroes/race_names.h"
#include "heroes/screens/hero_figures.h"
#include "heroes/screens/hero_screens.h"
#include "heroes/screens/roster_dialogs.h"
#include "net/session/net_session.h"
#include "platform/case_blind.h"
#include "platform/files.h"
#include "scenario/saved_games/saved_game.h"

namespace kv {
namespace {

constexpr ControlId kPlay{75};
constexpr ControlId kBack{76};
constexpr ControlId kContinue{306};
constexpr ControlId kNext{307};
constexpr ControlId kPrevious{308};
constexpr ControlId kNewHero{309};
constexpr ControlId kDelete{313};
constexpr ControlId kInformation{314};
constexpr ControlId kName{12019};
constexpr ControlId kDetails{12040};  // Race, class and level.
constexpr ControlId kTitle{12026};
constexpr ControlId kPortrait{21037};

constexpr auto kButtons = std::to_array<ControlId>(
    {kPlay, kBack, kContinue, kNext, kPrevious, kNewHero, kDelete, kInformation});

constexpr StringTableId kRosterStrings{2};
constexpr StringTableId kFormats{5};
constexpr int kLevelFormat = 4;
constexpr StringTableId kDeleteStrings{6};
constexpr StringTableId kAnswers{285};

constexpr TextId kUnreadableCaption{2003};
constexpr TextId kUnreadableKept{2004};
constexpr TextId kUnreadableWayOn{2005};
constexpr TextId kUnreadableFolderCaption{2006};
constexpr TextId kUnreadableFolderKept{2007};
constexpr TextId kUnreadableFolderWayOn{2008};
constexpr FontId kMessageFont{23};
constexpr int kMessageWidth = 380;  // The box's lines.

constexpr int kDepth = 1000;
constexpr int kInformationClickBottom = 444;

enum class Detail { kRace, kClass, kLevel };

struct RosterState {
  bool active = false;  // Off while a dialog over it is open.
  bool multiplayer = false;
  bool campaign = false;
  int selection = 0;
  // Outlives the screen: closing leaves it set, and it is read and changed from outside through
  // IsHeroScreenActive and SetHeroScreenActive.
  bool heroPicked = false;
};

RosterState roster;

constexpr ControlRef Control(ControlId id, int index = 0) {
  return {screen::kHeroRoster, id, index};
}

int HeroCount() { return static_cast<int>(GetHeroRoster().size()); }
// Points into the roster itself, so it is good only until the roster is reloaded or freed; whoever
// needs the hero for longer takes a copy. Null when the selection is out of range, as with an
// empty roster.
const HeroRecord* ShownHero() {
  const auto& heroes = GetHeroRoster();
  return roster.selection >= 0 && roster.selection < HeroCount() ? &heroes[roster.selection]
                                                                 : nullptr;
}

void SetButtons(ControlState state) {
  for (const ControlId button : kButtons) TheInterface().SetButtonState(Control(button), state);
}

// Starts from all buttons on and then turns off what cannot be used: browsing needs two heroes,
// and continuing needs a saved game of the shown hero outside multiplayer. It has to run again for
// each hero shown, since the saved game differs.
void EnableButtons() {
  InterfaceSystem& interface = TheInterface();
  SetButtons(ControlState::kNormal);
  const bool canBrowse = HeroCount() > 1;
  interface.SetButtonState(Control(kNext),
                           canBrowse ? ControlState::kNormal : ControlState::kDisabled);
  interface.SetButtonState(Control(kPrevious),
                           canBrowse ? ControlState::kNormal : ControlState::kDisabled);
  const bool canContinue = !roster.multiplayer && HasSavedGame();
  interface.SetButtonState(Control(kContinue),
                           canContinue ? ControlState::kNormal : ControlState::kDisabled);
}

// What the roster shows of a hero that it would not let into a game as it stands: the record is
// put right in memory only, and the stored one stays as it was.
HeroRecord Corrected(HeroRecord hero) {
  const auto clearValues = [&hero] {
    hero.attributes = {};
    for (HeroSkill& skill : hero.skills) skill.level = 0;
  };
  constexpr std::string_view kCheatMark = "SOE_";
  const bool carries = std::ranges::any_of(std::span(hero.items).subspan(kWornItemSlots),
                                           [](const ItemSlot& slot) { return slot.item != 0; });
  // A name with this mark costs the hero all attributes and skill levels, but only if something
  // lies in a slot beyond the worn ones.
  if (hero.name.View().starts_with(kCheatMark) && carries) clearValues();

  // A new hero has 20 points, and one more comes with each level after the first.
  int sum = 0;
  for (const int value : hero.attributes) sum += value;
  constexpr int kPointsBeforeTheFirstLevel = 19;
  // At level 5 a sum of 24 passes, as 24 - 19 = 5, and 25 clears the hero. Unspent points do not
  // count against it.
  if (sum - kPointsBeforeTheFirstLevel > hero.level) clearValues();

  // Comes last, so that it works on the skill levels that the checks above have left.
  RefundClosedSkills(hero);
  return hero;
}

bool ShowSelectedHero() {
  if (HeroCount() == 0) return false;
  // A selection left outside the list goes back to the first hero. False is returned for an empty
  // roster alone, and the roster screen then has nothing to show.
  if (!ShownHero()) roster.selection = 0;
  const HeroRecord hero = Corrected(*ShownHero());
  InterfaceSystem& interface = TheInterface();
  interface.SetLabelText(Control(kName), hero.name.View());
  interface.SetLabelText(Control(kDetails, ToIndex(Detail::kRace)), GetRaceName(hero.race));
  interface.SetLabelText(Control(kDetails, ToIndex(Detail::kClass)), GetClassName(hero.heroClass));
  interface.SetLabelText(Control(kDetails, ToIndex(Detail::kLevel)),
                         Format(interface.GetInterfaceString(kFormats, kLevelFormat), hero.level));
  ShowHeroPortrait(hero.portrait, hero.unitCode);
  interface.RedrawInterfaceControl(Control(kPortrait));
  EnableButtons();
  return true;
}

void Step(int by) {
  const int count = HeroCount();
  if (count == 0) return;
  // The first remainder can be negative in C++, so count is added before the second: from hero 0
  // among 5, a step of -1 gives (-1 + 5) % 5 = 4, the last one.
  roster.selection = ((roster.selection + by) % count + count) % count;
  ShowSelectedHero();
}

GameSetupRequest LocalSetupRequest() { return {}; }

void StartLocalSession() { TheNetSession().InitNetSession(); }

// Leaves the roster for the making of a hero, which is also the way out when no hero is left to
// show.
void CloseRosterAndCreate() {
  roster.active = false;
  SetButtons(ControlState::kDisabled);
  CloseHeroRosterScreen();
  OpenQuickHeroCreation();
}

void HandleHeroRosterEvent(const InterfaceEvent& event);

// A path as the player finds it in the file manager, on one line of the box: a long one loses its
// first folders.
std::string ShownPath(std::string_view gamePath) {
  constexpr std::string_view kCut = "...";
  std::string path = ResolvePath(gamePath).string();
  // Each round drops one folder: /data/user/games/heroes becomes .../user/games/heroes and then
  // .../games/heroes, until the text fits.
  while (TheDisplay().MeasureTextWidth(kMessageFont, path) > kMessageWidth) {
    // The search starts behind the slash that leads the path or follows the dots, otherwise it
    // would find that same slash for ever. A last name that is too wide by itself is left as it
    // is.
    const std::size_t folder = path.find('/', path.starts_with(kCut) ? kCut.size() + 1 : 1);
    if (folder == std::string::npos) break;
    path = std::string(kCut) + path.substr(folder);
  }
  return path;
}

// An archive that cannot be read lists nobody, and the player is told which file it is. When the
// folder that holds it cannot be read, the folder is what the player has to put right.
void ShowUnreadableArchive() {
  if (!CanListFolder(GetUserFolder())) {
    ShowMessageBox({.title = GetGameString(kUnreadableFolderCaption),
                    .lines = {ShownPath(GetUserFolder()), GetGameString(kUnreadableFolderKept),
                              GetGameString(kUnreadableFolderWayOn)}});
    return;
  }
  ShowMessageBox({.title = GetGameString(kUnreadableCaption),
                  .lines = {ShownPath(GetHeroArchivePath()), GetGameString(kUnreadableKept),
                            GetGameString(kUnreadableWayOn)}});
}

}  // namespace

bool IsRosterMultiplayer() { return roster.multiplayer; }
bool IsHeroScreenActive() { return roster.heroPicked; }
void SetHeroScreenActive(bool active) { roster.heroPicked = active; }
void SetRosterActive(bool active) { roster.active = active; }

const HeroRecord* GetShownRosterHero() { return ShownHero(); }

// One whose opening cannot be read would offer a Continue that leads nowhere.
bool HasSavedGame() {
  const HeroRecord* const hero = ShownHero();
  return hero != nullptr && ReadSavedGameHeader(hero->name.View()) != nullptr;
}

void SelectPreselectedHero() {
  std::string wanted = LoadPreselectedHero();
  // For a text of nothing but blanks, find_last_not_of gives npos, and npos + 1 is 0, so the whole
  // text is erased.
  wanted.erase(wanted.find_last_not_of(" \t\r\n") + 1);
  const auto& heroes = GetHeroRoster();
  for (int i = 0; i < HeroCount(); ++i) {
    // The case of the letters does not matter, the last match wins, and without a match the
    // selection stays as it was.
    if (EqualsNoCase(heroes[i].name.View(), wanted)) roster.selection = i;
  }
}

void OpenHeroRosterScreen(RosterPurpose purpose) {
  // Resets the selection to 0 and active to off, so events that come while the screen is being
  // built are ignored.
  roster = {.multiplayer = purpose == RosterPurpose::kMultiplayer,
            .campaign = purpose == RosterPurpose::kCampaign,
            .heroPicked = true};
  // Indexed by the purpose, so the order has to follow RosterPurpose.
  constexpr std::array kModes{GameMode::kSkirmish, GameMode::kCampaign, GameMode::kMultiplayer};
  SetGameMode(kModes[static_cast<int>(purpose)]);
  ReloadHeroRoster();
  SelectPreselectedHero();
  if (HeroCount() == 0) {
    // First, so that the page of advice that the new screen may open stands in front of it.
    if (!CanReadHeroArchive()) ShowUnreadableArchive();
    return OpenQuickHeroCreation();
  }

  InterfaceSystem& interface = TheInterface();
  {
    const ScreenChange change;
    OpenHeroFigures();
    if (!interface.OpenInterfaceScreen(screen::kHeroRoster, {}, kDepth, HandleHeroRosterEvent)) {
      // Keeps the count of figure users even, since CloseHeroRosterScreen gives up a use only for
      // a screen that was open.
      CloseHeroFigures();
      return;
    }
    interface.SetLabelText(Control(kTitle), interface.GetInterfaceString(kRosterStrings, 0));
    for (const ControlRef label : {Control(kTitle), Control(kName), Control(kDetails, 0),
                                   Control(kDetails, 1), Control(kDetails, 2)}) {
      interface.SetLabelAlignment(label, TextAlignment::kCentre);
    }
    interface.SetButtonCaption(Control(kPlay), interface.GetInterfaceString(kRosterStrings, 1));
    interface.SetButtonCaption(Control(kBack), interface.GetInterfaceString(kRosterStrings, 2));
    if (!ShowSelectedHero()) {
      CloseRosterAndCreate();
      return;
    }
  }
  roster.active = true;
  ShowScreenHelp(HelpPage::kHeroSelection);
}

void CloseHeroRosterScreen() {
  roster.active = false;
  // The figures are given up only if a screen was really closed, so a second call does not take
  // away a use that belongs to another screen.
  if (TheInterface().CloseInterfaceScreen(screen::kHeroRoster)) CloseHeroFigures();
}

void ReloadRosterScreen() {
  ReloadHeroRoster();
  roster.selection = 0;
  if (HeroCount() == 0) return CloseRosterAndCreate();
  ShowSelectedHero();
  // Dialogs switch the roster off, so it has to be switched on again here.
  roster.active = true;
}

void DeleteSelectedHero() {
  const HeroRecord* const hero = ShownHero();
  if (hero == nullptr) return;
  DisplaySystem& display = TheDisplay();
  display.SetDisplayCursor(cursor::kBusy);
  // By the entry's own name, so that no neighbour loses its row.
  const bool deleted = DeleteHeroByName(hero->name.View());
  display.SetDisplayCursor(cursor::kNormal);
  if (!deleted) ShowHeroNotDeleted(hero->name.View());
  // Runs after a failed deletion too: it shows the list as it now stands and makes the roster
  // active again.
  ReloadRosterScreen();
}

// Called first without a password; a hero that has one opens the prompt and nothing else changes.
// With passwordGiven the check is passed over and the roster is left for the game.
void PlayShownHero(bool passwordGiven) {
  const HeroRecord* const shown = ShownHero();
  if (shown == nullptr) return;
  // A copy, for the roster it comes from is freed further down, and it is the corrected record
  // that goes into the game.
  const HeroRecord hero = Corrected(*shown);
  if (!passwordGiven && HasHeroPassword(hero)) {
    return OpenPasswordPrompt(PromptPurpose::kPlay);
  }
  roster.active = false;
  SetButtons(ControlState::kDisabled);
  SetCurrentHero(hero);
  roster.heroPicked = true;
  SavePreselectedHero(hero.name.View());
  const bool campaign = roster.campaign;
  const bool multiplayer = roster.multiplayer;
  {
    const ScreenChange change;
    if (!multiplayer) StartLocalSession();
    ClosePasswordPrompt();
    CloseHeroRosterScreen();
  }
  FreeHeroRoster();
  if (campaign) {
    EnterCampaignMap(GetCurrentHero().fileName.View());
  } else if (multiplayer) {
    OpenMultiplayerConnectionScreen();
  } else {
    OpenGameSetupScreen(LocalSetupRequest(), GetCurrentHero(), false);
  }
}

void LoadShownHeroGame() {
  const HeroRecord* const shown = ShownHero();
  if (shown == nullptr) return;
  const HeroRecord hero = Corrected(*shown);
  SavePreselectedHero(hero.name.View());
  // LoadGameFromFile is given no hero, so the current one has to be set before the load is handed
  // on.
  SetCurrentHero(hero);
  roster.heroPicked = true;
  {
    const ScreenChange change;
    StartLocalSession();
    CloseHeroRosterScreen();
  }
  FreeHeroRoster();
  // The load is left to a safe point, by when the roster screen is closed and its list freed.
  RunAtSafePoint([] { (void)LoadGameFromFile(LoadOrigin::kFrontEnd); });
}

namespace {

void AskToDelete() {
  if (HeroCount() == 0) return;
  PlayClickSound();
  const InterfaceSystem& interface = TheInterface();
  ShowMessageBox({.title = interface.GetInterfaceString(kDeleteStrings, 0),
                  // A line each, for the box cuts what does not fit its width.
                  .lines = {interface.GetInterfaceString(kDeleteStrings, 1),
                            interface.GetInterfaceString(kDeleteStrings, 2)},
                  .firstButton = interface.GetInterfaceString(kAnswers, 1),
                  .secondButton = interface.GetInterfaceString(kAnswers, 2),
                  .onAnswer = [](bool yes) {
                    if (!yes) return;
                    // Looked up again at the time of the answer, instead of holding a pointer from
                    // when the question was put.
                    const HeroRecord* const hero = ShownHero();
                    if (hero != nullptr && HasHeroPassword(*hero)) {
                      OpenPasswordPrompt(PromptPurpose::kDelete);
                    } else {
                      DeleteSelectedHero();
                    }
                  }});
}

void GoBack() {
  roster.active = false;
  SetButtons(ControlState::kDisabled);
  CloseHeroRosterScreen();
  FreeHeroRoster();
  ShowMainMenu();
}

void Continue() {
  const HeroRecord* const hero = ShownHero();
  if (hero == nullptr) return;
  // Only the name goes over to the current hero; its other fields stay as they were.
  EditCurrentHero().name = hero->name;
  if (HasHeroPassword(*hero)) return OpenPasswordPrompt(PromptPurpose::kContinue);
  OpenSavedGameInfo();
}

void OnClick(ControlId control) {
  // Delete and information are left out, because they play the sound themselves, once it is known
  // that there is a hero. That way the Delete key and the right click sound as well.
  const std::array clicking{kPlay, kBack, kContinue, kNext, kPrevious, kNewHero};
  if (std::ranges::find(clicking, control) != clicking.end()) {
    PlayClickSound();
  }
  if (control == kPlay) {
    if (HasSavedGame() && !roster.multiplayer) return OpenSavedGameChoice();
    return PlayShownHero(false);
  }
  if (control == kBack) return GoBack();
  if (control == kContinue) return Continue();
  if (control == kNext) return Step(1);
  if (control == kPrevious) return Step(-1);
  if (control == kNewHero) return CloseRosterAndCreate();
  if (control == kDelete) return AskToDelete();
  if (control == kInformation && ShownHero() != nullptr) {
    PlayClickSound();
    // Gets the record as stored, not the corrected copy, because the lock on that screen saves the
    // whole record it was given.
    OpenHeroInfoScreen(*ShownHero());
  }
}

void HandleHeroRosterEvent(const InterfaceEvent& event) {
  // Stops every event, the wheel and the keys included, while a dialog lies over the roster.
  if (!roster.active) return;
  using enum InterfaceEventKind;
  switch (event.kind) {
    case kEventClick:
      // Hotkeys reach every open screen: Esc over a page of advice closes only the page.
      if (!IsScreenHelpOpen()) OnClick(event.control);
      break;
    case kEventKey:
      if (event.Key() == InterfaceKeyCode::kDelete) AskToDelete();
      if (event.Key() == InterfaceKeyCode::kF1) ShowScreenHelp(HelpPage::kHeroSelection, true);
      break;
    case kEventRightDown:
      // A right click on the hero, above the buttons, is a quicker way to its information.
      if (event.position.y <= kInformationClickBottom) OnClick(kInformation);
      break;
    // The wheel browses without a click sound and wraps round like the buttons; with one hero it
    // stays there.
    case kEventWheelUp: Step(-1); break;
    case kEventWheelDown: Step(1); break;
    default: break;
  }
}

}  // namespace
}  // namespace kv
