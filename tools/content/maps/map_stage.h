// The maps of content/maps, compiled into scenario files of the installation's scenario folder.
#pragma once

#include "content/frame/workshop.h"

namespace kv::content {

void PlanMaps(Workshop& workshop);

// The templates of content/random_maps, into the archive that random maps are made from.
void PlanRandomMapTemplates(Workshop& workshop);

}  // namespace kv::content
