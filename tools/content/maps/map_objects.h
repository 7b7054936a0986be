// The sides of a map and the objects that it places: buildings, units and single features.
#pragma once

#include <vector>

#include "content/maps/map_ground.h"
#include "content/maps/map_source.h"
#include "core/stored_record.h"
#include "scenario/side_slot.h"

namespace kv::content {

// The sides in the order of the map's list; `count` is how many it gives.
SideSlotTable ReadSides(const MapSource& file, int mapSize, const Ground& ground, int& count);

// An object's chunk of the scenario file, and the tile that it stands on.
struct Placed {
  Cell tile;
  Bytes chunk;
  bool building = false;
};

// The kind of record that a chunk holds, or none where it is too short to tell.
FourCc ChunkTagOf(const Bytes& chunk);

std::vector<Placed> ReadObjects(const MapSource& file, int mapSize, const Ground& ground,
                                int sideCount);

}  // namespace kv::content
