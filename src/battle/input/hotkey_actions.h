// The searches by which a hotkey finds who fires its ability.
#pragma once

#include "core/four_cc.h"

namespace kv {

class BuildingLogicObject;
class UnitLogicObject;

// A selected unit of the type first, whoever owns it; then, unless only the selection counts, one
// of the local player's in view. Mana 0 asks for none of a selected unit.
UnitLogicObject* FindOwnUnitOfType(FourCc code, int mana, bool selectedOnly);

// A selected building of the type, whoever owns it, or else the local player's first on the map.
BuildingLogicObject* FindOwnBuildingOfType(FourCc code);

}  // namespace kv
