#include "world/paths/cell_search.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <utility>

#include "world/cell_geometry.h"
#include "world/objects/logic_object.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

constexpr int kMostEffort = 1999;
constexpr int kMostEffortAmongUnits = 3999;
constexpr int kLargestMapSide = 256;
constexpr int kNone = -1;

// Of equally promising cells the last one queued is tried first, so straight steps are preferred.
constexpr std::array<Cell, 8> kNeighbours{
    {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

// Takes an object out of the grid for the length of a search, and puts back exactly what it held.
class LiftedFootprint {
 public:
  LiftedFootprint(LogicObjectBase* object, Cell near, Layer layer)
      : object_(object), layer_(layer) {
    if (!object) return;
    const bool isUnit = object->GetKind() == ObjectKind::kUnit;
    const int reach = isUnit ? kLargestMoverSize : TypeFootprint::kMaxWidth;
    PathGrid& grid = ThePathGrid();
    ForEachCell(SquareAround(near, reach), [&](Cell cell) {
      if (grid.GetPathCell(cell, layer).occupant != object) return;
      grid.Vacate(cell, *object, layer);
      cells_.push_back(cell);
    });
  }
  LiftedFootprint(const LiftedFootprint&) = delete;
  LiftedFootprint& operator=(const LiftedFootprint&) = delete;
  ~LiftedFootprint() {
    for (const Cell cell : cells_) ThePathGrid().Occupy(cell, *object_, layer_);
  }

 private:
  LogicObjectBase* object_;
  Layer layer_;
  std::vector<Cell> cells_;
};

// Whoever stands on the goal must not bar the way to it. Scenery stays, and only its goal cell
// opens.
LogicObjectBase* FindObstacleOnGoal(const CellSearch& search) {
  LogicObjectBase* occupant =
      ThePathGrid().GetPathCell(search.goal, search.mover.GetLayer()).occupant;
  if (!occupant) return nullptr;
  const ObjectKind kind = occupant->GetKind();
  const bool bars =
      kind == ObjectKind::kBuilding || (kind == ObjectKind::kUnit && search.avoidUnits);
  return bars ? occupant : nullptr;
}

// The tables are kept from search to search. A record counts only while it bears the current
// generation, so nothing has to be wiped.
class CellSearcher {
 public:
  std::optional<std::vector<Cell>> Run(const CellSearch& search) {
    Prepare(search);
    const int goal = IndexOf(search.goal);
    int effort = Enqueue(search.start, kNone, 0);
    while (effort <= mostEffort_) {
      for (int index = std::exchange(buckets_[effort], kNone); index != kNone;) {
        if (index == goal) return StorePathFromSearch(goal);
        Expand(index);
        index = records_[index].nextInBucket;
      }
      // A step towards the goal lowers the effort by one, and any other raises it.
      effort = std::max(effort - 1, 0);
      while (effort <= mostEffort_ && buckets_[effort] == kNone) ++effort;
    }
    return std::nullopt;
  }

 private:
  struct Record {
    std::uint32_t generation;
    int parent;
    int nextInBucket;
    int steps;
  };

  int IndexOf(Cell cell) const { return cell.y * width_ + cell.x; }
  Cell CellOf(int index) const { return {index % width_, index / width_}; }

  void Prepare(const CellSearch& search) {
    search_ = search;
    grid_ = &ThePathGrid();
    width_ = grid_->GetPathGridWidth();
    assert(width_ * grid_->GetPathGridHeight() <= std::ssize(records_));
    ++generation_;
    mostEffort_ =
        search.effortLimit.value_or(search.avoidUnits ? kMostEffortAmongUnits : kMostEffort);
    buckets_.assign(mostEffort_ + 1, kNone);
  }

  int Enqueue(Cell cell, int parent, int steps) {
    const int index = IndexOf(cell);
    const int effort = steps + 2 * StepsBetween(cell, search_.goal);
    records_[index] = {generation_, parent, kNone, steps};
    if (effort <= mostEffort_) {
      records_[index].nextInBucket = std::exchange(buckets_[effort], index);
    }
    return effort;
  }

  bool CanEnter(Cell cell) const {
    if (cell == search_.goal) return grid_->GetPathCell(cell).terrainKind != terrain_kind::kVoid;
    return search_.avoidUnits ? grid_->IsCellClearForMover(cell, search_.mover)
                              : grid_->IsCellOpenForMover(cell, search_.mover);
  }

  void Expand(int index) {
    const Cell from = CellOf(index);
    const CellRect interior = grid_->GetInterior();
    for (const Cell offset : kNeighbours) {
      const Cell cell = from + offset;
      if (!interior.Contains(cell)) continue;
      if (std::exchange(records_[IndexOf(cell)].generation, generation_) == generation_) continue;
      if (CanEnter(cell)) Enqueue(cell, index, records_[index].steps + 1);
    }
  }

  // Follows the parents back from the cell that was reached: every cell after the start.
  std::vector<Cell> StorePathFromSearch(int index) const {
    std::vector<Cell> path(records_[index].steps);
    for (auto cell = path.rbegin(); cell != path.rend(); ++cell) {
      *cell = CellOf(index);
      index = records_[index].parent;
    }
    return path;
  }

  CellSearch search_;
  const PathGrid* grid_ = nullptr;
  int width_ = 0;
  int mostEffort_ = 0;
  std::uint32_t generation_ = 0;
  static inline std::array<Record, kLargestMapSide * kLargestMapSide> records_;
  std::vector<int> buckets_;  // The newest record of each effort.
};

}  // namespace

std::optional<std::vector<Cell>> SearchCellPath(const CellSearch& search) {
  const CellRect interior = ThePathGrid().GetInterior();
  if (!interior.Contains(search.start) || !interior.Contains(search.goal)) return std::nullopt;
  if (search.start == search.goal) return std::vector<Cell>{};

  const Layer layer = search.mover.GetLayer();
  const LiftedFootprint walker(search.avoidUnits ? search.walker : nullptr, search.start, layer);
  const LiftedFootprint obstacle(FindObstacleOnGoal(search), search.goal, layer);
  static CellSearcher searcher;
  return searcher.Run(search);
}

}  // namespace kv
