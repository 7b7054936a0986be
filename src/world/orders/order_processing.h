// Works a unit's orders off, one step at a time: a cell walked, a blow struck, a message sent.
#pragma once

#include "sprites/sprite_action.h"

namespace kv {

class UnitLogicObject;

// Starts the first order that can be started. False when the queue ran empty.
bool ProcessUnitOrders(UnitLogicObject& unit);

// For the display object, when an animation has ended. A unit that another machine runs plays the
// action that has arrived meanwhile. True when the unit has nothing to show next.
bool StepUnitOrders(UnitLogicObject& unit, SpriteAction endedAction);

// Ends what the unit is saying or doing aloud, as a new order or the end of one does.
void HushUnit(UnitLogicObject& unit);

// In passes of the waiting list, of which each battle frame makes two.
inline constexpr int kShortWait = 5;

enum class AfterWait { kStayIdle, kTakeStep };

void StartUnitWait(UnitLogicObject& unit, int passes = kShortWait);
void EndUnitWait(UnitLogicObject& unit, AfterWait after);

}  // namespace kv
