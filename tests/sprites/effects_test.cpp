/*
 * Runs visual effects and lights through their frames by calling `Update` with made-up times, and
 * saves a piece of scenery with its effects to read it back. The fixture supplies the object grid,
 * the clock and small one-row graphics. `Make` places an effect on the map, and
 * `FramesUntilItEnds` turns its life into a list of frames that a test can compare. No test waits
 * for real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/files/binary_file.h"
#include "core/game_clock.h"
#include "scenario/chunk.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/effects/elit_effect_map_object.h"
#include "sprites/object_grid.h"
#include "sprites/objects/saved_map_objects.h"
#include "sprites/objects/scenery_map_object.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "world/objects/display_pools.h"

namespace kv {
namespace {

// The sheet holds all frames side by side, each 2 by 2 pixels: 4 frames make it 8 by 2, hence 4 *
// 4 = 16 bytes of code 9. The byte count has to follow the frame size if that changes.
TestGraphic OneRow(FourCc tag, int frames) {
  return {tag,
          {{.header = {.frameCount = frames, .frameSize = {2, 2}},
            .sheet = MakeSheet({{2 * frames, 2}, Bytes(4 * frames, 9)})}},
          SpriteCategory::kEffect};
}

class Effects : public testing::Test {
 protected:
  // The members below are built before this body runs, so display, map view and graphics exist
  // when the grid is created, and `now_` already holds 2000. The destructor body likewise runs
  // before they go.
  Effects() {
    Component<ObjectGrid>::Create(64);
    SetGameClock(now_);
  }
  ~Effects() override {
    Component<ObjectGrid>::Destroy();
    DestroyDisplayPools();
  }

  EffectMapObject& Make(FourCc code, bool playOnce) {
    EffectMapObject* effect = AllocVisualEffectObject({.code = code}, playOnce);
    effect->PlaceAtTileCentre({5, 5}, nullptr);
    return *effect;
  }

  // The frames that it shows on each update every `interval` ms, until it ends.
  static std::vector<int> FramesUntilItEnds(MapObjectBase& object, int from, int interval) {
    std::vector<int> frames;
    // The limit of 100 frames is what stops the loop for an effect that never ends, so a result of
    // exactly 100 means "still running". The update that returns false adds no frame.
    for (int now = from + interval; frames.size() < 100; now += interval) {
      if (!object.Update(now)) return frames;
      frames.push_back(object.frame);
    }
    return frames;
  }

  int now_ = 2000;
  DisplayBench bench_;
  TestMapView view_;
  TestSprites sprites_{{OneRow("EX01"_cc, 4), OneRow("EX02"_cc, 2), OneRow("EF01"_cc, 3),
                        OneRow("ELIT"_cc, 8), OneRow("EXXX"_cc, 1)}};
};

TEST_F(Effects, AOneShotEffectPlaysItsFramesOnce) {
  EffectMapObject& blast = Make("EX01"_cc, true);
  // Frame 0 shows from the start and is not in the list; the fourth update ends the effect.
  EXPECT_EQ(FramesUntilItEnds(blast, now_, 121), (std::vector{1, 2, 3}));
}

TEST_F(Effects, ALoopingFireNeverEndsAndAStillPictureNeverMoves) {
  EffectMapObject& fire = Make("EF01"_cc, false);
  EXPECT_EQ(FramesUntilItEnds(fire, now_, 51).size(), 100u);
  // A graphic of one frame never ends, even when it is asked to play once.
  EffectMapObject& still = Make("EXXX"_cc, true);
  EXPECT_EQ(FramesUntilItEnds(still, now_, 51), std::vector<int>(100, 0));
}

TEST_F(Effects, ExplosionsAtFirePointsPopOneAfterAnother) {
  std::vector<EffectMapObject*> blasts;
  for (int i = 0; i < 4; ++i) blasts.push_back(&Make("EX02"_cc, true));
  std::vector<int> firstSteps;
  for (EffectMapObject* blast : blasts) {
    // Each blast is stepped on its own clock from the same start, so the times can be compared.
    // The bound of 2000 ms keeps a blast that never moves from hanging the test.
    int at = now_;
    while (blast->frame == 0 && at < now_ + 2000) blast->Update(at += 10);
    firstSteps.push_back(at - now_);
  }
  // Whichever place the turn has reached, three in a row take all three, and then it comes round.
  EXPECT_EQ(firstSteps[3], firstSteps[0]);
  // The fourth time repeats the first, so it is dropped before sorting. The three left are 300 ms
  // apart.
  firstSteps.pop_back();
  std::ranges::sort(firstSteps);
  EXPECT_EQ(firstSteps, (std::vector{130, 430, 730}));
}

TEST_F(Effects, ALightRisesAndFallsBackToDark) {
  ElitEffectMapObject* light = AllocLightObject(4, 2, 2);
  ASSERT_NE(light, nullptr);
  const std::vector<int> frames = FramesUntilItEnds(*light, now_, 51);
  ASSERT_EQ(frames.size(), 25u);
  EXPECT_EQ(frames.front(), 5);
  // Frame 7 is the last of the eight in the ELIT graphic.
  EXPECT_EQ(*std::ranges::max_element(frames), 7);
  EXPECT_EQ(frames.back(), 0);

  // A class without a table has the shortest one.
  ElitEffectMapObject* odd = AllocLightObject(9, 7, 1);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(FramesUntilItEnds(*odd, now_, 51), (std::vector{1, 1, 1, 0, 0}));
}

TEST_F(Effects, SceneryIsSavedWithTheEffectsThatLoopOnIt) {
  SceneryMapObject tree;
  tree.Init({.code = "FTRE"_cc});
  tree.PlaceAtTileCentre({3, 3}, nullptr);
  tree.AttachEffectToObject(Make("EX01"_cc, true));
  EffectMapObject& fire = Make("EF01"_cc, false);
  // Giving the fire an animation block is what makes an emitter chunk follow its record in the
  // file.
  fire.SetEffectAnimationBlock({.interval = 3});
  tree.AttachEffectToObject(fire);

  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("Tree.sav", FileMode::kReplace));
  ASSERT_TRUE(tree.WriteSaveRecord(file));
  // The file is closed before it is opened for reading, and a failure of either stops the test
  // before it reads anything.
  ASSERT_TRUE(file.CloseBinaryFile() && file.OpenBinaryFile("Tree.sav", FileMode::kRead));
  ASSERT_TRUE(EnterChunk(file, SavedScenery::kTag));
  SavedScenery saved;
  ASSERT_TRUE(file.ReadRecord(saved));
  EXPECT_EQ(saved.picture.code, "FTRE"_cc);
  EXPECT_EQ(saved.picture.position, TileToWorldPixelCentre({3, 3}));
  EXPECT_EQ(saved.marks.id, tree.id);
  ASSERT_TRUE(EnterChunk(file, SavedAttachedEffect::kTag));
  SavedAttachedEffect effect;
  ASSERT_TRUE(file.ReadRecord(effect));
  EXPECT_EQ(effect.code, "EF01"_cc);
  EXPECT_TRUE(EnterChunk(file, kSavedEmitterTag));
  tree.Destroy();
}

}  // namespace
}  // namespace kv
