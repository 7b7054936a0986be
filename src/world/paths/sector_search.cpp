// The searches over the sector graph.
#include <algorithm>

#include "world/buildings/building.h"
#include "world/cell_geometry.h"
#include "world/objects/object_manager.h"
#include "world/paths/sector_graph.h"

namespace kv {
namespace {

constexpr int kStraightStep = 2;
constexpr int kDiagonalStep = 3;
// Also fixes the number of buckets, which must exceed the dearest step by one.
constexpr int kDearestStep = 499;  // However great the danger.
constexpr int kStartCost = 1;

constexpr int kMostSectorsSearched = 500;
constexpr int kStepsAfterFirstFind = 9;

// Nodes of one sector share its centre, so a step between two patches in the same sector counts as
// straight.
int StepCost(const SectorNode& from, const SectorNode& to) {
  const bool straight = from.centre.x == to.centre.x || from.centre.y == to.centre.y;
  return straight ? kStraightStep : kDiagonalStep;
}

// For a building, the cost of the way to it.
void SetObjectRouteCost(BuildingLogicObject& building, int value) { building.routeCost = value; }

int RoughDistance(Cell one, Cell other) {
  return StepsBetween(one, other) + MinorSteps(one, other) / 2;
}

}  // namespace

bool SectorNode::Admits(MovementKind movement) const {
  if (kind == RegionKind::kBuilding) return true;
  const auto row = static_cast<std::size_t>(movement);
  // A movement kind beyond the table is treated as the first row, which admits land only.
  const auto& passable = ClassPassable[row < ClassPassable.size() ? row : 0];
  return passable[static_cast<int>(kind == RegionKind::kWater ? GroundClass::kWater
                                                              : GroundClass::kLand)];
}

void SectorGraph::ResetSectorSearch(int size) {
  Plane* plane = FindPlane(size);
  if (!plane) return;
  for (Sector& sector : plane->sectors) {
    for (SectorNode& node : sector.nodes) {
      node.cost = kNotReached;
      node.parent = nullptr;
    }
  }
}

// Takes nodes in order of cost from a ring of buckets instead of a sorted queue. A size without a
// plane returns before the reset, so the earlier results then stay as they were.
void SectorGraph::SearchSectorGraph(const SectorNode& start, Mover mover, PlayerId dangerFor) {
  if (!FindPlane(mover.size)) return;
  Plane& plane = planes_[mover.size - 1];
  ResetSectorSearch(mover.size);
  lastSearcher_ = kNoObject;

  // A ring of buckets by cost, one longer than the dearest step.
  const bool addDanger = dangerFor != kNoPlayer;
  // No step may be as long as the ring, or a node would land in the very bucket that is being
  // read. Without danger the ring has 4 buckets: a diagonal step from cost 3 gives 6, which goes
  // into bucket 2.
  const int ringSize = (addDanger ? kDearestStep : kDiagonalStep) + 1;
  buckets_.resize(kDearestStep + 1);
  int queued = 0;
  const auto enqueue = [&](SectorNode& node, int cost) {
    buckets_[cost % ringSize].push_back(&node);
    ++queued;
  };
  const auto reach = [&](SectorNode& node, const SectorNode& from, int costSoFar) {
    int step = StepCost(from, node);
    if (addDanger) {
      // Danger of 600 on a straight step would make 602 and is cut to 499, which still fits the
      // ring.
      step = std::min(step + dangerMap_.GetDangerValue(dangerFor, node.centre), kDearestStep);
      if (auto* building = FindBuildingById(node.building)) {
        SetObjectRouteCost(*building, costSoFar + step);
      }
    }
    node.cost = costSoFar + step;
    node.parent = &from;
    // A walker reaches a building but does not go on from it, so no route on foot leads through
    // one. Flyers pass over.
    if (node.kind != RegionKind::kBuilding || mover.Flies()) enqueue(node, node.cost);
  };

  SectorNode& first = *std::next(plane.sectors[start.sector].nodes.begin(), start.region);
  first.cost = kStartCost;
  // The start is marked with 1 but queued at 0, so a straight neighbour without danger costs 2,
  // not 3. It is queued even if it is a building, which lets a search begin inside one.
  enqueue(first, 0);
  for (int cost = 0; queued > 0; ++cost) {
    std::vector<SectorNode*>& bucket = buckets_[cost % ringSize];
    for (const SectorNode* node : bucket) {
      for (SectorNode* next : node->links) {
        if (!next->IsReached() && next->Admits(mover.kind)) reach(*next, *node, cost);
      }
    }
    // The count ends the loop only when all buckets have been emptied, so the next search finds
    // them clean.
    queued -= static_cast<int>(bucket.size());
    bucket.clear();
  }
}

const SectorNode* SectorGraph::FindNearestReachedSector(Cell cell, int size) const {
  const Plane* plane = FindPlane(size);
  if (!plane) return nullptr;
  const SectorNode* own = GetPathCellSectorNode(cell, size);
  if (own && own->IsReached()) return own;

  const SectorNode* best = nullptr;
  // Only sectors on the map use this up, so the spiral ends once it has seen them all, even if
  // none was reached.
  int sectorsLeft = std::min<int>(kMostSectorsSearched, plane->sectors.size());
  // Counts down only once something is found. The spiral then takes nine more steps, since a
  // sector met a little later can be nearer to the cell.
  int stepsLeft = kStepsAfterFirstFind + 1;
  SquareSpiral spiral({cell.x / kSectorSize, cell.y / kSectorSize});
  for (; sectorsLeft > 0 && stepsLeft > 0; spiral.Advance()) {
    if (const Cell sector = spiral.Current(); sectorBounds_.Contains(sector)) {
      --sectorsLeft;
      const auto& nodes = plane->sectors[sector.y * sectorBounds_.width + sector.x].nodes;
      // The first reached node will do, because all nodes of a sector have the same centre and so
      // the same distance.
      const auto node = std::ranges::find_if(nodes, &SectorNode::IsReached);
      if (node != nodes.end() &&
          (!best || RoughDistance(node->centre, cell) < RoughDistance(best->centre, cell))) {
        best = &*node;
      }
    }
    if (best) --stepsLeft;
  }
  return best;
}

// The search prices the buildings of every side that it reaches, and the player is the one whose
// danger it weighs; so every building, whoever owns it, starts out of reach, and none keeps the
// price of an earlier search from elsewhere.
void SectorGraph::CostBuildingsFromNode(const SectorNode& start, PlayerId player) {
  for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
    for (BuildingLogicObject& building : BuildingsOf(owner))
      SetObjectRouteCost(building, kNotReached);
  }
  // Prices are set only when danger is counted, so with kNoPlayer every building would stay out of
  // reach.
  SearchSectorGraph(start, Mover{}, player);
}

}  // namespace kv
