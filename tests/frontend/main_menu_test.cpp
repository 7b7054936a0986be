// The main menu says what each of its choices leads to while the pointer rests on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "frontend/tip_of_the_day.h"
#include "support/game_driver.h"

namespace kv {
namespace {

constexpr ControlRef kSingleBattle{screen::kMainMenu, ControlId{601}};
constexpr ControlRef kCampaign{screen::kMainMenu, ControlId{602}};
constexpr Point kOpenSky{60, 110};

constexpr int kPanelLeft = 544;

// How many pixels two pictures of the screen disagree on, left of the menu's panel.
int CountChanged(const std::vector<std::uint16_t>& one, const std::vector<std::uint16_t>& other,
                 int width) {
  int changed = 0;
  for (std::size_t i = 0; i < one.size() && i < other.size(); ++i) {
    changed += static_cast<int>(i) % width < kPanelLeft && one[i] != other[i];
  }
  return changed;
}

TEST(MainMenu, AHoveredChoiceIsDescribedBesideItAndTheWordsLeaveNoTrace) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  if (TheInterface().IsInterfaceScreenOpen(screen::kTipOfTheDay)) game.Press(Key::kEscape);
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kMainMenu));
  game.MoveTo(kOpenSky);
  const std::vector<std::uint16_t> plain = game.Picture();

  game.MoveTo(kSingleBattle);
  const std::vector<std::uint16_t> first = game.Picture();
  game.MoveTo(kCampaign);
  const std::vector<std::uint16_t> second = game.Picture();
  const int width = game.Shown().width;
  // Each choice has words of its own.
  EXPECT_GT(CountChanged(plain, first, width), 1000);
  EXPECT_GT(CountChanged(first, second, width), 1000);

  game.MoveTo(kOpenSky);
  EXPECT_EQ(CountChanged(plain, game.Picture(), width), 0);
}

}  // namespace
}  // namespace kv
