// An object that leaves the world is forgotten by everything that points at it.
#include <algorithm>
#include <span>

#include "core/game_clock.h"
#include "net/authority.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Covers the orders, the current step, the current target and a hit still to land, each of which
// would otherwise keep a dangling pointer.
void ForgetAsTarget(UnitLogicObject& unit, const LogicObjectBase& gone) {
  unit.orders.ForgetOrderTarget(gone);
  for (auto* target : {&unit.currentStep.target, &unit.currentTarget, &unit.pendingHit.target}) {
    if (*target == &gone) *target = nullptr;
  }
}

// Closes the gap and keeps the order of the rest: 4, 7, 9 without 7 becomes 4, 9, kNoObject with a
// count of 2. The clamp keeps the span inside the array.
void DropFromGarrison(Garrison& garrison, ObjectId unit) {
  const auto inside = std::span(garrison.ids).first(std::clamp(garrison.count, 0, kMaxGarrison));
  const auto freed = std::ranges::remove(inside, unit);
  std::ranges::fill(freed, kNoObject);
  garrison.count -= static_cast<int>(freed.size());
}

// Searches only the carriers and buildings of the unit's present owner, so it must run before
// OnRemoved makes the unit neutral.
void ForgetAsLodger(const UnitLogicObject& gone) {
  const ObjectId id = gone.GetObjectId();
  if (gone.embarked) {
    for (UnitLogicObject& carrier : UnitsOf(gone.GetObjectOwner())) {
      std::erase(carrier.cargo.passengers, id);
    }
  }
  if (gone.inGarrison) {
    for (BuildingLogicObject& building : BuildingsOf(gone.GetObjectOwner())) {
      DropFromGarrison(building.garrison, id);
    }
  }
}

}  // namespace

void ObjectManager::ForgetObjectEverywhere(LogicObjectBase& object) {
  // An object whose id is not registered to it must not clear the entry of another.
  if (const ObjectId id = object.GetObjectId(); FindObjectById(id) == &object) {
    ClearRegisteredObject(id);
    if (IsSessionHost()) MarkIdRemoved(id, GetGameClock());
  }
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    for (UnitLogicObject& unit : UnitsOf(player)) ForgetAsTarget(unit, object);
  }
  if (const UnitLogicObject* unit = AsUnit(&object)) {
    ForgetAsLodger(*unit);
    RemoveWaitingUnit(*unit);
  }
}

}  // namespace kv
