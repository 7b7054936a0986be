// The computer players' personalities, from content/personalities/.
#pragma once

#include "content/frame/workshop.h"

namespace kv::content {

// Each source becomes one ".ai" file of the installation's computer-player folder.
void PlanPersonalities(Workshop& workshop);

}  // namespace kv::content
