#include "sprites/objects/building_map_object.h"

#include <gtest/gtest.h>

#include <string>

#include "core/files/binary_file.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "scenario/chunk.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/ground_decals.h"
#include "sprites/object_grid.h"
#include "sprites/objects/saved_map_objects.h"
#include "support/full_disk.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "support/test_types.h"
#include "world/buildings/building.h"
#include "world/objects/display_pools.h"

namespace kv {
namespace {

constexpr FourCc kKeep = "BKTS"_cc;
constexpr Size kCell{8, 8};
constexpr Point kHotspot{4, 7};
constexpr int kStandColour = 10;
constexpr int kFirstStageColour = 20;
constexpr int kDeathColour = 30;
constexpr Cell kSite{6, 6};

// One row of frames, each a block of one colour.
TestAction Frames(SpriteAction action, std::vector<int> colours) {
  const int count = static_cast<int>(colours.size());
  IndexedPicture picture{{kCell.width * count, kCell.height}, {}};
  for (int y = 0; y < kCell.height; ++y) {
    for (const int colour : colours) {
      picture.codes.insert(picture.codes.end(), kCell.width, static_cast<std::uint8_t>(colour));
    }
  }
  return {
      action, {.frameCount = count, .hotspot = kHotspot, .frameSize = kCell}, MakeSheet(picture)};
}

BuildingType KeepType() {
  BuildingType type = MakeBuildingType(kKeep);
  type.footprint.width = 3;
  type.footprint.height = 2;
  type.foundation.width = 3;
  type.foundation.height = 2;
  type.foundation.rowMasks = {0b101, 0b010};
  type.fireOffsets[0] = {-10, -4};
  type.fireOffsets[1] = {0, -6};
  type.fireOffsets[2] = {10, -4};
  return type;
}

class Buildings : public testing::Test {
 protected:
  Buildings() {
    types_.AddBuilding(KeepType());
    Component<ObjectGrid>::Create(64);
    CreateGroundDecalPool();
    RegisterGroundDecalKinds();
    SetGameClock(1000);
    TheOptions().ambientAnimation = true;
    keep_.record.combat = 5;
  }
  ~Buildings() override {
    building_.Destroy();
    FreeGroundDecalPool();
    Component<ObjectGrid>::Destroy();
    DestroyDisplayPools();
    TheOptions() = {};
  }

  void Found(SpriteAction action = SpriteAction::kAlternate, LogicObjectBase* logic = nullptr) {
    building_.Init({.code = kKeep, .action = action});
    building_.Place(TileToWorldPixelCentre(kSite), logic);
  }

  // The colour under the building's hotspot after it has drawn itself.
  int ShownColour() {
    const Point at = building_.position - TheMapView().GetViewOriginPixels();
    FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), 0);
    building_.Draw(Rect::At({}, TheMapView().GetViewRect().Extent()));
    return TestDisplay::PixelAt(kScreen, at + Point{0, -2});
  }

  // Plays frames, each drawing the building `drawsPerFrame` times, until the colour is shown;
  // how many frames that took, or -1 after 60.
  int FramesUntil(int colour) {
    for (int frames = 1; frames <= 60; ++frames) {
      building_.Update(GetGameClock() + frames);
      for (int draw = 1; draw < drawsPerFrame_; ++draw) ShownColour();
      if (ShownColour() == colour) {
        SetGameClock(GetGameClock() + frames);
        return frames;
      }
    }
    return -1;
  }

  static std::vector<FourCc> FiresOnTheMap() {
    std::vector<FourCc> fires;
    TheObjectGrid().ForEachObject([&](MapObjectBase& object) {
      if (object.kind == MapObjectKind::kEffect && object.code[1] == 'F')
        fires.push_back(object.code);
    });
    return fires;
  }

  // The sheet of selection frames and damage bars, blank until a test paints it.
  DisplayBench bench_{{.surfaces = {{.id = SurfaceId{102}, .size = {1118, 529}}}}};
  TestMapView view_;
  TestTypes types_;
  TestSprites sprites_{{{kKeep,
                         {Frames(SpriteAction::kStand, {kStandColour}),
                          Frames(SpriteAction::kAlternate, {20, 21, 22}),
                          Frames(SpriteAction::kDeath, {kDeathColour})},
                         SpriteCategory::kBuilding}}};
  BuildingLogicObject keep_;
  BuildingMapObject building_;
  int drawsPerFrame_ = 1;
};

// A fade takes as many frames however often each frame draws the building: drawn in parts,
// where several dirty rectangles meet it, it is drawn more than once.
class BuildingFades : public Buildings, public testing::WithParamInterface<int> {};

TEST_P(BuildingFades, RisesThroughItsConstructionStagesInCrossFades) {
  drawsPerFrame_ = GetParam();
  Found(SpriteAction::kAlternate, &keep_);
  EXPECT_EQ(ShownColour(), kFirstStageColour);

  // The founded site fades in, then each stage fades into the next.
  building_.SetBuildingOverlayLayers(
      {.fading = {SpriteAction::kAlternate, 0}, .level = 15, .step = -1});
  EXPECT_EQ(FramesUntil(kFirstStageColour), 15);
  building_.frame = 1;
  building_.SetBuildingOverlayLayers({.solid = {SpriteAction::kAlternate, 0},
                                      .fading = {SpriteAction::kAlternate, 1},
                                      .level = 15,
                                      .step = -1});
  EXPECT_NE(ShownColour(), 21);
  EXPECT_EQ(FramesUntil(21), 15);

  // Finished: the last stage fades out over the standing building.
  building_.frame = 0;
  building_.action = SpriteAction::kStand;
  building_.ChangeBuildingDisplayType(kKeep);
  building_.SetBuildingOverlayLayers({.solid = {SpriteAction::kStand, 0},
                                      .fading = {SpriteAction::kAlternate, 2},
                                      .level = 0,
                                      .step = 1});
  EXPECT_EQ(FramesUntil(kStandColour), 15);
  EXPECT_TRUE(keep_.counted);
}

INSTANTIATE_TEST_SUITE_P(, BuildingFades, testing::Values(1, 3), [](const auto& info) {
  return std::to_string(info.param) + "DrawsAFrame";
});

// Its stages are the rules' to pick: left alone, a site keeps its stage however long it stands,
// and so does a closed site that shows them.
TEST_F(Buildings, ASiteKeepsItsStageHoweverLongItStands) {
  Found(SpriteAction::kAlternate, &keep_);
  building_.frame = 1;
  for (int now = 1000; now < 5000; now += 50) building_.Update(now);
  EXPECT_EQ(building_.frame, 1);
  EXPECT_EQ(ShownColour(), 21);

  building_.SetBuildingAltAnimation();
  for (int now = 5000; now < 9000; now += 50) building_.Update(now);
  EXPECT_EQ(ShownColour(), kFirstStageColour);
}

TEST_F(Buildings, WithoutAmbientAnimationTheStagesSwitchAtOnce) {
  TheOptions().ambientAnimation = false;
  Found(SpriteAction::kAlternate, &keep_);
  building_.frame = 2;
  building_.SetBuildingOverlayLayers({.solid = {SpriteAction::kAlternate, 1},
                                      .fading = {SpriteAction::kAlternate, 2},
                                      .level = 15,
                                      .step = -1});
  EXPECT_EQ(ShownColour(), 22);
}

// A building that somebody is converting wears its frame without being selected, and without the
// damage bar that a selection shows beneath it.
TEST_F(Buildings, AMarkedBuildingShowsItsFrameButNoDamageBar) {
  constexpr SurfaceId kSheet{102};
  constexpr Rgb kFrameColour{255, 255, 255};
  constexpr Rgb kBarColour{0, 255, 0};
  ASSERT_TRUE(TheDisplay().FillRectRgb(kSheet, {0, 0, 1118, 529}, kFrameColour));
  ASSERT_TRUE(TheDisplay().FillRectRgb(kSheet, {142, 0, 76, 112}, kBarColour));
  Found(SpriteAction::kStand, &keep_);
  // The frame's corner is the building's position, as the test pictures have no offset; the
  // smallest frame is 44 by 33, and the bar lies 38 pixels left of its middle, just below it.
  const Point corner = building_.position - TheMapView().GetViewOriginPixels();
  const Point inFrame = corner + Point{30, 20};
  const Point inBar = corner + Point{22 - 38 + 30, 33 + 3};

  EXPECT_EQ(ShownColour(), kStandColour);
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, inFrame), 0) << "neither selected nor marked";
  keep_.conversionMark = true;
  ShownColour();
  EXPECT_NE(TestDisplay::PixelAt(kScreen, inFrame), 0);
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, inBar), 0);
}

TEST_F(Buildings, BurnsAtEachFirePointOnceAndFarmlandNever) {
  Found(SpriteAction::kStand, &keep_);
  for (const int slot : {0, 1, 1, 2, 7, -1}) building_.AddBuildingFireEffect(slot);
  EXPECT_EQ(FiresOnTheMap().size(), 3u);
  building_.RemoveBuildingFireEffect(1);
  EXPECT_EQ(FiresOnTheMap().size(), 2u);

  BuildingMapObject farm;
  farm.Init({.code = "BAGR"_cc});
  farm.Place(TileToWorldPixelCentre({12, 12}), nullptr);
  farm.AddBuildingFireEffect(0);
  EXPECT_EQ(FiresOnTheMap().size(), 2u);
  farm.Destroy();
}

TEST_F(Buildings, ABuildingThatTrainsBurnsOutAndCollapsesIntoRubble) {
  Found(SpriteAction::kStand, &keep_);
  building_.AddBuildingFireEffect(0);
  building_.Die();
  EXPECT_TRUE(FiresOnTheMap().empty());
  // The collapse goes on with the game's frames, drawn or not: 19 show it whole, 8 fade it, and
  // the next ends the fade. A draw, or a second update in the same frame, takes it no further.
  const int start = GetGameClock();
  for (int frame = 1; frame <= 27; ++frame) {
    ShownColour();
    EXPECT_TRUE(building_.Update(start + frame));
    EXPECT_TRUE(building_.Update(start + frame));
  }
  EXPECT_FALSE(building_.Update(start + 28));
}

TEST_F(Buildings, OneThatCollapsesUnseenLeavesAllTheSame) {
  Found(SpriteAction::kStand, &keep_);
  building_.Die();
  const int start = GetGameClock();
  int frames = 1;
  while (frames < 100 && building_.Update(start + frames)) ++frames;
  EXPECT_EQ(frames, 28);
}

// A mine falls to the neutral side as a ruin and is worked again later, so its picture stays.
TEST_F(Buildings, AMineThatFallsLiesInItsDeathPicture) {
  keep_.record.rates.gold = 5;
  Found(SpriteAction::kStand, &keep_);
  building_.Die();
  for (int frame = 1; frame <= 60; ++frame) {
    ASSERT_TRUE(building_.Update(GetGameClock() + frame)) << frame;
    EXPECT_EQ(ShownColour(), kDeathColour);
  }
}

TEST_F(Buildings, ItsFoundationReplacesLesserMarksAndTheyStayOff) {
  const Cell corner{kSite.x - 1, kSite.y};
  EXPECT_TRUE(SpawnGroundDecal(GroundDecalKind::kFirstBlood, corner));
  Found(SpriteAction::kStand, &keep_);
  // The foundation lies on the masked tiles: the two outer ones of the first row, the middle one
  // of the second.
  for (const Cell cell : {corner, Cell{kSite.x + 1, kSite.y}, Cell{kSite.x, kSite.y + 1}}) {
    EXPECT_FALSE(SpawnGroundDecal(GroundDecalKind::kScorch, cell)) << cell.x << "," << cell.y;
  }
  EXPECT_TRUE(SpawnGroundDecal(GroundDecalKind::kScorch, kSite));
  // It goes with the building.
  building_.Destroy();
  EXPECT_TRUE(SpawnGroundDecal(GroundDecalKind::kScorch, corner));
}

TEST_F(Buildings, ItsChimneysSmokeOnlyNearTheView) {
  BuildingType chimneyed = KeepType();
  chimneyed.code = "BCHM"_cc;
  chimneyed.emitterOffsets[0] = {5, 2};
  chimneyed.emitterOffsets[2] = {9, 1};
  types_.AddBuilding(chimneyed);
  const auto puffsAt = [](Cell site) {
    BuildingMapObject building;
    building.Init({.code = "BCHM"_cc});
    building.PlaceAtTileCentre(site, nullptr);
    std::vector<Point> puffs;
    for (int update = 0; update < 300; ++update) building.Update(GetGameClock() + update);
    TheObjectGrid().ForEachObject([&](MapObjectBase& object) {
      if (object.kind != MapObjectKind::kParticleBurst) return;
      puffs.push_back(object.position - building.bounds.TopLeft());
      ReleaseDisplayObject(object);
    });
    building.Destroy();
    return puffs;
  };
  const std::vector<Point> near = puffsAt({10, 10});
  ASSERT_FALSE(near.empty());
  for (const Point puff : near) EXPECT_TRUE(puff == (Point{5, 2}) || puff == (Point{9, 1}));
  EXPECT_TRUE(puffsAt({50, 50}).empty());
}

std::string TagsIn(std::string_view path) {
  BinaryFile file;
  std::string tags;
  if (!file.OpenBinaryFile(path, FileMode::kRead)) return tags;
  while (const auto header = ReadChunkHeader(file)) {
    tags += header->tag.Text() + ' ';
    if (!SkipChunk(file, *header)) break;
  }
  return tags;
}

// Without its logic object, whose record would follow.
TEST_F(Buildings, ItsSaveRecordComesBackAndItsFiresStopAtTheFirstGap) {
  Found(SpriteAction::kAlternate, nullptr);
  building_.frame = 1;
  building_.SetBuildingOverlayLayers({.solid = {SpriteAction::kAlternate, 0},
                                      .fading = {SpriteAction::kAlternate, 1},
                                      .level = 15,
                                      .step = -1});
  building_.Update(GetGameClock() + 1);
  building_.AddBuildingFireEffect(0);
  building_.AddBuildingFireEffect(2);

  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("Building.sav", FileMode::kReplace));
  ASSERT_TRUE(building_.WriteSaveRecord(file));
  ASSERT_TRUE(file.CloseBinaryFile());
  EXPECT_EQ(TagsIn("Building.sav"), "SDSB SBFR ");

  ASSERT_TRUE(file.OpenBinaryFile("Building.sav", FileMode::kRead));
  ASSERT_TRUE(EnterChunk(file, SavedBuildingDisplay::kTag));
  SavedBuildingDisplay saved;
  ASSERT_TRUE(file.ReadRecord(saved));
  EXPECT_EQ(saved.code, kKeep);
  EXPECT_EQ(saved.action, SpriteAction::kAlternate);
  EXPECT_EQ(saved.overlay.level, 14);
  EXPECT_EQ(saved.position, TileToWorldPixelCentre(kSite));

  BuildingMapObject restored;
  restored.Init({.code = saved.code, .action = SpriteAction::kStand, .frame = saved.frame});
  restored.RestoreBuildingDisplayState(saved);
  EXPECT_EQ(restored.action, SpriteAction::kAlternate);
  EXPECT_EQ(restored.frame, 1);
  restored.Destroy();
}

TEST_F(Buildings, ACollapseSavedHalfwayEndsAfterTheLoad) {
  Found(SpriteAction::kStand, &keep_);
  building_.Die();
  const int start = GetGameClock();
  for (int frame = 1; frame <= 10; ++frame) ASSERT_TRUE(building_.Update(start + frame));
  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("Building.sav", FileMode::kReplace));
  ASSERT_TRUE(building_.WriteSaveRecord(file));
  ASSERT_TRUE(file.CloseBinaryFile());
  ASSERT_TRUE(file.OpenBinaryFile("Building.sav", FileMode::kRead));
  ASSERT_TRUE(EnterChunk(file, SavedBuildingDisplay::kTag));
  SavedBuildingDisplay saved;
  ASSERT_TRUE(file.ReadRecord(saved));

  BuildingMapObject restored;
  restored.Init({.code = saved.code});
  restored.Place(TileToWorldPixelCentre({40, 40}), nullptr);  // Far from the view.
  restored.RestoreBuildingDisplayState(saved);
  EXPECT_TRUE(restored.IsInActiveList()) << "only the active list updates it out there";
  EXPECT_FALSE(restored.Update(start + 11)) << "so far off, its fade ends at once";
  restored.Destroy();
}

TEST_F(Buildings, DamagedSaveValuesFallBackToTheStartingOnes) {
  SavedBuildingDisplay saved{.code = kKeep, .frame = 9, .row = 40, .action = SpriteAction{77}};
  saved.cycle = {.running = true, .frameCount = 0};
  saved.overlay = {
      .solid = {SpriteAction{-9}, -3}, .fading = {SpriteAction{12}, 2}, .active = true};
  Found(SpriteAction::kStand, &keep_);
  building_.frame = saved.frame;
  building_.RestoreBuildingDisplayState(saved);
  EXPECT_EQ(building_.action, SpriteAction::kStand);
  EXPECT_EQ(building_.row, 0);
  EXPECT_EQ(building_.frame, 0);
  // Neither layer is drawn, and nothing divides by the frame count.
  EXPECT_TRUE(building_.Update(GetGameClock() + 5000));
  EXPECT_EQ(ShownColour(), 0);

  BuildingMapObject fireless;
  fireless.Init({.code = kKeep});
  fireless.RestoreBuildingFire({.slot = 3, .code = "EF01"_cc});
  fireless.RestoreBuildingFire({.slot = -1, .code = "EF01"_cc});
  EXPECT_TRUE(FiresOnTheMap().empty());
  fireless.Destroy();
}

TEST_F(Buildings, AShortWriteFailsTheSave) {
  Found(SpriteAction::kStand, nullptr);
  const FullDisk disk(100);
  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("Short.sav", FileMode::kReplace));
  EXPECT_FALSE(building_.WriteSaveRecord(file));
}

}  // namespace
}  // namespace kv
