// Two moves that a unit makes without being told where: a stroll, and a step back from danger.
#include <algorithm>
#include <array>
#include <optional>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/dice.h"
#include "data/directions.h"
#include "world/orders/order_intake.h"
#include "world/orders/reactions.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"

namespace kv {
namespace {

// Bounds the search, so a unit that is hemmed in gives up instead of looping forever.
constexpr int kWanderTries = 100;
constexpr int kRetreatStep = 4;  // Tiles.

// By direction, clockwise from north; rows grow southwards.
constexpr std::array<Cell, kDirectionCount> kSteps{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// Straight on first, then ever further to either side, and back last.
constexpr std::array kRetreatTurns{0, 1, -1, 2, -2, 3, -3, 4};

// Any integer will do as a direction: the double modulo brings negative ones back into 0 to 7, so
// base 0 with turn -3 gives 5, a step south-west. A diagonal goes the full distance along both
// axes.
Cell Step(Cell from, int direction, int distance) {
  const Cell step = kSteps[(direction % kDirectionCount + kDirectionCount) % kDirectionCount];
  return {from.x + step.x * distance, from.y + step.y * distance};
}

// Takes the first turn whose landing cell passes every test. Only that one cell is examined, not
// the ground on the way to it. Empty when all eight directions fail.
std::optional<Cell> FindRetreatCell(const UnitLogicObject& unit, Cell from, int base) {
  const PathGrid& grid = ThePathGrid();
  const Mover mover = GetUnitMover(unit);
  for (const int turn : kRetreatTurns) {
    const Cell cell = Step(from, base + turn, kRetreatStep);
    if (!grid.Contains(cell)) continue;
    if (!CanCrossTerrain(mover.kind, grid.GetTerrainMoveKind(cell))) continue;
    if (grid.IsPathCellOccupied(cell, mover.GetLayer())) continue;
    return cell;
  }
  return std::nullopt;
}

}  // namespace

bool OrderUnitWander(UnitLogicObject& unit) {
  // Both are needed below: the grid to judge the targets, and a unit that is really on the map to
  // start from.
  if (!unit.HasDisplayObject() || !HasPathGrid()) return false;
  const PathGrid& grid = ThePathGrid();
  const Cell from = unit.GetObjectCell();
  const Mover mover = GetUnitMover(unit);
  for (int attempt = 0; attempt < kWanderTries; ++attempt) {
    const int direction = RollDice(1, 8, -1);
    const int distance = RollDice(1, 6, 4);
    Cell target = Step(from, direction, distance);
    // Never onto the outer ring, where nothing may stand.
    target.x = std::clamp(target.x, 1, grid.GetPathGridWidth() - 2);
    // Clamping moves the target instead of wasting the try: in a grid 64 high, y 70 becomes 62.
    // The grid must be at least 3 cells each way, or the bounds would cross.
    target.y = std::clamp(target.y, 1, grid.GetPathGridHeight() - 2);
    // The unit's own cover counts too, so a target clamped back onto the unit itself is refused.
    if (!grid.IsCellClearForMover(target, mover)) continue;
    IssueUnitOrder(unit, target, {.mode = OrderMode::kReplaceable});
    return true;
  }
  return false;
}

// Plans two steps of four tiles, both heading away from the attacker. With the attacker at (20,
// 20) and the unit at (20, 18), the way is north: first (20, 14), then (20, 10).
void OrderUnitRetreat(UnitLogicObject& unit, const LogicObjectBase& attacker) {
  if (!IsBattleStartComplete() || !HasPathGrid()) return;
  if (!unit.HasDisplayObject() || !attacker.HasDisplayObject()) return;
  if (AreAllied(attacker.GetObjectOwner(), unit.GetObjectOwner())) return;
  const int base =
      static_cast<int>(GetDirectionBetween(attacker.GetObjectCell(), unit.GetObjectCell()));
  const std::optional<Cell> first = FindRetreatCell(unit, unit.GetObjectCell(), base);
  if (!first) return;
  // The second step starts from the first cell but keeps the same base direction, so the unit goes
  // on away from the attacker even if the first step had to turn aside.
  if (const std::optional<Cell> second = FindRetreatCell(unit, *first, base)) {
    IssueUnitOrder(unit, *second);
  } else {
    IssueUnitOrder(unit, *first, {.automatic = true});
  }
}

}  // namespace kv
