// The main menu says what each of its choices leads to while the pointer rests on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "frontend/pointer_hook.h"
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

// The menus' pointer shows what can be operated, and a press that began on a control stays a
// press wherever the pointer goes until the button comes up.
TEST(MainMenu, ThePointerShowsControlsAndHeldPresses) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  if (TheInterface().IsInterfaceScreenOpen(screen::kTipOfTheDay)) game.Press(Key::kEscape);
  // The cursor changes at the next frame.
  const auto shown = [&game] {
    game.Pass(100);
    return TheDisplay().GetDisplayCursor();
  };

  game.MoveTo(kOpenSky);
  EXPECT_EQ(shown(), cursor::kMenu);
  game.MoveTo(kSingleBattle);
  EXPECT_EQ(shown(), cursor::kOverControl);
  game.Hold(MouseButton::kLeft);
  EXPECT_EQ(shown(), cursor::kPressing);
  EXPECT_TRUE(GetFrontEndHeldButtons().left);
  game.MoveTo(kOpenSky);
  EXPECT_EQ(shown(), cursor::kPressing);
  game.Release(MouseButton::kLeft);
  EXPECT_EQ(shown(), cursor::kMenu);
  EXPECT_FALSE(GetFrontEndHeldButtons().left);

  // A press that begins on nothing is no press.
  game.Hold(MouseButton::kLeft);
  game.MoveTo(kSingleBattle);
  EXPECT_EQ(shown(), cursor::kOverControl);
  game.Release(MouseButton::kLeft);

  // Switched off, the cursor is left alone, yet the buttons are still followed.
  game.MoveTo(kOpenSky);
  SetPointerHighlightCursor(false);
  game.MoveTo(kSingleBattle);
  game.Hold(MouseButton::kLeft);
  EXPECT_EQ(shown(), cursor::kMenu);
  EXPECT_TRUE(GetFrontEndHeldButtons().left);
  game.Release(MouseButton::kLeft);
  SetPointerHighlightCursor(true);
}

// A page of advice goes with Esc as with its Close button, and takes the key with it: the screen
// below stays open.
TEST(MainMenu, EscClosesAPageOfAdviceAndOnlyThePage) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  if (TheInterface().IsInterfaceScreenOpen(screen::kTipOfTheDay)) game.Press(Key::kEscape);
  if (IsScreenHelpOpen()) game.Press(Key::kEscape);
  ASSERT_TRUE(ShowScreenHelp(HelpPage::kHeroSelection, true));
  ASSERT_TRUE(IsScreenHelpOpen());
  game.Press(Key::kEscape);
  EXPECT_FALSE(IsScreenHelpOpen());
  EXPECT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kMainMenu));

  // Other keys leave it be.
  ASSERT_TRUE(ShowScreenHelp(HelpPage::kHeroSelection, true));
  game.Press(Key::kSpace);
  EXPECT_TRUE(IsScreenHelpOpen());
}

}  // namespace
}  // namespace kv
