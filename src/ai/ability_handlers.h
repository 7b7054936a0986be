// The rules by which a unit or building decides, unasked, to use one of its abilities now.
#pragma once

#include <functional>
#include <string_view>

#include "core/geometry.h"
#include "heroes/spells/spell_id.h"
#include "world/object_id.h"

namespace kv {

class LogicObjectBase;

// The radius within which the handlers that name none count. The dispatcher sets it.
void SetAbilitySearchRadius(int tiles);

// Runs the handlers of the object's type code in their order, up to the first that uses its
// ability. Those meant for computer sides only are left out for the local player's objects.
bool RunAbilityChain(LogicObjectBase& object, bool local);
// One handler by its name, whatever the object's code; false for a name that is no handler.
bool RunAbilityHandler(std::string_view handler, LogicObjectBase& object);

// What a handler chose to do, told before it is done.
struct AbilityUse {
  std::string_view handler;
  ObjectId caster = kNoObject;
  SpellId spell{-1};  // For the abilities that are no spell, -1.
  int level = 0;
  Cell cell = kNoCell;  // For the calling forms.
};
void SetAbilityUseObserver(std::function<void(const AbilityUse&)> observer);

}  // namespace kv
