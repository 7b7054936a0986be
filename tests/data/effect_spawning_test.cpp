/*
 * Checks the functions that place effects and lights on the map: where they put an object, and
 * when they return null instead of making one. The fixture builds what they depend on, an object
 * grid, a clock, a view and one sprite, and afterwards clears the global pools and options, so
 * each test starts with an empty pool.
 */
#include "data/effects/effect_spawning.h"

#include <gtest/gtest.h>

#include "core/game_clock.h"
#include "core/settings/options.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/effects/elit_effect_map_object.h"
#include "sprites/object_grid.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "world/objects/display_pools.h"

namespace kv {
namespace {

class EffectSpawning : public testing::Test {
 protected:
  EffectSpawning() {
    Component<ObjectGrid>::Create(64);
    SetGameClock(1000);
  }
  ~EffectSpawning() override {
    Component<ObjectGrid>::Destroy();
    DestroyDisplayPools();
    TheOptions() = {};
  }

  static constexpr Cell kInView{5, 5};
  static constexpr Cell kFarAway{60, 60};  // The view is 25 by 19 tiles at the map's corner.

  DisplayBench bench_;
  TestMapView view_;
  // The sheet of 4 by 2 pixels holds exactly the two frames of 2 by 2.
  TestSprites sprites_{{{"EX01"_cc,
                         {{.header = {.frameCount = 2, .frameSize = {2, 2}},
                           .sheet = MakeSheet({{4, 2}, Bytes(8, 9)})}},
                         SpriteCategory::kEffect}}};
};

TEST_F(EffectSpawning, AnEffectIsSortedIntoTheRowThatItIsAskedFor) {
  for (const int offset : {-1, 0, 2}) {
    EffectMapObject* effect = SpawnEffectAtCell(kInView, "EX01"_cc, {.rowOffset = offset});
    ASSERT_NE(effect, nullptr);
    // The offset moves only the tile, which decides the sorting. With -1 the effect is filed under
    // row 4 but is still drawn at the centre of row 5.
    EXPECT_EQ(effect->tile, (Cell{kInView.x, kInView.y + offset})) << offset;
    EXPECT_EQ(effect->position, TileToWorldPixelCentre(kInView));
  }
  const Point point{200, 150};
  EffectMapObject* effect = SpawnEffectAtPoint(kInView, point, "EX01"_cc);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->position, point);
}

TEST_F(EffectSpawning, NothingIsMadeFarFromTheViewUnlessAskedOrWhenThePoolIsFull) {
  EXPECT_EQ(SpawnEffectAtCell(kFarAway, "EX01"_cc), nullptr);
  EXPECT_NE(SpawnEffectAtCell(kFarAway, "EX01"_cc, {.onlyInView = false}), nullptr);
  EXPECT_EQ(SpawnLightIfVisible(kFarAway, 1, 2, 2), nullptr);

  // The count starts at 1 because the distant effect made above already holds a place. The refused
  // effect and light take none, so the pool is full at 300.
  int made = 1;
  while (SpawnEffectAtCell(kInView, "EX01"_cc) != nullptr) ++made;
  EXPECT_EQ(made, 300);
  EXPECT_EQ(SpawnEffectAtPoint(kInView, {10, 10}, "EX01"_cc), nullptr);
}

TEST_F(EffectSpawning, TheLightingOptionDecidesWhichLightsAreMade) {
  // Option 0 makes no light, while 2 and 3 make even one of zero intensity and duration. Option 1
  // refuses that one but accepts intensity 0 with duration 1.
  const struct {
    int option, intensity, duration;
    bool made;
  } cases[] = {{0, 2, 2, false}, {1, 0, 0, false}, {1, 1, 1, true}, {1, 0, 1, true},
               {2, 0, 0, true},  {2, 2, 2, true},  {3, 0, 0, true}};
  for (const auto& test : cases) {
    TheOptions().lightingEffects = static_cast<std::uint8_t>(test.option);
    ElitEffectMapObject* light = SpawnLightIfVisible(kInView, 1, test.intensity, test.duration);
    EXPECT_EQ(light != nullptr, test.made)
        << test.option << ": " << test.intensity << ", " << test.duration;
    // A light is filed two rows below its cell, so {5, 5} gives tile {5, 7}. The refused cases
    // have no object to look at.
    if (light != nullptr) {
      EXPECT_EQ(light->tile, (Cell{kInView.x, kInView.y + 2}));
    }
  }
}

}  // namespace
}  // namespace kv
