// The battlefield as a player sees it at each battle width: a fight between two sides with
// archers, a barracks that burns and falls, fog of both kinds, dusk, night and a storm. Set
// KV_BATTLE_PICTURES to a folder to keep the pictures for looking at.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_display.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/fog/fog_grey.h"
#include "battleview/fog_of_war.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "battleview/minimap/minimap_state.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/sides/side_resources.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/tip_of_the_day.h"
#include "net/creation.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/combat/unit_death.h"
#include "world/direction.h"
#include "world/objects/object_manager.h"
#include "world/orders/errands.h"
#include "world/orders/order_intake.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kWest = 0;
constexpr PlayerId kEast = 1;
constexpr Cell kField{32, 30};
// Night may darken the view, but a player must still make out the field.
constexpr double kDarkestPlayableNight = 0.4;
constexpr double kFlashBrightening = 1.5;
constexpr double kMinimapAgreement = 0.95;
constexpr SurfaceId kMinimapRim{110};
constexpr std::uint32_t kSeed = 0x5EED0B17;
constexpr int kLeastLeftBehind = 12;  // Tiles, a strip of grey at least.

class BattlePictures : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    TheInterface().CloseInterfaceScreen(screen::kTipOfTheDay);
    SetScreenWidthSetting(GetParam());
    BattleLineUp lineUp;
    lineUp.sides[kWest].present = lineUp.sides[kEast].present = true;
    lineUp.sides[kEast].colour = 1;
    lineUp.computerLed[kEast] = true;
    lineUp.sides[kEast].computerLevel = 1;
    lineUp.playerCount = 2;
    lineUp.options.fogMode = FogMode::kOn;
    lineUp.options.hiddenMap = true;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.MoveTo({GetParam() / 2, 200});
    game_.Pass(500);
    game_.Press(Key::kEscape);  // The goal of the battle, read.
    ProcessCreationQueues();
    // The same fight every time. The process's first roll reseeds from the calendar, so it is
    // made first.
    static_cast<void>(RollDice(1, 2));
    SeedRandom(kSeed, kSeed);
  }
  void TearDown() override {
    DeleteBattleWorld(SpriteBankFate::kDelete);
    SetScreenWidthSetting(800);
  }

  static void Place(FourCc code, PlayerId owner, Cell tile) {
    if (code[0] == 'B') {
      RequestCreateBuilding(code, TileToWorldPixelCentre(tile), InitStructureFromType(owner, code));
    } else {
      RequestCreateUnit(code, TileToWorldPixelCentre(tile), InitUnitFromType(owner, code));
    }
  }

  // Kept only when asked for.
  void Keep(const std::string& scene) {
    const char* folder = std::getenv("KV_BATTLE_PICTURES");
    if (folder == nullptr || *folder == '\0') return;
    std::filesystem::create_directories(folder);
    const std::string name = scene + "_" + std::to_string(GetParam()) + ".png";
    EXPECT_TRUE(game_.SavePng(std::filesystem::path(folder) / name)) << name;
  }

  // The mean of the green channel over the view above the panel, from 0 to 1.
  double ViewBrightness() {
    const std::vector<std::uint16_t> picture = game_.Picture();
    const int width = game_.Shown().width;
    const int rows = game_.Shown().height * 3 / 4;
    double sum = 0;
    for (int at = 0; at < width * rows; ++at) sum += (picture[at] >> 5) & 0x3F;
    return sum / (63.0 * width * rows);
  }

  static std::vector<Cell> TilesWhere(auto holds) {
    std::vector<Cell> tiles;
    const MapView& view = TheMapView();
    for (int y = 0; y < view.GetMapHeightTiles(); ++y) {
      for (int x = 0; x < view.GetMapWidthTiles(); ++x) {
        if (holds(Cell{x, y})) tiles.push_back({x, y});
      }
    }
    return tiles;
  }

  // How many tiles of the map the minimap on the screen shows as the map holds them: black where
  // unexplored, the ground's own colour greyed where out of sight, and as it is in sight. Dots of
  // troops and buildings, the view's frame, and ground whose sight changed since the minimap's
  // last refresh account for the rest.
  struct MinimapAgreement {
    int tiles = 0;
    int agreeing = 0;
    int unexplored = 0;
    int outOfSight = 0;
    int inSight = 0;
    double Share() const { return static_cast<double>(agreeing) / tiles; }
  };
  MinimapAgreement CompareMinimapWithMap() {
    const std::vector<std::uint16_t> picture = game_.Picture();
    const int width = game_.Shown().width;
    const MinimapState& minimap = TheMinimap();
    const FogOfWar& fog = TheFogOfWar();
    const FogGreyTable& greys = GetFogGreyTable(TheDisplay().GetPixelFormat());
    const SurfaceLock rim(TheDisplay(), kMinimapRim);
    EXPECT_TRUE(rim);
    MinimapAgreement seen;
    for (int y = 0; y < minimap.extent; ++y) {
      for (int x = 0; x < minimap.extent; ++x) {
        const Cell tile{x, y};
        // The frame round the minimap hides the map's outermost tiles.
        const Point inside = MinimapPixelOf(tile);
        if (!rim || rim.Pixels()[inside] != minimap.colours.transparent) continue;
        const Point at = minimap.screenPosition + inside;
        const Pixel ground = GetTileAverageColour(tile);
        Pixel wanted = ground;
        if (!fog.IsFogTileExplored(tile)) {
          wanted = minimap.colours.unexplored;
          ++seen.unexplored;
        } else if (!fog.IsFogTileRevealed(tile)) {
          wanted = greys[ground][0];
          ++seen.outOfSight;
        } else {
          ++seen.inSight;
        }
        ++seen.tiles;
        seen.agreeing += picture[at.y * width + at.x] == wanted ? 1 : 0;
      }
    }
    return seen;
  }

  GameDriver game_;
};

TEST_P(BattlePictures, AFightFromDayToAStormyNight) {
  ASSERT_EQ(game_.Shown().width, GetParam());
  // Each side keeps a keep out of the fight, so that the battle outlasts it.
  Place("BKK0"_cc, kWest, {12, 28});
  Place("BKK0"_cc, kEast, {56, 40});
  Place("BPKB"_cc, kEast, kField + Cell{6, -4});
  for (int row = 0; row < 4; ++row) {
    Place("AHMX"_cc, kWest, kField + Cell{-4, 2 * row - 3});
    Place("AHKX"_cc, kWest, kField + Cell{-2, 2 * row - 3});
    Place("AHMX"_cc, kEast, kField + Cell{4, 2 * row - 3});
    Place("AHKX"_cc, kEast, kField + Cell{2, 2 * row - 3});
  }
  ProcessCreationQueues();
  // The person's own are selected, so that their brackets and bars show.
  for (UnitLogicObject& unit : UnitsOf(kWest)) EXPECT_TRUE(unit.ToggleSelected(Voice::kSilent));
  TheMapView().CentreMapViewOnTile(kField);
  game_.Pass(300);
  Keep("fog");
  // Arrows in flight, close together in time.
  for (int shot = 0; shot < 8; ++shot) {
    game_.Pass(150);
    Keep("volley" + std::to_string(shot));
  }
  game_.Pass(1300);
  Keep("fight");
  const double day = ViewBrightness();
  // The field has come into sight, and the black has drawn back from it.
  EXPECT_TRUE(TheFogOfWar().IsFogTileRevealed(kField));
  const std::vector<Cell> seenInTheFight =
      TilesWhere([](Cell tile) { return TheFogOfWar().IsFogTileRevealed(tile); });
  const MinimapAgreement duringTheFight = CompareMinimapWithMap();
  EXPECT_GT(duringTheFight.inSight, 0);
  EXPECT_GT(duringTheFight.unexplored, 0);
  EXPECT_GT(duringTheFight.Share(), kMinimapAgreement) << "the minimap is not the map";

  BuildingLogicObject* barracks = nullptr;
  for (BuildingLogicObject& building : BuildingsOf(kEast)) {
    if (building.GetObjectCode() == "BPKB"_cc) barracks = &building;
  }
  ASSERT_NE(barracks, nullptr);
  barracks->SetHitPoints(barracks->GetHitPoints() / 5, nullptr);
  game_.Pass(1500);
  Keep("burning");
  barracks->SetHitPoints(0, nullptr);
  for (int step = 0; step < 3; ++step) {
    game_.Pass(250);
    Keep("collapse" + std::to_string(step));
  }
  // Where it stood, a heap of rubble.
  game_.Pass(2000);
  Keep("rubble");
  bool rubble = false;
  TheObjectGrid().ForEachObject([&](MapObjectBase& object) {
    rubble |= object.kind == MapObjectKind::kEffect && object.code.Matches("EDB");
  });
  EXPECT_TRUE(rubble) << "the barracks left no rubble";

  // The survivors fall back to the west, and the ground they leave turns grey.
  game_.Click(Point{GetParam() / 8, 380}, MouseButton::kRight);
  game_.MoveTo({GetParam() / 2, 200});
  game_.Pass(5000);
  Keep("fog_recedes");
  // What they saw stays explored, and some of it is out of sight now; the minimap says the same.
  int leftBehind = 0;
  for (const Cell tile : seenInTheFight) {
    EXPECT_TRUE(TheFogOfWar().IsFogTileExplored(tile));
    leftBehind += TheFogOfWar().IsFogTileRevealed(tile) ? 0 : 1;
  }
  // How much depends on who stays behind in the fight: from a few dozen tiles to a sixth.
  EXPECT_GT(leftBehind, kLeastLeftBehind) << "the sight did not fall back";
  const MinimapAgreement afterTheRetreat = CompareMinimapWithMap();
  EXPECT_GT(afterTheRetreat.outOfSight, 0);
  EXPECT_GT(afterTheRetreat.Share(), kMinimapAgreement) << "the minimap is not the map";

  Weather& weather = TheGameViewOverlays();
  weather.BeginNightfall();  // It takes about a second.
  game_.Pass(500);
  Keep("dusk");
  game_.Pass(3000);
  EXPECT_TRUE(weather.IsNighttime());
  Keep("night");
  const double night = ViewBrightness();
  EXPECT_GT(night, day * kDarkestPlayableNight) << "too dark to play";

  // Lightning strikes only where ground out of sight is not greyed, as in a battle without fog.
  TheFogOfWar().SetShroudEnabled(false);
  TheMapView().InvalidateMapView();
  weather.StartHeavyStorm();
  game_.Pass(1500);
  Keep("storm");
  bool flashed = false;
  for (int frame = 0; frame < 300 && !flashed; ++frame) {
    flashed = ViewBrightness() > night * kFlashBrightening;
  }
  EXPECT_TRUE(flashed) << "no flash of lightning in a heavy storm";
  Keep("lightning");
}

INSTANTIATE_TEST_SUITE_P(, BattlePictures, testing::Values(800, 1024, 1280, 1600),
                         [](const auto& info) { return "Width" + std::to_string(info.param); });

// Closer looks, at one width: a barracks rising through its stages, and a ring of soldiers that
// stand, walk, strike and fall facing every way.
class BattleCloseUps : public BattlePictures {
 protected:
  // One tile out from the middle, in each direction from north round to north-west.
  static constexpr std::array<Cell, kDirectionCount> kCompass{
      {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
  // Open grass, with room to walk out from it.
  static constexpr Cell kRing = kField + Cell{-6, -1};

  static UnitLogicObject* FindUnit(PlayerId side, FourCc code) {
    for (UnitLogicObject& unit : UnitsOf(side)) {
      if (unit.GetObjectCode() == code) return &unit;
    }
    return nullptr;
  }
  static BuildingLogicObject* FindSite(PlayerId side, FourCc code) {
    for (BuildingLogicObject& building : BuildingsOf(side)) {
      if (building.GetObjectCode() == code && building.construction.active) return &building;
    }
    return nullptr;
  }
};

TEST_P(BattleCloseUps, ABarracksRisesThroughItsStages) {
  Place("BKK0"_cc, kWest, {12, 28});  // The barracks asks for a keep.
  Place("BKK0"_cc, kEast, {56, 40});
  Place("AHBX"_cc, kWest, kField + Cell{0, 3});
  ProcessCreationQueues();
  UnitLogicObject* peasant = FindUnit(kWest, "AHBX"_cc);
  ASSERT_NE(peasant, nullptr);
  TheMapView().CentreMapViewOnTile(kField);
  game_.Pass(500);  // The peasant sees where it is to build.
  AddSideResources(kWest, {.gold = 500, .metal = 500, .crystal = 500, .stone = 500});
  ASSERT_TRUE(ExecuteConstructOrder(*peasant, "BPKB"_cc, kField));
  game_.Pass(100);
  BuildingLogicObject* site = FindSite(kWest, "BPKB"_cc);
  ASSERT_NE(site, nullptr);
  const int buildTime = site->construction.end - site->construction.start;

  // Founded, then each stage as it fades in over the last and once it stands, then whole.
  game_.Pass(600);
  Keep("rising0");
  for (const int stage : {1, 2}) {
    for (int wait = 0; wait < buildTime && site->GetDisplayObject().frame != stage; wait += 25) {
      game_.Pass(25);
    }
    EXPECT_EQ(site->GetDisplayObject().frame, stage);
    game_.Pass(150);
    Keep("rising" + std::to_string(stage) + "_fading");
    game_.Pass(1000);
    Keep("rising" + std::to_string(stage));
  }
  for (int wait = 0; wait < buildTime && site->construction.active; wait += 25) game_.Pass(25);
  EXPECT_FALSE(site->construction.active);
  game_.Pass(150);
  Keep("risen_fading");
  game_.Pass(1000);
  Keep("risen");
}

TEST_P(BattleCloseUps, SoldiersFaceEveryWay) {
  Place("BKK0"_cc, kWest, {12, 28});
  Place("BKK0"_cc, kEast, {56, 40});
  for (const Cell step : kCompass) Place("AHKX"_cc, kWest, kRing + Cell{step.x * 3, step.y * 3});
  ProcessCreationQueues();
  std::vector<UnitLogicObject*> ring;
  for (UnitLogicObject& unit : UnitsOf(kWest)) {
    if (unit.GetObjectCode() == "AHKX"_cc) ring.push_back(&unit);
  }
  ASSERT_EQ(ring.size(), kCompass.size());
  TheMapView().CentreMapViewOnTile(kRing);
  game_.Pass(500);

  // Each looks out the way it stands from the middle, then walks that way.
  const auto wayOut = [&](const UnitLogicObject* unit) {
    const Cell from = WorldPixelToTile(unit->GetDisplayObject().position) - kRing;
    const Cell step{(from.x > 0) - (from.x < 0), (from.y > 0) - (from.y < 0)};
    for (int way = 0; way < kDirectionCount; ++way) {
      if (kCompass[way] == step) return way;
    }
    return 0;
  };
  for (UnitLogicObject* unit : ring) {
    unit->GetDisplayObject().SetMapObjectFacing(Direction{wayOut(unit)}).InvalidateRect();
  }
  game_.Pass(50);
  Keep("facing_stand");
  for (UnitLogicObject* unit : ring) {
    const Cell step = kCompass[wayOut(unit)];
    EXPECT_TRUE(IssueUnitOrder(*unit, kRing + Cell{step.x * 7, step.y * 7}));
  }
  game_.Pass(400);
  Keep("facing_walk");
  game_.Pass(2500);

  // An enemy in the middle: they close in on it from every side, and strike.
  Place("AHMX"_cc, kEast, kRing);
  ProcessCreationQueues();
  UnitLogicObject* enemy = FindUnit(kEast, "AHMX"_cc);
  ASSERT_NE(enemy, nullptr);
  for (UnitLogicObject* unit : ring) EXPECT_TRUE(IssueUnitTargetOrder(*unit, *enemy));
  std::set<int> strikes;
  for (int slice = 0; slice < 60; ++slice) {
    enemy->SetHitPoints(enemy->GetMaxHitPoints(), nullptr);  // It must outlast the ring.
    game_.Pass(100);
    for (const UnitLogicObject* unit : ring) {
      if (unit->GetDisplayObject().action == SpriteAction::kAttack) {
        strikes.insert(unit->GetDisplayObject().row);
      }
    }
    if (slice == 40) Keep("facing_strike");
  }
  EXPECT_EQ(strikes.size(), kCompass.size()) << "not every facing struck";

  // They fall the way they face, and lie there.
  for (UnitLogicObject* unit : ring) KillUnit(*unit, enemy, kEast);
  game_.Pass(300);
  Keep("facing_death");
  for (const UnitLogicObject* unit : ring) {
    EXPECT_EQ(unit->GetDisplayObject().action, SpriteAction::kDeath);
  }
  game_.Pass(3000);
  Keep("facing_fallen");
}

INSTANTIATE_TEST_SUITE_P(, BattleCloseUps, testing::Values(1024),
                         [](const auto& info) { return "Width" + std::to_string(info.param); });

}  // namespace
}  // namespace kv
