// The small ways in which the rules tell the player what happened to an object.
#pragma once

#include <string_view>

#include "world/objects/floating_text.h"

namespace kv {

class LogicObjectBase;
class UnitLogicObject;

// Has the command panel draw the unit or building again, if it shows it.
void NotifyPanelOfChange(const LogicObjectBase& object);

// Has its picture, marker and bars drawn again.
void RedrawObject(const LogicObjectBase& object);

void ShowTextOverUnit(const UnitLogicObject& unit, std::string_view text,
                      FloatingTextKind kind = FloatingTextKind::kPlain);

}  // namespace kv
