// The retinue screen: veterans on the right, recruits or the last battle's candidates on the left.
// This file opens and fills it, takes the clicks on its cards and leaves it.

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "audio/sound_sets.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "campaign/campaign_entry.h"
#include "core/game_mode.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/texts/name_tables.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue.h"
#include "heroes/retinue/retinue_state.h"
#include "heroes/screens/retinue_cards.h"
#include "heroes/screens/retinue_screen_internal.h"
#include "heroes/screens/retinue_screens.h"
#include "net/session/net_session.h"
#include "net/session/start_barrier.h"
#include "platform/platform.h"
#include "sprites/sprite_bank.h"

namespace kv {
namespace {

// The ids are spaced for eight cards a row: veterans take 234 to 241, the left row 242 to 249, and
// kRenameDialog follows at 250. With more than eight slots the rows would share ids, and opening
// or closing one card would hit another.
constexpr int kFirstVeteranCard = 234;
constexpr int kFirstLeftCard = 242;
constexpr int kCardDepth = 2021;

constexpr ControlId kLeave{75};
constexpr ControlId kFormerUnits{214};
constexpr ControlId kCompanyName{217};
constexpr ControlId kPoints{12008};
constexpr ControlId kTitle{12047};
constexpr ControlId kHeadings{12033};
constexpr ControlId kNotes{12074};
constexpr ControlId kHints{12007};
constexpr ControlId kCardName{12005};

constexpr StringTableId kScreenStrings{168};
constexpr StringTableId kHeadingStrings{164};
constexpr StringTableId kCostStrings{169};
constexpr StringTableId kRecruitNotes{171};
constexpr StringTableId kArmyPointStrings{174};
// Their entries.
constexpr int kReviewTitle = 1;
// An entry number means something only together with its table: 2 is the retinue's heading in
// kScreenStrings, the veterans' heading in kHeadingStrings and the give-back note in
// kRecruitNotes.
constexpr int kRetinueHeading = 2;
constexpr int kNewVeteransHeading = 3;
constexpr int kRecruitTitle = 4;
constexpr int kFirstReviewHint = 5;
constexpr int kVeteransHeading = 2;
constexpr int kRecruitsHeading = 3;
constexpr int kOnePoint = 6;
constexpr int kManyPoints = 7;
constexpr int kGiveBackNote = 2;
constexpr int kNoNewVeteransNote = 5;
constexpr int kOnlyVolunteersNote = 6;
constexpr int kNoArmyPoints = 0;
constexpr int kArmyPoints = 5;
// The screen's labels: the hints below the cards and the two notes beside them.
constexpr int kHintCount = 3;
constexpr int kPointsNote = 15;
constexpr int kRecruitNote = 16;
// Past this the points are written without spaces, so that they fit their box.
constexpr int kMostSpacedPoints = 20;

constexpr Point kDragOffset{-43, -43};  // Of a dragged card's picture, from the pointer.

// A click on leave this soon after opening is taken for one meant for the screen before.
constexpr std::uint32_t kLeaveGuardMilliseconds = 1000;
constexpr int kClickPauseMilliseconds = 100;

// A battle in which nobody proved himself says so, so that an empty row is not taken for a
// fault, nor a volunteer for a unit that fought.
int VeteransNote(const RetinueChoices& choices) {
  const auto& offered = choices.candidates;
  if (std::ranges::any_of(offered, IsProvenCandidate)) return -1;
  const bool volunteer = std::ranges::any_of(
      offered, [](const UnitRecord& candidate) { return candidate.typeIndex >= 0; });
  return volunteer ? kOnlyVolunteersNote : kNoNewVeteransNote;
}

}  // namespace

namespace retinue_screen {

// Shared with the card handlers and the small windows. `active` lets the main screen's events
// through, while `open` answers whether the screen is up and may be confirmed. During opening,
// `active` is set first and `open` only once the interface has accepted the screen. The picked
// indices and renameTarget use -1 for none.
RetinueScreenState state;

std::string String(StringTableId table, int index) {
  return TheInterface().GetInterfaceString(table, index);
}

void SetText(ControlRef control, std::string_view text) {
  TheInterface().SetLabelText(control, text);
}

bool Recruiting() { return state.mode == RetinueMode::kRecruit; }

ScreenId VeteranCard(int n) { return ScreenId{kFirstVeteranCard + n}; }
ScreenId LeftCard(int n) { return ScreenId{kFirstLeftCard + n}; }

// The tests for -1 matter: VeteranCard(-1) would be 233, which is kRetinueScreen itself, and
// LeftCard(-1) would be 241, within the range of the veterans' ids.
bool IsCarried(ScreenId card) {
  return (state.pickedVeteran >= 0 && card == VeteranCard(state.pickedVeteran)) ||
         (state.pickedCandidate >= 0 && card == LeftCard(state.pickedCandidate));
}

// A carried card is placed from the pointer instead of its resting place. With the pointer at
// (300, 200) the picture goes to (257, 157), and taking off kPictureOffset turns the picture's
// corner into the card's.
Point CardCorner(ScreenId card, Point resting) {
  return IsCarried(card) ? state.pointer + kDragOffset - kPictureOffset : resting;
}

// Only a cost of exactly 1 takes the singular text; 0 is worded like the larger numbers.
std::string CostText(int cost) {
  return Format(String(kCostStrings, cost == 1 ? kOnePoint : kManyPoints), cost);
}

// The type is looked up by the slot's code, and the level then sets the price. A code that matches
// no army type costs 0 instead of failing.
int VeteranCost(int slot) {
  const RetinueSlot& veteran = GetCurrentHero().retinue[slot];
  const std::optional<int> type = FindArmyTypeIndex(veteran.code);
  return type ? GetVeteranCost(*type, veteran.unit.level) : 0;
}

// A negative type is an empty place. It must be caught before GetArmyTypeAt, which would be given
// a negative index.
int RecruitCost(int place) {
  const int type = GetRetinueChoices().recruitTypes[place];
  return type < 0 ? 0 : GetArmyTypeAt(type).retinueCost;
}

// These read what the last refresh worked out. In a review the refresh leaves both rows alone, so
// they keep the true values set at opening.
bool IsVeteranSelectable(int slot) { return state.veteranSelectable[slot]; }
bool IsRecruitAffordable(int place) { return state.recruitAffordable[place]; }

}  // namespace retinue_screen

using namespace retinue_screen;

namespace {

// A unit without a name of its own goes by the name of its army type.
std::string UnitName(const UnitRecord& unit) {
  return unit.name.IsEmpty() ? GetArmyNameText(unit.typeIndex) : unit.name.Text();
}

// Both rows are closed before any card is opened again, because every refresh comes through here
// while the cards of the last one may still be up.
void OpenCards() {
  InterfaceSystem& interface = TheInterface();
  for (int n = 0; n < kRetinueSlotCount; ++n) {
    interface.CloseInterfaceScreen(VeteranCard(n));
    interface.CloseInterfaceScreen(LeftCard(n));
  }
  for (int n = 0; n < kRetinueSlotCount; ++n) {
    // The handler captures n by value, so each card keeps its own place in the row after the loop
    // has moved on.
    interface.OpenInterfaceScreen(
        VeteranCard(n), {kVeteranX[n], kCardY[n]}, kCardDepth,
        [n](const InterfaceEvent& event) { HandleVeteranCardEvent(n, event); });
    interface.OpenInterfaceScreen(
        LeftCard(n), {kLeftX[n], kCardY[n]}, kCardDepth,
        [n](const InterfaceEvent& event) { HandleLeftCardEvent(n, event); });
  }
}

// Both modes write the same set of labels and blank those they have no text for, so nothing stays
// behind from the other mode.
void FillLabels() {
  const auto label = [](ControlId id, int index) { return ControlRef{kRetinueScreen, id, index}; };
  if (Recruiting()) {
    SetText(label(kTitle, 0), String(kScreenStrings, kRecruitTitle));
    const int armyPoints = GetBattleOptions().armyPoints;
    SetText(label(kNotes, kPointsNote),
            armyPoints != 0 ? Format(String(kArmyPointStrings, kArmyPoints), armyPoints)
                            : String(kArmyPointStrings, kNoArmyPoints));
    for (int i = 0; i < kHintCount; ++i) SetText(label(kHints, i), "");
    SetText(label(kNotes, kRecruitNote), String(kRecruitNotes, kGiveBackNote));
    SetText(label(kHeadings, 0), String(kHeadingStrings, kVeteransHeading));
    SetText(label(kHeadings, 1), String(kHeadingStrings, kRecruitsHeading));
  } else {
    SetText(label(kTitle, 0), String(kScreenStrings, kReviewTitle));
    // Below the new veterans, where the points stand before a battle.
    SetText(label(kNotes, kPointsNote),
            state.veteransNote >= 0 ? String(kRecruitNotes, state.veteransNote) : std::string());
    SetText(label(kNotes, kRecruitNote), "");
    for (int i = 0; i < kHintCount; ++i) {
      // The hints are consecutive entries: rows 0, 1 and 2 show entries 5, 6 and 7.
      SetText(label(kHints, i), String(kScreenStrings, kFirstReviewHint + i));
    }
    SetText(label(kHeadings, 0), String(kScreenStrings, kRetinueHeading));
    SetText(label(kHeadings, 1), String(kScreenStrings, kNewVeteransHeading));
  }
}

void FillVeteranCard(int n) {
  InterfaceSystem& interface = TheInterface();
  const RetinueSlot& veteran = GetCurrentHero().retinue[n];
  const ControlRef card{VeteranCard(n), kCard};
  const ControlRef rename{VeteranCard(n), kRename};
  // In a review an empty card stays enabled, since a carried unit can be put down in it. Before a
  // battle there is nothing to choose there, so it is disabled.
  if (!veteran.inUse) {
    SetText({VeteranCard(n), kCardName}, "");
    interface.SetButtonState(card, Recruiting() ? ControlState::kDisabled : ControlState::kNormal);
    interface.SetButtonState(rename,
                             Recruiting() ? ControlState::kDisabled : ControlState::kNormal);
    return;
  }
  SetText({VeteranCard(n), kCardName}, veteran.unit.name.View());
  // Before a battle this depends on veteranSelectable, which the refresh must have worked out
  // first. Renaming is left to the review, whatever the points.
  const bool usable = !Recruiting() || state.veteranSelectable[n];
  interface.SetButtonState(card, usable ? ControlState::kNormal : ControlState::kDisabled);
  interface.SetButtonState(rename, Recruiting() ? ControlState::kDisabled : ControlState::kNormal);
}

// Before a battle the name comes from the recruit types, with the number chosen in brackets once
// it is above 0; after one it comes from the candidates. The button stays enabled even for an
// empty place or a recruit that costs too much; affordability is kept apart in recruitAffordable.
void FillLeftCard(int n) {
  const RetinueChoices& choices = GetRetinueChoices();
  std::string name;
  if (Recruiting()) {
    const int type = choices.recruitTypes[n];
    if (type >= 0) {
      // The short name: the whole one and a count do not fit under the card.
      name = GetArmyAbbrText(type);
      if (choices.recruitCounts[n] > 0) name = Format("%s (%d)", name, choices.recruitCounts[n]);
    }
  } else if (choices.candidates[n].typeIndex >= 0) {
    name = UnitName(choices.candidates[n]);
  }
  SetText({LeftCard(n), kCardName}, name);
  TheInterface().SetButtonState({LeftCard(n), kCard}, ControlState::kNormal);
}

// Shows points spent against points held: 5 of 20 reads "5 / 20", but 5 of 21 reads "5/21", as
// either number above 20 drops the spaces. A review blanks the field.
void ShowPoints() {
  const RetinueChoices& choices = GetRetinueChoices();
  std::string text;
  if (Recruiting()) {
    const bool wide = choices.spent > kMostSpacedPoints || choices.points > kMostSpacedPoints;
    text = Format(wide ? "%d/%d" : "%d / %d", choices.spent, choices.points);
  }
  SetText({kRetinueScreen, kPoints}, text);
}

}  // namespace

// The order matters: the cards must be open before they can be filled, and the affordability must
// be known before FillVeteranCard sets its buttons. It rebuilds everything from the choices and
// the current hero, so it can be called after any change to them.
void RefreshRetinueScreen() {
  OpenCards();
  FillLabels();
  RetinueChoices& choices = EditRetinueChoices();
  if (Recruiting()) {
    for (int n = 0; n < kRetinueSlotCount; ++n) {
      // A chosen veteran stays selectable however few points remain, so that he can be given back.
      // With 8 of 10 points spent, an unchosen veteran costing 3 is refused (11 > 10) and one
      // costing 2 still fits.
      state.veteranSelectable[n] =
          choices.veteranChosen[n] || choices.spent + VeteranCost(n) <= choices.points;
      state.recruitAffordable[n] = choices.points >= RecruitCost(n) + choices.spent;
    }
  }
  for (int n = 0; n < kRetinueSlotCount; ++n) {
    FillVeteranCard(n);
    FillLeftCard(n);
  }
  ShowPoints();
  TheInterface().RedrawInterfaceScreen(kRetinueScreen);
}

namespace {

// The count of battles fought is raised to at least 1 and at least the battles won: 3 fought and 5
// won becomes 5, and 0 with 0 becomes 1. The result of the save is dropped, so a failed save does
// not hold the player on the screen.
void SaveReviewedHero() {
  HeroRecord& hero = EditCurrentHero();
  int& played = hero.achievements[Achievement::kBattlesFought];
  played = std::max({played, 1, hero.achievements[Achievement::kBattlesWon]});
  static_cast<void>(SaveCurrentHero());
}

// Before a battle this goes on to the battle, or in multiplayer to the wait for the other players.
// After one it saves the hero, then goes to the campaign map or the main menu.
void Leave() {
  if (ThePlatform().Milliseconds() - state.openedAt < kLeaveGuardMilliseconds) return;
  PlayClickSound();
  if (Recruiting()) {
    // What the choices did to the slots is only for the screen; the battle places its own.
    EditCurrentHero().retinue = state.backup;
    TheDisplay().RunScreenTransition();
    CloseRetinueScreen(false);
    if (GetGameMode() == GameMode::kMultiplayer) {
      ShowWaitForPlayers();
    } else {
      InitBattle();
    }
    return;
  }
  ThePlatform().Wait(kClickPauseMilliseconds);
  // Saved before the campaign map is entered, as that is handed only the hero's file name.
  SaveReviewedHero();
  if (GetGameMode() == GameMode::kCampaign) {
    // A campaign battle ends where it began: on the world map, with the hero's next step.
    CloseRetinueScreen(true);
    EnterCampaignMap(GetCurrentHero().fileName.View());
    return;
  }
  TheNetSession().CancelHostSearch();
  TheDisplay().RunScreenTransition();
  CloseRetinueScreen(true);
  ShowMainMenu();
}

// The company's name cannot be edited while a card is carried; such a click does nothing here. The
// cards have handlers of their own and do not pass through this one.
void HandleRetinueScreenEvent(const InterfaceEvent& event) {
  if (!state.active) return;
  if (event.IsClickOn(kLeave)) {
    Leave();
  } else if (event.IsClickOn(kFormerUnits)) {
    PlayClickSound();
    // Deactivated first, so that this handler ignores events while the list of the fallen is up.
    // The cards and choices stay as they are for ReactivateRetinueScreen.
    DeactivateRetinueScreen();
    OpenFormerUnitsScreen();
  } else if (event.IsClickOn(kCompanyName) && state.pickedVeteran < 0 &&
             state.pickedCandidate < 0) {
    OpenCompanyDialog();
  } else if (event.kind == InterfaceEventKind::kEventKey && event.Key() == FunctionKey(1)) {
    static_cast<void>(
        ShowScreenHelp(Recruiting() ? HelpPage::kArmyPoints : HelpPage::kRetinue, true));
  } else if (event.kind == InterfaceEventKind::kEventPointerMove) {
    OnPointerMoved(event);
  }
}

}  // namespace

// Clears the last visit's choices, then sets the mode, then opens and fills the screen. The mode
// has to be set before the first call of Recruiting(), which reads it.
void OpenRetinueScreen(RetinueMode mode, int armyPoints) {
  RetinueChoices& choices = EditRetinueChoices();
  choices.companionChosen = {};
  StartRetinuePoints(armyPoints);
  const HeroRecord& hero = GetCurrentHero();
  // Taken before any choice can touch the slots; Leave puts it back when a battle follows.
  state.backup = hero.retinue;
  choices.veteranChosen = {};
  choices.recruitCounts = {};
  choices.recruitTypes = RetinueChoices::MakeEmptyRecruitTypes();
  state.recruitAffordable.fill(true);
  state.veteranSelectable.fill(true);
  state.mode = mode;
  // Worked out once, from the candidates as the battle left them. Refreshes reuse the stored
  // value.
  state.veteransNote = mode == RetinueMode::kReview ? VeteransNote(choices) : -1;
  choices.recruiting = mode == RetinueMode::kRecruit;
  // Must follow the emptying of recruitTypes above, or the types set here would be wiped.
  if (Recruiting()) SetRecruitArmyTypes(GetLocalPlayer());
  ClearPicks();
  state.active = true;
  {
    ScreenChange change;
    // If the screen cannot open, the player is sent on to where leaving would lead, the battle or
    // the main menu, instead of being left with nothing.
    if (!TheInterface().OpenInterfaceScreen(kRetinueScreen, {}, kDepth, HandleRetinueScreenEvent)) {
      state.active = false;
      if (Recruiting()) {
        InitBattle();
      } else {
        ShowMainMenu();
      }
      return;
    }
    TheInterface().SetButtonState({kRetinueScreen, kLeave}, ControlState::kNormal);
    TheInterface().SetButtonState({kRetinueScreen, kFormerUnits}, ControlState::kNormal);
    TheInterface().SetButtonState({kRetinueScreen, kCompanyName}, ControlState::kNormal);
    state.open = true;
    RefreshRetinueScreen();
  }
  // Read after the screen is filled, so that the time spent building it does not use up the guard
  // on leave.
  state.openedAt = ThePlatform().Milliseconds();
  // Before a campaign battle the crowns may buy points, and the companions be called.
  if (GetGameMode() == GameMode::kCampaign && Recruiting()) {
    // The companions are offered here only if the crowns' screen did not open and at least one
    // companion exists. Either way the campaign returns without the help page that other games
    // show.
    if (!OpenCrownsOfferScreen(GetRetinuePoints()) &&
        (GetCampaignCompanion(0) || GetCampaignCompanion(1))) {
      OpenCampaignCompanionsScreen();
    }
    return;
  }
  static_cast<void>(ShowScreenHelp(Recruiting() ? HelpPage::kArmyPoints : HelpPage::kRetinue));
}

// Also closes the rename, company and details windows, which may still be up over the screen. It
// does not restore the retinue; Leave has done that by then if a battle follows.
void CloseRetinueScreen(bool releaseSprites) {
  state.active = false;
  state.open = false;
  ScreenChange change;
  InterfaceSystem& interface = TheInterface();
  for (int n = 0; n < kRetinueSlotCount; ++n) {
    interface.CloseInterfaceScreen(VeteranCard(n));
    interface.CloseInterfaceScreen(LeftCard(n));
  }
  interface.CloseInterfaceScreen(kRenameDialog);
  interface.CloseInterfaceScreen(kCompanyDialog);
  interface.CloseInterfaceScreen(kDetailsPopup);
  interface.CloseInterfaceScreen(kRetinueScreen);
  state.renameTarget = -1;
  // After a battle the cards drew from the battle's own bank; the menus have no use for it. Before
  // a battle it is kept for the battle about to start.
  if (releaseSprites && HasSpriteBank()) Component<SpriteBank>::Destroy();
}

// Moves the opening time back by the whole guard so that Leave accepts at once: opened at 5000 and
// confirmed at 5200, it sees 5200 - 4000 = 1200 ms, past the 1000 it asks for.
void ConfirmRetinueScreen() {
  if (!state.open) return;
  state.openedAt -= kLeaveGuardMilliseconds;
  Leave();
}

bool IsRetinueScreenOpen() { return state.open; }

// Only the flags change. The mode, the backup and the choices remain, so that
// ReactivateRetinueScreen can resume the same visit with a refresh.
void DeactivateRetinueScreen() {
  state.active = false;
  state.open = false;
}

void ReactivateRetinueScreen() {
  state.active = true;
  state.open = true;
  RefreshRetinueScreen();
}
// False while the list of the fallen has taken over, since `open` is then off, even if the mode is
// still recruiting.
bool IsRetinueScreenRecruiting() { return state.open && Recruiting(); }

}  // namespace kv
