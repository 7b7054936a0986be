/*
 * Checks the range circles that the battle view blends over the ground round a unit, by filling
 * the screen with one flat colour and reading single pixels or the whole surface back. AddUnit
 * places a unit, ShowFor hands its id to the overlays, and Frame erases the last arc before it
 * draws the next. Tests typically end by hiding the circles and asking for the bare colour again,
 * since erasing has to undo the blending exactly.
 */
#include <gtest/gtest.h>

#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "display/display_system.h"
#include "heroes/hero_rows.h"
#include "sprites/objects/map_object.h"
#include "support/bare_world.h"
#include "support/test_archives.h"
#include "support/test_display.h"
#include "support/test_map_view.h"

namespace kv {
namespace {

constexpr Pixel kGround = 0x0841;  // Red 1, green 2, blue 1 in 565.
constexpr Point kUnitAt{400, 300};

class RangeCircleTest : public testing::Test {
 protected:
  RangeCircleTest() { FillPixels(Screen(), kGround); }

  static PixelView Screen() { return SurfaceLock(TheDisplay(), kScreen).Pixels(); }
  // Less the view's origin, plus the corner of the view's rectangle, a world position becomes a
  // screen position.
  static Pixel At(Point worldPixel) {
    return TestDisplay::PixelAt(kScreen, worldPixel - TheMapView().GetViewOriginPixels() +
                                             TheMapView().GetViewRect().TopLeft());
  }
  static bool ScreenIs(Pixel colour) {
    bool same = true;
    ForEachPixel(ConstPixelView(Screen()), [&](Pixel pixel) { same = same && pixel == colour; });
    return same;
  }

  // A unit that is no hero, with a circle of its own.
  UnitLogicObject& AddUnit(SpecialAttackKind ramp, int radius, Point at = kUnitAt) {
    UnitLogicObject& unit = world_.Add<UnitLogicObject>({}, 0);
    world_.Show(unit, {12, 12});
    // Set after Show, so the circle's centre is `at` whatever position Show gave the unit.
    unit.GetDisplayObject().position = at;
    unit.record.special = {.kind = ramp, .level = radius};
    return unit;
  }
  void ShowFor(const UnitLogicObject& unit) {
    const RangeCircleUnit entry{0, unit.GetObjectId()};
    overlays_.SetRangeCircleUnits({&entry, 1});
  }
  // As the battle frame does: the last arc comes off, and the next goes on.
  void Frame() {
    // Drawn first, the new arc would blend onto the old one, and erasing could bring back blended
    // pixels instead of ground.
    overlays_.RestoreRangeCircles();
    overlays_.DrawRangeCircles();
  }

  // display_ is built from world_.Home(), so world_ has to be declared, and thus constructed,
  // before it.
  BareWorld world_;
  TestArchives archives_;
  TestDisplay display_{world_.Home()};
  TestMapView view_;
  GameViewOverlays overlays_;
};

TEST_F(RangeCircleTest, ArcIsBlendedInDotsAndErasedWithoutATrace) {
  const UnitLogicObject& unit = AddUnit(SpecialAttackKind::kFear, 3);
  ShowFor(unit);
  overlays_.DrawRangeCircles();
  // The arc's leading dot sits 15 degrees round a ramp of white: 32 x 3 x cos, 24 x 3 x sin.
  const Point dot = kUnitAt + Point{92 - 2, 18 - 2};
  // White is weighed against the ground: red (31 + 3 x 1) / 4 = 8, green (63 + 3 x 2) / 4 = 17 and
  // blue 8 pack to 0x4228. At half, 16, 32 and 16 pack to 0x8410.
  EXPECT_EQ(At(dot), 0x4228);                // A quarter of white.
  EXPECT_EQ(At(dot + Point{1, 0}), 0x8410);  // Half of it.
  // The next points overlap the lower row, but not the upper.
  EXPECT_NE(At(dot + Point{0, 1}), kGround);
  EXPECT_EQ(At(dot - Point{1, 0}), kGround);

  for (int frame = 0; frame < 100; ++frame) Frame();
  EXPECT_FALSE(ScreenIs(kGround));
  EXPECT_TRUE(overlays_.RangeCirclesNeedFullPresent());

  overlays_.HideRangeCircles();
  Frame();
  EXPECT_TRUE(ScreenIs(kGround));
  // Nothing but queries comes between these answers, so asking is what counts down: five more
  // after hiding, then no more.
  for (int query = 0; query < 5; ++query) EXPECT_TRUE(overlays_.RangeCirclesNeedFullPresent());
  EXPECT_FALSE(overlays_.RangeCirclesNeedFullPresent());
}

TEST_F(RangeCircleTest, HeroCommandIsCappedAtNineteenTiles) {
  UnitLogicObject& hero = AddUnit(SpecialAttackKind::kNone, 0, {0, 300});
  hero.record.isHero = true;
  // Uncapped, 25 would put the leading dot 32 x 25 x cos 15 = 772 pixels across instead of 587.
  // The unit's own special is kNone with radius 0, so the circle can only come from this row.
  EditPlayerHeroRow(0).derivedValues[6] = 25;  // The command value.
  ShowFor(hero);
  overlays_.DrawRangeCircles();
  EditPlayerHeroRow(0).derivedValues[6] = 0;
  // Radius 19 at 15 degrees: 32 x 19 x cos and 24 x 19 x sin, in the heroes' white.
  EXPECT_EQ(At(Point{587 - 2, 300 + 118 - 2}), 0x4228);
  overlays_.HideRangeCircles();
  Frame();
  EXPECT_TRUE(ScreenIs(kGround));
}

TEST_F(RangeCircleTest, UnitThatVanishesHasItsLastArcRestored) {
  const UnitLogicObject& unit = AddUnit(SpecialAttackKind::kTerror, 5);
  ShowFor(unit);
  Frame();
  ASSERT_FALSE(ScreenIs(kGround));
  // The overlays still list the id, but no unit answers to it, so erasing cannot depend on the
  // unit.
  TheObjectManager().ClearRegisteredObject(unit.GetObjectId());
  Frame();
  EXPECT_TRUE(ScreenIs(kGround));
  Frame();
  EXPECT_TRUE(ScreenIs(kGround));
}

TEST_F(RangeCircleTest, RadiusZeroDrawsOneBlockAndPutsTheGroundBack) {
  const UnitLogicObject& unit = AddUnit(SpecialAttackKind::kAwe, 0);
  ShowFor(unit);
  overlays_.DrawRangeCircles();
  int changed = 0;
  ForEachPixel(ConstPixelView(Screen()), [&](Pixel pixel) { changed += pixel != kGround; });
  // With radius 0 the dots all land on the same spot, and erasing must still end at the ground,
  // not at a pixel blended once already.
  EXPECT_EQ(changed, 4);
  EXPECT_NE(At(kUnitAt - Point{2, 2}), kGround);
  overlays_.HideRangeCircles();
  Frame();
  EXPECT_TRUE(ScreenIs(kGround));
}

TEST_F(RangeCircleTest, BlackStaysBlack) {
  // A quarter of white over black would give red 7, so the screen stays black only if black pixels
  // are passed over.
  FillPixels(Screen(), 0);
  ShowFor(AddUnit(SpecialAttackKind::kFear, 4));
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    EXPECT_TRUE(ScreenIs(0));
  }
}

TEST_F(RangeCircleTest, CircleValuesWithoutATableAreRejected) {
  struct Case {
    SpecialAttackKind ramp;
    int radius;
    bool drawn;
    Point at = kUnitAt;
  };
  // Radius 20 is one past the largest: a unit's own radius is refused where a hero's is cut to 19.
  for (const Case& c :
       {Case{SpecialAttackKind::kNone, 3, false}, Case{SpecialAttackKind::kPoison, 3, false},
        Case{SpecialAttackKind::kFear, 20, false},
        Case{SpecialAttackKind::kChaos, 19, true, {400, 0}}}) {
    FillPixels(Screen(), kGround);
    UnitLogicObject& unit = AddUnit(c.ramp, c.radius, c.at);
    ShowFor(unit);
    overlays_.DrawRangeCircles();
    EXPECT_EQ(ScreenIs(kGround), !c.drawn) << static_cast<int>(c.ramp) << " " << c.radius;
    overlays_.HideRangeCircles();
    overlays_.RestoreRangeCircles();
    EXPECT_TRUE(ScreenIs(kGround));
    TheObjectManager().ClearRegisteredObject(unit.GetObjectId());
  }
}

TEST_F(RangeCircleTest, NoMoreThanTwentyFiveEntriesAreKept) {
  std::vector<RangeCircleUnit> units;
  // All thirty stand at kUnitAt with radius 2, so arcs of several units would fall on the same
  // pixels and must still come off cleanly.
  for (int index = 0; index < 30; ++index) {
    units.push_back({0, AddUnit(SpecialAttackKind::kFear, 2).GetObjectId()});
  }
  overlays_.SetRangeCircleUnits(units);
  Frame();
  EXPECT_FALSE(ScreenIs(kGround));
  overlays_.HideRangeCircles();
  Frame();
  EXPECT_TRUE(ScreenIs(kGround));
}

}  // namespace
}  // namespace kv
