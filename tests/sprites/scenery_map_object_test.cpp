/*
 * Draws scenery and placed items on a test screen, where each graphic has colours of its own, so
 * that one pixel tells which frame was drawn, or 0 if none was. Frames depend on the clock and the
 * ambient animation option, visibility on battle mode, and the item's digit also on the chest it
 * is placed with. The last test writes items to disk, once with room and once without.
 */
#include "sprites/objects/scenery_map_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_world.h"
#include "core/files/binary_file.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "scenario/chunk.h"
#include "sprites/object_grid.h"
#include "sprites/objects/placed_item_map_object.h"
#include "sprites/objects/saved_map_objects.h"
#include "support/full_disk.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "support/test_types.h"
#include "world/objects/scenery.h"

namespace kv {
namespace {

constexpr Size kCell{4, 4};

// One row of frames, frame f in colour first + f.
TestGraphic Strip(FourCc tag, int frames, int first, SpriteCategory category) {
  // Codes go in row by row, so each row runs through all frames before the next begins. Three
  // frames from colour 10 give rows of 10 10 10 10 11 11 11 11 12 12 12 12.
  IndexedPicture picture{{kCell.width * frames, kCell.height}, {}};
  for (int y = 0; y < kCell.height; ++y) {
    for (int f = 0; f < frames; ++f) {
      picture.codes.insert(picture.codes.end(), kCell.width, static_cast<std::uint8_t>(first + f));
    }
  }
  return {tag,
          {{.header = {.frameCount = frames, .hotspot = {2, 3}, .frameSize = kCell},
            .sheet = MakeSheet(picture)}},
          category};
}

class Scenery : public testing::Test {
 protected:
  Scenery() {
    types_.AddScenery({.code = "FOAK"_cc});
    types_.AddScenery({.code = "FISL"_cc});
    Component<ObjectGrid>::Create(64);
    SetGameClock(1000);
  }
  ~Scenery() override {
    Component<ObjectGrid>::Destroy();
    // Options and battle mode outlive the fixture, so they are reset here; otherwise a test that
    // switches animation off would affect later ones.
    TheOptions() = {};
    SetBattleMode(false);
  }

  // Clears the screen, draws the object alone and reads one pixel. The object's map position
  // serves as the screen point, which holds only while the view stands at its origin.
  static int ColourAt(MapObjectBase& object, Point offset = {}) {
    FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), 0);
    object.Draw(Rect::At({}, TheMapView().GetViewRect().Extent()));
    return TestDisplay::PixelAt(kScreen, object.position + offset);
  }

  DisplayBench bench_;
  TestMapView view_;
  TestTypes types_;
  TestSprites sprites_{{Strip("FOAK"_cc, 3, 10, SpriteCategory::kScenery),
                        Strip("FISL"_cc, 1, 20, SpriteCategory::kScenery),
                        Strip("ICHS"_cc, 1, 30, SpriteCategory::kInterface),
                        Strip("ERNX"_cc, 6, 40, SpriteCategory::kInterface)}};
};

TEST_F(Scenery, ItCyclesItsFramesOnlyWithAmbientAnimation) {
  SceneryMapObject oak;
  oak.Init({.code = "FOAK"_cc});
  oak.PlaceAtTileCentre({4, 4}, nullptr);
  std::vector<int> colours;
  // Updates come at 1050, 1151, 1252 and 1353. The first keeps frame 0, each later one moves on a
  // frame, and the fourth wraps round to colour 10.
  for (int now = 1050; now <= 1450; now += 101) {
    oak.Update(now);
    colours.push_back(ColourAt(oak));
  }
  EXPECT_EQ(colours, (std::vector{10, 11, 12, 10}));

  TheOptions().ambientAnimation = false;
  // The oak shows frame 0 again by now, so colour 10 means that even this long wait did not
  // advance it.
  oak.Update(5000);
  EXPECT_EQ(ColourAt(oak), 10);
}

TEST_F(Scenery, AnIslandCodeIsHiddenInBattleButNotInTheEditor) {
  for (const bool battle : {false, true}) {
    SetBattleMode(battle);
    SceneryMapObject island;
    island.Init({.code = "FISL"_cc});
    island.PlaceAtTileCentre({4, 4}, nullptr);
    EXPECT_EQ(ColourAt(island), battle ? 0 : 20) << battle;
  }
}

TEST_F(Scenery, TheEditorShowsHowManyItemsAChestHolds) {
  PlacedItemLogicObject chest;
  chest.data.count = 2;
  // The count is drawn away from the item itself, at this offset from its position. Its strip
  // starts at colour 40, so a count of 2 picks frame 2 and reads 42.
  const Point digit{-20, -30};
  const struct {
    bool battle;
    bool treasure;
    int shown;
  } cases[] = {{false, false, 42}, {false, true, 0}, {true, false, 0}};
  // Only a plain chest outside battle shows its count, while the item's own colour 30 must appear
  // in each case. The chest outlives every item that is given a pointer to it.
  for (const auto& [battle, treasure, shown] : cases) {
    SetBattleMode(battle);
    chest.data.isTreasure = treasure;
    PlacedItemMapObject item;
    item.Init({.code = "ICHS"_cc});
    item.PlaceAtTileCentre({6, 6}, &chest);
    EXPECT_EQ(ColourAt(item), 30);
    EXPECT_EQ(ColourAt(item, digit), shown) << battle << treasure;
    item.Destroy();
  }
}

TEST_F(Scenery, AnItemsSaveRecordHoldsItsContentsAndAShortOneFails) {
  PlacedItemLogicObject chest;
  chest.data.count = 3;
  PlacedItemMapObject item;
  item.Init({.code = "ICHS"_cc, .id = 71});
  item.PlaceAtTileCentre({6, 6}, &chest);

  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("Item.sav", FileMode::kReplace));
  ASSERT_TRUE(item.WriteSaveRecord(file));
  ASSERT_TRUE(file.CloseBinaryFile() && file.OpenBinaryFile("Item.sav", FileMode::kRead));
  const auto header = ReadChunkHeader(file);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->tag, SavedPlacedItem::kTag);
  EXPECT_EQ(header->length, 128u);
  SavedPlacedItem saved;
  ASSERT_TRUE(file.ReadRecord(saved));
  // The count comes from the chest passed at placing and the id from Init, so the record joins
  // both sources.
  EXPECT_EQ(saved.contents.count, 3);
  EXPECT_EQ(saved.marks.id, 71);
  ASSERT_TRUE(file.CloseBinaryFile());

  SceneryMapObject oak;
  oak.Init({.code = "FOAK"_cc});
  // The limit is set only after the first file is finished. Room for 60 is enough for the oak's
  // record but not for the item's, whose contents alone take 128 bytes, and WriteSaveRecord must
  // report that.
  const FullDisk disk(60);
  ASSERT_TRUE(file.OpenBinaryFile("Short.sav", FileMode::kReplace));
  EXPECT_TRUE(oak.WriteSaveRecord(file));
  EXPECT_FALSE(item.WriteSaveRecord(file));
  item.Destroy();
}

}  // namespace
}  // namespace kv
