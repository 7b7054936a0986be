// What a mine yields, and what it has left.
#pragma once

#include <optional>

#include "data/resources.h"

namespace kv {

class BuildingLogicObject;

std::optional<Resource> GetMineResourceKind(const BuildingLogicObject& mine);

// The first deposit that is not spent.
int GetMineDeposit(const BuildingLogicObject& mine);
void SetMineDeposit(BuildingLogicObject& mine, int amount);

}  // namespace kv
