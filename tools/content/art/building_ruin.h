// What a building leaves when it is destroyed. Each material falls as what it is made of says:
// stone leaves stumps of wall and rubble, timber blackened posts and fallen beams, felt and hide
// charred poles, scraps and embers, bone, crystal and grown flesh their own remains. The ruin
// keeps the building's footprint and the plan of its walls, so one still sees what stood there.
#pragma once

#include <optional>
#include <vector>

#include "content/art/parts.h"

namespace kv::content::art {

// The height over the ground of the highest point of the parts.
float TopOf(const std::vector<Part>& parts);

bool IsUpright(const Part& part);

// A roof or a pointed spire: it goes on a site only once the walls under it stand whole, and in a
// ruin it falls in. Cut off part way, it would show a flat lid of its own tiles, which reads as a
// finished roof.
bool IsCap(const Part& part);

// A wall cut off part way at `cut` shows its cut face, which, lit from above, reads as a flat white
// lid: a site would look roofed, and a ruin whole. A dark floor of `inside` laid just above the cut
// inside a wide block or round tower leaves only the tops of its walls showing, round the room they
// enclose. Nothing for a part too narrow to have a room.
std::optional<Part> HollowOf(const Part& part, float cut, int inside);

struct RuinSite {
  vec3 middle{0};  // The middle of the footprint.
  vec2 half{0};    // Half the footprint across and down.
};

// `finished` holds the building's parts, whose materials are the first `own` of `materials`; the
// materials of the ruin are added after all of them.
std::vector<Part> MakeRuin(const std::vector<Part>& finished, const RuinSite& site, int own,
                           std::vector<Material>& materials);

}  // namespace kv::content::art
