/*
 * Checks how the object grid lists, updates, draws, searches and saves the objects on the map. The
 * fixture creates a fresh grid for each test, and objects enter its rows when they are placed on a
 * tile. Prop takes the part of a real object where a test must know the order of drawing or the
 * number of updates; units, scenery and buildings are used where kind, owner or partner matters. A
 * test typically places a few objects, calls the grid and compares ids or pointers. Time moves
 * only when a test sets the game clock.
 */
#include "sprites/object_grid.h"

#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/files/binary_file.h"
#include "core/game_clock.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/objects/scenery_map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "support/full_disk.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "support/test_types.h"
#include "world/buildings/building.h"
#include "world/objects/display_pools.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr FourCc kWalker = "AUTW"_cc;
constexpr FourCc kFlash = "EFLS"_cc;
constexpr FourCc kTree = "FTTR"_cc;  // The first scenery type, which thins where it is dense.

// Something that keeps count of what the grid does with it.
class Prop final : public MapObjectBase {
 public:
  // drawn is a list shared between props and owned by the test; a null one turns the record off.
  explicit Prop(std::vector<int>* drawn = nullptr, MapObjectKind kind = MapObjectKind::kDecoration)
      : MapObjectBase(kind), drawn_(drawn) {
    Init({.code = "AAAA"_cc});
  }
  void Draw(const Rect&) override {
    if (drawn_ != nullptr) drawn_->push_back(id);
  }
  bool Update(int) override {
    ++updates;
    return true;
  }
  int DepthKey() override { return key.value_or(position.y); }
  // Big enough for every clip and every pick.
  void ComputeScreenRect() override {
    screenRect = bounds = Rect{position.x - 8, position.y - 8, 16, 16};
  }

  std::optional<int> key;
  int updates = 0;

 private:
  std::vector<int>* drawn_;
};

class Grid : public testing::Test {
 protected:
  explicit Grid(Size screen = {800, 600}) : view_(64, {}, {}, screen) {
    ArmyType walker = MakeArmyType(kWalker);
    walker.walkWeights.fill(1);
    types_.AddArmy(walker);
    types_.AddScenery({.code = kTree});
    Component<ObjectGrid>::Create(64);
    SetGameClock(1000);
  }
  // The grid goes in this body, before props_, units_ and partners_ are destroyed as members, so
  // those objects outlive it.
  ~Grid() override {
    Component<ObjectGrid>::Destroy();
    DestroyDisplayPools();
  }

  Prop& AddProp(Cell cell, std::vector<int>* drawn = nullptr) {
    Prop& prop = *props_.emplace_back(std::make_unique<Prop>(drawn));
    prop.PlaceAtTileCentre(cell, nullptr);
    prop.bounds = prop.screenRect;
    return prop;
  }

  UnitMapObject& AddUnit(Cell cell, PlayerId owner) {
    auto& unit = *units_.emplace_back(std::make_unique<UnitMapObject>());
    unit.Init({.code = kWalker});
    // A bare partner, with hit points and an owner but without InitFromRecord: enough for the
    // searches, which ask whose the unit is.
    auto& logic = *partners_.emplace_back(std::make_unique<UnitLogicObject>());
    logic.record.hitPoints = 10;
    logic.SetObjectOwner(owner);
    unit.PlaceAtTileCentre(cell, &logic);
    return unit;
  }

  static std::vector<int> IdsInRow(int row) {
    std::vector<int> ids;
    TheObjectGrid().ForEachObjectInRow(row, [&](MapObjectBase& each) { ids.push_back(each.id); });
    return ids;
  }

  // Every object is listed once, in the row of its tile, and the rows run west to east.
  static void ExpectRowsInOrder(int objectCount) {
    int listed = 0;
    for (int row = 0; row < TheObjectGrid().GetObjectGridRowCount(); ++row) {
      // Starts left of the map so that the first object passes. Equal columns are allowed, as
      // objects may share a tile.
      int column = -1;
      TheObjectGrid().ForEachObjectInRow(row, [&](MapObjectBase& object) {
        EXPECT_EQ(object.tile.y, row);
        EXPECT_GE(object.tile.x, column);
        column = object.tile.x;
        ++listed;
      });
    }
    // Catches an object that was lost from the rows or is listed twice, which the order alone
    // would not show.
    EXPECT_EQ(listed, objectCount);
  }

  DisplayBench bench_;
  TestTypes types_;
  TestMapView view_;
  TestSprites sprites_{{{kWalker,
                         {{SpriteAction::kStand, {.frameCount = 1, .frameSize = {4, 4}}},
                          {SpriteAction::kWalk, {.frameCount = 8, .frameSize = {4, 4}}}}},
                        {kFlash,
                         {{SpriteAction::kStand, {.frameCount = 2, .frameSize = {4, 4}}}},
                         SpriteCategory::kEffect}}};
  std::vector<std::unique_ptr<Prop>> props_;
  std::vector<std::unique_ptr<UnitMapObject>> units_;
  std::vector<std::unique_ptr<UnitLogicObject>> partners_;
};

TEST_F(Grid, RowsStaySortedAsUnitsWalkAbout) {
  for (int i = 0; i < 12; ++i) AddUnit({10 + i % 4, 10 + i / 4}, 0);
  for (int frame = 0; frame < 400; ++frame) {
    for (auto& unit : units_) {
      if (unit->animating) continue;
      // One die of three less 2 gives -1, 0 or 1, so a unit steps to a neighbouring tile or stays.
      // One that is still in the middle of a step is left alone until it arrives.
      const Cell step{RollDice(1, 3, -2), RollDice(1, 3, -2)};
      unit->StepUnitMovement(unit->tile + step);
    }
    SetGameClock(GetGameClock() + 25);
    TheObjectGrid().UpdateObjectGrid();
    ExpectRowsInOrder(static_cast<int>(units_.size()));
    if (HasFailure()) return;
  }
}

TEST_F(Grid, ObjectsAreDrawnByDepthThenUpperRowsAndEasternColumnsFirst) {
  std::vector<int> drawn;
  Prop& west = AddProp({2, 3}, &drawn);
  Prop& east = AddProp({5, 3}, &drawn);
  Prop& upper = AddProp({9, 2}, &drawn);
  Prop& front = AddProp({1, 1}, &drawn);
  // Three equal keys leave the tie to the tiles: row 2 comes before row 3, and in row 3 column 5
  // before column 2. front lies in the topmost row, and yet its key of 500 puts it last.
  for (Prop* prop : {&west, &east, &upper}) prop->key = 100;
  front.key = 500;
  TheObjectGrid().DrawObjectGridRows({});
  EXPECT_EQ(drawn, (std::vector{upper.id, east.id, west.id, front.id}));
}

TEST_F(Grid, ADrawStopsWhenItsListIsFull) {
  std::vector<int> drawn;
  // Many on every tile of the view's upper rows.
  for (int i = 0; i < ObjectGrid::kMaxDrawnObjects + 60; ++i)
    AddProp({i % 25, i / 25 % 14}, &drawn);
  // The props fill 25 columns by 14 rows and then begin again at the first tile. Prop 24 stands at
  // {24, 0}, the eastern end of the top row; prop 374 shares its tile but comes later.
  TheObjectGrid().DrawObjectGridRows({});
  ASSERT_EQ(std::ssize(drawn), ObjectGrid::kMaxDrawnObjects);
  EXPECT_EQ(drawn.front(), 24) << "the top row first, from its eastern end";
}

class WideGrid : public Grid {
 protected:
  WideGrid() : Grid({1600, 1200}) {}
};

TEST_F(WideGrid, AWoodThatFillsTheWidestViewIsDrawnWhole) {
  std::vector<int> drawn;
  const CellRect tiles = TheMapView().GetViewTiles();
  for (int y = 0; y < tiles.height; ++y) {
    for (int x = 0; x < tiles.width; ++x) AddProp({x, y}, &drawn);
  }
  // Guards the test itself: with a smaller view the last check could pass without putting the size
  // of the draw list to use.
  ASSERT_GE(tiles.width * tiles.height, 2000) << "the view is the widest one";
  TheObjectGrid().DrawObjectGridRows({});
  EXPECT_EQ(std::ssize(drawn), tiles.width * tiles.height);
}

TEST_F(Grid, UnseenObjectsAreNotDrawnUnlessRemembered) {
  std::vector<int> drawn;
  Prop& unseen = AddProp({2, 2}, &drawn);
  Prop& remembered = AddProp({3, 2}, &drawn);
  unseen.visible = remembered.visible = false;
  remembered.shownRegardlessOfFog = true;
  TheObjectGrid().DrawObjectGridRows({});
  EXPECT_EQ(drawn, std::vector{remembered.id});
}

TEST_F(Grid, ALeavingObjectRestartsTheWalkOfTheActiveList) {
  Prop& first = AddProp({40, 40});
  // A one-shot effect whose time is over, which leaves at its first update.
  EffectMapObject* leaving = AllocVisualEffectObject({.code = kFlash}, /*playOnce=*/true);
  ASSERT_NE(leaving, nullptr);
  leaving->PlaceAtTileCentre({41, 40}, nullptr);
  Prop& last = AddProp({42, 40});
  // The last one added is walked first. So first is updated, leaving goes, the walk begins again
  // with first, and last gets its only turn: two updates against one.
  for (MapObjectBase* object : std::initializer_list<MapObjectBase*>{&last, leaving, &first}) {
    TheObjectGrid().AddObjectToActiveList(*object);
  }
  SetGameClock(GetGameClock() + 100'000);
  TheObjectGrid().UpdateObjectGrid();
  EXPECT_EQ(first.updates, 2);
  EXPECT_EQ(last.updates, 1);
  EXPECT_FALSE(leaving->IsInRowList() || leaving->IsInActiveList());
}

TEST_F(Grid, ObjectsNearTheViewAreUpdatedAndFarOnesAreNot) {
  // Neither prop is put in the active list, so the place on the map alone decides.
  Prop& near = AddProp({10, 10});
  Prop& far = AddProp({60, 60});
  TheObjectGrid().UpdateObjectGrid();
  EXPECT_EQ(near.updates, 1);
  EXPECT_EQ(far.updates, 0);
}

TEST_F(Grid, PicksFollowTheirKindAndOwnerBits) {
  UnitMapObject& own = AddUnit({3, 3}, 0);
  UnitMapObject& enemy = AddUnit({4, 3}, 1);
  Prop& prop = AddProp({3, 4});
  const Rect all{0, 0, 400, 300};
  // A unit needs both a kind bit and an owner bit: 0x0001 alone finds none, 0x0100 adds the own
  // unit and 0x0400 the enemy. Ids are sorted, as the order of a pick is not tested here.
  const auto picked = [&](std::uint32_t bits) {
    std::vector<int> ids;
    for (const MapObjectBase* object :
         TheObjectGrid().PickObjectsInScreenRect(all, PickFlags::FromBits(bits), 100)) {
      ids.push_back(object->id);
    }
    std::ranges::sort(ids);
    return ids;
  };
  EXPECT_EQ(picked(0x0001), std::vector<int>{}) << "no owner bit takes no unit";
  EXPECT_EQ(picked(0x0101), std::vector{own.id});
  EXPECT_EQ(picked(0x0501), (std::vector{own.id, enemy.id}));
  EXPECT_EQ(picked(0x0010), std::vector{prop.id});
  EXPECT_EQ(picked(0x007F | 0x0100), std::vector<int>{}) << "all kinds count as neutral";
  EXPECT_EQ(picked(0x007F | 0x0700), (std::vector{own.id, enemy.id, prop.id}));
}

TEST_F(Grid, ASinglePickTakesTheNearestToTheMiddle) {
  AddUnit({3, 3}, 0);
  // Neither the first nor the last in its row, so a pick that merely took an end of the row would
  // fail.
  UnitMapObject& middle = AddUnit({5, 3}, 0);
  AddUnit({7, 3}, 0);
  const Point centre = middle.bounds.Centre();
  const auto picked = TheObjectGrid().PickObjectsInScreenRect(
      Rect{centre.x - 100, centre.y - 20, 200, 40}, PickFlags{Pick::kUnits, Pick::kOwn}, 1);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked.front(), &middle);
}

TEST_F(Grid, APointTakesOnlyWhatItTouchesAndHasAPartner) {
  UnitMapObject& unit = AddUnit({3, 3}, 0);
  Prop& prop = AddProp({5, 3});
  const auto at = [&](Point world) {
    return TheObjectGrid().FindObjectsAtScreenPoint(world, PickFlags::FromBits(0x07FF), 1);
  };
  EXPECT_EQ(at(unit.bounds.TopLeft()), std::vector<MapObjectBase*>{&unit});
  // The right edge is outside: a point at the left edge plus the full width no longer touches.
  EXPECT_TRUE(at(unit.bounds.TopLeft() + Point{unit.bounds.width, 0}).empty());
  EXPECT_TRUE(at(prop.position).empty()) << "a decoration has no partner";
  EXPECT_EQ(TheObjectGrid().FindObjectUnderScreenPoint(prop.position), &prop);
}

TEST_F(Grid, TileSearchesStayOnTheMap) {
  Prop& prop = AddProp({0, 5});
  EXPECT_EQ(TheObjectGrid().FindObjectAtTile({0, 5}), &prop);
  // One cell beyond each side; 64 is the first column and row off a map of 64.
  for (const Cell outside : {Cell{-1, 5}, Cell{64, 5}, Cell{0, 64}, Cell{0, -1}}) {
    EXPECT_EQ(TheObjectGrid().FindObjectAtTile(outside), nullptr);
  }
  // A negative radius sets no limit. With 10 the prop, 60 columns away, is out of reach.
  EXPECT_EQ(TheObjectGrid().FindNearestObjectWithCode("AAAA"_cc, {60, 60}, -5), &prop);
  EXPECT_EQ(TheObjectGrid().FindNearestObjectWithCode("AAAA"_cc, {60, 60}, 10), nullptr);
}

TEST_F(Grid, APlayersUnitsAreListedNearestFirst) {
  UnitMapObject& far = AddUnit({20, 20}, 0);
  UnitMapObject& near = AddUnit({11, 10}, 0);
  UnitMapObject& middle = AddUnit({14, 10}, 0);
  AddUnit({10, 11}, 1);
  const auto listed = TheObjectGrid().ListObjectsForPlayer(0, {.near = Cell{10, 10}});
  EXPECT_EQ(listed, (std::vector{&near, &middle, &far}));
  // A maximum of 0 still gives one object, the nearest.
  const auto one = TheObjectGrid().ListObjectsForPlayer(0, {.maximum = 0, .near = Cell{10, 10}});
  EXPECT_EQ(one, std::vector{&near});
}

TEST_F(Grid, FogFlagsAreRefreshedOnEveryFourthCall) {
  Component<FogOfWar>::Create(true, false);
  Prop& prop = AddProp({30, 30});
  const CellRect map{0, 0, 64, 64};
  std::vector<bool> seen;
  for (int call = 0; call < 6; ++call) {
    // Set again before each call, since a call that does its work under this fog turns it false.
    // So false marks the calls that worked, the first and the fifth.
    prop.visible = true;
    TheObjectGrid().RefreshObjectFogFlags(map);
    seen.push_back(prop.visible);
  }
  EXPECT_EQ(seen, (std::vector{false, true, true, true, false, true}));
  Component<FogOfWar>::Destroy();
}

TEST_F(Grid, TheExplorationPassWorksOnItsFirstCallAndThenOnEveryFifth) {
  Component<FogOfWar>::Create(false, true);
  Prop& prop = AddProp({30, 30});
  std::vector<bool> seen;
  for (int call = 0; call < 6; ++call) {
    // The other way round from the fog test: a working pass sets it to true, here on the first and
    // the last of the six calls.
    prop.visible = false;
    TheObjectGrid().RevealVisionForObjects();
    seen.push_back(prop.visible);
  }
  EXPECT_EQ(seen, (std::vector{true, false, false, false, false, true}));
  Component<FogOfWar>::Destroy();
}

TEST_F(Grid, DenseThicketsAreThinnedAndLoneTreesAreNot) {
  std::vector<std::unique_ptr<SceneryMapObject>> trees;
  const auto plant = [&](Cell cell) -> SceneryMapObject& {
    auto& tree = *trees.emplace_back(std::make_unique<SceneryMapObject>());
    tree.code = kTree;
    tree.PlaceAtTileCentre(cell, nullptr);
    return tree;
  };
  SceneryMapObject& left = plant({10, 10});
  SceneryMapObject& right = plant({11, 10});
  // Every tree of this block but those of its lowest rows and left edge has four neighbours or
  // more below and to the left of it, and so is thinned whatever the dice say.
  for (int y = 20; y < 24; ++y) {
    for (int x = 20; x < 24; ++x) plant({x, y});
  }
  TheObjectGrid().ThinDenseScenery();
  EXPECT_FALSE(left.thinned || right.thinned);
  // {22, 20} has {21, 20} on its left and {21, 21}, {22, 21} and {23, 21} below, four in all. {20,
  // 23} has none on those sides, as it is the lower left corner.
  EXPECT_TRUE(static_cast<SceneryMapObject*>(TheObjectGrid().FindObjectAtTile({22, 20}))->thinned);
  EXPECT_FALSE(static_cast<SceneryMapObject*>(TheObjectGrid().FindObjectAtTile({20, 23}))->thinned);
}

TEST_F(Grid, ABuildingSearchTakesTheSidesThatItMayStrike) {
  constexpr FourCc kHall = "BKTS"_cc;
  types_.AddBuilding(MakeBuildingType(kHall));
  // A full copy, put back at the end, because the relations changed here belong to the battle and
  // not to the fixture.
  const BattleState before = EditBattle();
  EditBattle().relations[0][1] = EditBattle().relations[1][0] = true;
  std::vector<std::unique_ptr<BuildingLogicObject>> logics;
  std::vector<std::unique_ptr<BuildingMapObject>> pictures;
  const auto found = [&](Cell cell, PlayerId owner, bool mine) {
    auto& logic = *logics.emplace_back(std::make_unique<BuildingLogicObject>());
    logic.SetObjectOwner(owner);
    // An income of gold is what makes a building count as a mine in this search.
    if (mine) logic.record.rates.gold = 5;
    auto& picture = *pictures.emplace_back(std::make_unique<BuildingMapObject>());
    picture.Init({.code = kHall});
    picture.Place(TileToWorldPixelCentre(cell), &logic);
    return &picture;
  };
  // Seen from {20, 24} with a radius of 10, the ally and the neutral are 4 tiles off and the enemy
  // mine 8; the last one placed is 25 away.
  BuildingMapObject* own = found({20, 24}, 0, true);
  BuildingMapObject* ally = found({24, 24}, 1, false);
  BuildingMapObject* enemyMine = found({28, 24}, 2, true);
  BuildingMapObject* neutral = found({16, 24}, kNeutralPlayer, false);
  found({45, 24}, 2, true);  // Out of reach.
  const auto search = [&](PlayerId asker, BuildingSearch kind) {
    auto list = TheObjectGrid().FindEnemyBuildingsInRadius({20, 24}, 10, asker, 8, kind);
    std::ranges::sort(list);
    return list;
  };
  const auto sorted = [](std::vector<BuildingMapObject*> list) {
    std::ranges::sort(list);
    return list;
  };

  EXPECT_EQ(search(0, BuildingSearch::kAny), sorted({ally, enemyMine, neutral}))
      << "a person's search takes in its allies";
  EXPECT_EQ(search(0, BuildingSearch::kMinesOnly), sorted({enemyMine}));
  SetComputerPlayer(0, true);
  EXPECT_EQ(search(0, BuildingSearch::kAny), sorted({enemyMine, neutral}));
  // Player 2 gets only the mine of player 0: the ally has no income, and the other mines are its
  // own.
  EXPECT_EQ(search(2, BuildingSearch::kMinesOnly), sorted({own}));
  for (auto& picture : pictures) picture->Destroy();
  EditBattle() = before;
}

TEST_F(Grid, ASaveThatDoesNotFitFails) {
  AddUnit({3, 3}, 0).logic = nullptr;  // Without a partner, each writes its own chunk alone.
  AddUnit({4, 3}, 0).logic = nullptr;
  for (const auto& [room, fits] : {std::pair{1000, true}, std::pair{300, false}}) {
    BinaryFile file;
    ASSERT_TRUE(file.OpenBinaryFile("Grid.sav", FileMode::kReplace));
    // Set up after the file is open, so the shortage meets only the writes. Both writers must
    // report it by their result.
    const FullDisk disk(room);
    EXPECT_EQ(TheObjectGrid().WriteGridSaveRecords(file), fits) << room;
    EXPECT_EQ(TheObjectGrid().WriteGridScenarioRecords(file), fits) << room;
  }
}

}  // namespace
}  // namespace kv
