// Items that appear beside a unit.
#pragma once

namespace kv {

class LogicObjectBase;
struct ItemSlot;

// Into the bag on its cell or one nearby, or into a new one.
void PlaceItemAtUnit(const LogicObjectBase& unit, const ItemSlot& item);

}  // namespace kv
