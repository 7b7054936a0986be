// Computer players only, on random maps: every race, game type, terrain family and map size in
// turn, each match saved halfway, played on a little, loaded again and played to its time. Each
// match is a process of its own, so that one that crashes is named and the others go on.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/dice.h"
#include "core/game_mode.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "scenario/game_options_block.h"
#include "scenario/random_maps/map_dice.h"
#include "scenario/random_maps/random_map.h"
#include "scenario/saved_games/saved_game.h"
#include "scenario/scenario_header.h"
#include "soak_length.h"
#include "support/child_runs.h"
#include "support/game_driver.h"

namespace kv {
namespace {

constexpr std::array kGameTypes{
    GameType::kStandard,  GameType::kRazeBuildings,   GameType::kKillArmies,
    GameType::kAssassins, GameType::kRazefest,        GameType::kSlugfest,
    GameType::kFortress,  GameType::kKingOfTheCastle, GameType::kMerchants,
    GameType::kTitans,    GameType::kPitchedBattle,   GameType::kCaptureTheFlag};
// Each match is at least this long, and the short run plays each kind of thing once.
constexpr int kShortMatchMinutes = 1;
constexpr int kLongMatchMinutes = 30;
constexpr int kPlayedOnBeforeLoadingMs = 20'000;
constexpr int kLookEveryMs = 5'000;

struct SoakMatch {
  TerrainFamily family = TerrainFamily::kClear;
  int mapSize = 64;
  GameType gameType = GameType::kStandard;
  int sides = 2;
  std::array<Race, kSideCount> races{};
  std::uint32_t seed = 0;
  int minutes = 1;
};

std::string Describe(const SoakMatch& match) {
  std::string races;
  for (int side = 0; side < match.sides; ++side) {
    races +=
        (side ? "," : "") + std::to_string(ToIndex(match.races[static_cast<std::size_t>(side)]));
  }
  return "family " + std::to_string(static_cast<int>(match.family)) + ", " +
         std::to_string(match.mapSize) + " tiles, game type " +
         std::to_string(static_cast<int>(match.gameType)) + ", races " + races + ", seed " +
         std::to_string(match.seed) + ", " + std::to_string(match.minutes) + " min";
}

// Enough matches for every game type, and for the time asked; families, sizes and races come round
// in turn, so that a dozen matches see all of them.
std::vector<SoakMatch> Schedule(double gameHours) {
  const int minutes = gameHours * 60 >= kLongMatchMinutes * std::ssize(kGameTypes)
                          ? kLongMatchMinutes
                          : kShortMatchMinutes;
  const int count =
      std::max<int>(std::ssize(kGameTypes), static_cast<int>(gameHours * 60 / minutes));
  std::vector<SoakMatch> matches;
  int nextRace = 0;
  for (int i = 0; i < count; ++i) {
    SoakMatch match{.family = static_cast<TerrainFamily>(i % kTerrainFamilyCount),
                    .mapSize = kMapSizes[static_cast<std::size_t>(i) % kMapSizes.size()],
                    .gameType = kGameTypes[static_cast<std::size_t>(i) % kGameTypes.size()],
                    .sides = 2 + i % (kSideCount - 1),
                    .seed = 5100u + static_cast<std::uint32_t>(i),
                    .minutes = minutes};
    for (int side = 0; side < match.sides; ++side) {
      match.races[static_cast<std::size_t>(side)] = static_cast<Race>(nextRace++ % kRaceCount);
    }
    matches.push_back(match);
  }
  return matches;
}

enum class SoakFailure : std::int32_t { kNone, kStart, kSave, kLoad, kStopped };

struct SoakResult {
  SoakFailure failure = SoakFailure::kStart;
  std::int32_t playedSeconds = 0;
};

SoakResult Play(const SoakMatch& match) {
  GameDriver game;
  if (!game.Start()) return {};
  SetCurrentHero({.name = "Ysolde"});  // A saved game belongs to a hero.
  SetGameMode(GameMode::kSkirmish);
  BattleLineUp lineUp;
  for (PlayerId side = 0; side < match.sides; ++side) {
    lineUp.sides[side].present = true;
    lineUp.sides[side].colour = side;
    lineUp.sides[side].race = match.races[static_cast<std::size_t>(side)];
    lineUp.sides[side].computerLevel = static_cast<std::int16_t>(1 + side % 6);
    lineUp.computerLed[side] = true;
  }
  lineUp.playerCount = match.sides;
  lineUp.options.gameType = match.gameType;
  lineUp.options.sitesEnabled = true;
  SetBattleLineUp(lineUp);
  SeedDiceLcg(match.seed);
  (void)RollDice(1, 2);  // The game's start has drawn on the dice already; the seed replaces that.
  SeedRandom(match.seed, match.seed * 2654435761u);
  if (!StartRandomMapBattle({.family = match.family,
                             .mapSize = match.mapSize,
                             .temples = 1,
                             .critters = 2,
                             .resourceLevel = 1})) {
    return {};
  }

  SoakResult result{.failure = SoakFailure::kNone};  // Its seconds count all that was played.
  const int halfway = match.minutes * 30'000;
  bool loaded = false;
  for (int played = 0; played < match.minutes * 60'000; played += kLookEveryMs) {
    game.Pass(kLookEveryMs);
    if (!game.IsRunning()) return {SoakFailure::kStopped, result.playedSeconds};
    result.playedSeconds += kLookEveryMs / 1000;
    if (!IsBattleScreenOpen()) break;  // Decided, and on to the results.
    if (!loaded && played >= halfway) {
      if (!SaveGameToFile()) return {SoakFailure::kSave, result.playedSeconds};
      game.Pass(kPlayedOnBeforeLoadingMs);
      result.playedSeconds += kPlayedOnBeforeLoadingMs / 1000;
      if (!game.IsRunning() || !LoadGameFromFile(LoadOrigin::kRunningBattle)) {
        return {SoakFailure::kLoad, result.playedSeconds};
      }
      loaded = true;
    }
  }
  if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  game.Pass(500);
  if (!game.IsRunning()) return {SoakFailure::kStopped, result.playedSeconds};
  return result;
}

TEST(MatchSoak, EveryRaceGameTypeFamilyAndSizeSavedAndLoadedHalfway) {
  const std::vector<SoakMatch> matches = Schedule(SoakGameHours(0));
  // SOAK_MATCH plays one match of the schedule in this process, to follow it in a debugger.
  if (const char* only = std::getenv("SOAK_MATCH")) {
    const SoakMatch& match = matches.at(static_cast<std::size_t>(std::atoi(only)));
    const SoakResult result = Play(match);
    EXPECT_EQ(result.failure, SoakFailure::kNone)
        << Describe(match) << ", played " << result.playedSeconds << " s";
    return;
  }
  const auto results = RunInChildren<SoakResult>(matches.size(), SoakJobs(),
                                                 [&](std::size_t i) { return Play(matches[i]); });
  int gameSeconds = 0;
  for (std::size_t i = 0; i < matches.size(); ++i) {
    SCOPED_TRACE(Describe(matches[i]));
    ASSERT_TRUE(results[i].has_value()) << "the match crashed or hung";
    EXPECT_EQ(results[i]->failure, SoakFailure::kNone)
        << "played " << results[i]->playedSeconds << " s";
    gameSeconds += results[i]->playedSeconds;
  }
  std::cout << matches.size() << " matches, " << gameSeconds / 60 << " game minutes in all\n";
}

}  // namespace
}  // namespace kv
