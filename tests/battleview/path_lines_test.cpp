/*
 * Selects units, gives them orders, draws their path lines on a test screen and checks both the
 * pixels and the stored line records. The tests go through the same steps: AddUnit places and
 * selects a unit, Order or a route command gives it places to go, the lines are switched on or
 * flashed, and DrawPathLines turns the selection into records and pixels. ExpectErasable then
 * checks the other half of a frame, that erasing marks what was drawn for redrawing. Pulse and
 * flash tests move the clock by hand through PassRealTime, so their results don't depend on how
 * fast they run.
 */
#include <gtest/gtest.h>

#include "battle/input/command_state.h"
#include "battle/input/game_command.h"
#include "battleview/map_view.h"
#include "battleview/overlays/path_lines.h"
#include "core/colour_packing.h"
#include "core/tiles.h"
#include "display/display_system.h"
#include "sprites/objects/map_object.h"
#include "support/bare_world.h"
#include "support/test_archives.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "world/orders/unit_order.h"

namespace kv {
namespace {

// The fill before drawing. A view pixel that still has this value counts as untouched, so a drawn
// colour must differ from it to be noticed.
constexpr Pixel kGround = 0x0841;
constexpr Cell kHome{10, 8};

class PathLineTest : public testing::Test {
 protected:
  PathLineTest() {
    FillPixels(Screen(), kGround);
    TheMapView().ClearDirtyRects();
  }
  // The body runs before the members are destroyed, so the units in world_ still exist while they
  // are deselected. The head is read again on each round because the removal changes it.
  ~PathLineTest() override {
    while (LogicObjectBase* head = TheObjectManager().GetSelectionHead()) {
      TheObjectManager().RemoveFromSelection(*head);
    }
  }

  static PixelView Screen() { return SurfaceLock(TheDisplay(), kScreen).Pixels(); }
  // Takes world pixels, so tests can reuse the points they gave to units and orders. With the
  // view's origin at (100, 50) and its rectangle at (0, 20) on the screen, world (110, 60) is read
  // at screen (10, 30).
  static Pixel At(Point worldPixel) {
    return TestDisplay::PixelAt(kScreen, worldPixel - TheMapView().GetViewOriginPixels() +
                                             TheMapView().GetViewRect().TopLeft());
  }
  // Packing drops low bits of the channels, so expected colours must be packed in the display's
  // own format before they are compared.
  static Pixel Packed(Rgb colour) {
    return TheDisplay().IsDisplay555() ? PackColor555From8(colour.red, colour.green, colour.blue)
                                       : PackColor565From8(colour.red, colour.green, colour.blue);
  }

  // A unit of the local player, selected, whose picture is centred on the point.
  UnitLogicObject& AddUnit(Point centre) {
    UnitLogicObject& unit = world_.Add<UnitLogicObject>({}, 0);
    world_.Show(unit, WorldPixelToTile(centre));
    // Two pixels wide from one before the centre: a centre of (100, 60) gives x from 99 and y from
    // 59, whose middle is exactly (100, 60). Lines start from there.
    unit.GetDisplayObject().bounds = {centre.x - 1, centre.y - 1, 2, 2};
    TheObjectManager().AddToSelection(unit);
    return unit;
  }
  static void Order(UnitLogicObject& unit, OrderKind kind, Cell cell, FourCc code = {}) {
    unit.orders.AppendOrder({.kind = kind, .cell = cell, .code = code});
  }

  // Every pixel that the lines changed must lie in a rectangle that the next frame redraws.
  void ExpectErasable() {
    // Emptied first, so that only rectangles added by the erase can cover a pixel. The erase
    // leaves the pixels themselves in place, which is why they can still be scanned afterwards.
    TheMapView().ClearDirtyRects();
    lines_.ErasePathLines();
    const Rect view = TheMapView().GetViewRect();
    int changed = 0;
    for (int y = 0; y < view.height; ++y) {
      for (int x = 0; x < view.width; ++x) {
        // Screen pixels need the view's corner added, while the dirty rectangles are relative to
        // the view and are tested with plain x and y.
        if (TestDisplay::PixelAt(kScreen, view.TopLeft() + Point{x, y}) == kGround) continue;
        ++changed;
        bool covered = false;
        for (const Rect& rect : TheMapView().DirtyRects())
          covered = covered || rect.Contains({x, y});
        ASSERT_TRUE(covered) << x << ", " << y;
      }
    }
    // Without this, a draw that left the screen bare would pass with nothing checked.
    EXPECT_GT(changed, 0);
  }

  // The order matters: display_ is built from world_.Home(), so world_ has to come first, and
  // members are destroyed in reverse.
  BareWorld world_;
  TestArchives archives_;
  TestDisplay display_{world_.Home()};
  TestMapView view_;
  PathLines lines_;
};

TEST_F(PathLineTest, MoveDrawsDotsEveryEightPixelsAndAMarkerAtItsEnd) {
  const Point end = TileToWorldPixelCentre(kHome);
  // A length of 20 holds dots at 0, 8 and 16; a fourth at 24 would lie past the end.
  const Point start = end - Point{20, 0};
  UnitLogicObject& unit = AddUnit(start);
  Order(unit, OrderKind::kMove, kHome);
  lines_.SetPathLinesMode(true);
  ASSERT_TRUE(lines_.PathLinesNeedDrawing());
  lines_.DrawPathLines();

  const Pixel green = Packed({0, 255, 0});
  for (const int x : {0, 8, 16}) EXPECT_EQ(At(start + Point{x, 0}), green) << x;
  for (const int x : {4, 12}) EXPECT_EQ(At(start + Point{x, 0}), kGround) << x;
  // The first phase makes the second dot the marching one: a cross of green, with softer tips.
  EXPECT_EQ(At(start + Point{8, 1}), green);
  EXPECT_NE(At(start + Point{8, 2}), green);
  EXPECT_NE(At(start + Point{8, 2}), kGround);
  // A dot that isn't marching is a pixel smaller: one pixel off its centre is already the soft
  // tip, and two off is bare ground.
  EXPECT_NE(At(start + Point{0, 1}), green);
  EXPECT_NE(At(start + Point{0, 1}), kGround);
  EXPECT_EQ(At(start + Point{0, 2}), kGround);
  // Pulse 1: a 4 x 4 outline around the end.
  EXPECT_EQ(At(end - Point{2, 2}), Packed({8, 199, 8}));
  // The outline runs from -2 to +1, four pixels, so it reaches one pixel less to the right and
  // below. The end itself stays hollow.
  EXPECT_EQ(At(end + Point{1, 1}), Packed({8, 199, 8}));
  EXPECT_EQ(At(end), kGround);
  ExpectErasable();

  lines_.SetPathLinesMode(false);
  // Switching off still asks for one more frame, because the old lines must be erased. Only the
  // draw after that erase ends the need.
  EXPECT_TRUE(lines_.PathLinesNeedDrawing());
  // Stands in for the frame's redraw of the ground, so any line pixel found later comes from the
  // draw below.
  FillPixels(Screen(), kGround);
  TheMapView().ClearDirtyRects();
  lines_.ErasePathLines();
  EXPECT_TRUE(TheMapView().IsDirty());
  lines_.DrawPathLines();
  EXPECT_FALSE(lines_.PathLinesNeedDrawing());
  const Rect view = TheMapView().GetViewRect();
  bool bare = true;
  ForEachPixel(ConstPixelView(Screen().Part(view)),
               [&](Pixel pixel) { bare = bare && pixel == kGround; });
  EXPECT_TRUE(bare);
}

TEST_F(PathLineTest, LinesFollowTheQueueAndSkipOrdersWithoutAPlace) {
  UnitLogicObject& unit = AddUnit(TileToWorldPixelCentre({4, 4}));
  Order(unit, OrderKind::kMove, {8, 4});
  // The wait has a cell, yet it adds no line and doesn't break the chain: the patrol leg starts at
  // (8, 4), not at (1, 1).
  Order(unit, OrderKind::kWait, {1, 1});
  Order(unit, OrderKind::kPatrolLeg, {8, 9});
  Order(unit, OrderKind::kUnload, {});
  lines_.SetPathLinesMode(true);
  lines_.DrawPathLines();
  ASSERT_EQ(lines_.GetPathLineCount(), 3);
  EXPECT_EQ(lines_.GetPathLine(1).start, TileToWorldPixelCentre({8, 4}));
  EXPECT_EQ(lines_.GetPathLine(1).end, TileToWorldPixelCentre({8, 9}));
  EXPECT_FALSE(lines_.GetPathLine(1).noLine);
  // Unloading happens where the unit will be: a marker and no line.
  EXPECT_EQ(lines_.GetPathLine(2).kind, PathLineKind::kUnload);
  EXPECT_EQ(lines_.GetPathLine(2).end, TileToWorldPixelCentre({8, 9}));
  ExpectErasable();
}

// While a route is being laid, its points are drawn in place of the queue.
TEST_F(PathLineTest, ARouteBeingLaidIsDrawnThroughItsPoints) {
  UnitLogicObject& unit = AddUnit(TileToWorldPixelCentre({4, 4}));
  // If the queue were drawn as well, this order would add a third line; the count of 2 shows that
  // it is left out.
  Order(unit, OrderKind::kMove, {20, 20});
  // The command state is not a member of the fixture, so the route is cleared before and after, to
  // keep its points out of other tests.
  ResetCommandState();
  for (const Cell point : {Cell{8, 4}, Cell{8, 9}}) {
    ExecuteGameCommand({.kind = CommandKind::kAddRoutePoint, .cell = point});
  }
  lines_.SetPathLinesMode(true);
  lines_.DrawPathLines();
  ASSERT_EQ(lines_.GetPathLineCount(), 2);
  EXPECT_EQ(lines_.GetPathLine(0).end, TileToWorldPixelCentre({8, 4}));
  EXPECT_EQ(lines_.GetPathLine(1).start, TileToWorldPixelCentre({8, 4}));
  EXPECT_EQ(lines_.GetPathLine(1).end, TileToWorldPixelCentre({8, 9}));
  ResetCommandState();
}

TEST_F(PathLineTest, GroupShowsAtMostFortyNineMarkersAndNoLines) {
  // Ten units with five orders make 50 markers, one more than the limit.
  for (int index = 0; index < 10; ++index) {
    UnitLogicObject& unit = AddUnit(TileToWorldPixelCentre({2 + index, 3}));
    for (int order = 0; order < 5; ++order) Order(unit, OrderKind::kMove, {2 + index, 5 + order});
  }
  lines_.SetPathLinesMode(true);
  lines_.DrawPathLines();
  ASSERT_EQ(lines_.GetPathLineCount(), PathLines::kMaxPathLines);
  for (int index = 0; index < lines_.GetPathLineCount(); ++index) {
    EXPECT_TRUE(lines_.GetPathLine(index).noLine) << index;
  }
  EXPECT_EQ(At(TileToWorldPixelCentre({2, 3}) + Point{8, 0}), kGround);
}

TEST_F(PathLineTest, FlashShowsTheFirstMarkerForHalfASecond) {
  UnitLogicObject& unit = AddUnit(TileToWorldPixelCentre({4, 4}));
  Order(unit, OrderKind::kMove, {8, 4});
  Order(unit, OrderKind::kMove, {8, 8});
  lines_.FlashPathLines();
  ASSERT_TRUE(lines_.PathLinesNeedDrawing());
  lines_.DrawPathLines();
  ASSERT_EQ(lines_.GetPathLineCount(), 1);
  EXPECT_TRUE(lines_.GetPathLine(0).noLine);
  // The draw at 499 ms must neither end the flash nor restart its time; one more millisecond
  // reaches 500, and the next draw ends it.
  world_.PassRealTime(499);
  lines_.DrawPathLines();
  EXPECT_TRUE(lines_.PathLinesNeedDrawing());
  world_.PassRealTime(1);
  lines_.DrawPathLines();
  EXPECT_FALSE(lines_.PathLinesNeedDrawing());
}

TEST_F(PathLineTest, MarkerPulsesWithRealTime) {
  const Point end = TileToWorldPixelCentre(kHome);
  UnitLogicObject& unit = AddUnit(end - Point{64, 0});
  Order(unit, OrderKind::kMove, kHome);
  lines_.SetPathLinesMode(true);
  // Drawing comes before the time passes, so this loop draws at 0, 50, 100 and 150 ms, and the
  // next one at 200 to 350 ms.
  for (int frame = 0; frame < 4; ++frame) {
    lines_.DrawPathLines();
    world_.PassRealTime(50);
  }
  // For pulse p the corner lies p + 1 pixels out, with red and blue at 8p and green at 191 + 8p.
  // Pulse 2 gives 3 and (16, 207, 16); pulse 4 gives 5 and (32, 223, 32).
  EXPECT_EQ(At(end - Point{3, 3}), Packed({16, 207, 16}));  // Two steps in 200 ms.
  for (int frame = 0; frame < 4; ++frame) {
    lines_.DrawPathLines();
    world_.PassRealTime(50);
  }
  EXPECT_EQ(At(end - Point{5, 5}), Packed({32, 223, 32}));  // Pulse 4: 10 x 10.
}

TEST_F(PathLineTest, BuildingWhoseTypeIsUnknownGetsNoGhost) {
  UnitLogicObject& unit = AddUnit(TileToWorldPixelCentre({4, 4}));
  Order(unit, OrderKind::kConstruct, {9, 4}, "QQQQ"_cc);
  lines_.SetPathLinesMode(true);
  lines_.DrawPathLines();
  ASSERT_EQ(lines_.GetPathLineCount(), 1);
  EXPECT_EQ(lines_.GetPathLine(0).kind, PathLineKind::kBuild);
  // The unknown code is not kept in the record, but the order still gets its line and marker.
  EXPECT_EQ(lines_.GetPathLine(0).buildingCode, FourCc{});
  EXPECT_FALSE(lines_.GetPathLine(0).noLine);
  ExpectErasable();
}

}  // namespace
}  // namespace kv
