// How long a battle on the largest map takes to come up: a random map of 256 x 256 tiles made and
// started, the battle saved, and the saved game loaded again.
//
// The game runs on the headless platform, whose clock is manual. Each of the game's fixed waits
// (the pause of 100 ms and the 50 ms a fade step of a screen transition, the one-second pause of an
// end picture, the pace of a retinue's placement) advances that clock without taking any real
// time, and so does the main loop's rest until its next timer. What is timed with the real clock is
// therefore the work alone, with the fixed waits left out; the waits are shown beside it as the
// game's own clock counted them. A stage ends with the first frame of the battle on the screen.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "app/main_loop.h"
#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/game_mode.h"
#include "figures.h"
#include "headless_game.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "scenario/random_maps/map_dice.h"
#include "scenario/saved_games/saved_game.h"

namespace kv {
namespace {

constexpr int kMapSize = 256;
constexpr int kRounds = 3;
constexpr int kFrameLimit = 10'000;  // Steps of the main loop, before a stage counts as hung.

using Clock = std::chrono::steady_clock;

struct Stage {
  double seconds = 0;  // Of real time.
  double waited = 0;   // Seconds of the game's clock that passed meanwhile.
};

// Times the work, and then the main loop until the battle shows a new frame.
template <typename Work>
bool TimeStage(HeadlessGame& game, Work work, Stage& stage) {
  const std::uint32_t clockBefore = ThePlatform().Milliseconds();
  const auto before = Clock::now();
  if (!work()) return false;
  const int frames = game.Machine().Shown().framesPresented;
  for (int step = 0; step < kFrameLimit; ++step) {
    if (IsBattleStartComplete() && IsBattlePlaying() &&
        game.Machine().Shown().framesPresented > frames) {
      stage.seconds = std::chrono::duration<double>(Clock::now() - before).count();
      stage.waited = (ThePlatform().Milliseconds() - clockBefore) / 1000.0;
      return true;
    }
    if (!StepMainLoop()) return false;
  }
  return false;
}

bool StartRandomBattle(std::uint32_t seed) {
  SetGameMode(GameMode::kSkirmish);
  BattleLineUp lineUp;
  for (const PlayerId side : {0, 1, 2, 3}) {
    lineUp.sides[side].present = true;
    lineUp.sides[side].colour = side;
    lineUp.sides[side].race = side % 2 == 0 ? Race::kKnight : Race::kOrc;
    if (side == 0) continue;
    lineUp.sides[side].computerLevel = 1;
    lineUp.computerLed[side] = true;
  }
  lineUp.playerCount = 4;
  SetBattleLineUp(lineUp);
  SeedDiceLcg(seed);
  return StartRandomMapBattle({.family = TerrainFamily::kGrass,
                               .mapSize = kMapSize,
                               .temples = 2,
                               .critters = 2,
                               .resourceLevel = 1});
}

struct Round {
  Stage start;
  double saving = 0;
  Stage loading;
};

bool PlayRound(HeadlessGame& game, std::uint32_t seed, Round& round) {
  if (!game.Start()) return false;
  SetCurrentHero({.name = "Quillon"});
  if (!TimeStage(
          game, [&] { return StartRandomBattle(seed); }, round.start))
    return false;
  if (TheBattle().mapSize != kMapSize) return false;
  game.Pass(2000);  // The computer players make their first moves.

  const auto before = Clock::now();
  if (!SaveGameToFile()) return false;
  round.saving = std::chrono::duration<double>(Clock::now() - before).count();

  const auto load = [] { return LoadGameFromFile(LoadOrigin::kRunningBattle); };
  if (!TimeStage(game, load, round.loading)) return false;
  DeleteBattleWorld(SpriteBankFate::kDelete);
  game.Stop();
  return true;
}

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

}  // namespace
}  // namespace kv

int main() {
  using namespace kv;
  HeadlessGame game;
  std::vector<double> starts, waitsAtStart, savings, loadings, waitsAtLoad;
  for (int round = 0; round < kRounds; ++round) {
    Round times;
    if (!PlayRound(game, 20261229 + static_cast<std::uint32_t>(round), times)) {
      std::cerr << "Round " << round + 1 << " of the battle did not come up\n";
      return EXIT_FAILURE;
    }
    starts.push_back(times.start.seconds);
    waitsAtStart.push_back(times.start.waited);
    savings.push_back(times.saving);
    loadings.push_back(times.loading.seconds);
    waitsAtLoad.push_back(times.loading.waited);
  }

  std::cout << Format(
      "load.waited %.3g s while starting and %.3g s while loading, by the game's clock (fixed "
      "waits "
      "and the main loop's rests, left out of the figures)\n",
      Median(waitsAtStart), Median(waitsAtLoad));
  Figures figures;
  figures.AtMost("load.generate_and_start", Median(starts), "s", 1.5);
  figures.AtMost("load.save", Median(savings), "s", 0.2);
  figures.AtMost("load.load", Median(loadings), "s", 1);
  return figures.ExitCode();
}
