// What the rules cost a tick while two armies of mixed races fight it out, with 300 units and with
// 1,200. Each army has men on foot and shooters of two races, drawn up facing the other across open
// ground; each unit that stands idle is sent at the nearest enemy, and the fight has its deaths and
// its levels.
//
// The battle runs on the headless platform, and the benchmark steps it itself instead of through
// the main loop, so that nothing is drawn. A tick of 25 ms is what a frame does for the world and
// what the battle screen's timer does for the rules: the due timers (the 50 ms interface timer,
// whose event runs every side's logic, income and the computer players), the game clock, and the
// object grid's update, in which animations end, units take their steps, strike and die. The
// drawing of the view, which the frame would do next, is left out, and the game runs without sound,
// so that neither the music's decoding nor the world's sounds are counted: what is timed is the
// rules.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <numeric>
#include <optional>
#include <vector>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/safe_point.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "figures.h"
#include "headless_game.h"
#include "net/creation.h"
#include "scenario/random_maps/map_dice.h"
#include "sprites/object_grid.h"
#include "world/buildings/building.h"
#include "world/cell_geometry.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/paths/blockers.h"
#include "world/units/experience.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kWest = 0;  // The person.
constexpr PlayerId kEast = 1;  // A computer side.
constexpr int kMapSize = 256;
constexpr std::uint32_t kMapSeed = 20261229;
constexpr std::uint32_t kFightSeed = 1229;
constexpr int kTickMs = 25;
constexpr int kFightMs = 60'000;
constexpr int kOrdersEveryMs = 1000;
constexpr int kUnitsPerColumn = 10;  // Both armies together: the fronts grow with the armies.
constexpr int kNoMansLand = 8;
constexpr int kMargin = 4;  // From the edge of the map.

// Two races to each army: a line that holds and shooters behind it.
constexpr std::array<std::array<FourCc, 4>, 2> kArmies{{
    {"AHKX"_cc, "AWIX"_cc, "AHMX"_cc, "AWMX"_cc},  // Men-at-arms and wardens; archers, longshanks.
    {"AOIX"_cc, "ADIX"_cc, "AOOX"_cc, "ADMX"_cc},  // Grunts and shieldbearers; spears, crossbows.
}};

bool StartBattle() {
  SetGameMode(GameMode::kSkirmish);
  BattleLineUp lineUp;
  lineUp.sides[kWest].present = lineUp.sides[kEast].present = true;
  lineUp.sides[kWest].race = Race::kKnight;
  lineUp.sides[kEast].race = Race::kOrc;
  lineUp.sides[kEast].colour = 1;
  lineUp.sides[kEast].computerLevel = 1;
  lineUp.computerLed[kEast] = true;
  lineUp.playerCount = 2;
  SetBattleLineUp(lineUp);
  // The same battle on every run, so that two runs time the same work. The first roll of each kind
  // of dice in a process takes its seed from the clock, so those are thrown away first.
  (void)RollDice(1, 2);
  (void)RollDiceLcg(1, 2);
  SeedRandom(kFightSeed, kFightSeed);
  SeedDiceLcg(kMapSeed);
  return StartRandomMapBattle(
      {.family = TerrainFamily::kGrass, .mapSize = kMapSize, .resourceLevel = 1});
}

bool IsOpen(CellRect area) {
  for (int y = area.y; y < area.Bottom(); ++y) {
    for (int x = area.x; x < area.Right(); ++x) {
      if (!IsFootprintFree({x, y}, Mover{})) return false;
    }
  }
  return true;
}

// Counts the open cells of any rectangle at once.
class OpenCells {
 public:
  explicit OpenCells(int size) : size_(size), sums_((size + 1) * (size + 1)) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        Sum(x + 1, y + 1) =
            Sum(x, y + 1) + Sum(x + 1, y) - Sum(x, y) + (IsFootprintFree({x, y}, Mover{}) ? 1 : 0);
      }
    }
  }
  int In(const CellRect& area) {
    return Sum(area.Right(), area.Bottom()) - Sum(area.x, area.Bottom()) -
           Sum(area.Right(), area.y) + Sum(area.x, area.y);
  }

 private:
  int& Sum(int x, int y) { return sums_[static_cast<std::size_t>(y * (size_ + 1) + x)]; }
  int size_;
  std::vector<int> sums_;
};

// Ground nearest the middle of the map where both armies and the gap between them find room among
// the trees: each army's half has a tenth more open cells than it has units.
std::optional<CellRect> FindField(int perSide, int columns) {
  const int size = TheBattle().mapSize;
  const int rows = (perSide * 11 / 10 + columns - 1) / columns;
  const CellRect wanted{0, 0, columns, 2 * rows + kNoMansLand};
  OpenCells open(size);
  std::optional<CellRect> best;
  int bestDistance = 0;
  for (int y = kMargin; y + wanted.height < size - kMargin; ++y) {
    for (int x = kMargin; x + wanted.width < size - kMargin; ++x) {
      const CellRect area{x, y, wanted.width, wanted.height};
      const int distance =
          std::abs(x + area.width / 2 - size / 2) + std::abs(y + area.height / 2 - size / 2);
      if (best && distance >= bestDistance) continue;
      const CellRect west{x, y, columns, rows};
      const CellRect east{x, y + rows + kNoMansLand, columns, rows};
      if (open.In(west) < perSide * 11 / 10 || open.In(east) < perSide * 11 / 10) continue;
      best = area;
      bestDistance = distance;
    }
  }
  return best;
}

void Place(FourCc code, PlayerId owner, Cell tile) {
  RequestCreateUnit(code, TileToWorldPixelCentre(tile), InitUnitFromType(owner, code));
}

// Each army fills the open cells of its half from the front, the line first and the shooters
// behind it, until all are placed.
void PlaceArmy(PlayerId side, const CellRect& field, int perSide) {
  const int columns = field.width;
  const int front = side == kWest ? field.y + (field.height - kNoMansLand) / 2 - 1
                                  : field.y + (field.height + kNoMansLand) / 2;
  const int back = side == kWest ? -1 : 1;
  const auto& army = kArmies[static_cast<std::size_t>(side)];
  int placed = 0;
  for (int row = 0; placed < perSide; ++row) {
    for (int column = 0; column < columns && placed < perSide; ++column) {
      const Cell tile{field.x + column, front + back * row};
      if (!IsFootprintFree(tile, Mover{})) continue;
      const int pick = (placed >= perSide / 2 ? 2 : 0) + column % 2;
      Place(army[static_cast<std::size_t>(pick)], side, tile);
      ++placed;
    }
  }
}

// Neither side may be without a building, or the battle would be decided when its army falls.
void GiveEachSideAKeep() {
  for (const PlayerId side : {kWest, kEast}) {
    const auto buildings = BuildingsOf(side);
    if (buildings.begin() != buildings.end()) continue;
    const int size = TheBattle().mapSize;
    for (int x = 4; x < size - 4; ++x) {
      const Cell tile{x, side == kWest ? 6 : size - 6};
      if (!IsOpen({tile.x - 2, tile.y - 4, 5, 5})) continue;
      RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre(tile),
                            InitStructureFromType(side, "BKK0"_cc));
      break;
    }
  }
}

// As a player would: each unit that stands idle is sent at the nearest enemy. This is the
// benchmark's own doing and is not timed.
void SendIdleAtNearestEnemy() {
  for (const PlayerId side : {kWest, kEast}) {
    const PlayerId other = side == kWest ? kEast : kWest;
    std::vector<UnitLogicObject*> enemies;
    for (UnitLogicObject& enemy : UnitsOf(other)) {
      if (enemy.IsObjectAlive() && !enemy.IsDying()) enemies.push_back(&enemy);
    }
    if (enemies.empty()) return;
    for (UnitLogicObject& unit : UnitsOf(side)) {
      if (!unit.IsObjectAlive() || unit.IsDying() || !unit.orders.IsEmpty()) continue;
      const Cell at = unit.GetObjectCell();
      UnitLogicObject* nearest = *std::ranges::min_element(
          enemies, {},
          [&](UnitLogicObject* enemy) { return StepsBetween(at, enemy->GetObjectCell()); });
      (void)IssueUnitTargetOrder(unit, *nearest);
    }
  }
}

int CountFighters() {
  int count = 0;
  for (const PlayerId side : {kWest, kEast}) {
    for (const UnitLogicObject& unit : UnitsOf(side)) count += unit.IsObjectAlive() ? 1 : 0;
  }
  return count;
}

// A digest of where every unit stands and how it fares, so that a change that is meant to make the
// rules faster can show that the fight came out the same.
std::uint32_t DigestOutcome() {
  std::uint32_t digest = 2166136261u;
  const auto mix = [&](int value) {
    digest = (digest ^ static_cast<std::uint32_t>(value)) * 16777619u;
  };
  for (const PlayerId side : {kWest, kEast}) {
    for (const UnitLogicObject& unit : UnitsOf(side)) {
      for (const int value : {static_cast<int>(unit.GetObjectId()), unit.GetObjectCell().x,
                              unit.GetObjectCell().y, unit.GetHitPoints(), GetUnitLevel(unit)}) {
        mix(value);
      }
    }
  }
  return digest;
}

int CountRisen() {
  int count = 0;
  for (const PlayerId side : {kWest, kEast}) {
    for (const UnitLogicObject& unit : UnitsOf(side)) {
      count += unit.IsObjectAlive() && GetUnitLevel(unit) > 0 ? 1 : 0;
    }
  }
  return count;
}

// One tick of the world, as the main loop would run it, without the drawing.
void RunRulesTick(HeadlessPlatform& machine) {
  machine.AdvanceClock(kTickMs);
  machine.RunDueTimers();
  AdvanceGameClock();
  if (HasObjectGrid()) TheObjectGrid().UpdateObjectGrid();
  ReachSafePoint();
}

struct Melee {
  int units = 0;  // When the fight began.
  int fallen = 0;
  int risen = 0;  // Survivors that gained a level.
  std::uint32_t outcome = 0;
  std::vector<double> milliseconds;
  long unitTicks = 0;  // Each tick counts the units that are still fighting in it.

  double Mean() const {
    return std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0) /
           static_cast<double>(milliseconds.size());
  }
  double Worst() const { return *std::ranges::max_element(milliseconds); }
  double PerUnit() const {
    return std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0) /
           static_cast<double>(unitTicks);
  }
};

std::optional<Melee> Fight(HeadlessGame& game, int units) {
  if (!game.Start("vorundale -nosound") || !StartBattle()) return std::nullopt;
  game.Pass(500);
  ProcessCreationQueues();
  const std::optional<CellRect> field = FindField(units / 2, units / kUnitsPerColumn);
  if (!field) {
    std::cerr << "The map has no open ground for " << units << " units\n";
    return std::nullopt;
  }
  GiveEachSideAKeep();
  for (const PlayerId side : {kWest, kEast}) PlaceArmy(side, *field, units / 2);
  ProcessCreationQueues();

  using Clock = std::chrono::steady_clock;
  Melee melee{.units = CountFighters()};
  for (int elapsed = 0; elapsed < kFightMs; elapsed += kTickMs) {
    if (elapsed % kOrdersEveryMs == 0) SendIdleAtNearestEnemy();
    melee.unitTicks += CountFighters();
    const auto before = Clock::now();
    RunRulesTick(game.Machine());
    const auto after = Clock::now();
    melee.milliseconds.push_back(std::chrono::duration<double, std::milli>(after - before).count());
  }
  melee.fallen = melee.units - CountFighters();
  melee.risen = CountRisen();
  melee.outcome = DigestOutcome();
  DeleteBattleWorld(SpriteBankFate::kDelete);
  game.Stop();
  return melee;
}

void Describe(std::string_view name, const Melee& melee) {
  std::cout << Format(
      "melee.%s_units %d, of whom %d fell and %d gained a level in %d s (outcome %08x)\n", name,
      melee.units, melee.fallen, melee.risen, kFightMs / 1000, melee.outcome);
}

}  // namespace
}  // namespace kv

int main() {
  using namespace kv;
  HeadlessGame game;
  const std::optional<Melee> small = Fight(game, 300);
  const std::optional<Melee> large = Fight(game, 1200);
  if (!small || !large) return EXIT_FAILURE;
  if (small->fallen == 0 || large->fallen == 0) {
    std::cerr << "The armies did not come to blows, so there is nothing to time\n";
    return EXIT_FAILURE;
  }

  Describe("small", *small);
  Describe("large", *large);
  Figures figures;
  figures.AtMost("melee.tick_mean_1200", large->Mean(), "ms", 2);
  figures.AtMost("melee.tick_worst_1200", large->Worst(), "ms", 10);
  std::cout << Format("melee.tick_mean_300 %.3g ms\n", small->Mean());
  std::cout << Format("melee.unit_cost_300 %.3g us, unit_cost_1200 %.3g us\n",
                      1000 * small->PerUnit(), 1000 * large->PerUnit());
  // The cost of a unit in a tick: the time of all ticks over the units that fought in each.
  figures.AtMost("melee.unit_cost_growth", large->PerUnit() / small->PerUnit(), "times", 1.5);
  return figures.ExitCode();
}
