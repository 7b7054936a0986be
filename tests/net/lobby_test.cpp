/*
 * Checks how the lobby's settings are read from environment variables: a test sets them, starts
 * the lobby connection and looks at the result.
 */
#include "net/session/lobby.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kv {
namespace {

class LobbyTest : public testing::Test {
 protected:
  // Starting once more with the variables gone makes the program forget the lobby, which would
  // otherwise reach the next test.
  ~LobbyTest() override {
    for (const char* name : {"KV_LOBBY_PLAYER", "KV_LOBBY_HOST", "KV_LOBBY_JOIN"}) unsetenv(name);
    StartLobbyConnection();
  }
};

TEST_F(LobbyTest, WithoutSettingsTheGameIsNotLaunchedByALobby) {
  StartLobbyConnection();
  EXPECT_FALSE(IsLobbyLaunched());
  EXPECT_FALSE(ApplyLobbySettings());
}

TEST_F(LobbyTest, AHostingLobbyNamesTheGameAndAPlayerWithoutANameIsCalledSo) {
  setenv("KV_LOBBY_HOST", "A very long name for a game, longer than any field", 1);
  StartLobbyConnection();
  ASSERT_TRUE(IsLobbyLaunched());
  const LobbySettings& settings = *GetLobbySettings();
  EXPECT_TRUE(settings.host);
  // The name given has 50 characters and is cut to 31.
  EXPECT_EQ(settings.sessionName.size(), 31u);
  EXPECT_EQ(settings.playerName, "???");
}

TEST_F(LobbyTest, AJoiningLobbyNeedsAnAddressThatCanBeRead) {
  setenv("KV_LOBBY_PLAYER", "Mira", 1);
  // A port has 16 bits, so 70000 is beyond the highest, 65535, and the whole launch is refused.
  setenv("KV_LOBBY_JOIN", "127.0.0.1:70000", 1);
  StartLobbyConnection();
  EXPECT_FALSE(IsLobbyLaunched());
  setenv("KV_LOBBY_JOIN", "127.0.0.1:24000", 1);
  StartLobbyConnection();
  ASSERT_TRUE(IsLobbyLaunched());
  EXPECT_FALSE(GetLobbySettings()->host);
  EXPECT_EQ(GetLobbySettings()->playerName, "Mira");
  EXPECT_EQ(GetLobbySettings()->address, "127.0.0.1:24000");
}

}  // namespace
}  // namespace kv
