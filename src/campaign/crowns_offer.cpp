// Before a campaign battle the hero may turn crowns into retinue points: four for ten crowns, or
// ten for thirty.

#include <array>

#include "audio/sound_sets.h"
#include "campaign/campaign_entry.h"
#include "campaign/experience_screen.h"
#include "core/text/game_text.h"
#include "data/sides/build_menu.h"
#include "display/interface/interface_event.h"
#include "display/interface/interface_system.h"
#include "heroes/retinue/retinue.h"
#include "heroes/screens/retinue_screens.h"

namespace kv {
namespace {

// Opens a modal screen with three radio choices, fills in its texts and enables the choices that
// the hero's gold covers. Nothing is bought until the one button is clicked: the handler then
// reads the choice, closes the screen, makes the purchase and lets the retinue or companions
// screen go on. The points shown are kept in a variable when the screen opens, because the texts
// are filled without arguments, while gold is read afresh at each step. When the screen is not
// opened the caller gets false, and no handing over happens here.
constexpr ScreenId kCrownsOfferScreen{11};
constexpr Point kScreenCorner{120, 135};
constexpr int kScreenDepth = 22000;
constexpr ControlId kOkButton{370};
constexpr ControlId kChoices{42};
constexpr int kChoiceGroup = 0;
constexpr ControlId kHeading{12093};
constexpr ControlId kLines{12042};
constexpr ControlId kChoiceLabels{12043};
constexpr ControlId kEasiestNote{12013};
constexpr int kHighlighted = 1;  // The label value that draws a label in its second look.

constexpr TextId kHeadingText{706};
constexpr TextId kOfferLine{707};
constexpr TextId kOnePointLeft{708};
constexpr TextId kPointsLeft{709};
constexpr TextId kOneCrown{710};
constexpr TextId kCrowns{711};
constexpr TextId kFirstChoiceText{712};  // And the two after it.
constexpr TextId kEasiestNoteText{715};
constexpr TextId kGoOnCaption{
    3250};  // The button is shared with other screens, whose words differ.

// An offer's place in the table is also the index of its radio button and of its label, so the
// three must stay in the same order.
struct PointsOffer {
  int points;
  int crowns;
};
// By choice: nothing, a few points, many points.
constexpr std::array<PointsOffer, 3> kOffers{{{0, 0}, {4, 10}, {10, 30}}};
// Taken from entry 1, because entry 0 costs nothing and would open the screen for a hero without
// gold. With 9 crowns the screen stays shut, with 10 it opens.
constexpr int kCheapestOffer = kOffers[1].crowns;

// For display only. It has to be set before the texts are filled, and a purchase does not change
// it.
int offeredPoints = 0;

ControlRef Control(ControlId control, int index = 0) {
  return {kCrownsOfferScreen, control, index};
}

// The retinue screen goes on: to the companions when there are any, or straight into battle when
// there is nothing left to spend.
void HandOverToRetinue() {
  // Companions come first, even when no points are left. Without companions and with points still
  // to spend, neither branch runs and the retinue screen simply stays.
  if (GetCampaignCompanion(0) || GetCampaignCompanion(1)) {
    OpenCampaignCompanionsScreen();
  } else if (GetRetinuePoints() <= 0) {
    ConfirmRetinueScreen();
  }
}

}  // namespace

bool OpenCrownsOfferScreen(int points) {
  if (GetCampaignGold() < kCheapestOffer) return false;
  offeredPoints = points;
  InterfaceSystem& interface = TheInterface();
  // Lives until the function returns, so that opening, texts and buttons fall within one screen
  // change.
  const ScreenChange change;
  if (!interface.OpenInterfaceScreen(kCrownsOfferScreen, kScreenCorner, kScreenDepth,
                                     HandleCrownsOfferEvent)) {
    return false;
  }
  interface.SetTopScreenModal();
  ShowCrownsOfferTexts();
  UpdateCrownsOfferButtons();
  return true;
}

void ShowCrownsOfferTexts() {
  InterfaceSystem& interface = TheInterface();
  const int crowns = GetCampaignGold();
  // The free choice is selected at each opening, so clicking straight through buys nothing.
  interface.SelectRadioButton(kCrownsOfferScreen, kChoiceGroup, 0);
  interface.SetLabelText(Control(kHeading), GetGameString(kHeadingText));
  interface.SetLabelText(Control(kLines, 0), GetGameString(kOfferLine));
  interface.SetLabelText(
      Control(kLines, 1),
      FormatGameString(offeredPoints == 1 ? kOnePointLeft : kPointsLeft, offeredPoints));
  interface.SetLabelText(Control(kLines, 2),
                         FormatGameString(crowns == 1 ? kOneCrown : kCrowns, crowns));
  for (const ControlRef label : {Control(kHeading), Control(kLines, 0), Control(kLines, 1),
                                 Control(kLines, 2), Control(kEasiestNote)}) {
    interface.SetControlValue(label, kHighlighted);
  }
  // The label is written in both cases, with an empty text when the note does not apply.
  interface.SetLabelText(Control(kEasiestNote),
                         GetTechLevelLimit() == 0 ? GetGameString(kEasiestNoteText) : "");
  for (int i = 0; i < std::ssize(kOffers); ++i) {
    // The three texts must have consecutive numbers: 712, 713 and 714, just below the note's 715.
    interface.SetLabelText(Control(kChoiceLabels, i),
                           GetGameString(TextId{ToIndex(kFirstChoiceText) + i}));
  }
}

// With 25 crowns the first two choices are enabled and the third is disabled.
void UpdateCrownsOfferButtons() {
  InterfaceSystem& interface = TheInterface();
  interface.SetButtonCaption(Control(kOkButton), GetGameString(kGoOnCaption));
  interface.SetButtonState(Control(kOkButton), ControlState::kNormal);
  for (int i = 0; i < std::ssize(kOffers); ++i) {
    const bool affordable = GetCampaignGold() >= kOffers[static_cast<std::size_t>(i)].crowns;
    interface.SetButtonState(Control(kChoices, i),
                             affordable ? ControlState::kNormal : ControlState::kDisabled);
  }
}

// Choice 0 and anything outside the table buy nothing. Gold is compared again here, so the
// purchase does not depend on the state of the buttons.
void ApplyCrownsOfferChoice(int choice) {
  if (choice <= 0 || choice >= std::ssize(kOffers)) return;
  const PointsOffer offer = kOffers[static_cast<std::size_t>(choice)];
  if (GetCampaignGold() < offer.crowns) return;
  BuyRetinuePoints(offer.points, offer.crowns);
}

void HandleCrownsOfferEvent(const InterfaceEvent& event) {
  if (!event.IsClickOn(kOkButton)) return;
  InterfaceSystem& interface = TheInterface();
  // Read before the screen closes, since the selection belongs to the screen. No selection counts
  // as the free choice.
  const int choice = interface.GetRadioSelection(kCrownsOfferScreen, kChoiceGroup).value_or(0);
  PlayClickSound();
  interface.CloseInterfaceScreen(kCrownsOfferScreen);
  ApplyCrownsOfferChoice(choice);
  // Comes after the purchase, because the points that remain decide where the hero goes next.
  HandOverToRetinue();
}

}  // namespace kv
