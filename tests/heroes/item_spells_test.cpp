// The spells that make an item for their caster, cast while the hero's inventory is open: the
// panel shows the new stock, and no item is lost on the way.
#include <gtest/gtest.h>

#include "battleview/map_view.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/casting.h"
#include "net/messages/items.h"
#include "net/send.h"
#include "panels/hero_panels.h"
#include "panels/panels_over_battle.h"
#include "world/objects/object_manager.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr Cell kHeroTile{14, 30};
constexpr int kFirstCarried = 7;

int ItemsOnTheHero() {
  int count = 0;
  for (const ItemSlot& slot : GetPlayerHeroRow(GetLocalPlayer()).items) {
    count += slot.IsEmpty() ? 0 : 1;
  }
  return count;
}

int ItemsInBags() {
  int count = 0;
  for (const PlacedItemLogicObject& bag : ObjectsOf<PlacedItemLogicObject>(kNeutralPlayer)) {
    if (bag.data.isTreasure || bag.data.empty) continue;
    for (const ItemSlot& slot : bag.data.slots) count += slot.IsEmpty() ? 0 : 1;
  }
  return count;
}

class ItemSpellsWithTheInventoryOpen : public PanelsOverBattle {
 protected:
  void SetUp() override {
    PanelsOverBattle::SetUp();
    if (HasFatalFailure()) return;
    hero = AddPeasant(game, kHeroTile, 60);
    ASSERT_NE(hero, nullptr);
    MakeHero(*hero);
    PlayerHeroRow& row = EditPlayerHeroRow(GetLocalPlayer());
    row.items = {};
    row.items[kFirstCarried] = {.item = 12, .present = true, .worldNumber = 1};
  }

  void TearDown() override {
    ClearHeroUnits();
    PanelsOverBattle::TearDown();
  }

  // A bag with one item in it, lying under the hero.
  PlacedItemLogicObject* BagUnderTheHero() {
    SendGameMessage(DropItemsMessage{.player = kNoPlayer, .cell = kHeroTile});
    game.Pass(100);
    PlacedItemLogicObject* bag = ThePathGrid().GetPathCell(kHeroTile).droppedItems;
    if (bag == nullptr) return nullptr;
    SendGameMessage(PutItemMessage{.item = {.item = 20, .present = true, .worldNumber = 7},
                                   .slot = 0,
                                   .container = bag->GetObjectId(),
                                   .intoChest = true,
                                   .chestCount = 1});
    game.Pass(100);
    return bag;
  }

  UnitLogicObject* hero = nullptr;
};

TEST_F(ItemSpellsWithTheInventoryOpen, TheNewItemIsShownAndKept) {
  struct Case {
    const char* name;
    bool bag;
  };
  for (const Case test : {Case{"by a bag", true}, Case{"with no bag", false}}) {
    PlacedItemLogicObject* bag = test.bag ? BagUnderTheHero() : nullptr;
    ASSERT_EQ(bag != nullptr, test.bag) << test.name;
    const int before = ItemsOnTheHero() + ItemsInBags();
    Open(CreateHeroInventoryPanel(bag));
    ASSERT_EQ(OpenKind(), GamePanelKind::kHeroInventory) << test.name;
    game.Pass(500);
    ReleaseSpell(*hero, SpellId::kLesserItem, 2);
    game.Pass(1500);
    EXPECT_EQ(OpenKind(), GamePanelKind::kHeroInventory) << test.name << ": it closed";
    game.Press(Key::kEscape);
    game.Pass(300);
    // A bag with items beside the hero may open the inventory again by itself; the items that it
    // holds go back as it closes.
    TheMapView().CloseMapViewPanel();
    EXPECT_EQ(ItemsOnTheHero() + ItemsInBags(), before + 1) << test.name;
  }
}

}  // namespace
}  // namespace kv
