// How often each race wins when computer meets computer: seeded matches on a small map, both sides
// at the same level, and each race's share of wins.
//
// The map is Bramble Gate, 64 tiles across, with two starts and mines of all four resources. Both
// sides are led by the computer at level 4 and start as a person would, with their hero and the
// map's resources; neither is the local side, so both heroes are made for the battle alike.
//
// Opponents are drawn in rounds: each round pairs every race with another, and the rounds go
// through every pairing in turn (a round robin), so that with 30 matches for each race every race
// meets every other twice, once from each start. Match n is seeded with n, so a run is repeatable.
// A match that nobody has won after 30 game minutes is a draw and a win for neither.
//
// Each match runs in a child process of its own, as many at once as there are cores. Two settings
// of the environment make a smaller run:
//   KV_BALANCE_MATCHES  matches for each race (30)
//   KV_BALANCE_WORKERS  matches at once (the number of cores)

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/application.h"
#include "audio/video_player.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "core/dice.h"
#include "data/race.h"
#include "data/research/research.h"
#include "figures.h"
#include "platform/headless/headless_platform.h"
#include "scenario/victory.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr const char* kMap = "Bramble Gate";
constexpr int kLevel = 4;
constexpr int kResourceLevel = 2;
constexpr int kMatchesPerRace = 30;
constexpr std::uint32_t kLimitMs = 30 * 60 * 1000;
constexpr std::uint32_t kLookEveryMs = 1000;
constexpr PlayerId kOnlooker = 2;  // A slot that the map leaves empty.
constexpr double kLeastShare = 20;
constexpr double kMostShare = 80;

constexpr std::array<const char*, kRaceCount> kRaceNames = {
    "knight",   "dwarf",    "undead",   "barbarian", "minotaur",   "orc",
    "high_elf", "wood_elf", "dark_elf", "fey",       "dark_dwarf", "daemon",
    "empire",   "saurian",  "swarm",    "blightfolk"};

// What a child process tells its parent through its exit status.
enum class Outcome : int { kFirstWon = 0, kSecondWon = 1, kDraw = 2, kFailed = 3 };

struct Match {
  Race first = Race::kKnight;  // From the map's first start.
  Race second = Race::kKnight;
  std::uint32_t seed = 0;
};

int ReadSetting(const char* name, int fallback) {
  const char* const text = std::getenv(name);
  const int value = text != nullptr ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

// The circle method: race 0 stays, the others turn one place a round, and each round pairs the
// ends of the circle inwards. Race 0 changes start every round; in the second turn of the circle
// every pairing is played again from the other starts.
std::vector<Match> DrawMatches(int rounds) {
  constexpr int kRoundsPerTurn = kRaceCount - 1;
  std::vector<Match> matches;
  for (int round = 0; round < rounds; ++round) {
    const int step = round % kRoundsPerTurn;
    const bool secondTurn = (round / kRoundsPerTurn) % 2 == 1;
    std::array<int, kRaceCount> circle{};
    for (int place = 1; place < kRaceCount; ++place) {
      circle[place] = 1 + (place - 1 + step) % kRoundsPerTurn;
    }
    for (int pair = 0; pair < kRaceCount / 2; ++pair) {
      Race one = static_cast<Race>(circle[pair]);
      Race other = static_cast<Race>(circle[kRaceCount - 1 - pair]);
      if (secondTurn != (pair == 0 && step % 2 == 1)) std::swap(one, other);
      matches.push_back({one, other, static_cast<std::uint32_t>(matches.size() + 1)});
    }
  }
  return matches;
}

void Pass(std::uint32_t milliseconds, bool& running) {
  const std::uint32_t end = ThePlatform().Milliseconds() + milliseconds;
  while (running && !HasReached(ThePlatform().Milliseconds(), end)) running = StepMainLoop();
}

Outcome PlayMatch(const Match& match, const std::filesystem::path& home) {
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DOCUMENTS_DIR");
  auto platform =
      std::make_unique<HeadlessPlatform>(ExecutablePath().parent_path().parent_path() / "game");
  HeadlessPlatform& machine = *platform;
  InstallPlatform(std::move(platform));
  bool running = StartApplication("vorundale");
  if (!running) return Outcome::kFailed;
  if (IsAnyVideoPlaying()) {
    machine.Inject({.kind = WindowEvent::Kind::kKeyDown, .key = Key::kEscape});
    machine.Inject({.kind = WindowEvent::Kind::kKeyUp, .key = Key::kEscape});
    Pass(100, running);
  }

  BattleLineUp lineUp;
  for (const PlayerId side : {PlayerId{0}, PlayerId{1}}) {
    lineUp.sides[side].present = true;
    lineUp.sides[side].colour = side;
    lineUp.sides[side].resourceLevel = kResourceLevel;
    lineUp.sides[side].computerLevel = kLevel;
    lineUp.computerLed[side] = true;
  }
  lineUp.sides[0].race = match.first;
  lineUp.sides[1].race = match.second;
  lineUp.localPlayer = kOnlooker;
  lineUp.playerCount = 2;
  SetBattleLineUp(lineUp);
  // The first roll takes its seed from the calendar; the match's own seed replaces it.
  (void)RollDice(1, 2);
  SeedRandom(match.seed, match.seed * 2654435761u);
  if (!StartScenarioBattle(kMap)) return Outcome::kFailed;

  // Whether a side still has a force, as the rules of conquest count one: a living unit that is
  // out in the open (its hero wherever it is) or a standing building.
  const auto holds = [](PlayerId side) {
    for (const UnitLogicObject& unit : UnitsOf(side)) {
      if (unit.IsObjectAlive() && !unit.IsDying() && (unit.IsHero() || !unit.IsObjectStowed())) {
        return true;
      }
    }
    for (const BuildingLogicObject& building : BuildingsOf(side)) {
      if (building.IsObjectAlive() && !building.IsDying()) return true;
    }
    return false;
  };
  // How long the match lasted, the largest army that each side raised and how much it had
  // researched, so that a run shows how its matches went as well as who won them.
  std::array<int, 2> largestArmy{};
  std::uint32_t played = 0;
  const auto tell = [&](Outcome outcome) {
    std::cerr << Format("match %d: %d min, armies of at most %d and %d, researches %d and %d\n",
                        static_cast<int>(match.seed), static_cast<int>(played / 60000),
                        largestArmy[0], largestArmy[1], GetPlayerResearchCount(0),
                        GetPlayerResearchCount(1));
    return outcome;
  };
  while (running && played < kLimitMs) {
    Pass(kLookEveryMs, running);
    played += kLookEveryMs;
    for (const PlayerId side : {PlayerId{0}, PlayerId{1}}) {
      largestArmy[side] = std::max(largestArmy[side], GetArmyStrength(side).size);
    }
    const bool firstOut = IsSideOut(0);
    const bool secondOut = IsSideOut(1);
    if (firstOut != secondOut) return tell(secondOut ? Outcome::kFirstWon : Outcome::kSecondWon);
    if (firstOut) return tell(Outcome::kDraw);
    // The onlooker is nobody's ally, so a win that the rules report for either side ends the
    // battle for it at once, before the beaten side is put out: the side with nothing left lost.
    if (IsBattleDecided()) {
      const bool firstHolds = holds(0);
      const bool secondHolds = holds(1);
      if (firstHolds == secondHolds) return tell(Outcome::kDraw);
      return tell(firstHolds ? Outcome::kFirstWon : Outcome::kSecondWon);
    }
  }
  return running ? tell(Outcome::kDraw) : Outcome::kFailed;
}

struct Tally {
  std::array<int, kRaceCount> played{};
  std::array<int, kRaceCount> won{};
  int draws = 0;
  int failed = 0;

  void Add(const Match& match, Outcome outcome) {
    ++played[ToIndex(match.first)];
    ++played[ToIndex(match.second)];
    switch (outcome) {
      case Outcome::kFirstWon: ++won[ToIndex(match.first)]; break;
      case Outcome::kSecondWon: ++won[ToIndex(match.second)]; break;
      case Outcome::kDraw: ++draws; break;
      case Outcome::kFailed: ++failed; break;
    }
  }
};

// Keeps `workers` children busy until every match is played.
Tally PlayAll(const std::vector<Match>& matches, int workers, const std::filesystem::path& folder) {
  Tally tally;
  std::vector<std::pair<pid_t, std::size_t>> running;
  std::size_t next = 0;
  while (next < matches.size() || !running.empty()) {
    while (next < matches.size() && static_cast<int>(running.size()) < workers) {
      const std::filesystem::path home = folder / std::to_string(next);
      std::filesystem::create_directories(home);
      const pid_t child = fork();
      if (child == 0) {
        const Outcome outcome = PlayMatch(matches[next], home);
        std::cout.flush();
        _exit(static_cast<int>(outcome));
      }
      if (child < 0) {
        tally.Add(matches[next++], Outcome::kFailed);
        continue;
      }
      running.emplace_back(child, next++);
    }
    int status = 0;
    const pid_t ended = wait(&status);
    if (ended < 0) break;
    for (auto it = running.begin(); it != running.end(); ++it) {
      if (it->first != ended) continue;
      const Match& match = matches[it->second];
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      const Outcome outcome = code >= 0 && code <= static_cast<int>(Outcome::kFailed)
                                  ? static_cast<Outcome>(code)
                                  : Outcome::kFailed;
      std::cerr << Format("match %d: %s against %s, %s\n", static_cast<int>(match.seed),
                          kRaceNames[ToIndex(match.first)], kRaceNames[ToIndex(match.second)],
                          outcome == Outcome::kFirstWon    ? "first won"
                          : outcome == Outcome::kSecondWon ? "second won"
                          : outcome == Outcome::kDraw      ? "draw"
                                                           : "failed");
      tally.Add(match, outcome);
      std::filesystem::remove_all(folder / std::to_string(it->second));
      running.erase(it);
      break;
    }
  }
  return tally;
}

}  // namespace
}  // namespace kv

int main() {
  using namespace kv;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int matchesPerRace = ReadSetting("KV_BALANCE_MATCHES", kMatchesPerRace);
  const int workers = ReadSetting("KV_BALANCE_WORKERS", cores);

  std::string name = std::filesystem::temp_directory_path() / "vorundale-balance-XXXXXX";
  if (mkdtemp(name.data()) == nullptr) return EXIT_FAILURE;
  const std::filesystem::path folder = name;
  std::cout.flush();
  const std::vector<Match> matches = DrawMatches(matchesPerRace);
  const Tally tally = PlayAll(matches, workers, folder);
  std::filesystem::remove_all(folder);

  Figures figures;
  for (const Race race : kAllRaces) {
    const int played = tally.played[ToIndex(race)];
    const double share = played > 0 ? 100.0 * tally.won[ToIndex(race)] / played : 0;
    const std::string figure = Format("balance.%s_wins", kRaceNames[ToIndex(race)]);
    figures.AtLeast(figure, share, "%", kLeastShare);
    figures.AtMost(figure, share, "%", kMostShare);
  }
  std::cout << Format("balance.matches %d, %d drawn, %d failed, %d at once\n",
                      static_cast<int>(matches.size()), tally.draws, tally.failed, workers);
  return tally.failed > 0 ? EXIT_FAILURE : figures.ExitCode();
}
