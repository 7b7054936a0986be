/*
 * Covers how sprites are numbered, loaded within a byte budget, evicted and hit-tested. Most tests
 * fill the shared bank through a local TestSprites, load actions on demand and read the bytes in
 * use, which show by their sum what was kept. Costs are chosen so that each mix of actions has a
 * different total.
 */
#include "sprites/sprite_bank.h"

#include <gtest/gtest.h>

#include "support/test_display.h"
#include "support/test_sprites.h"

namespace kv {
namespace {

using enum SpriteAction;

// A bitmap costs one byte of the budget for each pixel.
TestAction Costing(int bytes, SpriteAction action = kStand) {
  return {action, {.frameSize = {bytes, 1}}, EncodeIndexedBitmap({{{bytes, 1}, Bytes(bytes)}})};
}

class SpriteBankTest : public testing::Test {
 protected:
  static bool Load(SpriteIndex sprite, SpriteAction action = kStand) {
    return TheSpriteBank().EnsureSpriteActionLoaded(sprite, action) != nullptr;
  }
  static std::int64_t Used() { return TheSpriteBank().GetUsedBytes(); }

  DisplayBench bench_;
};

TEST_F(SpriteBankTest, CategoriesFollowOneAnother) {
  // The bank holds six sprites but seven are counted. Armies take 0 to 3 and effects start at 4,
  // although effects were counted first, so EX01 lands on 5 and EX02 would need 6.
  SpriteBank bank(1000, 6);
  bank.AddSpriteCategoryCount(SpriteCategory::kEffect, 3);
  bank.AddSpriteCategoryCount(SpriteCategory::kArmy, 4);
  bank.LoadSpriteAniHeader(SpriteCategory::kEffect, 1, "EX01"_cc, "None.xcr");
  bank.LoadSpriteAniHeader(SpriteCategory::kEffect, 2, "EX02"_cc, "None.xcr");

  EXPECT_EQ(bank.FindSpriteByTag("EX01"_cc), 5);
  EXPECT_EQ(bank.GetSpriteCategoryOffset(5), 1);
  EXPECT_EQ(bank.GetSpriteCategoryOffset(3), 3);
  EXPECT_FALSE(bank.IsSpriteActionPresent(5, kStand));
  EXPECT_EQ(bank.GetSpriteNameByTag("EX01"_cc), "");
  EXPECT_EQ(bank.FindSpriteByTag("EX02"_cc), kNoSprite) << "beyond the capacity";
  EXPECT_FALSE(bank.GetSpriteTag(6));
}

TEST_F(SpriteBankTest, HeadersAnswerOnlyForSoundActions) {
  const TestSprites sprites(
      {{"AAAA"_cc, {{kWalk, {.frameCount = 200, .hotspot = {10, -3}, .frameSize = {40, 50}}}}},
       {"ABAD"_cc, {{kWalk, {.frameSize = {-40, 50}}}}}});
  const SpriteBank& bank = TheSpriteBank();
  // The rectangle starts at the negated hotspot: {10, -3} gives {-10, 3}.
  EXPECT_EQ(bank.GetSpriteActionRect(0, kWalk), (Rect{-10, 3, 40, 50}));
  EXPECT_EQ(bank.GetSpriteActionFrameCount(0, kWalk), 200);
  EXPECT_EQ(bank.GetSpriteActionRect(0, kStand), Rect{});
  EXPECT_EQ(bank.GetSpriteActionRect(kNoSprite, kWalk), Rect{});
  EXPECT_EQ(bank.GetSpriteActionRect(0, SpriteAction{9}), Rect{});
  // A negative frame width makes the whole action count as absent.
  EXPECT_FALSE(bank.IsSpriteActionPresent(1, kWalk));
  EXPECT_FALSE(Load(0, kWalk)) << "it has no sheet";
}

TEST_F(SpriteBankTest, OfEqualAgesTheFirstInTheBankIsEvicted) {
  const TestSprites sprites({{"AAAA"_cc, {Costing(10), Costing(20, kWalk)}},
                             {"AAAB"_cc, {Costing(40), Costing(8, kWalk), Costing(76, kDeath)}}},
                            75);
  // The first three loads use 40 + 20 + 10 = 70 of 75 bytes. The next 8 do not fit, and with all
  // ages equal the 10 goes, being first in the bank though not first loaded.
  ASSERT_TRUE(Load(1) && Load(0, kWalk) && Load(0) && Load(1, kWalk));
  EXPECT_EQ(Used(), 20 + 40 + 8);
  // At 76 bytes this exceeds the whole budget: everything is evicted and the load still fails.
  EXPECT_FALSE(Load(1, kDeath));
  EXPECT_EQ(Used(), 0);
}

TEST_F(SpriteBankTest, TheLongestUnusedIsEvictedAndAgeingKeepsItsOwnPace) {
  // After 10,999 the second ageing has no effect yet, so ages are equal and the first action, 10,
  // is evicted. After 11,000 it counts: the 10 is made fresh by its new load, and the unused 20
  // goes instead.
  for (const auto& [wait, usedAfterwards] : {std::pair{10'999, 20 + 30}, {11'000, 10 + 30}}) {
    const TestSprites sprites(
        {{"AAAA"_cc, {Costing(10), Costing(20, kWalk), Costing(30, kAttack)}}}, 55);
    TheSpriteBank().AgeSpriteImages();
    ASSERT_TRUE(Load(0) && Load(0, kWalk));
    bench_.home.Machine().AdvanceClock(wait);
    TheSpriteBank().AgeSpriteImages();
    ASSERT_TRUE(Load(0) && Load(0, kAttack));
    EXPECT_EQ(Used(), usedAfterwards);
  }
}

TEST_F(SpriteBankTest, PreloadingStopsWithAMegabyteLeft) {
  const TestSprites sprites({{"AAAA"_cc, {Costing(10), Costing(20, kWalk), Costing(30, kAttack)}}},
                            (1 << 20) + 10);
  EXPECT_TRUE(TheSpriteBank().PreloadSpriteActions("NONE"_cc, 0x1FF));
  EXPECT_TRUE(TheSpriteBank().PreloadSpriteActions("AAAA"_cc, 0x001));
  // With 10 bytes loaded exactly a megabyte is left, which still allows the 20. That leaves less
  // than a megabyte, so the 30 is not loaded and the call returns false.
  EXPECT_FALSE(TheSpriteBank().PreloadSpriteActions("AAAA"_cc, 0x1FF));
  EXPECT_EQ(Used(), 30);
}

TEST_F(SpriteBankTest, ShadowsAreHitOnlyOnRequestExceptInBitmaps) {
  // Frame 0 is solid and frame 1 has clear edges, so reading the wrong frame, or past the left
  // edge into its neighbour, would show up as an extra hit.
  const IndexedPicture picture{{10, 1}, {1, 1, 1, 1, 1, 255, 246, 247, 250, 255}};
  const AniActionEntry header{.frameSize = {5, 1}};
  const TestSprites sprites({{"AAAA"_cc,
                              {{kStand, header, MakeSheet(picture, RleKind::kWithShadowRuns)},
                               {kWalk, header, EncodeIndexedBitmap({picture})}}}});
  const auto hits = [](const SpriteCell& cell, bool specials) {
    std::string marks;
    for (int x = -1; x <= 5; ++x) {
      marks += TheSpriteBank().HitTestSpritePixel(cell, {x, 0}, specials) ? '#' : '.';
    }
    return marks;
  };
  // Marks run from x = -1 to 5. Code 246 is hit either way, 247 and 250 in a sheet only on
  // request, and 255 not at all.
  EXPECT_EQ(hits({0, kStand, 0, 1}, false), "..#....");
  EXPECT_EQ(hits({0, kStand, 0, 1}, true), "..###..");
  EXPECT_EQ(hits({0, kWalk, 0, 1}, false), "..###..");
  // A cell outside the sheet is a miss and must not be read.
  EXPECT_EQ(hits({0, kStand, 1, 0}, true), ".......");
  EXPECT_EQ(hits({0, kStand, 0, -1}, true), ".......");
}

}  // namespace
}  // namespace kv
