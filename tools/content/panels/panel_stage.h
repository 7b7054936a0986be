// The sprites of the panels over a battle map: backgrounds, buttons, icons and digits, painted from
// the interface kit.
#pragma once

#include "content/frame/workshop.h"

namespace kv::content {

void PlanPanelSprites(Workshop& workshop);

}  // namespace kv::content
