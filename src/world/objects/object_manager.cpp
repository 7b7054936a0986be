// The registry and the lists. The logic tick is in logic_tick.cpp.
#include "world/objects/object_manager.h"

#include <algorithm>
#include <utility>

#include "core/component.h"
#include "data/items/shops.h"
#include "data/spawners.h"
#include "platform/platform.h"
#include "world/buildings/building.h"
#include "world/objects/object_pools.h"
#include "world/paths/path_grid.h"
#include "world/units/speaking_unit.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kIdsSkippedByNewHost = 10;

// Any time will do, as long as an impossible id counts as gone.
constexpr int kImpossibleIdRemovalTime = 1;

// Also gives the end of a range: a player's ids run from `FirstIdOf(player)` up to, but not
// including, `FirstIdOf(player + 1)`.
constexpr int FirstIdOf(PlayerId player) { return player * kObjectIdsPerPlayer; }

}  // namespace

ObjectManager::ObjectManager() : registry_(kObjectIdCount) {
  for (PlayerId player = 0; player < kPlayerCount; ++player) nextId_[player] = FirstIdOf(player);
  ResetSpawnTimers();
  ResetShops();
  ClearSpeakingUnit();
}

void ObjectManager::DestroyAllObjects() {
  if (HasPathGrid()) ThePathGrid().ClearPathGridMarks();  // Quicker than object by object.
  for (UnitLogicObject* unit : waitingUnits_) {
    // The list is emptied below, so a place kept by a unit would make a later RemoveWaitingUnit
    // index into nothing.
    if (unit != nullptr) unit->wait.listPlace = -1;
  }
  waitingUnits_.clear();
  waitingGaps_ = 0;
  for (const OwnerList& list : ownerLists_) {
    // The loop ends only because each turn unlinks the head. The id is cleared before the release,
    // and its entry stays used, so it counts as gone and not as free.
    while (LogicObjectBase* object = list.head) {
      RemoveFromSelection(*object);
      RemoveFromOwnerListRaw(*object);
      ClearRegisteredObject(object->GetObjectId());
      ReleaseLogicObject(*object);
    }
  }
  ClearSpawnTimers();
  ClearShops();
}

RegistryEntry* ObjectManager::FindEntry(ObjectId id) {
  return IsRegistryId(id) ? &registry_[ToIndex(id)] : nullptr;
}

// The counter only goes up here, so freeing a registry entry does not by itself bring its id back
// into circulation.
ObjectId ObjectManager::AllocateObjectId(PlayerId player) {
  if (!IsPlayer(player) || nextId_[player] >= FirstIdOf(player + 1)) return kNoObject;
  return ObjectId{nextId_[player]++};
}

ObjectId ObjectManager::AllocateUnregisteredId() { return ObjectId{nextUnregisteredId_++}; }

// The object must have its id and owner by now. The whole entry is replaced, so an earlier removal
// time goes back to kNotRemoved.
void ObjectManager::RegisterObjectId(LogicObjectBase& object) {
  RegistryEntry* entry = FindEntry(object.GetObjectId());
  if (!entry) return;
  *entry = {.owner = object.GetObjectOwner(),
            .currentOwner = object.GetObjectOwner(),
            .used = true,
            .object = &object,
            .registrationTime = ThePlatform().Milliseconds()};
}

bool ObjectManager::IsObjectIdUsed(ObjectId id) const {
  return IsRegistryId(id) && registry_[ToIndex(id)].used;
}

void ObjectManager::ClearRegisteredObject(ObjectId id) {
  if (RegistryEntry* entry = FindEntry(id)) entry->object = nullptr;
}

// Marks the id as used even if nothing was ever registered under it here, so that it counts as
// gone. The object pointer is left alone: while it is set, GetIdRemovalTime still answers
// kNotRemoved.
void ObjectManager::MarkIdRemoved(ObjectId id, int time) {
  RegistryEntry* entry = FindEntry(id);
  if (!entry) return;
  entry->used = true;
  entry->removalTime = time;
}

int ObjectManager::GetIdRemovalTime(ObjectId id) const {
  if (!IsRegistryId(id)) return kImpossibleIdRemovalTime;
  const RegistryEntry& entry = registry_[ToIndex(id)];
  return entry.used && !entry.object ? entry.removalTime : kNotRemoved;
}

void ObjectManager::SetRegisteredOwner(ObjectId id, PlayerId owner) {
  // Changes live ids only. The entry's `owner` keeps the side that the object was registered with.
  if (FindObjectById(id)) FindEntry(id)->currentOwner = owner;
}

void ObjectManager::FreeRegistryEntry(ObjectId id) {
  if (RegistryEntry* entry = FindEntry(id)) *entry = {};
}

std::uint32_t ObjectManager::GetRegistrationTime(ObjectId id) const {
  return IsRegistryId(id) ? registry_[ToIndex(id)].registrationTime : 0;
}

void ObjectManager::SetRegistrationTime(ObjectId id, std::uint32_t time) {
  if (RegistryEntry* entry = FindEntry(id)) entry->registrationTime = time;
}

void ObjectManager::RecomputeNextObjectIds() {
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    // Searches down from the end of the range for the last used id; gone ids count as used, so
    // they are passed over too. If that is the 42nd of the range, at offset 41, the next id given
    // out has offset 51 and nine are skipped. Near the end the result stops at the range's limit,
    // which AllocateObjectId takes as spent.
    int highest = FirstIdOf(player + 1) - 1;
    while (highest > FirstIdOf(player) && !registry_[highest].used) --highest;
    nextId_[player] = std::min(highest + kIdsSkippedByNewHost, FirstIdOf(player + 1));
  }
}

void ObjectManager::AddObjectToOwnerList(LogicObjectBase& object) {
  if (object.inOwnerList_) return;
  // The list is chosen by the object's present owner, so the owner must be set before the object
  // is listed.
  OwnerList& list = ownerLists_[object.owner_];
  object.inOwnerList_ = true;
  object.ownerLinks_ = {.previous = list.tail};
  (list.tail ? list.tail->ownerLinks_.next : list.head) = &object;
  // Comes last, because the line above still needs the old tail to hook the object on.
  list.tail = &object;
}

// Call it before `owner_` changes: the list is found through it, and with the wrong one the head
// or tail of another player's list would be overwritten. A second call does nothing.
void ObjectManager::RemoveFromOwnerListRaw(LogicObjectBase& object) {
  if (!std::exchange(object.inOwnerList_, false)) return;
  OwnerList& list = ownerLists_[object.owner_];
  // The links are taken out and cleared in one step, so a loop that unlists objects must fetch the
  // next one beforehand.
  const auto [next, previous] = std::exchange(object.ownerLinks_, {});
  (previous ? previous->ownerLinks_.next : list.head) = next;
  (next ? next->ownerLinks_.previous : list.tail) = previous;
}

void ObjectManager::AddToSelection(LogicObjectBase& object) {
  if (std::exchange(object.selected_, true)) return;
  object.selectionLinks_ = {.next = selectionHead_};
  if (selectionHead_) selectionHead_->selectionLinks_.previous = &object;
  selectionHead_ = &object;
}

void ObjectManager::RemoveFromSelection(LogicObjectBase& object) {
  if (!std::exchange(object.selected_, false)) return;
  // A null `previous` means that the object was the head. There is no tail to mend, since objects
  // join only at the front.
  const auto [next, previous] = std::exchange(object.selectionLinks_, {});
  (previous ? previous->selectionLinks_.next : selectionHead_) = next;
  if (next) next->selectionLinks_.previous = previous;
}

ObjectManager& TheObjectManager() { return Component<ObjectManager>::Get(); }
bool HasObjectManager() { return Component<ObjectManager>::Exists(); }

LogicObjectBase* FindObjectById(ObjectId id) {
  return HasObjectManager() ? TheObjectManager().FindObjectById(id) : nullptr;
}

UnitLogicObject* FindUnitById(ObjectId id) { return AsUnit(FindObjectById(id)); }
BuildingLogicObject* FindBuildingById(ObjectId id) { return AsBuilding(FindObjectById(id)); }

}  // namespace kv
