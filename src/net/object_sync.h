// Keeps the machines agreed on which objects exist, although messages can be lost.
#pragma once

#include "world/object_id.h"

namespace kv {

class LogicObjectBase;
class UnitLogicObject;
struct BuildingRecordMessage;
struct ObjectGoneMessage;
struct ObjectQuery;
struct UnitRecordMessage;
struct UnitStepMessage;

// Whether a message about this id may be applied. If not, a client asks the host about the id and
// the host tells everybody that it is gone; the message itself is lost for good.
[[nodiscard]] bool CheckObjectIdKnown(ObjectId id);

// The object, when its id passes that check and it is still there.
LogicObjectBase* FindKnownObject(ObjectId id);

// Asks the host about an id; it answers with the object's record, or says that it is gone.
void SendObjectQuery(ObjectId id, bool wantsRecord = true);

// For the host, once it has recorded the end of the object.
void SendObjectGoneMessage(ObjectId id, ObjectId cause = kNoObject);

// A unit run here that has walked and now stands tells the others its cell once more, guaranteed,
// in the form of a step. A step of the way may have reached a machine before the unit's creation
// did, and been dropped there; without this the unit would stand elsewhere there for good.
void ReportUnitAtRest(const UnitLogicObject& unit);

void HandleUnitStepMessage(const UnitStepMessage& message);
void HandleObjectQuery(const ObjectQuery& query);
void HandleObjectGoneMessage(const ObjectGoneMessage& message);
void HandleUnitRecordMessage(const UnitRecordMessage& message);
void HandleBuildingRecordMessage(const BuildingRecordMessage& message);

}  // namespace kv
