/*
 * Places bare map objects on a 64-tile map and checks what follows from it: their rectangles,
 * their order in the grid's row lists, the effects they carry and what is saved of those. `Prop`
 * is the smallest object that can be placed, and `IdsInRow` reads a row back as ids, in list
 * order. The expected ids count on numbering that starts at 0 in each test.
 */
#include "sprites/objects/map_object.h"

#include <gtest/gtest.h>

#include "core/files/binary_file.h"
#include "scenario/chunk.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/object_grid.h"
#include "sprites/objects/saved_map_objects.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"

namespace kv {
namespace {

// Draws nothing, since only placing and bookkeeping are tested. Sprite 0 is the fixture's one
// graphic, whose hotspot and size give the expected rectangles. The using lines open two members
// of the base class to the tests.
class Prop final : public MapObjectBase {
 public:
  explicit Prop(int givenId = kNextDisplayId) : MapObjectBase(MapObjectKind::kDecoration) {
    Init({.code = "AAAA"_cc, .id = givenId});
    spriteIndex = 0;
  }
  void Draw(const Rect&) override {}

  using MapObjectBase::GetDisplayMarks;
  using MapObjectBase::WriteAttachedEffects;
};

class MapObjects : public testing::Test {
 protected:
  MapObjects() { Component<ObjectGrid>::Create(64); }
  ~MapObjects() override { Component<ObjectGrid>::Destroy(); }

  static std::vector<int> IdsInRow(int row) {
    std::vector<int> ids;
    TheObjectGrid().ForEachObjectInRow(row, [&](MapObjectBase& each) { ids.push_back(each.id); });
    return ids;
  }

  DisplayBench bench_;
  TestMapView view_;
  TestSprites sprites_{
      {{"AAAA"_cc,
        {{.header = {.hotspot = {10, 30}, .frameSize = {20, 40}, .centreOffset = {0, 12}}}}}}};
};

TEST_F(MapObjects, AGivenIdStillUsesUpANumber) {
  EXPECT_EQ(Prop().id, 0);
  EXPECT_EQ(Prop(77).id, 77);
  // The object with id 77 used up number 1, so the next one gets 2.
  EXPECT_EQ(Prop().id, 2);
}

TEST_F(MapObjects, PlacingMeasuresThePictureAndListsItOnce) {
  Prop prop;
  prop.PlaceAtTileCentre({1, 1}, nullptr);
  prop.PlaceAtTileCentre({10, 5}, nullptr);
  // The centre of tile (10, 5) is (336, 132). Less the hotspot of (10, 30) that gives the corner
  // (326, 102), and less the centre offset of 12 the draw point's 120.
  EXPECT_EQ(prop.bounds, (Rect{326, 102, 20, 40}));
  EXPECT_EQ(prop.screenRect, prop.bounds);
  EXPECT_EQ(prop.GetUnitDrawPoint(), (Point{336, 120}));
  // The second placing has to take the object out of row 1, or it would be listed twice.
  EXPECT_TRUE(IdsInRow(1).empty());
  EXPECT_EQ(IdsInRow(5), std::vector{0});
}

TEST_F(MapObjects, TilesOffTheMapAreListedAtItsEdge) {
  Prop prop;
  prop.Place({9000, -500}, nullptr);
  EXPECT_EQ(prop.tile, (Cell{63, 0}));
  prop.SetDisplayTile({-3, 500});
  EXPECT_EQ(prop.tile, (Cell{0, 63}));
  // Only the tile is held to the map; the position keeps the pixels it was given.
  EXPECT_EQ(prop.position, (Point{9000, -500}));
  EXPECT_EQ(IdsInRow(63), std::vector{0});
}

TEST_F(MapObjects, RowsStaySortedWithTheNewestOfAColumnFirst) {
  std::array<Prop, 4> props{Prop(), Prop(), Prop(), Prop()};
  for (int i = 0; const int column : {5, 9, 5, 2}) props[i++].SetDisplayTile({column, 3});
  // Ids 0 to 3 stand in columns 5, 9, 5 and 2. Sorted by column that is 3, then 2 before 0 because
  // it came to column 5 later, then 1.
  EXPECT_EQ(IdsInRow(3), (std::vector{3, 2, 0, 1}));
  props[1].RemoveFromWorldRows();
  props[3].SetDisplayTile({20, 3});
  EXPECT_EQ(IdsInRow(3), (std::vector{2, 0, 3}));
}

TEST_F(MapObjects, EffectsFollowTheirCarrierAndRunOutWhenItLeaves) {
  Prop carrier;
  EffectMapObject effect;
  effect.id = 50;
  carrier.PlaceAtTileCentre({4, 4}, nullptr);
  effect.Place(carrier.position + Point{0, -5}, nullptr);
  // The effect is put one row below its carrier, after `Place`, which sets the tile itself. The
  // move to row 7 must then list it in row 8, so the distance in tiles is kept as well as the one
  // in pixels.
  effect.SetDisplayTile({4, 5});
  carrier.AttachEffectToObject(effect);
  TheObjectGrid().AddObjectToActiveList(carrier);

  carrier.MoveDisplayToTile({6, 7});
  EXPECT_EQ(effect.position, carrier.position + (Point{0, -5}));
  EXPECT_EQ(IdsInRow(8), std::vector{50});

  carrier.RemoveFromWorld();
  EXPECT_TRUE(effect.IsOneShot());
  // Leaving the world has already detached the effect, so there is nothing left to detach.
  EXPECT_FALSE(carrier.DetachEffectFromObject(effect));
  EXPECT_FALSE(carrier.IsInRowList() || carrier.IsInActiveList());
}

TEST_F(MapObjects, ADepartingEffectIsForgottenByItsCarrier) {
  Prop carrier;
  EffectMapObject effect;
  carrier.PlaceAtTileCentre({4, 4}, nullptr);
  carrier.AttachEffectToObject(effect);
  // The carrier was never added to the active list here, so the effect must be forgotten without
  // its help.
  TheObjectGrid().DetachObjectReferences(effect);
  EXPECT_TRUE(carrier.AttachedEffects().empty());
}

TEST_F(MapObjects, TheLongerPaletteOverrideStaysUntilItIsLifted) {
  Prop prop;
  prop.SetObjectPaletteOverride(LightingPalette::kFlash, 500);
  // This one would end sooner than the flash, so it is ignored. Passing no palette lifts the
  // override whatever its time.
  prop.SetObjectPaletteOverride(LightingPalette::kNight, 499);
  EXPECT_EQ(prop.GetDisplayMarks().paletteOverride, 2);
  prop.SetObjectPaletteOverride(std::nullopt, 0);
  EXPECT_EQ(prop.GetDisplayMarks().paletteOverride, DisplayMarks::kNoOverride);
}

TEST_F(MapObjects, OnlyLoopingEffectsAreSavedEachBeforeItsEmitter) {
  Prop carrier;
  EffectMapObject plain;
  EffectMapObject finished;
  EffectMapObject emitting;
  finished.MarkEffectFinished();
  emitting.SetEffectAnimationBlock({});
  for (auto* effect : {&plain, &finished, &emitting}) carrier.AttachEffectToObject(*effect);

  BinaryFile file;
  // No file is open yet, so writing has to report failure.
  EXPECT_FALSE(carrier.WriteAttachedEffects(file));
  ASSERT_TRUE(file.OpenBinaryFile("Effects.dat", FileMode::kReplace));
  ASSERT_TRUE(carrier.WriteAttachedEffects(file));
  ASSERT_TRUE(file.CloseBinaryFile() && file.OpenBinaryFile("Effects.dat", FileMode::kRead));
  std::string tags;
  while (const auto header = ReadChunkHeader(file)) {
    tags += header->tag.Text() + ' ';
    ASSERT_TRUE(SkipChunk(file, *header));
  }
  // The effect attached last is written first: the emitting one with its emitter, then the plain
  // one. The finished one leaves no chunk.
  EXPECT_EQ(tags, "SDIE SEMC SDIE ");
}

}  // namespace
}  // namespace kv
