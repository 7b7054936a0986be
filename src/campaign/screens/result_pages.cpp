// What a campaign result tells the player: how the relations changed, and, after an early
// defeat, the offer of an easier campaign.

#include <array>

#include "audio/sound_sets.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_model.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/page_kit.h"
#include "core/settings/remembered_choices.h"
#include "display/interface/interface_system.h"

namespace kv {
namespace {

using namespace campaign_page;

// Both dialogs here use these two control numbers; the screen number in each reference keeps them
// apart.
constexpr ControlId kLines{12091};
constexpr ControlId kHeading{12094};

constexpr ScreenId kResultScreen{381};
constexpr int kResultDepth = 33333;
constexpr StringTableId kResultWords{314};
constexpr int kResultHeadingWord = 2;

constexpr ScreenId kOfferDialog{382};
constexpr int kOfferDepth = 44000;
constexpr ControlId kKeep{310};
constexpr ControlId kBackdrop{246};
constexpr ControlId kEasier{430};
constexpr StringTableId kOfferHeading{253};
constexpr StringTableId kOfferLines{342};
constexpr int kOfferLineCount = 5;

// Closes the screen directly and not through CloseCampaignPage, because opening it left the map's
// status text alone.
void HandleCampaignResultScreenEvent(const InterfaceEvent& event) {
  if (!event.IsClickOn(kClose)) return;
  PlayClickSound();
  TheInterface().CloseInterfaceScreen(kResultScreen);
}

// Either answer ends in the shared close at the bottom; the easier one first changes and saves the
// campaign.
void HandleDifficultyOfferEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kKeep)) {
    PlayClickSound();
  } else if (event.IsClickOn(kEasier)) {
    PlayClickSound();
    // A copy of the present options, so that all but the difficulty go back unchanged through
    // SetCampaignOptions.
    CampaignOptions options = TheCampaign().options;
    options.difficulty = 0;
    SetCampaignOptions(options);
    SaveCampaignState();
  } else {
    // Any other event, a click on the backdrop among them, must leave the dialog open and the flag
    // unsaved.
    return;
  }
  TheInterface().CloseInterfaceScreen(kOfferDialog);
  // Reached after both answers, so declining the offer saves the flag as well.
  SaveCampaignDifficultyHelpFlag();
}

}  // namespace

// Shows one text on each of the four line labels, in the order given. If the screen does not open,
// no control is touched.
void OpenCampaignResultScreen(std::string_view first, std::string_view second,
                              std::string_view third, std::string_view fourth) {
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kResultScreen, {}, kResultDepth,
                                     HandleCampaignResultScreenEvent))
    return;
  // Follows a successful open, since it acts on whichever screen is on top.
  interface.SetTopScreenModal();
  const std::array<std::string_view, 4> texts{first, second, third, fourth};
  for (int line = 0; line < 4; ++line) {
    interface.SetControlValue({kResultScreen, kLines, line}, 1);
    interface.SetLabelText({kResultScreen, kLines, line}, texts[line]);
  }
  interface.SetButtonState({kResultScreen, kClose, 0}, ControlState::kNormal);
  interface.SetControlValue({kResultScreen, kHeading, 0}, 1);
  interface.SetLabelText({kResultScreen, kHeading, 0},
                         PageString(kResultWords, kResultHeadingWord));
}

// Opens the question whose answer HandleDifficultyOfferEvent carries out; nothing in the campaign
// changes before a button is clicked.
void OpenDifficultyOfferDialog() {
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kOfferDialog, {}, kOfferDepth, HandleDifficultyOfferEvent))
    return;
  interface.SetTopScreenModal();
  interface.SetButtonState({kOfferDialog, kKeep, 0}, ControlState::kNormal);
  interface.SetButtonState({kOfferDialog, kBackdrop, 0}, ControlState::kNormal);
  // Difficulty 0 is what the offer would set, so a campaign already there gets the button
  // disabled.
  interface.SetButtonState({kOfferDialog, kEasier, 0}, TheCampaign().options.difficulty != 0
                                                           ? ControlState::kNormal
                                                           : ControlState::kDisabled);
  interface.SetControlValue({kOfferDialog, kHeading, 0}, 1);
  interface.SetLabelText({kOfferDialog, kHeading, 0}, PageString(kOfferHeading, 0));
  // Label line and table entry share one number, so a sixth line needs both a new text and a new
  // label.
  for (int line = 0; line < kOfferLineCount; ++line) {
    interface.SetControlValue({kOfferDialog, kLines, line}, 1);
    interface.SetLabelText({kOfferDialog, kLines, line}, PageString(kOfferLines, line));
  }
}

}  // namespace kv
