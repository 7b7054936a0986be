// The features of a map: the woods, hedges, walls and stones that the shapes of its scenery paint
// with its stands.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/maps/map_objects.h"

namespace kv::content {

// What a stand needs to know of a feature of the family: the tiles it covers, from the tile it
// stands on, and whether it stands in the way.
struct FeatureShape {
  Size footprint{1, 1};
  bool blocks = true;
};

std::map<FourCc, FeatureShape> FindFeatures(const Workshop& workshop, const std::string& family);

std::vector<Placed> PlaceStands(const MapSource& file, int mapSize, const Ground& ground,
                                const std::map<FourCc, FeatureShape>& features,
                                const std::vector<Placed>& objects, const SideSlotTable& sides);

// The game makes no more features than its pool holds, and drops the rest without a word.
void CheckSceneryCount(const MapSource& file, const std::vector<Placed>& objects);

}  // namespace kv::content
