// Where logic objects come from. The pools' sizes are the battle's limits.
#pragma once

#include "data/players.h"
#include "world/objects/logic_object.h"
#include "world/placed_item_data.h"

namespace kv {

class BuildingLogicObject;
class PlacedItemLogicObject;
class SceneryLogicObject;
class UnitLogicObject;
struct BuildingRecord;
struct UnitRecord;

inline constexpr int kMaxUnits = 1260;
inline constexpr int kMaxBuildings = 750;
inline constexpr int kMaxSceneryObjects = 1000;
inline constexpr int kMaxPlacedItems = 200;

// Where a unit stands in the local hero's retinue.
struct RetinuePlace {
  bool member = false;
  int index = -1;
};

// Each pairs the new object with the display object, but lists it with no owner and marks no
// footprint. Null when the pool is full or the owner has no id left; the caller then gives the
// display object back. The id may be kAllocateId or kIdFromSavedGame.
[[nodiscard]] UnitLogicObject* AllocUnitLogicObject(const UnitRecord& record, PlayerId owner,
                                                    MapObjectBase& displayObject, ObjectId id,
                                                    RetinuePlace retinue = {});
[[nodiscard]] BuildingLogicObject* AllocBuildingLogicObject(const BuildingRecord& record,
                                                            PlayerId owner,
                                                            MapObjectBase& displayObject,
                                                            ObjectId id);
[[nodiscard]] SceneryLogicObject* AllocSceneryLogicObject(PlayerId owner,
                                                          MapObjectBase& displayObject);
[[nodiscard]] PlacedItemLogicObject* AllocItemLogicObject(PlacedItemData data,
                                                          MapObjectBase& displayObject,
                                                          ObjectId id = kNoObject);

// An object that is part of the world leaves it through RemoveObjectPair instead.
void ReleaseLogicObject(LogicObjectBase& object);

int CountLogicObjects(ObjectKind kind);

// At shutdown, for the display objects too. The pools outlast battles.
void DestroyObjectPools();

}  // namespace kv
