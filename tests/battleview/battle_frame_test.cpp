/*
 * Checks that the map view, drawn piece by piece, puts the same pixels on the screen as a complete
 * redraw, and that the bottom panel and the detail level behave at their limits. The fixture
 * builds a small world from a test display, two terrain pictures and a panel painted with holes,
 * then registers them with the shared map view. Its scroll helper changes fog, stock and army,
 * scrolls, copies the screen, forces a full redraw and compares the two. Because the view, side
 * slots, fog and path grid are shared state, the fixture resets or destroys what it changed there.
 * The last test needs no map, only a clock that it moves by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/detail_level.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "display/display_system.h"
#include "hud_sheets.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

constexpr SurfaceId kPanel{85};
constexpr Size kPanelSize{800, 45};
// The panel is 45 rows high and sits at the foot of this view, so its top row is screen row 456 -
// 45 = 411. The pixel checks below rely on that.
constexpr Rect kView{0, 0, 800, 456};
constexpr Pixel kMagenta = 0xF81F;

TestDisplaySetup WithPanel() {
  return {.surfaces = {{.id = kPanel, .size = kPanelSize, .keyed = true}}};
}

// Holes in a pattern, so that the map shows through parts of the panel.
void PaintPanel() {
  // The surface has to be loaded before it can be locked and painted.
  ASSERT_TRUE(TheDisplay().EnsureSurfaceLoaded(kPanel));
  const SurfaceLock panel(TheDisplay(), kPanel);
  ASSERT_TRUE(panel);
  for (int y = 0; y < kPanelSize.height; ++y) {
    for (int x = 0; x < kPanelSize.width; ++x) {
      // Blocks of 16 by 9 pixels, a third of them holes in the key colour. The painted values
      // reach at most 799 * 31 + 44 = 24813, well below kMagenta, so magenta on the screen can
      // only be a hole copied by mistake.
      panel.Pixels()[{x, y}] =
          (x / 16 + y / 9) % 3 == 0 ? kMagenta : static_cast<Pixel>(x * 31 + y);
    }
  }
}

// The result is kept as a buffer of its own, so that it can be compared with the screen after a
// later redraw.
PixelBuffer Shown() {
  return PixelBuffer(ConstPixelView(TheDisplay().GetDisplayPrimarySurface().Part(kView)));
}

class BattleFrame : public testing::Test {
 protected:
  // The members are constructed before this body runs, so the display and the test map are already
  // there when the panel is painted and the view is set up.
  BattleFrame() {
    PaintPanel();
    MountTestFogPictures();
    TheMapView().SetMapViewBottomPanel(kPanel, kPanelSize);
    TheMapView().SetTerrainCellPiece({20, 10}, 1);
    TheMapView().MarkScenarioLoaded();
    SetBattleMode(true);
    EditSideSlot(GetLocalPlayer()).stock = {.gold = 1234, .metal = 56, .crystal = 7, .stone = 8901};
  }
  // Runs while the display and view members still exist. Fog is there only if the test called
  // AddFog, and paths_ is a mere reference, so the grid behind it must be destroyed by name.
  ~BattleFrame() override {
    SetBattleMode(false);
    EditSideSlot(GetLocalPlayer()).stock = {};
    SetArmyStrength(GetLocalPlayer(), {});
    if (HasFogOfWar()) Component<FogOfWar>::Destroy();
    Component<PathGrid>::Destroy();
  }

  // One area is revealed at once and the other is left pending, so the frames that follow meet
  // both kinds of change.
  static void AddFog() {
    FogOfWar& fog = Component<FogOfWar>::Create(true, true);
    fog.RevealSightArea({{20, 15}, 12});
    fog.RevealSightAreaPending({{18, 12}, 6});
  }

  // Scrolls of every kind, some too long to copy, while ground comes into sight and the stock
  // grows. After each, what is on the screen must be what a whole redraw gives.
  static void ScrollAround() {
    MapView& view = TheMapView();
    view.SetViewOrigin({4, 3});
    view.DrawMapViewFrame();
    // From {4, 3} the targets run through {5, 3}, {5, 5}, {2, 4}, {7, 9} and so on to {-3, 0},
    // which lies beyond the left edge. The {0, 0} step tests changes without any scroll.
    const struct {
      Cell scroll;
      bool fogMoves;
    } steps[] = {{{1, 0}, false},  {{0, 2}, false},  {{-3, -1}, true}, {{5, 5}, false},
                 {{-6, 0}, false}, {{0, -5}, true},  {{2, -3}, false}, {{-1, 4}, false},
                 {{0, 0}, true},   {{-5, -5}, false}};
    for (const auto& [scroll, fogMoves] : steps) {
      // Without fog these steps only scroll, which lets the same list serve both runs of the test.
      if (fogMoves && HasFogOfWar()) {
        TheFogOfWar().ClearFogAreaPending({0, 0, 64, 64});
        TheFogOfWar().RevealSightAreaPending({view.GetViewCentreTile(), 5});
      }
      view.InvalidateMapRect({300, 200, 45, 30});
      EditSideSlot(GetLocalPlayer()).stock.gold += 111;
      view.InvalidateResourceCounters(Resource::kGold);
      // Units come and go without a word to the view.
      const ArmyStrength army = GetArmyStrength(GetLocalPlayer());
      SetArmyStrength(GetLocalPlayer(), {.size = army.size + 3, .limit = 40});
      ScrollBy(scroll);

      // The copy must be taken before the view is invalidated, or both pictures would come from
      // the full redraw.
      const PixelBuffer inParts = Shown();
      EXPECT_EQ(std::ranges::count(inParts.Pixels(), kMagenta), 0);
      view.InvalidateMapView();
      view.DrawMapViewFrame();
      EXPECT_TRUE(inParts == Shown()) << "after " << scroll.x << ", " << scroll.y;
    }
  }

  static void ScrollBy(Cell tiles) {
    MapView& view = TheMapView();
    view.SetMapViewScrollTarget(view.GetViewOrigin() + tiles);
    view.ApplyMapViewScroll();
    view.DrawMapViewFrame();
  }

  // Declared first, so that the display exists before the members below are built and is destroyed
  // after them.
  DisplayBench bench_{WithPanel()};
  TestMapView view_{64,
                    {MakeTerrainPiece("TROC"_cc)},
                    {MakeTerrainPicture(kDefaultTerrainPiece, {320, 240},
                                        [](Point at) { return (at.x * 7 + at.y * 13) % 251; }),
                     MakeTerrainPicture("TROC"_cc, {320, 240}, [](Point at) {
                       return (at.x * 3 + at.y * 5) % 97 + 150;
                     })}};
  TestSprites sprites_{HudSheets()};
  PathGrid& paths_ = Component<PathGrid>::Create(Size{64, 64});
};

TEST_F(BattleFrame, ScrollsAndChangesDrawnInPartsEqualAWholeRedraw) {
  ScrollAround();
  AddFog();
  ScrollAround();
}

TEST_F(BattleFrame, TheBottomPanelCoversOnlyItsBandAndLetsTheMapThrough) {
  MapView& view = TheMapView();
  view.DrawMapViewFrame();
  // This is panel pixel {1, 1}, where (0 + 0) % 3 == 0 makes a hole. Pixel {20, 411} is panel
  // pixel {20, 0}, in a solid block, with the value 20 * 31.
  const Pixel hole = TestDisplay::PixelAt(kScreen, {1, 412});
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, {20, 411}), 20 * 31);
  EXPECT_NE(hole, kMagenta);

  // A flat marker colour shows which pixels each of the next calls touches.
  FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), 0x1111);
  // This area ends at row 400, above the panel, so nothing may be drawn.
  view.DrawMapViewBottomPanel({0, 0, 800, 400});
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, {20, 411}), 0x1111);
  // Covers columns 16 to 23 and rows 405 to 414. Column 24 lies just outside the area and row 410
  // just above the panel, so both keep the marker.
  view.DrawMapViewBottomPanel({16, 405, 8, 10});
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, {20, 411}), 20 * 31);
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, {24, 411}), 0x1111);
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, {20, 410}), 0x1111);
}

TEST(BattleFrameBeforeLoading, ShowsOnlyBlackAndTheBottomPanel) {
  DisplayBench bench(WithPanel());
  PaintPanel();
  const TestMapView view(
      64, {}, {MakeTerrainPicture(kDefaultTerrainPiece, {320, 240}, [](Point) { return 40; })});
  TheMapView().SetMapViewBottomPanel(kPanel, kPanelSize);
  FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), 0x1111);
  TheMapView().DrawMapViewFrame();
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, {100, 100}), 0);
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, {20, 411}), 20 * 31);
  // The hole shows the black behind the panel, not the marker left from before the frame.
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, {1, 412}), 0);

  TheMapView().MarkScenarioLoaded();
  // A frame has already been drawn, so the view is marked for redrawing before the map is expected
  // in it.
  TheMapView().InvalidateMapView();
  TheMapView().DrawMapViewFrame();
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, {100, 100}),
            PackColour(PixelFormat::k565, TerrainTestColour(40)));
}

TEST(DetailLevel, FollowsTheFrameRate) {
  DisplayBench bench;
  auto& clock = bench.home.Machine();
  // Each frame moves the test clock by hand, so the rate follows from the step: 1000 / 125 = 8,
  // 1000 / 70 = 14 rounded down, and 1000 / 200 = 5.
  const auto run = [&](int frames, int milliseconds) {
    for (int frame = 0; frame < frames; ++frame) {
      clock.AdvanceClock(milliseconds);
      UpdateDetailLevel();
    }
  };
  run(50, 125);  // 8 frames a second: it climbs to the least detail.
  EXPECT_EQ(GetFrameRate(), 8);
  EXPECT_EQ(GetDetailLevel(), detail_level::kLeast);
  run(25, 70);  // 14: it falls by one a frame.
  EXPECT_EQ(GetFrameRate(), 14);
  EXPECT_GT(GetDetailLevel(), detail_level::kFull);
  EXPECT_LT(GetDetailLevel(), detail_level::kLeast);
  // The first 25 frames at this rate stop part of the way down; 30 more are enough to reach full
  // detail.
  run(30, 70);
  EXPECT_EQ(GetDetailLevel(), detail_level::kFull);
  run(20, 200);  // At 5 it gives up at once.
  EXPECT_EQ(GetDetailLevel(), detail_level::kLeast);
}

}  // namespace
}  // namespace kv
