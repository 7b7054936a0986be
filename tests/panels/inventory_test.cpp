// The hero's inventory in a running battle: picking, putting down, dropping into a new bag.

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle_state.h"
#include "core/enums.h"
#include "data/items/item_table.h"
#include "data/resources.h"
#include "display/pixel_format.h"
#include "heroes/hero_rows.h"
#include "heroes/item_drops.h"
#include "net/messages/items.h"
#include "net/send.h"
#include "panels/hero_items.h"
#include "panels/hero_panels.h"
#include "panels/panels_over_battle.h"
#include "sprites/object_grid.h"
#include "support/test_display.h"
#include "world/objects/object_manager.h"
#include "world/objects/scenery.h"
#include "world/orders/order_intake.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr Cell kHeroTile{14, 30};

class InventoryInBattle : public PanelsOverBattle {
 protected:
  void SetUp() override {
    PanelsOverBattle::SetUp();
    if (HasFatalFailure()) return;
    hero = AddPeasant(game, kHeroTile, 60);
    ASSERT_NE(hero, nullptr);
    MakeHero(*hero);
    Row().items = {};
    Row().items[7] = {.item = 12, .present = true, .worldNumber = 1};
    Row().items[8] = {.item = 30, .present = true, .worldNumber = 2};
  }

  void TearDown() override {
    ClearHeroUnits();
    PanelsOverBattle::TearDown();
  }

  static PlayerHeroRow& Row() { return EditPlayerHeroRow(GetLocalPlayer()); }

  void OpenInventory() {
    Open(CreateHeroInventoryPanel());
    ASSERT_EQ(OpenKind(), GamePanelKind::kHeroInventory);
  }

  // The middle of a slot of the panel.
  static Point SlotPoint(int slot) {
    constexpr std::array<Point, 15> kCorners{
        Point{140, 28}, Point{140, 121}, Point{234, 121}, Point{46, 121},  Point{271, 254},
        Point{9, 254},  Point{140, 254}, Point{393, 37},  Point{468, 37},  Point{543, 37},
        Point{618, 37}, Point{393, 192}, Point{468, 192}, Point{543, 192}, Point{618, 192}};
    return kCorners[static_cast<std::size_t>(slot)] + Point{35, 35};
  }

  // Slow enough not to count as a quick second click.
  void ClickSlot(int slot) {
    ClickAt(SlotPoint(slot));
    game.Pass(1100);
  }

  std::vector<PlacedItemLogicObject*> BagsAroundHero() {
    std::vector<PlacedItemLogicObject*> bags;
    for (int y = kHeroTile.y - 1; y <= kHeroTile.y + 1; ++y) {
      for (int x = kHeroTile.x - 1; x <= kHeroTile.x + 1; ++x) {
        if (PlacedItemLogicObject* bag = ThePathGrid().GetPathCell({x, y}).droppedItems) {
          bags.push_back(bag);
        }
      }
    }
    return bags;
  }

  UnitLogicObject* hero = nullptr;
};

TEST_F(InventoryInBattle, AnItemPutOnTheGroundLeavesANewBagHoldingItAtClosing) {
  OpenInventory();
  ClickSlot(8);
  ClickSlot(11);
  EXPECT_TRUE(Row().items[8].IsEmpty());
  game.MoveTo(At(SlotPoint(11)));
  game.Pass(60);
  EXPECT_TRUE(BagsAroundHero().empty());
  game.Press(Key::kEscape);
  game.Pass(200);
  EXPECT_FALSE(OpenPanel());
  const std::vector<PlacedItemLogicObject*> bags = BagsAroundHero();
  ASSERT_EQ(bags.size(), 1u);
  // The bag's answer has come back, and its items have gone out to it.
  EXPECT_FALSE(HasPendingItemGifts());
  EXPECT_EQ(Row().items[7].item, 12);
  EXPECT_TRUE(Row().items[8].IsEmpty());
}

// The hero still stands by the bag that it left: the inventory opens for it again only once the
// player has long stopped using the panel, not as soon as it is closed.
TEST_F(InventoryInBattle, ABagBesideTheHeroOpensTheInventoryAgainOnlyAfterAWhile) {
  OpenInventory();
  ClickSlot(8);
  ClickSlot(11);
  game.Press(Key::kEscape);
  game.Pass(200);
  ASSERT_EQ(BagsAroundHero().size(), 1u);
  for (int pass = 0; pass < 400 && TheObjectGrid().GetFrameCounter() < 190; ++pass) {
    game.Pass(25);
    ASSERT_FALSE(OpenPanel()) << "after " << TheObjectGrid().GetFrameCounter() << " frames";
  }
  game.Pass(1500);
  EXPECT_EQ(OpenKind(), GamePanelKind::kHeroInventory);
  ClickSlot(11);
  ClickSlot(8);
  EXPECT_EQ(Row().items[8].item, 30);
  game.Press(Key::kEscape);
  game.Pass(10000);
  EXPECT_FALSE(OpenPanel());
}

// A bag handed to the panel is held while it is open: what falls beside the hero meanwhile goes
// into a bag of its own, and every bag's count stays the number of its items.
TEST_F(InventoryInBattle, ABagOpenedBesideTheHeroTakesNoDropWhileItIsOpen) {
  constexpr Cell kBagTile{kHeroTile.x + 1, kHeroTile.y};
  SendGameMessage(DropItemsMessage{.player = kNoPlayer, .cell = kBagTile});
  game.Pass(100);
  PlacedItemLogicObject* first = ThePathGrid().GetPathCell(kBagTile).droppedItems;
  ASSERT_NE(first, nullptr);
  Open(CreateHeroInventoryPanel(first));
  ASSERT_EQ(OpenKind(), GamePanelKind::kHeroInventory);

  SendGameMessage(DropItemsMessage{.player = kNoPlayer, .cell = kBagTile});
  game.Pass(100);
  game.Press(Key::kEscape);
  game.Pass(200);
  ASSERT_FALSE(OpenPanel());

  int items = 0;
  std::vector<const PlacedItemLogicObject*> bags;
  for (const PlacedItemLogicObject& bag : ObjectsOf<PlacedItemLogicObject>(kNeutralPlayer)) {
    bags.push_back(&bag);
  }
  ASSERT_EQ(bags.size(), 2U) << "the second drop made a bag of its own";
  for (const PlacedItemLogicObject* bag : bags) {
    const auto held = std::ranges::count_if(bag->data.slots,
                                            [](const ItemSlot& slot) { return !slot.IsEmpty(); });
    EXPECT_EQ(bag->data.count, held);
    EXPECT_FALSE(bag->data.inUse);
    items += static_cast<int>(held);
  }
  EXPECT_EQ(items, 2);
  EXPECT_EQ(Row().items[7].item, 12);
  EXPECT_EQ(Row().items[8].item, 30);
}

// The inventory that opened by itself beside a bag goes when the hero walks on and leaves its
// ground row empty; the bag keeps its item. Once the player has used it, it stays, as one that the
// player opened does.
TEST_F(InventoryInBattle, AnInventoryOpenedBesideABagGoesWhenTheHeroWalksOnUnlessItWasUsed) {
  game.MoveTo({400, 300});
  for (const bool used : {false, true}) {
    SCOPED_TRACE(used ? "used" : "left alone");
    const Cell start = hero->GetObjectCell();
    const Cell bagTile{start.x, start.y + 1};
    SendGameMessage(DropItemsMessage{.player = kNoPlayer, .cell = bagTile});
    PlacedItemLogicObject* bag = ThePathGrid().GetPathCell(bagTile).droppedItems;
    ASSERT_NE(bag, nullptr);
    const int dropped = bag->data.slots[0].item;
    game.Pass(8000);
    ASSERT_EQ(OpenKind(), GamePanelKind::kHeroInventory) << "the bag beside the hero opens it";
    if (used) {
      ClickSlot(11);  // The dropped item, into a free carried slot.
      ClickSlot(9);
      ASSERT_EQ(Row().items[9].item, dropped);
    }

    ASSERT_TRUE(IssueUnitOrder(*hero, {start.x + 8, start.y}));
    game.Pass(6000);
    ASSERT_GT(hero->GetObjectCell().x - start.x, 2);
    if (used) {
      EXPECT_EQ(OpenKind(), GamePanelKind::kHeroInventory);
      EXPECT_EQ(Row().items[9].item, dropped);
      game.Press(Key::kEscape);
      game.Pass(200);
    } else {
      EXPECT_FALSE(OpenPanel());
      EXPECT_EQ(bag->data.slots[0].item, dropped);
      EXPECT_EQ(bag->data.count, 1);
      EXPECT_FALSE(bag->data.inUse);
    }
  }
}

// An item handed to the hero, a reward or a spell's, lies at its feet: the inventory opens for it,
// the item is taken up with two clicks, and nothing is left to open the inventory again.
TEST_F(InventoryInBattle, AnItemGivenToTheHeroIsTakenUpFromTheBagAtItsFeet) {
  constexpr int kRing = 30;
  game.MoveTo({400, 300});
  for (const bool openAlready : {false, true}) {
    SCOPED_TRACE(openAlready ? "given while the inventory is open" : "given to a hero at rest");
    Row().items[9] = {};
    if (openAlready) OpenInventory();
    PlaceItemAtUnit(*hero, InitItemSlot(kRing));
    game.Pass(8000);
    ASSERT_EQ(OpenKind(), GamePanelKind::kHeroInventory);
    ClickSlot(11);
    ClickSlot(9);
    EXPECT_EQ(Row().items[9].item, kRing);
    game.Press(Key::kEscape);
    game.Pass(200);
    ASSERT_FALSE(OpenPanel());
    game.Pass(10000);
    EXPECT_FALSE(OpenPanel()) << "the inventory opened again by itself";
    EXPECT_EQ(Row().items[9].item, kRing);
    for (const PlacedItemLogicObject* bag : BagsAroundHero()) {
      EXPECT_TRUE(std::ranges::all_of(bag->data.slots, &ItemSlot::IsEmpty));
    }
  }
}

// A building put up over a bag takes the bag away. An inventory open on that bag goes with it, and
// what it held from the bag is not lost but left in a new bag by the hero; an inventory open on
// nothing stays.
TEST_F(InventoryInBattle, ABuildingPutUpOverABagTakesItAndAnInventoryOpenOnIt) {
  for (const bool onTheBag : {false, true}) {
    SCOPED_TRACE(onTheBag ? "open on the bag" : "open on nothing");
    const Cell bagTile{kHeroTile.x + (onTheBag ? 5 : 9), kHeroTile.y};
    SendGameMessage(DropItemsMessage{.player = kNoPlayer, .cell = bagTile});
    game.Pass(100);
    PlacedItemLogicObject* bag = ThePathGrid().GetPathCell(bagTile).droppedItems;
    ASSERT_NE(bag, nullptr);
    const ObjectId bagId = bag->GetObjectId();
    const int dropped = bag->data.slots[0].item;
    Open(CreateHeroInventoryPanel(onTheBag ? bag : nullptr));
    ASSERT_EQ(OpenKind(), GamePanelKind::kHeroInventory);

    RequestCreateBuilding("BWTC"_cc, TileToWorldPixelCentre(bagTile), {.owner = GetLocalPlayer()});
    ProcessCreationQueues();
    game.Pass(200);
    EXPECT_EQ(FindObjectById(bagId), nullptr);
    EXPECT_EQ(ThePathGrid().GetPathCell(bagTile).droppedItems, nullptr);
    if (!onTheBag) {
      EXPECT_EQ(OpenKind(), GamePanelKind::kHeroInventory);
      EXPECT_TRUE(BagsAroundHero().empty());
      game.Press(Key::kEscape);
      game.Pass(200);
      continue;
    }
    EXPECT_FALSE(OpenPanel());
    const std::vector<PlacedItemLogicObject*> bags = BagsAroundHero();
    ASSERT_EQ(bags.size(), 1u);
    EXPECT_EQ(bags[0]->data.slots[0].item, dropped);
    EXPECT_EQ(Row().items[7].item, 12);
  }
}

// Looking around at opening, an empty bag becomes the ground row and the look moves on to the next
// row: a full bag further along the same row is left alone, and one a row lower is taken.
TEST_F(InventoryInBattle, AnEmptyBagEndsTheLookAlongItsRowAtOpening) {
  const Cell at = hero->GetDisplayObject().tile;
  const Cell emptyTile{at.x - 1, at.y - 1};
  const Cell sameRowTile{at.x + 1, at.y - 1};
  const Cell lowerRowTile{at.x + 1, at.y + 1};
  for (const Cell tile : {emptyTile, sameRowTile, lowerRowTile}) {
    SendGameMessage(DropItemsMessage{.player = kNoPlayer, .cell = tile});
  }
  game.Pass(100);
  ASSERT_FALSE(OpenPanel());
  PlacedItemLogicObject* empty = ThePathGrid().GetPathCell(emptyTile).droppedItems;
  PlacedItemLogicObject* sameRow = ThePathGrid().GetPathCell(sameRowTile).droppedItems;
  PlacedItemLogicObject* lowerRow = ThePathGrid().GetPathCell(lowerRowTile).droppedItems;
  ASSERT_TRUE(empty && sameRow && lowerRow);
  empty->data.slots = {};
  empty->data.count = 0;
  empty->data.empty = true;

  OpenInventory();
  game.Pass(60);
  EXPECT_TRUE(empty->data.inUse);
  // A bag that the panel takes is marked emptied while its items lie in the panel.
  EXPECT_FALSE(sameRow->data.empty);
  EXPECT_TRUE(lowerRow->data.empty);
}

// A treasure beside the hero as the inventory opens gives 500 of the resource that its kind names,
// and a kind outside the four gives nothing at all.
TEST_F(InventoryInBattle, ATreasureGivesTheResourceOfItsKindAndAnUnknownKindNothing) {
  const struct {
    int kind;
    ResourceAmounts gift;
  } cases[] = {
      {14, {.gold = 500}}, {16, {.stone = 500}}, {17, {.crystal = 500}}, {13, {}}, {0, {}},
  };
  const Cell tile{kHeroTile.x + 1, kHeroTile.y};
  SendGameMessage(DropItemsMessage{.player = kNoPlayer, .cell = tile});
  game.Pass(100);
  ASSERT_FALSE(OpenPanel());
  PlacedItemLogicObject* treasure = ThePathGrid().GetPathCell(tile).droppedItems;
  ASSERT_NE(treasure, nullptr);
  for (const auto& [kind, gift] : cases) {
    SCOPED_TRACE(kind);
    treasure->data = {.count = 1, .isTreasure = true};
    treasure->data.slots[0].value = kind;
    // From nothing, so that no cap holds a gift back.
    EditSideSlot(GetLocalPlayer()).stock = {};
    const ResourceAmounts before = GetSideSlot(GetLocalPlayer()).stock;
    OpenInventory();
    game.Pass(60);
    const ResourceAmounts after = GetSideSlot(GetLocalPlayer()).stock;
    for (const Resource resource : kAllResources) {
      EXPECT_EQ(after[resource] - before[resource], gift[resource]) << ToIndex(resource);
    }
    EXPECT_TRUE(treasure->data.empty) << "the treasure is marked taken";
    game.Press(Key::kEscape);
    game.Pass(200);
    ASSERT_FALSE(OpenPanel());
  }
}

TEST_F(InventoryInBattle, ClosingWithNothingOnTheGroundLeavesTheHeroAsItWas) {
  OpenInventory();
  game.Press(Key::kEscape);
  game.Pass(200);
  EXPECT_FALSE(OpenPanel());
  EXPECT_TRUE(BagsAroundHero().empty());
  EXPECT_EQ(Row().items[7].item, 12);
  EXPECT_EQ(Row().items[8].item, 30);
}

// The box that names the item under the pointer stands to its right, over the panel and the map
// alike, with its gold outline; off the items it goes.
TEST_F(InventoryInBattle, TheItemUnderThePointerIsDescribedBesideIt) {
  OpenInventory();
  const auto outlinePixels = [](Point from) {
    int found = 0;
    for (int y = from.y; y < from.y + 40; ++y) {
      for (int x = from.x; x < from.x + 200; ++x) {
        found += TestDisplay::PixelAt(kScreen, {x, y}) == PackColor565From8(210, 180, 100) ? 1 : 0;
      }
    }
    return found;
  };
  const Point pointer = At(SlotPoint(7));
  game.MoveTo(pointer);
  game.Pass(200);
  EXPECT_GT(outlinePixels(pointer + Point{30, 0}), 20);
  game.MoveTo(At(Point{360, 330}));
  game.Pass(200);
  EXPECT_EQ(outlinePixels(pointer + Point{30, 0}), 0);
}

// The slot under the pointer is framed on every side, a tall carried slot as well as a square worn
// one, whether or not it holds an item.
TEST_F(InventoryInBattle, TheSlotUnderThePointerIsFramedAllRound) {
  OpenInventory();
  struct Case {
    int slot;
    Size size;
  };
  for (const Case& c : {Case{7, {70, 110}}, Case{12, {70, 110}}, Case{4, {70, 70}}}) {
    SCOPED_TRACE(c.slot);
    const Point corner = At(SlotPoint(c.slot) - Point{35, 35});
    game.MoveTo(At(Point{360, 330}));
    game.Pass(200);
    const std::vector<std::uint16_t> plain = game.Picture();
    game.MoveTo(At(SlotPoint(c.slot)));
    game.Pass(200);
    const std::vector<std::uint16_t> hovered = game.Picture();
    const auto changed = [&](Point from, Size along) {
      int count = 0;
      for (int y = from.y; y < from.y + along.height; ++y) {
        for (int x = from.x; x < from.x + along.width; ++x) {
          const std::size_t i = static_cast<std::size_t>(y * game.Shown().width + x);
          count += plain[i] != hovered[i] ? 1 : 0;
        }
      }
      return count;
    };
    // The item's description stands to the right of the pointer, so the right side is left out.
    const int h = c.size.height;
    EXPECT_GT(changed(corner + Point{4, 0}, {28, 4}), 20) << "top";
    EXPECT_GT(changed(corner + Point{4, h - 4}, {28, 4}), 20) << "bottom";
    EXPECT_GT(changed(corner + Point{0, h / 2}, {4, h / 2 - 4}), 20) << "left, lower half";
    EXPECT_EQ(changed(corner + Point{10, 20}, {20, h - 40}), 0) << "the middle shows through";
  }
}

TEST_F(InventoryInBattle, AQuickSecondClickSendsTheItemToTheFirstFreeSlotThatTakesIt) {
  OpenInventory();
  ClickSlot(8);
  ClickSlot(13);  // Out onto the ground...
  EXPECT_TRUE(Row().items[8].IsEmpty());
  ClickAt(SlotPoint(13));  // ...and back to the hero, with two quick clicks.
  ClickAt(SlotPoint(13));
  const auto slotOf = [](int item) {
    const auto& items = Row().items;
    return std::ranges::find(items, item, &ItemSlot::item) - items.begin();
  };
  const auto back = slotOf(30);
  ASSERT_LT(back, kHeroItemSlots);

  // Two slow clicks leave it where it is.
  ClickSlot(static_cast<int>(back));
  ClickSlot(static_cast<int>(back));
  EXPECT_EQ(slotOf(30), back);
}

TEST_F(InventoryInBattle, AManaPotionClosesThePanelAndAnEmptyStockLeavesItOpen) {
  Row().maxMana = 50;
  Row().mana = 10;
  Row().manaPotions = 0;
  OpenInventory();
  ClickAt({270 + 35, 11 + 35});
  EXPECT_EQ(OpenKind(), GamePanelKind::kHeroInventory);
  Row().manaPotions = 1;
  ClickAt({270 + 35, 11 + 35});
  EXPECT_FALSE(OpenPanel());
  EXPECT_EQ(Row().manaPotions, 0);
}

// A bag lies on the map where a player can see it, and shows when it has been emptied: the hero
// is sent to a bag that the player sees, and the inventory opens beside it.
TEST_F(InventoryInBattle, ABagOnTheMapIsSeenFullAndEmptied) {
  constexpr int kRing = 30;
  constexpr int kAround = 20;  // Pixels on each side of the bag's tile centre.
  const Cell tile = kHeroTile + Cell{4, 2};
  game.MoveTo({400, 300});  // Away from the edges, which would scroll the view.
  TheMapView().SetViewOrigin(tile - Cell{6, 6});
  game.Pass(200);
  const auto shown = [&] {
    const std::vector<std::uint16_t> picture = game.Picture();
    const int width = TheDisplay().GetDisplayState().size.width;
    const Point centre = TheMapView().GetViewRect().TopLeft() + TheMapView().TileToViewPixel(tile) +
                         Point{kTileSize.width / 2, kTileSize.height / 2};
    std::vector<std::uint16_t> area;
    for (int y = centre.y - kAround; y < centre.y + kAround; ++y) {
      for (int x = centre.x - kAround; x < centre.x + kAround; ++x) {
        area.push_back(picture[static_cast<std::size_t>(y * width + x)]);
      }
    }
    return area;
  };
  const std::vector<std::uint16_t> bare = shown();
  PlacedItemData items;
  items.slots[0] = InitItemSlot(kRing);
  items.count = 1;
  items.cell = tile;
  ASSERT_TRUE(RequestItemBag(tile, items));
  game.Pass(200);
  const PlacedItemLogicObject* bag = ThePathGrid().GetPathCell(tile).droppedItems;
  ASSERT_NE(bag, nullptr);
  ASSERT_EQ(bag->data.slots[0].item, kRing);
  const std::vector<std::uint16_t> full = shown();
  EXPECT_NE(full, bare) << "a bag with a ring in it is not to be seen";

  SendGameMessage(EmptySlotMessage{
      .fromChest = true, .container = bag->GetObjectId(), .slot = 0, .chestCount = 0});
  game.Pass(200);
  ASSERT_TRUE(bag->data.empty);
  const std::vector<std::uint16_t> emptied = shown();
  EXPECT_NE(emptied, bare) << "an emptied bag is not to be seen";
  EXPECT_NE(emptied, full) << "an emptied bag looks as it did full";
}

}  // namespace
}  // namespace kv
