/*
 * Draws the boxes over the map onto a test screen and reads single pixels back: resource counters,
 * army count, countdown, scores, help box and the ghost of a building being placed. The sprite
 * sheets give each box row and digit a colour of its own, so one pixel tells what was drawn there.
 * The Hud fixture first fills the screen with a ground colour, and a pixel still in that colour
 * means that nothing was drawn on it. Tests that count dirty rectangles clear them just before the
 * step under test, so that its own redraw requests are what they see.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/panel/help_level.h"
#include "battleview/hud/help_box.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "hud_sheets.h"
#include "support/test_display.h"
#include "support/test_map_view.h"

namespace kv {
namespace {

constexpr Rect kView{0, 0, 800, 456};
constexpr Pixel kGround = 0x0841;

class Hud : public testing::Test {
 protected:
  Hud() {
    // The members are built before this body runs, so the display is already there to be filled.
    SetBattleMode(true);
    FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), kGround);
  }
  ~Hud() override {
    SetBattleMode(false);
    // Side slots and standings outlive the fixture, so those of the local player are reset here. A
    // test that edits another side's slot has to reset it itself.
    EditSideSlot(GetLocalPlayer()) = {};
    EditBattle().standings[GetLocalPlayer()] = {};
  }

  static Pixel At(Point point) { return TestDisplay::PixelAt(kScreen, point); }
  static Pixel Digit(int digit) { return TestColour(kDigitCode + digit); }
  static Pixel Box(int row) { return TestColour(kBoxCode + row); }

  // The digits whose left columns lie at these x, on one row.
  static std::vector<int> DigitsAt(std::initializer_list<int> xs, int y) {
    std::vector<int> digits;
    for (const int x : xs) {
      // Stays -1 where the pixel has no digit's colour, as in a blank leading place. Glyphs 10 and
      // 11 are separators: 10 between the army and its limit, 11 between minutes and seconds.
      int found = -1;
      for (int digit = 0; digit < 12; ++digit) {
        if (At({x, y}) == Digit(digit)) found = digit;
      }
      digits.push_back(found);
    }
    return digits;
  }

  DisplayBench bench_;
  TestMapView view_;
  TestSprites sprites_{HudSheets()};
};

// On screen stone comes before crystal, unlike in the files.
TEST_F(Hud, CountersShowGoldMetalStoneAndCrystalInTheirBoxes) {
  EditSideSlot(GetLocalPlayer()).stock = {.gold = 1234, .metal = 5, .crystal = 67, .stone = 32000};
  TheMapView().SetResourceCounterLayout(CounterLayout::kCentred);
  TheMapView().DrawResourceCounters(kView);
  // Centred for 800 pixels: boxes at 292, 347, 402 and 457, rows 0, 2, 1 and 3 of the sheet.
  EXPECT_EQ(At({293, 6}), kGround);  // The sheet's transparent corner.
  // Three pixels in from the box's corner at {292, 5}: past the transparent 2 by 2 corner and
  // still left of the digits.
  EXPECT_EQ(At({295, 8}), Box(0));
  EXPECT_EQ(At({350, 8}), Box(2));
  EXPECT_EQ(At({405, 8}), Box(1));
  EXPECT_EQ(At({460, 8}), Box(3));
  EXPECT_EQ(DigitsAt({306, 313, 320, 327}, 10), (std::vector<int>{1, 2, 3, 4}));
  // Numbers grow to the left: the single 5 starts 33 pixels into its box, the five digits of 32000
  // only 7.
  EXPECT_EQ(DigitsAt({380}, 10), (std::vector<int>{5}));
  EXPECT_EQ(DigitsAt({409, 416, 423, 430, 437}, 10), (std::vector<int>{3, 2, 0, 0, 0}));
  EXPECT_EQ(DigitsAt({484, 491}, 10), (std::vector<int>{6, 7}));
}

TEST_F(Hud, CountersAreRedrawnWhereTheyAreAndNotAtAll) {
  MapView& view = TheMapView();
  view.SetResourceCounterLayout(CounterLayout::kCentred);
  view.ClearDirtyRects();
  view.InvalidateResourceCounters(Resource::kStone);
  ASSERT_EQ(view.DirtyRects().size(), 1u);
  // The stone box spans 402 to 452, and the redraw is widened to columns of eight: 400 to 456.
  EXPECT_EQ(view.DirtyRects()[0], (Rect{400, 5, 56, 20}));

  view.SetResourceCounterLayout(CounterLayout::kRightColumn);
  EXPECT_EQ(view.GetResourceCounterRect(Resource::kCrystal), (Rect{740, 74, 50, 20}));
  view.SetResourceCounterLayout(CounterLayout::kNone);
  view.ClearDirtyRects();
  view.DrawResourceCounters(kView);
  view.InvalidateResourceCounters();
  EXPECT_FALSE(view.IsDirty());
  EXPECT_EQ(At({295, 8}), kGround);
}

TEST_F(Hud, TheCountBoxShowsTheArmyAgainstItsLimit) {
  EditBattle().standings[GetLocalPlayer()].army = {.size = 9, .limit = 120};
  TheMapView().DrawCountBox(kView);
  EXPECT_EQ(At({8, 8}), Box(8));
  EXPECT_EQ(DigitsAt({22, 36, 43, 50, 57}, 10), (std::vector<int>{9, 10, 1, 2, 0}));

  // Outside a battle the box is not drawn. The first drawing has to be painted over before that
  // can be seen.
  SetBattleMode(false);
  FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), kGround);
  TheMapView().DrawCountBox(kView);
  EXPECT_EQ(At({8, 8}), kGround);
}

TEST_F(Hud, TheCountdownShowsMinutesAndSecondsOfGameTime) {
  MapView& view = TheMapView();
  SetGameClock(1000);
  view.StartCountdownTimer(600);
  const Rect box = view.GetCountdownBoxRect();
  const int first = box.x + 10;
  const auto glyphs = [&] {
    FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), kGround);
    view.DrawCountdownBox(kView);
    return DigitsAt({first, first + 8, first + 16, first + 24, first + 32}, box.y + 6);
  };
  EXPECT_EQ(glyphs(), (std::vector<int>{1, 0, 11, 0, 0}));
  // 475 of the 600 seconds are gone, and the 125 left read 2:05, with the tens of minutes blank.
  SetGameClock(1000 + 475'000);
  view.StepCountdown();
  EXPECT_EQ(glyphs(), (std::vector<int>{-1, 2, 11, 0, 5}));
  SetGameClock(1000 + 600'000);
  view.StepCountdown();
  EXPECT_FALSE(view.IsCountdownRunning());

  // The timer is started in seconds but its limit is kept in milliseconds. A whole day is cut down
  // to 99 minutes.
  view.StartCountdownTimer(24 * 3600);
  EXPECT_EQ(view.GetCountdownLimit(), 99 * 60'000);
  // As a saved game brings it back.
  view.SetCountdownLimit(10'000);
  view.SetCountdownElapsed(4'000);
  EXPECT_TRUE(view.IsCountdownRunning());
  view.SetCountdownElapsed(10'000);
  EXPECT_FALSE(view.IsCountdownRunning());
  SetGameClock(0);
}

TEST_F(Hud, ScoreBoxesTakeARowForEachScoreAndShowAtMostFourDigits) {
  MapView& view = TheMapView();
  view.SetScoreBoxesVisible(true);
  // A score of -1 takes no row, so 12345 moves up to the second row, 21 pixels down, where it is
  // shown as 9999. The third row, at 42, stays empty.
  view.SetPlayerScores({7, -1, 12345, -1, -1, -1});
  view.DrawScoreBoxes(kView);
  const Rect box = view.GetScoreBoxesRect();
  EXPECT_EQ(DigitsAt({box.x + 24, box.x + 48}, box.y + 6), (std::vector<int>{-1, 7}));
  EXPECT_EQ(DigitsAt({box.x + 24, box.x + 32, box.x + 40, box.x + 48}, box.y + 21 + 6),
            (std::vector<int>{9, 9, 9, 9}));
  EXPECT_EQ(At({box.x + 3, box.y + 42 + 3}), kGround);
}

TEST_F(Hud, ScoreBoxesComeAndGoWithTheSidesScores) {
  EditSideSlot(2).present = true;
  MapView& view = TheMapView();
  view.UpdatePlayerScores();
  EXPECT_FALSE(view.AreScoreBoxesShown());
  // Being present is not enough for a side to bring up the boxes; its score must be marked as
  // shown too.
  view.SetSideScore(2, {.shown = true, .score = 40});
  view.UpdatePlayerScores();
  EXPECT_TRUE(view.AreScoreBoxesShown());
  EXPECT_EQ(view.GetScoreBoxState().scores[2], 40);
  view.SetSideScore(2, {});
  view.UpdatePlayerScores();
  EXPECT_FALSE(view.AreScoreBoxesShown());
  EditSideSlot(2) = {};
}

TEST(HelpCount, FillsOneNumberAndCopiesTheRest) {
  // Only the first %d is filled, and a width such as the 3 in %3d is ignored. A second %d, and
  // even %s and %n, are copied as plain text, so the format can't ask for arguments that aren't
  // there. The result stops at 31 characters, which cuts the last case after its "b".
  const struct {
    std::string_view format;
    std::string wanted;
  } cases[] = {
      {"%d left", "12 left"},
      {"%s %n %d%d", "%s %n 12%d"},
      {"Left: %3d", "Left: 12"},
      {"100%", "100%"},
      {"%d more of these to be killed by you", "12 more of these to be killed b"},
  };
  for (const auto& [format, wanted] : cases) EXPECT_EQ(FormatHelpCount(format, 12), wanted);
}

TEST_F(Hud, TheHelpBoxGoesSoonAfterTheMouseLeaves) {
  MapView& view = TheMapView();
  SetHelpLevel(HelpLevel::kFull);
  auto& clock = static_cast<HeadlessPlatform&>(ThePlatform());
  view.ShowEventNotice({.kind = 3, .title = "A keep"});
  view.RefreshEventNotice();
  // The box lasts 2200 milliseconds by the platform's clock, not the game clock: at 2199 it still
  // shows, and one more ends it.
  clock.AdvanceClock(2199);
  view.DrawEventNotice(kView);
  EXPECT_TRUE(view.IsEventNoticeShown());
  clock.AdvanceClock(1);
  view.ClearDirtyRects();
  view.ExpireEventNotice();  // Before the frame, which then draws the whole box again.
  EXPECT_FALSE(view.IsEventNoticeShown());
  ASSERT_EQ(view.DirtyRects().size(), 1u);
  EXPECT_EQ(view.DirtyRects()[0], (Rect{64, 5, 512, 50}));  // In whole columns of eight.

  view.ShowEventNotice({.kind = 4});
  view.RefreshEventNotice();
  clock.AdvanceClock(1000);
  // A new notice starts the time again: 3000 milliseconds after the first one the box is still up,
  // having had only 2000 of its own.
  view.ShowEventNotice({.kind = 5});
  clock.AdvanceClock(2000);
  view.DrawEventNotice(kView);
  EXPECT_TRUE(view.IsEventNoticeShown());

  // The help key's brief level hides the box.
  SetHelpLevel(HelpLevel::kBrief);
  view.DrawEventNotice(kView);
  EXPECT_FALSE(view.IsEventNoticeShown());
  SetHelpLevel(HelpLevel::kFull);
}

TEST_F(Hud, ThePlacementRangeIsACircleOfTiles) {
  MapView& view = TheMapView();
  view.BeginBuildingPlacement({.code = "BKEP"_cc});
  // Distance is measured in a straight line: {13, 10} is exactly 3 tiles away, while {13, 11}
  // gives 3 * 3 + 1 * 1 = 10, more than 3 * 3.
  view.SetPlacementRange(3, {10, 10});
  EXPECT_TRUE(view.IsInPlacementRange(view.TileToViewPixel({13, 10})));
  EXPECT_FALSE(view.IsInPlacementRange(view.TileToViewPixel({13, 11})));
  // Starting a placement again drops the range, so the tile refused above is now accepted.
  view.BeginBuildingPlacement({.code = "BKEP"_cc});
  EXPECT_TRUE(view.IsInPlacementRange(view.TileToViewPixel({13, 11})));
  view.EndBuildingPlacement();
}

// The ghost stands on the middle of the tile under the mouse, and what is redrawn around it leaves
// room for the outline of its footprint.
TEST(PlacementCursor, FollowsTheTileUnderTheMouse) {
  DisplayBench bench;
  const TestMapView view;
  const TestSprites sprites(
      {{"BKEP"_cc,
        {{.header = {.frameCount = 1, .frameSize = {1, 1}}, .sheet = MakeSheet({{1, 1}, {9}})}}}});
  MapView& map = TheMapView();
  // Tiles are 32 by 24 pixels, so {47, 30} lies in tile {1, 1}, whose middle is {48, 36}. The
  // sprite is a single pixel, which lets the neighbouring pixels show a shift of just one.
  bench.home.Machine().MovePointer({47, 30});
  map.BeginBuildingPlacement({.code = "BKEP"_cc});
  FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), kGround);
  map.ClearDirtyRects();
  map.DrawPlacementCursor();
  EXPECT_NE(TestDisplay::PixelAt(kScreen, {48, 36}), kGround);
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, {49, 36}), kGround);
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, {48, 35}), kGround);
  ASSERT_EQ(map.DirtyRects().size(), 1u);
  EXPECT_EQ(map.DirtyRects()[0], (Rect{0, 0, 120, 36 + 49}));

  map.ClearDirtyRects();
  // Ending the placement must itself ask for a redraw, or the ghost would stay on the screen.
  map.EndBuildingPlacement();
  EXPECT_EQ(map.DirtyRects().size(), 1u);
}

// Each screen of a battle puts the boxes in its own places, and the counters clear of the help box.
TEST(HudPlaces, FollowTheScreenWidth) {
  const struct {
    Size screen;
    int firstCounter;
    int rightBoxes;
    int helpBox;
  } cases[] = {{{800, 600}, 575, 730, 70},
               {{1024, 768}, 799, 954, 182},
               {{1280, 1024}, 1055, 1210, 310},
               {{1600, 1200}, 1375, 1530, 470}};
  // At 800 wide the help box ends at 70 + 500 = 570 and the first counter starts at 575. Counters
  // are 55 apart, so the fourth ends at 575 + 165 + 50 = 790, ten pixels from the edge.
  for (const auto& [screen, firstCounter, rightBoxes, helpBox] : cases) {
    DisplayBench bench;
    const TestMapView view(64, {}, {}, screen);
    const MapView& map = TheMapView();
    EXPECT_EQ(map.GetResourceCounterRect(Resource::kGold), (Rect{firstCounter, 5, 50, 20}));
    EXPECT_EQ(map.GetResourceCounterRect(Resource::kCrystal).x, firstCounter + 3 * 55);
    EXPECT_EQ(map.GetCountdownBoxRect(), (Rect{rightBoxes, 60, 60, 20}));
    EXPECT_EQ(map.GetScoreBoxesRect(), (Rect{rightBoxes, 90, 60, 125}));
    EXPECT_EQ(map.GetEventNoticeRect(), (Rect{helpBox, 5, 500, 50}));
    for (const Resource resource : kResourcesInCounterOrder) {
      EXPECT_TRUE(
          map.GetResourceCounterRect(resource).Intersection(map.GetEventNoticeRect()).IsEmpty())
          << screen.width;
    }
  }
}

}  // namespace
}  // namespace kv
