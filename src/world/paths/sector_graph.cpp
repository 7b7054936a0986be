// Building the sector graph. The searches over it are in sector_search.cpp.
#include "world/paths/sector_graph.h"

#include <algorithm>
#include <optional>

#include "core/component.h"
#include "world/cell_geometry.h"
#include "world/objects/logic_object.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

// Who a region that starts from this tile is for. Blocked ground and void make none.
Mover NativeOf(const PathCell& tile, int size) {
  // Kinds 3 and 5 are both of the water class, so either gives a swimmer. All else gives a walker,
  // and blocked or void tiles then fail the walker's tests in RegionKindAt.
  const bool water = GetTerrainClass(tile.moveKind) == GroundClass::kWater;
  return {water ? MovementKind::kWater : MovementKind::kGround, size};
}

// None, too, for a cell that is only too close to a building for a large mover.
ObjectId BuildingOn(const PathCell& tile) {
  const bool built = tile.occupant && tile.occupant->GetKind() == ObjectKind::kBuilding;
  return built ? tile.occupant->GetObjectId() : kNoObject;
}

// The order of the tests matters. A cell that is open to the mover is land or water. One that is
// closed to it, though its terrain alone would let it in, must be taken up by something and counts
// as building.
std::optional<RegionKind> RegionKindAt(const PathGrid& grid, Cell cell, Mover mover) {
  if (grid.IsCellOpenForMover(cell, mover)) {
    return mover.kind == MovementKind::kWater ? RegionKind::kWater : RegionKind::kLand;
  }
  if (grid.IsCellTerrainOpen(cell, mover)) return RegionKind::kBuilding;
  return std::nullopt;
}

// Used on sectors rather than tiles. The sectors around a rebuilt one hold links to nodes that
// have just been destroyed, so they must be linked again too.
constexpr CellRect Grown(const CellRect& area) {
  return {area.x - 1, area.y - 1, area.width + 2, area.height + 2};
}

// The sectors that hold any of the tiles, which lie on the map.
constexpr CellRect SectorsOver(const CellRect& tiles) {
  // The first sector is rounded down and the end rounded up. Tiles from x 6 to a right edge of 10
  // give first 0 and (10 + 7) / 8 = 2, so two sectors. Division cuts towards zero, which is why
  // negative tiles are not allowed.
  const Cell first{tiles.x / kSectorSize, tiles.y / kSectorSize};
  return {first.x, first.y, (tiles.Right() + kSectorSize - 1) / kSectorSize - first.x,
          (tiles.Bottom() + kSectorSize - 1) / kSectorSize - first.y};
}

// Links one way only; the other direction is added when the sweep comes to the other node's cells.
// Two patches usually touch along many cells, hence the test for duplicates.
void AddSectorLink(SectorNode* from, SectorNode* to) {
  if (from && to && std::ranges::count(from->links, to) == 0) from->links.push_back(to);
}

void FreeSectorLinks(SectorNode& node) { node.links.clear(); }

// Never given twice, so that a route cannot mistake a new graph's sector for the one that it knew.
int NextSectorStamp() {
  // The first stamp given is 1, which leaves 0 to mean that there is no such sector. Both planes
  // and any later graph draw from this one counter.
  static int stamp = 0;
  return ++stamp;
}

}  // namespace

SectorGraph::SectorGraph(const PathGrid& grid)
    : grid_(grid),
      sectorBounds_(SectorsOver(grid.GetBounds())),
      dangerMap_({grid.GetPathGridWidth(), grid.GetPathGridHeight()}) {
  int moverSize = 0;
  for (Plane& plane : planes_) {
    plane.moverSize = ++moverSize;
    // The vector of sectors is not resized after this. The nodes live in lists inside it, and
    // cells and links hold plain pointers to them.
    plane.sectors.resize(sectorBounds_.width * sectorBounds_.height);
    plane.nodeOfCell.resize(grid.GetPathGridWidth() * grid.GetPathGridHeight());
  }
  RebuildSectorsInRect(grid.GetBounds());
}

const SectorGraph::Plane* SectorGraph::FindPlane(int size) const {
  return size >= 1 && size <= kPlaneCount ? &planes_[size - 1] : nullptr;
}

SectorGraph::Plane* SectorGraph::FindPlane(int size) {
  return size >= 1 && size <= kPlaneCount ? &planes_[size - 1] : nullptr;
}

void SectorGraph::SetPathCellSectorNode(Cell cell, SectorNode* node, int size) {
  if (Plane* plane = FindPlane(size); plane && grid_.Contains(cell)) {
    plane->nodeOfCell[IndexOf(cell)] = node;
  }
}

int SectorGraph::IndexOf(Cell cell) const { return cell.y * grid_.GetPathGridWidth() + cell.x; }

// The outer cells never get a node. LinkSectorNodes reads all the neighbours of these tiles
// without a bounds check, so it relies on the interior ending a cell short of the map's edge.
CellRect SectorGraph::TilesOf(const CellRect& sectors) const {
  const CellRect tiles{sectors.x * kSectorSize, sectors.y * kSectorSize,
                       sectors.width * kSectorSize, sectors.height * kSectorSize};
  return Overlap(tiles, grid_.GetInterior());
}

void SectorGraph::RebuildSectorsInRect(const CellRect& area) {
  // A large mover is also kept off the cells to the left of an obstacle and below it.
  const CellRect reach{area.x - 1, area.y, area.width + 1, area.height + 1};
  // A building of 2 by 2 at (8, 8) reaches over x 7 to 9 and y 8 to 10. That touches sectors 0 and
  // 1 of row 1, so both are rebuilt though the building stands in only one.
  const CellRect changed = Overlap(reach, grid_.GetBounds());
  if (changed.width == 0 || changed.height == 0) return;

  const CellRect sectors = SectorsOver(changed);
  // Every changed sector of a plane is rebuilt before any linking, because linking looks across
  // sector borders and would otherwise pick up nodes that are about to be destroyed.
  for (Plane& plane : planes_) {
    ForEachCell(sectors, [&](Cell sector) { RebuildSector(plane, sector); });
    LinkSectorNodes(plane, Overlap(Grown(sectors), sectorBounds_));
  }
}

void SectorGraph::RebuildSector(Plane& plane, Cell sector) {
  const int index = sector.y * sectorBounds_.width + sector.x;
  const Cell centre{sector.x * kSectorSize + kSectorSize / 2,
                    sector.y * kSectorSize + kSectorSize / 2};
  const CellRect tiles = TilesOf(SquareAround(sector, 0));
  auto& [nodes, stamp] = plane.sectors[index];

  // The cells must let go of their nodes before the list is cleared. A pointer left behind would
  // dangle, and the loop below would also take its cell as already claimed.
  ForEachCell(tiles, [&](Cell cell) { SetPathCellSectorNode(cell, nullptr, plane.moverSize); });
  nodes.clear();
  stamp = NextSectorStamp();

  ForEachCell(tiles, [&](Cell cell) {
    // Each tile that no region has claimed yet becomes the seed of a new one, so regions are
    // numbered in the order in which the scan meets them.
    if (plane.nodeOfCell[IndexOf(cell)]) return;
    const PathCell& tile = grid_.GetPathCell(cell);
    const auto kind = RegionKindAt(grid_, cell, NativeOf(tile, plane.moverSize));
    if (!kind) return;
    nodes.push_back({.kind = *kind,
                     .centre = centre,
                     .sector = index,
                     .region = static_cast<int>(nodes.size()),
                     .building = BuildingOn(tile)});
    GrowRegion(plane, nodes.back(), cell, tiles);
  });
}

// A flood fill that also spreads diagonally but stays within the sector's tiles. A cell is claimed
// when it is pushed, not when it is popped, so none enters the frontier twice.
void SectorGraph::GrowRegion(Plane& plane, SectorNode& node, Cell seed, const CellRect& tiles) {
  const Mover mover = NativeOf(grid_.GetPathCell(seed), plane.moverSize);
  std::vector<Cell> frontier{seed};
  SetPathCellSectorNode(seed, &node, plane.moverSize);
  while (!frontier.empty()) {
    const Cell from = frontier.back();
    frontier.pop_back();
    ForEachCell(Overlap(SquareAround(from, 1), tiles), [&](Cell cell) {
      if (plane.nodeOfCell[IndexOf(cell)]) return;
      if (RegionKindAt(grid_, cell, mover) != node.kind) return;
      // Keeps two buildings that stand side by side in separate nodes, each with its own id.
      if (BuildingOn(grid_.GetPathCell(cell)) != node.building) return;
      SetPathCellSectorNode(cell, &node, plane.moverSize);
      frontier.push_back(cell);
    });
  }
}

// Links are dropped in all the sectors first and then made anew from their cells. Sectors further
// out need no change, since a link spans only neighbouring cells and so cannot lead from them into
// a rebuilt sector.
void SectorGraph::LinkSectorNodes(Plane& plane, const CellRect& sectors) {
  ForEachCell(sectors, [&](Cell sector) {
    for (SectorNode& node : plane.sectors[sector.y * sectorBounds_.width + sector.x].nodes) {
      FreeSectorLinks(node);
    }
  });
  ForEachCell(TilesOf(sectors), [&](Cell cell) {
    SectorNode* node = plane.nodeOfCell[IndexOf(cell)];
    if (!node) return;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        SectorNode* other = plane.nodeOfCell[IndexOf(cell + Cell{dx, dy})];
        if (other != node) AddSectorLink(node, other);
      }
    }
  });
}

const SectorNode* SectorGraph::GetPathCellSectorNode(Cell cell, int size) const {
  const Plane* plane = FindPlane(size);
  return plane && grid_.Contains(cell) ? plane->nodeOfCell[IndexOf(cell)] : nullptr;
}

// The size must be 1 or 2 here, as the plane is used without a test.
Waypoint SectorGraph::MakeWaypoint(const SectorNode& node, int size) const {
  return {node.sector, node.region, FindPlane(size)->sectors[node.sector].stamp};
}

const SectorNode* SectorGraph::FindSectorNodeByRegion(int sector, int region, int size) const {
  const Plane* plane = FindPlane(size);
  if (!plane || sector < 0 || sector >= std::ssize(plane->sectors)) return nullptr;
  const auto& nodes = plane->sectors[sector].nodes;
  return region >= 0 && region < std::ssize(nodes) ? &*std::next(nodes.begin(), region) : nullptr;
}

int SectorGraph::GetSectorStamp(int sector, int size) const {
  const Plane* plane = FindPlane(size);
  return plane && sector >= 0 && sector < std::ssize(plane->sectors) ? plane->sectors[sector].stamp
                                                                     : 0;
}

// The stamp is compared first because after a rebuild the same region number may belong to quite
// another patch.
const SectorNode* SectorGraph::FindSectorNode(const Waypoint& waypoint, int size) const {
  if (GetSectorStamp(waypoint.sector, size) != waypoint.stamp) return nullptr;
  return FindSectorNodeByRegion(waypoint.sector, waypoint.region, size);
}

void BuildSectorGraph() {
  Component<SectorGraph>::Create(ThePathGrid());
  ThePathGrid().ClearSiteReservations();
}

SectorGraph& TheSectorGraph() {
  if (!HasSectorGraph()) Component<SectorGraph>::Create(ThePathGrid());
  return Component<SectorGraph>::Get();
}

bool HasSectorGraph() { return Component<SectorGraph>::Exists(); }
void FreeSectorGraph() { Component<SectorGraph>::Destroy(); }

void RebuildSectorsInRect(const CellRect& area) {
  // The test comes first because TheSectorGraph would build a whole graph just to rebuild part of
  // it.
  if (HasSectorGraph()) TheSectorGraph().RebuildSectorsInRect(area);
}

}  // namespace kv
