// Training units, researching and upgrading.
#pragma once

#include "core/four_cc.h"

namespace kv {

class BuildingLogicObject;

// Also while it waits to be paid for.
bool IsBuildingProducing(const BuildingLogicObject& building);

// Pays and starts. False when the building does not offer the code, or when its owner cannot pay
// and it waits instead. QueueBuildingProduction is the way to ask a building that may be busy.
bool StartBuildingProduction(BuildingLogicObject& building, FourCc code);

// Drops the whole queue, and refunds what was paid.
void CancelBuildingProduction(BuildingLogicObject& building);
// A building that falls loses its work and its queue with it; nothing is refunded.
void AbandonBuildingProduction(BuildingLogicObject& building);
// Entry 0 is the running production, and the queue counts from 1.
void RemoveBuildingQueueEntry(BuildingLogicObject& building, int entry);

// A step of the building's update. True when anything changed.
bool AdvanceBuildingProduction(BuildingLogicObject& building, int now);

}  // namespace kv
