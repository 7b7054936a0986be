// Each race's sheets of research and upgrade pictures: a big picture for every place in its list,
// with a dimmed row under them, and a small one for the production queue.
#pragma once

#include "content/frame/workshop.h"

namespace kv::content {

// Reads the `powerups` tables of the screen files and the research lists of the roster.
void PlanPowerupSheets(Workshop& workshop);

}  // namespace kv::content
