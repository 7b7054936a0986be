// The map's scenery: the list of features of each terrain family, with the type record of each,
// from the files of content/features/.
#pragma once

#include "content/frame/workshop.h"

namespace kv::content {

void PlanFeatures(Workshop& workshop);

}  // namespace kv::content
