// Carries out the messages about buildings, and sends those that several callers need.
#pragma once

#include "net/messages/buildings.h"

namespace kv {

// The host finds a building finished.
void SendUnitMessage273(ObjectId building);
void SendBuildingOwnerMessage(ObjectId building, PlayerId newOwner);

// Once in each income cycle of a network game: the next four of the mines that run here.
void BroadcastMineDeposits();

void GrantResearchFromRecord(const GrantResearchMessage& message);
void HandleBuildingUpgradeMessage(const BuildingUpgradeMessage& message);
void HandleConstructionSiteMessage(const ConstructionSiteMessage& message);
void HandleBuildingSpawnMessage(const BuildingSpawnMessage& message);
void HandleBuildingWorkMessage(const BuildingWorkMessage& message);
void HandleConstructionCompleteMessage(const ConstructionCompleteMessage& message);
void HandleRepairBuildingMessage(const RepairBuildingMessage& message);
void HandleBuildingTransferMessage(const BuildingTransferMessage& message);
void HandleBuildingOwnerMessage(const BuildingOwnerMessage& message);
void HandleBuildingThreatMessage(const BuildingThreatMessage& message);
void HandleMineDepositsMessage(const MineDepositsMessage& message);

}  // namespace kv
