// How each kind of order becomes the unit's current step, and how that step is carried out.
#pragma once

namespace kv {

class UnitLogicObject;
struct UnitOrder;

// A conversion or a cast whose time is over ends here.
bool IsUnitOrderDone(UnitLogicObject& unit, const UnitOrder& order);

// Both write the current step for the first order: at its start, and after each animation. False
// ends the order.
[[nodiscard]] bool PlanUnitOrder(UnitLogicObject& unit);
[[nodiscard]] bool ContinueUnitOrder(UnitLogicObject& unit);

// False for a dying unit, and for an attack on nothing.
bool ExecuteUnitStep(UnitLogicObject& unit);

// Cleans up after an order, which stays in the queue. Null is accepted.
void EndUnitOrder(UnitLogicObject& unit, const UnitOrder* order);

// Follows a target that has moved; the further off it is, the further it may stray first.
void RetargetOrderPath(UnitLogicObject& unit, UnitOrder& order);

}  // namespace kv
