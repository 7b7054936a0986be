// The coarse map of where movers can go. The map is cut into sectors, and each connected patch of
// land, water or building within a sector is a node, linked to the patches that it touches.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "core/geometry.h"
#include "data/players.h"
#include "world/object_id.h"
#include "world/paths/danger_map.h"
#include "world/paths/mover.h"

namespace kv {

class PathGrid;

inline constexpr int kSectorSize = 8;  // In tiles.
inline constexpr int kNotReached = -1;

// The sector graph sorts the terrain kinds into four classes, and a region is made of one class.
enum class GroundClass : std::uint8_t { kLand, kWater, kBlocked, kVoid };
inline constexpr std::array<GroundClass, kTerrainKindCount> TerrainClass{
    GroundClass::kLand,   GroundClass::kLand,  GroundClass::kLand,    GroundClass::kWater,
    GroundClass::kLand,   GroundClass::kWater, GroundClass::kLand,    GroundClass::kLand,
    GroundClass::kLand,   GroundClass::kVoid,  GroundClass::kBlocked, GroundClass::kLand,
    GroundClass::kBlocked};
// By movement kind, then class: whether such a mover may enter.
inline constexpr std::array<std::array<bool, 4>, 4> ClassPassable{{
    {true, false, false, false},
    {true, true, true, false},
    {false, true, false, false},
    {true, true, false, false},
}};

// A kind beyond the table is open land.
constexpr GroundClass GetTerrainClass(int terrain) {
  return terrain >= 0 && terrain < kTerrainKindCount ? TerrainClass[terrain] : GroundClass::kLand;
}

enum class RegionKind : std::uint8_t { kLand, kWater, kBuilding };

// A pointer to one is good until the ground next changes. A Waypoint outlasts that.
struct SectorNode {
  RegionKind kind = RegionKind::kLand;
  Cell centre;  // Its sector's.
  int sector = 0;
  int region = 0;  // Its place among the sector's nodes.
  ObjectId building = kNoObject;
  std::vector<SectorNode*> links;

  // What the last search found.
  int cost = kNotReached;
  const SectorNode* parent = nullptr;

  bool IsReached() const { return cost != kNotReached; }
  // A building can be walked up to, whatever it stands on.
  bool Admits(MovementKind movement) const;
};

struct Waypoint {
  int sector = 0;
  int region = 0;
  int stamp = 0;  // The sector's, which changes whenever it is rebuilt.
};

// There is a graph for movers of size 1 and one for size 2. Larger ones can only fly.
class SectorGraph {
 public:
  explicit SectorGraph(const PathGrid& grid);

  // After a building or scenery has taken or left these cells.
  void RebuildSectorsInRect(const CellRect& area);

  // Null when the cell is in no region, or the waypoint's sector has been rebuilt.
  const SectorNode* GetPathCellSectorNode(Cell cell, int size) const;
  const SectorNode* FindSectorNodeByRegion(int sector, int region, int size) const;
  // Rises whenever the sector is rebuilt, and is never the same for two builds.
  int GetSectorStamp(int sector, int size) const;
  const SectorNode* FindSectorNode(const Waypoint& waypoint, int size) const;
  Waypoint MakeWaypoint(const SectorNode& node, int size) const;

  // Gives every node that the mover can reach its cost and its parent. With a player, the steps
  // also cost that player's danger, and the buildings that are reached get their route cost. A node
  // keeps the first way that is found to it, which need not be the cheapest.
  void SearchSectorGraph(const SectorNode& start, Mover mover, PlayerId dangerFor = kNoPlayer);
  // The cell's own node if the last search reached it, or else a reached one nearby.
  const SectorNode* FindNearestReachedSector(Cell cell, int size) const;
  // Rates the ways on foot to the buildings, through the player's danger. Those that it does not
  // reach are left out of reach.
  void CostBuildingsFromNode(const SectorNode& start, PlayerId player);

  // Forgets what the last search of that size found.
  void ResetSectorSearch(int size);

  // Whose search the costs are from. Each search forgets it.
  ObjectId GetSectorGraphTarget() const { return lastSearcher_; }
  void SetSectorGraphTarget(ObjectId unit) { lastSearcher_ = unit; }

  DangerMap& GetDangerMap() { return dangerMap_; }

 private:
  static constexpr int kPlaneCount = 2;

  struct Sector {
    std::list<SectorNode> nodes;  // Cells and links point into it while it grows.
    int stamp = 0;
  };
  struct Plane {
    int moverSize = 1;
    std::vector<Sector> sectors;
    std::vector<SectorNode*> nodeOfCell;
  };

  const Plane* FindPlane(int size) const;
  Plane* FindPlane(int size);
  void SetPathCellSectorNode(Cell cell, SectorNode* node, int size);
  int IndexOf(Cell cell) const;
  CellRect TilesOf(const CellRect& sectors) const;
  void RebuildSector(Plane& plane, Cell sector);
  void GrowRegion(Plane& plane, SectorNode& node, Cell seed, const CellRect& tiles);
  void LinkSectorNodes(Plane& plane, const CellRect& sectors);

  const PathGrid& grid_;
  CellRect sectorBounds_;
  std::array<Plane, kPlaneCount> planes_;
  std::vector<std::vector<SectorNode*>> buckets_;  // The search's queue, kept for its memory.
  ObjectId lastSearcher_ = kNoObject;
  DangerMap dangerMap_;
};

// The graph is made from the path grid when it is first needed, or anew on request, and goes with
// it.
void BuildSectorGraph();
SectorGraph& TheSectorGraph();
bool HasSectorGraph();
void FreeSectorGraph();

// Does nothing while there is no graph.
void RebuildSectorsInRect(const CellRect& area);

}  // namespace kv
