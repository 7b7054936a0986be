// The pictures of a unit or a building that the panels show rather than the map: a portrait, two
// icons for the production queue, two larger pictures (the second greyed, for what cannot be had
// or cannot be seen) and a badge for the group page, all of one standing pose.
#pragma once

#include "content/art/renderer.h"
#include "core/stored_record.h"
#include "sprites/graphics/ani_file.h"

namespace kv::content::art {

struct InterfacePictures {
  AniActionEntry header;
  Bytes sheet;  // Coded as every sheet is.
};

enum class Portrait : bool { kWhole, kHeadAndShoulders };

// The scene is seen as on the map; a badge of size 0 is the smallest.
InterfacePictures MakeInterfacePictures(const Scene& scene, const Camera& camera, Portrait portrait,
                                        int badgeSize);

}  // namespace kv::content::art
