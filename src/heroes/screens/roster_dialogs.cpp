// The dialogs over the roster: a new game or the saved one, the saved game's picture, the password.
#include "heroes/screens/roster_dialogs.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "audio/sound_sets.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/message_box.h"
#include "heroes/current_hero.h"
#include "heroes/hero_password.h"
#include "heroes/hero_record.h"
#include "heroes/screens/hero_screens.h"
#include "heroes/skill_tiers.h"
#include "scenario/saved_games/saved_game.h"

namespace kv {
namespace {

namespace surface {
inline constexpr SurfaceId kSavedGameThumbnail{126};
}

// Screen 1: a new game, or the saved one.
constexpr ControlId kNewGame{370};
constexpr ControlId kSavedGame{371};
constexpr ControlId kChoiceTitle{12012};
constexpr ControlId kChoiceLines{12013};  // Four rows.
// Entry 0 is the title, and entries 1 to 4 are the rows of text.
constexpr StringTableId kChoiceStrings{4};
constexpr int kChoiceLineCount = 4;

// Screen 2: the saved game, before it is loaded.
constexpr ControlId kInfoBack{310};
constexpr ControlId kInfoLoad{369};
constexpr ControlId kInfoTexts{12041};  // Its description and its date.
constexpr ControlId kInfoTitle{12047};
constexpr StringTableId kRosterStrings{2};
constexpr int kInfoTitleString = 7;
constexpr Point kInfoPosition{207, 80};

// Screen 260: the password.
constexpr ControlId kPasswordOk{367};
constexpr ControlId kPasswordCancel{368};
constexpr ControlId kPasswordField{3019};
constexpr ControlId kPasswordTitle{12086};
constexpr StringTableId kPasswordStrings{142};
constexpr int kPasswordTitleString = 4;

constexpr StringTableId kNotDeletedStrings{285};
constexpr int kNotDeletedString = 3;

constexpr int kDialogDepth = 6000;
constexpr int kPromptDepth = 5000;

// What the prompt was opened for, and the letters typed so far. The field itself holds only stars,
// so `typed` is the one place where the password can be read.
struct Prompt {
  PromptPurpose purpose = PromptPurpose::kPlay;
  std::string typed;
};

Prompt prompt;
// Held while the saved game's dialog is up; dropped when it closes or fails to open.
std::unique_ptr<SavedGameHeader> header;

void SetNormal(ScreenId screen, std::initializer_list<ControlId> buttons) {
  for (const ControlId button : buttons)
    TheInterface().SetButtonState({screen, button}, ControlState::kNormal);
}

void SetCentred(ControlRef label, std::string_view text) {
  TheInterface().SetLabelText(label, text);
  TheInterface().SetLabelAlignment(label, TextAlignment::kCentre);
}

// The ScreenChange lasts until the return, so it spans the closing and is over before the caller
// opens another dialog.
void CloseDialog(ScreenId screen) {
  const ScreenChange change;
  TheInterface().CloseInterfaceScreen(screen);
}

// Either button closes the dialog and wakes the roster before anything else, so a path that ends
// early, as with no hero shown, leaves a roster that responds.
void HandleSavedGameChoiceEvent(const InterfaceEvent& event) {
  const bool newGame = event.IsClickOn(kNewGame);
  if (!newGame && !event.IsClickOn(kSavedGame)) return;
  PlayClickSound();
  CloseDialog(screen::kSavedGameChoice);
  SetRosterActive(true);
  // False because no password has been given at this point.
  if (newGame) return PlayShownHero(false);
  const HeroRecord* const hero = GetShownRosterHero();
  if (hero == nullptr) return;
  // Only the name is copied; the rest of the current hero stays as it was. It is set before the
  // password is asked for, so both ways to the saved game have it.
  EditCurrentHero().name = hero->name;
  // The saved battle is the hero's as much as a new one is.
  if (HasHeroPassword(*hero)) return OpenPasswordPrompt(PromptPurpose::kContinue);
  OpenSavedGameInfo();
}

// Undoes OpenSavedGameInfo: the dialog goes first, then the header and the picture it showed, and
// last the roster is woken. Going back and loading both pass through here.
void CloseSavedGameInfo() {
  CloseDialog(screen::kSavedGameInfo);
  header.reset();
  TheDisplay().ReleaseDisplaySurface(surface::kSavedGameThumbnail);
  SetRosterActive(true);
}

void HandleSavedGameInfoEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kInfoBack)) {
    PlayClickSound();
    CloseSavedGameInfo();
  } else if (event.IsClickOn(kInfoLoad)) {
    PlayClickSound();
    CloseSavedGameInfo();
    LoadShownHeroGame();
  }
}

// The picture is stored in 565, whatever the display that took it.
void CopyThumbnail(const SavedGameHeader& saved) {
  DisplaySystem& display = TheDisplay();
  if (!display.EnsureSurfaceLoaded(surface::kSavedGameThumbnail)) return;
  const SurfaceLock lock(display, surface::kSavedGameThumbnail);
  if (!lock) return;
  const PixelView pixels = lock.Pixels();
  const Size size = SavedGameHeader::kThumbnailSize;
  const bool to555 = display.IsDisplay555();
  // Bounded by the smaller of picture and surface, so neither is overrun when their sizes differ.
  for (int y = 0; y < std::min(size.height, pixels.Height()); ++y) {
    for (int x = 0; x < std::min(size.width, pixels.Width()); ++x) {
      // Rows are as long as the stored picture, not the surface: pixel (3, 2) is at 2 * size.width
      // + 3, even where the surface is narrower.
      const Pixel pixel = saved.thumbnail[y * size.width + x];
      pixels[{x, y}] = to555 ? Convert565To555(pixel) : pixel;
    }
  }
}

// With no hero shown, no password is right.
bool IsPasswordRight() {
  const HeroRecord* const hero = GetShownRosterHero();
  return hero != nullptr && IsHeroPassword(*hero, prompt.typed);
}

// Reached from the OK button and from committing the field. A wrong password keeps the prompt
// open; a right one carries on with what it was opened for.
void AcceptPassword() {
  PlayClickSound();
  if (!IsPasswordRight()) {
    // Ready for another try.
    const ControlRef field{screen::kPasswordPrompt, kPasswordField};
    TheInterface().SetEditFieldText(field, "");
    TheInterface().FocusEditField(field, true);
    // Emptied along with the field, so that the letters kept and the stars shown still agree.
    prompt.typed.clear();
    return PlayInterfaceSound(ErrorChannel());
  }
  // Deleting wakes the roster here. Continuing does not, as OpenSavedGameInfo sets the roster's
  // state itself, also when it fails. Playing hands over with the prompt still open.
  switch (prompt.purpose) {
    case PromptPurpose::kDelete:
      ClosePasswordPrompt();
      SetRosterActive(true);
      return DeleteSelectedHero();
    case PromptPurpose::kContinue: ClosePasswordPrompt(); return OpenSavedGameInfo();
    case PromptPurpose::kPlay: return PlayShownHero(true);
  }
}

void HandlePasswordPromptEvent(const InterfaceEvent& event) {
  if (event.kind == InterfaceEventKind::kEventEditKey && event.control == kPasswordField) {
    // Read before the commit is checked, so that the password tested includes the latest edit.
    ReadMaskedField({screen::kPasswordPrompt, kPasswordField}, prompt.typed);
    if (event.IsCommittedEdit()) AcceptPassword();
  } else if (event.IsClickOn(kPasswordOk)) {
    AcceptPassword();
  } else if (event.IsClickOn(kPasswordCancel)) {
    PlayClickSound();
    ClosePasswordPrompt();
    SetRosterActive(true);
  }
}

}  // namespace

// Called after each edit. It joins the letters known so far with the newly typed ones, then masks
// the field again.
void ReadMaskedField(ControlRef field, std::string& typed) {
  constexpr char kMask = '*';
  InterfaceSystem& interface = TheInterface();
  // A field that cannot be read counts as empty, which also empties `typed`.
  const std::string shown = interface.GetEditFieldText(field).value_or(std::string());
  // What is still masked was typed before; anything else has just been typed.
  std::size_t kept = 0;
  while (kept < shown.size() && kept < typed.size() && shown[kept] == kMask) ++kept;
  // With "abc" typed and "***d" shown, three stars are kept and the result is "abcd"; "**" after
  // deleting the last letter gives "ab". A star typed as a letter survives too: in "****" the
  // count stops at the three known letters, and the fourth star is added as typed.
  typed = typed.substr(0, kept) + shown.substr(kept);
  interface.SetEditFieldText(field, std::string(typed.size(), kMask));
}

// The roster is put to sleep before the dialog opens and woken again if it does not, or the player
// would be left with neither.
void OpenSavedGameChoice() {
  InterfaceSystem& interface = TheInterface();
  SetRosterActive(false);
  if (!interface.OpenInterfaceScreen(screen::kSavedGameChoice, {}, kDialogDepth,
                                     HandleSavedGameChoiceEvent)) {
    return SetRosterActive(true);
  }
  // Acts on whichever screen is on top, so it must come straight after the opening.
  interface.SetTopScreenModal();
  SetNormal(screen::kSavedGameChoice, {kNewGame, kSavedGame});
  SetCentred({screen::kSavedGameChoice, kChoiceTitle},
             interface.GetInterfaceString(kChoiceStrings, 0));
  for (int line = 0; line < kChoiceLineCount; ++line) {
    // One past the row, because entry 0 is the title.
    SetCentred({screen::kSavedGameChoice, kChoiceLines, line},
               interface.GetInterfaceString(kChoiceStrings, line + 1));
  }
}

void OpenSavedGameInfo() {
  header = ReadSavedGameHeader();
  // The roster may still be asleep here, when the password prompt led to this, so giving up has to
  // wake it.
  if (!header) return SetRosterActive(true);
  InterfaceSystem& interface = TheInterface();
  SetRosterActive(false);
  if (!interface.OpenInterfaceScreen(screen::kSavedGameInfo, kInfoPosition, kDialogDepth,
                                     HandleSavedGameInfoEvent)) {
    header.reset();
    return SetRosterActive(true);
  }
  interface.SetTopScreenModal();
  CopyThumbnail(*header);
  SetNormal(screen::kSavedGameInfo, {kInfoBack, kInfoLoad});
  SetCentred({screen::kSavedGameInfo, kInfoTexts, 0}, header->description.View());
  SetCentred({screen::kSavedGameInfo, kInfoTexts, 1}, header->date.View());
  SetCentred({screen::kSavedGameInfo, kInfoTitle},
             interface.GetInterfaceString(kRosterStrings, kInfoTitleString));
}

void OpenPasswordPrompt(PromptPurpose purpose) {
  InterfaceSystem& interface = TheInterface();
  // A fresh Prompt also empties `typed`, so no letters carry over from an earlier prompt.
  prompt = {.purpose = purpose};
  SetRosterActive(false);
  if (!interface.OpenInterfaceScreen(screen::kPasswordPrompt, {}, kPromptDepth,
                                     HandlePasswordPromptEvent)) {
    return SetRosterActive(true);
  }
  interface.SetTopScreenModal();
  SetNormal(screen::kPasswordPrompt, {kPasswordOk, kPasswordCancel});
  const ControlRef field{screen::kPasswordPrompt, kPasswordField};
  interface.SetEditFieldState(field, ControlState::kNormal);
  interface.SetEditFieldText(field, "");
  interface.FocusEditField(field, true);
  SetCentred({screen::kPasswordPrompt, kPasswordTitle},
             interface.GetInterfaceString(kPasswordStrings, kPasswordTitleString));
}

// Works whether or not the prompt is open, and drops the letters in both cases. It leaves the
// roster asleep; the callers decide when to wake it.
void ClosePasswordPrompt() {
  prompt.typed.clear();
  if (TheInterface().IsInterfaceScreenOpen(screen::kPasswordPrompt)) {
    CloseDialog(screen::kPasswordPrompt);
  }
}

void ShowHeroNotDeleted(std::string_view name) {
  const InterfaceSystem& interface = TheInterface();
  ShowMessageBox({.title = std::string(name),
                  .lines = {interface.GetInterfaceString(kNotDeletedStrings, kNotDeletedString)}});
}

// Points are moved, not lost: what a skill loses in level, the hero gains in unspent points.
// Levels change in place, so a refund also lowers the count for higher skills visited later in the
// loop.
void RefundClosedSkills(HeroRecord& hero) {
  for (HeroSkill& skill : hero.skills) {
    // Skills with an opening level of 1 or less need nothing below them and are kept.
    if (skill.openingLevel <= 1) continue;
    // The count is 1 plus the levels of all skills that open earlier. For a skill opening at 5
    // with level 2, lower skills at levels 1 and 1 give 3; if that does not open the tier, 2
    // points go back and the skill drops to 0.
    int count = 1;
    for (const HeroSkill& lower : hero.skills) {
      if (lower.openingLevel < skill.openingLevel) count += lower.level;
    }
    if (IsSkillTierOpen(skill.openingLevel, count) || skill.level < 1) continue;
    hero.skillPoints += skill.level;
    skill.level = 0;
  }
}

}  // namespace kv
