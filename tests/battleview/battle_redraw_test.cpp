// What the player sees of a battle, drawn as usual from dirty rectangles, must be what drawing the
// whole view on every frame gives. The same battle is played twice, once each way, with the same
// dice and an idle enemy, and every frame of the two is compared: a fight with archers and deaths,
// a site that fades in and rises through its stages, a barracks on fire and falling, the view
// scrolled by the pointer at the edges, in fog, while the counters change.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "battle/battle_display.h"
#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/panel/command_panel_state.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/sides/side_resources.h"
#include "display/interface/interface_system.h"
#include "display/pixel_format.h"
#include "frontend/tip_of_the_day.h"
#include "net/creation.h"
#include "platform/platform.h"
#include "sprites/objects/map_object.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/orders/errands.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kWest = 0;
constexpr PlayerId kEast = 1;
constexpr Cell kField{32, 30};
// Behind the west line, where the view passes over it as it runs west and back.
constexpr Cell kSite = kField + Cell{-6, 6};
constexpr int kSiteBuildMs = 6000;
constexpr int kSiteFinished = 3;  // After its three stages.
constexpr int kWidth = 800;
constexpr int kFrameMs = 25;
constexpr std::uint32_t kSeed = 0x2A17C0DE;
constexpr int kFrames = 600;
constexpr int kCountedFrame = 40;

// What happens at a frame, the same in both plays.
struct Script {
  int frame;
  std::function<void(GameDriver&)> act;
};

void Place(FourCc code, PlayerId owner, Cell tile) {
  if (code[0] == 'B') {
    RequestCreateBuilding(code, TileToWorldPixelCentre(tile), InitStructureFromType(owner, code));
  } else {
    RequestCreateUnit(code, TileToWorldPixelCentre(tile), InitUnitFromType(owner, code));
  }
}

// The west's site, standing or finished.
const BuildingLogicObject* FindSite() {
  for (BuildingLogicObject& building : BuildingsOf(kWest)) {
    if (building.GetObjectCode() == "BPKB"_cc) return &building;
  }
  return nullptr;
}

int CountUnits() { return GetArmyStrength(kWest).size + GetArmyStrength(kEast).size; }

BuildingLogicObject* FindBarracks() {
  for (BuildingLogicObject& building : BuildingsOf(kEast)) {
    if (building.GetObjectCode() == "BPKB"_cc) return &building;
  }
  return nullptr;
}

// A peasant of the west lays out a barracks: the site fades in, and each stage over the last.
void FoundASite() {
  for (UnitLogicObject& unit : UnitsOf(kWest)) {
    if (unit.GetObjectCode() != "AHBX"_cc) continue;
    AddSideResources(kWest, {.gold = 500, .metal = 500, .crystal = 500, .stone = 500});
    EXPECT_TRUE(ExecuteConstructOrder(unit, "BPKB"_cc, kSite));
  }
}

// Then it is built in a few seconds, so that every stage and the finished building show while
// the battle goes on around it.
void HurryTheSite() {
  for (BuildingLogicObject& building : BuildingsOf(kWest)) {
    if (building.GetObjectCode() == "BPKB"_cc && building.construction.active) {
      building.construction.end = building.construction.start + kSiteBuildMs;
    }
  }
}

void SetBarracksAblaze() {
  if (BuildingLogicObject* barracks = FindBarracks()) {
    barracks->SetHitPoints(barracks->GetHitPoints() / 5, nullptr);
  }
}

std::vector<Script> TheBattle() {
  const Point middle{kWidth / 2, 200};
  const auto pointAt = [](Point at) { return [at](GameDriver& game) { game.MoveTo(at); }; };
  return {
      {60, [](GameDriver&) { FoundASite(); }},
      {65, [](GameDriver&) { HurryTheSite(); }},
      {120, [](GameDriver&) { SetBarracksAblaze(); }},
      // The view runs off to the west, to the east and north along the coast.
      {160, pointAt({0, 200})},
      {200, pointAt(middle)},
      {240, pointAt({kWidth - 1, 150})},
      {300,
       [](GameDriver&) {
         if (BuildingLogicObject* barracks = FindBarracks()) barracks->SetHitPoints(0, nullptr);
       }},
      {330, pointAt({kWidth / 3, 0})},
      {360, pointAt(middle)},
      // The survivors are sent back, and the view follows them down.
      {400,
       [](GameDriver& game) {
         game.Click(Point{kWidth / 8, 380}, MouseButton::kRight);
       }},
      {410, pointAt({kWidth / 2, 440})},
      {450, pointAt(middle)},
      {500, pointAt({kWidth - 1, 300})},
      {560, pointAt(middle)},
  };
}

// The command panel's button grid reaches a few rows up into the view, and the panel draws it
// opaque on its own schedule, over whatever the view left there: those rows are the panel's.
Rect PanelButtonsOverView() {
  const CommandPanel* panel = FindCommandPanel();
  if (panel == nullptr) return {};
  return panel->Layout().slots.Intersection(TheMapView().GetViewRect());
}

// A picture in a few bytes, so that a whole play can be kept.
std::uint64_t Digest(const std::vector<std::uint16_t>& pixels, int width, const Rect& skipped) {
  std::uint64_t digest = 14695981039346656037u;
  for (std::size_t at = 0; at < pixels.size(); ++at) {
    const Point pixel{static_cast<int>(at) % width, static_cast<int>(at) / width};
    if (!skipped.Contains(pixel)) digest = (digest ^ pixels[at]) * 1099511628211u;
  }
  return digest;
}

class BattleRedraw : public testing::Test {
 protected:
  // Calls `look` with the picture at the end of every frame. With `whole`, the view is drawn whole
  // each time. Stops where `look` asks, keeping what it shows.
  void Play(bool whole, const std::function<bool(int, std::uint64_t)>& look) {
    GameDriver game;
    ASSERT_TRUE(game.Start());
    TheInterface().CloseInterfaceScreen(screen::kTipOfTheDay);
    SetScreenWidthSetting(kWidth);
    BattleLineUp lineUp;
    lineUp.sides[kWest].present = lineUp.sides[kEast].present = true;
    lineUp.sides[kEast].colour = 1;
    lineUp.playerCount = 2;
    lineUp.options.fogMode = FogMode::kOn;
    lineUp.options.hiddenMap = true;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game.MoveTo({kWidth / 2, 200});
    game.Pass(500);
    game.Press(Key::kEscape);
    ProcessCreationQueues();
    // The same dice for both plays. The process's first roll reseeds from the calendar, so it is
    // made first.
    static_cast<void>(RollDice(1, 2));
    SeedRandom(kSeed, kSeed);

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
    for (UnitLogicObject& unit : UnitsOf(kWest)) EXPECT_TRUE(unit.ToggleSelected(Voice::kSilent));
    Place("AHBX"_cc, kWest, kSite + Cell{0, 3});
    ProcessCreationQueues();
    TheMapView().CentreMapViewOnTile(kField);

    const std::vector<Script> script = TheBattle();
    std::size_t next = 0;
    const std::uint32_t start = ThePlatform().Milliseconds();
    for (int frame = 0; frame < kFrames; ++frame) {
      if (next < script.size() && script[next].frame == frame) script[next++].act(game);
      if (frame == kCountedFrame) placed_ = CountUnits();  // Once the counts have caught up.
      // The stock moves now and then, a figure at a time.
      if (frame % 25 == 0) {
        SpendSideResources(kWest, {.gold = 1, .stone = std::int16_t{frame % 50 == 0}});
      }
      while (ThePlatform().Milliseconds() - start < static_cast<std::uint32_t>(frame * kFrameMs)) {
        if (whole) TheMapView().InvalidateMapView();
        ASSERT_TRUE(StepMainLoop());
      }
      if (const BuildingLogicObject* site = FindSite()) {
        const int stage =
            site->construction.active ? site->GetDisplayObject().frame : kSiteFinished;
        siteStage_ = std::max(siteStage_, stage);
      }
      if (!look(frame, Digest(game.Shown().pixels, game.Shown().width, PanelButtonsOverView()))) {
        Keep(game, whole ? "whole" : "in_parts");
        break;
      }
    }
    EXPECT_TRUE(IsBattlePlaying());
    const BuildingLogicObject* barracks = FindBarracks();
    EXPECT_TRUE(barracks == nullptr || !barracks->IsObjectAlive()) << "the barracks fell";
    survivors_ = CountUnits();
    DeleteBattleWorld(SpriteBankFate::kDelete);
    SetScreenWidthSetting(800);
  }

  // The picture as it stands, without letting another frame pass.
  static void Keep(GameDriver& game, const std::string& name) {
    const char* folder = std::getenv("KV_BATTLE_PICTURES");
    if (folder == nullptr || *folder == '\0') return;
    std::filesystem::create_directories(folder);
    std::vector<Rgb> colours;
    for (const Pixel pixel : game.Shown().pixels) {
      colours.push_back(UnpackColour(ThePlatform().ScreenFormat(), pixel));
    }
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = static_cast<png_uint_32>(game.Shown().width),
                    .height = static_cast<png_uint_32>(game.Shown().height),
                    .format = PNG_FORMAT_RGB};
    const std::filesystem::path file = std::filesystem::path(folder) / ("redraw_" + name + ".png");
    EXPECT_NE(png_image_write_to_file(&image, file.c_str(), 0, colours.data(), 0, nullptr), 0);
  }

  int siteStage_ = -1;  // The furthest the west's site came.
  int placed_ = 0;
  int survivors_ = 0;
};

TEST_F(BattleRedraw, EveryFrameDrawnInPartsEqualsTheSameFrameDrawnWhole) {
  std::vector<std::uint64_t> inParts;
  Play(false, [&](int, std::uint64_t picture) {
    inParts.push_back(picture);
    return true;
  });
  ASSERT_EQ(inParts.size(), static_cast<std::size_t>(kFrames));
  EXPECT_EQ(siteStage_, kSiteFinished) << "the site did not rise through its stages";
  const int survivorsInParts = survivors_;
  EXPECT_LT(survivorsInParts, placed_) << "nobody fell";
  int changes = 0;
  for (std::size_t frame = 1; frame < inParts.size(); ++frame) {
    changes += inParts[frame] != inParts[frame - 1] ? 1 : 0;
  }
  EXPECT_GT(changes, kFrames / 4) << "the battle hardly moved";
  // One number for all the frames, so that a change meant to keep the picture can show it did.
  std::uint64_t frames = 14695981039346656037u;
  for (const std::uint64_t picture : inParts) frames = (frames ^ picture) * 1099511628211u;
  std::printf("the frames drawn in parts: %016llx\n", static_cast<unsigned long long>(frames));

  int firstDifference = -1;
  Play(true, [&](int frame, std::uint64_t picture) {
    if (picture == inParts[frame]) return true;
    firstDifference = frame;
    return false;
  });
  EXPECT_EQ(firstDifference, -1) << "the two differ from this frame on";
  if (firstDifference >= 0) {
    // The other play is stopped at the same frame, so that both pictures can be looked at.
    Play(false, [&](int frame, std::uint64_t) { return frame < firstDifference; });
  } else {
    EXPECT_EQ(survivors_, survivorsInParts) << "the two plays went apart";
  }
}

}  // namespace
}  // namespace kv
