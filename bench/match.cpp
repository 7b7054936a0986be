// Six computer players fight it out on the largest map, with nobody at the keys: the whole program
// on the headless platform, at the smallest battle screen. It measures how much faster than real
// time the game runs, drawing included, how long the worst tick takes, and whether memory stays
// put from one match to the next.
//
// MATCH_MINUTES shortens each match (game minutes, default 30) while one works on the game.

#include <malloc.h>
#include <sys/resource.h>

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/application.h"
#include "audio/video_player.h"
#include "battle/battle_display.h"
#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/dice.h"
#include "core/stored_record.h"
#include "core/system/process_state.h"
#include "figures.h"
#include "headless_game.h"
#include "heroes/current_hero.h"
#include "heroes/hero_creation.h"
#include "heroes/hero_record.h"
#include "platform/headless/headless_platform.h"
#include "scenario/scenario_preview.h"
#include "scenario/statistics.h"

namespace kv {
namespace {

constexpr std::string_view kMap = "Sixfold Crown";
constexpr int kMatches = 3;
// What the allocator holds after a match differs by a tenth of a megabyte or two with what was
// played (the sounds heard, the pictures cached), so growth is taken over two further matches and
// allowed that much; a leak of anything a match is made of is far larger.
constexpr double kHeapSpreadMegabytes = 0.5;
// Every match is played from the same dice, so that each plays the same game. The object pools
// keep the places of the most objects that were ever alive at once: matches that differ would
// show the largest of them as growth, and a leak could hide behind a smaller one.
constexpr std::uint32_t kMatchSeed = 3170;
constexpr std::uint32_t kMatchSeedHigh = 94411;
constexpr int kComputerLevel = 6;
constexpr int kTickMs = 25;
constexpr int kMenuScreenWidth = 800;
constexpr double kMegabyte = 1024.0 * 1024.0;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double ResidentMegabytes() {
  long pages = 0;
  long resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMegabyte;
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What the allocator has handed out and not had back, whatever the pages it keeps.
double HeapInUseMegabytes() { return static_cast<double>(mallinfo2().uordblks) / kMegabyte; }

int MatchMinutes() {
  const char* const minutes = std::getenv("MATCH_MINUTES");
  return minutes != nullptr && std::atoi(minutes) > 0 ? std::atoi(minutes) : 30;
}

struct MatchFigures {
  double gameSeconds = 0;
  double busySeconds = 0;
  double drawingSeconds = 0;
  double worstTickSeconds = 0;
  int sidesLeft = 0;
  std::uint32_t outcome = 0;
};

// Times are the main thread's processor time, so that other work on the machine counts little.
// The headless clock stands still while the game works and moves on when it waits, so all the
// steps at one instant are the work of one tick, timers, rules and frame together: a real clock
// would have moved on by that much. A step that presents a frame is the tick that draws. The
// timers that are due (the rules among them) are run apart before it, so that its time is the
// drawing's alone.
class MatchClock {
 public:
  explicit MatchClock(HeadlessPlatform& machine) : machine_(machine) {}

  bool Step(MatchFigures& figures) {
    if (machine_.Milliseconds() != instant_) Finish(figures);
    const double before = ThreadSeconds();
    machine_.RunDueTimers();
    const double timed = ThreadSeconds();
    const int frames = machine_.Shown().framesPresented;
    const bool running = StepMainLoop();
    const double after = ThreadSeconds();
    if (machine_.Shown().framesPresented != frames) figures.drawingSeconds += after - timed;
    figures.busySeconds += after - before;
    tickSeconds_ += after - before;
    return running;
  }

  void Finish(MatchFigures& figures) {
    figures.worstTickSeconds = std::max(figures.worstTickSeconds, tickSeconds_);
    instant_ = machine_.Milliseconds();
    tickSeconds_ = 0;
  }

 private:
  HeadlessPlatform& machine_;
  std::uint32_t instant_ = 0;
  double tickSeconds_ = 0;
};

void LineUpSixComputers() {
  const std::optional<ScenarioHeader> header = ReadScenarioFileHeader(kMap);
  const int sides = header ? header->playerCount : 0;
  constexpr Race kRaces[] = {Race::kKnight, Race::kOrc,     Race::kDwarf,
                             Race::kUndead, Race::kHighElf, Race::kBarbarian};
  BattleLineUp lineUp;
  for (PlayerId side = 0; side < sides; ++side) {
    lineUp.sides[side].present = true;
    lineUp.sides[side].race = kRaces[side % std::size(kRaces)];
    lineUp.sides[side].colour = side;
    lineUp.sides[side].computerLevel = kComputerLevel;
    lineUp.computerLed[side] = true;
  }
  lineUp.playerCount = sides;
  SetBattleLineUp(lineUp);
}

// A digest of how the match ended and of every side's figures, so that a change that is meant to
// keep the rules as they are can show that the same match comes to the same end.
std::uint32_t DigestOutcome(std::uint32_t gameMilliseconds) {
  std::uint32_t digest = 2166136261u;
  const auto mix = [&](std::uint32_t value) { digest = (digest ^ value) * 16777619u; };
  const auto mixBytes = [&](const auto& bytes) {
    for (const std::uint8_t byte : bytes) mix(byte);
  };
  mix(gameMilliseconds);
  for (const PlayerId side : GetPresentSides()) {
    const SideStatistics& figures = GetSideStatistics(side);
    mix(side);
    mix(IsSideOut(side) ? 1 : 0);
    mixBytes(WriteRecord(figures.armies));
    mixBytes(WriteRecord(figures.buildings));
    mixBytes(WriteRecord(figures.resources));
    for (const int count : {figures.heroesKilled, figures.spellsCast, figures.conversions}) {
      mix(static_cast<std::uint32_t>(count));
    }
  }
  mix(GetRandomStateLow());
  mix(GetRandomStateHigh());
  return digest;
}

// The local side's hero learns in every match, and a hero's growth outlives the battle by design;
// each match is given the same new hero, so that each plays the same game.
void GiveTheSameHero() {
  HeroRecord hero;
  hero.name = hero.fileName = "Maelis";
  ApplyRaceToHeroRecord(Race::kKnight, hero);
  SetCurrentHero(hero);
}

bool PlayMatch(HeadlessPlatform& machine, MatchFigures& figures) {
  SetScreenWidthSetting(kMenuScreenWidth);
  GiveTheSameHero();
  LineUpSixComputers();
  // Both words are set, since whatever ran before has drawn on them already.
  (void)RollDice(1, 2);
  SeedRandom(kMatchSeed, kMatchSeedHigh);
  if (!StartScenarioBattle(kMap)) return false;
  // The opening (the heroes placed, the first frame drawn) is loading, and is not timed.
  while (!TheProcess().battleDrawEnabled) {
    if (!StepMainLoop()) return false;
  }
  MatchClock clock(machine);
  const std::uint32_t start = machine.Milliseconds();
  const std::uint32_t end = start + static_cast<std::uint32_t>(MatchMinutes()) * 60'000;
  while (machine.Milliseconds() < end && IsBattleScreenOpen()) {
    if (!clock.Step(figures)) return false;
  }
  clock.Finish(figures);
  figures.gameSeconds = (machine.Milliseconds() - start) / 1000.0;
  for (const PlayerId side : GetPresentSides()) figures.sidesLeft += IsSideOut(side) ? 0 : 1;
  figures.outcome = DigestOutcome(machine.Milliseconds() - start);
  DeleteBattleWorld(SpriteBankFate::kDelete);
  // Back in the menus for a moment, as a player between two matches.
  for (int step = 0; step < 200; ++step) {
    if (!StepMainLoop()) return false;
  }
  return true;
}

}  // namespace
}  // namespace kv

int main() {
  using namespace kv;
  HeadlessGame game;
  if (!game.Start()) return EXIT_FAILURE;
  HeadlessPlatform& machine = game.Machine();

  MatchFigures total;
  double heapAfter[kMatches] = {};
  double residentAfter[kMatches] = {};
  std::uint32_t firstOutcome = 0;
  int differentOutcomes = 0;  // From the first: the same dice and the same hero play the same game.
  for (int match = 0; match < kMatches; ++match) {
    MatchFigures figures;
    if (!PlayMatch(machine, figures)) {
      std::cerr << "match " << match + 1 << " did not run\n";
      return EXIT_FAILURE;
    }
    heapAfter[match] = HeapInUseMegabytes();
    residentAfter[match] = ResidentMegabytes();
    std::cout << Format(
        "match.%d game %.0f s, busy %.1f s, drawing %.1f s, worst tick %.1f ms, "
        "%d sides standing, outcome %08x, heap in use after %.3f MB, resident %.1f MB\n",
        match + 1, figures.gameSeconds, figures.busySeconds, figures.drawingSeconds,
        1000 * figures.worstTickSeconds, figures.sidesLeft, figures.outcome, heapAfter[match],
        residentAfter[match]);
    if (match == 0) firstOutcome = figures.outcome;
    differentOutcomes += figures.outcome != firstOutcome ? 1 : 0;
    total.gameSeconds += figures.gameSeconds;
    total.busySeconds += figures.busySeconds;
    total.drawingSeconds += figures.drawingSeconds;
    total.worstTickSeconds = std::max(total.worstTickSeconds, figures.worstTickSeconds);
  }
  game.Stop();

  Figures figures;
  figures.AtLeast("match.game_seconds_per_processor_second", total.gameSeconds / total.busySeconds,
                  "s", 40);
  std::cout << Format("match.drawing_share %.1f %%\n",
                      100 * total.drawingSeconds / total.busySeconds);
  figures.AtMost("match.worst_tick", 1000 * total.worstTickSeconds, "ms", kTickMs);
  figures.AtMost("match.peak_memory", PeakResidentMegabytes(), "MB", 300);
  figures.AtMost("match.heap_growth", heapAfter[kMatches - 1] - heapAfter[0], "MB",
                 kHeapSpreadMegabytes);
  figures.AtMost("match.different_outcomes", differentOutcomes, "", 0);
  std::cout << Format("match.resident_growth %.1f MB after the second match\n",
                      residentAfter[kMatches - 1] - residentAfter[1]);
  return figures.ExitCode();
}
