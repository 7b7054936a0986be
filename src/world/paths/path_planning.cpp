// How a request finds its route and its legs. Walking them is in path_walking.cpp.
#include <algorithm>
#include <array>
#include <climits>
#include <tuple>
#include <utility>

#include "battle/battle_state.h"
#include "world/cell_geometry.h"
#include "world/paths/blockers.h"
#include "world/paths/cell_search.h"
#include "world/paths/path_request.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"

namespace kv {
namespace {

constexpr int kWaypointsPerLeg = 4;
constexpr int kLegEffortLimit = 150;

// A node's nearest cell is looked for in a square that starts this far before its sector.
constexpr int kNearestCellMargin = 5;
constexpr int kNearestCellSpan = 19;

// The starting limit for the sector cost of a firing place on foot; dearer ground is turned down
// even when nothing else has been found.
constexpr int kDearestFiringPlace = 1001;

// The cell nearest to the target, in the node or one of its neighbours, where the mover could
// stand.
std::optional<Cell> NearestCellInSectorNode(Cell target, const SectorNode& node, Mover mover,
                                            Excluded excluded) {
  const SectorGraph& graph = TheSectorGraph();
  const auto qualifies = [&](Cell cell) {
    const SectorNode* own = graph.GetPathCellSectorNode(cell, mover.size);
    const bool accepted =
        own == &node || (std::ranges::count(node.links, own) > 0 && own->Admits(mover.kind));
    return accepted && IsFootprintFreeOfStatics(cell, mover, excluded);
  };

  constexpr int kBefore = kSectorSize / 2 + kNearestCellMargin;
  // Raising the corner to 1 keeps the square off the outer ring at the top and left. That shifts
  // the square and does not shrink it, as the span stays 19.
  const CellRect square{std::max(node.centre.x - kBefore, 1), std::max(node.centre.y - kBefore, 1),
                        kNearestCellSpan, kNearestCellSpan};
  if (square.Contains(target) && qualifies(target)) return target;

  std::optional<Cell> nearest;
  int fewestSteps = INT_MAX;
  for (int x = square.x; x < square.Right(); ++x) {
    for (int y = square.y; y < square.Bottom(); ++y) {
      const int steps = StepsBetween({x, y}, target);
      // The cheap distance test comes first, so that the footprint is examined only where a cell
      // would improve the result. On a tie the first cell found stays: the leftmost column, then
      // the topmost cell.
      if (steps < fewestSteps && qualifies({x, y})) {
        nearest = Cell{x, y};
        fewestSteps = steps;
      }
    }
  }
  return nearest;
}

// Follows the last search back from the node.
std::vector<Waypoint> BuildSectorRoute(const SectorNode* node, int size) {
  // Index 0 belongs to the goal's end of the route, so an index also counts the waypoints that
  // remain after it.
  std::vector<Waypoint> route;
  for (; node; node = node->parent) route.push_back(TheSectorGraph().MakeWaypoint(*node, size));
  return route;
}

// The top, the bottom, the left and the right.
constexpr std::array<CellRect, 4> EdgesOf(const CellRect& area) {
  return {{{area.x, area.y, area.width, 1},
           {area.x, area.Bottom() - 1, area.width, 1},
           {area.x, area.y, 1, area.height},
           {area.Right() - 1, area.y, 1, area.height}}};
}

}  // namespace

PathRequest::PathRequest(UnitLogicObject& unit, const LogicObjectBase* target)
    : unit_(&unit), mover_(GetUnitMover(unit)), target_(target) {}

Excluded PathRequest::Self() const { return {unit_}; }

PlayerId PathRequest::Owner() const { return unit_ ? unit_->GetObjectOwner() : kNeutralPlayer; }

void PathRequest::ForgetObject(const LogicObjectBase& object) {
  if (target_ == &object) target_ = nullptr;
  if (lastBlocker_ == &object) lastBlocker_ = nullptr;
}

// A failed plan leaves the old leg, route and goal as they were, since the helpers store their
// results only after their searches have succeeded; ExtendPathTo relies on this. Starting on the
// goal gives an empty leg with none after it, which GetNextPathStep reports as kEnd.
bool PathRequest::PlanUnitPath(Cell start, Cell goal) {
  const CellRect interior = ThePathGrid().GetInterior();
  if (!interior.Contains(start) || !interior.Contains(goal)) return false;
  if (start != goal) return mover_.Flies() ? PlanFlight(start, goal) : PlanRoute(start, goal);
  goal_ = goal;
  BeginLeg(start, {}, 0);
  return true;
}

void PathRequest::ExtendPathTo(Cell goal) {
  // A leg keeps its walked cells, so a mover at the end of one can still be sent on. An empty leg
  // means that there was no plan, or no step to take.
  if (!leg_.empty()) std::ignore = PlanUnitPath(current_, goal);  // Or the old path will do.
}

bool PathRequest::PlanFlight(Cell start, Cell goal) {
  goal = FindShootingCell(start, goal);
  auto cells = SearchCellPath({.start = start, .goal = goal, .mover = mover_});
  if (!cells) return false;
  goal_ = goal;
  BeginLeg(start, std::move(*cells), 0);
  return true;
}

bool PathRequest::PlanRoute(Cell start, Cell goal) {
  SectorGraph& graph = TheSectorGraph();
  const SectorNode* startNode = graph.GetPathCellSectorNode(start, mover_.size);
  if (!startNode) return false;
  const bool wary = unit_ && IsComputerPlayer(Owner());
  // This has to come first: the search leaves costs and parents in the nodes, and the steps below
  // read them to judge firing places and to build the route.
  graph.SearchSectorGraph(*startNode, mover_, wary ? Owner() : kNoPlayer);
  if (unit_) graph.SetSectorGraphTarget(unit_->GetObjectId());

  goal = FindShootingCell(start, goal);
  const SectorNode* nearest = graph.FindNearestReachedSector(goal, mover_.size);
  if (!nearest) return false;
  const std::optional<Cell> end = NearestCellInSectorNode(goal, *nearest, mover_, {target_});
  if (!end) return false;

  // The end may lie in a neighbour of the nearest node, so the route is followed back from the
  // end's own node.
  auto route = BuildSectorRoute(graph.GetPathCellSectorNode(*end, mover_.size), mover_.size);
  if (!PlanLegAlong(route, static_cast<int>(route.size()), start, *end)) return false;
  route_ = std::move(route);
  goal_ = *end;
  return true;
}

bool PathRequest::PlanNextLeg() {
  const int next = legsLeft_ - kWaypointsPerLeg;
  // PlanLegAlong relies on finding the node at route_[next], so a vanished one has to be caught
  // here. The last leg heads for a cell and needs no node.
  if (next > 0 && !TheSectorGraph().FindSectorNode(route_[next], mover_.size)) {
    return PlanUnitPath(current_, goal_);  // The ground there has changed.
  }
  return PlanLegAlong(route_, legsLeft_, current_, goal_);
}

bool PathRequest::PlanLegAlong(std::span<const Waypoint> route, int legsLeft, Cell start,
                               Cell goal) {
  // With a route of 10 waypoints the legs lead to route[6], then to route[2], and then, as 2 - 4
  // is below zero, to the goal itself.
  const int next = std::max(legsLeft - kWaypointsPerLeg, 0);
  std::optional<Cell> end = goal;
  if (next > 0) {
    const SectorNode& node = *TheSectorGraph().FindSectorNode(route[next], mover_.size);
    end = NearestCellInSectorNode(node.centre, node, mover_, {target_});
  }
  if (!end) return false;
  auto cells = SearchCellPath(
      {.start = start, .goal = *end, .mover = mover_, .effortLimit = kLegEffortLimit});
  if (!cells) return false;
  BeginLeg(start, std::move(*cells), next);
  return true;
}

// Neither state_ nor turnsWaited_ is reset, so a mover that was waiting still counts as waiting
// when it gets its new leg.
void PathRequest::BeginLeg(Cell start, std::vector<Cell> cells, int legsLeft) {
  current_ = start;
  leg_ = std::move(cells);
  position_ = 0;
  legsLeft_ = legsLeft;
  failedDetours_ = 0;
}

// The nearest place at the unit's range from the goal; on foot, of those that are no long way
// round.
Cell PathRequest::FindShootingCell(Cell start, Cell goal) const {
  const int range = unit_ && target_ ? unit_->GetAttackValues(StatKind::kEffective).range : 0;
  if (range <= 1) return goal;

  Cell best = goal;
  int fewestSteps = INT_MAX;
  int dearestAllowed = kDearestFiringPlace;
  const auto consider = [&](Cell cell) {
    const int steps = StepsBetween(cell, start);
    if (steps >= fewestSteps || !IsFootprintFreeOfStatics(cell, mover_, Self())) return;
    if (!mover_.Flies()) {
      const SectorNode* node = TheSectorGraph().GetPathCellSectorNode(cell, mover_.size);
      if (!node || !node->IsReached() || node->cost > dearestAllowed) return;
      // Each place taken sets the limit to one above its own cost. After one that costs 20, a
      // nearer place may cost 21 at most, and taking that raises the limit to 22, so the order in
      // which the edges are visited can affect the choice.
      dearestAllowed = node->cost + 1;
    }
    best = cell;
    fewestSteps = steps;
  };
  const CellRect ring = Overlap(SquareAround(goal, range), ThePathGrid().GetInterior());
  for (const CellRect& edge : EdgesOf(ring)) ForEachCell(edge, consider);
  return best;
}

bool FindPath(Cell start, Cell goal) {
  PathRequest request(Mover{MovementKind::kGround, 2});
  // Planning also succeeds when another cell has taken the place of an unreachable goal, hence the
  // test of how far apart the two lie.
  return request.PlanUnitPath(start, goal) && StepsBetween(request.GetGoal(), goal) <= kSectorSize;
}

}  // namespace kv
