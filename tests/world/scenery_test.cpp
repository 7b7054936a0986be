/*
 * Places scenery and items on a small map and checks which cells they take. Types made by
 * MakeScenery are registered in the Scenery fixture, Place turns a code and a tile into a marked
 * feature, and At reads back who holds a cell. The later tests cover features that take no room,
 * items in and out of battle, and selection.
 */
#include <gtest/gtest.h>

#include "battle/battle_world.h"
#include "data/types/scenery_type.h"
#include "sprites/objects/placed_item_map_object.h"
#include "sprites/objects/scenery_map_object.h"
#include "support/bare_world.h"
#include "support/test_types.h"

namespace kv {
namespace {

// A set bit in the mask leaves that cell of the top row open, and the lowest bit is the leftmost
// cell. With the default of 0 the whole rectangle is taken.
SceneryType MakeScenery(FourCc code, int width, int height, std::uint16_t firstRowMask = 0) {
  SceneryType type{.code = code, .footprint = {.width = width, .height = height}};
  type.footprint.rowMasks[0] = firstRowMask;
  return type;
}

class Scenery : public testing::Test {
 protected:
  Scenery() {
    types.AddScenery(MakeScenery("FPBX"_cc, 3, 2, 0b010));  // Open in the middle of its top row.
    types.AddScenery(MakeScenery("FRBX"_cc, 1, 3));
    types.AddScenery(MakeScenery("FSHX"_cc, 4, 1));
    SceneryType flat = MakeScenery("FPXX"_cc, 2, 2);
    flat.nonBlocking = flat.flat = true;
    types.AddScenery(flat);
  }

  // Pictures and features live on the heap, so the returned reference stays good when a later call
  // makes the vectors grow.
  SceneryLogicObject& Place(FourCc code, Cell tile) {
    auto& picture = pictures.emplace_back(std::make_unique<SceneryMapObject>());
    picture->code = code;
    picture->tile = tile;
    auto& scenery = *features.emplace_back(std::make_unique<SceneryLogicObject>());
    scenery.InitFromRecord(kNeutralPlayer, *picture);
    scenery.MarkFootprint();
    return scenery;
  }

  const LogicObjectBase* At(Cell cell) const { return ThePathGrid().GetPathCell(cell).occupant; }

  // Members are destroyed from the last to the first, so the features go before their pictures,
  // the world and the types.
  TestTypes types;
  BareWorld world{16};
  std::vector<std::unique_ptr<SceneryMapObject>> pictures;
  std::vector<std::unique_ptr<SceneryLogicObject>> features;
};

TEST_F(Scenery, TheFootprintHangsBelowItsTileAndLeavesMaskedCellsOpen) {
  const SceneryLogicObject& tree = Place("FPBX"_cc, {5, 5});
  // A footprint three wide is centred on its tile, here columns 4 to 6, and grows downwards, here
  // rows 5 and 6. Row 4 above and row 7 below stay free.
  EXPECT_EQ(At({4, 5}), &tree);
  EXPECT_EQ(At({5, 5}), nullptr);  // Masked.
  EXPECT_EQ(At({6, 5}), &tree);
  for (const int x : {4, 5, 6}) EXPECT_EQ(At({x, 6}), &tree);
  EXPECT_EQ(At({5, 4}), nullptr);
  EXPECT_EQ(At({5, 7}), nullptr);
  EXPECT_EQ(tree.GetSightHeight(), 6);
  EXPECT_FALSE(tree.CanBeTargetedBy(0));
}

TEST_F(Scenery, TheFootprintStopsAtTheMapsEdges) {
  const SceneryLogicObject& rock = Place("FRBX"_cc, {3, 0});
  for (const int y : {0, 1, 2}) EXPECT_EQ(At({3, y}), &rock);
  EXPECT_EQ(rock.GetSightHeight(), 4);

  const SceneryLogicObject& hedge = Place("FSHX"_cc, {15, 8});  // Reaches from 14 to 17.
  EXPECT_EQ(At({14, 8}), &hedge);
  EXPECT_EQ(At({15, 8}), &hedge);
  EXPECT_EQ(hedge.GetSightHeight(), 5);

  const SceneryLogicObject& low = Place("FRBX"_cc, {9, 14});  // Two of its rows are off the map.
  EXPECT_EQ(At({9, 14}), &low);
  EXPECT_EQ(At({9, 15}), &low);
}

TEST_F(Scenery, ACellKeepsTheOccupantThatItHas) {
  // The unit stands on the tree's lower left cell before the tree arrives, and marking the tree
  // must not take that cell over.
  auto& unit = world.Add<UnitLogicObject>({4, 6, 1, 1}, 0);
  Place("FPBX"_cc, {5, 5});
  EXPECT_EQ(At({4, 6}), &unit);
}

TEST_F(Scenery, FlatFeaturesTakeNoRoom) {
  const SceneryLogicObject& moss = Place("FPXX"_cc, {8, 8});
  EXPECT_EQ(At({8, 8}), nullptr);
  EXPECT_TRUE(moss.TestFeatureTypeFlags());
  EXPECT_EQ(moss.GetSightHeight(), 0);
  EXPECT_EQ(Place("ZZZZ"_cc, {2, 12}).GetSceneryTypeIndex(), 0);  // Unknown: the first type.
}

TEST_F(Scenery, TreasureAlwaysBlocksAndAChestOnlyInTheEditor) {
  // The mode is shared state, so it is noted here and put back after the last case.
  const bool wasBattle = IsBattleMode();
  PlacedItemMapObject picture;
  struct Case {
    bool treasure;
    bool battle;
    bool blocks;
  };
  // Each case gets a column of its own, from 2 to 4.
  int x = 2;
  for (const Case& test :
       {Case{true, true, true}, Case{false, true, false}, Case{false, false, true}}) {
    SetBattleMode(test.battle);
    PlacedItemLogicObject item;
    ASSERT_TRUE(
        item.InitFromRecord({.isTreasure = test.treasure, .cell = {x, 3}}, picture, kNoObject));
    item.MarkFootprint();
    EXPECT_EQ(At({x, 3}) == &item, test.blocks) << x;
    EXPECT_EQ(item.GetObjectOwner(), kNeutralPlayer);
    // The item dies at the end of this turn of the loop, so its cell is given up first and the
    // grid keeps no pointer to it.
    ThePathGrid().Vacate({x, 3}, item);
    ++x;
  }
  SetBattleMode(wasBattle);
}

TEST_F(Scenery, SelectingAFeatureMakesItTheSelection) {
  SceneryLogicObject& tree = Place("FPBX"_cc, {5, 5});
  EXPECT_TRUE(tree.Select(Voice::kSilent));
  EXPECT_EQ(TheObjectManager().GetSelectionHead(), &tree);
  // Deselecting the one selected feature must also empty the list's head, not just clear the
  // feature's own mark.
  tree.Deselect();
  EXPECT_FALSE(tree.IsObjectSelected());
  EXPECT_EQ(TheObjectManager().GetSelectionHead(), nullptr);
}

}  // namespace
}  // namespace kv
