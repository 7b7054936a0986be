#include <gtest/gtest.h>

#include <string>

#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_record.h"
#include "heroes/screens/hero_figures.h"
#include "heroes/screens/hero_screens.h"
#include "support/game_driver.h"

namespace kv {
namespace {

constexpr ControlRef kSingleBattle{ScreenId{309}, ControlId{601}};
constexpr ControlRef kNameField{screen::kQuickHeroCreation, ControlId{3000}};
constexpr ControlRef kRaceButton{screen::kQuickHeroCreation, ControlId{328}, 0};
constexpr ControlRef kClassButton{screen::kQuickHeroCreation, ControlId{328}, 1};
constexpr ControlRef kCreate{screen::kQuickHeroCreation, ControlId{75}};
constexpr ControlRef kPopupRows{screen::kPopupMenu, ControlId{9021}};

// Clicks the popup's row that reads so.
void Pick(GameDriver& game, std::string_view row) {
  const XciControlItem* const list = TheInterface().FindScreenControl(kPopupRows);
  ASSERT_TRUE(list != nullptr);
  const auto found = std::ranges::find(list->rows, row);
  ASSERT_NE(found, list->rows.end()) << row;
  constexpr int kRowHeight = 20;
  const int index = static_cast<int>(found - list->rows.begin());
  game.Click(list->Area().TopLeft() + Point{10, index * kRowHeight + kRowHeight / 2});
}

TEST(HeroRosterScreen, Pictures) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  game.Press(Key::kEscape);  // The tip of the day.
  game.Click(kSingleBattle);
  game.Pass(200);
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kQuickHeroCreation));
  game.Type("Maelis.Ord");
  game.Click(kRaceButton);
  Pick(game, "Fey");
  game.Click(kClassButton);
  EXPECT_TRUE(game.SavePng(BuildFolder() / "class_popup.png"));
  Pick(game, "Assassin");
  std::printf("frames %d\n", GetHeroFigureFrameCount("AFHX"_cc));
  EXPECT_TRUE(game.SavePng(BuildFolder() / "quick_creation.png"));
  game.Click(kCreate);
  game.Pass(200);
  EXPECT_EQ(GetCurrentHero().name.View(), "Maelis_Ord");
  ASSERT_TRUE(game.Start());
  game.Press(Key::kEscape);
  game.Click(kSingleBattle);
  game.Pass(200);
  EXPECT_TRUE(game.SavePng(BuildFolder() / "hero_roster.png"));
}

}  // namespace
}  // namespace kv
