// The retinue offer of a location, and the choice of which veteran a new one replaces when all
// eight places are taken.

#include <algorithm>

#include "audio/sound_sets.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
#include "campaign/location_menu.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/page_kit.h"
#include "campaign/screens/retinue_hire.h"
#include "campaign/screens/screen_drawing.h"
#include "core/text/format.h"
#include "data/texts/name_tables.h"
#include "data/types/army_table.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"

namespace kv {
namespace {

using namespace campaign_page;

constexpr ScreenId kOfferScreen{378};
constexpr ControlId kHire{421};
constexpr Point kOfferCorner{204, 88};
constexpr int kOfferDepth = 11000;
// Entry 0 is shown when the hire is free, 1 is the pattern for a cost, and 2 to 4 are the note for
// a full retinue.
constexpr StringTableId kOfferWords{331};
// Entry 0 is the level pattern, 1 the pattern for a number of battles, 3 the text for exactly one
// battle.
constexpr StringTableId kUnitWords{280};
constexpr FontId kHeadingFont{1};
constexpr FontId kUnitNameFont{2};
constexpr int kMessageWidth = 260;
constexpr int kUnitTextX = 365;
constexpr Point kPortrait{270, 276};
constexpr std::string_view kSound = "retinue.wav";

constexpr ScreenId kReplaceScreen{379};
constexpr ControlId kReplace{422};
constexpr ControlId kRow{423};
constexpr ControlId kReplaceTitle{12094};
constexpr ControlId kReplaceText{12085};
constexpr Point kReplaceCorner{52, 114};
// The replace screen opens while the offer, at 11000, is still on the screen; the offer closes
// right after.
constexpr int kReplaceDepth = 25000;
constexpr StringTableId kReplaceWords{332};
constexpr int kRowGroup = 0;
constexpr int kRowShown = 10;
constexpr int kReplaceTextWidth = 290;  // What the two text labels hold.

// The offer on show: a copy of the menu entry, its index among the campaign's actions and the
// location it was opened from.
struct RetinueOffer {
  CampaignAction action;
  int actionIndex = -1;
  int location = -1;
};
// Outlives its screen: the drawing, the hire and the replace screen read it, and it stays until
// the next offer is opened.
RetinueOffer offer;

// What the replace screen will carry out. `row` is the chosen row and is used directly as the
// index of the retinue slot.
struct ReplaceChoice {
  CampaignAction action;
  int actionIndex = -1;
  int row = 0;
};
ReplaceChoice replacement;

int CountRetinueInUse() {
  const auto& retinue = GetCurrentHero().retinue;
  return static_cast<int>(std::ranges::count(retinue, true, &RetinueSlot::inUse));
}

// Gold equal to the cost is enough; the button is disabled only below it.
void UpdateRetinueHireButton() {
  TheInterface().SetButtonState({kOfferScreen, kHire, 0}, GetCampaignGold() < offer.action.cost
                                                              ? ControlState::kDisabled
                                                              : ControlState::kNormal);
}

// Takes the first free slot. With none free it hands over to the replace screen, and no gold is
// taken until a veteran has been chosen there.
void HireRetinueUnit() {
  if (GetCampaignGold() < offer.action.cost) return;
  auto& retinue = EditCurrentHero().retinue;
  const auto free = std::ranges::find(retinue, false, &RetinueSlot::inUse);
  if (free == retinue.end()) {
    OpenRetinueReplaceScreen(offer.location, offer.actionIndex);
    return;
  }
  // Fill before completing: the completion saves the hero, and the new veteran has to be in that
  // save.
  FillRetinueSlot(*free, offer.action);
  CompleteRetinueHire(offer.action, offer.actionIndex);
}

// Hire and close share the ending, so the offer goes away even when the hire has just opened the
// replace screen. Other events return before the click sound.
void HandleRetinueActionEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kHire)) {
    HireRetinueUnit();
  } else if (!event.IsClickOn(kClose)) {
    return;
  }
  PlayClickSound();
  CloseCampaignPage(kOfferScreen);
}

// Gives name, army, level and battles for one row. A veteran without a name shows the army's name
// in both places. Levels are stored from 0, so a stored 2 reads as 3.
std::string VeteranCaption(const RetinueSlot& slot) {
  const UnitRecord& unit = slot.unit;
  const std::string army = GetArmyNameText(unit.typeIndex);
  const std::string name = unit.name.View().empty() ? army : unit.name.Text();
  // Only a single battle has its own wording; 0 goes through the number pattern like 2 or more.
  const std::string battles =
      slot.battles == 1 ? PageString(kUnitWords, 3) : PageFormat(kUnitWords, 1, slot.battles);
  return Format("%s.   %s   %s   %s", name, army, PageFormat(kUnitWords, 0, unit.level + 1),
                battles);
}

// Fills the controls from the hero's present retinue; the screen must already be open.
void UpdateRetinueReplaceScreen() {
  InterfaceSystem& interface = TheInterface();
  interface.SetButtonState({kReplaceScreen, kReplace, 0}, ControlState::kNormal);
  interface.SetControlValue({kReplaceScreen, kReplaceTitle, 0}, 1);
  interface.SetLabelText({kReplaceScreen, kReplaceTitle, 0}, PageString(kReplaceWords, 2));
  // Wrapped for exactly the two labels that the loop below fills.
  const WrappedLines lines =
      FormatWrappedText({PageString(kReplaceWords, 1)}, kPageFont, kReplaceTextWidth, 2);
  for (int line = 0; line < 2; ++line) {
    interface.SetControlValue({kReplaceScreen, kReplaceText, line}, 1);
    interface.SetLabelText({kReplaceScreen, kReplaceText, line}, lines[line]);
  }
  int row = 0;
  for (const RetinueSlot& slot : GetCurrentHero().retinue) {
    if (!slot.inUse) continue;
    // Rows are numbered by used slots, without gaps. Row and slot index agree when all slots are
    // in use, which is the case when HireRetinueUnit opens this screen; ReplaceRetinueUnit relies
    // on it.
    const ControlRef button{kReplaceScreen, kRow, row++};
    interface.MoveInterfaceControl(button, {.depth = kRowShown});
    interface.SetButtonState(button, ControlState::kNormal);
    interface.SetButtonCaption(button, VeteranCaption(slot));
  }
  // Rows left over go behind the page, disabled and without a caption, so they can be neither seen
  // nor chosen.
  for (; row < kRetinueSlotCount; ++row) {
    const ControlRef button{kReplaceScreen, kRow, row};
    interface.MoveInterfaceControl(button, {.depth = kButtonHidden});
    interface.SetButtonState(button, ControlState::kDisabled);
    interface.SetButtonCaption(button, "");
  }
  // Matches the row 0 that a fresh choice starts with, so pressing the button at once replaces the
  // veteran shown as selected.
  interface.SelectRadioButton(kReplaceScreen, kRowGroup, 0);
}

// FillRetinueSlot assigns a whole new slot, so nothing of the old veteran remains, not even the
// battle count. The cost was compared with the gold in HireRetinueUnit, before this screen opened.
void ReplaceRetinueUnit() {
  const int row = replacement.row;
  if (row < 0 || row >= kRetinueSlotCount) return;
  FillRetinueSlot(EditCurrentHero().retinue[row], replacement.action);
  CompleteRetinueHire(replacement.action, replacement.actionIndex);
}

// Selecting a row only notes it; the retinue changes when the button is clicked, and that click
// also closes the screen.
void HandleRetinueReplaceScreenEvent(const InterfaceEvent& event) {
  if (event.kind == InterfaceEventKind::kEventRadioSelected && event.RadioGroup() == kRowGroup) {
    PlayClickSound();
    replacement.row = event.value;
  } else if (event.IsClickOn(kReplace)) {
    PlayClickSound();
    ReplaceRetinueUnit();
    CloseCampaignPage(kReplaceScreen);
  }
}

}  // namespace

// Returns false, with the current offer untouched, when the entry does not exist or is not a
// retinue action.
bool OpenRetinueActionScreen(int location, int entry) {
  CampaignAction action;
  if (!GetCampaignLocationMenuEntry(location, entry, action) ||
      action.type != CampaignActionType::kRetinue)
    return false;
  // Stored before the screen opens, because the button state and the drawing both read it.
  offer = {.action = action, .actionIndex = FindCampaignAction(action.code), .location = location};
  TheDisplay().EnsureSurfaceLoaded(kRacePortraits);
  SetCampaignMapStatusText("");
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kOfferScreen, kOfferCorner, kOfferDepth,
                                     HandleRetinueActionEvent))
    return false;
  interface.SetTopScreenModal();
  interface.SetButtonState({kOfferScreen, kClose, 0}, ControlState::kNormal);
  UpdateRetinueHireButton();
  PlayCampaignPageSound(kSound);
  return true;
}

void DrawRetinueHireScreen() {
  DisplaySystem& display = TheDisplay();
  const CampaignAction& action = offer.action;
  display.DrawTextCentred(kHeadingFont, {400, 110}, action.heading);
  // Broken in the measuring font but drawn in the page font, 20 apart: the third line stands at
  // 195.
  const std::vector<std::string> lines = WrapPageText(action.message, kMessageWidth);
  for (std::size_t i = 0; i < lines.size(); ++i)
    display.DrawTextCentred(kPageFont, {400, 155 + 20 * static_cast<int>(i)}, lines[i]);
  display.DrawTextLeft(kUnitNameFont, {kUnitTextX, 280}, action.unitName);
  display.DrawTextLeft(kPageFont, {kUnitTextX, 300}, PageFormat(kUnitWords, 0, action.level));
  // A unit code without an army gives a negative index; the 0 keeps the name lookup within the
  // table and shows the first army.
  display.DrawTextLeft(kPageFont, {kUnitTextX, 320},
                       GetArmyDisplayName(std::max(FindArmyIndex(action.unitCode), 0)));
  display.DrawTextLeft(
      kPageFont, {kUnitTextX, 340},
      action.cost == 0 ? PageString(kOfferWords, 0) : PageFormat(kOfferWords, 1, action.cost));
  DrawRacePortrait(action.race, kPortrait);
  // Tells the player beforehand that hiring will mean replacing someone; the three lines stand at
  // 397, 412 and 427.
  if (CountRetinueInUse() == kRetinueSlotCount) {
    for (int line = 0; line < 3; ++line)
      display.DrawTextCentred(kNoteFont, {400, 397 + 15 * line}, PageString(kOfferWords, 2 + line));
  }
}

void OpenRetinueReplaceScreen(int, int action) {
  // The offer's own copy knows where it is being taken; the table's only what it is.
  replacement = {.action = offer.action, .actionIndex = action, .row = 0};
  // Another action than the one on offer is read from the campaign's table, provided its index
  // lies within it; otherwise the offer's copy stays. With offer 5 and action 7 of 20, entry 7 is
  // taken.
  if (offer.actionIndex != action && action >= 0 && action < std::ssize(TheCampaign().actions))
    replacement.action = TheCampaign().actions[action];
  SetCampaignMapStatusText("");
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kReplaceScreen, kReplaceCorner, kReplaceDepth,
                                     HandleRetinueReplaceScreenEvent))
    return;
  interface.SetTopScreenModal();
  UpdateRetinueReplaceScreen();
}

}  // namespace kv
