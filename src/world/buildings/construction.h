// Putting a building up, and mending it.
#pragma once

namespace kv {

class BuildingLogicObject;

// Steps of the building's update. True when anything changed.
bool AdvanceConstruction(BuildingLogicObject& site, int now);
bool AdvanceBuildingRepair(BuildingLogicObject& building, int now);

// Tells every machine that the builder leaves the site.
void SendConstructionState(BuildingLogicObject& site);

// For the handlers, on every machine.
void CompleteConstruction(BuildingLogicObject& site);
void StartBuildingRepair(BuildingLogicObject& building, int mode, int hitPoints, int seconds);

}  // namespace kv
