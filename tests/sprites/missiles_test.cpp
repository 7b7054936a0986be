/*
 * Drives missiles from launch to their last step and checks where they go, whom they hurt and how
 * they are drawn. The MissilePaths tests work on flights, courses and points alone and need no
 * battle. The others share a fixture: Put stands targets on the path grid, an allocation call lays
 * a missile's course, Ready gives it its position and damage, and Fly steps it until Update
 * reports the end. Blows on buildings are read from the hit messages that the fake network
 * recorded. Damage is expected through the game's own scaling, not as fixed numbers.
 */
#include "sprites/missiles/missile_map_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "battle/battle_state.h"
#include "core/game_clock.h"
#include "core/tiles.h"
#include "data/types/type_tables.h"
#include "net/messages/combat.h"
#include "sprites/object_grid.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "support/fake_peer.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "support/test_types.h"
#include "world/buildings/building.h"
#include "world/buildings/towers.h"
#include "world/combat/attack_resolution.h"
#include "world/objects/display_pools.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_manager.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr Size kCell{4, 4};
constexpr int kFirstColour = 50;  // Frame f of a missile is drawn in this colour plus f.
constexpr int kStart = 10'000;
// Bounds a flight that does not end by itself; a list shorter than this shows that Update did
// report the end.
constexpr int kStepsAtMost = 400;
constexpr FourCc kTarget = "BTGT"_cc;
constexpr FourCc kArmedTower = "BTAR"_cc;
constexpr FourCc kSoldier = "ATSX"_cc;
constexpr int kHitPoints = 500;

// Sixteen facings of a flight frame and five trail images.
TestGraphic MissileSheet(FourCc tag) {
  constexpr int frames = 6;
  constexpr int rows = 16;
  IndexedPicture picture{{kCell.width * frames, kCell.height * rows}, {}};
  // Each pixel row is six runs of four equal codes, 50 to 55. A colour therefore tells the frame
  // but not the facing, as all sixteen rows look alike.
  for (int y = 0; y < kCell.height * rows; ++y) {
    for (int f = 0; f < frames; ++f) {
      picture.codes.insert(picture.codes.end(), kCell.width,
                           static_cast<std::uint8_t>(kFirstColour + f));
    }
  }
  return {tag,
          {{.header = {.frameCount = frames, .hotspot = {2, 2}, .frameSize = kCell},
            .sheet = MakeSheet(picture)}},
          SpriteCategory::kMissile};
}

// What every point of the picture of a target hits: a tall solid block over its own tile.
TestGraphic TargetSheet() {
  constexpr Size size{96, 160};
  IndexedPicture picture{size, std::vector<std::uint8_t>(size.width * size.height, 1)};
  return {kTarget,
          {{.header = {.frameCount = 1, .hotspot = {48, 120}, .frameSize = size},
            .sheet = MakeSheet(picture)}},
          SpriteCategory::kBuilding};
}

BuildingType TargetType() {
  BuildingType type = MakeBuildingType(kTarget);
  type.footprint = {.width = 1, .height = 1};
  return type;
}

// Something that can be struck, with no armour of its own.
struct Thing {
  BuildingMapObject picture;
  BuildingLogicObject logic;
};

class Missiles : public testing::Test {
 protected:
  Missiles() {
    // Both sides must be in the line-up before the relations table is rebuilt; the tests count on
    // players 0 and 1 being at odds.
    BattleLineUp lineUp;
    lineUp.sides[0].present = lineUp.sides[1].present = true;
    SetBattleLineUp(lineUp);
    RebuildRelationsTable();
    Component<PathGrid>::Create(Size{64, 64});
    Component<ObjectGrid>::Create(64);
    Component<ObjectManager>::Create();
    types_.AddBuilding(TargetType());
    SetGameClock(kStart);
  }
  ~Missiles() override {
    // Pictures and logic objects go first, while the manager and the grids that they were entered
    // in still exist. A test may end with a missile still listed, so the object grid goes before
    // the display pools. The empty line-up keeps these sides out of the next test.
    for (auto& thing : things_) thing->picture.Destroy();
    things_.clear();
    Component<ObjectManager>::Destroy();
    Component<ObjectGrid>::Destroy();
    DestroyDisplayPools();
    Component<PathGrid>::Destroy();
    SetBattleLineUp({});
  }

  // Stands a building with 500 hit points on the cell and returns a reference that stays good as
  // more are added, since a growing vector moves only the pointers. The picture is initialised
  // first because the logic object is built against it.
  Thing& Put(Cell cell, PlayerId owner, FourCc code = kTarget) {
    auto& thing = *things_.emplace_back(std::make_unique<Thing>());
    thing.picture.Init({.code = code});
    const BuildingRecord record{.maxHitPoints = kHitPoints, .hitPoints = kHitPoints};
    EXPECT_TRUE(thing.logic.InitFromRecord(record, owner, thing.picture, kAllocateId));
    thing.picture.PlaceAtTileCentre(cell, &thing.logic);
    // A strike depends on this entry: the test of a vanished target takes out nothing else, and
    // the arrow then hurts nobody.
    ThePathGrid().Occupy(cell, thing.logic);
    return thing;
  }

  struct SoldierShot {
    int lost = 0;
    bool poisoned = false;
  };
  // A soldier of player 1 six tiles east of a tower of player 0 on the row, shot with a 40.
  SoldierShot TowerShotAtSoldier(FourCc towerCode, UnitRecord soldier, int row,
                                 FourCc flightCode = {}) {
    if (!FindBuildingTypeIndex(kArmedTower)) {
      BuildingType armed = MakeBuildingType(kArmedTower);
      armed.footprint = {.width = 1, .height = 1};
      armed.attack.damage = 100;
      types_.AddBuilding(armed);
      types_.AddArmy(MakeArmyType(kSoldier));
    }
    Thing& tower = Put({10, row}, 0, towerCode);
    // The record that Put uses names no attack, so the damage of the type is copied in by hand.
    tower.logic.record.attack.damage = tower.logic.GetType().attack.damage;
    // A roll of 1 sends the shot straight at its target, so the loss does not hang on a miss.
    tower.logic.SetBuildingMissileRoll(1);
    UnitMapObject picture;
    picture.Init({.code = kSoldier});
    UnitLogicObject unit;
    soldier.maxHitPoints = soldier.hitPoints = kHitPoints;
    soldier.owner = 1;
    EXPECT_TRUE(unit.InitFromRecord(soldier, 1, picture, kAllocateId, {}));
    unit.tClass = false;  // Of a kind that poison can reach.
    const Cell cell{16, row};
    picture.PlaceAtTileCentre(cell, &unit);
    ThePathGrid().Occupy(cell, unit);
    MissileMapObject* arrow = AllocLargeEffectObject(
        {.graphic = "EMA2"_cc, .flightCode = flightCode, .shooter = &tower.picture, .range = 12},
        picture);
    EXPECT_NE(arrow, nullptr);
    // A plain check, as ASSERT_NE cannot be used in a method that returns a value. The soldier is
    // still cleared away after a failed launch.
    if (arrow != nullptr) {
      Ready(*arrow, DamageType::kPiercing, 40);
      Fly(*arrow);
    }
    const SoldierShot shot{kHitPoints - unit.record.hitPoints, unit.ailments.poisoned};
    // The soldier and its picture are locals, so the path grid must let go of the unit before this
    // method returns. The tower stays, which is why callers give each shot its own row.
    ThePathGrid().Vacate(cell, unit);
    picture.Destroy();
    return shot;
  }

  // The hit points that it was left with after each blow, as told to the other machines.
  std::vector<int> Hits(const Thing& thing) {
    // Goes by object id and keeps the order of sending. One blow of 56 on a fresh target gives
    // {444}; a second entry would mean a second blow.
    std::vector<int> hits;
    for (const HitMessage& hit : network_.Peer().Sent<HitMessage>()) {
      if (hit.target == thing.logic.GetObjectId()) hits.push_back(hit.hitPoints);
    }
    return hits;
  }
  // Who dealt each blow; a blow that nobody dealt names the target itself.
  std::vector<ObjectId> Attackers(const Thing& thing) {
    std::vector<ObjectId> attackers;
    for (const HitMessage& hit : network_.Peer().Sent<HitMessage>()) {
      if (hit.target == thing.logic.GetObjectId()) attackers.push_back(hit.attacker);
    }
    return attackers;
  }

  // A picture to aim at with nothing behind it, as a spot on the ground.
  static void AimAt(BuildingMapObject& aim, Cell cell) {
    aim.Init({.code = kTarget});
    aim.PlaceAtTileCentre(cell, nullptr);
  }

  // Completes a launch after allocation: the missile is set on its start, given its damage and
  // then listed. Fly, not the grid, steps it.
  static void Ready(MissileMapObject& missile, DamageType type, int amount) {
    missile.ResetMissilePosition();
    missile.SetMissileDamage(type, amount);
    TheObjectGrid().AddObjectToActiveList(missile);
  }

  // No shooter is named, only a cell. Such a shot counts as coming from above, so callers expect
  // FromAbove and not Scaled, and the hit names the target as its own attacker.
  MissileMapObject& ShootFromCell(FourCc graphic, Cell from, MapObjectBase& target, int amount) {
    MissileMapObject* missile =
        AllocLargeEffectObject({.graphic = graphic, .from = from, .range = 12}, target);
    EXPECT_NE(missile, nullptr);
    Ready(*missile, DamageType::kPiercing, amount);
    return *missile;
  }

  // The steps that it takes until it ends, with where it stood after each.
  std::vector<Point> Fly(MissileMapObject& missile) {
    // The step that ends the flight is noted too, so a size of 8 means that the eighth Update
    // returned false. Time runs on in the fixture's now_, so a second missile does not start back
    // in the past.
    std::vector<Point> positions;
    while (positions.size() < kStepsAtMost) {
      now_ += 50;
      const bool flying = missile.Update(now_);
      (void)missile.DepthKey();
      positions.push_back(missile.position);
      if (!flying) break;
    }
    return positions;
  }

  // Asks the game's own scaling for a normal hit on an empty CombatRecord, so the tests follow a
  // change of its tables. FromAbove then works in whole numbers: a scaled 48 becomes 48 * 140 /
  // 100 = 67.
  static int Scaled(int amount, DamageType type = DamageType::kPiercing) {
    return ScaleDamageByHitTier(amount, HitTier::kNormal, type, CombatRecord{});
  }
  // A shot from a point comes from three levels above flat ground, which adds two fifths.
  static int FromAbove(int amount) { return Scaled(amount) * 140 / 100; }

  FakeNetwork network_{kHostMachine};
  DisplayBench bench_;
  TestMapView view_;
  TestTypes types_;
  TestSprites sprites_{{MissileSheet("EMA0"_cc), MissileSheet("EMA2"_cc), MissileSheet("EMC1"_cc),
                        MissileSheet("EMTF"_cc), TargetSheet()}};
  // Held by pointer because a picture is placed with the address of its logic object, and things
  // in the vector itself would move as it grows.
  std::vector<std::unique_ptr<Thing>> things_;
  int now_ = kStart;
};

TEST(MissilePaths, TheyRunFromStartToAimWithAsManyPointsAsTheDistanceGives) {
  // Distances are in tiles and given by hand: 30 across and 30 down is 42.4, entered as 42. Ten
  // tiles at six points for every four make 15.
  const struct {
    FourCc code;
    Cell to;
    int distance;
    int points;
  } cases[] = {
      {"EMM3"_cc, {11, 10}, 1, 2},    // The shortest flight still has two points.
      {"EMA3"_cc, {20, 10}, 10, 15},  // Dense: six for every four tiles.
      {"EMC1"_cc, {40, 40}, 42, 80},  // However long, never more than eighty.
      {"EMM1"_cc, {20, 10}, 10, 20},  // A bolt always has twenty.
  };
  for (const auto& [code, to, distance, points] : cases) {
    const MissileFlight flight = GetMissileFlight(code);
    const MissileCourse course{.start = {{10, 10}, TileToWorldPixelCentre({10, 10})},
                               .target = {to, TileToWorldPixelCentre(to)},
                               .distance = distance};
    const std::vector<MissilePathPoint> path = BuildMissilePath(flight, course);
    ASSERT_EQ(std::ssize(path), points) << code.Value();
    EXPECT_EQ(path.back().tile, to);
    EXPECT_TRUE(path.front().newTile);
    for (std::size_t j = 1; j < path.size(); ++j) {
      EXPECT_EQ(path[j].newTile, path[j].tile != path[j - 1].tile) << j;
    }
  }
}

TEST(MissilePaths, AnArrowRisesAndFallsBackOntoItsAim) {
  MissileFlight flight = GetMissileFlight("EMA0"_cc);  // The middle arc.
  // flight is a copy, so the flag stays within this test. With it the last point is expected on
  // the very pixel aimed at.
  flight.flags.Set(MissileFlag::kAimedAtGround);
  const Point start = TileToWorldPixelCentre({10, 10});
  const Point aim = TileToWorldPixelCentre({30, 10});
  const std::vector<MissilePathPoint> path = BuildMissilePath(
      flight, {.start = {{10, 10}, start}, .target = {{30, 10}, aim}, .distance = 20});
  ASSERT_EQ(path.size(), 20u);
  const auto highest = std::ranges::min_element(path, {}, [](auto& p) { return p.pixel.y; });
  EXPECT_LT(highest->pixel.y, start.y - 20);
  EXPECT_EQ(path.back().pixel, aim);
  EXPECT_EQ(path[10].heightClass, 3);  // Over everything's head at the top.
  EXPECT_EQ(path.front().facingRow, path[1].facingRow);
}

TEST(MissilePaths, SixteenFacingsSplitTheCircle) {
  // Facings 0 to 7 run clockwise from straight up, and 8 to 15 lie between them. A step of (10, 4)
  // falls between 2, right, and 3, down right, and gives 8 + 2 = 10; (-3, -10) falls between 7 and
  // 0 and gives 15.
  const struct {
    Point to;
    int facing;
  } cases[] = {{{0, -10}, 0}, {{10, -10}, 1},  {{10, 0}, 2},  {{10, 10}, 3},
               {{0, 10}, 4},  {{-10, 10}, 5},  {{-10, 0}, 6}, {{-10, -10}, 7},
               {{3, -10}, 8}, {{-3, -10}, 15}, {{10, 4}, 10}};
  for (const auto& [to, facing] : cases) {
    EXPECT_EQ(GetFacing16({0, 0}, to), facing) << to.x << "," << to.y;
  }
}

TEST_F(Missiles, AnArrowFliesToItsTargetAndDealsItsDamageOnce) {
  Thing& target = Put({20, 10}, 1);
  MissileMapObject& arrow = ShootFromCell("EMA2"_cc, {10, 10}, target.picture, 40);
  const Point start = arrow.GetMissileCourse().start.pixel;
  EXPECT_EQ(start, TileToWorldPixelCentre({10, 10}));

  const std::vector<Point> positions = Fly(arrow);
  ASSERT_LT(positions.size(), kStepsAtMost);
  EXPECT_EQ(Hits(target), std::vector{kHitPoints - FromAbove(40)});
  EXPECT_EQ(target.logic.record.hitPoints, kHitPoints - FromAbove(40));
  EXPECT_EQ(Attackers(target), std::vector{target.logic.GetObjectId()});  // Shot from a point.
  // It climbed on the way, and struck on the target's tile.
  EXPECT_LT(std::ranges::min(positions, {}, &Point::y).y, start.y - 10);
  EXPECT_GE(WorldPixelToTile(positions.back()).x, 18);
  EXPECT_LT(arrow.GetMissilePathLength(), std::ssize(arrow.GetMissilePath()));
}

TEST_F(Missiles, ItsTrailRunsOutBehindItWhereverItStops) {
  // EMA0 has five trail images: four steps more after its last point, or after the strike.
  Thing& wall = Put({14, 10}, 1);
  MissileMapObject& stopped = ShootFromCell("EMA0"_cc, {10, 10}, wall.picture, 20);
  // Four points to the wall, which it meets from its third: it stays on its second.
  const std::vector<Point> toWall = Fly(stopped);
  ASSERT_EQ(Hits(wall).size(), 1u);
  // The first step goes to point 1, the second meets the wall and stays there, and four trail
  // steps follow: six entries, all at the same place.
  EXPECT_EQ(toWall, std::vector(6, stopped.GetMissilePath()[1].pixel));

  BuildingMapObject nothing;
  AimAt(nothing, {10, 30});
  MissileMapObject& free = ShootFromCell("EMA0"_cc, {10, 20}, nothing, 20);
  const int length = free.GetMissilePathLength();
  EXPECT_EQ(std::ssize(Fly(free)), length + 4);
  nothing.Destroy();
}

TEST_F(Missiles, AMissileWhoseTargetHasGoneLandsWhereItAimedAndHurtsNobody) {
  Thing& target = Put({20, 12}, 1);
  MissileMapObject& arrow = ShootFromCell("EMA2"_cc, {10, 12}, target.picture, 40);
  ThePathGrid().Vacate({20, 12}, target.logic);
  const std::vector<Point> positions = Fly(arrow);
  ASSERT_LT(positions.size(), kStepsAtMost);
  EXPECT_TRUE(Hits(target).empty());
  EXPECT_EQ(arrow.GetMissilePath().back().tile, (Cell{20, 12}));
}

// Every machine hears the same roll with a tower's attack, and the missile is aimed as it says:
// straight at the target, or off to one side.
TEST_F(Missiles, ATowersShotGoesWhereTheRollThatItWasSentWithSendsIt) {
  const struct {
    int roll;
    bool straight;
  } cases[] = {{1, true}, {100, false}};
  int row = 20;
  for (const auto& [roll, straight] : cases) {
    Thing& tower = Put({10, row}, 0);
    Thing& enemy = Put({18, row}, 1);
    tower.logic.SetBuildingMissileRoll(roll);
    MissileMapObject* bolt = AllocLargeEffectObject(
        {.graphic = "EMA2"_cc, .shooter = &tower.picture, .range = 12}, enemy.picture);
    ASSERT_NE(bolt, nullptr);
    Ready(*bolt, DamageType::kPiercing, 40);
    EXPECT_EQ(bolt->GetMissilePath().back().tile == enemy.picture.tile, straight) << roll;
    Fly(*bolt);
    row += 8;
  }
}

TEST_F(Missiles, AShooterThatHasGoneChangesNothingAndOwnSideIsNotStruck) {
  Thing& tower = Put({10, 14}, 0);
  Thing& enemy = Put({18, 14}, 1);
  Thing& friendly = Put({14, 14}, 0);
  MissileMapObject* bolt = AllocLargeEffectObject(
      {.graphic = "EMA2"_cc, .shooter = &tower.picture, .range = 12}, enemy.picture);
  ASSERT_NE(bolt, nullptr);
  Ready(*bolt, DamageType::kPiercing, 40);
  bolt->ForgetMissileShooter();
  Fly(*bolt);
  EXPECT_TRUE(Hits(friendly).empty());
  EXPECT_TRUE(Hits(enemy).empty());
}

TEST_F(Missiles, ASplashHurtsTwoRingsAroundWhereItLands) {
  BuildingMapObject ground;
  AimAt(ground, {30, 20});
  // Around {30, 20}, near and own lie in the first ring, outer in the second and far in the third.
  // own is as close as near, so only its side can spare it.
  Thing& near = Put({29, 21}, 1);
  Thing& outer = Put({30, 22}, 1);
  Thing& own = Put({29, 20}, 0);
  Thing& far = Put({33, 20}, 1);
  MissileMapObject& boulder = ShootFromCell("EMC1"_cc, {30, 10}, ground, 64);
  Fly(boulder);
  // Each ring takes three quarters of what the one inside it takes: 64 at the centre gives 48 and
  // then 36.
  EXPECT_EQ(Hits(near), std::vector{kHitPoints - FromAbove(48)});
  EXPECT_EQ(Hits(outer), std::vector{kHitPoints - FromAbove(36)});
  EXPECT_TRUE(Hits(own).empty());
  EXPECT_TRUE(Hits(far).empty());
  ground.Destroy();
}

TEST_F(Missiles, AFireBlastHurtsEverySideNearItsTargetTheSame) {
  Thing& own = Put({22, 30}, 0);
  Thing& enemy = Put({18, 33}, 1);
  Thing& far = Put({30, 30}, 1);
  // Aimed at a cell and not at an object. With no player as owner there is no side to spare, so
  // the building of player 0 burns too.
  MissileMapObject* blast = AllocLargeEffectObjectAlt(
      {.graphic = "EMTF"_cc, .from = Cell{20, 20}, .owner = kNoPlayer, .range = -1}, {20, 30});
  ASSERT_NE(blast, nullptr);
  blast->ResetMissilePosition();  // A spell's blast carries no damage of its own.
  TheObjectGrid().AddObjectToActiveList(*blast);
  Fly(*blast);
  // The 150 comes from the flight, as the test sets no damage. Nothing is taken off for distance
  // or added for height.
  const int blastDamage = Scaled(150, DamageType::kFire);
  EXPECT_EQ(Hits(own), std::vector{kHitPoints - blastDamage});
  EXPECT_EQ(Hits(enemy), std::vector{kHitPoints - blastDamage});
  EXPECT_TRUE(Hits(far).empty());
}

TEST_F(Missiles, ARelaunchedMissileCarriesNoDamageFromItsLastFlight) {
  Thing& first = Put({20, 40}, 1);
  Thing& second = Put({20, 44}, 1);
  MissileMapObject missile;
  missile.InitMissileAtObject({.graphic = "EMA2"_cc, .from = Cell{10, 40}, .range = 12},
                              first.picture);
  missile.ResetMissilePosition();
  missile.SetMissileDamage(DamageType::kFire, 99);
  Fly(missile);
  // The same object is used again after Destroy and a new Init. Had the 99 of fire stayed with it,
  // the second target would not match FromAbove(0).
  missile.Destroy();
  missile.InitMissileAtObject({.graphic = "EMA2"_cc, .from = Cell{10, 44}, .range = 12},
                              second.picture);
  missile.ResetMissilePosition();
  Fly(missile);
  EXPECT_EQ(Hits(second), std::vector{kHitPoints - FromAbove(0)});
  missile.Destroy();
}

TEST_F(Missiles, AnUnknownGraphicFliesAndStrikesUnseen) {
  Thing& target = Put({8, 5}, 1);
  MissileMapObject& known = ShootFromCell("EMA0"_cc, {2, 5}, target.picture, 10);
  MissileMapObject& unknown = ShootFromCell("EZZZ"_cc, {2, 5}, target.picture, 10);
  const Rect view = Rect::At({}, TheMapView().GetViewRect().Extent());
  // Both missiles have the same start, aim and time, so the pixel that shows the first is where
  // the second would show.
  now_ += 50;
  known.Update(now_);
  unknown.Update(now_);
  auto colourAt = [&](MissileMapObject& missile) {
    FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), 0);
    missile.Draw(view);
    return TestDisplay::PixelAt(kScreen, missile.position);
  };
  EXPECT_EQ(colourAt(known), TestColour(kFirstColour));
  EXPECT_EQ(colourAt(unknown), 0);
  Fly(unknown);
  // known had a single step and is not flown on, so the one blow is that of unknown.
  EXPECT_EQ(Hits(target).size(), 1u);
}

TEST_F(Missiles, ABoltStrikesOnceAndLivesEightSteps) {
  Thing& target = Put({40, 10}, 1);
  MissileMapObject& bolt = ShootFromCell("EMM1"_cc, {40, 2}, target.picture, 30);
  EXPECT_EQ(bolt.tile.y, 10);  // It sorts by its lower end.
  EXPECT_EQ(Fly(bolt).size(), 8u);
  EXPECT_EQ(Hits(target), std::vector{kHitPoints - FromAbove(30)});
}

TEST_F(Missiles, ABreathBurnsAtMostEightAndWeakensOutwards) {
  const Cell centre{40, 30};
  Thing& middle = Put(centre, 1);
  std::vector<Thing*> ring;
  // Filled in the order of kCompassSteps; the checks below rely on the breath going round in that
  // same order.
  for (const Cell step : kCompassSteps) ring.push_back(&Put(centre + step, 1));
  MissileMapObject* breath = AllocLargeEffectObjectAlt(
      {.graphic = "EDUM"_cc, .flightCode = "EMF1"_cc, .from = Cell{40, 26}, .owner = 0}, centre);
  ASSERT_NE(breath, nullptr);
  Ready(*breath, DamageType::kFire, 40);
  EXPECT_EQ(Fly(*breath).size(), 8u);
  EXPECT_EQ(Hits(middle), std::vector{kHitPoints - Scaled(40, DamageType::kFire)});
  // The middle is the first of the eight, so seven of the ring burn with it. They take three
  // quarters: 40 * 3 / 4 = 30.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(Hits(*ring[i]), std::vector{kHitPoints - Scaled(30, DamageType::kFire)}) << i;
  }
  EXPECT_TRUE(Hits(*ring[7]).empty());  // The ninth: the breath has stopped.
}

TEST_F(Missiles, AFriendUnderTheBreathTakesNoPlaceOfTheEightThatItBurns) {
  const Cell centre{40, 30};
  // Belongs to the breath's own side. If it were counted, ring[7] would be left out, as in the
  // test above.
  Put(centre, 0);
  std::vector<Thing*> ring;
  for (const Cell step : kCompassSteps) ring.push_back(&Put(centre + step, 1));
  MissileMapObject* breath = AllocLargeEffectObjectAlt(
      {.graphic = "EDUM"_cc, .flightCode = "EMF1"_cc, .from = Cell{40, 26}, .owner = 0}, centre);
  ASSERT_NE(breath, nullptr);
  Ready(*breath, DamageType::kFire, 40);
  Fly(*breath);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Hits(*ring[i]).size(), 1u) << i;
}

TEST_F(Missiles, AFightingTowersShotTakesTwiceItsDamageFromAHero) {
  const int plain = TowerShotAtSoldier(kTarget, {}, 10).lost;
  // Without this a loss of nothing would pass the last check too, since twice 0 is 0.
  EXPECT_GT(plain, 0);
  EXPECT_EQ(TowerShotAtSoldier(kTarget, {.isHero = true}, 20).lost, plain);  // It does not fight.
  EXPECT_EQ(TowerShotAtSoldier(kArmedTower, {}, 30).lost, plain);
  EXPECT_EQ(TowerShotAtSoldier(kArmedTower, {.isHero = true}, 40).lost, 2 * plain);
}

// A tower's poison is half of its damage: at 100 it overcomes a resistance of 20 every time, where
// a strength of nothing would have one chance in a hundred.
TEST_F(Missiles, ATowersPoisonedArrowIsAsStrongAsHalfItsDamage) {
  EXPECT_TRUE(TowerShotAtSoldier(kArmedTower, {.resistance = 20}, 10, "EMAP"_cc).poisoned);
}

// Before its first step it already stands where it starts, listed in the row of its tile, so that
// it is drawn from its launch on.
TEST_F(Missiles, ATowersShotStandsAtItsStartFromItsLaunch) {
  Thing& tower = Put({10, 12}, 0);
  Thing& enemy = Put({18, 12}, 1);
  tower.logic.shot.attack = {.damage = 20, .damageType = DamageType::kPiercing, .range = 12};
  tower.logic.SetBuildingMissileRoll(1);
  FireTowerMissile(tower.logic, &enemy.logic);
  const MissileMapObject* shot = nullptr;
  for (int row = 0; row < TheObjectGrid().GetObjectGridRowCount(); ++row) {
    // The rows are searched for the shot. The kind is checked before the cast, because buildings
    // are listed in the same rows.
    TheObjectGrid().ForEachObjectInRow(row, [&](MapObjectBase& object) {
      if (object.kind == MapObjectKind::kMissile) shot = static_cast<MissileMapObject*>(&object);
    });
  }
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->tile, shot->GetMissilePath().front().tile);
  EXPECT_EQ(shot->position, shot->GetMissilePath().front().pixel);
}

TEST_F(Missiles, ABoltIsDrawnInsideItsClipOnly) {
  Thing& target = Put({10, 10}, 1);
  MissileMapObject& bolt = ShootFromCell("EMM2"_cc, {10, 2}, target.picture, 30);
  now_ += 50;
  bolt.Update(now_);
  // Clears the screen, draws with the clip and counts lit pixels from top up to but not including
  // bottom. The 32 columns from 320 hold the bolt, which runs upright in tile column 10.
  auto litInBand = [&](const Rect& clip, int top, int bottom) {
    FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), 0);
    bolt.Draw(clip);
    int lit = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 320; x < 352; ++x) lit += TestDisplay::PixelAt(kScreen, {x, y}) != 0 ? 1 : 0;
    }
    return lit;
  };
  const Rect view = Rect::At({}, TheMapView().GetViewRect().Extent());
  EXPECT_GT(litInBand(view, 80, 220), 100);
  const Rect upper = Rect::FromEdges(0, 0, view.width, 150);
  EXPECT_GT(litInBand(upper, 80, 150), 50);
  EXPECT_EQ(litInBand(upper, 151, 220), 0);
}

TEST_F(Missiles, APiercingShotFliesOnToItsFullRangeButNotOffTheMap) {
  // Range counts from the start and not from the aim: 10 + 12 = 22, well past 15. From 55 it would
  // be 67, so the path stops at 63, the last column of a map of 64.
  const struct {
    Cell from;
    Cell aim;
    Cell end;
  } cases[] = {{{10, 50}, {15, 50}, {22, 50}}, {{55, 52}, {60, 52}, {63, 52}}};
  for (const auto& [from, aim, end] : cases) {
    BuildingMapObject ground;
    AimAt(ground, aim);
    MissileMapObject* spear = AllocLargeEffectObject(
        {.graphic = "EMA0"_cc, .flightCode = "EMA3"_cc, .from = from, .range = 12}, ground);
    ASSERT_NE(spear, nullptr);
    EXPECT_EQ(spear->GetMissilePath().back().tile, end) << end.x;
    // Not flown, so it does not end by itself and is given back here, before the picture that it
    // was aimed at goes.
    ReleaseDisplayObject(*spear);
    ground.Destroy();
  }
  // A code that is not listed flies plainly, whatever flew before.
  EXPECT_TRUE(GetMissileFlight("EZZZ"_cc).flags.IsEmpty());
}

}  // namespace
}  // namespace kv
