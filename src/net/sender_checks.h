// What a machine may claim in a message: the questions behind the table of who may send what.
// Every machine, the sender included, applies a message, so each one is a claim by its sender about
// objects and sides that some machine runs; these say whether the sender is that machine.
#pragma once

#include <span>

#include "core/geometry.h"
#include "data/players.h"
#include "net/peer_id.h"
#include "world/object_id.h"

namespace kv {

bool IsSenderHost(PeerId sender);

// The machine plays a side of this game, whichever it is.
bool IsSenderPlaying(PeerId sender);
PlayerId GetSideOfSender(PeerId sender);

bool IsObjectKnown(ObjectId object);

// True for an object that this machine does not know: a message about it changes nothing here
// (the handlers ask the host about it instead), so there is nothing to refuse.
bool IsObjectRunBy(ObjectId object, PeerId sender);

// The object, when this machine knows it, belongs to the side; and the sender runs that side.
bool IsObjectOfSideRunBy(ObjectId object, PlayerId side, PeerId sender);

// Every listed object that this machine knows is run by the sender.
bool AreObjectsRunBy(std::span<const ObjectId> objects, PeerId sender);

// A new id from the side's own range, for a side that the sender runs.
bool IsIdOfSideRunBy(ObjectId id, PlayerId side, PeerId sender);

// What a side that has left the game, or is out of it, leaves behind is given to the neutral side
// by every machine at once. True when each known object belongs to such a side.
bool AreObjectsLeftBehind(std::span<const ObjectId> objects);

// A step goes from where the unit stands, or from the sender's last step of it, to a neighbouring
// cell, and comes no sooner than the unit's pace allows, give or take the steps that were held up
// on the way. A step becomes the sender's last step of the unit.
bool IsStepFromNeighbour(ObjectId unit, Cell cell, PeerId sender);

// An attack starts where the attacker stands, or a step from there, and its target lies within the
// attacker's reach, give or take the steps of either that are still on their way.
bool IsAttackWithinReach(ObjectId attacker, Cell from, ObjectId target, PeerId sender);
void ForgetStepClaims();

}  // namespace kv
