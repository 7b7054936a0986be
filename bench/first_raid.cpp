// Whether a newcomer who opens as the tutorial teaches lives through the computer's first raid.
//
// The player's side is a Knight with a new hero, against the computer at levels 1 to 3 on the three
// small shipped maps, the computer's race changing with the seed. The opening is the tutorial's:
// the hero lays the first hall and wins over the gold and the iron about the homestead, then waits
// beside the hall; the hall trains peasants, who go into the gold mine by the same command as a
// right-click on it; once four work there, the next free peasant puts up a barracks, which trains
// men-at-arms for as long as the gold lasts.
//
// The first raid is the first computer unit within 16 tiles of the player's start. A run counts as
// lived through when the hero is still alive five minutes after it, or after 25 game minutes
// without one, or when the computer's side is out first.
//
// Each run is a child process of its own. Two settings of the environment make a smaller run:
//   KV_FIRST_RAID_SEEDS    runs for each map and level (8)
//   KV_FIRST_RAID_WORKERS  runs at once (the number of cores)

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/input/game_command.h"
#include "core/dice.h"
#include "core/game_mode.h"
#include "data/object_cost.h"
#include "data/race.h"
#include "figures.h"
#include "headless_game.h"
#include "heroes/current_hero.h"
#include "heroes/hero_creation.h"
#include "heroes/hero_record.h"
#include "scenario/side_slot.h"
#include "support/child_runs.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/production.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/orders/errands.h"
#include "world/orders/order_intake.h"
#include "world/paths/placement.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"

namespace kv {
namespace {

constexpr std::array kMaps = {"Bramble Gate", "Harrowmere", "Twin Fords"};
constexpr std::array kFoes = {Race::kOrc,    Race::kUndead, Race::kBarbarian,
                              Race::kKnight, Race::kDwarf,  Race::kDarkElf};
constexpr int kLevels = 3;
constexpr int kSeeds = 8;
constexpr int kLimitSeconds = 25 * 60;
constexpr int kRaidTiles = 16;
constexpr int kNearTiles = 20;
constexpr int kHomesteadTiles = 16;  // Mines further off are left to a later day.
constexpr int kAfterRaidSeconds = 5 * 60;
constexpr int kMineWorkers = 5;
constexpr int kPeasants = 6;
constexpr int kWorkersBeforeBarracks = 4;
constexpr double kLeastLevel1Share = 75;

constexpr FourCc kHall = "BKK0"_cc;
constexpr FourCc kBarracks = "BPKB"_cc;
constexpr FourCc kPeasant = "AHBX"_cc;
constexpr FourCc kManAtArms = "AHKX"_cc;

struct Run {
  int map = 0;
  int level = 1;
  std::uint32_t seed = 0;
};

struct Outcome {
  int raidSecond = -1;  // -1: no raid came.
  int raiders = 0;      // Within the raid's distance when it was first seen.
  int mostNear = 0;     // The most computer units within 20 tiles in the five minutes after.
  bool livedThrough = false;
};

int TileDistance(Cell a, Cell b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Mines are told apart by the third letter of their code: G for gold, M for metal.
BuildingLogicObject* NearestNeutralMine(Cell home, char kind) {
  BuildingLogicObject* nearest = nullptr;
  int nearestTiles = kHomesteadTiles + 1;
  for (BuildingLogicObject& mine : BuildingsOf(kNeutralPlayer)) {
    if (!IsResourceBuilding(mine) || !mine.IsObjectAlive() || mine.GetObjectCode()[2] != kind) {
      continue;
    }
    const int tiles = TileDistance(mine.GetObjectCell(), home);
    if (tiles < nearestTiles) nearestTiles = tiles, nearest = &mine;
  }
  return nearest;
}

BuildingLogicObject* OwnBuilding(FourCc code, bool finished) {
  for (BuildingLogicObject& building : BuildingsOf(0)) {
    if (building.GetObjectCode() == code && building.IsObjectAlive() && !building.IsDying() &&
        building.construction.active != finished) {
      return &building;
    }
  }
  return nullptr;
}

// The hero's part: the hall, then the gold, then the iron, then home beside the hall.
class HeroErrands {
 public:
  explicit HeroErrands(Cell home) : home_(home) {}

  void Step(UnitLogicObject& hero) {
    const bool idle = hero.orders.IsEmpty() && !hero.IsObjectStowed();
    switch (errand_) {
      case Errand::kLayHall: {
        const std::optional<Cell> site =
            FindPlacementNear(kHall, {home_.x - 10, home_.y - 10, 21, 21}, home_, &hero);
        if (site && OrderUnitToConstruct(hero, kHall, *site, QueueMode::kReplace)) {
          errand_ = Errand::kRaiseHall;
        }
        break;
      }
      case Errand::kRaiseHall:
        if (OwnBuilding(kHall, true) != nullptr) {
          errand_ = Errand::kGoToMine;
        } else if (idle && OwnBuilding(kHall, false) == nullptr) {
          errand_ = Errand::kLayHall;
        }
        break;
      case Errand::kGoToMine:
        mine_ = NearestNeutralMine(home_, 'G');
        if (mine_ == nullptr) mine_ = NearestNeutralMine(home_, 'M');
        if (mine_ == nullptr) {
          IssueUnitOrder(hero, home_ + Cell{0, 4});
          errand_ = Errand::kDone;
        } else {
          // "Right-click beside the diggings": below the mine.
          IssueUnitOrder(hero, mine_->GetObjectCell() + Cell{0, 3});
          errand_ = Errand::kWalkToMine;
        }
        break;
      case Errand::kWalkToMine:
        if (!idle) break;
        // Beside it: the command "Win over the buildings nearby".
        errand_ =
            StartUnitConversion(hero, QueueMode::kReplace) ? Errand::kWinOver : Errand::kGoToMine;
        break;
      case Errand::kWinOver:
        if (mine_->GetObjectOwner() == 0 || !hero.orders.StartsWith(OrderKind::kConvert)) {
          errand_ = Errand::kGoToMine;
        }
        break;
      case Errand::kDone: break;
    }
  }

 private:
  enum class Errand { kLayHall, kRaiseHall, kGoToMine, kWalkToMine, kWinOver, kDone };

  Cell home_;
  Errand errand_ = Errand::kLayHall;
  const BuildingLogicObject* mine_ = nullptr;
};

// The hall, the peasants and the barracks.
void StepWorkers(Cell home) {
  BuildingLogicObject* hall = OwnBuilding(kHall, true);
  BuildingLogicObject* barracks = OwnBuilding(kBarracks, true);
  BuildingLogicObject* goldMine = nullptr;
  int working = 0;
  for (BuildingLogicObject& building : BuildingsOf(0)) {
    if (IsResourceBuilding(building) && building.GetObjectCode()[2] == 'G') {
      goldMine = &building;
      working += building.garrison.count;
    }
  }
  int peasants = 0;
  for (const UnitLogicObject& unit : UnitsOf(0)) peasants += unit.GetObjectCode() == kPeasant;

  const bool barracksWanted = barracks == nullptr && OwnBuilding(kBarracks, false) == nullptr &&
                              working >= kWorkersBeforeBarracks;
  const ResourceAmounts& stock = GetSideSlot(0).stock;
  const ResourceAmounts barracksCost = ComputeObjectCost(kBarracks, 0, kPeasant)->amounts;
  const int peasantGold = ComputeObjectCost(kPeasant, 0)->amounts.gold;
  // While a barracks is wanted, a peasant is trained only with the barracks' gold to spare.
  if (hall != nullptr && !IsBuildingProducing(*hall) && peasants < kPeasants &&
      (!barracksWanted || stock.gold >= barracksCost.gold + peasantGold)) {
    (void)StartBuildingProduction(*hall, kPeasant);
  }
  bool builderSent = false;
  for (UnitLogicObject& peasant : UnitsOf(0)) {
    if (peasant.GetObjectCode() != kPeasant || !peasant.orders.IsEmpty() ||
        peasant.IsObjectStowed()) {
      continue;
    }
    if (barracksWanted && !builderSent && stock.gold >= barracksCost.gold &&
        stock.stone >= barracksCost.stone) {
      const std::optional<Cell> site = FindPlacementNear(
          kBarracks, {home.x - 12, home.y - 12, 25, 25}, home + Cell{-5, 0}, &peasant);
      builderSent = site && OrderUnitToConstruct(peasant, kBarracks, *site, QueueMode::kReplace);
      if (builderSent) continue;
    }
    if (goldMine == nullptr || working >= kMineWorkers) continue;
    DeselectAll();
    peasant.Select(Voice::kSilent);
    ExecuteGameCommand({.kind = CommandKind::kWorkInMine,
                        .object = &peasant,
                        .target = goldMine,
                        .cell = goldMine->GetObjectCell()});
    DeselectAll();
  }
  if (barracks != nullptr && !IsBuildingProducing(*barracks)) {
    (void)StartBuildingProduction(*barracks, kManAtArms);
  }
}

Outcome PlayRun(const Run& run) {
  Outcome outcome;
  HeadlessGame game;
  if (!game.Start()) return outcome;
  HeroRecord hero;
  hero.name = hero.fileName = "Newcomer";
  ApplyRaceToHeroRecord(Race::kKnight, hero);
  SetCurrentHero(hero);
  SetGameMode(GameMode::kSkirmish);
  BattleLineUp lineUp;
  for (const PlayerId side : {PlayerId{0}, PlayerId{1}}) {
    lineUp.sides[side].present = true;
    lineUp.sides[side].colour = side;
    lineUp.sides[side].resourceLevel = 2;
  }
  lineUp.sides[0].race = Race::kKnight;
  lineUp.sides[1].race = kFoes[run.seed % kFoes.size()];
  lineUp.sides[1].computerLevel = static_cast<std::int16_t>(run.level);
  lineUp.computerLed[1] = true;
  lineUp.localPlayer = 0;
  lineUp.playerCount = 2;
  SetBattleLineUp(lineUp);
  // The first roll takes its seed from the calendar; the run's own seed replaces it.
  (void)RollDice(1, 2);
  SeedRandom(run.seed, run.seed * 2654435761u);
  if (!StartScenarioBattle(kMaps[run.map])) return outcome;

  const Cell home = GetSideSlot(0).start;
  HeroErrands errands(home);
  for (int second = 0; second < kLimitSeconds; ++second) {
    game.Pass(1000);
    UnitLogicObject* heroUnit = GetHeroUnit(0);
    const bool heroLives = heroUnit != nullptr && heroUnit->IsObjectAlive() && !heroUnit->IsDying();
    if (outcome.raidSecond >= 0 && second >= outcome.raidSecond + kAfterRaidSeconds) {
      outcome.livedThrough = heroLives;
      return outcome;
    }
    if (IsSideOut(1) || !heroLives || IsSideOut(0)) {
      outcome.livedThrough = heroLives && !IsSideOut(0);
      return outcome;
    }
    int raiders = 0, near = 0;
    for (const UnitLogicObject& unit : UnitsOf(1)) {
      if (!unit.IsObjectAlive() || unit.IsDying() || !unit.HasDisplayObject()) continue;
      const int tiles = TileDistance(unit.GetObjectCell(), home);
      raiders += tiles <= kRaidTiles;
      near += tiles <= kNearTiles;
    }
    if (outcome.raidSecond < 0 && raiders > 0) {
      outcome.raidSecond = second;
      outcome.raiders = raiders;
    }
    if (outcome.raidSecond >= 0) outcome.mostNear = std::max(outcome.mostNear, near);
    errands.Step(*heroUnit);
    StepWorkers(home);
  }
  outcome.livedThrough = true;
  return outcome;
}

int ReadSetting(const char* name, int fallback) {
  const char* const text = std::getenv(name);
  const int value = text != nullptr ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

}  // namespace
}  // namespace kv

int main() {
  using namespace kv;
  const int seeds = ReadSetting("KV_FIRST_RAID_SEEDS", kSeeds);
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int workers = ReadSetting("KV_FIRST_RAID_WORKERS", cores);
  std::vector<Run> runs;
  for (int map = 0; map < static_cast<int>(kMaps.size()); ++map) {
    for (int level = 1; level <= kLevels; ++level) {
      for (int seed = 1; seed <= seeds; ++seed) {
        runs.push_back({map, level, static_cast<std::uint32_t>(seed)});
      }
    }
  }
  std::cout.flush();
  const std::vector<std::optional<Outcome>> outcomes =
      RunInChildren<Outcome>(runs.size(), workers, [&](std::size_t n) { return PlayRun(runs[n]); });

  Figures figures;
  int failed = 0;
  std::array<int, kLevels + 1> lived{};
  std::array<int, kLevels + 1> played{};
  for (int map = 0; map < static_cast<int>(kMaps.size()); ++map) {
    for (int level = 1; level <= kLevels; ++level) {
      int livedHere = 0, playedHere = 0, earliest = kLimitSeconds, latest = -1;
      int fewest = kLimitSeconds, most = 0, mostNear = 0;
      for (std::size_t n = 0; n < runs.size(); ++n) {
        if (runs[n].map != map || runs[n].level != level) continue;
        if (!outcomes[n]) {
          ++failed;
          continue;
        }
        const Outcome& outcome = *outcomes[n];
        ++playedHere;
        livedHere += outcome.livedThrough;
        if (outcome.raidSecond >= 0) {
          earliest = std::min(earliest, outcome.raidSecond);
          latest = std::max(latest, outcome.raidSecond);
          fewest = std::min(fewest, outcome.raiders);
          most = std::max(most, outcome.raiders);
          mostNear = std::max(mostNear, outcome.mostNear);
        }
      }
      lived[level] += livedHere;
      played[level] += playedHere;
      std::cout << Format(
          "first_raid %s, level %d: lived through %d of %d; first raid after %d to "
          "%d s, %d to %d units, up to %d near the homestead in the five minutes "
          "after\n",
          kMaps[map], level, livedHere, playedHere, earliest, latest, fewest, most, mostNear);
    }
  }
  for (int level = 1; level <= kLevels; ++level) {
    const double share = played[level] > 0 ? 100.0 * lived[level] / played[level] : 0;
    const std::string name = Format("first_raid.level%d_lived_through", level);
    if (level == 1) {
      figures.AtLeast(name, share, "%", kLeastLevel1Share);
    } else {
      std::cout << Format("%s %.3g %%\n", name, share);
    }
  }
  std::cout << Format("first_raid.runs %d, %d failed, %d at once\n", static_cast<int>(runs.size()),
                      failed, workers);
  return failed > 0 ? EXIT_FAILURE : figures.ExitCode();
}
