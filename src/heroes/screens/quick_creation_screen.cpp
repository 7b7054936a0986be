// A new hero in one screen: a name, a race, a class, and perhaps a face.
#include <algorithm>
#include <array>
#include <numeric>
#include <string>

#include "audio/sound_sets.h"
#include "campaign/campaign_entry.h"
#include "core/files/folders.h"
#include "core/game_mode.h"
#include "core/settings/remembered_choices.h"
#include "core/text/format.h"
#include "data/experience.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/game_setup.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_class.h"
#include "heroes/hero_creation.h"
#include "heroes/race_names.h"
#include "heroes/screens/hero_figures.h"
#include "heroes/screens/hero_screens.h"
#include "net/session/net_session.h"
#include "platform/files.h"

namespace kv {
namespace {

// Builds a hero record from a typed name and two popup choices, then hands it on to play. Opening
// resets the shared created record, and each event changes that record directly, after which
// FillScreen and UpdateControls bring the display back in line with it. Create first checks the
// name against the archive, then makes the record the current hero and closes the screen. A
// temporary hero goes on to the attribute points; a stored one goes to the multiplayer connection,
// the campaign map or the game setup.
constexpr ControlId kNameField{3000};
constexpr ControlId kChoice{328};  // The race, and the class.
constexpr int kRaceChoice = 0;
constexpr int kClassChoice = 1;
constexpr ControlId kAppearance{366};
constexpr ControlId kCreate{75};
constexpr ControlId kCancel{76};
constexpr ControlId kTitle{12026};
constexpr ControlId kHeadings{12002};
constexpr ControlId kAttributes{12009};
constexpr ControlId kPortrait{21037};

constexpr StringTableId kStrings{3};
constexpr int kFirstHeading = 2;
constexpr int kHeadingCount = 3;
constexpr int kFirstTakenString = 5;
constexpr StringTableId kFormats{5};
constexpr StringTableId kAnswers{285};
constexpr int kCreateString = 1;
constexpr StringTableId kButtonWords{142};
constexpr int kCancelWord = 1;

constexpr int kDepth = 4000;

// Whatever could trouble a file name, a format or a saved game's list is written as '_'.
constexpr std::string_view kUnwantedLetters = "~!@#$%^&*{}[]:;\"'\\|<>.,?/`";

// Lasts beyond a single opening. The popups list `races` and `classes` in the order held here, and
// the line picked comes back as an index into the same array, so the order must not change while a
// popup is open.
struct CreationState {
  bool temporary = false;
  // Read only for a temporary hero; otherwise it stays at 1.
  int presetLevel = 1;
  std::array<Race, kRaceCount> races = kAllRaces;
  std::array<HeroClass, kHeroClassCount> classes = kAllHeroClasses;
};

CreationState creation;

constexpr ControlRef Control(ControlId id, int index = 0) {
  return {screen::kQuickHeroCreation, id, index};
}

// Cuts the name to what the record can hold, then swaps unwanted letters one for one, so the
// length does not change again: "a.b/c" becomes "a_b_c". An empty name stays empty.
std::string CleanName(std::string_view typed) {
  std::string name(typed.substr(0, decltype(HeroRecord::name)::kMaxLength));
  std::ranges::replace_if(
      name, [](char letter) { return kUnwantedLetters.find(letter) != kUnwantedLetters.npos; },
      '_');
  return name;
}

void FillScreen() {
  InterfaceSystem& interface = TheInterface();
  const HeroRecord& hero = GetCreatedHeroRecord();
  // The portrait is chosen before its control is redrawn, so that the redraw shows the new face.
  ShowHeroPortrait(hero.portrait, hero.unitCode);
  interface.RedrawInterfaceControl(Control(kPortrait));
  for (const HeroAttribute attribute : kAllHeroAttributes) {
    const int k = ToIndex(attribute);
    interface.SetLabelText(
        Control(kAttributes, k),
        Format(interface.GetInterfaceString(kFormats, k), hero.attributes[attribute]));
  }
  interface.SetButtonCaption(Control(kChoice, kRaceChoice), GetRaceName(hero.race));
  interface.SetButtonCaption(Control(kChoice, kClassChoice), GetClassName(hero.heroClass));
}

void UpdateControls() {
  InterfaceSystem& interface = TheInterface();
  HeroRecord& hero = GetCreatedHeroRecord();
  interface.SetButtonState(Control(kCancel),
                           creation.temporary ? ControlState::kDisabled : ControlState::kNormal);
  for (const ControlRef button :
       {Control(kChoice, kRaceChoice), Control(kChoice, kClassChoice), Control(kAppearance)}) {
    interface.SetButtonState(button, ControlState::kNormal);
  }
  // The record takes its temporary mark from the screen's state on every update, not only when the
  // hero is created.
  hero.temporary = creation.temporary;
  // Create opens up once the record has a name, so whoever changes the name must call this
  // afterwards, as OnNameKey does.
  interface.SetButtonState(Control(kCreate),
                           hero.name.IsEmpty() ? ControlState::kDisabled : ControlState::kNormal);
}

// The campaign is entered with the hero's file name, while the setup screen is given the hero
// record itself. Both come from the current hero, which must therefore be set before this is
// called.
void StartLocalGame() {
  TheNetSession().InitNetSession();
  SavePreselectedHero(GetCurrentHero().name.View());
  if (GetGameMode() == GameMode::kCampaign) {
    EnterCampaignMap(GetCurrentHero().fileName.View());
  } else {
    OpenGameSetupScreen(GameSetupRequest{}, GetCurrentHero(), false);
  }
}

// Completes the created record and leaves the screen. SaveCurrentHero takes no record, so a stored
// hero has to be made the current one before it is saved. A temporary hero skips the saving and
// the deletion of old files.
void CreateQuickHero() {
  HeroRecord& hero = GetCreatedHeroRecord();
  if (creation.temporary) {
    hero.temporary = true;
    hero.level = creation.presetLevel;
  }
  BuildStartingSkills(hero);
  hero.fileName = SanitizeHeroFileName(hero.name.View());
  if (!creation.temporary) {
    SetCurrentHero(hero);
    // A hero that cannot be stored still plays: the player is told that it was not saved, and
    // the archive that refused it is left as it was.
    static_cast<void>(SaveCurrentHero());
    // The files of a namesake deleted earlier would otherwise be taken for this one's.
    DeleteHeroSavedFiles(hero.name.View());
  }
  SetCurrentHero(hero);
  // Closed before any of the three ways onward opens a screen of its own.
  CloseQuickHeroCreation();

  if (creation.temporary) {
    // Set on the current hero after SetCurrentHero has put the record in place. A preset level of
    // 8 gets the experience of level 8 and, as its next goal, that of level 9; the call below then
    // gives 8 - 1 = 7 attribute points.
    EditCurrentHero().experience = GetHeroLevelExperience(creation.presetLevel);
    EditCurrentHero().nextLevelExperience = GetHeroLevelExperience(creation.presetLevel + 1);
    return OpenAttributePointScreen(creation.presetLevel);
  }
  if (IsRosterMultiplayer()) {
    TheDisplay().RunScreenTransition();
    OpenMultiplayerConnectionScreen();
    SavePreselectedHero(GetCurrentHero().name.View());
    return;
  }
  StartLocalGame();
}

void TryToCreate() {
  PlayClickSound();
  const HeroRecord& hero = GetCreatedHeroRecord();
  // Asked of the archive itself each time, so that no stored hero is ever written over.
  if (!HeroNameExists(hero.name.View())) return CreateQuickHero();
  const InterfaceSystem& interface = TheInterface();
  // The screen stays open behind the message with the typed name still in it, so the player can
  // change it and try again.
  ShowMessageBox({.title = interface.GetInterfaceString(kStrings, kFirstTakenString),
                  .lines = {interface.GetInterfaceString(kStrings, kFirstTakenString + 1),
                            interface.GetInterfaceString(kStrings, kFirstTakenString + 2)},
                  .firstButton = interface.GetInterfaceString(kAnswers, 0)});
}

// Each name ends in a line break, so two choices give "A\nB\n" and the line number equals the
// index in `choices`.
template <class T>
std::string PopupRows(std::span<const T> choices, std::string (*name)(T)) {
  std::string rows;
  for (const T choice : choices) rows += name(choice) + "\n";
  return rows;
}

void ChooseFromPopup(Point at, int which) {
  if (which == kRaceChoice) {
    ShowPopupMenu(PopupRows<Race>(creation.races, GetRaceName), at, ChooseQuickCreationRace);
  } else {
    ShowPopupMenu(PopupRows<HeroClass>(creation.classes, GetClassName), at,
                  ChooseQuickCreationClass);
  }
}

// F1 typed in the name field arrives as an edit key and not as an ordinary key, so it is handled
// here as well as in the main handler.
void OnNameKey(const InterfaceEvent& event) {
  if (event.Key() == InterfaceKeyCode::kF1) {
    ShowScreenHelp(HelpPage::kHeroCreation, true);
    return;
  }
  InterfaceSystem& interface = TheInterface();
  const std::string typed = interface.GetEditFieldText(Control(kNameField)).value_or("");
  const std::string name = CleanName(typed);
  // The record has to be changed before UpdateControls, which reads the name from it to enable or
  // disable Create.
  GetCreatedHeroRecord().name = name;
  UpdateControls();
  // The field is written back only if cleaning changed something; ordinary typing leaves it
  // untouched.
  if (name != typed) interface.SetEditFieldText(Control(kNameField), name);
}

void HandleQuickCreationEvent(const InterfaceEvent& event) {
  using enum InterfaceEventKind;
  if (event.kind == kEventEditKey && event.control == kNameField) return OnNameKey(event);
  if (event.kind == kEventKey && event.Key() == InterfaceKeyCode::kF1) {
    ShowScreenHelp(HelpPage::kHeroCreation, true);
    return;
  }
  // Hotkeys reach every open screen: Esc over a page of advice closes only the page.
  if (event.kind != kEventClick || IsScreenHelpOpen()) return;
  if (event.control == kChoice) return ChooseFromPopup(event.position, event.index);
  if (event.control == kAppearance) {
    PlayClickSound();
    return OpenHeroAppearanceScreen(GetCreatedHeroRecord());
  }
  if (event.control == kCreate) return TryToCreate();
  // A temporary hero cannot be cancelled. The button is disabled for it too, but the test here
  // also holds for a click that arrives in another way.
  if (event.control == kCancel && !creation.temporary) {
    PlayClickSound();
    CloseQuickHeroCreation();
    FreeHeroRoster();
    ShowMainMenu();
  }
}

// Empties the record first, then gives it the first race and class, so that FillScreen, which
// comes next, has a full set of values to show. The field is emptied to match the record's blank
// name.
void ResetScreen() {
  InterfaceSystem& interface = TheInterface();
  ResetHeroRecord(GetCreatedHeroRecord());
  interface.SetLabelText(Control(kTitle), interface.GetInterfaceString(kStrings, 0));
  interface.SetLabelAlignment(Control(kTitle), TextAlignment::kCentre);
  interface.SetButtonCaption(Control(kCreate),
                             interface.GetInterfaceString(kStrings, kCreateString));
  interface.SetButtonCaption(Control(kCancel),
                             interface.GetInterfaceString(kButtonWords, kCancelWord));
  for (int i = 0; i < kHeadingCount; ++i) {
    interface.SetLabelText(Control(kHeadings, i),
                           interface.GetInterfaceString(kStrings, kFirstHeading + i));
  }
  const ControlRef field = Control(kNameField);
  interface.SetEditFieldState(field, ControlState::kNormal);
  interface.SetEditFieldText(field, "");
  interface.FocusEditField(field, true);
  ApplyHeroRaceChoice(creation.races.front());
  SetCreatedHeroClass(creation.classes.front());
}

}  // namespace

void ChooseQuickCreationRace(int line) {
  // A line outside the list changes nothing and makes no sound.
  if (line < 0 || line >= std::ssize(creation.races)) return;
  PlayClickSound();
  ApplyHeroRaceChoice(creation.races[line]);
  // The whole display is filled again, since the portrait, the attributes and the captions are all
  // read from the record.
  FillScreen();
  UpdateControls();
}

void ChooseQuickCreationClass(int line) {
  if (line < 0 || line >= std::ssize(creation.classes)) return;
  PlayClickSound();
  SetCreatedHeroClass(creation.classes[line]);
  FillScreen();
  UpdateControls();
}

void OpenQuickHeroCreation(std::optional<int> temporaryLevel) {
  creation.temporary = temporaryLevel.has_value();
  creation.presetLevel = temporaryLevel.value_or(1);
  {
    const ScreenChange change;
    // The figures are opened ahead of the screen, whose filling shows a portrait, and are closed
    // again if the screen does not open.
    OpenHeroFigures();
    if (!TheInterface().OpenInterfaceScreen(screen::kQuickHeroCreation, {}, kDepth,
                                            HandleQuickCreationEvent)) {
      CloseHeroFigures();
      return;
    }
    ResetScreen();
    FillScreen();
  }
  // The first class is given before the list is sorted, as it always has been.
  std::ranges::sort(creation.classes, CompareClassNames);
  UpdateControls();
  // The page of advice is not shown by itself for a temporary hero; F1 still brings it up.
  if (!creation.temporary) ShowScreenHelp(HelpPage::kHeroCreation);
}

void CloseQuickHeroCreation() {
  const ScreenChange change;
  // The figures are closed only when the screen really was, so a second call does not close them
  // twice.
  if (TheInterface().CloseInterfaceScreen(screen::kQuickHeroCreation)) CloseHeroFigures();
}

}  // namespace kv
