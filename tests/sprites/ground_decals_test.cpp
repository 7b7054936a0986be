/*
 * Lays ground marks on tiles and checks when one is refused, replaced, expired or drawn. The
 * fixture creates the pool, registers the kinds and sets the clock to 5000, the time from which
 * the marks here age. Refusal is seen through the result of `SpawnGroundDecal`, which the tests
 * also use to find out whether an older mark still holds its tile.
 */
#include "sprites/ground_decals.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/game_clock.h"
#include "core/settings/options.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"

namespace kv {
namespace {

using enum GroundDecalKind;

class GroundDecals : public testing::Test {
 protected:
  GroundDecals() {
    CreateGroundDecalPool();
    RegisterGroundDecalKinds();
    SetGameClock(5000);
  }
  // The options are shared by the whole program, so they are put back here, or a test that turns
  // marks off would affect the next. The pool may already have been freed by the test itself, so
  // freeing it twice has to work.
  ~GroundDecals() override {
    FreeGroundDecalPool();
    TheOptions() = {};
  }

  DisplayBench bench_;
  TestMapView view_;  // 64 tiles square.
};

TEST_F(GroundDecals, MarksBesideTheMapAreRefused) {
  // Tiles run from 0 to 63, so 64 is the first one outside. In an index of 64 tiles a row, (-1, 5)
  // would come out as 319, which is tile (63, 4).
  for (const Cell cell : {Cell{-1, 5}, Cell{5, -1}, Cell{64, 5}, Cell{5, 64}, Cell{-1, -1}}) {
    EXPECT_FALSE(SpawnGroundDecal(kFirstBlood, cell)) << cell.x << "," << cell.y;
    EXPECT_FALSE(SpawnGroundDecal(kSmallFootprints, cell)) << cell.x << "," << cell.y;
  }
  EXPECT_TRUE(SpawnGroundDecal(kSmallFootprints, {63, 63}));
  EXPECT_TRUE(SpawnGroundDecal(kSmallFootprints, {0, 0}));
}

TEST_F(GroundDecals, AMarkGivesWayOnlyToOneAsImportant) {
  const struct {
    GroundDecalKind first;
    GroundDecalKind second;
    bool replaced;
  } cases[] = {
      {kFirstBlood, kSmallFootprints, false},    {kSmallFootprints, kSecondBlood, true},
      {kSmallFootprints, kWideFootprints, true}, {kFoundation, kScorch, false},
      {kFoundation, kFoundationOnIce, true},
  };
  for (int column = 0; const auto& [first, second, replaced] : cases) {
    // Each case has a column of its own, so no mark meets one from another case. The column has
    // moved on by the time a failure prints it: the first case reports 1.
    const Cell cell{column++, 10};
    ASSERT_TRUE(SpawnGroundDecal(first, cell));
    EXPECT_EQ(SpawnGroundDecal(second, cell), replaced) << column;
  }
}

TEST_F(GroundDecals, ExpiredMarksMakeRoomAndFoundationsStay) {
  ASSERT_TRUE(SpawnGroundDecal(kFirstBlood, {3, 3}));
  ASSERT_TRUE(SpawnGroundDecal(kFoundation, {4, 3}));
  ExpireGroundDecals(5000 + 119999);
  // Blood outranks footprints, so this refusal shows that the blood is still there one tick before
  // its 120000 are up.
  EXPECT_FALSE(SpawnGroundDecal(kSmallFootprints, {3, 3}));
  ExpireGroundDecals(5000 + 120000);
  EXPECT_TRUE(SpawnGroundDecal(kSmallFootprints, {3, 3}));
  ExpireGroundDecals(1 << 30);
  EXPECT_FALSE(SpawnGroundDecal(kScorch, {4, 3}));
}

TEST_F(GroundDecals, TheOptionsAndTheLoadRefuseThem) {
  TheOptions().blood = false;
  EXPECT_FALSE(SpawnGroundDecal(kFirstBlood, {2, 2}));
  EXPECT_TRUE(SpawnGroundDecal(kSmallFootprints, {2, 2}));
  TheOptions().decals = false;
  EXPECT_FALSE(SpawnGroundDecal(kFoundation, {3, 2}));
  FreeGroundDecalPool();
  // With the option on again, only the missing pool can be the reason for the refusal.
  TheOptions().decals = true;
  EXPECT_FALSE(SpawnGroundDecal(kFoundation, {3, 2}));
}

TEST_F(GroundDecals, TheyAreDrawnAtTheCornerOfTheirTilesInTheRowsAsked) {
  const TestSprites sprites({{"EDBA"_cc,
                              {{.header = {.frameCount = 10, .frameSize = {32, 24}},
                                .sheet = MakeSheet({{320, 24}, Bytes(320 * 24, 33)})}},
                              SpriteCategory::kEffect}});
  CreateGroundDecalPool();  // Afresh, now that the bank has the graphic.
  RegisterGroundDecalKinds();
  ASSERT_TRUE(SpawnGroundDecal(kFoundation, {2, 3}));
  const auto drawn = [](const CellRect& cells) {
    // The screen is cleared before every drawing, so a pixel of 33 can only come from this call.
    // The lock is a temporary that ends with the statement, before the marks are drawn.
    FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), 0);
    DrawGroundDecals(Rect::At({}, TheMapView().GetViewRect().Extent()), cells);
    // Tile (2, 3) starts at 2 * 32 = 64 and 3 * 24 = 72; the second pixel is its opposite corner,
    // 31 and 23 further on.
    return std::pair{TestDisplay::PixelAt(kScreen, {64, 72}),
                     TestDisplay::PixelAt(kScreen, {95, 95})};
  };
  EXPECT_EQ(drawn({0, 0, 10, 10}), std::pair(Pixel{33}, Pixel{33}));
  EXPECT_EQ(drawn({0, 0, 2, 10}), std::pair(Pixel{0}, Pixel{0}));
  EXPECT_EQ(drawn({0, 4, 10, 10}), std::pair(Pixel{0}, Pixel{0}));
  // The mark is already laid, so the option hides existing marks as well as refusing new ones.
  TheOptions().decals = false;
  EXPECT_EQ(drawn({0, 0, 10, 10}), std::pair(Pixel{0}, Pixel{0}));
}

}  // namespace
}  // namespace kv
