// What the local player has selected, and the ways of selecting many things at once.
#pragma once

#include <cstdint>

#include "core/four_cc.h"
#include "core/geometry.h"

namespace kv {

class LogicObjectBase;
class UnitLogicObject;

// In size units: a unit counts its size, and anything else one.
inline constexpr int kMaxSelectionSize = 32;

enum class AreaFilter : std::uint8_t { kAll, kGround, kFlying };

// All of these find nothing while there is no world.
LogicObjectBase* GetSelectionHead();
bool IsSelectionHead(const LogicObjectBase& object);
int CountSelectedObjects();
int SumSelectionSize();
LogicObjectBase* GetSelectedByIndex(int index);
LogicObjectBase* GetGroupMemberAfter(LogicObjectBase& member, int steps);

LogicObjectBase* PickSelectionLeader();   // Speaks for the selection.
UnitLogicObject* PickBestSelectedUnit();  // Its formation is the group's.

// Units are never bound into a lasting group: a group that keeps together only shares the pace of
// one order. So no unit is in one.
bool IsUnitInSelectedGroup(const UnitLogicObject& unit);

// Who is shown in a cell of the command panel's grid of 8 by 4.
LogicObjectBase* GetSelectionGridObject(int gridCell);

// Areas are in world pixels.
void DeselectAll();
void SelectObjectsInRect(const Rect& area, AreaFilter filter);
void AddRectToSelection(const Rect& area, AreaFilter filter);
void SelectSameTypeInRect(const Rect& area, FourCc code);

// The behaviour profile of everything selected; -1 when they differ.
int GetSelectionMode();
void SetSelectionMode(int profile);

}  // namespace kv
