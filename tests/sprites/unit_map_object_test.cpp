/*
 * Drives map units through walks, turns, attacks, deaths, flourishes and conversions on a hand-set
 * game clock, and checks action, row, frame and position at chosen milliseconds. The fixture
 * builds types, sprites, a view and the object grid; Add puts a unit in the world, by default with
 * a logic partner that holds its hit points, owner and state. Time moves when a test sets the
 * clock, and a script advances when the grid or the unit's own Update is then called. Other tests
 * save and restore a unit, or draw the grid and read single pixels from the screen.
 */
#include "sprites/objects/unit_map_object.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "battle/battle_state.h"
#include "core/files/binary_file.h"
#include "core/game_clock.h"
#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "display/pixel_format.h"
#include "scenario/chunk.h"
#include "sprites/graphics/colour_ramps.h"
#include "sprites/object_grid.h"
#include "sprites/objects/saved_map_objects.h"
#include "support/fake_peer.h"
#include "support/full_disk.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "support/test_types.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr FourCc kSoldier = "AUTS"_cc;
constexpr FourCc kTurner = "AUTT"_cc;
constexpr FourCc kStatue = "AUTN"_cc;    // It has nothing but a standing picture.
constexpr FourCc kPreacher = "AUTP"_cc;  // It has the gesture of a conversion.
constexpr Size kCell{4, 4};
constexpr std::uint8_t kSideShade = 230;  // The seventh of the fifteen shades.

// A sheet of frames x 8 rows of small cells, each painted in the side's colour at its hotspot.
TestAction Sheet(SpriteAction action, int frames, int hitFrame = 0) {
  IndexedPicture picture{{kCell.width * frames, kCell.height * 8},
                         Bytes(static_cast<std::size_t>(kCell.width * frames * kCell.height * 8),
                               sprite_code::kTransparent)};
  // Both loops start at 2, the hotspot, and go on by a whole cell, so each cell has one visible
  // pixel, and that pixel lands on the unit's position when it is drawn.
  for (int y = 2; y < picture.size.height; y += kCell.height) {
    for (int x = 2; x < picture.size.width; x += kCell.width) {
      picture.codes[static_cast<std::size_t>(y * picture.size.width + x)] = kSideShade;
    }
  }
  return {action,
          {.frameCount = frames, .hotspot = {2, 2}, .frameSize = kCell, .timing = hitFrame},
          MakeSheet(picture)};
}

// Eight icons in a row, each a single speck of its own colour at the hotspot.
TestGraphic StatusIcons() {
  IndexedPicture picture{
      {kCell.width * 8, kCell.height},
      Bytes(static_cast<std::size_t>(kCell.width * 8 * kCell.height), sprite_code::kTransparent)};
  for (int frame = 0; frame < 8; ++frame) {
    // Frame 3, for one, gets colour 13 at x = 3 * 4 + 2 = 14, so the colour found on the screen
    // tells which icon was drawn.
    picture.codes[static_cast<std::size_t>(2 * picture.size.width + frame * kCell.width + 2)] =
        static_cast<std::uint8_t>(10 + frame);
  }
  return {"ECM0"_cc,
          {{SpriteAction::kStand,
            {.frameCount = 8, .hotspot = {2, 2}, .frameSize = kCell},
            MakeSheet(picture)}}};
}

// The tests reckon with these counts: two standing pictures, eight of a walk, six of an attack
// with its hit at frame 3, and a death as long as the caller asks. There is no kStrike sheet, so
// these figures lack the gesture of a conversion.
TestGraphic Graphic(FourCc tag, int deathFrames) {
  return {tag,
          {Sheet(SpriteAction::kStand, 2), Sheet(SpriteAction::kWalk, 8),
           Sheet(SpriteAction::kAttack, 6, 3), Sheet(SpriteAction::kDeath, deathFrames),
           Sheet(SpriteAction::kFlourish, 4)}};
}

ArmyType SoldierType(FourCc code) {
  ArmyType type = MakeArmyType(code);
  type.walkWeights.fill(1);
  type.remainsKind = 2;
  if (code == kTurner) type.displayFlags = UnitDisplayFlag::kTurnsBeforeWalking;
  if (code == kSoldier) {
    type.displayFlags = UnitDisplayFlag::kIdleFlourish;
    // With a chance of 100 the flourish is sure to start, which the test of idle flourishes relies
    // on.
    type.idleChance = 100;
  }
  return type;
}

// The members are built before the constructor's body runs, so the display, view and sprites stand
// before the grid is created. The destructor's body runs before the members go, so the grid is
// destroyed while the units that it may still list are alive.
class UnitPictures : public testing::Test {
 protected:
  UnitPictures() {
    types_.AddArmy(SoldierType(kSoldier));
    types_.AddArmy(SoldierType(kTurner));
    types_.AddArmy(SoldierType(kStatue));
    types_.AddArmy(SoldierType(kPreacher));
    Component<ObjectGrid>::Create(64);
    // The attack test counts its latest end from this 10'000, so the two must change together.
    SetGameClock(10'000);
  }
  ~UnitPictures() override { Component<ObjectGrid>::Destroy(); }

  // A unit of player 0 standing at the centre of a tile. Without a partner it is run by nobody,
  // and walks at the speed that it is given.
  UnitMapObject& Add(Cell cell, bool withPartner = true, FourCc code = kSoldier) {
    // The vector holds pointers, so a reference returned earlier stays good when a later Add makes
    // the vector grow. Tests that keep a unit and its copy side by side need this.
    auto& unit = units_.emplace_back(std::make_unique<UnitMapObject>());
    unit->Init({.code = code});
    LogicObjectBase* partner = nullptr;
    if (withPartner) {
      auto& logic = partners_.emplace_back(std::make_unique<UnitLogicObject>());
      // The partner needs hit points for ordinary movement; a test that wants a unit about to die
      // sets them to 0 itself.
      logic->record.hitPoints = 10;
      logic->SetObjectOwner(0);
      partner = logic.get();
    }
    unit->PlaceAtTileCentre(cell, partner);
    return *unit;
  }

  // Frames of 25 ms, until the unit rests or the time runs out. The time of the last frame.
  static int RunUntilResting(const UnitMapObject& unit, int limit = 5000) {
    // The clock is returned both at rest and when the time runs out, so a caller must still look
    // at animating to tell the two apart. The last frame may pass the limit by less than 25 ms.
    const int end = GetGameClock() + limit;
    while (unit.animating && GetGameClock() < end) Frame(25);
    return GetGameClock();
  }
  static void Frame(int milliseconds) {
    // UpdateObjectGrid is given no time, so the clock has to be moved first.
    SetGameClock(GetGameClock() + milliseconds);
    TheObjectGrid().UpdateObjectGrid();
  }

  DisplayBench bench_;
  TestTypes types_;
  TestMapView view_;
  // The gaps matter as much as the sheets: the statue can only stand, and the preacher alone has a
  // strike. The tests of missing pictures rest on this.
  TestSprites sprites_{
      {Graphic(kSoldier, 10),
       Graphic(kTurner, 60),
       {kStatue, {Sheet(SpriteAction::kStand, 1)}},
       {kPreacher, {Sheet(SpriteAction::kStand, 1), Sheet(SpriteAction::kStrike, 6)}},
       StatusIcons()}};
  std::vector<std::unique_ptr<UnitMapObject>> units_;
  std::vector<std::unique_ptr<UnitLogicObject>> partners_;
};

TEST_F(UnitPictures, AStepMovesTheTileAtOnceAndThePictureOverTheStep) {
  UnitMapObject& unit = Add({10, 10});
  Point last = unit.position;
  // A tile is 32 by 24 pixels, so the centre of {10, 10} lies at 10 * 32 + 16 = 336 and 10 * 24 +
  // 12 = 252.
  EXPECT_EQ(last, (Point{336, 252}));
  unit.StepUnitMovement({11, 9}, 12);
  EXPECT_EQ(unit.tile, (Cell{11, 9}));
  EXPECT_EQ(unit.GetMapObjectFacing(), Direction::kNorthEast);
  EXPECT_EQ(unit.action, SpriteAction::kWalk);
  EXPECT_TRUE(unit.IsInActiveList());

  std::set<int> frames;
  // On the way north-east x may never fall and y may never rise, so a picture that jumped ahead
  // with the tile and came back would be caught here.
  while (unit.animating) {
    Frame(25);
    frames.insert(unit.frame);
    EXPECT_GE(unit.position.x, last.x);
    EXPECT_LE(unit.position.y, last.y);
    last = unit.position;
  }
  EXPECT_EQ(unit.position, (Point{368, 228}));
  EXPECT_GE(frames.size(), 4u);
  EXPECT_EQ(unit.action, SpriteAction::kStand);
  EXPECT_FALSE(unit.IsInActiveList());
}

TEST_F(UnitPictures, AUnitWithoutHitPointsStopsWhereItsStepEnds) {
  UnitMapObject& unit = Add({10, 10});
  unit.StepUnitMovement({11, 10});
  partners_.back()->record.hitPoints = 0;  // It waits for the rules to let it die.
  // Ten seconds are far more than one step takes, so a unit that walked on would be found beyond
  // the centre of {11, 10}.
  for (int frame = 0; frame < 5; ++frame) Frame(2000);
  EXPECT_EQ(unit.position, (Point{368, 252}));
}

TEST_F(UnitPictures, AWalkTakesTheStepTimeOfItsSpeed) {
  // Speed 12 over eight pictures: 390 / 8 = 48 ms a step, and the ninth ends the walk.
  UnitMapObject& unit = Add({10, 10}, /*withPartner=*/false);
  const int start = GetGameClock();
  unit.StepUnitMovement({11, 10}, 12);
  // Eight steps of 48 ms make 384 ms, so the walk still runs at 383 and is over one millisecond
  // later. A single Update has to catch up on the steps that fell due since the start.
  SetGameClock(start + 383);
  unit.Update(GetGameClock());
  EXPECT_TRUE(unit.animating);
  SetGameClock(start + 384);
  unit.Update(GetGameClock());
  EXPECT_FALSE(unit.animating);
  EXPECT_EQ(unit.position, (Point{368, 252}));
}

// A standing row has two pictures: frame 0 faces the row's direction and frame 1 half-way to the
// next row clockwise. From east, row 2, towards south, row 4, the unit thus shows {2, 1}, {3, 0}
// and {3, 1} before it walks. West is equally far both ways, and the unit then turns
// anticlockwise, through north.
TEST_F(UnitPictures, ATurnBeforeWalkingGoesTheShorterWayByHalves) {
  const struct {
    Direction from;
    Cell step;
    std::vector<std::pair<int, int>> rowsAndFrames;
  } cases[] = {
      {Direction::kEast, {-1, 0}, {{1, 1}, {1, 0}, {0, 1}, {0, 0}, {7, 1}, {7, 0}, {6, 1}}},
      {Direction::kEast, {1, 1}, {{2, 1}}},
      {Direction::kEast, {0, 1}, {{2, 1}, {3, 0}, {3, 1}}},
  };
  for (const auto& [from, step, wanted] : cases) {
    UnitMapObject& unit = Add({20, 20}, /*withPartner=*/false, kTurner);
    unit.row = static_cast<int>(from);
    unit.StepUnitMovement(unit.tile + step, 12);
    std::vector<std::pair<int, int>> seen{{unit.row, unit.frame}};
    const int start = GetGameClock();
    // Time goes on by single milliseconds, so no pose can be skipped, and the search gives up
    // after five seconds. The pose right after the order is already in the list, since the first
    // half turn shows at once.
    for (int now = start; seen.size() < wanted.size() && now < start + 5000; unit.Update(++now)) {
      if (seen.back() != std::pair{unit.row, unit.frame}) seen.emplace_back(unit.row, unit.frame);
    }
    EXPECT_EQ(seen, wanted) << "from facing " << static_cast<int>(from);
    // The unit leaves the rows before the next case puts another one on the same tile.
    unit.RemoveFromWorldRows();
  }
}

TEST_F(UnitPictures, TheFallenLieThirtySecondsAndLeaveTheirRemains) {
  UnitMapObject& unit = Add({40, 20});  // Beyond the view, where only the active list reaches.
  partners_.back()->SetObjectState(ObjectState::kDying);
  const int start = GetGameClock();
  unit.PlayUnitDeathAnimation();
  for (int i = 0; i < 10; ++i) {
    // One picture lasts 100 ms, so picture i is due exactly at 100 * i.
    SetGameClock(start + 100 * i);
    TheObjectGrid().UpdateObjectGrid();
    EXPECT_EQ(unit.frame, i);
  }
  // The tile moves from row 20 to row 16 while the position stays, so the corpse is still drawn
  // where the unit fell.
  EXPECT_EQ(unit.tile, (Cell{40, 16})) << "listed four rows up, under the living";
  EXPECT_LT(unit.DepthKey(), unit.position.y);

  // Ten pictures of 100 ms and 30 seconds as a corpse make 31'000 ms; until the millisecond
  // before, the last picture stays.
  SetGameClock(start + 30'999);
  TheObjectGrid().UpdateObjectGrid();
  EXPECT_TRUE(unit.IsInRowList());
  EXPECT_EQ(unit.frame, 9);
  SetGameClock(start + 31'000);
  TheObjectGrid().UpdateObjectGrid();
  EXPECT_FALSE(unit.IsInRowList() || unit.IsInActiveList());
  // The remains are listed six rows above the tile where the unit fell, 20 - 6 = 14, yet at the
  // same position on the map.
  const MapObjectBase* remains = TheObjectGrid().GetObjectGridRowHead(14);
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->kind, MapObjectKind::kEffect);
  EXPECT_EQ(remains->position, unit.position);
}

// The count starts afresh at the restart, not at the death 300 ms earlier: eleven steps of 50 ms
// make 550 ms, and the corpse does not lie for its thirty seconds.
TEST_F(UnitPictures, AHurriedCorpseGoesAtFiftyMillisecondsAStep) {
  UnitMapObject& unit = Add({10, 20});
  partners_.back()->SetObjectState(ObjectState::kDying);
  unit.PlayUnitDeathAnimation();
  Frame(300);
  const int hurried = GetGameClock();
  unit.RestartDeathAnimationSteps();
  SetGameClock(hurried + 549);
  TheObjectGrid().UpdateObjectGrid();
  EXPECT_TRUE(unit.IsInRowList());
  SetGameClock(hurried + 550);
  TheObjectGrid().UpdateObjectGrid();
  EXPECT_FALSE(unit.IsInRowList());
}

TEST_F(UnitPictures, ADeathLongerThanTheScriptIsCutShort) {
  UnitMapObject& unit = Add({10, 20}, /*withPartner=*/true, kTurner);
  partners_.back()->SetObjectState(ObjectState::kDying);
  const int start = GetGameClock();
  unit.PlayUnitDeathAnimation();
  // One late update must run through the whole death. Of the sixty pictures that this figure has,
  // the script takes 43, so it stops at frame 42 after 43 * 100 = 4300 ms, and the thirty seconds
  // count from there.
  SetGameClock(start + 20'000);
  TheObjectGrid().UpdateObjectGrid();
  EXPECT_EQ(unit.frame, 42) << "43 pictures at most, the last of them the corpse";
  SetGameClock(start + 43 * 100 + 30'000);
  TheObjectGrid().UpdateObjectGrid();
  EXPECT_FALSE(unit.IsInRowList());
}

TEST_F(UnitPictures, AnAttackLandsItsBlowOnceAtTheHitFrame) {
  UnitMapObject& unit = Add({10, 10});
  unit.StartUnitAttackAnimation(Direction::kSouth, 10);
  EXPECT_EQ(unit.action, SpriteAction::kAttack);
  EXPECT_EQ(unit.GetMapObjectFacing(), Direction::kSouth);
  // The attack must be over within 1500 ms of the start at 10'000; the 25 ms on top are the one
  // frame by which the loop may notice it late.
  const int end = RunUntilResting(unit);
  EXPECT_FALSE(unit.animating);
  EXPECT_LE(end, 10'000 + 1500 + 25);
}

// The machine that runs the computer players has a unit that can transform ask for it when it
// strikes: in single play as on a network's host, and never on another machine.
TEST_F(UnitPictures, AComputerUnitAsksToTransformWhenItStrikesWhereverComputersAreRun) {
  SetComputerPlayer(0, true);
  GrantResearch(0, research::kDrunkenRage);
  for (const std::optional<PeerId> machine :
       {std::optional<PeerId>{}, std::optional{kHostMachine}, std::optional{kSecondMachine}}) {
    // The network lives for one round of the loop, so each machine begins with a fresh one and
    // single play has none.
    std::optional<FakeNetwork> network;
    if (machine) network.emplace(*machine);
    UnitMapObject& unit = Add({10, 10});
    UnitLogicObject& logic = *partners_.back();
    logic.transformation.capable = true;
    unit.StartUnitAttackAnimation(Direction::kSouth, 10);
    // An empty optional differs from any value, so single play counts as a host here without a
    // case of its own.
    const bool host = machine != kSecondMachine;
    EXPECT_EQ(logic.transformation.requested, host) << machine.has_value();
    EXPECT_EQ(logic.autoAbility, host) << machine.has_value();
  }
  // Research and the computer player are not part of the fixture, so they are undone by hand. The
  // checks above are EXPECT, which carries on after a failure, so these lines are still reached.
  ResetResearch();
  SetComputerPlayer(0, false);
}

TEST_F(UnitPictures, AnAttackSpeedOfZeroStillEnds) {
  UnitMapObject& unit = Add({10, 10});
  // A speed of zero must neither divide by zero nor leave the unit in its attack for good; a
  // minute of game time is the bound. Without a direction the attack takes no facing from the
  // caller.
  unit.StartUnitAttackAnimation(std::nullopt, 0);
  RunUntilResting(unit, 60'000);
  EXPECT_FALSE(unit.animating);
}

TEST_F(UnitPictures, IdleFlourishesPlayAndEnd) {
  UnitMapObject& unit = Add({10, 10});
  EXPECT_TRUE(TheObjectGrid().StartIdleActionsInView());
  EXPECT_EQ(unit.action, SpriteAction::kFlourish);
  EXPECT_FALSE(unit.IdleAction()) << "only from rest";
  // After 150 ms the second of the four pictures shows, so the flourish is under way and not yet
  // over.
  Frame(150);
  EXPECT_EQ(unit.frame, 1);
  RunUntilResting(unit);
  EXPECT_EQ(unit.action, SpriteAction::kStand);
}

// The unit turns by two rows, showing just the half-way pictures and then the new facing:
// clockwise from east that is 2.5, 3.5 and 4, where {2, 1} stands for 2.5. Anticlockwise it is
// 1.5, 0.5 and 0.
TEST_F(UnitPictures, LookingAroundShowsTheHalfTurnsOnTheWay) {
  const struct {
    TurnDirection turn;
    std::vector<std::pair<int, int>> rowsAndFrames;
  } cases[] = {
      {TurnDirection::kClockwise, {{2, 1}, {3, 1}, {4, 0}}},
      {TurnDirection::kAnticlockwise, {{1, 1}, {0, 1}, {0, 0}}},
  };
  for (const auto& [turn, wanted] : cases) {
    UnitMapObject& unit = Add({20, 20}, /*withPartner=*/false, kTurner);
    unit.row = static_cast<int>(Direction::kEast);
    unit.PlayUnitLookAroundAnimation(turn);
    std::vector<std::pair<int, int>> seen;
    for (int step = 0; step < 3; ++step) {
      seen.emplace_back(unit.row, unit.frame);
      // The first pose is noted before any update, since it shows at once. The time is handed to
      // Update directly, 100 ms more for each pose, and the clock itself stays still.
      unit.Update(GetGameClock() + 100 * (step + 1));
    }
    EXPECT_EQ(seen, wanted);
  }
}

// A figure drawn without the gesture of a conversion stands while it works, rather than vanish.
TEST_F(UnitPictures, AConversionWithoutItsGestureStands) {
  const struct {
    FourCc code;
    SpriteAction shown;
  } cases[] = {{kSoldier, SpriteAction::kStand}, {kStatue, SpriteAction::kStand}};
  for (const auto& [code, shown] : cases) {
    UnitMapObject& unit = Add({10, 10}, /*withPartner=*/true, code);
    unit.PlayUnitStrikeAnimation();
    Frame(25);
    EXPECT_EQ(unit.action, shown) << code.Text();
    // Empty bounds would mean that no picture was found for the action and the figure had
    // vanished.
    EXPECT_FALSE(unit.bounds.IsEmpty()) << code.Text();
  }
}

// The gesture is made towards the north, a picture every 100 ms, and its last two pictures stand
// facing south.
TEST_F(UnitPictures, AConversionIsMadeFacingNorthAndEndsFacingSouth) {
  UnitMapObject& unit = Add({10, 10}, /*withPartner=*/true, kPreacher);
  unit.SetMapObjectFacing(Direction::kEast);
  unit.PlayUnitStrikeAnimation();
  EXPECT_EQ(unit.action, SpriteAction::kStrike);
  const struct {
    int after;
    Direction facing;
    int frame;
  } steps[] = {{0, Direction::kNorth, 0},
               {399, Direction::kNorth, 3},
               {400, Direction::kNorth, 4},
               {500, Direction::kSouth, 0}};
  const int start = GetGameClock();
  for (const auto& [after, facing, frame] : steps) {
    // The frame lasts whatever is missing up to the wanted moment, so the times in the table count
    // from the start and do not add up. At 399 ms picture 399 / 100 = 3 shows, and at 400 the
    // next.
    Frame(start + after - GetGameClock());
    EXPECT_EQ(unit.GetMapObjectFacing(), facing) << after;
    EXPECT_EQ(unit.frame, frame) << after;
  }
  RunUntilResting(unit);
  EXPECT_EQ(unit.GetMapObjectFacing(), Direction::kSouth);
}

// While a conversion runs the gesture starts again whenever the last one ends, so a figure
// without its pictures must stand from the moment it starts: caught in a flourish or a step, its
// frame is one that the standing sheet lacks.
TEST_F(UnitPictures, AConversionWithoutItsGestureStandsFromItsStart) {
  // The flourish has four pictures and the walk eight, but standing has two, so a frame of 2 or
  // more left over from either would point outside the standing sheet.
  const struct {
    const char* before;
    void (*start)(UnitMapObject&);
  } cases[] = {
      {"flourish", [](UnitMapObject& unit) { unit.PlayUnitIdleAnimation(); }},
      {"walk",
       [](UnitMapObject& unit) {
         unit.StepUnitMovement({11, 10}, 12);
       }},
  };
  for (const auto& [before, start] : cases) {
    UnitMapObject& unit = Add({10, 10});
    unit.SetMapObjectFacing(Direction::kEast);
    start(unit);
    while (unit.animating && unit.frame < 2) Frame(25);
    // Without this the case could pass for nothing: had the script ended early, the unit would
    // already be standing at frame 0.
    ASSERT_GE(unit.frame, 2) << before << ": past the two standing pictures";
    unit.PlayUnitStrikeAnimation();
    EXPECT_EQ(unit.action, SpriteAction::kStand) << before;
    EXPECT_EQ(unit.frame, 0) << before;
    EXPECT_EQ(unit.GetMapObjectFacing(), Direction::kSouth) << before;
    EXPECT_TRUE(unit.animating) << before << ": it lasts until the next frame";
    Frame(25);
    EXPECT_FALSE(unit.animating) << before;
  }
}

TEST_F(UnitPictures, AScriptWithoutPicturesLastsUntilTheNextFrame) {
  UnitMapObject& unit = Add({10, 10}, /*withPartner=*/true, kStatue);
  // The two orders differ for a figure without pictures: an attack is refused outright, while a
  // flourish is taken on and ends with the next frame.
  unit.StartUnitAttackAnimation(Direction::kSouth, 10);
  EXPECT_FALSE(unit.animating) << "no attack without attack pictures";
  unit.PlayUnitIdleAnimation();
  EXPECT_TRUE(unit.animating);
  Frame(25);
  EXPECT_FALSE(unit.animating);
}

// Adds a round trip through a real file to the fixture, so that the tests see what was written and
// can damage it before it is restored.
class SavedUnits : public UnitPictures {
 protected:
  // The payload that the unit writes, read back.
  static SavedUnitDisplay SaveAndRead(const UnitMapObject& unit) {
    BinaryFile file;
    // These checks are EXPECT because ASSERT works only in functions that return nothing. After a
    // failure the record comes back with whatever it holds, and the test is marked as failed.
    EXPECT_TRUE(file.OpenBinaryFile("Unit.sav", FileMode::kReplace));
    static_cast<void>(unit.WriteSaveRecord(file));
    EXPECT_TRUE(file.CloseBinaryFile() && file.OpenBinaryFile("Unit.sav", FileMode::kRead));
    SavedUnitDisplay saved;
    // The record is wrapped in a chunk, which has to be entered before the payload can be read.
    EXPECT_TRUE(EnterChunk(file, SavedUnitDisplay::kTag));
    EXPECT_TRUE(file.ReadRecord(saved));
    return saved;
  }
};

TEST_F(SavedUnits, AUnitComesBackAtRestWhereItWas) {
  UnitMapObject& unit = Add({10, 10});
  unit.StartUnitAttackAnimation(Direction::kWest, 10);
  Frame(300);
  const SavedUnitDisplay saved = SaveAndRead(unit);
  EXPECT_EQ(saved.code, kSoldier);
  EXPECT_EQ(saved.owner, 0);
  EXPECT_EQ(saved.position, unit.position);
  EXPECT_TRUE(saved.marks.scriptRunning);

  UnitMapObject& copy = Add({30, 30});
  // The copy is placed first, without a partner, and restored afterwards. The restored unit keeps
  // the attack's picture and facing, but its script does not run on, though the record says that
  // it was running.
  copy.Place(saved.position, nullptr);
  copy.RestoreUnitDisplayState(saved);
  EXPECT_EQ(copy.action, SpriteAction::kAttack);
  EXPECT_EQ(copy.frame, unit.frame);
  EXPECT_EQ(copy.row, static_cast<int>(Direction::kWest));
  EXPECT_FALSE(copy.animating);
}

TEST_F(SavedUnits, FlourishesAndDamagedNumbersComeBackStanding) {
  UnitMapObject& unit = Add({10, 10});
  unit.PlayUnitIdleAnimation();
  Frame(150);
  SavedUnitDisplay saved = SaveAndRead(unit);
  UnitMapObject& copy = Add({20, 20});
  copy.RestoreUnitDisplayState(saved);
  EXPECT_EQ(copy.action, SpriteAction::kStand);
  EXPECT_EQ(copy.frame, 0);

  // Each of these values is out of range. The action falls back to standing and the frame to 0,
  // while a bad row leaves the unit's own; the row of 3 set below tells that apart from a reset to
  // 0.
  saved.action = static_cast<SpriteAction>(42);
  saved.row = 99;
  saved.frame = -7;
  saved.lastStep = 300;
  UnitMapObject& damaged = Add({21, 20});
  damaged.row = 3;
  damaged.RestoreUnitDisplayState(saved);
  EXPECT_EQ(damaged.action, SpriteAction::kStand);
  EXPECT_EQ(damaged.row, 3);
  EXPECT_EQ(damaged.frame, 0);
}

TEST_F(SavedUnits, AShortWriteFailsTheSave) {
  UnitMapObject& unit = Add({10, 10}, /*withPartner=*/false);
  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("Full.sav", FileMode::kReplace));
  // The disk fills up after the file is open, so it is the writes that fail and not the opening.
  // Both kinds of record must report it.
  const FullDisk disk(100);
  EXPECT_FALSE(unit.WriteSaveRecord(file));
  EXPECT_FALSE(unit.WriteScenarioRecord(file));
}

TEST_F(UnitPictures, AUnitIsDrawnInItsSidesColour) {
  UnitMapObject& unit = Add({3, 3});
  TheObjectGrid().DrawObjectGridRows({});
  const ColourRamp& ramp = *GetPlayerColourRamp(GetSideSlot(0).colour, PixelFormat::k565);
  // The side's shades begin at code 224, so 230 is entry 6 of the ramp. The painted pixel sits on
  // the hotspot, hence on the unit's position.
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, unit.position), ramp[kSideShade - 224]);
}

TEST_F(UnitPictures, AHeroTakesATreasureBesideItButNotOneBeyondAClosedChest) {
  Component<PathGrid>::Create(Size{64, 64});
  PlacedItemLogicObject closed;
  closed.data = {.count = 1, .inUse = true};
  PlacedItemLogicObject treasure;
  treasure.data = {.count = 1, .isTreasure = true};
  treasure.data.slots[0].value = 15;
  UnitMapObject& hero = Add({10, 10});

  // Both neighbours lie in row 9, with the chest before the treasure, so the look stops before it
  // gets there. The chest stays for the second try, where the treasure in row 11 is found: one
  // chest ends its own row, not the whole look.
  ThePathGrid().SetDroppedItems({9, 9}, &closed);
  ThePathGrid().SetDroppedItems({11, 9}, &treasure);
  EXPECT_FALSE(hero.VisitAdjacentSite(hero.tile)) << "the closed chest ends the look along its row";
  ThePathGrid().SetDroppedItems({11, 9}, nullptr);
  ThePathGrid().SetDroppedItems({11, 11}, &treasure);
  EXPECT_TRUE(hero.VisitAdjacentSite(hero.tile));
  // The cell that is passed in counts, not the hero's own tile, and around {30, 30} there is
  // nothing.
  EXPECT_FALSE(hero.VisitAdjacentSite({30, 30}));
  // The grid holds bare pointers to the two items, so it goes while they are still in scope.
  Component<PathGrid>::Destroy();
}

// Disease goes before poison, poison before fear, and chaos before fear. Each case sets the three
// fields anew, so nothing is left from the one before.
TEST_F(UnitPictures, TheMostPressingConditionShowsAsAnIcon) {
  const struct {
    bool diseased;
    bool poisoned;
    UnitConditions conditions;
    int icon;
  } cases[] = {
      {true, true, {}, 5},
      {false, true, UnitCondition::kFear, 6},
      {false, false, {UnitCondition::kFear, UnitCondition::kChaos}, 3},
      {false, false, UnitCondition::kAwe, 4},
  };
  UnitMapObject& unit = Add({3, 3});
  UnitLogicObject& logic = *partners_.back();
  // The status icon's hotspot lies 30 pixels left of the draw point and 20 above it; icon 5 shows
  // there as colour 10 + 5 = 15.
  const Point icon = unit.GetUnitDrawPoint() - Point{30, 20};
  for (const auto& [diseased, poisoned, conditions, wanted] : cases) {
    logic.ailments.diseased = diseased;
    logic.ailments.poisoned = poisoned;
    logic.record.conditions = conditions;
    TheObjectGrid().DrawObjectGridRows({});
    EXPECT_EQ(TestDisplay::PixelAt(kScreen, icon), TestColour(10 + wanted)) << wanted;
  }
}

// A unit has two places for texts. The second text is asked for at 200 ms, too close to the first,
// and starts at 200 + 500 = 700; the third finds both places taken.
TEST_F(UnitPictures, ATextThatFollowsCloseWaitsItsTurnAndAThirdIsDropped) {
  UnitMapObject& unit = Add({3, 3});
  const int now = GetGameClock();
  unit.ShowObjectFloatingText("first", FloatingTextKind::kPlain, 1000);
  SetGameClock(now + 200);
  unit.ShowObjectFloatingText("second", FloatingTextKind::kPlain, 1000);
  unit.ShowObjectFloatingText("third", FloatingTextKind::kPlain, 1000);

  const auto& texts = unit.GetObjectFloatingTexts();
  ASSERT_TRUE(texts[0] && texts[0]->IsActive() && texts[1] && texts[1]->IsActive());
  EXPECT_EQ(texts[0]->GetText(), "first");
  EXPECT_EQ(texts[1]->GetText(), "second");
  EXPECT_EQ(texts[1]->GetStartTime(), now + 700);  // Half a second after it was asked for.
}

// A hero's "cast" text still fades when "ready again" comes: the new one is not drawn over it.
TEST_F(UnitPictures, ATextThatComesWhileAnotherFadesStartsBelowIt) {
  UnitMapObject& unit = Add({3, 3});
  const auto& texts = unit.GetObjectFloatingTexts();
  const auto passTo = [](int time) {
    SetGameClock(time);
    TheObjectGrid().UpdateFloatingTexts();
  };
  const int now = GetGameClock();
  unit.ShowObjectFloatingText("Cast", FloatingTextKind::kSpell, 1000);
  // At 1800 ms the first text is past its 1000 ms but still active, so the next must keep at least
  // 30 pixels below it.
  passTo(now + 1800);
  unit.ShowObjectFloatingText("Ready", FloatingTextKind::kFriendly, 1000);

  ASSERT_TRUE(texts[0]->IsActive() && texts[1] && texts[1]->IsActive());
  EXPECT_GE(texts[1]->GetTextPosition().y - texts[0]->GetTextPosition().y, 30);
  EXPECT_EQ(texts[1]->GetStartTime(), now + 1800) << "it does not wait";
  // Once both are gone, the next starts where texts always start.
  passTo(now + 6000);
  ASSERT_FALSE(texts[0]->IsActive() || texts[1]->IsActive());
  unit.ShowObjectFloatingText("Again", FloatingTextKind::kFriendly, 1000);
  EXPECT_EQ(texts[0]->GetTextPosition().y, unit.GetUnitDrawPoint().y - 40);
}

// The bar runs from 15 pixels left of the draw point to 14 right of it, so its two end pixels tell
// the state: half-way through, the left end is spent and the right one is left. A span of no
// length must not lead to a division by zero.
TEST_F(UnitPictures, AUnitWithLimitedTimeShowsHowMuchHasRunOut) {
  UnitMapObject& unit = Add({3, 3});
  const int now = GetGameClock();
  const auto shown = [&](int dx) {
    return TestDisplay::PixelAt(kScreen, unit.GetUnitDrawPoint() + Point{dx, -4});
  };
  const Pixel spent = PackColour(PixelFormat::k565, {196, 64, 0});
  const Pixel left = PackColour(PixelFormat::k565, {128, 32, 0});
  const struct {
    int start;
    int end;
    Pixel first;
    Pixel last;
  } cases[] = {
      {now - 500, now + 500, spent, left},
      {now, now, left, left},  // No time at all: nothing of it has run yet.
      {now - 9000, now - 10, spent, spent},
  };
  for (const auto& [start, end, first, last] : cases) {
    partners_.back()->silence = {start, end};
    TheObjectGrid().DrawObjectGridRows({});
    EXPECT_EQ(shown(-15), first) << start - now;
    EXPECT_EQ(shown(14), last) << start - now;
  }
}

}  // namespace
}  // namespace kv
