/*
 * Decides whether a message about an object id can be applied here, and mends the difference when
 * a machine lacks an object or still keeps one that has ended. An id that fails the check makes
 * the host announce its end, while a client asks the host. The replies arrive at the handlers
 * below: a gone message ends the object and marks its id, and a record creates the object unless
 * that mark is later than the record.
 */
#include "net/object_sync.h"

#include "net/authority.h"
#include "net/creation.h"
#include "net/messages/creation.h"
#include "net/send.h"
#include "world/buildings/building.h"
#include "world/buildings/building_damage.h"
#include "world/combat/unit_death.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

bool IsLiveId(ObjectId id) {
  return TheObjectManager().IsObjectIdUsed(id) &&
         TheObjectManager().GetIdRemovalTime(id) == kNotRemoved;
}

// Whether the host's record tells of an object that is missing here, rather than one that has
// ended.
bool IsNews(ObjectId id, int sentAt) {
  // An id removed at 700 rejects a record sent at 500, which would revive the dead object, but
  // accepts one sent at 900.
  return !IsLiveId(id) && TheObjectManager().GetIdRemovalTime(id) <= sentAt;
}

// The registry may have let go of an object that is still in its owner's list.
LogicObjectBase* FindInOwnerLists(ObjectId id) {
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    for (LogicObjectBase& object : ObjectsOf(player)) {
      if (object.GetObjectId() == id) return &object;
    }
  }
  return nullptr;
}

}  // namespace

bool CheckObjectIdKnown(ObjectId id) {
  if (!HasObjectManager() || !IsRegistryId(id)) return false;
  if (IsLiveId(id)) return true;
  if (IsSessionHost()) {
    SendObjectGoneMessage(id);
  } else if (!TheObjectManager().IsObjectIdUsed(id)) {
    // A client stays silent about an id that is used but removed, since it already knows of the
    // end.
    SendObjectQuery(id);
  }
  return false;
}

LogicObjectBase* FindKnownObject(ObjectId id) {
  // The check may send, and handlers may run inside a send, so the pointer is fetched only
  // afterwards.
  return CheckObjectIdKnown(id) ? FindObjectById(id) : nullptr;
}

void SendObjectQuery(ObjectId id, bool wantsRecord) {
  SendGameMessage(ObjectQuery{id, wantsRecord});
}

void SendObjectGoneMessage(ObjectId id, ObjectId cause) {
  SendGameMessage(ObjectGoneMessage{id, TheObjectManager().GetIdRemovalTime(id), cause});
}

void HandleObjectGoneMessage(const ObjectGoneMessage& message) {
  ObjectManager& objects = TheObjectManager();
  LogicObjectBase* object = objects.FindObjectById(message.id);
  if (object == nullptr) {
    // A repeated message stops here, so the object does not die twice and the first recorded time
    // stays.
    if (objects.GetIdRemovalTime(message.id) != kNotRemoved) return;
    object = FindInOwnerLists(message.id);
  }
  LogicObjectBase* cause = objects.FindObjectById(message.cause);
  const PlayerId causeOwner = cause != nullptr ? cause->GetObjectOwner() : kNoPlayer;
  if (UnitLogicObject* unit = AsUnit(object)) {
    KillUnit(*unit, cause, causeOwner);
  } else if (BuildingLogicObject* building = AsBuilding(object)) {
    CaptureBuilding(*building, cause, false, causeOwner);
  } else if (object != nullptr) {
    return;
  }
  // Reached even when no object was found: the mark still lets IsNews turn down an older record
  // that arrives late. Objects of other kinds have returned above, unmarked.
  objects.MarkIdRemoved(message.id, message.endedAt);
}

void HandleUnitRecordMessage(const UnitRecordMessage& message) {
  if (IsNews(message.unit.id, message.sentAt)) HandleCreateUnitRequest(message.unit);
}

void HandleBuildingRecordMessage(const BuildingRecordMessage& message) {
  if (IsNews(message.building.id, message.sentAt)) HandleCreateBuildingRequest(message.building);
}

}  // namespace kv
