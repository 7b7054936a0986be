// The moment between the host's start and the battle, with two whole games in processes of
// their own, in a network namespace that the test makes.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "display/interface/interface_system.h"
#include "frontend/game_ready_screen.h"
#include "frontend/game_setup.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "frontend/network_players.h"
#include "frontend/setup_protocol.h"
#include "support/game_driver.h"

namespace kv {
namespace {

using namespace network_players;

bool IsGameReadyShown() { return TheInterface().IsInterfaceScreenOpen(screen::kGameReady); }

bool IsToldOfTheEnd() {
  return (TheInterface().IsInterfaceScreenOpen(screen::kMainMenu) && IsMessageBoxOpen()) ||
         TheInterface().IsInterfaceScreenOpen(kGameLeftScreen);
}

int HostUntilReady(GameDriver& game) {
  game.Click(kHostButton);
  if (!PassUntil(game, IsGameSetupScreenOpen)) return 31;
  const auto joined = [] { return TheGameSetup().slots[1].kind == SetupSlotKind::kHuman; };
  if (!PassUntil(game, joined)) return 32;
  if (!PassUntil(game, AreAllPlayersReady)) return 33;
  game.Pass(200);
  game.Click(kStartButton);
  return 0;
}

int JoinAndBeReady(GameDriver& game) {
  LetTheHostOpen(game);
  if (!JoinByAddress(game, "127.0.0.1")) return 41;
  game.Pass(200);
  game.Click(kStartButton);  // "Ready".
  return 0;
}

int RunPair(const Steps& host, const Steps& joiner) {
  const pid_t hostProcess = RunInChild("Ysolde", Race::kDwarf, host);
  const pid_t joinerProcess = RunInChild("Brannoc", Race::kBarbarian, joiner);
  const int hostResult = Outcome(hostProcess);
  const int joinerResult = Outcome(joinerProcess);
  return hostResult != 0 ? hostResult : joinerResult;
}

int RunInNamespace(const Steps& host, const Steps& joiner) {
  return RunInANetworkOfItsOwn([&] { return RunPair(host, joiner); });
}

// Both machines show that the game is ready, and the battle waits until the screen has gone.
TEST(GameReadyNetwork, BothMachinesShowTheGameReadyScreenBeforeTheBattle) {
  if (kTooSlowForWholeGames)
    GTEST_SKIP() << "the checking build is too slow for the set-up's waits";
  const auto watch = [](GameDriver& game, int failed) {
    if (!PassUntil(game, IsGameReadyShown, 30000)) return failed;
    if (IsBattleUnderWay()) return failed + 1;
    if (!PassUntil(game, IsBattleUnderWay)) return failed + 2;
    // The joiner may still be on its way into the battle.
    PassForReal(game, 8000);
    return 0;
  };
  const Steps host = [&](GameDriver& game) {
    if (const int failed = HostUntilReady(game)) return failed;
    return watch(game, 1);
  };
  const Steps joiner = [&](GameDriver& game) {
    if (const int failed = JoinAndBeReady(game)) return failed;
    if (!PassUntil(game, IsGameReadyShown, 30000)) return 11;
    game.Pass(100);
    (void)game.SavePng(BuildFolder() / "network_game_ready.png");
    return PassUntil(game, IsBattleUnderWay) ? 0 : 12;
  };
  const int result = RunInNamespace(host, joiner);
  if (result == kNoNamespaces) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(result, 0);
}

// The host dies just after it has sent the start, as the battle begins to load.
TEST(GameReadyNetwork, AHostKilledOnceItHasSentTheStartLeavesTheJoinerToldNotWaiting) {
  if (kTooSlowForWholeGames)
    GTEST_SKIP() << "the checking build is too slow for the set-up's waits";
  const Steps host = [](GameDriver& game) {
    if (const int failed = HostUntilReady(game)) return failed;
    if (!PassUntil(game, IsGameReadyShown, 30000)) return 1;
    if (!PassUntil(game, [] { return !IsGameReadyShown(); })) return 2;
    game.Pass(50);
    raise(SIGKILL);
    _exit(1);
  };
  const Steps joiner = [](GameDriver& game) {
    if (const int failed = JoinAndBeReady(game)) return failed;
    if (!PassUntil(game, IsToldOfTheEnd, 40000)) return 11;
    return IsBattleUnderWay() ? 12 : 0;
  };
  const int result = RunInNamespace(host, joiner);
  if (result == kNoNamespaces) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace kv
