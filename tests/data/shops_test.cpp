/*
 * Checks how shops are stocked, priced and saved. StockShop adds shops to a shared list whose
 * order matters: it decides which rarities a shop may offer and which shops follow a price rise.
 * The fixture replaces the item table and stocks three shops, and its destructor clears both
 * again. Saves go through a scratch file, so that tests can compare or damage the bytes.
 */
#include "data/items/shops.h"

#include <gtest/gtest.h>

#include <set>

#include "core/files/binary_file.h"
#include "data/items/item_table.h"
#include "platform/files.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

constexpr ObjectId kFirst{12001};
constexpr ObjectId kSecond{12002};
constexpr ObjectId kThird{12003};
constexpr std::string_view kPath = "Shops.tmp";

class ShopsTest : public testing::Test {
 protected:
  ShopsTest() {
    using enum ItemRarity;
    // Offered items are numbered from 1, so these four are items 1 to 4 in this order, and 0 means
    // an empty place.
    SetItemTable({.items = {{.weight = 1, .rarity = kMinor},
                            {.weight = 1, .rarity = kLesser},
                            {.weight = 900, .rarity = kArtifact},
                            {.weight = 900, .rarity = kSet}}});
    ResetShops();
    for (const ObjectId shop : {kFirst, kSecond, kThird}) StockShop(shop, {4, 5});
  }
  ~ShopsTest() override {
    ResetShops();
    SetItemTable({});
  }

  static Bytes Save() {
    BinaryFile file;
    EXPECT_TRUE(file.OpenBinaryFile(kPath, FileMode::kReplace) && SaveShops(file) &&
                file.CloseBinaryFile());
    return ReadWholeFile(kPath).value_or(Bytes{});
  }
  static bool Load(ByteSpan bytes) {
    ScratchHome::Write(kPath, bytes);
    BinaryFile file;
    return file.OpenBinaryFile(kPath, FileMode::kRead) && LoadShops(file);
  }

  ScratchHome home_;
};

TEST_F(ShopsTest, OnlyTheFirstShopsHaveTheRarestItems) {
  std::array<std::set<int>, 5> offered;
  std::set<int> factors;
  for (int map = 0; map < 3000; ++map) {
    // Starts the order of shops anew, so that shop n is again the one stocked after n others.
    ResetShops();
    for (int n = 0; n < 5; ++n) {
      StockShop(ObjectId{n}, {});
      offered[n].insert(GetShopOfferedItem(ObjectId{n}, 1));
      factors.insert(GetShopItemPriceFactor(ObjectId{n}, kNeutralPlayer));
    }
  }
  EXPECT_EQ(offered[1], (std::set{1, 2, 3, 4}));
  EXPECT_EQ(offered[2], (std::set{1, 2, 3}));
  EXPECT_EQ(offered[3], (std::set{1, 2, 3}));
  EXPECT_EQ(offered[4], (std::set{1, 2}));
  EXPECT_EQ(std::pair(*factors.begin(), *factors.rbegin()), std::pair(90, 110));
}

TEST_F(ShopsTest, AnAttackRaisesTheAttackersPricesThereAndInNewerShops) {
  const auto prices = [](PlayerId player) {
    return std::array{GetShopItemPriceFactor(kFirst, player),
                      GetShopItemPriceFactor(kSecond, player),
                      GetShopItemPriceFactor(kThird, player)};
  };
  const auto before = prices(1);
  const auto bystander = prices(2);
  // Shop 77 was not stocked, so this raises nothing. The rise at the second shop also reaches the
  // third, stocked after it, but not the first.
  RaiseShopPriceLarge(ObjectId{77}, 1);
  RaiseShopPriceLarge(kSecond, 1);
  EXPECT_EQ(prices(1), (std::array{before[0], before[1] + 50, before[2] + 50}));
  // Starting prices lie between 90 and 110, so six rises of 50 would pass 300 from any of them.
  // From 100 the factor goes 150, 200, 250, 300 and then stays.
  for (int hit = 0; hit < 5; ++hit) RaiseShopPriceLarge(kSecond, 1);
  EXPECT_EQ(prices(1), (std::array{before[0], 300, 300}));
  EXPECT_EQ(prices(2), bystander);
  EXPECT_EQ(GetShopItemPriceFactor(ObjectId{77}, 1), 100);
}

TEST_F(ShopsTest, EachLoadReversesTheList) {
  // Empties one place, to show that the gap survives a save and stays in its own position.
  SetShopOfferedItem(kSecond, 0, 0);
  const Bytes saved = Save();
  // A header of 20 bytes, then 36 for each of the three shops.
  EXPECT_EQ(saved.size(), 20u + 3 * 36);
  ResetShops();

  ASSERT_TRUE(Load(saved));
  EXPECT_EQ(GetShopOfferedItem(kSecond, 0), 0);
  EXPECT_NE(GetShopOfferedItem(kSecond, 1), 0);
  const Bytes reversed = Save();
  EXPECT_NE(reversed, saved);
  ASSERT_TRUE(Load(reversed));
  EXPECT_EQ(Save(), saved);
}

TEST_F(ShopsTest, ADamagedChunkFailsTheLoadButAMissingOneDoesNot) {
  const Bytes saved = Save();
  const auto with = [&](std::size_t offset, std::uint8_t value) {
    Bytes bytes = saved;
    bytes[offset] = value;
    return bytes;
  };
  // Offset 17 is in the header; 28 and 33 are in the first shop's record, which starts at 20.
  // Setting the top bit with 0x80 makes a number negative, and item 5 is one past the table.
  EXPECT_FALSE(Load(with(17, 0x80))) << "a negative count";
  EXPECT_FALSE(Load(with(28, 5))) << "an unknown item";
  EXPECT_FALSE(Load(with(33, 0x80))) << "a negative price";
  EXPECT_FALSE(Load(ByteSpan(saved).first(saved.size() - 1)));
  // With its first byte changed the chunk is not recognised and counts as absent: the load
  // succeeds and leaves no shops.
  EXPECT_TRUE(Load(with(0, 'X')));
  EXPECT_EQ(GetShopOfferedItem(kFirst, 0), 0);
}

}  // namespace
}  // namespace kv
