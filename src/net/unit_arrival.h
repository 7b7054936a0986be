// The steps that every new unit goes through, whether it was queued or appears at once.
#pragma once

#include <optional>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/players.h"

namespace kv {

class UnitLogicObject;
struct UnitCreationRequest;

std::optional<Cell> FindSpotForUnit(FourCc code, Cell near);

// Null for an unknown type, or when a pool is full.
UnitLogicObject* PlaceNewUnit(const UnitCreationRequest& request, Cell cell);

// Two kinds of unit inspire their whole side while they live.
void AddCommandBonusOf(FourCc code, PlayerId owner);

}  // namespace kv
