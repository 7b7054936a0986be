// The merchant: two items on the shelf for crowns, and the way to sell one of the hero's own.

#include <algorithm>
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
#include "data/items/item_table.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "heroes/current_hero.h"
#include "heroes/hero_inventory.h"
#include "heroes/hero_record.h"
#include "panels/hero_items.h"

namespace kv {
namespace {

using namespace campaign_page;

// Runs the merchant's page, where offers are drawn up at opening and bought for campaign gold. One
// shared stock holds the offers, the menu entry with its prices and the animation frame. A single
// check gives the reason an offer cannot be bought, and it decides the note on the card, whether
// the buy button shows and whether a purchase goes through. The buttons are therefore brought up
// to date after each purchase, when gold and inventory have changed. Selling is handed to the item
// slot screen with the entry's sell price.
constexpr ScreenId kMerchantScreen{371};
constexpr ControlId kBuy{415};
constexpr ControlId kSell{417};
constexpr Point kCorner{52, 58};
constexpr int kDepth = 11000;

constexpr StringTableId kMerchantWords{322};
constexpr int kTitleWord = 1;
constexpr int kTooDearWord = 5;
constexpr int kSellWord = 6;
constexpr StringTableId kItemWords{324};
constexpr int kPriceWord = 0;
constexpr int kOwnedWord = 1;
constexpr int kNoSlotWord = 2;
constexpr int kNoFittingSlotWord = 3;

constexpr std::string_view kSound = "Merchant.wav";

// Kept after the page closes and filled anew at the next opening. A place without an item holds
// kNoOffer, which must be ruled out before the price or the hero's items are looked up.
struct ShopStock {
  ShopOffers offers{kNoOffer, kNoOffer};
  int sparkle = 0;
  CampaignAction entry;
};
ShopStock stock;

ControlRef On(ControlId control, int index = 0) { return {kMerchantScreen, control, index}; }

int Price(int offer) { return GetMerchantPrice(stock.offers[offer], stock.entry.itemsPrice); }

// Why an offer cannot be bought, or nothing when it can.
std::optional<std::string> BlockingNote(int offer) {
  const HeroRecord& hero = GetCurrentHero();
  const int item = stock.offers[offer];
  if (HasHeroItem(hero, item)) return PageString(kItemWords, kOwnedWord);
  if (!HasFreeHeroItemSlot(hero)) return PageString(kItemWords, kNoSlotWord);
  if (!FindSlotForItem(hero, item)) return PageString(kItemWords, kNoFittingSlotWord);
  if (Price(offer) > GetCampaignGold()) return PageString(kMerchantWords, kTooDearWord);
  return std::nullopt;
}

// The test for an empty place comes first, so BlockingNote is not asked about kNoOffer.
bool IsBuyable(int offer) { return stock.offers[offer] != kNoOffer && !BlockingNote(offer); }

void BuyMerchantItem(int offer) {
  // The offer number comes from the event, so its range is checked before it is used as an index.
  // Buyability is worked out afresh here and does not rely on the button's state.
  if (offer < 0 || offer >= kShopOffers || !IsBuyable(offer)) return;
  const int item = stock.offers[offer];
  // Gold is taken only once a slot has been found, so without one the hero neither pays nor
  // receives anything.
  if (const std::optional<int> slot = FindItemPlacementSlot(item)) {
    SetCampaignGold(GetCampaignGold() - Price(offer));
    PutHeroItem(*slot, item);
    // The purchase changes two records, the hero's items and the campaign's gold, and each has its
    // own save.
    SaveCurrentHero();
    SaveCampaignState();
    // Has to follow both changes, since it reads gold and inventory again. The other offer may now
    // be too dear or have no slot left.
    UpdateMerchantButtons();
    UpdateCampaignMapCaptionsUnderPage();
  }
  TheInterface().RedrawInterfaceScreen(kMerchantScreen);
}

void HandleMerchantScreenEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kClose)) {
    PlayClickSound();
    CloseCampaignPage(kMerchantScreen);
  } else if (event.IsClickOn(kBuy)) {
    PlayClickSound();
    BuyMerchantItem(event.index);
  } else if (event.IsClickOn(kSell)) {
    PlayClickSound();
    OpenItemSlotScreen(stock.entry.sellPrice, ItemSlotMode::kSell);
  } else if (event.kind == InterfaceEventKind::kEventTimer) {
    // Only the frame number is kept here. Each event moves it on by one and it starts again at 0
    // after kSparkleFrames steps.
    stock.sparkle = (stock.sparkle + 1) % kSparkleFrames;
    TheInterface().RedrawInterfaceScreen(kMerchantScreen);
  }
}

}  // namespace

void OpenMerchantForEntry(const CampaignAction& entry) {
  DisplaySystem& display = TheDisplay();
  display.EnsureSurfaceLoaded(kItemPictures);
  display.EnsureSurfaceLoaded(kDimming);
  display.EnsureSurfaceLoaded(kSparkles);
  SetCampaignMapStatusText("");
  // The stock is complete before the screen opens, so nothing the page draws or checks belongs to
  // an earlier merchant. It stays replaced even when the opening fails.
  stock.entry = entry;
  stock.sparkle = 0;
  stock.offers = DrawShopStock(entry);
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kMerchantScreen, kCorner, kDepth, HandleMerchantScreenEvent))
    return;
  interface.SetTopScreenModal();
  // Has to come after the opening, because it returns at once while the screen is closed.
  UpdateMerchantButtons();
  PlayCampaignPageSound(kSound);
}

// Takes a row of the location's menu. A row that cannot be read, or that is not a merchant, opens
// nothing.
void OpenMerchantScreen(int location, int row) {
  CampaignAction entry;
  if (!GetCampaignLocationMenuEntry(location, row, entry)) return;
  if (entry.type == CampaignActionType::kMerchant) OpenMerchantForEntry(entry);
}

// Leads merchants and mercenaries to their own pages and ignores every other type of entry.
void OpenShopScreen(const CampaignAction& entry) {
  if (entry.type == CampaignActionType::kMerchant) {
    OpenMerchantForEntry(entry);
  } else if (entry.type == CampaignActionType::kMercenary) {
    OpenTavernForEntry(entry);
  }
}

void UpdateMerchantButtons() {
  InterfaceSystem& interface = TheInterface();
  // Lets callers outside the page ask for an update without first finding out whether the page is
  // open.
  if (!interface.IsInterfaceScreenOpen(kMerchantScreen)) return;
  interface.SetControlValue(On(kTitle), 1);
  interface.SetLabelText(On(kTitle), PageString(kMerchantWords, kTitleWord));
  interface.SetButtonState(On(kClose), ControlState::kNormal);
  interface.SetButtonState(On(kSell), ControlState::kNormal);
  interface.SetButtonCaption(On(kSell), PageString(kMerchantWords, kSellWord));
  for (int offer = 0; offer < kShopOffers; ++offer) {
    const bool buyable = IsBuyable(offer);
    // The button is both hidden by depth and disabled, and both follow the same test, so a visible
    // button is also an enabled one.
    interface.MoveInterfaceControl(On(kBuy, offer),
                                   {.depth = buyable ? kButtonShown : kButtonHidden});
    interface.SetButtonState(On(kBuy, offer),
                             buyable ? ControlState::kNormal : ControlState::kDisabled);
  }
  interface.RedrawInterfaceScreen(kMerchantScreen);
}

void DrawMerchantScreen() {
  for (int offer = 0; offer < kShopOffers; ++offer) {
    const int item = stock.offers[offer];
    // An empty place is skipped but keeps its row, because the card's top depends on the offer
    // number and not on how many cards were drawn.
    if (item == kNoOffer) continue;
    DrawItemCard({.item = item,
                  .top = kCardRowStep * offer,
                  .sparkleFrame = stock.sparkle + 3 * offer,
                  .note = BlockingNote(offer),
                  .price = PageFormat(kItemWords, kPriceWord, Price(offer))});
  }
}

}  // namespace kv
