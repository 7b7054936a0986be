// The battlefield as a player sees it at each battle width: a fight between two sides with
// archers, a barracks that burns and falls, fog of both kinds, dusk, night and a storm. Set
// KV_BATTLE_PICTURES to a folder to keep the pictures for looking at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_display.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "battleview/tiles.h"
#include "data/fresh_records.h"
#include "display/interface/interface_system.h"
#include "frontend/tip_of_the_day.h"
#include "net/creation.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

constexpr PlayerId kWest = 0;
constexpr PlayerId kEast = 1;
constexpr Cell kField{32, 30};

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

  GameDriver game_;
};

TEST_P(BattlePictures, AFightFromDayToAStormyNight) {
  ASSERT_EQ(game_.Shown().width, GetParam());
  Place("BPKB"_cc, kEast, kField + Cell{6, -4});
  for (int row = 0; row < 4; ++row) {
    Place("AHMX"_cc, kWest, kField + Cell{-4, 2 * row - 3});
    Place("AHKX"_cc, kWest, kField + Cell{-2, 2 * row - 3});
    Place("AHMX"_cc, kEast, kField + Cell{4, 2 * row - 3});
    Place("AHKX"_cc, kEast, kField + Cell{2, 2 * row - 3});
  }
  ProcessCreationQueues();
  TheMapView().CentreMapViewOnTile(kField);
  game_.Pass(300);
  Keep("fog");
  game_.Pass(2500);
  Keep("fight");

  BuildingLogicObject* barracks = nullptr;
  for (BuildingLogicObject& building : BuildingsOf(kEast)) {
    if (building.GetObjectCode() == "BPKB"_cc) barracks = &building;
  }
  ASSERT_NE(barracks, nullptr);
  barracks->SetHitPoints(barracks->GetHitPoints() / 5, nullptr);
  game_.Pass(1500);
  Keep("burning");
  barracks->SetHitPoints(0, nullptr);
  game_.Pass(600);
  Keep("collapse");

  Weather& weather = TheGameViewOverlays();
  weather.BeginNightfall();
  game_.Pass(1200);
  Keep("dusk");
  game_.Pass(6000);
  EXPECT_TRUE(weather.IsNighttime());
  Keep("night");
  weather.StartHeavyStorm();
  for (int shot = 0; shot < 4; ++shot) {
    game_.Pass(1500);
    Keep("storm" + std::to_string(shot));
  }
}

INSTANTIATE_TEST_SUITE_P(, BattlePictures, testing::Values(800, 1024, 1280, 1600),
                         [](const auto& info) { return "Width" + std::to_string(info.param); });

}  // namespace
}  // namespace kv
