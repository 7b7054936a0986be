// The game's rules: the tables of the system archive, the side files with their type records, and
// the names and help of every type, from the race files of content/rules/.
#pragma once

#include "content/frame/workshop.h"

namespace kv::content {

void PlanRules(Workshop& workshop);

}  // namespace kv::content
