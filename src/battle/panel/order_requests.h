// Purchases and powers that the buttons, the keys and the computer players all ask for alike.
#pragma once

#include "core/four_cc.h"
#include "data/players.h"
#include "data/resources.h"
#include "world/object_id.h"

namespace kv {

class UnitLogicObject;

// Turns a unit into another type, if its side's stock covers the cost.
void SendUnitPurchaseRequest(PlayerId owner, ObjectId unit, FourCc code, ResourceAmounts cost);

// The type that an upgrade to the target starts from.
FourCc GetUpgradeSource(FourCc target);
// Asks the host to upgrade the selection, as far as the player's stock covers the cost of each.
void RequestUnitUpgrade(PlayerId player, FourCc target, const ResourceAmounts& cost);

// After an ability has used some.
void SendUnitManaMessage(const UnitLogicObject& unit);

// At most once a second.
void HarvestCorpses(UnitLogicObject& unit);
void SalvageRuins(UnitLogicObject& unit);

}  // namespace kv
