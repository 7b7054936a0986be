#include "net/sender_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "battle/battle_state.h"
#include "net/authority.h"
#include "net/session/net_session.h"
#include "platform/platform.h"
#include "sprites/objects/animation_script.h"
#include "world/buildings/building.h"
#include "world/buildings/building_footprint.h"
#include "world/cell_geometry.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"

namespace kv {
namespace {

// A unit walks downhill this much faster than its speed (the walk's own rule).
constexpr int kDownhillPace = 8;
// The fastest game speed runs its clock twice as fast as the real one, and each machine keeps its
// own, so a step can come from a machine whose clock runs at twice the speed of this one's.
constexpr int kFastestClockFactor = 2;
// Steps that may come at once, ahead of their time: those held up on the way while the link was
// slow, or sent while a speed spell had reached one machine and not yet the other.
constexpr int kStepsAhead = 40;
// How far, beyond its reach, an attacker may stand from its target as this machine sees them: the
// steps of either that are still on their way here.
constexpr int kReachSlack = 3;

// What each machine has claimed of each unit that it walks: where its last step went, and when
// the next is due at the unit's pace (real time). Forgotten when a battle begins, since ids are
// used afresh in each.
struct StepClaim {
  Cell cell;
  std::int64_t due = 0;
};
std::unordered_map<std::uint64_t, StepClaim> lastSteps;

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

std::int64_t Now() { return IsPlatformInstalled() ? ThePlatform().Milliseconds() : 0; }

// The shortest time in which a machine may walk the unit one cell.
int ShortestStepTime(const UnitLogicObject& unit) {
  return GetStepTimeForSpeed(GetUnitSpeed(unit, StatKind::kEffective) + kDownhillPace) /
         kFastestClockFactor;
}

// One more step at the unit's pace: true while the steps have not run further ahead of their time
// than the steps that may come at once.
bool TakeStepTime(StepClaim& claim, const UnitLogicObject& unit) {
  const std::int64_t now = Now();
  const std::int64_t interval = ShortestStepTime(unit);
  const std::int64_t due = std::max(claim.due, now);
  if (due - now >= kStepsAhead * interval) return false;
  claim.due = due + interval;
  return true;
}

int StepsToRect(Cell cell, const CellRect& rect) {
  const int dx = std::max({rect.x - cell.x, 0, cell.x - (rect.Right() - 1)});
  const int dy = std::max({rect.y - cell.y, 0, cell.y - (rect.Bottom() - 1)});
  return std::max(dx, dy);
}

std::optional<CellRect> FootprintOf(const LogicObjectBase& object) {
  if (const UnitLogicObject* unit = AsUnit(&object)) return GetUnitFootprint(*unit);
  if (const BuildingLogicObject* building = AsBuilding(&object))
    return GetBuildingFootprint(*building);
  return std::nullopt;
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
  const auto [last, first] = lastSteps.try_emplace(StepKey(sender, unit), StepClaim{cell});
  StepClaim& claim = last->second;
  const bool fromLast = !first && IsNeighbour(claim.cell, cell);
  const bool moves = first || claim.cell != cell;
  // A refused step is still where the sender believes the unit to be, and its next step starts
  // from there: so one jump costs a refusal, and a unit that another machine has moved meanwhile
  // is followed again after one.
  claim.cell = cell;
  if (known == nullptr) return true;
  if (!fromLast && !IsNearUnit(*known, cell)) return false;
  // A step onto the cell of the last one only says where the unit rests, and takes no time.
  return !moves || TakeStepTime(claim, *known);
}

bool IsAttackWithinReach(ObjectId attacker, Cell from, ObjectId target, PeerId sender) {
  const LogicObjectBase* striker = FindObjectById(attacker);
  const LogicObjectBase* struck = FindObjectById(target);
  if (striker == nullptr || struck == nullptr) return true;
  if (const UnitLogicObject* unit = AsUnit(striker)) {
    // The unit is shown where its attack starts: that must be where it is, or a step from there.
    const auto last = lastSteps.find(StepKey(sender, attacker));
    const bool fromLast = last != lastSteps.end() && IsNeighbour(last->second.cell, from);
    if (!fromLast && !IsNearUnit(*unit, from)) return false;
  } else {
    from = striker->GetObjectCell();
  }
  const std::optional<CellRect> footprint = FootprintOf(*struck);
  if (!footprint) return true;
  const int range = std::max(striker->GetAttackValues(StatKind::kEffective).range, 1);
  return StepsToRect(from, *footprint) <= range + 1 + kReachSlack;
}

void ForgetStepClaims() { lastSteps.clear(); }

}  // namespace kv
