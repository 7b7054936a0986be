// What lies under the pointer, as the local player may see it, and the questions that the mouse
// schemes and the cursor ask of the selection and of what they point at.
#pragma once

#include <vector>

#include "core/four_cc.h"
#include "core/geometry.h"

namespace kv {

class BuildingLogicObject;
class LogicObjectBase;
class UnitLogicObject;

// A living unit or building at a view point. Nothing on unexplored ground; where the ground is out
// of sight, only another side's buildings that were seen before, or the player's own objects.
LogicObjectBase* ObjectUnderCursor(Point viewPoint);

// The player's own living unit at the point, or else own living building.
LogicObjectBase* PickOwnAt(Point viewPoint);
// Another side's living unit or building that the player has seen.
LogicObjectBase* PickSeenOtherAt(Point viewPoint);
// At most a full selection of the player's own living units.
std::vector<LogicObjectBase*> PickOwnUnitsInView(const Rect& viewArea);

bool IsOwnSelection();      // Its head belongs to the local player.
bool IsOwnUnitSelection();  // And it is a unit.
bool IsLocalHeroAtHead();

bool AwaitsBuilder(const BuildingLogicObject& building);
bool HasIdleProductionList(const BuildingLogicObject& building);
bool TakesRallyPoint(const BuildingLogicObject& building);
bool HasAttack(const BuildingLogicObject& building);
bool IsMineWithRoom(const BuildingLogicObject& building);
bool HasGarrisonRoom(const BuildingLogicObject& building);
bool IsSite(const BuildingLogicObject& building);
bool IsShop(const BuildingLogicObject& building);

bool CanBuild(const UnitLogicObject& unit);
bool CanWorkInMine(const UnitLogicObject& unit);
bool CanUnitEmbarkIn(const UnitLogicObject& unit);
// A minotaur eats the critters that wander the map.
bool HuntsCritters(const UnitLogicObject& unit);

bool CanPlaceAt(FourCc code, Cell cell);

}  // namespace kv
