/*
 * Hands out logic objects of four classes from pools of fixed size and takes them back. Allocation
 * takes a place and initialises the object in it, and where that can fail, the place is returned
 * and the caller gets null. Release goes the other way: the object's own Discard, then the path
 * grid's references, and the place last. The pools sit in one component that is made on first use
 * and stays until DestroyObjectPools.
 */
#include "world/objects/object_pools.h"

#include "core/component.h"
#include "world/buildings/building.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_pool.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

struct ObjectPoolManager {
  ObjectPool<UnitLogicObject> units{kMaxUnits};
  ObjectPool<BuildingLogicObject> buildings{kMaxBuildings};
  ObjectPool<SceneryLogicObject> scenery{kMaxSceneryObjects};
  ObjectPool<PlacedItemLogicObject> items{kMaxPlacedItems};
};

ObjectPoolManager& GetObjectPools() {
  using Pools = Component<ObjectPoolManager>;
  return Pools::Exists() ? Pools::Get() : Pools::Create();
}

// `work` is instantiated for each of the four pools, so it must return the same type for all of
// them.
auto WithPoolOf(ObjectKind kind, auto work) {
  ObjectPoolManager& pools = GetObjectPools();
  switch (kind) {
    case ObjectKind::kUnit: return work(pools.units);
    case ObjectKind::kBuilding: return work(pools.buildings);
    case ObjectKind::kScenery: return work(pools.scenery);
    default: return work(pools.items);
  }
}

template <class T>
T* AllocRegistered(ObjectPool<T>& pool, auto&&... arguments) {
  T* object = pool.Take();
  // Returns null for a full pool as well as the finished object; only a failed initialisation goes
  // on to give the place back.
  if (!object || object->InitFromRecord(arguments...)) return object;
  pool.GiveBack(*object);
  return nullptr;
}

}  // namespace

UnitLogicObject* AllocUnitLogicObject(const UnitRecord& record, PlayerId owner,
                                      MapObjectBase& displayObject, ObjectId id,
                                      RetinuePlace retinue) {
  // The record is copied first: it may be that of a released unit, whose place is taken here.
  return AllocRegistered(GetObjectPools().units, UnitRecord(record), owner, displayObject, id,
                         retinue);
}

BuildingLogicObject* AllocBuildingLogicObject(const BuildingRecord& record, PlayerId owner,
                                              MapObjectBase& displayObject, ObjectId id) {
  return AllocRegistered(GetObjectPools().buildings, BuildingRecord(record), owner, displayObject,
                         id);
}

SceneryLogicObject* AllocSceneryLogicObject(PlayerId owner, MapObjectBase& displayObject) {
  SceneryLogicObject* scenery = GetObjectPools().scenery.Take();
  // The initialisation gives no result to check, so null here means only a full pool.
  if (scenery) scenery->InitFromRecord(owner, displayObject);
  return scenery;
}

PlacedItemLogicObject* AllocItemLogicObject(PlacedItemData data, MapObjectBase& displayObject,
                                            ObjectId id) {
  return AllocRegistered(GetObjectPools().items, data, displayObject, id);
}

void ReleaseLogicObject(LogicObjectBase& object) {
  object.Discard();
  if (HasPathGrid()) {
    PathGrid& grid = ThePathGrid();
    // Must precede the giving back: the next Take may build another object at this address, and
    // the grid would then refer to that one.
    grid.ClearOccupantRefs(object);
    const auto* item = ObjectAs<PlacedItemLogicObject>(&object);
    // The cell is cleared only if it names this very item.
    if (item && grid.GetPathCell(item->data.cell).droppedItems == item) {
      grid.SetDroppedItems(item->data.cell, nullptr);
    }
  }
  WithPoolOf(object.GetKind(),
             [&]<class T>(ObjectPool<T>& pool) { pool.GiveBack(static_cast<T&>(object)); });
}

int CountLogicObjects(ObjectKind kind) {
  return WithPoolOf(kind, [](const auto& pool) { return pool.Count(); });
}

void DestroyObjectPools() {
  Component<ObjectPoolManager>::Destroy();
  DestroyDisplayPools();
}

}  // namespace kv
