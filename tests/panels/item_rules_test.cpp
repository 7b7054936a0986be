/*
 * Checks which slots an item number fits, and that item and set lookups give 0 or an empty string
 * for numbers outside the tables. The fixture installs a small table before each test and replaces
 * it with an empty one afterwards, so the expected values depend on the order of its rows.
 */
#include "panels/item_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/items/item_slot.h"
#include "data/items/item_table.h"

namespace kv {
namespace {

class ItemRules : public testing::Test {
 protected:
  ItemRules() {
    ItemTable table;
    // Item numbers start at 1 and 0 is no item, so icon row 5 belongs to item 1 and icon row 9 to
    // item 5.
    for (const int row : {5, 11, -1, 0, 9}) {
      table.items.push_back({.name = "item", .iconRow = row, .iconColumn = 2});
    }
    table.sets.push_back({.name = "The Oathbound", .items = {1, 5}});
    SetItemTable(std::move(table));
  }
  ~ItemRules() override { SetItemTable({}); }
};

TEST_F(ItemRules, EachCategoryFitsItsWornSlotsAndEveryCarriedOne) {
  struct Case {
    int item;
    std::vector<int> wornSlots;
  };
  for (const Case& c : std::vector<Case>{
           {1, {4, 5}},  // A ring, say: either hand.
           {2, {}},      // No category that is worn.
           {3, {}},
           {4, {2}},
           {5, {6}},
       }) {
    for (int slot = 0; slot <= 10; ++slot) {
      const bool worn = slot < 7;
      // Slots 0 to 6 are worn and must be listed for the item; 7 to 10 are carried and take each
      // of these items.
      const bool expected = !worn || std::ranges::find(c.wornSlots, slot) != c.wornSlots.end();
      EXPECT_EQ(IsItemAllowedInSlot(c.item, slot), expected) << c.item << " in " << slot;
    }
  }
  EXPECT_TRUE(IsItemAllowedInSlot(0, 3)) << "an empty slot fits anywhere";
  EXPECT_TRUE(IsItemAllowedInSlot(200, 3)) << "a number that is no item reads as none";
}

TEST_F(ItemRules, NumbersOutsideTheTablesReadAsNothing) {
  // The record's column 2 is read back as 3.
  EXPECT_EQ(GetItemIconColumn(1), 3);
  EXPECT_EQ(GetItemSetMemberCount(0), 2);
  EXPECT_EQ(GetItemSetMember(0, 1), 5);
  EXPECT_EQ(GetItemSetMember(0, 2), 0);
  EXPECT_EQ(GetItemSetMemberCount(3), 0);
  EXPECT_EQ(GetItemSetName(-1), "");
  EXPECT_EQ(GetItemDescriptionLine(1, 3), "");
  EXPECT_EQ(GetItemRarityClass(99), 0);
}

}  // namespace
}  // namespace kv
