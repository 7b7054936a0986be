/*
 * Drives floating texts through their life with hand-picked clock values and checks where they
 * stand, how far they have faded and when they end. A text is built on a map object, set with a
 * start time, then updated at later times, so no real clock is waited on. A new text is compared
 * with earlier ones for stacking, and that memory outlasts a test, so start times are kept far
 * apart.
 */
#include "world/objects/floating_text.h"

#include <gtest/gtest.h>

#include "core/component.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"

namespace kv {
namespace {

class Marker final : public MapObjectBase {
 public:
  explicit Marker(Point at) : MapObjectBase(MapObjectKind::kDecoration) { position = at; }
  void Draw(const Rect&) override {}
};

// Each test starts far from the others' texts, which the stacking remembers.
class FloatingTexts : public testing::Test {
 protected:
  // The counter is static, so it runs on across the tests of one process: 1,100,000 first, then
  // 1,200,000. The gap is far longer than the longest life tested here, 2500.
  static int FreshTime() {
    static int time = 1'000'000;
    return time += 100'000;
  }
};

TEST_F(FloatingTexts, ATextRisesFadesAndEnds) {
  const Marker unit({400, 300});
  FloatingText text(unit);
  const int start = FreshTime();
  text.SetFloatingText("Critical!", FloatingTextKind::kHostile, start, 0);
  EXPECT_TRUE(text.IsActive());
  EXPECT_EQ(text.GetStartTime(), start);
  EXPECT_EQ(text.GetTextPosition(), (Point{400, 260}));
  // Halfway through a life of 1500 the text has climbed 12 pixels, from 260 to 248, and faded 7
  // steps, which fits one step per 100. The end is exact: active at 1499, over at 1500.
  text.UpdateFloatingText(start + 750);
  EXPECT_TRUE(text.IsActive());
  EXPECT_EQ(text.GetTextPosition(), (Point{400, 248}));
  EXPECT_EQ(text.GetFade(), 7);
  text.UpdateFloatingText(start + 1499);
  EXPECT_TRUE(text.IsActive());
  text.UpdateFloatingText(start + 1500);
  EXPECT_FALSE(text.IsActive());
}

TEST_F(FloatingTexts, ExtraTimeLengthensTheLife) {
  const Marker unit({400, 300});
  FloatingText text(unit);
  const int start = FreshTime();
  text.ShowFloatingText("+12", FloatingTextKind::kFriendly, kFloatingTextExtraTime);
  text.SetFloatingText("+12", FloatingTextKind::kFriendly, start, kFloatingTextExtraTime);
  text.UpdateFloatingText(start + 900);
  EXPECT_EQ(text.GetFade(), 0) << "it fades only in its last second and a half";
  EXPECT_EQ(text.GetTextPosition().y, 300 - 40 - 9);
  text.UpdateFloatingText(start + 2499);
  EXPECT_TRUE(text.IsActive());
  EXPECT_EQ(text.GetFade(), 14);
  text.UpdateFloatingText(start + 2500);
  EXPECT_FALSE(text.IsActive());
}

TEST_F(FloatingTexts, AQuickSecondTextAtTheSameHeightWaitsAndStartsLower) {
  const Marker first({100, 300});
  const Marker farAcross({900, 300});
  const Marker farBelow({100, 360});
  FloatingText one(first);
  FloatingText two(farAcross);
  FloatingText three(farBelow);
  const int start = FreshTime();
  one.SetFloatingText("a", FloatingTextKind::kPlain, start, 0);
  two.SetFloatingText("b", FloatingTextKind::kPlain, start + 100, 0);
  // Asked to begin at start + 100, the second text is held back by 250 more and begins at 290
  // instead of the usual 260, thirty pixels lower.
  EXPECT_EQ(two.GetStartTime(), start + 350);
  EXPECT_EQ(two.GetTextPosition(), (Point{900, 290})) << "whatever the distance across";

  const int later = FreshTime();
  one.SetFloatingText("a", FloatingTextKind::kPlain, later, 0);
  three.SetFloatingText("c", FloatingTextKind::kPlain, later + 100, 0);
  EXPECT_EQ(three.GetStartTime(), later + 100) << "60 pixels apart do not stack";
}

// The game clock starts again with every battle, so the last battle's last text may seem to have
// just begun.
TEST_F(FloatingTexts, ANewBattlesFirstTextStacksBelowNoneOfTheLastBattles) {
  const Marker unit({100, 300});
  FloatingText last(unit);
  const int start = FreshTime();
  last.SetFloatingText("a", FloatingTextKind::kPlain, start, 0);
  Component<ObjectGrid>::Create(64);  // The next battle's world.
  FloatingText first(unit);
  // Under the old grid this text would have stacked, coming only 100 after another at the same
  // height.
  first.SetFloatingText("b", FloatingTextKind::kPlain, start + 100, 0);
  EXPECT_EQ(first.GetStartTime(), start + 100);
  EXPECT_EQ(first.GetTextPosition(), (Point{100, 260}));
  Component<ObjectGrid>::Destroy();
}

TEST_F(FloatingTexts, ALongTextIsCutToWhatTheRecordHolds) {
  const Marker unit({50, 50});
  FloatingText text(unit);
  text.SetFloatingText(std::string(200, 'x'), FloatingTextKind::kSpell, FreshTime(), 0);
  EXPECT_EQ(text.GetText(), std::string(34, 'x'));
}

}  // namespace
}  // namespace kv
