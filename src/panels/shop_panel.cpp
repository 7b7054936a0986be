// A shop: the hero buys a healing potion, a mana potion or one of the shop's two items.

#include "panels/shop_panel.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "audio/sound_system.h"
#include "battle/battle_state.h"
#include "core/settings/options.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/items/item_table.h"
#include "data/items/shops.h"
#include "data/placement.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_event.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "net/messages/sides.h"
#include "net/send.h"
#include "panels/framed_panel.h"
#include "panels/hero_items.h"
#include "panels/hero_panels.h"
#include "panels/item_rules.h"
#include "scenario/side_slot.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/placed_item_data.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Shows four offers side by side, two potions and two items, and sells them to the local player's
// hero. The panel copies the offers when it opens; a value of 0 marks an empty cell, which can be
// neither hovered nor bought. Pointer moves set the hovered cell, a press runs BuyShopOffer, and
// drawing repeats the same price and stock tests to show what would be refused. A purchase is
// delivered first and paid for afterwards, so a delivery that fails costs nothing. One price
// applies to each resource alike.
constexpr Size kPanelSize{450, 431};
constexpr PanelPlaces kPlaces{{1000, 350}, {780, 195}, {550, 95}, {320, 12}};
constexpr FourCc kBackgroundSprite = "EMDK"_cc;
constexpr FourCc kItemSprite = "IDLG"_cc;
constexpr Point kOkButton{205, 369};
// What a shop offers, in the order of its cells.
enum ShopOffer {
  kHealingPotionCell,
  kManaPotionCell,
  kFirstItemCell,
  kSecondItemCell,
  kOfferCount
};
constexpr int kFirstItemOffer = kFirstItemCell;
constexpr int kOfferStep = 92;
// The first cell covers columns 47 to 137 and the next starts at 47 + 92 = 139, which leaves one
// column between them that belongs to no offer.
constexpr Rect kFirstOffer{47, 68, 91, 91};  // Both edges belong to it.
constexpr Rgb kLit{240, 200, 90};
constexpr int kWarningBandLevel = 6;
constexpr Rgb kRefused{200, 60, 40};

constexpr int kPotionPrice = 500;
constexpr int kItemPriceFactor = 10;
// Applied after the shop's factor, so no factor can lift a price above it. It also keeps the price
// within the 16 bits of the spend message.
constexpr int kHighestPrice = 3000;
constexpr int kFullStock = 9;
// The search for a free slot starts here, so a bought item is never put into a lower slot.
constexpr int kFirstCarriedSlot = 7;

constexpr TextId kTitleText{1125};
constexpr TextId kFooterText{1126};
constexpr TextId kSoldText{1124};
constexpr std::array kUnaffordableTexts{TextId{1133}, TextId{1134}};
constexpr std::array kFullTexts{TextId{1135}, TextId{1136}};
constexpr TextId kStockText{1137};
constexpr std::array<std::array<TextId, 3>, 2> kPotionTexts{
    {{TextId{1127}, TextId{1128}, TextId{1129}}, {TextId{1130}, TextId{1131}, TextId{1132}}}};
constexpr int kTextCentre = 219;
constexpr SurfaceId kGlintSurface{102};
constexpr int kGlintLeft = 246;  // Of the first item's sparkle; the next is one offer further.
constexpr int kGlintTop = 100;

// The sparkle of the offered artifacts and set items turns on the shop's own count, apart from the
// inventory's, and goes on from where it was when a shop opens again.
int glintFrame = 0;
constexpr std::array kPriceColumns{98, 167, 234, 308};  // Gold, metal, stone, crystal.

// Potions are told by fixed marker values, while items are asked from the shop by their own index:
// cell 2 is its item 0 and cell 3 its item 1.
int OfferValue(int offer, ObjectId shop) {
  if (offer == kHealingPotionCell) return kHealingPotionOffer;
  if (offer == kManaPotionCell) return kManaPotionOffer;
  return GetShopOfferedItem(shop, offer - kFirstItemOffer);
}

// Returns a reference so that a purchase can count it up in place. Anything but the healing cell
// is taken for mana, so callers must rule out the item cells first.
int& PotionStock(PlayerHeroRow& row, int offer) {
  return offer == kHealingPotionCell ? row.healingPotions : row.manaPotions;
}

}  // namespace

// The base price is scaled by the shop's percentage for this player and then capped. An item of
// value 120 has a base of 1200 and costs 960 at 80 percent; one of value 400 at 100 percent would
// cost 4000 and is held to 3000. An empty offer costs 0. The result is the amount due in each
// resource, not a total.
int ComputeShopOfferPrice(ObjectId shop, int offerValue, PlayerId player) {
  int base = 0;
  if (offerValue == kHealingPotionOffer || offerValue == kManaPotionOffer) {
    base = kPotionPrice;
  } else if (offerValue != 0) {
    base = GetItemValue(offerValue) * kItemPriceFactor;
  }
  return std::min(base * GetShopItemPriceFactor(shop, player) / 100, kHighestPrice);
}

namespace {

class ItemExchangePanel final : public FramedPanel {
 public:
  // The hero is looked up again for each purchase: it is the local side's hero that buys.
  explicit ItemExchangePanel(const BuildingLogicObject& shop)
      : FramedPanel(GamePanelKind::kItemExchange, kPanelSize, kBackgroundSprite, kOkButton),
        shopId_(shop.GetObjectId()) {
    MoveTo(PlaceForScreen(kPlaces));
    itemSprite_ = FindPanelSprite(kItemSprite);
    // Read once here; later changes to the array come only from this panel's own sales.
    for (int i = 0; i < kOfferCount; ++i) offers_[i] = OfferValue(i, shopId_);
  }

  bool OnMouseMove(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    // After a press on an offer the panel closes as soon as the pointer leaves it; before that,
    // leaving does nothing.
    if (offerClicked_ && !Area().Contains(event.position)) {
      CloseGamePanel();
      return false;
    }
    return FramedPanel::OnMouseMove(event);
  }

  bool OnButtonDown(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    // The frame sees the press first and its answer is returned unchanged, whether or not an offer
    // was hit.
    const bool handled = FramedPanel::OnButtonDown(event);
    if (const std::optional<int> offer = OfferAt(event.position)) {
      hovered_ = *offer;
      // Set even when the purchase is then refused for lack of resources or a full stock.
      offerClicked_ = true;
      BuyShopOffer(*offer);
    }
    return handled;
  }

  // Closes the panel when the hero is missing or dead, or the shop is gone. A panel opened without
  // a shop object skips the second test.
  void OnObjectsChanged() override {
    const UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
    const bool heroLives = hero != nullptr && hero->IsObjectAlive();
    if (!heroLives || (shopId_ != kNoObject && FindObjectById(shopId_) == nullptr)) {
      CloseGamePanel();
    }
  }

 private:
  // Emptied cells are left out, so a sold item can no longer be hovered or clicked.
  std::optional<int> OfferAt(Point pointer) const {
    const Point p = Relative(pointer);
    for (int i = 0; i < kOfferCount; ++i) {
      const int left = kFirstOffer.x + kOfferStep * i;
      const bool inside = p.x >= left && p.x <= left + kFirstOffer.width - 1 &&
                          p.y >= kFirstOffer.y && p.y <= kFirstOffer.y + kFirstOffer.height - 1;
      if (inside && offers_[i] != 0) return i;
    }
    return std::nullopt;
  }

  int Price(int offer) const {
    return ComputeShopOfferPrice(shopId_, offers_[offer], GetLocalPlayer());
  }
  bool Affordable(int offer) const {
    const ResourceAmounts& stock = GetSideSlot(GetLocalPlayer()).stock;
    const int price = Price(offer);
    // The price is charged in every resource at once, so the scarcest one decides: at a price of
    // 500, having 499 of a single resource is enough to refuse.
    return std::ranges::all_of(kAllResources, [&](Resource r) { return stock[r] >= price; });
  }
  bool StockFull(int offer) const {
    // Only potions are limited by count; an item finds its place, or fails to, in BuyShopOffer.
    if (offer >= kFirstItemOffer) return false;
    PlayerHeroRow& row = EditPlayerHeroRow(GetLocalPlayer());
    return PotionStock(row, offer) >= kFullStock;
  }

  // Checks everything that can refuse the sale, hands over the goods, and only then sends the
  // payment. Refusals are silent here, since DrawWarnings already shows the reason over the cell.
  void BuyShopOffer(int offer) {
    const PlayerId local = GetLocalPlayer();
    const UnitLogicObject* hero = GetHeroUnit(local);
    if (hero == nullptr || !hero->HasDisplayObject() || offers_[offer] == 0) return;
    if (StockFull(offer) || !Affordable(offer)) return;
    // Taken before the cell is emptied: Price reads offers_, and after the sale it would return 0.
    const int price = Price(offer);
    PlayerHeroRow& row = EditPlayerHeroRow(local);
    if (offer < kFirstItemOffer) {
      ++PotionStock(row, offer);
    } else {
      // An item goes into the first free carried slot, and with none free into a new bag beside
      // the hero. When the map holds as many bags as it can, the shop keeps it.
      int slot = kFirstCarriedSlot;
      while (slot < kHeroItemSlots && !row.items[slot].IsEmpty()) ++slot;
      if (slot < kHeroItemSlots) {
        row.items[slot] = InitItemSlot(offers_[offer]);
        // The item is written to both the player's row and the current hero, so that the two agree
        // on what the slot holds.
        EditCurrentHero().items[slot] = row.items[slot];
      } else if (!DropIntoNewBag(hero->GetDisplayObject().tile, offers_[offer])) {
        // Leaves before the shop's offer is cleared and the payment sent, so the item remains for
        // sale and nothing is charged.
        return;
      }
      // The shop and the panel's copy are emptied together; otherwise the item would show again on
      // reopening, or could be bought twice while the panel is open.
      SetShopOfferedItem(shopId_, offer - kFirstItemOffer, 0);
      offers_[offer] = 0;
    }
    const auto each = static_cast<std::int16_t>(price);
    SendGameMessage(SpendResourcesMessage{
        .side = local, .amounts = {.gold = each, .metal = each, .crystal = each, .stone = each}});
    if (Component<SoundSystem>::Exists()) TheSoundSystem().PlaySoundFile("Bing.wav");
    Invalidate();
  }

  static bool DropIntoNewBag(Cell heroTile, int item) {
    PlacedItemData bag;
    bag.slots[0] = InitItemSlot(item);
    bag.slots[0].position = Point{heroTile.x, heroTile.y};
    bag.count = 1;
    // Without a free spot nearby, the bag is requested on the hero's own tile.
    bag.cell = FindFreeMapSpot(heroTile).value_or(heroTile);
    return RequestItemBag(bag.cell, bag);
  }

  bool OnTimer(const InterfaceEvent& event) override {
    const bool result = FramedPanel::OnTimer(event);
    glintFrame = (glintFrame + 1) % kItemGlintFrames;
    // The count moves on at every tick, but the panel is redrawn only if one of the two item cells
    // has a sparkle to show.
    if (std::ranges::any_of(std::span(offers_).subspan(kFirstItemOffer),
                            [](int item) { return GetItemGlintSource(item, 0).has_value(); })) {
      Invalidate();
    }
    return result;
  }

  bool IsActiveAt(Point pointer) const override { return OfferAt(pointer).has_value(); }

  // Redraws only when the pointer passes to another cell, not at each move within one.
  void FollowPointer(Point pointer) override {
    const int hovered = OfferAt(pointer).value_or(-1);
    if (hovered == hovered_) return;
    hovered_ = hovered;
    Invalidate();
  }

  bool ReleaseAt(const InterfaceEvent&) override { return false; }

  // Draws the item cells alone, skipping those already sold; the loop starts past the potions.
  void DrawItems(DisplaySystem& display, Point corner) {
    const Rect clip = display.GetDrawClipRect();
    for (int offer = kFirstItemOffer; offer < kOfferCount; ++offer) {
      const int item = offers_[offer];
      if (item == 0) continue;
      const Point at{kFirstOffer.x + kOfferStep * offer, kFirstOffer.y};
      const int drop = HasSquareItemPicture(item) ? kSquareItemDrop : 0;
      DrawPanelSprite(itemSprite_, corner + at + Point{0, drop}, clip, GetItemIconRow(item),
                      GetItemIconColumn(item));
      // The offset by cell keeps two sparkles side by side out of step: cell 2 runs 6 frames ahead
      // of the count and cell 3 runs 9.
      const std::optional<Rect> glint = GetItemGlintSource(item, glintFrame + 3 * offer);
      if (!glint) continue;
      const Point glintAt{kGlintLeft + kOfferStep * (offer - kFirstItemOffer), kGlintTop};
      display.BlitSurfaceKeyed(kGlintSurface, *glint, kScreen, corner + glintAt);
    }
  }

  void DrawWarnings(DisplaySystem& display, Point corner) {
    for (int offer = 0; offer < kOfferCount; ++offer) {
      if (offers_[offer] == 0) continue;
      // Lack of resources takes precedence: a potion that is both too dear and fully stocked shows
      // only the first warning.
      const bool poor = !Affordable(offer);
      if (!poor && !StockFull(offer)) continue;
      const std::array<TextId, 2>& texts = poor ? kUnaffordableTexts : kFullTexts;
      const int x = 82 + kOfferStep * offer;
      // A dark band keeps the words readable over the pictures.
      display.FillTranslucentRect(kScreen, Rect::At(corner + Point{x - 36, 106}, {72, 40}),
                                  {0, 0, 0}, kWarningBandLevel);
      display.DrawTextCentred(FontId{20}, corner + Point{x, 108}, GetGameString(texts[0]));
      display.DrawTextCentred(FontId{20}, corner + Point{x, 128}, GetGameString(texts[1]));
    }
  }

  void DrawHovered(DisplaySystem& display, Point corner) {
    if (hovered_ < 0) return;
    const int value = offers_[hovered_];
    // Reached right after a sale: the pointer still rests on the cell that BuyShopOffer has
    // emptied, and hovered_ keeps it until FollowPointer runs again.
    if (value == 0) {
      display.DrawTextCentred(panel_font::kLabel, corner + Point{kTextCentre, 230},
                              GetGameString(kSoldText));
      return;
    }
    const Point cell = corner + Point{kFirstOffer.x + kOfferStep * hovered_, kFirstOffer.y};
    const bool affordable = Affordable(hovered_);
    display.DrawRectOutlineRgb(kScreen, Rect::At(cell, {kFirstOffer.width, kFirstOffer.height}),
                               affordable ? kLit : kRefused);
    // A second outline one pixel further in thickens the first.
    display.DrawRectOutlineRgb(
        kScreen, Rect::At(cell + Point{1, 1}, {kFirstOffer.width - 2, kFirstOffer.height - 2}),
        affordable ? kLit : kRefused);
    if (hovered_ < kFirstItemOffer) {
      const std::array<TextId, 3>& texts = kPotionTexts[hovered_];
      display.DrawTextCentred(panel_font::kLabel, corner + Point{kTextCentre, 200},
                              GetGameString(texts[0]));
      display.DrawTextCentred(panel_font::kSmall, corner + Point{kTextCentre, 228},
                              GetGameString(texts[1]));
      const WrappedLines lines =
          FormatWrappedText({GetGameString(texts[2])}, panel_font::kSmall, 270, 3);
      // Declared outside the loop because the stock line below goes right after the last line of
      // the description: with two lines it lands at 245 + 36 = 281.
      int count = 0;
      for (; count < 3 && !lines[count].empty(); ++count) {
        display.DrawTextCentred(panel_font::kSmall, corner + Point{kTextCentre, 245 + 18 * count},
                                lines[count]);
      }
      const int stock = PotionStock(EditPlayerHeroRow(GetLocalPlayer()), hovered_);
      display.DrawTextCentred(panel_font::kSmall, corner + Point{kTextCentre, 245 + 18 * count},
                              Format(GetGameString(kStockText), stock));
    } else {
      display.DrawTextCentred(panel_font::kLabel, corner + Point{kTextCentre, 200},
                              GetItemName(value));
      for (int k = 0; k < GetItemPowerCount(value); ++k) {
        display.DrawTextCentred(panel_font::kSmall, corner + Point{kTextCentre, 228 + 18 * k},
                                GetItemDescriptionLine(value, k));
      }
    }
    if (const int price = Price(hovered_); price != 0) {
      // The same figure stands in all four columns, since each resource is charged the full price.
      for (const int x : kPriceColumns) {
        display.DrawTextLeft(panel_font::kSmall, corner + Point{x, 300}, std::to_string(price));
      }
    }
  }

  void DrawContents(DisplaySystem& display, Point corner) override {
    display.DrawTextCentred(panel_font::kHeading, corner + Point{218, 24},
                            GetGameString(kTitleText));
    DrawItems(display, corner);
    DrawHovered(display, corner);
    // Warnings come last of the three, so that their band covers both the pictures and the outline
    // of the hovered cell.
    DrawWarnings(display, corner);
    display.DrawTextCentred(panel_font::kSmall, corner + Point{216, 337},
                            GetGameString(kFooterText));
  }

  ObjectId shopId_;
  // One value for each cell, with 0 for an empty one. BuyShopOffer clears an item's entry when it
  // is sold, while the potions stay on offer.
  std::array<int, kOfferCount> offers_{};
  // The cell whose details are drawn, or -1 for none. A press sets it too, so the details match
  // the offer just clicked.
  int hovered_ = -1;
  bool offerClicked_ = false;
  SpriteIndex itemSprite_ = kNoSprite;
};

}  // namespace

GamePanelPtr CreateItemExchangePanel(BuildingLogicObject& shop, UnitLogicObject& hero) {
  (void)hero;
  return std::make_unique<ItemExchangePanel>(shop);
}

}  // namespace kv
