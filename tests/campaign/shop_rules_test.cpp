/*
 * Checks the shop rules against small hand-made tables: what a merchant asks for an item, which
 * offers make it into a shop's stock, and where a gained item lands on the hero. Item, mercenary,
 * campaign and hero data are state shared by the whole program, so tests set up their own tables
 * first and empty them afterwards. Stock is drawn through seeds kept per kind of shop; a test puts
 * the low seed back to kShopSeedNotDrawn when it wants a new draw.
 */
#include <gtest/gtest.h>

#include "campaign/campaign_model.h"
#include "campaign/screens/page_kit.h"
#include "campaign/screens/shop_stock.h"
#include "data/items/item_table.h"
#include "data/mercenaries.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

constexpr int kWeaponRow = 0;  // Worn in slot 2.
constexpr int kRingRow = 5;    // Worn in slot 4 or 5.

class ShopRules : public testing::Test {
 protected:
  ShopRules() {
    ItemTable table;
    for (const auto& [value, row] :
         {std::pair{120, kWeaponRow}, {150, kRingRow}, {30000, kRingRow}})
      table.items.push_back({.name = "x", .iconRow = row, .value = value, .weight = 1});
    SetItemTable(table);
    ClearCampaignState();
    SetCurrentHero({});
  }
  ~ShopRules() override {
    SetItemTable({});
    ClearCampaignState();
  }

  ScratchHome home_;
};

TEST_F(ShopRules, PricesAreAShareOfTheValueWithinSixteenBits) {
  struct Case {
    int item;
    int percent;
    int price;
  };
  // The share is cut, not rounded: 33 percent of 150 is 49.5 and gives 49. Item 3 at 200 percent
  // would be 60000 and stops at 32767; a negative share and an item outside the table both give 0.
  for (const Case& c :
       {Case{1, 150, 180}, {2, 40, 60}, {2, 33, 49}, {3, 200, 32767}, {2, -5, 0}, {99, 100, 0}}) {
    SCOPED_TRACE(c.item * 1000 + c.percent);
    EXPECT_EQ(GetMerchantPrice(c.item, c.percent), c.price);
  }
}

TEST_F(ShopRules, AnOfferBelowTheRollIsPassedOverAndOnlyTwoFit) {
  CampaignAction shop{.type = CampaignActionType::kMerchant, .name = "Stall"};
  shop.offers = {{.index = 1, .chance = 100},
                 {.index = 2, .chance = 0},
                 {.index = 3, .chance = 100},
                 {.index = 2, .chance = 100}};
  // The offer without a chance takes up no place, so item 3 comes second, and the last offer,
  // though certain, finds both places taken.
  EXPECT_EQ(DrawShopStock(shop), (ShopOffers{1, 3}));
  EXPECT_NE(GetMerchantSeedLow(), kShopSeedNotDrawn);
  EXPECT_EQ(GetTavernSeedLow(), kShopSeedNotDrawn);
}

TEST_F(ShopRules, TwoShopsOfOneKindShareTheSeedsAndEachKeepsItsStock) {
  CampaignAction first{.type = CampaignActionType::kMerchant, .name = "Stall"};
  first.offers = {{.random = true, .chance = 100, .maxQuality = 9},
                  {.random = true, .chance = 100, .maxQuality = 9}};
  CampaignAction second = first;
  second.name = "Booth";
  const ShopOffers stock = DrawShopStock(first);
  const std::int32_t seed = GetMerchantSeedLow();
  EXPECT_EQ(DrawShopStock(second).size(), 2u);
  EXPECT_EQ(GetMerchantSeedLow(), seed);
  EXPECT_EQ(DrawShopStock(first), stock);
  // After a battle the seeds go, and the stock is drawn afresh.
  SetMerchantSeedLow(kShopSeedNotDrawn);
  DrawShopStock(first);
  EXPECT_NE(GetMerchantSeedLow(), seed);
}

TEST_F(ShopRules, AGainedItemGoesToTheLastWornSlotThatTakesItElseTheLastCarriedOne) {
  EXPECT_EQ(FindItemPlacementSlot(2), 5);
  EditCurrentHero().items[5] = {.item = 3};
  EXPECT_EQ(FindItemPlacementSlot(2), 4);
  EditCurrentHero().items[4] = {.item = 3};
  EXPECT_EQ(FindItemPlacementSlot(2), 10);
  // With slots 7 to 10 full and both ring slots worn, a ring has nowhere to go, while a weapon
  // still finds slot 2 empty.
  for (int slot = 7; slot <= 10; ++slot) EditCurrentHero().items[slot] = {.item = 1};
  EXPECT_EQ(FindItemPlacementSlot(2), std::nullopt);
  EXPECT_EQ(FindItemPlacementSlot(1), 2);
}

// A tavern's random offer draws only bands of the qualities that its minimum and maximum name.
TEST_F(ShopRules, ATavernsRandomOfferKeepsToTheQualitiesItNames) {
  std::vector<MercenaryRecord> bands;
  for (int quality = 0; quality < 3; ++quality)
    bands.push_back({.name = "band", .cost = 10, .weight = 1, .quality = quality});
  SetMercenaryTable(bands);
  struct Case {
    int minQuality;
    int maxQuality;
    std::array<bool, 3> drawn;  // By quality.
  };
  // Bounds outside the three qualities are not simply clamped: 1 to 7 draws only quality 1, and -1
  // to 9 only quality 2. Bounds in falling order, 5 to 1, still draw 1 and 2.
  for (const Case& c : {Case{0, 0, {true, false, false}},
                        {1, 7, {false, true, false}},
                        {-1, 9, {false, false, true}},
                        {5, 1, {false, true, true}},
                        {0, 2, {true, true, true}}}) {
    SCOPED_TRACE(c.minQuality * 100 + c.maxQuality);
    CampaignAction tavern{.type = CampaignActionType::kMercenary, .name = "Inn"};
    tavern.offers = {{.random = true,
                      .side = -1,
                      .chance = 100,
                      .minQuality = c.minQuality,
                      .maxQuality = c.maxQuality}};
    std::array<bool, 3> drawn{};
    for (int visit = 0; visit < 60; ++visit) {
      // Without this reset a visit would show the stock already drawn, and 60 visits would prove
      // no more than one.
      SetTavernSeedLow(kShopSeedNotDrawn);
      const int band = DrawShopStock(tavern)[0];
      ASSERT_GE(band, 1);
      drawn[GetMercenaryRecord(band).quality] = true;
    }
    EXPECT_EQ(drawn, c.drawn);
  }
  SetMercenaryTable({});
}

}  // namespace
}  // namespace kv
