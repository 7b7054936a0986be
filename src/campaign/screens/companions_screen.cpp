// Before a campaign battle: which of the two companions come along.

#include <array>
#include <optional>

#include "audio/sound_sets.h"
#include "campaign/campaign_entry.h"
#include "campaign/screens/page_kit.h"
#include "campaign/screens/screen_drawing.h"
#include "data/mercenaries.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "heroes/retinue/retinue.h"
#include "heroes/screens/retinue_screens.h"

namespace kv {
namespace {

using namespace campaign_page;

// Lets the player mark the companions for the coming battle and hands the choice over when the
// page closes. ShowCampaignCompanionSlots reloads the companions' records, sets the buttons and
// asks for a redraw, and the drawing then works from those cached records alone. A click on a
// slot's button only flips a mark in the cache; SetCompanionChosen hears of it on closing.
constexpr ScreenId kCompanionsScreen{373};
constexpr ControlId kTakeAlong{413};
constexpr ControlId kNotes{12032};
constexpr Point kCorner{52, 58};
constexpr int kDepth = 25000;
constexpr StringTableId kCompanionWords{325};
constexpr StringTableId kEmptyWords{323};
constexpr int kStaysDimming = 12;

// For each slot, the record to draw, empty where there is no companion, and the player's mark.
// Both are reset on each opening, so at first nobody is marked to come.
struct CompanionViews {
  std::array<std::optional<MercenaryRecord>, kCampaignCompanionSlots> bands;
  std::array<bool, kCampaignCompanionSlots> comes{};
};
CompanionViews views;

void ShowCampaignCompanionSlots() {
  InterfaceSystem& interface = TheInterface();
  for (int slot = 0; slot < kCampaignCompanionSlots; ++slot) {
    const ControlRef button{kCompanionsScreen, kTakeAlong, slot};
    const std::optional<int> band = GetCampaignCompanion(slot);
    // Cleared before the test, so a slot without a companion cannot go on showing the record of an
    // earlier one.
    views.bands[slot].reset();
    if (!band) {
      interface.SetButtonState(button, ControlState::kDisabled);
      // The button of an empty slot is moved to the hidden depth as well as disabled, so it does
      // not stand beside the text for an empty slot.
      interface.MoveInterfaceControl(button, {.depth = kButtonHidden});
      continue;
    }
    views.bands[slot] = GetMercenaryRecord(*band);
    interface.SetButtonState(button, ControlState::kNormal);
    interface.MoveInterfaceControl(button, {.depth = kButtonShown});
    interface.SetButtonCaption(button, PageString(kCompanionWords, views.comes[slot] ? 6 : 5));
  }
  interface.SetLabelText({kCompanionsScreen, kTitle, 0}, PageString(kCompanionWords, 0));
  interface.SetLabelText({kCompanionsScreen, kNotes, 0}, PageString(kCompanionWords, 3));
  interface.RedrawInterfaceScreen(kCompanionsScreen);
}

void HandleCampaignCompanionsEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kTakeAlong) && event.index >= 0 && event.index < kCampaignCompanionSlots) {
    PlayClickSound();
    views.comes[event.index] = !views.comes[event.index];
    ShowCampaignCompanionSlots();
  } else if (event.IsClickOn(kClose)) {
    PlayClickSound();
    TheInterface().CloseInterfaceScreen(kCompanionsScreen);
    // Every slot is reported, the unmarked ones as false, so a choice made for an earlier battle
    // does not linger. A mark counts only where the slot also has a record.
    for (int slot = 0; slot < kCampaignCompanionSlots; ++slot)
      SetCompanionChosen(slot, views.comes[slot] && views.bands[slot].has_value());
    // Has to come after the loop, so that the companions' choice is already stored when the
    // retinue is confirmed.
    if (GetRetinuePoints() <= 0) ConfirmRetinueScreen();
  }
}

}  // namespace

void OpenCampaignCompanionsScreen() {
  // The portraits are loaded before the page opens, since its drawing uses them for each filled
  // slot.
  TheDisplay().EnsureSurfaceLoaded(kRacePortraits);
  views = {};
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kCompanionsScreen, kCorner, kDepth,
                                     HandleCampaignCompanionsEvent))
    return;
  interface.SetTopScreenModal();
  interface.SetButtonState({kCompanionsScreen, kClose, 0}, ControlState::kNormal);
  for (const ControlRef label :
       {ControlRef{kCompanionsScreen, kTitle, 0}, ControlRef{kCompanionsScreen, kNotes, 0},
        ControlRef{kCompanionsScreen, kNotes, 1}})
    interface.SetControlValue(label, 1);
  ShowCampaignCompanionSlots();
}

void DrawCampaignCompanionsScreen() {
  DisplaySystem& display = TheDisplay();
  for (int slot = 0; slot < kCampaignCompanionSlots; ++slot) {
    // Everything on a card is placed relative to this offset, so both cards share one layout. The
    // unit lines stand 16 apart: the third one is at 180 + 32 = 212 below the offset.
    const int top = kCardRowStep * slot;
    if (!views.bands[slot]) {
      display.DrawTextCentred(kEmptyFont, {400, 190 + top}, PageString(kEmptyWords, 2));
      continue;
    }
    const MercenaryRecord& band = *views.bands[slot];
    DrawRacePortrait(ToIndex(band.race), {192, 154 + top});
    display.DrawTextLeft(kNameFont, {288, 159 + top}, band.name);
    for (std::size_t line = 0; line < band.units.size(); ++line)
      display.DrawTextLeft(kLineFont, {288, 180 + top + 16 * static_cast<int>(line)},
                           band.units[line].text);
    if (views.comes[slot]) {
      display.DrawTextLeft(kPriceFont, {288, 247 + top}, PageString(kCompanionWords, 4));
    } else {
      // Dimming comes last so that it lies over the finished card; done earlier, the portrait and
      // the texts would be painted over it.
      DimCard(top, kStaysDimming);
    }
  }
}

}  // namespace kv
