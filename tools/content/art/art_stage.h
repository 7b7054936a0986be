// The sprites, terrain and hero portraits that are rendered from the models and recipes under
// content/art.
#pragma once

#include "content/frame/workshop.h"

namespace kv::content {

void PlanUnitSprites(Workshop& workshop);
void PlanBuildingSprites(Workshop& workshop);
void PlanScenerySprites(Workshop& workshop);
void PlanEffectSprites(Workshop& workshop);
void PlanTerrain(Workshop& workshop);
void PlanPortraits(Workshop& workshop);

}  // namespace kv::content
