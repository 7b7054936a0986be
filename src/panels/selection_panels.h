// The panels that the command buttons open for the selection.
#pragma once

#include "core/geometry.h"
#include "panels/game_panel.h"

namespace kv {

class BuildingLogicObject;
struct BuildMenuList;

enum class ProductionPanelMode { kProduce, kBuild };

GamePanelPtr CreateProductionPanel(const BuildMenuList& list, ProductionPanelMode mode);
GamePanelPtr CreateRepairPanel(BuildingLogicObject& building);
// Near a point of the screen.
GamePanelPtr CreateAiProfileListPanel(Point near);

}  // namespace kv
