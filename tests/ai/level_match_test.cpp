// Computer against computer on Bramble Gate, each match in a child process of its own, two at a
// time. The strongest level must beat the weakest nearly always, two players of one level must
// not stand facing each other for ever: one of them falls, and a match that is saved and loaded
// again plays on to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "core/dice.h"
#include "core/game_mode.h"
#include "data/race.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "scenario/saved_games/saved_game.h"
#include "scenario/victory.h"
#include "support/child_runs.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

constexpr int kMatchesAtOnce = 2;
constexpr int kLookEverySeconds = 5;

enum class Outcome : std::int32_t { kFirstWon, kSecondWon, kBothOut, kUndecided, kFailed };

struct Side {
  Race race = Race::kKnight;
  int level = 4;
};

struct Match {
  Side first;  // From the map's first start.
  Side second;
  std::uint32_t seed = 0;
  int limitSeconds = 0;
  // When above 0, the game is saved then, played on for a while and loaded again.
  int saveAtSeconds = 0;
};

struct Result {
  Outcome outcome = Outcome::kFailed;
  std::int32_t seconds = 0;  // Of game time, until the outcome was seen.
  // Whether each side began a building after the game was loaded, later than anything that it
  // had ordered before could account for: only a computer player that thinks again does that.
  std::array<bool, 2> builtAfterLoading{};
};

constexpr int kPlayedOnBeforeLoadingMs = 60 * 1000;

const char* RaceName(Race race) {
  constexpr std::array<const char*, kRaceCount> kNames = {
      "Knight",  "Dwarf", "Undead",    "Barbarian", "Minotaur", "Orc",     "HighElf", "WoodElf",
      "DarkElf", "Fey",   "DarkDwarf", "Daemon",    "Empire",   "Saurian", "Swarm",   "Blightfolk"};
  return kNames[ToIndex(race)];
}

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kFirstWon: return "the first won";
    case Outcome::kSecondWon: return "the second won";
    case Outcome::kBothOut: return "both fell";
    case Outcome::kUndecided: return "undecided";
    case Outcome::kFailed: return "failed";
  }
  return "";
}

std::string Describe(const Match& match) {
  return std::string(RaceName(match.first.race)) + " " + std::to_string(match.first.level) +
         " against " + RaceName(match.second.race) + " " + std::to_string(match.second.level) +
         ", seed " + std::to_string(match.seed);
}

constexpr int kOrdersOutlastLoadingSeconds = 60;

std::set<ObjectId> StandingBuildings(PlayerId side) {
  std::set<ObjectId> ids;
  for (const BuildingLogicObject& building : BuildingsOf(side)) {
    if (building.IsObjectAlive() && !building.IsDying()) ids.insert(building.GetObjectId());
  }
  return ids;
}

// Saves, lets the game run on, and goes back to what was saved. Empty when either step failed.
std::optional<std::array<std::set<ObjectId>, 2>> SaveAndComeBack(GameDriver& game) {
  if (!SaveGameToFile()) return std::nullopt;
  game.Pass(kPlayedOnBeforeLoadingMs);
  if (!game.IsRunning() || !LoadGameFromFile(LoadOrigin::kRunningBattle)) return std::nullopt;
  return std::array{StandingBuildings(0), StandingBuildings(1)};
}

bool HasStandingObject(PlayerId side) {
  return std::ranges::any_of(ObjectsOf(side), [](const LogicObjectBase& object) {
    return object.IsObjectAlive() && !object.IsDying();
  });
}

Result PlayMatch(const Match& match) {
  GameDriver game;
  if (!game.Start()) return {};
  BattleLineUp lineUp;
  const std::array<Side, 2> sides{match.first, match.second};
  for (const PlayerId side : {PlayerId{0}, PlayerId{1}}) {
    lineUp.sides[side].present = true;
    lineUp.sides[side].colour = side;
    lineUp.sides[side].resourceLevel = 2;
    lineUp.sides[side].race = sides[side].race;
    lineUp.sides[side].computerLevel = static_cast<std::int16_t>(sides[side].level);
    lineUp.computerLed[side] = true;
  }
  lineUp.localPlayer = 2;  // A slot that the map leaves empty: nobody watches from either side.
  if (match.saveAtSeconds > 0) {
    // A saved game belongs to the hero who plays.
    SetCurrentHero({.name = "Orwenna"});
    SetGameMode(GameMode::kSkirmish);
  }
  lineUp.playerCount = 2;
  SetBattleLineUp(lineUp);
  // The game's start has drawn on the dice already; the match's own seed replaces that.
  (void)RollDice(1, 2);
  SeedRandom(match.seed, match.seed * 2654435761u);
  if (!StartScenarioBattle("Bramble Gate")) return {};

  Result result{.outcome = Outcome::kUndecided};
  std::optional<std::array<std::set<ObjectId>, 2>> atLoading;
  const int lookFrom = match.saveAtSeconds + kOrdersOutlastLoadingSeconds;
  for (; result.seconds < match.limitSeconds; result.seconds += kLookEverySeconds) {
    game.Pass(kLookEverySeconds * 1000);
    if (!game.IsRunning()) return {};
    if (match.saveAtSeconds > 0 && result.seconds == match.saveAtSeconds) {
      atLoading = SaveAndComeBack(game);
      if (!atLoading) return {};
    }
    if (atLoading) {
      for (const PlayerId side : {PlayerId{0}, PlayerId{1}}) {
        for (const ObjectId id : StandingBuildings(side)) {
          // What stood a minute after loading was begun by orders from before it.
          if (result.seconds <= lookFrom) (*atLoading)[side].insert(id);
          if (!(*atLoading)[side].contains(id)) result.builtAfterLoading[side] = true;
        }
      }
    }
    // When the winner's report comes first, the onlooker loses and the battle is decided for
    // this machine before the loser is marked out: then the loser is the side left with nothing.
    const bool decided = IsBattleDecided();
    const bool firstOut = IsSideOut(0) || (decided && !HasStandingObject(0));
    const bool secondOut = IsSideOut(1) || (decided && !HasStandingObject(1));
    if (firstOut || secondOut || decided) {
      result.outcome = firstOut == secondOut ? (firstOut ? Outcome::kBothOut : Outcome::kUndecided)
                       : secondOut           ? Outcome::kFirstWon
                                             : Outcome::kSecondWon;
      break;
    }
  }
  return result;
}

// Plays every match, a few at once, each in a child process of its own. A match whose child
// crashed or sent nothing counts as failed.
std::vector<Result> PlayAll(const std::vector<Match>& matches) {
  const std::vector<std::optional<Result>> played = RunInChildren<Result>(
      matches.size(), kMatchesAtOnce, [&](std::size_t n) { return PlayMatch(matches[n]); });
  std::vector<Result> results;
  results.reserve(played.size());
  for (const std::optional<Result>& result : played) results.push_back(result.value_or(Result{}));
  return results;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTooLongUnderSanitizers = true;
#else
constexpr bool kTooLongUnderSanitizers = false;
#endif

class LevelMatches : public ::testing::Test {
 protected:
  void SetUp() override {
    // Whole matches of up to half an hour each: the release run plays them.
    if (kTooLongUnderSanitizers) GTEST_SKIP() << "too long under the sanitizers";
  }
};

TEST_F(LevelMatches, TheStrongestLevelBeatsTheWeakestNineTimesInTen) {
  constexpr int kLimitSeconds = 30 * 60;
  // Ten races on each side, most of them on both in turn, and the starts swapped each time.
  constexpr std::array<std::pair<Race, Race>, 10> kPairs = {{
      {Race::kKnight, Race::kOrc},
      {Race::kDwarf, Race::kHighElf},
      {Race::kUndead, Race::kFey},
      {Race::kBarbarian, Race::kDarkDwarf},
      {Race::kMinotaur, Race::kKnight},
      {Race::kOrc, Race::kEmpire},
      {Race::kDarkElf, Race::kSaurian},
      {Race::kDaemon, Race::kUndead},
      {Race::kSwarm, Race::kBarbarian},
      {Race::kBlightfolk, Race::kWoodElf},
  }};
  std::vector<Match> matches;
  for (std::size_t n = 0; n < kPairs.size(); ++n) {
    const Side strong{kPairs[n].first, 6};
    const Side weak{kPairs[n].second, 1};
    const std::uint32_t seed = 6100 + static_cast<std::uint32_t>(n);
    matches.push_back(n % 2 == 0 ? Match{strong, weak, seed, kLimitSeconds}
                                 : Match{weak, strong, seed, kLimitSeconds});
  }
  const std::vector<Result> results = PlayAll(matches);
  int strongWins = 0;
  for (std::size_t n = 0; n < matches.size(); ++n) {
    const bool strongFirst = n % 2 == 0;
    const Outcome strongWon = strongFirst ? Outcome::kFirstWon : Outcome::kSecondWon;
    EXPECT_NE(results[n].outcome, Outcome::kFailed) << Describe(matches[n]);
    if (results[n].outcome == strongWon) ++strongWins;
    std::cout << Describe(matches[n]) << ": " << OutcomeName(results[n].outcome) << " after "
              << results[n].seconds << " s\n";
  }
  EXPECT_GE(strongWins, 9);
}

TEST_F(LevelMatches, MatchesBetweenEqualsEnd) {
  // Seeded matches between equals have ended within 3 to 16 game minutes; twice the longest
  // leaves room for the races' tuning, and a stalemate never ends at all.
  constexpr int kLimitSeconds = 30 * 60;
  const std::vector<Match> matches = {
      {{Race::kBarbarian, 1}, {Race::kKnight, 1}, 8007, kLimitSeconds},
      {{Race::kKnight, 2}, {Race::kOrc, 2}, 7201, kLimitSeconds},
      {{Race::kHighElf, 2}, {Race::kDwarf, 2}, 7202, kLimitSeconds},
      {{Race::kUndead, 4}, {Race::kBarbarian, 4}, 7401, kLimitSeconds},
      {{Race::kFey, 4}, {Race::kEmpire, 4}, 7402, kLimitSeconds},
      {{Race::kDarkElf, 6}, {Race::kMinotaur, 6}, 7601, kLimitSeconds},
      {{Race::kSaurian, 6}, {Race::kDaemon, 6}, 7602, kLimitSeconds},
      {{Race::kWoodElf, 5}, {Race::kEmpire, 5}, 8011, kLimitSeconds},
      {{Race::kOrc, 5}, {Race::kKnight, 5}, 8023, kLimitSeconds},
  };
  const std::vector<Result> results = PlayAll(matches);
  for (std::size_t n = 0; n < matches.size(); ++n) {
    std::cout << Describe(matches[n]) << ": " << OutcomeName(results[n].outcome) << " after "
              << results[n].seconds << " s\n";
    EXPECT_TRUE(results[n].outcome == Outcome::kFirstWon ||
                results[n].outcome == Outcome::kSecondWon)
        << Describe(matches[n]) << " after " << results[n].seconds << " game seconds";
  }
}

TEST_F(LevelMatches, ASavedMatchLoadedAgainPlaysOnToItsEnd) {
  // Saved while both sides still build, played on for a minute and loaded again: both
  // computer players take up their sides where they were, and one of them wins. The seed gives a
  // match that lasts long after the load, so that both sides still have building to do then.
  const Match match{{Race::kKnight, 4}, {Race::kOrc, 4}, 7304, 30 * 60, 90};
  const Result result = PlayAll({match}).at(0);
  std::cout << Describe(match) << ", saved and loaded: " << OutcomeName(result.outcome) << " after "
            << result.seconds << " s\n";
  ASSERT_NE(result.outcome, Outcome::kFailed) << "the save or the load failed";
  EXPECT_TRUE(result.builtAfterLoading[0]);
  EXPECT_TRUE(result.builtAfterLoading[1]);
  EXPECT_TRUE(result.outcome == Outcome::kFirstWon || result.outcome == Outcome::kSecondWon);
}

}  // namespace
}  // namespace kv
