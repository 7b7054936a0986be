// The tavern: two bands to hire as companions, and the companions themselves, who can be sent
// away.

#include <optional>

#include "audio/sound_sets.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
#include "campaign/location_menu.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/page_kit.h"
#include "campaign/screens/screen_drawing.h"
#include "campaign/screens/shop_stock.h"
#include "data/mercenaries.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/message_box.h"

namespace kv {
namespace {

using namespace campaign_page;

constexpr ScreenId kTavernScreen{370};
constexpr ControlId kRowButton{413};
constexpr ControlId kMode{416};
constexpr ControlId kCounts{12032};
constexpr Point kCorner{52, 58};
constexpr int kDepth = 11000;

constexpr StringTableId kHireWords{321};
constexpr int kHireTitleWord = 0;
constexpr int kHireWord = 1;
constexpr int kLimitWord = 2;
constexpr int kCountWord = 3;
constexpr int kCostWord = 4;
constexpr int kTooDearWord = 5;
constexpr int kAlreadyHiredWord = 6;
constexpr int kNoRoomWord = 7;
constexpr StringTableId kCompanionWords{323};
constexpr int kDismissWord = 0;
constexpr int kCompanionsTitleWord = 1;
constexpr int kEmptyWord = 2;
constexpr int kShowCompanionsWord = 4;
constexpr int kShowHireWord = 5;
constexpr int kDismissQuestionWord = 6;
constexpr StringTableId kAnswerWords{285};
constexpr int kNoWord = 2;  // Of the answers that the whole game shares.

constexpr int kEmptyRowLine = 190;
constexpr int kCardDimming = 10;
constexpr std::string_view kSound = "Tavern.wav";

enum class TavernMode { kCompanions, kHire };

// The tavern's page as long as it is shown. A record is present exactly where its offer is not
// kNoOffer; the hire checks and the drawing read records without testing them and depend on that.
struct ShopStock {
  ShopOffers offers{kNoOffer, kNoOffer};
  std::array<std::optional<MercenaryRecord>, kShopOffers> records;
  CampaignAction entry;
  TavernMode mode = TavernMode::kHire;
};
ShopStock stock;

ControlRef On(ControlId control, int index = 0) { return {kTavernScreen, control, index}; }

// The band that a row shows in the present mode, by its offer number.
std::optional<int> RowBand(int row) {
  // Here the row is the companion slot itself, not a place in the stock.
  if (stock.mode == TavernMode::kCompanions) return GetCampaignCompanion(row);
  if (stock.offers[row] == kNoOffer) return std::nullopt;
  return stock.offers[row];
}

// Gives the first reason against hiring: already a companion, no free slot, too dear. Nullopt
// means the band can be hired, and gold equal to the cost is enough. The row must hold an offer,
// since its record is read.
std::optional<std::string> HireNote(int row) {
  const int band = stock.offers[row];
  if (IsCampaignCompanion(band)) return PageString(kHireWords, kAlreadyHiredWord);
  if (!HasFreeCampaignCompanionSlot()) return PageString(kHireWords, kNoRoomWord);
  if (stock.records[row]->cost > GetCampaignGold()) return PageString(kHireWords, kTooDearWord);
  return std::nullopt;
}

// The test for an offer comes first and keeps HireNote away from a row without a record.
bool IsHireable(int row) { return stock.offers[row] != kNoOffer && !HireNote(row); }

// Checks the row again, whatever state the button had, before any gold is taken.
void HireTavernMercenary(int row) {
  if (row < 0 || row >= kShopOffers || !IsHireable(row)) return;
  SetCampaignGold(GetCampaignGold() - stock.records[row]->cost);
  // With false the first argument is the band to add; with true, as in the dismissal below, it is
  // the slot to clear.
  SetCampaignCompanion(stock.offers[row], false);
  // One hire can change the other row too, through less gold or no free slot, so the whole page is
  // brought up to date.
  UpdateTavernScreen();
  UpdateCampaignMapCaptionsUnderPage();
}

// Asks before sending a companion away; an empty slot raises no question.
void ConfirmCompanionDismissal(int slot) {
  if (!GetCampaignCompanion(slot)) return;
  ShowMessageBox({.title = PageString(kCompanionWords, kCompanionsTitleWord),
                  .lines = {PageString(kCompanionWords, kDismissQuestionWord)},
                  .firstButton = PageString(kAnswerWords, kNoWord),
                  .secondButton = PageString(kCompanionWords, kDismissWord),
                  .onAnswer = [slot](bool keep) {
                    // True stands for the first button, the refusal. The slot is captured by value
                    // because the answer may come after this function has returned.
                    if (keep) return;
                    SetCampaignCompanion(slot, true);
                    UpdateTavernScreen();
                  }});
}

void HandleTavernScreenEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kClose)) {
    PlayClickSound();
    CloseCampaignPage(kTavernScreen);
  } else if (event.IsClickOn(kRowButton)) {
    PlayClickSound();
    // The same row buttons serve both modes: the index is an offer when hiring and a companion
    // slot otherwise.
    if (stock.mode == TavernMode::kHire) {
      HireTavernMercenary(event.index);
    } else {
      ConfirmCompanionDismissal(event.index);
    }
  } else if (event.IsClickOn(kMode)) {
    PlayClickSound();
    // Switching keeps the stock, so the same two bands are there on return.
    stock.mode = stock.mode == TavernMode::kHire ? TavernMode::kCompanions : TavernMode::kHire;
    UpdateTavernScreen();
  }
}

// Uses the line positions of DrawItemCard with a portrait in place of the item picture. The second
// row lies 170 lower, its portrait at 324.
void DrawBand(int row, const MercenaryRecord& band) {
  DisplaySystem& display = TheDisplay();
  const int top = kCardRowStep * row;
  std::optional<std::string> note;
  // Asked only when hiring: among the companions a row is a slot, and the offer of the same number
  // has nothing to do with it.
  if (stock.mode == TavernMode::kHire) note = HireNote(row);
  if (note) display.DrawTextCentred(kNoteFont, {400, top + 130}, *note);
  DrawRacePortrait(ToIndex(band.race), {192, top + 154});
  display.DrawTextLeft(kNameFont, {288, top + 159}, band.name);
  // Companions are already paid for, so their cards carry no cost.
  if (stock.mode == TavernMode::kHire)
    display.DrawTextLeft(kPriceFont, {288, top + 247},
                         PageFormat(kHireWords, kCostWord, band.cost));
  for (std::size_t line = 0; line < band.units.size(); ++line) {
    display.DrawTextLeft(kLineFont, {288, top + 180 + 16 * static_cast<int>(line)},
                         band.units[line].text);
  }
  // Last, so that it covers portrait, name and lines; the note above stays bright.
  if (note) DimCard(top, kCardDimming);
}

}  // namespace

// Does nothing when the entry is missing or is not a mercenary action.
void OpenTavernScreen(int location, int row) {
  CampaignAction entry;
  if (!GetCampaignLocationMenuEntry(location, row, entry)) return;
  if (entry.type == CampaignActionType::kMercenary) OpenTavernForEntry(entry);
}

// Begins in hire mode on each visit, whatever mode the last one ended in. Surfaces and stock are
// ready before the screen opens, because its drawing uses both.
void OpenTavernForEntry(const CampaignAction& entry) {
  stock.mode = TavernMode::kHire;
  DisplaySystem& display = TheDisplay();
  display.EnsureSurfaceLoaded(kRacePortraits);
  display.EnsureSurfaceLoaded(kDimming);
  display.EnsureSurfaceLoaded(kSparkles);
  SetCampaignMapStatusText("");
  stock.entry = entry;
  // Gives the same bands again as long as the seeds and the entry stay the same, so leaving and
  // coming back does not change the choice.
  stock.offers = DrawShopStock(entry);
  for (int row = 0; row < kShopOffers; ++row) {
    // Clears what an earlier visit left, or a row without an offer would keep an old band.
    stock.records[row].reset();
    if (stock.offers[row] != kNoOffer) stock.records[row] = GetMercenaryRecord(stock.offers[row]);
  }
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kTavernScreen, kCorner, kDepth, HandleTavernScreenEvent))
    return;
  interface.SetTopScreenModal();
  interface.SetButtonState(On(kClose), ControlState::kNormal);
  interface.SetButtonState(On(kMode), ControlState::kNormal);
  // Has to follow the open, since the update does nothing while the screen is closed.
  UpdateTavernScreen();
  PlayCampaignPageSound(kSound);
}

// Sets buttons, captions and counts from the mode, the gold and the companions. Call it after a
// change to any of them; with the screen closed it returns at once.
void UpdateTavernScreen() {
  InterfaceSystem& interface = TheInterface();
  if (!interface.IsInterfaceScreenOpen(kTavernScreen)) return;
  const bool hiring = stock.mode == TavernMode::kHire;
  for (int row = 0; row < kShopOffers; ++row) {
    const ControlRef button = On(kRowButton, row);
    // Set for both rows and both modes; the companions' branch below replaces it with the
    // dismissal word.
    interface.SetButtonCaption(button, PageString(kHireWords, kHireWord));
    // A row without a band has its button put behind the page and disabled, so a click cannot
    // reach it.
    if (!RowBand(row)) {
      interface.MoveInterfaceControl(button, {.depth = kButtonHidden});
      interface.SetButtonState(button, ControlState::kDisabled);
      continue;
    }
    interface.MoveInterfaceControl(button, {.depth = kButtonShown});
    // A band that cannot be hired keeps its button in view but disabled, and its card shows the
    // reason. Dismissal is open for any companion shown.
    if (hiring) {
      interface.SetButtonState(button,
                               IsHireable(row) ? ControlState::kNormal : ControlState::kDisabled);
    } else {
      interface.SetButtonState(button, ControlState::kNormal);
      interface.SetButtonCaption(button, PageString(kCompanionWords, kDismissWord));
    }
  }
  interface.SetControlValue(On(kTitle), 1);
  interface.SetLabelText(On(kTitle), hiring ? PageString(kHireWords, kHireTitleWord)
                                            : PageString(kCompanionWords, kCompanionsTitleWord));
  // The button names the view it leads to, not the present one.
  interface.SetButtonCaption(
      On(kMode), PageString(kCompanionWords, hiring ? kShowCompanionsWord : kShowHireWord));
  interface.SetLabelText(On(kCounts, 0),
                         PageFormat(kHireWords, kLimitWord, kCampaignCompanionSlots));
  interface.SetLabelText(On(kCounts, 1),
                         PageFormat(kHireWords, kCountWord, CountCampaignCompanions()));
  // The cards are drawn by DrawTavernScreen and not by controls, so a new mode or note shows only
  // after a redraw.
  interface.RedrawInterfaceScreen(kTavernScreen);
}

// When hiring, the card comes from the record stored at opening; a companion's is looked up by
// band number, since it need not be part of this tavern's stock.
void DrawTavernScreen() {
  for (int row = 0; row < kShopOffers; ++row) {
    const std::optional<int> band = RowBand(row);
    if (band) {
      DrawBand(row,
               stock.mode == TavernMode::kHire ? *stock.records[row] : GetMercenaryRecord(*band));
    } else if (stock.mode == TavernMode::kCompanions) {
      // Only the companions' view says that a row is empty, at 190 or 360; a missing offer just
      // leaves its row blank.
      TheDisplay().DrawTextCentred(kEmptyFont, {400, kCardRowStep * row + kEmptyRowLine},
                                   PageString(kCompanionWords, kEmptyWord));
    }
  }
}

}  // namespace kv
