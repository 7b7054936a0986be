// Items and money kept whole: each case works the shop or the inventory in a running battle as a
// player would, then counts every item (on the hero, in every bag, on the shop's shelf), the
// potions and the side's resources, and checks that only what was paid for changed hands. The
// cases where the panel's object dies under it, or the panel closes from its own handler, are
// the ones to run under the sanitizers.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "data/items/shops.h"
#include "heroes/hero_rows.h"
#include "net/handlers/items.h"
#include "net/messages/items.h"
#include "net/send.h"
#include "panels/hero_items.h"
#include "panels/hero_panels.h"
#include "panels/panels_over_battle.h"
#include "panels/shop_panel.h"
#include "world/buildings/building.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Runs each entry of kCases through a single test body. The fixture sets up a battle with a hero
// and a keep that plays the shop, arrange prepares the case, and Count takes a Ledger before and
// after act. CloseAndSettle comes before the second count, so that items held by a panel are back
// in the hero's row or in a bag. The item total must stay the same, while money, potions and the
// hero's items move by what the case declares. Count finds the shelf through shopId, so that must
// be set before the first count.
constexpr Cell kHeroTile{14, 30};
// Panel slot numbers that also index the hero's row: what lies in items[7] is picked up at
// SlotPoint(7). The slots from kFirstGround on, 11 to 14, are the panel's ground row and have no
// place in the hero's row.
constexpr int kFirstCarried = 7;
constexpr int kFirstGround = 11;
constexpr int kOfferedItem = 15;
constexpr int kHeldItem = 30;
constexpr int kShopItemCell = 2;
constexpr int kShopCellStep = 92;

// A purchase moves an item from shopItems to heroItems or bagItems, and a drop from heroItems to
// bagItems, so Items() stays the same through both.
struct Ledger {
  int heroItems = 0;
  int bagItems = 0;
  int shopItems = 0;
  int potions = 0;
  int money = 0;  // Of all four resources.

  int Items() const { return heroItems + bagItems + shopItems; }
};

std::ostream& operator<<(std::ostream& out, const Ledger& l) {
  return out << "hero " << l.heroItems << ", bags " << l.bagItems << ", shop " << l.shopItems
             << ", potions " << l.potions << ", money " << l.money;
}

// Declared ahead because the two types need each other: the case's functions take the fixture, and
// the fixture takes the case as its parameter.
class ItemLedger;

// Fields left at zero say that nothing may change. What was bought is kept apart from the change
// in potions because the two can differ: one bought and one drunk gives potionsBought 1 and
// potionChange 0.
struct LedgerCase {
  std::string name;
  std::function<void(ItemLedger&)> arrange;
  // Called without a check, unlike arrange, so a case must supply it; calling an empty
  // std::function throws.
  std::function<void(ItemLedger&)> act;
  int itemsBought = 0;
  int potionChange = 0;  // Bought less drunk.
  int potionsBought = 0;
  int heroItemChange = 0;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of the
// bytes of the struct.
void PrintTo(const LedgerCase& c, std::ostream* out) { *out << c.name; }

// The lambdas in kCases are not members of the fixture, so whatever they use, inherited or not,
// has to be public here.
class ItemLedger : public PanelsOverBattle, public testing::WithParamInterface<LedgerCase> {
 public:
  using PanelsOverBattle::ClickAt;
  using PanelsOverBattle::game;
  using PanelsOverBattle::Stock;

  void SetUp() override {
    PanelsOverBattle::SetUp();
    if (HasFatalFailure()) return;
    hero = AddPeasant(game, kHeroTile, 60);
    // Ends on the last of the player's buildings; with none, shop stays null and the assertion
    // below stops the set-up.
    for (BuildingLogicObject& building : BuildingsOf(GetLocalPlayer())) shop = &building;
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(shop, nullptr);
    MakeHero(*hero);
    Row().items = {};
    Row().items[kFirstCarried] = {.item = 12, .present = true, .worldNumber = 1};
    Row().items[kFirstCarried + 1] = {.item = kHeldItem, .present = true, .worldNumber = 2};
    Row().healingPotions = Row().manaPotions = 2;
    Row().mana = 10;
    Row().maxMana = 50;
    // The keep plays a shop with one item on its shelf.
    StockShop(shop->GetObjectId(), shop->GetObjectCell());
    // Set after stocking, which would otherwise decide these two offers. Count takes a non-zero
    // offer for an item on the shelf.
    SetShopOfferedItem(shop->GetObjectId(), 0, kOfferedItem);
    SetShopOfferedItem(shop->GetObjectId(), 1, 0);
    Stock() = {.gold = 5000, .metal = 5000, .crystal = 5000, .stone = 5000};
  }

  void TearDown() override {
    ClearHeroUnits();
    PanelsOverBattle::TearDown();
  }

  static PlayerHeroRow& Row() { return EditPlayerHeroRow(GetLocalPlayer()); }

  Ledger Count() const {
    Ledger ledger;
    for (const ItemSlot& slot : GetPlayerHeroRow(GetLocalPlayer()).items) {
      ledger.heroItems += slot.IsEmpty() ? 0 : 1;
    }
    for (const PlacedItemLogicObject& bag : ObjectsOf<PlacedItemLogicObject>(kNeutralPlayer)) {
      // A bag open in the inventory is marked empty while the panel holds its items, so a count
      // taken at that moment leaves them out.
      if (bag.data.isTreasure || bag.data.empty) continue;
      for (const ItemSlot& slot : bag.data.slots) ledger.bagItems += slot.IsEmpty() ? 0 : 1;
    }
    // Looked up by id because the building may be gone by the second count. The shelf of a fallen
    // shop counts as nothing, which is why the case that fells it clears the offer beforehand.
    if (shopId != kNoObject && FindObjectById(shopId) != nullptr) {
      for (int offer = 0; offer < kShopOfferCount; ++offer) {
        ledger.shopItems += GetShopOfferedItem(shopId, offer) != 0 ? 1 : 0;
      }
    }
    const PlayerHeroRow& row = GetPlayerHeroRow(GetLocalPlayer());
    ledger.potions = row.healingPotions + row.manaPotions;
    const ResourceAmounts& stock = GetSideSlot(GetLocalPlayer()).stock;
    ledger.money = stock.gold + stock.metal + stock.crystal + stock.stone;
    return ledger;
  }

  // Half of a 70-pixel square is added to the slot's corner: slot 11 gives {393, 192} + {35, 35} =
  // {428, 227}.
  static Point SlotPoint(int slot) {
    constexpr std::array<Point, 15> kCorners{
        Point{140, 28}, Point{140, 121}, Point{234, 121}, Point{46, 121},  Point{271, 254},
        Point{9, 254},  Point{140, 254}, Point{393, 37},  Point{468, 37},  Point{543, 37},
        Point{618, 37}, Point{393, 192}, Point{468, 192}, Point{543, 192}, Point{618, 192}};
    return kCorners[static_cast<std::size_t>(slot)] + Point{35, 35};
  }

  // Picks an item up in one slot and puts it down in another, slowly enough that the second
  // click is not taken for a quick one.
  void MoveItem(int from, int to) {
    ClickAt(SlotPoint(from));
    game.Pass(1100);
    ClickAt(SlotPoint(to));
    // Keeps the first click of a following move from pairing with this one.
    game.Pass(1100);
  }

  void OpenShop() {
    shopId = shop->GetObjectId();
    Open(CreateItemExchangePanel(*shop, *hero));
    ASSERT_EQ(OpenKind(), GamePanelKind::kItemExchange);
  }

  void BuyShopItem() {
    // The middle of cell 2: x = 47 + 92 * 2 + 45 = 276, y = 68 + 45 = 113.
    ClickAt({47 + kShopCellStep * kShopItemCell + 45, 68 + 45});
    game.Pass(100);
  }

  void OpenInventory(PlacedItemLogicObject* bag = nullptr) {
    Open(CreateHeroInventoryPanel(bag));
    ASSERT_EQ(OpenKind(), GamePanelKind::kHeroInventory);
  }

  void CloseAndSettle() {
    if (OpenPanel() != nullptr) game.Press(Key::kEscape);
    // Gives a bag requested at closing time to be made and filled before anything is counted.
    game.Pass(300);
  }

  // The cases call this from arrange, so the new bag's item is already in the first ledger. The
  // result is null if the cell holds no bag afterwards.
  PlacedItemLogicObject* DropBag(Cell cell) {
    SendGameMessage(DropItemsMessage{.player = kNoPlayer, .cell = cell});
    game.Pass(100);
    return ThePathGrid().GetPathCell(cell).droppedItems;
  }

  static void FillCarriedSlots() {
    for (int slot = kFirstCarried; slot < kHeroItemSlots; ++slot) {
      Row().items[static_cast<std::size_t>(slot)] = {
          .item = 12, .present = true, .worldNumber = 10 + slot};
    }
  }

  UnitLogicObject* hero = nullptr;
  BuildingLogicObject* shop = nullptr;
  ObjectId shopId = kNoObject;
};

TEST_P(ItemLedger, NothingIsLostOrDoubled) {
  const LedgerCase& c = GetParam();
  if (c.arrange) c.arrange(*this);
  // A fatal assertion inside a lambda or helper leaves only that function, so the test has to stop
  // itself here.
  if (HasFatalFailure()) return;
  // The inventory cases never call OpenShop, yet Count and the prices below need the id.
  shopId = shop->GetObjectId();
  const Ledger before = Count();
  c.act(*this);
  if (HasFatalFailure()) return;
  CloseAndSettle();
  EXPECT_EQ(OpenPanel(), nullptr);
  const Ledger after = Count();
  EXPECT_EQ(after.Items(), before.Items()) << "before: " << before << "\nafter: " << after;
  const int price =
      c.itemsBought * ComputeShopOfferPrice(shopId, kOfferedItem, GetLocalPlayer()) +
      c.potionsBought * ComputeShopOfferPrice(shopId, kHealingPotionOffer, GetLocalPlayer());
  // The price is taken from each of the four resources, and money is their sum: at a price of 100,
  // 20000 falls to 19600.
  EXPECT_EQ(after.money, before.money - 4 * price) << "before: " << before << "\nafter: " << after;
  EXPECT_EQ(after.potions, before.potions + c.potionChange);
  EXPECT_EQ(after.heroItems, before.heroItems + c.heroItemChange)
      << "before: " << before << "\nafter: " << after;
  EXPECT_FALSE(HasPendingItemGifts()) << "a bag was asked for and never filled";
}

const LedgerCase kCases[] = {
    {.name = "BuyWithTooLittleMoney",
     .arrange = [](ItemLedger&) { ItemLedger::Stock() = {.gold = 10, .metal = 10}; },
     .act =
         [](ItemLedger& t) {
           t.OpenShop();
           t.BuyShopItem();
         }},
    {.name = "BuyIntoAFullInventory",
     .arrange = [](ItemLedger&) { ItemLedger::FillCarriedSlots(); },
     .act =
         [](ItemLedger& t) {
           const int bagsBefore = t.Count().bagItems;
           t.OpenShop();
           t.BuyShopItem();
           t.game.Pass(300);
           // Paid for, it lies in a new bag beside the hero, which opens in the inventory once
           // the shop has gone.
           EXPECT_EQ(t.Count().bagItems, bagsBefore + 1);
           // Closes the shop only; the inventory that then opens by itself is closed by the test
           // body's own call.
           t.CloseAndSettle();
           EXPECT_EQ(OpenKind(), GamePanelKind::kHeroInventory);
         },
     .itemsBought = 1},
    {.name = "BuyIntoAFullInventoryWhenNoBagCanBeMade",
     .arrange =
         [](ItemLedger& t) {
           ItemLedger::FillCarriedSlots();
           // Fills a block of 10 by 5 cells far from the hero, i = 37 landing on {37, 13}, until
           // the limit on bags is reached. With nowhere to put the item the purchase must not be
           // charged, so itemsBought stays 0.
           for (int i = 0; i < 50; ++i) {
             t.DropBag({30 + i % 10, 10 + i / 10});
           }
           ASSERT_FALSE(CanCreateChest());
         },
     .act =
         [](ItemLedger& t) {
           t.OpenShop();
           t.BuyShopItem();
         }},
    {.name = "BuyWithRoom",
     .act =
         [](ItemLedger& t) {
           t.OpenShop();
           t.BuyShopItem();
           // Must cost nothing, since the case allows for one purchase.
           t.BuyShopItem();  // The shelf is bare now.
           // Leaving after a purchase closes the shop from its own handler.
           t.game.MoveTo(Point{4, 300});
           t.game.Pass(60);
           EXPECT_EQ(OpenPanel(), nullptr);
         },
     .itemsBought = 1,
     .heroItemChange = 1},
    {.name = "BuyAPotionThenDrinkOneFromTheInventory",
     .act =
         [](ItemLedger& t) {
           t.OpenShop();
           // Cell 0, the healing potion. The count goes from 4 to 5 here and back to 4 with the
           // mana potion below.
           t.ClickAt({47 + 45, 68 + 45});
           t.CloseAndSettle();
           t.OpenInventory();
           t.ClickAt({270 + 35, 11 + 35});  // A mana potion, which closes the panel.
         },
     .potionsBought = 1},
    {.name = "PutAnItemOnTheGround",
     .act =
         [](ItemLedger& t) {
           t.OpenInventory();
           t.MoveItem(kFirstCarried + 1, kFirstGround);
         },
     .heroItemChange = -1},
    {.name = "DropOntoACellThatHoldsABag",
     .arrange =
         [](ItemLedger& t) {
           // Every cell round the hero holds a bag, which the inventory opens by: the one it
           // opens is the hero's own.
           for (int y = kHeroTile.y - 1; y <= kHeroTile.y + 1; ++y) {
             for (int x = kHeroTile.x - 1; x <= kHeroTile.x + 1; ++x) {
               ASSERT_NE(t.DropBag({x, y}), nullptr);
             }
           }
         },
     .act =
         [](ItemLedger& t) {
           t.OpenInventory();
           // Slot 14, because the opened bag's own item lies in slot 11.
           t.MoveItem(kFirstCarried + 1, kFirstGround + 3);
         },
     .heroItemChange = -1},
    {.name = "DropWhenNoBagCanBeMade",
     .arrange =
         [](ItemLedger& t) {
           for (int i = 0; i < 50; ++i) {
             t.DropBag({30 + i % 10, 10 + i / 10});
           }
           ASSERT_FALSE(CanCreateChest());
         },
     .act =
         [](ItemLedger& t) {
           t.OpenInventory();
           // No bag can take the item at closing, so it has to return to the hero; heroItemChange
           // is left at 0.
           t.MoveItem(kFirstCarried + 1, kFirstGround);
         }},
    {.name = "TakeFromABagAndPutBack",
     .arrange =
         [](ItemLedger& t) {
           ASSERT_NE(t.DropBag({kHeroTile.x + 1, kHeroTile.y}), nullptr);
         },
     .act =
         [](ItemLedger& t) {
           t.OpenInventory(ThePathGrid().GetPathCell({kHeroTile.x + 1, kHeroTile.y}).droppedItems);
           t.MoveItem(kFirstGround, kFirstCarried + 2);  // From the bag to the hero...
           t.MoveItem(kFirstCarried, kFirstGround + 1);  // ...and one of the hero's in.
           // The hero goes from two items to three, then two, then one, and the bag ends with two,
           // so the total of three holds.
           t.MoveItem(kFirstCarried + 1, kFirstGround + 2);
         },
     .heroItemChange = -1},
    {.name = "TheHeroFallsWithABagOpen",
     .arrange =
         [](ItemLedger& t) {
           ASSERT_NE(t.DropBag({kHeroTile.x + 1, kHeroTile.y}), nullptr);
         },
     .act =
         [](ItemLedger& t) {
           t.OpenInventory(ThePathGrid().GetPathCell({kHeroTile.x + 1, kHeroTile.y}).droppedItems);
           t.MoveItem(kFirstCarried, kFirstGround + 1);
           // Count reads the player's hero row and not the unit, so the item still carried is
           // counted after the hero's death.
           t.hero->SetHitPoints(0, nullptr);
           t.game.Pass(3000);
           EXPECT_EQ(OpenPanel(), nullptr);
         },
     .heroItemChange = -1},
    {.name = "TheShopFallsWhileOpen",
     .arrange = [](ItemLedger& t) { SetShopOfferedItem(t.shop->GetObjectId(), 0, 0); },
     .act =
         [](ItemLedger& t) {
           t.OpenShop();
           t.shop->SetHitPoints(0, nullptr);
           t.game.Pass(3000);
           EXPECT_EQ(OpenPanel(), nullptr);
         }},
    {.name = "TheHeroFallsWithItemsOnTheGround",
     .act =
         [](ItemLedger& t) {
           t.OpenInventory();
           t.MoveItem(kFirstCarried + 1, kFirstGround);
           // The item on the ground row has no bag yet, as one is made only when the panel goes;
           // here that happens through the hero's death.
           t.hero->SetHitPoints(0, nullptr);
           t.game.Pass(3000);
           EXPECT_EQ(OpenPanel(), nullptr);
         },
     .heroItemChange = -1},
};

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, ItemLedger, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kv
