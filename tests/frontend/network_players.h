// What the tests of whole network games share: the controls that they press, a child process for
// each machine, and a clock that holds each game to the real one.
#pragma once

#include <sched.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string_view>
#include <thread>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/game_setup.h"
#include "frontend/game_setup_screen_internal.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "frontend/setup_protocol.h"
#include "frontend/tip_of_the_day.h"
#include "heroes/current_hero.h"
#include "heroes/hero_creation.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue_state.h"
#include "heroes/screens/retinue_screens.h"
#include "net/session/net_session.h"
#include "net/session/ready_marks.h"
#include "support/game_driver.h"

namespace kv::network_players {

inline constexpr ScreenId kConnection{352};
inline constexpr ControlRef kShowTips{screen::kTipOfTheDay, ControlId{396}};
inline constexpr ControlRef kAddressField{kConnection, ControlId{5407}};
inline constexpr ControlRef kHostButton{kConnection, ControlId{5408}};
inline constexpr ControlRef kJoinButton{kConnection, ControlId{5409}};
inline constexpr ControlRef kScenarioList{screen::kGameSetup, ControlId{21583}};
inline constexpr ControlRef kStartButton{screen::kGameSetup, ControlId{658}};
inline constexpr ControlRef kBackButton{screen::kGameSetup, ControlId{656}};
inline constexpr ControlRef kChatField{ScreenId{353}, ControlId{5433}};
inline constexpr ControlRef kChatNote{ScreenId{353}, ControlId{5434}};
inline constexpr ScreenId kGameLeftScreen{168};
inline constexpr int kListRowHeight = 20;

// What a child process reports: 0 when all went well, otherwise the step that failed.
using Steps = std::function<int(GameDriver&)>;

// The clock of a headless game runs far ahead of the real one while it idles, and the game's own
// waits for the other machines count on it: so the game is held back to the real clock, and the
// test's waits for the other processes are counted in real time too.
inline bool PassUntil(GameDriver& game, const std::function<bool()>& done, int limitMs = 60000) {
  constexpr int kStepMs = 50;
  const auto start = std::chrono::steady_clock::now();
  auto played = std::chrono::milliseconds(0);
  while (!done()) {
    const auto spent = std::chrono::steady_clock::now() - start;
    if (spent > std::chrono::milliseconds(limitMs)) return false;
    if (played > spent) std::this_thread::sleep_for(played - spent);
    game.Pass(kStepMs);
    played += std::chrono::milliseconds(kStepMs);
  }
  return true;
}

inline void PassForReal(GameDriver& game, int milliseconds) {
  (void)PassUntil(
      game, [] { return false; }, milliseconds);
}

// A hero as the creation screen makes one, so that it can take the field.
inline HeroRecord MakeHero(std::string_view name, Race race) {
  HeroRecord hero;
  ApplyRaceToHeroRecord(race, hero);
  BuildStartingSkills(hero);
  ComputeBaseAttributes(hero);
  hero.name = name;
  hero.fileName = name;
  hero.race = race;
  hero.level = 2;
  return hero;
}

// Starts a game at the connection screen, with the hero of that name.
inline int RunGame(std::string_view heroName, Race race, const Steps& steps) {
  GameDriver game;
  if (!game.Start()) return 90;
  game.Click(kShowTips);
  game.Press(Key::kEscape);
  SetCurrentHero(MakeHero(heroName, race));
  OpenMultiplayerConnectionScreen();
  game.Pass(100);
  if (!TheInterface().IsInterfaceScreenOpen(kConnection)) return 91;
  return steps(game);
}

inline bool IsBattleUnderWay() { return HasBattleWorld() && IsBattleStarted(); }

// A machine that the test kills on purpose has done its part.
inline int Outcome(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return 99;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

inline pid_t RunInChild(std::string_view hero, Race race, const Steps& steps) {
  const pid_t child = fork();
  if (child == 0) _exit(RunGame(hero, race, steps));
  return child;
}

// The checking build runs whole games many times slower than the waits of the set-up allow for.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kTooSlowForWholeGames = true;
#else
inline constexpr bool kTooSlowForWholeGames = false;
#endif

// What a run reports where it may not make a network of its own.
inline constexpr int kNoNamespaces = 77;

// Runs the games in a child with a network of its own, loopback alone, so that they meet no other
// game: their result, or kNoNamespaces.
inline int RunInANetworkOfItsOwn(const std::function<int()>& games) {
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWNET) != 0 || std::system("ip link set lo up") != 0) _exit(kNoNamespaces);
    _exit(games());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 98;
  return WEXITSTATUS(status);
}

// Waits for every machine and tells which stopped where; the first failure is the result.
inline int FirstFailure(std::span<const pid_t> machines) {
  int first = 0;
  for (std::size_t machine = 0; machine < machines.size(); ++machine) {
    const int result = Outcome(machines[machine]);
    if (result != 0) std::fprintf(stderr, "machine %zu stopped at step %d\n", machine, result);
    if (first == 0) first = result;
  }
  return first;
}

// A joiner's patience runs on its own clock, which an idle headless game races through; so it
// sets out once the host, in real time, has had its moment to open the game.
inline void LetTheHostOpen(GameDriver& game) { PassForReal(game, 3000); }

// As a person would: one who is turned away, say while the host lets another in, tries again.
inline bool JoinByAddress(GameDriver& game, std::string_view address) {
  constexpr int kAttempts = 5;
  game.Click(kAddressField);
  game.Type(address);
  const auto canJoinAgain = [] {
    const XciControlItem* join = TheInterface().FindScreenControl(kJoinButton);
    return join != nullptr && join->state != ControlState::kDisabled;
  };
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    game.Click(kJoinButton);
    if (!PassUntil(game, [&] { return IsGameSetupScreenOpen() || canJoinAgain(); })) return false;
    if (IsGameSetupScreenOpen()) return true;
    PassForReal(game, 1000);
  }
  return false;
}

// The set-up's drop list of army points, and its row of 20 points.
inline bool ChooseArmyPoints(GameDriver& game) {
  constexpr int kTwentyPointsRow = 2;
  constexpr int kDropRowHeight = 20;
  game.Click(ControlRef{screen::kGameSetup, setup_screen::kArmyPointsButton});
  const XciControlItem* drop =
      TheInterface().FindScreenControl({screen::kPopupMenu, ControlId{9021}});
  if (drop == nullptr) return false;
  game.Click(drop->Area().TopLeft() +
             Point{8, kTwentyPointsRow * kDropRowHeight + kDropRowHeight / 2});
  return TheGameSetup().options.armyPoints > 0;
}

// Army points are spent as a person would before the battle: the screen's advice is closed, one
// recruit of the first kind is bought, and the battle is begun once the screen lets its player go.
inline constexpr ScreenId kRetinueScreen{233};
inline constexpr ControlRef kRetinueLeave{kRetinueScreen, ControlId{75}};
inline constexpr ControlRef kFirstRecruitCard{ScreenId{242}, ControlId{215}};
inline constexpr ControlRef kHelpPageClose{screen::kScreenHelp, ControlId{661}};

inline void SpendArmyPointsOnOneRecruit(GameDriver& game) {
  if (IsScreenHelpOpen()) game.Click(kHelpPageClose);
  if (GetRetinueChoices().recruitCounts[0] == 0) game.Click(kFirstRecruitCard);
  game.Click(kRetinueLeave);
}

inline bool PassUntilTheBattle(GameDriver& game, int limitMs) {
  return PassUntil(
      game,
      [&] {
        if (IsRetinueScreenRecruiting()) SpendArmyPointsOnOneRecruit(game);
        return IsBattleUnderWay();
      },
      limitMs);
}

// As a person would: one who finds itself not marked ready, say after the host has let another in,
// says so again, until the battle begins.
inline bool StayReadyUntilTheBattle(GameDriver& game, int limitMs) {
  const auto markedReady = [] {
    const std::optional<int> position = TheNetSession().GetLocalPlayerSlot();
    return position && IsPositionReady(*position);
  };
  const auto canSayReady = [] {
    const XciControlItem* ready = TheInterface().FindScreenControl(kStartButton);
    return IsGameSetupScreenOpen() && ready != nullptr && ready->state != ControlState::kDisabled;
  };
  return PassUntil(
      game,
      [&] {
        if (IsBattleUnderWay()) return true;
        if (IsRetinueScreenRecruiting()) SpendArmyPointsOnOneRecruit(game);
        if (!markedReady() && canSayReady()) game.Click(kStartButton);  // "Ready".
        return false;
      },
      limitMs);
}

}  // namespace kv::network_players
