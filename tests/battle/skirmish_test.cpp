// A skirmish started from the set-up screen with a hero of the player's own, as a person plays it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "battle/battle_display.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/command_panel_state.h"
#include "battleview/map_view.h"
#include "display/interface/interface_system.h"
#include "frontend/game_setup.h"
#include "frontend/tip_of_the_day.h"
#include "heroes/current_hero.h"
#include "heroes/hero_creation.h"
#include "heroes/hero_record.h"
#include "scenario/scenario_list.h"
#include "support/game_driver.h"
#include "world/combat/unit_statistics.h"

namespace kv {
namespace {

constexpr ControlRef kShowTips{screen::kTipOfTheDay, ControlId{396}};
constexpr ControlRef kScenarioList{screen::kGameSetup, ControlId{21583}};
constexpr ControlRef kStart{screen::kGameSetup, ControlId{658}};
constexpr int kListRowHeight = 20;

HeroRecord MakeDwarfHero() {
  HeroRecord hero;
  ApplyRaceToHeroRecord(Race::kDwarf, hero);
  ApplyClassToHeroRecord(HeroClass{}, hero);
  BuildStartingSkills(hero);
  ComputeBaseAttributes(hero);
  hero.name = "Ysolde";
  hero.fileName = "Ysolde";
  hero.level = 1;
  return hero;
}

class Skirmish : public testing::Test {
 protected:
  void TearDown() override {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
    SetScreenWidthSetting(800);
  }

  // On the small river map, against the computer, with no army points to spend first.
  void StartOnTwinFords(int screenWidth) {
    ASSERT_TRUE(game.Start());
    game.Click(kShowTips);
    game.Press(Key::kEscape);
    SetScreenWidthSetting(screenWidth);
    SetCurrentHero(MakeDwarfHero());
    OpenGameSetupScreen(GameSetupRequest{}, GetCurrentHero(), false);
    game.Pass(100);
    const std::optional<int> row = TheScenarioList().FindScenarioByName("Twin Fords");
    ASSERT_TRUE(row.has_value());
    const XciControlItem* const list = TheInterface().FindScreenControl(kScenarioList);
    ASSERT_NE(list, nullptr);
    game.Click(list->Area().TopLeft() + Point{40, *row * kListRowHeight + kListRowHeight / 2});
    game.Click(kStart);
    ASSERT_TRUE(HasBattleWorld());
  }

  // The pixels of one area of the window, row by row.
  std::vector<std::uint16_t> PixelsOf(const Rect& area) {
    const std::vector<std::uint16_t> picture = game.Picture();
    const int width = game.Shown().width;
    std::vector<std::uint16_t> pixels;
    for (int y = area.y; y < area.Bottom(); ++y) {
      for (int x = area.x; x < area.Right(); ++x) pixels.push_back(picture[y * width + x]);
    }
    return pixels;
  }

  GameDriver game;
};

// The panel is made before the heroes take the field, so its first picture has no hero in it:
// the summary and the portrait must catch up as soon as the hero stands there.
TEST_F(Skirmish, ThePanelShowsTheHerosCommandFromTheFirstSeconds) {
  StartOnTwinFords(1024);
  game.MoveTo(Point{512, 300});
  game.Pass(1000);
  ASSERT_NE(GetHeroUnit(GetLocalPlayer()), nullptr);
  ASSERT_GT(GetPlayerMorale(GetLocalPlayer()), 0) << "else the summary would not change";
  const PanelLayout& layout = FindCommandPanel()->Layout();
  const Rect info = layout.Absolute(layout.info);

  const std::vector<std::uint16_t> summary = PixelsOf(info);
  const std::vector<std::uint16_t> portrait = PixelsOf(layout.portrait);
  InvalidateCommandPanel();
  EXPECT_EQ(summary, PixelsOf(info)) << "a fresh picture of the summary says otherwise";
  EXPECT_EQ(portrait, PixelsOf(layout.portrait)) << "a fresh picture of the hero says otherwise";
}

// The minimap's frame lights below it while the pointer rests on the minimap, and goes dark again
// when it leaves.
TEST_F(Skirmish, TheMinimapsFrameLightsUnderThePointer) {
  StartOnTwinFords(800);
  game.MoveTo(Point{400, 300});
  game.Pass(500);
  const Rect minimap = FindCommandPanel()->Layout().minimap;
  const Rect below{minimap.x - 4, minimap.Bottom(), minimap.width + 8, 4};
  const std::vector<std::uint16_t> dark = PixelsOf(below);

  game.MoveTo(minimap.Centre());
  game.Pass(200);
  EXPECT_NE(PixelsOf(below), dark);
  game.MoveTo(Point{400, 300});
  game.Pass(200);
  EXPECT_EQ(PixelsOf(below), dark);
}

}  // namespace
}  // namespace kv
