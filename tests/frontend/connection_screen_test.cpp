// The connection screen offers again the address that was joined last, in a later run too.
#include <gtest/gtest.h>

#include <string>

#include "core/settings/remembered_choices.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "frontend/network_players.h"
#include "support/game_driver.h"

namespace kv {
namespace {

using namespace network_players;

constexpr ControlRef kBack{kConnection, ControlId{5410}};
constexpr ControlRef kQuit{screen::kMainMenu, ControlId{607}};

// A missing field reads as "?", so the check for an empty address cannot pass without the field.
std::string ShownAddress() { return TheInterface().GetEditFieldText(kAddressField).value_or("?"); }

// Also starts the game, which lets the test run it twice with one driver. A tip that opens at the
// start is closed before the menu is left.
bool OpenTheScreen(GameDriver& game) {
  if (!game.Start()) return false;
  if (TheInterface().IsInterfaceScreenOpen(screen::kTipOfTheDay)) game.Press(Key::kEscape);
  OpenMultiplayerConnectionScreen();
  game.Pass(100);
  return TheInterface().IsInterfaceScreenOpen(kConnection);
}

TEST(ConnectionScreen, OffersTheAddressJoinedLast) {
  GameDriver game;
  ASSERT_TRUE(OpenTheScreen(game));
  EXPECT_EQ(ShownAddress(), "");
  game.Click(kAddressField);
  game.Type("127.0.0.1");
  game.Click(kJoinButton);  // Nobody hosts there; only the address counts.
  game.Pass(100);
  // The address is stored at the click, whether or not a host answers.
  EXPECT_EQ(LoadMultiplayerOptions().address.View(), "127.0.0.1");
  game.Click(kBack);
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kMainMenu));

  game.Click(kQuit);
  ASSERT_FALSE(game.IsRunning());
  // Start() begins a new run, so the address now shown has to come from what was stored.
  ASSERT_TRUE(OpenTheScreen(game));
  EXPECT_EQ(ShownAddress(), "127.0.0.1");
}

}  // namespace
}  // namespace kv
