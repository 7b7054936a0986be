#include "net/sender_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "battle/battle_state.h"
#include "net/authority.h"
#include "net/session/net_session.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// The last step of each unit that each machine has claimed, by machine and id; forgotten when a
// battle begins, since ids are used afresh in each.
std::unordered_map<std::uint64_t, Cell> lastSteps;

std::uint64_t StepKey(PeerId sender, ObjectId unit) {
  return static_cast<std::uint64_t>(ToIndex(sender)) << 32 |
         static_cast<std::uint32_t>(ToIndex(unit));
}

bool IsNeighbour(Cell from, Cell to) {
  return std::abs(to.x - from.x) <= 1 && std::abs(to.y - from.y) <= 1;
}

// Where this machine sees the unit: where it stands, and where the steps it plays or keeps lead.
bool IsNearUnit(const UnitLogicObject& unit, Cell cell) {
  if (IsNeighbour(unit.GetObjectCell(), cell)) return true;
  for (const PendingAction* action : {&unit.actions.current, &unit.actions.next}) {
    if (action->kind == PendingActionKind::kStep && IsNeighbour(action->cell, cell)) return true;
  }
  return false;
}

}  // namespace

bool IsSenderHost(PeerId sender) { return sender == TheNetSession().GetHostId(); }

PlayerId GetSideOfSender(PeerId sender) {
  const NetSession& session = TheNetSession();
  const std::optional<int> position = session.GetPositionOf(sender);
  return position ? session.GetSideAtPosition(*position) : kNoPlayer;
}

bool IsSenderPlaying(PeerId sender) { return IsSide(GetSideOfSender(sender)); }

bool IsObjectKnown(ObjectId object) { return FindObjectById(object) != nullptr; }

bool IsObjectRunBy(ObjectId object, PeerId sender) {
  const LogicObjectBase* known = FindObjectById(object);
  return known == nullptr || IsPlayerRunBy(known->GetObjectOwner(), sender);
}

bool IsObjectOfSideRunBy(ObjectId object, PlayerId side, PeerId sender) {
  const LogicObjectBase* known = FindObjectById(object);
  if (known != nullptr && known->GetObjectOwner() != side) return false;
  return IsPlayerRunBy(side, sender);
}

bool AreObjectsRunBy(std::span<const ObjectId> objects, PeerId sender) {
  return std::ranges::all_of(objects, [sender](ObjectId id) { return IsObjectRunBy(id, sender); });
}

bool IsIdOfSideRunBy(ObjectId id, PlayerId side, PeerId sender) {
  return IsPlayer(side) && ToIndex(id) / kObjectIdsPerPlayer == side && IsPlayerRunBy(side, sender);
}

bool AreObjectsLeftBehind(std::span<const ObjectId> objects) {
  return std::ranges::all_of(objects, [](ObjectId id) {
    const LogicObjectBase* known = FindObjectById(id);
    if (known == nullptr) return true;
    const PlayerId owner = known->GetObjectOwner();
    return owner != kNeutralPlayer && (IsSideOut(owner) || !IsSideInPlay(owner));
  });
}

bool IsStepFromNeighbour(ObjectId unit, Cell cell, PeerId sender) {
  const UnitLogicObject* known = AsUnit(FindObjectById(unit));
  const auto [last, first] = lastSteps.try_emplace(StepKey(sender, unit), cell);
  const bool fromLast = !first && IsNeighbour(last->second, cell);
  // A refused step is still where the sender believes the unit to be, and its next step starts
  // from there: so one jump costs a refusal, and a unit that another machine has moved meanwhile
  // is followed again after one.
  last->second = cell;
  return known == nullptr || fromLast || IsNearUnit(*known, cell);
}

void ForgetStepClaims() { lastSteps.clear(); }

}  // namespace kv
