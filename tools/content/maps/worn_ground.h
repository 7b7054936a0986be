// Where a map's land is worn bare and where it lies in shade. The corners of its cells carry it:
// a clearing at the corner nearest each start and each mine, tracks from corner to corner between
// a start and the mines nearest it, and darker stretches of grass elsewhere, drifting over the
// map so that its light never repeats; then the roads, earth, shade and grass that the map's
// designer paints, in their order. Only corners whose four cells are plain land take part, since
// the shores are painted for plain corners.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/art/terrain.h"
#include "content/frame/workshop.h"
#include "content/maps/laid_shores.h"
#include "content/maps/map_shapes.h"
#include "content/maps/map_source.h"
#include "core/geometry.h"

namespace kv::content {

// The places that wear the ground: where the sides start, and the mines.
struct WornSites {
  std::vector<Cell> starts;
  std::vector<Cell> mines;
};

WornSites ReadWornSites(const MapSource& file);

// A shape of the map's `paint`: what it makes of the ground under it.
struct GroundStroke {
  art::Corner ground = art::Corner::kGrass;
  MapShape shape;
  Source where;
};

std::vector<GroundStroke> ReadGroundStrokes(const Source& list, int mapSize);

// The corners of a ground of `cells` cells each way: (cells + 1) rows of (cells + 1).
class GroundCorners {
 public:
  GroundCorners(const GroundRows& rows, int cells, const WornSites& sites,
                const std::vector<GroundStroke>& painted = {});

  // The `CornerCode` of a cell of land, with `kOddColumn` and `kOddRow` where they are odd: 0 where
  // it is plain or lies by the water.
  unsigned CodeOf(Cell cell) const;
  std::set<unsigned> Codes() const;

 private:
  bool IsPlain(Cell cell) const;
  bool MayWear(Cell corner) const;
  art::Corner& At(Cell corner);
  art::Corner At(Cell corner) const;
  void Track(Cell from, Cell to);
  // Whether it laid anything.
  bool Paint(const GroundStroke& stroke);

  const GroundRows& rows_;
  int cells_;
  std::vector<art::Corner> corners_;
};

// By family, the worn and shaded pieces that the maps of content/maps lay.
std::map<std::string, std::set<unsigned>> CornersLaidOnMaps(const Workshop& workshop);

}  // namespace kv::content
