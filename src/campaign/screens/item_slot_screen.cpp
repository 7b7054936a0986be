// Choosing one of the hero's worn items: to sell it to a merchant, or to throw it away so that a
// reward finds room.

#include "audio/sound_sets.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_map_view.h"
#include "campaign/location_menu.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/page_kit.h"
#include "campaign/screens/screen_drawing.h"
#include "campaign/screens/shop_stock.h"
#include "data/items/item_table.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/message_box.h"
#include "heroes/current_hero.h"
#include "heroes/hero_inventory.h"
#include "heroes/hero_record.h"
#include "panels/item_rules.h"

namespace kv {
namespace {

using namespace campaign_page;

// Lists the hero's item slots as radio buttons and removes the chosen item, either for gold or for
// nothing. ShowItemSlotList is the centre of it: it rewrites the buttons, settles which slot is
// selected and enables the action button to match. The action asks in a message box first, and the
// answer removes the item in the slot remembered in the shared choice. After that the merchant or
// reward page is brought up to date as well.
constexpr ScreenId kSlotScreen{372};
constexpr ScreenId kMerchantScreen{371};
constexpr ControlId kAct{414};
constexpr ControlId kBack{417};
constexpr ControlId kSlot{418};
constexpr Point kCorner{52, 58};
constexpr int kDepth = 23000;
constexpr int kSlotGroup = 0;
constexpr int kCardTop = 170;

constexpr StringTableId kDiscardWords{328};
constexpr StringTableId kDiscardMoreWords{329};
constexpr StringTableId kSellWords{322};
constexpr StringTableId kItemWords{324};
constexpr StringTableId kSlotWords{317};
constexpr StringTableId kAnswerWords{285};  // "OK", "Yes", "No".
constexpr int kNoWord = 2;

// State shared by the page and its question box. The selected field is a slot index, or -1 for
// none. Closing the page does not clear it, and a discard relies on that, because its answer
// arrives when the page is already closed.
struct SlotChoice {
  ItemSlotMode mode = ItemSlotMode::kSell;
  int percentage = 0;
  int selected = -1;
  int sparkle = 0;
};
SlotChoice choice;

bool Discarding() { return choice.mode == ItemSlotMode::kDiscard; }
ControlRef On(ControlId control, int index = 0) { return {kSlotScreen, control, index}; }

// Gives 0 when no valid slot is selected. Removing, asking and drawing all stop at an item of 0 or
// less, so they need no check of the slot themselves.
int SelectedItem() {
  if (choice.selected < 0 || choice.selected >= kHeroItemSlots) return 0;
  return GetCurrentHero().items[choice.selected].item;
}

// The price on the card and the gold paid out both come from here, so the hero gets what the card
// showed.
int SalePrice(int item) { return GetMerchantPrice(item, choice.percentage); }

// A selection of -1 asks for the first filled slot: with slots 0 and 1 empty and slot 2 filled, it
// becomes 2. If all slots are empty it stays -1, and the action button is disabled and hidden.
void ShowItemSlotList(int selection) {
  const HeroRecord& hero = GetCurrentHero();
  InterfaceSystem& interface = TheInterface();
  for (int slot = 0; slot < kHeroItemSlots; ++slot) {
    const ItemSlot& item = hero.items[slot];
    if (!item.IsEmpty()) {
      interface.SetButtonState(On(kSlot, slot), ControlState::kNormal);
      interface.SetButtonCaption(On(kSlot, slot), GetItemName(item.item));
      if (selection == -1) selection = slot;
    } else {
      interface.SetButtonState(On(kSlot, slot), ControlState::kDisabled);
      interface.SetButtonCaption(On(kSlot, slot), PageString(kSlotWords, 1));
    }
  }
  // A slot asked for by number that turns out to be empty drops the selection instead of moving it
  // to another slot. The range is tested before the slot is read.
  if (selection >= 0 && selection < kHeroItemSlots && hero.items[selection].IsEmpty())
    selection = -1;
  choice.selected = selection;
  if (selection >= 0) {
    interface.SelectRadioButton(kSlotScreen, kSlotGroup, selection);
    interface.SetButtonState(On(kAct), ControlState::kNormal);
    interface.MoveInterfaceControl(On(kAct), {.depth = kButtonShown});
  } else {
    interface.SetButtonState(On(kAct), ControlState::kDisabled);
    interface.MoveInterfaceControl(On(kAct), {.depth = kButtonHidden});
  }
  interface.RedrawInterfaceScreen(kSlotScreen);
}

void RemoveChosenItem() {
  // Read before the slot is emptied, because the sale price depends on the item and the slot no
  // longer holds it afterwards.
  const int item = SelectedItem();
  if (item <= 0) return;
  PlayClickSound();
  if (Discarding()) {
    EmptyHeroItemSlot(choice.selected);
    SaveCurrentHero();
    // The freed slot may let the hero take the waiting reward, so its buttons and note are worked
    // out again.
    UpdateItemRewardScreen();
  } else {
    SetCampaignGold(GetCampaignGold() + SalePrice(item));
    EmptyHeroItemSlot(choice.selected);
    SaveCurrentHero();
    // The gold has changed, so the map's captions and the merchant's buttons have to follow.
    UpdateCampaignMapCaptionsUnderPage();
    UpdateMerchantButtons();
  }
  // Serves the sale, where the page stays open behind the question; for a discard it has already
  // closed. With the old slot now empty, -1 selects the first item that is left.
  if (TheInterface().IsInterfaceScreenOpen(kSlotScreen)) ShowItemSlotList(-1);
}

// As the first button is No, true means that the item is kept.
void HandleItemSlotAnswer(bool keep) {
  if (!keep) RemoveChosenItem();
}

void ConfirmItemSlotChoice() {
  if (SelectedItem() <= 0) return;
  const bool discard = Discarding();
  ShowMessageBox(
      {.title = discard ? PageString(kDiscardWords, 1) : PageString(kItemWords, 5),
       .lines = {discard ? PageString(kDiscardWords, 7) : PageString(kItemWords, 6)},
       .firstButton = PageString(kAnswerWords, kNoWord),
       .secondButton = discard ? PageString(kDiscardWords, 6) : PageString(kSellWords, 3),
       .onAnswer = HandleItemSlotAnswer});
}

void HandleItemSlotEvent(const InterfaceEvent& event) {
  InterfaceSystem& interface = TheInterface();
  if (event.IsClickOn(kClose) && !Discarding()) {
    PlayClickSound();
    // The close button leaves the shop altogether, taking the merchant's page along, while the
    // back button closes only this one. During a discard there is no merchant page to leave, so
    // the condition rules that case out.
    interface.CloseInterfaceScreen(kSlotScreen);
    CloseCampaignPage(kMerchantScreen);
  } else if (event.IsClickOn(kAct)) {
    PlayClickSound();
    ConfirmItemSlotChoice();
    // The question stays and finishes the work.
    if (Discarding()) interface.CloseInterfaceScreen(kSlotScreen);
  } else if (event.IsClickOn(kBack)) {
    PlayClickSound();
    interface.CloseInterfaceScreen(kSlotScreen);
  } else if (event.kind == InterfaceEventKind::kEventRadioSelected &&
             event.RadioGroup() == kSlotGroup) {
    PlayClickSound();
    // The value is used as the slot index, as the radio buttons are numbered like the hero's
    // slots.
    ShowItemSlotList(event.value);
  } else if (event.kind == InterfaceEventKind::kEventTimer) {
    const int rarity = GetItemRarityClass(SelectedItem());
    // Only items of rarity classes 4 and 5 advance the sparkle; for the others the timer causes no
    // redraw.
    if (rarity != 4 && rarity != 5) return;
    choice.sparkle = (choice.sparkle + 1) % kSparkleFrames;
    interface.RedrawInterfaceScreen(kSlotScreen);
  }
}

}  // namespace

void OpenItemSlotScreen(int percentage, ItemSlotMode mode) {
  // Set before the page opens, since the texts, the buttons and the drawing all depend on the
  // mode. The fields not named here go back to their defaults, so no slot or sparkle is carried
  // over from an earlier opening.
  choice = {.mode = mode, .percentage = mode == ItemSlotMode::kDiscard ? 0 : percentage};
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kSlotScreen, kCorner, kDepth, HandleItemSlotEvent)) return;
  interface.SetTopScreenModal();
  const bool discard = Discarding();
  interface.SetButtonState(On(kClose), ControlState::kNormal);
  interface.SetButtonState(On(kBack), ControlState::kNormal);
  interface.SetButtonCaption(On(kBack),
                             discard ? PageString(kDiscardWords, 3) : PageString(kSellWords, 7));
  interface.SetControlValue(On(kTitle), 1);
  interface.SetLabelText(On(kTitle),
                         discard ? PageString(kDiscardWords, 1) : PageString(kSellWords, 0));
  interface.SetButtonCaption(On(kAct),
                             discard ? PageString(kDiscardWords, 6) : PageString(kSellWords, 3));
  // Both branches set the depth of the close button, so the mode of an earlier opening cannot show
  // through. For a discard the button is also disabled again after being enabled above.
  if (discard) {
    interface.SetButtonState(On(kClose), ControlState::kDisabled);
    interface.MoveInterfaceControl(On(kClose), {.depth = kButtonHidden});
  } else {
    interface.MoveInterfaceControl(On(kClose), {.depth = kButtonShown});
  }
  ShowItemSlotList(-1);
}

void DrawItemSlotChoiceScreen() {
  DisplaySystem& display = TheDisplay();
  display.DrawTextCentred(
      kNameFont, {400, 450},
      Discarding() ? PageString(kDiscardMoreWords, 0) : PageString(kSellWords, 2));
  if (CountHeroItems(GetCurrentHero()) == 0)
    display.DrawTextCentred(kEmptyFont, {400, 360}, PageString(kItemWords, 7));
  const int item = SelectedItem();
  if (item <= 0) return;
  // The selected slot shifts the sparkle by 3 frames per slot: step 2 in slot 4 gives 2 + 3 * 4 =
  // 14. The slot index cannot be -1 here, because the item would then have been 0.
  ItemCard card{.item = item,
                .top = kCardTop,
                .sparkleFrame = choice.sparkle + 3 * choice.selected,
                .nameFont = IsSetItem(item) ? kSetNameFont : kNameFont};
  // A discard brings no gold, so its card carries no price.
  if (!Discarding()) card.price = PageFormat(kItemWords, 4, SalePrice(item));
  DrawItemCard(card);
}

}  // namespace kv
