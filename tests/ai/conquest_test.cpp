// A computer player of each race against a side that nobody leads, which only stands its ground: a
// hall and a few men-at-arms on guard, on a small map with every resource. Within half an hour of
// game time the computer must build, research, raise an army and take the side apart with it.
//
// A computer's hero and first few units can overrun so small a side in a few minutes, before the
// base has grown, so for the first quarter of an hour the hall is mended, and handed back when a
// hero has won it over: the side falls only once the computer has had the time to show the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "ai/ai_players.h"
#include "ai/strategic_player.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/dice.h"
#include "core/tiles.h"
#include "data/codes.h"
#include "data/fresh_records.h"
#include "data/race.h"
#include "data/research/research.h"
#include "net/creation.h"
#include "support/child_runs.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kIdle = 0;
constexpr PlayerId kComputer = 1;
constexpr int kComputerLevel = 4;
constexpr int kGuards = 8;
constexpr int kLimitSeconds = 30 * 60;
constexpr int kShelteredSeconds = 15 * 60;
constexpr std::uint32_t kSeed = 20261229;
constexpr std::uint32_t kSeedHigh = 1741;

// Races whose computer players do not yet pass, and why.
struct Unfinished {
  Race race;
  const char* why;
};
constexpr std::array<Unfinished, 0> kUnfinishedRaces{};

// What the computer side has shown, at its most, while the battle ran.
struct Progress {
  int buildings = 0;  // Finished, of kinds other than halls and mines.
  int soldiers = 0;   // Neither its hero nor its workers.
  int researched = 0;
  int seconds = 0;  // Until the idle side was out.
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHalfAnHourIsTooLong = true;
#else
constexpr bool kHalfAnHourIsTooLong = false;
#endif

constexpr int kRacesAtOnce = 2;

constexpr const char* kRaceNames[kRaceCount] = {
    "Knight",  "Dwarf", "Undead",    "Barbarian", "Minotaur", "Orc",     "HighElf", "WoodElf",
    "DarkElf", "Fey",   "DarkDwarf", "Daemon",    "Empire",   "Saurian", "Swarm",   "Blightfolk"};

// The whole game with the idle side and a computer of the given race on Bramble Gate.
class ConquestBattle {
 public:
  ~ConquestBattle() {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  [[nodiscard]] bool Begin(Race race) {
    if (!game_.Start()) return false;
    BattleLineUp lineUp;
    for (const PlayerId side : {kIdle, kComputer}) {
      lineUp.sides[side].present = true;
      lineUp.sides[side].resourceLevel = 2;
    }
    lineUp.sides[kIdle].race = Race::kKnight;
    lineUp.sides[kComputer].colour = 1;
    lineUp.sides[kComputer].race = race;
    lineUp.sides[kComputer].computerLevel = kComputerLevel;
    lineUp.computerLed[kComputer] = true;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    // The dice go on from whatever ran before in the process; each race gets the same start. Both
    // words are set, since the game's start has drawn on them already.
    (void)RollDice(1, 2);
    SeedRandom(kSeed, kSeedHigh);
    if (!StartScenarioBattle("Bramble Gate")) return false;
    game_.Pass(500);
    ProcessCreationQueues();
    PlaceIdleSide();
    return true;
  }

  static int CountIdleObjects() {
    return static_cast<int>(std::ranges::distance(UnitsOf(kIdle)) +
                            std::ranges::distance(BuildingsOf(kIdle)));
  }

  // Second by second until the idle side is out or the time is up.
  Progress Play() {
    Progress progress;
    const ObjectId hall = (*BuildingsOf(kIdle).begin()).GetObjectId();
    const int fullHealth = FindBuildingById(hall)->GetHitPoints();
    for (; progress.seconds < kLimitSeconds; ++progress.seconds) {
      game_.Pass(1000);
      if (!HasBattleWorld() || IsSideOut(kIdle) || IsSideOut(kComputer)) break;
      Look(progress);
      BuildingLogicObject* const standing = FindBuildingById(hall);
      if (progress.seconds < kShelteredSeconds && standing != nullptr) {
        if (standing->GetObjectOwner() != kIdle) ChangeBuildingOwner(*standing, kIdle);
        standing->SetHitPoints(fullHealth, nullptr);
      }
    }
    return progress;
  }

  GameDriver& Game() { return game_; }

 private:
  static void PlaceIdleSide() {
    const Cell start = GetSideSlot(kIdle).start;
    RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre(start),
                          InitStructureFromType(kIdle, "BKK0"_cc));
    for (int n = 0; n < kGuards; ++n) {
      const Cell tile{start.x - 3 + 2 * (n % 4), start.y + 4 + 2 * (n / 4)};
      RequestCreateUnit("AHKX"_cc, TileToWorldPixelCentre(tile),
                        InitUnitFromType(kIdle, "AHKX"_cc));
    }
    ProcessCreationQueues();
  }

  static void Look(Progress& progress) {
    const StrategicAiPlayer* player = FindAiPlayer(kComputer);
    const FourCc worker = player != nullptr ? player->GetWorkerCode() : FourCc{};
    const int soldiers = static_cast<int>(
        std::ranges::count_if(UnitsOf(kComputer), [&](const UnitLogicObject& unit) {
          return !unit.IsHero() && unit.GetObjectCode() != worker;
        }));
    const int buildings = static_cast<int>(
        std::ranges::count_if(BuildingsOf(kComputer), [](const BuildingLogicObject& building) {
          const FourCc code = building.GetObjectCode();
          return !building.construction.active && !IsKeep(code) && !IsMine(code);
        }));
    progress.soldiers = std::max(progress.soldiers, soldiers);
    progress.buildings = std::max(progress.buildings, buildings);
    progress.researched = std::max(progress.researched, GetPlayerResearchCount(kComputer));
    // Research under way counts too: a quick victory may come before the first is done.
    progress.researched = std::max<int>(
        progress.researched,
        std::ranges::any_of(BuildingsOf(kComputer), [](const BuildingLogicObject& building) {
          return IsResearchCode(building.record.production.code);
        }));
  }

  GameDriver game_;
};

// What a race's battle, played in a child process, sends back.
struct RaceOutcome {
  bool started = false;
  int idleObjects = 0;  // Once the idle side is placed.
  bool idleOut = false;
  bool computerOut = false;
  Progress progress;
};

RaceOutcome PlayRace(Race race) {
  RaceOutcome outcome;
  ConquestBattle battle;
  outcome.started = battle.Begin(race);
  if (!outcome.started) return outcome;
  outcome.idleObjects = ConquestBattle::CountIdleObjects();
  if (outcome.idleObjects != 1 + kGuards) return outcome;
  outcome.progress = battle.Play();
  outcome.idleOut = IsSideOut(kIdle);
  outcome.computerOut = IsSideOut(kComputer);
  return outcome;
}

class Conquest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each race plays up to half an hour of a battle, which the sanitizers slow too far; the
    // release run plays them all.
    if (kHalfAnHourIsTooLong) GTEST_SKIP() << "too long under the sanitizers";
  }
};

// Every race in a battle of its own, two at a time, each in a child process.
TEST_F(Conquest, TheComputerOfEveryRaceBuildsResearchesAndDestroysAnIdleSide) {
  std::vector<Race> races;
  for (const Race race : kAllRaces) {
    const auto unfinished = std::ranges::find(kUnfinishedRaces, race, &Unfinished::race);
    if (unfinished == kUnfinishedRaces.end()) {
      races.push_back(race);
    } else {
      std::cout << kRaceNames[ToIndex(race)] << ": left out, " << unfinished->why << "\n";
    }
  }
  const std::vector<std::optional<RaceOutcome>> outcomes = RunInChildren<RaceOutcome>(
      races.size(), kRacesAtOnce, [&](std::size_t n) { return PlayRace(races[n]); });
  for (std::size_t n = 0; n < races.size(); ++n) {
    const std::string name = kRaceNames[ToIndex(races[n])];
    SCOPED_TRACE(name);
    if (!outcomes[n]) {
      ADD_FAILURE() << "the battle's process ended without an outcome";
      continue;
    }
    const RaceOutcome& outcome = *outcomes[n];
    if (!outcome.started) {
      ADD_FAILURE() << "the game or the battle did not start";
      continue;
    }
    EXPECT_EQ(outcome.idleObjects, 1 + kGuards);
    if (outcome.idleObjects != 1 + kGuards) continue;
    const Progress& progress = outcome.progress;
    SCOPED_TRACE(testing::Message() << "after " << progress.seconds << " game seconds");
    EXPECT_TRUE(outcome.idleOut) << "the idle side still stands";
    EXPECT_FALSE(outcome.computerOut);
    EXPECT_GE(progress.buildings, 2);
    EXPECT_GE(progress.researched, 1);
    EXPECT_GE(progress.soldiers, kGuards / 2);
    RecordProperty(name + "_seconds", progress.seconds);
    std::cout << name << ": the idle side " << (outcome.idleOut ? "fell" : "stood") << " after "
              << progress.seconds << " s\n";
  }
}

// The elves' workers merge four into one once they have the research for it. Merging waits for
// workers with nothing to do, which busy mines seldom leave, so the side must not go on training
// workers in the hope of a merge.
class ElfWorkers : public ::testing::TestWithParam<Race> {
 protected:
  void SetUp() override {
    if (kHalfAnHourIsTooLong) GTEST_SKIP() << "too long under the sanitizers";
    ASSERT_TRUE(battle_.Begin(GetParam()));
  }

  ConquestBattle battle_;
};

TEST_P(ElfWorkers, TheSideTrainsNoMoreWorkersThanItCanMerge) {
  constexpr int kSeconds = 30 * 60;
  constexpr int kMostWorkers = 14;  // Four at work, four to merge, and some in training.
  int most = 0;
  for (int second = 0; second < kSeconds && HasBattleWorld() && !IsSideOut(kIdle); ++second) {
    battle_.Game().Pass(1000);
    if (!HasBattleWorld()) break;
    const int workers =
        static_cast<int>(std::ranges::count_if(UnitsOf(kComputer), [](const UnitLogicObject& unit) {
          return unit.GetObjectCode() == "AEBX"_cc;
        }));
    most = std::max(most, workers);
  }
  EXPECT_GE(most, 4);
  EXPECT_LE(most, kMostWorkers);
}

INSTANTIATE_TEST_SUITE_P(Elves, ElfWorkers, ::testing::Values(Race::kHighElf, Race::kDarkElf));

}  // namespace
}  // namespace kv
