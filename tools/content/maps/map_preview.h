// The small picture of a map that the skirmish set-up shows beside its name.
#pragma once

#include <map>
#include <vector>

#include "content/maps/map_stands.h"

namespace kv::content {

// One pixel for each stretch of ground, blue, green and red, row after row from the top.
Bytes PaintPreview(int mapSize, const Ground& ground, const FamilyPieces& pieces,
                   const std::map<FourCc, FeatureShape>& features,
                   const std::vector<Placed>& objects);

// The scenario file with the preview in its place.
Bytes WithPreview(Bytes file, const Bytes& preview);

}  // namespace kv::content
