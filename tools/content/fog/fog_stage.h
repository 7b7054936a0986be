// The pictures from which the edges of the fog of war are pieced together. They need no sources.
#pragma once

#include "content/frame/workshop.h"

namespace kv::content {

void PlanFogPictures(Workshop& workshop);

}  // namespace kv::content
