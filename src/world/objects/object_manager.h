// Which objects a battle has: by id, by owner, and in the local player's selection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/stored_record.h"
#include "data/players.h"
#include "world/object_id.h"
#include "world/objects/object_range.h"

namespace kv {

class BinaryFile;
class BuildingLogicObject;
class UnitLogicObject;

inline constexpr int kNotRemoved = -1;

// An id is unused, live (it has an object) or gone (it is used and has none).
struct RegistryEntry {
  static constexpr std::size_t kStoredSize = 20;

  PlayerId owner = 0;  // When it was registered.
  PlayerId currentOwner = 0;
  bool used = false;
  LogicObjectBase* object = nullptr;
  int removalTime = kNotRemoved;       // Game time.
  std::uint32_t registrationTime = 0;  // Real time.

  constexpr void Fields(auto& io) {
    io(As<std::int16_t>(owner), As<std::int16_t>(currentOwner), used, Padding<7>());
    io(removalTime, registrationTime);
  }
};
static_assert(HasStoredSize<RegistryEntry>());

class ObjectManager {
 public:
  // Also starts the spawners' timers and the shops afresh.
  ObjectManager();

  // Gives every listed logic object back to its pool. Call it while the manager is still in place.
  void DestroyAllObjects();

  // The registry. Ids outside its range are never found, and changing them does nothing.
  [[nodiscard]] ObjectId AllocateObjectId(PlayerId player);  // kNoObject when all are spent.
  [[nodiscard]] ObjectId AllocateUnregisteredId();
  void RegisterObjectId(LogicObjectBase& object);
  LogicObjectBase* FindObjectById(ObjectId id) const {
    return IsRegistryId(id) ? registry_[ToIndex(id)].object : nullptr;
  }
  bool IsObjectIdUsed(ObjectId id) const;
  void ClearRegisteredObject(ObjectId id);
  void MarkIdRemoved(ObjectId id, int time);
  int GetIdRemovalTime(ObjectId id) const;  // kNotRemoved for a live or an unused id.
  void SetRegisteredOwner(ObjectId id, PlayerId owner);
  void FreeRegistryEntry(ObjectId id);
  std::uint32_t GetRegistrationTime(ObjectId id) const;
  void SetRegistrationTime(ObjectId id, std::uint32_t time);
  // For a new host, which leaves a gap for ids that the old one may have given out unheard.
  void RecomputeNextObjectIds();

  // Each owner's objects in the order of their coming. Whoever creates an object lists it.
  LogicObjectBase* GetOwnerListHead(PlayerId player) const { return ownerLists_[player].head; }
  void AddObjectToOwnerList(LogicObjectBase& object);
  void RemoveFromOwnerListRaw(LogicObjectBase& object);

  // The selection, newest first. These two also set and clear the object's own flag.
  LogicObjectBase* GetSelectionHead() const { return selectionHead_; }
  void AddToSelection(LogicObjectBase& object);
  void RemoveFromSelection(LogicObjectBase& object);

  // The logic tick. Every object is updated once a game second, each player's at another moment of
  // it; heroes are updated on every call.
  void ScheduleLogicTimes(int start);
  void UpdatePlayerLogic(int now);

  // Room for the units that buildings finish within one player's pass.
  void ResetReservedArmySize() { reservedArmySize_ = 0; }
  void ReserveArmySize(int amount) { reservedArmySize_ += amount; }
  bool HasArmyRoom(PlayerId player, int amount) const;

  // Units that sit out a number of passes, of which each battle frame makes two.
  void AddWaitingUnit(UnitLogicObject& unit);
  void RemoveWaitingUnit(const UnitLogicObject& unit);
  void UpdateWaitingUnits();

  // Before an object's OnRemoved: nothing refers to it afterwards, other than by id.
  void ForgetObjectEverywhere(LogicObjectBase& object);

  // The reader's caller has read the chunk's header, and registers the objects as it makes them.
  [[nodiscard]] bool WriteObjectManagerSaveChunk(BinaryFile& file) const;
  [[nodiscard]] bool ReadObjectManagerSaveChunk(BinaryFile& file);

 private:
  struct OwnerList {
    LogicObjectBase* head = nullptr;
    LogicObjectBase* tail = nullptr;
  };

  RegistryEntry* FindEntry(ObjectId id);
  void RunFullPass(PlayerId player, int now);

  std::vector<RegistryEntry> registry_;
  PerPlayer<int> nextId_{};
  int nextUnregisteredId_ = kObjectIdCount;
  PerPlayer<OwnerList> ownerLists_{};
  LogicObjectBase* selectionHead_ = nullptr;
  PerPlayer<int> nextLogicTime_{};
  int reservedArmySize_ = 0;
  void CloseWaitingGaps();

  // The newest last. One that leaves leaves a gap, so that the others keep their places and a unit
  // finds its own at once; the gaps are closed when they are many.
  std::vector<UnitLogicObject*> waitingUnits_;
  int waitingGaps_ = 0;
};

ObjectManager& TheObjectManager();
bool HasObjectManager();

// Null for an id that is not live, or not of that kind, and when there is no world.
LogicObjectBase* FindObjectById(ObjectId id);
UnitLogicObject* FindUnitById(ObjectId id);
BuildingLogicObject* FindBuildingById(ObjectId id);

// For loops: `for (UnitLogicObject& unit : UnitsOf(player))`.
template <class T = LogicObjectBase>
ObjectRange<T> ObjectsOf(PlayerId player) {
  return {TheObjectManager().GetOwnerListHead(player), &LogicObjectBase::GetNextInOwnerList};
}
template <class T = LogicObjectBase>
ObjectRange<T> SelectedObjects() {
  return {TheObjectManager().GetSelectionHead(), &LogicObjectBase::GetNextSelected};
}
inline auto UnitsOf(PlayerId player) { return ObjectsOf<UnitLogicObject>(player); }
inline auto BuildingsOf(PlayerId player) { return ObjectsOf<BuildingLogicObject>(player); }
inline auto SelectedUnits() { return SelectedObjects<UnitLogicObject>(); }

}  // namespace kv
