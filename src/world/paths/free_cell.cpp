// The search for a free cell near a point, which every creator of units and many orders use.

#include <algorithm>
#include <cstdlib>

#include "battleview/map_view.h"
#include "world/paths/path_grid.h"
#include "world/paths/placement.h"
#include "world/paths/sector_graph.h"

namespace kv {
namespace {

// The walk looks at this many cells, less those it could not use twice over, and after the first
// good cell only at a few more, so that a crowded spot costs little.
constexpr int kWalkBudget = 300;
constexpr int kStepsAfterFirst = 11;
constexpr int kHeightWeight = 8;

int HeightOf(Cell cell) { return HasMapView() ? TheMapView().GetTileHeight(cell) : 0; }

class FreeCellTest {
 public:
  FreeCellTest(Cell target, const FreeCellQuery& query) : query_(query), mover_(query.mover) {
    if (mover_.size < 1) mover_.size = 1;
    if (!query.reachableFrom || mover_.Flies()) return;
    SectorGraph& graph = TheSectorGraph();
    const SectorNode* start = graph.GetPathCellSectorNode(*query.reachableFrom, mover_.size);
    if (!start) start = graph.GetPathCellSectorNode(target, mover_.size);
    if (!start) return;
    graph.SearchSectorGraph(*start, mover_);
    graph_ = &graph;
  }

  bool Accepts(Cell cell, bool applyExclusions) const {
    const PathGrid& grid = ThePathGrid();
    if (!grid.Contains(cell) || !grid.IsCellOpenForMover(cell, mover_)) return false;
    if (!CanCrossTerrain(mover_.kind, grid.GetTerrainMoveKind(cell))) {
      return false;
    }
    if (graph_) {
      const SectorNode* node = graph_->GetPathCellSectorNode(cell, mover_.size);
      if (!node || !node->IsReached()) return false;
    }
    return !applyExclusions || std::ranges::find(query_.excluded, cell) == query_.excluded.end();
  }

 private:
  const FreeCellQuery& query_;
  Mover mover_;
  SectorGraph* graph_ = nullptr;
};

// East, south, west, north, with each pair of legs one longer than the last.
class SquareSpiral {
 public:
  explicit SquareSpiral(Cell centre) : cell_(centre) {}
  Cell Next() {
    static constexpr Cell kHeadings[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    cell_ = cell_ + kHeadings[heading_];
    if (++stepsTaken_ == legLength_) {
      stepsTaken_ = 0;
      heading_ = (heading_ + 1) % 4;
      if (heading_ % 2 == 0) ++legLength_;
    }
    return cell_;
  }

 private:
  Cell cell_;
  int heading_ = 0;
  int legLength_ = 1;
  int stepsTaken_ = 0;
};

}  // namespace

std::optional<Cell> FindFreeCellNear(Cell target, const FreeCellQuery& query) {
  if (!HasPathGrid()) return {};
  const FreeCellTest test(target, query);
  if (test.Accepts(target, false)) return target;

  const int targetHeight = HeightOf(target);
  const auto score = [&](Cell cell) {
    const int dx = std::abs(cell.x - target.x);
    const int dy = std::abs(cell.y - target.y);
    return std::min(dx, dy) + 2 * std::max(dx, dy) +
           kHeightWeight * std::abs(HeightOf(cell) - targetHeight);
  };

  std::optional<Cell> best;
  int bestScore = 0;
  int stepsLeftAfterFirst = kStepsAfterFirst;
  SquareSpiral spiral(target);
  for (int budget = kWalkBudget; budget > 0;) {
    const Cell cell = spiral.Next();
    if (best) {
      --budget;
      if (stepsLeftAfterFirst-- <= 0) break;
    } else {
      budget -= 2;
    }
    if (!test.Accepts(cell, true)) continue;
    const int cellScore = score(cell);
    if (!best || cellScore < bestScore) {
      best = cell;
      bestScore = cellScore;
    }
  }
  return best;
}

}  // namespace kv
