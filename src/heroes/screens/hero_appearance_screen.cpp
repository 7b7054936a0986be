// How a hero being made looks and sounds: its voice, portrait and figure, its mode and password.
#include <algorithm>
#include <span>
#include <string>

#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "core/text/format.h"
#include "core/text/language.h"
#include "data/texts/name_tables.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/help.h"
#include "heroes/hero_looks.h"
#include "heroes/hero_password.h"
#include "heroes/hero_record.h"
#include "heroes/screens/hero_figures.h"
#include "heroes/screens/hero_screens.h"
#include "heroes/screens/roster_dialogs.h"
#include "heroes/screens/screen_drawing.h"

namespace kv {
namespace {

// Lets the player change the looks, voice, mode and password of a hero record that belongs to the
// caller. Arrows and popup menus write straight into that record through the pointer in the shared
// state, and Fill then rebuilds the display from it; there is nothing to cancel, so both closing
// buttons do the same. The password is the exception: the typed text waits in the state and
// reaches the hero only on closing. Opening sets the state and closing clears it, and the helpers
// in between rely on the hero pointer being set.
constexpr ControlId kDone{311};
constexpr ControlId kBack{310};
constexpr ControlId kBackArrow{58};
constexpr ControlId kForwardArrow{59};
constexpr int kPortraitArrows = 0;
constexpr int kFigureArrows = 1;
constexpr ControlId kChoice{328};
constexpr int kVoiceChoice = 0;
constexpr int kModeChoice = 1;
constexpr ControlId kPasswordField{3019};
constexpr ControlId kTitle{12012};
constexpr ControlId kHeadings{12039};
constexpr int kHeadingCount = 5;
constexpr ControlId kModeLines{12015};
constexpr int kModeLineCount = 5;
constexpr int kModeLineWidth = 200;
constexpr FontId kModeFont{5};
constexpr FontId kTitleFont{13};
constexpr ControlId kPortrait{21037};
constexpr ControlId kFigure{21043};

constexpr StringTableId kStrings{7};
constexpr StringTableId kModeNames{234};
constexpr StringTableId kModeTexts{235};

// The second number is the first of two neighbouring strings that together describe the mode.
struct ModeWords {
  int name;
  int firstText;
};
constexpr ModeWords kModeWords[]{{0, 0}, {3, 6}};  // Normal, and lost for good.

constexpr int kDepth = 10000;
constexpr int kFeetAboveFrame = 14;

// The hero is borrowed and must outlive the screen. The figure is an index for GetHeroFigure,
// while the record itself holds a unit code.
struct AppearanceState {
  HeroRecord* hero = nullptr;
  int figure = 0;  // Of the figures that a hero may have.
  int frame = 0;
  std::string typedPassword;
  bool passwordTyped = false;
};

AppearanceState shown;

constexpr ControlRef Control(ControlId id, int index = 0) {
  return {screen::kHeroAppearance, id, index};
}

// Gives -1 for a code that belongs to no figure. Opening then falls back to figure 0, and Fill
// keeps the figure it had.
int FindFigure(FourCc code) {
  for (int i = 0; i < kHeroFigureCount; ++i) {
    if (GetHeroFigure(i).code == code) return i;
  }
  return -1;
}

void Fill() {
  InterfaceSystem& interface = TheInterface();
  const HeroRecord& hero = *shown.hero;
  // A hero lost on death takes row 1: name 3, and texts 6 and 7.
  const ModeWords words = kModeWords[hero.mode == HeroMode::kLostOnDeath ? 1 : 0];
  const WrappedLines lines =
      FormatWrappedText({interface.GetInterfaceString(kModeTexts, words.firstText),
                         interface.GetInterfaceString(kModeTexts, words.firstText + 1)},
                        kModeFont, kModeLineWidth, kModeLineCount);
  // All the labels are set each time, so none keeps a line of the other mode's text.
  for (int line = 0; line < kModeLineCount; ++line) {
    interface.SetLabelText(Control(kModeLines, line), lines[line]);
  }
  interface.SetButtonCaption(Control(kChoice, kModeChoice),
                             interface.GetInterfaceString(kModeNames, words.name));
  interface.SetButtonCaption(Control(kChoice, kVoiceChoice),
                             GetVoiceNameText(FindHeroVoice(hero.voiceCode)));
  ShowHeroPortrait(hero.portrait, hero.unitCode);
  interface.RedrawInterfaceControl(Control(kPortrait));
  if (const int figure = FindFigure(hero.unitCode); figure >= 0) {
    shown.figure = figure;
    // The animation starts over, since the old frame number may lie beyond the end of a new
    // figure's frames. A change of voice or mode restarts it too, because it also comes through
    // here.
    shown.frame = 0;
  }
  interface.RedrawInterfaceControl(Control(kFigure));
}

void SetButtons() {
  InterfaceSystem& interface = TheInterface();
  for (const ControlId button : {kDone, kBack}) {
    interface.SetButtonState(Control(button), ControlState::kNormal);
  }
  interface.SetButtonState(Control(kChoice, kVoiceChoice), ControlState::kNormal);
  // A hero made for one game cannot be lost for good.
  interface.SetButtonState(Control(kChoice, kModeChoice),
                           shown.hero->temporary ? ControlState::kDisabled : ControlState::kNormal);
  // Portraits are only stepped through where there are pictures to show.
  const bool portraits = HasPortraitPictures(shown.hero->race);
  for (const ControlId arrow : {kBackArrow, kForwardArrow}) {
    interface.SetButtonState(Control(arrow, kPortraitArrows),
                             portraits ? ControlState::kNormal : ControlState::kDisabled);
    interface.SetButtonState(Control(arrow, kFigureArrows), ControlState::kNormal);
  }
}

// The step is -1 for back and 1 for forward. A portrait is stored as it is, but a figure is
// stepped by index and then stored as its unit code, from which Fill finds the index again.
void StepLooks(int which, int step) {
  PlayClickSound();
  HeroRecord& hero = *shown.hero;
  if (which == kPortraitArrows) {
    hero.portrait = StepLooksChoice(GetRacePortraits(hero.race), hero.portrait, step);
  } else {
    shown.figure = StepLooksChoice(GetRaceFigures(hero.race), shown.figure, step);
    hero.unitCode = GetHeroFigure(shown.figure).code;
  }
  Fill();
  SetButtons();
}

void ChooseHeroMode(int line) {
  // A line outside the table changes nothing and makes no sound.
  if (line < 0 || line >= std::ssize(kModeWords)) return;
  PlayClickSound();
  shown.hero->mode = line == 1 ? HeroMode::kLostOnDeath : HeroMode::kNormal;
  Fill();
}

void ChooseHeroVoice(int line) {
  const std::span<const int> voices = GetRaceVoices(shown.hero->race);
  if (line < 0 || line >= std::ssize(voices)) return;
  // The line counts within the voices of this race, and the entry found there is the index into
  // the table of all voices. The popup lists the same span in the same order, which keeps the two
  // in step.
  const HeroVoice& voice = GetHeroVoice(voices[line]);
  shown.hero->voiceCode = voice.code;
  SoundSystem& sound = TheSoundSystem();
  // The archive of this voice, in the player's language, must be made current first, because the
  // sample below is looked up in the current archive.
  sound.SetCurrentSoundArchive(
      Format("Assets\\Sides\\%s%s.xcr", voice.archive, std::string(LanguageCode())));
  sound.PlaySoundFile(voice.code.Text() + "DeathBlow.wav",
                      {.volume = kFullVolume, .source = SoundSource::kCurrentArchive});
  Fill();
}

void OpenModePopup(Point at) {
  PlayClickSound();
  const InterfaceSystem& interface = TheInterface();
  std::string rows;
  // One row for each mode in table order, as the callback is told only the line number.
  for (const ModeWords& words : kModeWords) {
    rows += interface.GetInterfaceString(kModeNames, words.name) + "\n";
  }
  ShowPopupMenu(rows, at, ChooseHeroMode);
}

void OpenVoicePopup(Point at) {
  PlayClickSound();
  std::string rows;
  for (const int voice : GetRaceVoices(shown.hero->race)) rows += GetVoiceNameText(voice) + "\n";
  ShowPopupMenu(rows, at, ChooseHeroVoice);
}

void HandleHeroAppearanceEvent(const InterfaceEvent& event) {
  using enum InterfaceEventKind;
  switch (event.kind) {
    case kEventClick:
      // Hotkeys reach every open screen: Esc over a page of advice closes only the page.
      if (IsScreenHelpOpen()) break;
      if (event.control == kDone || event.control == kBack) {
        PlayClickSound();
        CloseHeroAppearanceScreen();
      } else if (event.control == kBackArrow || event.control == kForwardArrow) {
        // Both pairs of arrows share their control ids; the index tells whether portraits or
        // figures are stepped.
        StepLooks(event.index, event.control == kBackArrow ? -1 : 1);
      } else if (event.control == kChoice) {
        event.index == kModeChoice ? OpenModePopup(event.position) : OpenVoicePopup(event.position);
      }
      break;
    case kEventKey:
      if (event.Key() == InterfaceKeyCode::kF1) ShowScreenHelp(HelpPage::kHeroCustomization, true);
      break;
    case kEventEditKey:
      // Keys pressed in the password field come as a different kind of event, so the help key has
      // to be handled here as well.
      if (event.Key() == InterfaceKeyCode::kF1) {
        ShowScreenHelp(HelpPage::kHeroCustomization, true);
      } else if (event.control == kPasswordField) {
        ReadMaskedField(Control(kPasswordField), shown.typedPassword);
        // Stays set until the screen closes, even if the field is emptied again; closing uses it
        // to tell an edited field from an untouched one.
        shown.passwordTyped = true;
      }
      break;
    case kEventTimer: {
      const int frames = GetHeroFigureFrameCount(GetHeroFigure(shown.figure).code);
      // Wraps round at the end: with 8 frames, 7 is followed by 0. A figure without frames stays
      // at 0, which also avoids a division by zero.
      shown.frame = frames > 0 ? (shown.frame + 1) % frames : 0;
      TheInterface().RedrawInterfaceControl(Control(kFigure));
      break;
    }
    default: break;
  }
}

// Must run before Fill, which puts the name of the hero's voice on a button. It sets the parts
// that do not depend on the hero's choices.
void FillFirstTime() {
  // The voices take their names from the language's names table, read afresh here.
  LoadNameTables();
  InterfaceSystem& interface = TheInterface();
  interface.SetLabelText(Control(kTitle), interface.GetInterfaceString(kStrings, 0));
  interface.SetLabelFontOverride(Control(kTitle), kTitleFont);
  interface.SetLabelAlignment(Control(kTitle), TextAlignment::kCentre);
  for (int i = 0; i < kHeadingCount; ++i) {
    // String 0 is the title, so the five headings take strings 1 to 5.
    interface.SetLabelText(Control(kHeadings, i), interface.GetInterfaceString(kStrings, i + 1));
  }
  const ControlRef field = Control(kPasswordField);
  interface.SetEditFieldState(field, ControlState::kNormal);
  interface.SetEditFieldText(field, "");
  interface.FocusEditField(field, true);
}

}  // namespace

void OpenHeroAppearanceScreen(HeroRecord& hero) {
  // Setting the whole state anew also drops any password text from before. An unknown unit code
  // gives 0, so the index can be used for drawing at once.
  shown = {.hero = &hero, .figure = std::max(FindFigure(hero.unitCode), 0)};
  OpenHeroFigures();
  {
    const ScreenChange change;
    if (!TheInterface().OpenInterfaceScreen(screen::kHeroAppearance, {}, kDepth,
                                            HandleHeroAppearanceEvent)) {
      // The figures were opened before the screen, so a screen that fails to open has to close
      // them again.
      CloseHeroFigures();
      return;
    }
    TheInterface().SetTopScreenModal();
    FillFirstTime();
    Fill();
    SetButtons();
  }
  ShowScreenHelp(HelpPage::kHeroCustomization);
}

void CloseHeroAppearanceScreen() {
  // When the screen was not open, the call ends here and touches neither the figures nor the
  // password.
  if (!TheInterface().CloseInterfaceScreen(screen::kHeroAppearance)) return;
  CloseHeroFigures();
  // Only a digest is kept, and only of what was typed here; an untouched field changes nothing.
  if (shown.hero != nullptr && shown.passwordTyped &&
      !SetHeroPassword(*shown.hero, shown.typedPassword)) {
    PlayInterfaceSound(ErrorChannel());
  }
  // The screen beneath shows the new looks.
  if (shown.hero != nullptr) ShowHeroPortrait(shown.hero->portrait, shown.hero->unitCode);
  TheInterface().RedrawInterfaceControl({screen::kQuickHeroCreation, kPortrait});
  // Comes last, because the steps above still need the hero and the typed text. It also lets go of
  // the borrowed record.
  shown = {};
}

void DrawSideUnitPreview(const Rect& area) {
  // The figure stands in the middle of the area with its feet 14 pixels above the lower edge: a
  // bottom of 300 puts them at 286.
  const Point feet{area.Centre().x, area.Bottom() - kFeetAboveFrame};
  DrawHeroFigure(GetHeroFigure(shown.figure).code, shown.frame, feet, area);
}

}  // namespace kv
