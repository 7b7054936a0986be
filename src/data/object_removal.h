// How a thing leaves the world for good: everyone forgets it, and both halves return to their
// pools.
#pragma once

namespace kv {

class LogicObjectBase;
class MapObjectBase;

// Any of them may be null.
void RemoveObjectPair(LogicObjectBase* logic, MapObjectBase* display);
void RemoveObjectAndMapObject(LogicObjectBase* logic);
void RemoveMapObjectFromWorld(MapObjectBase* display);

}  // namespace kv
