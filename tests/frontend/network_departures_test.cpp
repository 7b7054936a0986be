// Three people in a battle on a network of their own, and one of them goes: a joiner whose
// process is killed, or the host who quits the program from the battle's menu. Every machine
// left must say who has gone, hand the side to a computer player, and play on; when the host has
// gone, the oldest of the others becomes the host.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <string>

#include "ai/ai_players.h"
#include "battle/battle_state.h"
#include "battleview/game_view_overlays.h"
#include "frontend/network_players.h"
#include "net/session/net_session.h"
#include "scenario/scenario_list.h"

namespace kv {
namespace {

using namespace network_players;

constexpr std::string_view kMapFile = "Three Wells.SCN";
constexpr std::array<std::string_view, 3> kHeroes = {"Ysolde", "Brannoc", "Temmeric"};

enum class Leaver { kLastJoiner, kHost };

// A process that dies without a word, as a killed one does.
[[noreturn]] void Die() {
  raise(SIGKILL);
  _exit(1);
}

// The host quits the program from the battle's menu: the session goes politely, then the program.
[[noreturn]] void Quit(GameDriver& game) {
  TheNetSession().ScheduleNetPeerReset();
  game.Pass(100);
  _exit(0);
}

std::optional<PlayerId> SideOf(std::string_view name) {
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (IsSidePresent(side) && GetPlayerName(side) == name) return side;
  }
  return std::nullopt;
}

// What a machine that stays must see once the other has gone.
int SeeTheLeaverGo(GameDriver& game, std::string_view name) {
  const std::optional<PlayerId> side = SideOf(name);
  if (!side) return 30;
  const std::string told = std::string(name) + " has left the game.";
  bool announced = false;
  const auto handedOver = [&] {
    if (HasGameViewOverlays() && TheGameViewOverlays().IsOverlayMessageShown(*side) &&
        TheGameViewOverlays().GetOverlayMessageText(*side) == told) {
      announced = true;
    }
    return announced && IsComputerPlayer(*side);
  };
  if (!PassUntil(game, handedOver, 40000)) return announced ? 32 : 31;
  if (GetSideSlot(*side).computerLevel != 3) return 33;
  // Its units stay, its hero among them, and the battle goes on with them.
  if (GetHeroUnit(*side) == nullptr) return 34;
  PassForReal(game, 3000);
  if (!IsBattleUnderWay() || GetHeroUnit(*side) == nullptr) return 35;
  return 0;
}

// A machine that went as soon as it had looked would be a second departure for those still looking.
int StayForTheOthers(GameDriver& game, int result) {
  PassForReal(game, 5000);
  return result;
}

int HostAndPlay(GameDriver& game, Leaver leaver, bool armyPoints) {
  game.Click(kHostButton);
  if (!PassUntil(game, IsGameSetupScreenOpen)) return 1;
  const std::optional<int> row = TheScenarioList().FindScenarioByFileName(kMapFile);
  if (!row) return 2;
  const XciControlItem* list = TheInterface().FindScreenControl(kScenarioList);
  game.Click(list->Area().TopLeft() + Point{40, *row * kListRowHeight + kListRowHeight / 2});
  if (armyPoints && !ChooseArmyPoints(game)) return 7;
  const auto allIn = [] {
    return TheGameSetup().slots[1].kind == SetupSlotKind::kHuman &&
           TheGameSetup().slots[2].kind == SetupSlotKind::kHuman;
  };
  if (!PassUntil(game, allIn, 60000)) return 3;
  if (!PassUntil(game, AreAllPlayersReady, 60000)) return 4;
  if (!PassUntil(game, IsSetupInputAllowed, 30000)) return 5;
  game.Click(kStartButton);
  if (!PassUntilTheBattle(game, 60000)) return 6;
  PassForReal(game, 3000);
  if (leaver == Leaver::kHost) Quit(game);
  return StayForTheOthers(game, SeeTheLeaverGo(game, kHeroes[2]));
}

// What the machine that stays for the host's going must see besides: the oldest of those left
// hosts now, and runs the computer players, the host's side among them.
int SeeTheOldestHost(GameDriver& game, int order) {
  if (const int failed = SeeTheLeaverGo(game, kHeroes[0])) return failed;
  const bool hosts = TheNetSession().IsHost();
  if (hosts != (order == 1)) return 13;
  if (hosts && FindAiPlayer(SideOf(kHeroes[0]).value_or(kNoPlayer)) == nullptr) return 14;
  return 0;
}

Steps Joiner(int order, Leaver leaver) {
  return [order, leaver](GameDriver& game) {
    LetTheHostOpen(game);
    PassForReal(game, 1500 * order);
    if (!JoinByAddress(game, "127.0.0.1")) return 11;
    if (!StayReadyUntilTheBattle(game, 90000)) return 12;
    if (leaver == Leaver::kHost) return StayForTheOthers(game, SeeTheOldestHost(game, order));
    if (order == 2) {
      PassForReal(game, 3000);
      Die();
    }
    return StayForTheOthers(game, SeeTheLeaverGo(game, kHeroes[2]));
  };
}

int PlayInNamespace(Leaver leaver, bool armyPoints = false) {
  return RunInANetworkOfItsOwn([=] {
    const std::array machines{
        RunInChild(kHeroes[0], Race::kDwarf,
                   [=](GameDriver& game) { return HostAndPlay(game, leaver, armyPoints); }),
        RunInChild(kHeroes[1], Race::kBarbarian, Joiner(1, leaver)),
        RunInChild(kHeroes[2], Race::kKnight, Joiner(2, leaver))};
    return FirstFailure(machines);
  });
}

TEST(NetworkDepartures, AJoinerKilledInBattleIsToldOnEveryOtherMachineAndItsSidePlaysOn) {
  if (kTooSlowForWholeGames) GTEST_SKIP() << "the checking build is too slow for three games";
  const int result = PlayInNamespace(Leaver::kLastJoiner);
  if (result == kNoNamespaces) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(result, 0);
}

TEST(NetworkDepartures, AHostWhoQuitsIsToldOnEveryOtherMachineAndTheOldestJoinerHosts) {
  if (kTooSlowForWholeGames) GTEST_SKIP() << "the checking build is too slow for three games";
  const int result = PlayInNamespace(Leaver::kHost);
  if (result == kNoNamespaces) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(result, 0);
}

// Those who spent army points before the battle hear of the host's going just the same.
TEST(NetworkDepartures, AHostWhoQuitsAfterTheArmiesWereChosenIsToldOnEveryOtherMachine) {
  if (kTooSlowForWholeGames) GTEST_SKIP() << "the checking build is too slow for three games";
  const int result = PlayInNamespace(Leaver::kHost, true);
  if (result == kNoNamespaces) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace kv
