// Each kind of order, turned into the unit's next step: at its start, and after every animation.
#include "world/orders/order_planning.h"

#include <algorithm>
#include <memory>

#include "battle/battle_state.h"
#include "core/game_clock.h"
#include "data/types/building_table.h"
#include "data/types/type_tables.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/cell_geometry.h"
#include "world/combat/target_scan.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_processing.h"
#include "world/paths/path_grid.h"
#include "world/paths/path_request.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// In passes of the waiting list.
constexpr int kNoWayYetWait = 50;
// Boarding, and a meeting whose path has run out, wait this long before they are planned again.
constexpr int kBoardingWait = 20;
// Longer than the other waits, because a blocked meeting does not fight its way through: it drops
// its path and plans a new one after this many passes.
constexpr int kMeetingBlockedWait = 100;

constexpr int kSiteReach = 3;         // From where a worker starts to build.
constexpr int kVisitReach = 2;        // Below this the hero is at the door.
constexpr int kBoardingReach = 4;     // A carrier and its passenger meet within this,
constexpr int kComputerBoarding = 8;  // or this for a computer player.
// An attack on a target that has gone inside something counts as done once the attacker is within
// this many steps. From further off the order goes on.
constexpr int kStowedTargetReach = 10;
constexpr int kPreyDamage = 100;

// Clears the waiting flag that StartUnitWait sets, since a unit that walks no longer waits. The
// whole step is replaced, so fields not named here fall back to their defaults and no target is
// left over from an earlier step.
void MoveStep(UnitLogicObject& unit, const UnitOrder& order, Cell next) {
  unit.wait.waiting = false;
  unit.currentStep = {
      .kind = OrderKind::kMove, .cell = next, .mode = order.mode, .automatic = order.automatic};
}

// The step gets the target's cell as it is now, not the cell the order was given for. The kind is
// passed in because a blocked walk writes an attack while its order stays a move or a visit.
void StepAgainst(UnitLogicObject& unit, const UnitOrder& order, OrderKind kind,
                 LogicObjectBase& target) {
  unit.currentStep = {.kind = kind,
                      .cell = target.GetObjectCell(),
                      .targetId = target.GetObjectId(),
                      .targetOwner = target.GetObjectOwner(),
                      .target = &target,
                      .mode = order.mode,
                      .automatic = order.automatic};
}

// Whoever stands in the way, and may be fought, is attacked instead. False without one.
bool BlockedStep(UnitLogicObject& unit, const UnitOrder& order, const PathRequest& path) {
  // Only the current step becomes an attack; the order and its path stay as they are. After the
  // blow ContinueUnitOrder asks the same path again, so the unit walks on once the way is free.
  LogicObjectBase* blocker = path.GetLastBlocker();
  if (blocker == nullptr) return false;
  StepAgainst(unit, order, OrderKind::kAttack, *blocker);
  return true;
}

// The same kind of step, carrying the order's cells and subject along.
void StepLikeOrder(UnitLogicObject& unit, const UnitOrder& order) {
  // No target pointer is copied, only the id and the owner, so whoever carries out the step has to
  // find the object by its id.
  unit.currentStep = {.kind = order.kind,
                      .cell = order.cell,
                      .secondCell = order.secondCell,
                      .targetId = order.targetId,
                      .targetOwner = order.targetOwner,
                      .code = order.code,
                      .value = order.value,
                      .mode = order.mode,
                      .automatic = order.automatic};
}

// The result is shared between the order and the unit's currentPath. That is why DropPath clears
// both: clearing one alone would keep the old path alive through the other.
std::shared_ptr<PathRequest> PlanPath(UnitLogicObject& unit, Cell goal,
                                      const LogicObjectBase* link) {
  auto path = std::make_shared<PathRequest>(unit, link);
  if (!path->PlanUnitPath(unit.GetObjectCell(), goal)) return nullptr;
  return path;
}

// The order's own path, or one planned for it now. Null when there is no way.
PathRequest* EnsurePath(UnitLogicObject& unit, UnitOrder& order, Cell goal,
                        const LogicObjectBase* link) {
  // A path already held is kept even if the goal passed in differs from the one it was planned
  // for. To get a new way, the caller must drop the old path first.
  if (!order.path) order.path = PlanPath(unit, goal, link);
  unit.currentPath = order.path;
  return order.path.get();
}

void DropPath(UnitLogicObject& unit, UnitOrder& order) {
  order.path.reset();
  unit.currentPath.reset();
}

// A walk to a cell. On a first plan the path is always new.
bool WalkTo(UnitLogicObject& unit, UnitOrder& order, bool planAfresh) {
  // ContinueUnitOrder passes false, so a walk in progress keeps its path and takes the next cell
  // of it after each animation.
  if (planAfresh) DropPath(unit, order);
  PathRequest* path = EnsurePath(unit, order, order.cell, nullptr);
  if (path == nullptr) {
    DropPath(unit, order);
    return false;
  }
  // IsUnitOrderDone has already ruled out that the unit stands on the goal, so a path that ends
  // here gives the order up. A wait keeps the path and asks again after kShortWait passes, which
  // is what -1 stands for in StartUnitWait.
  const PathStep step = path->GetNextPathStep();
  switch (step.kind) {
    case PathStepKind::kEnd: return false;
    case PathStepKind::kWait: StartUnitWait(unit, -1); return true;
    case PathStepKind::kBlocked: return BlockedStep(unit, order, *path);
    case PathStepKind::kMove: MoveStep(unit, order, step.cell); return true;
  }
  return false;
}

// Some creatures go for one kind of prey, and take it at close quarters with a sure blow.
bool IsFavouritePrey(const UnitLogicObject& unit, const LogicObjectBase& target) {
  const FourCc code = unit.GetObjectCode();
  const UnitLogicObject* prey = AsUnit(&target);
  if (prey == nullptr) return false;
  const FourCc preyCode = prey->GetObjectCode();
  if (code == "AOMX"_cc) return preyCode == "ACSH"_cc;
  if (code == "ASCA"_cc) return preyCode == "ACCO"_cc;
  if (code.IsAnyOf("AMIX"_cc, "AMNX"_cc, "AMMX"_cc, "ABHX"_cc)) {
    return IsCritterUnit(*prey, Critters::kEdible);
  }
  if (code.IsAnyOf("AADE"_cc, "AVGX"_cc, "AVHX"_cc, "AVJX"_cc)) return preyCode == "ACSO"_cc;
  return false;
}

// How close a siege engine may not be to strike.
int MinimumDistanceByRange(int range) {
  // Used when an attack starts, for units flagged as machines. A range of 10 gives a minimum of 4,
  // so with the extra cell that PlanAttack allows, the unit strikes at distances 4 to 11.
  if (range < 8) return 0;
  if (range < 12) return 4;
  if (range < 15) return 6;
  return 8;
}

// Used while an attack goes on, and chosen by unit code instead of by flag. Its limits differ from
// those used at the start: a range of 10 gives 6 here but 4 there, while 8 gives 4 in both.
int MinimumDistanceByCode(const UnitLogicObject& unit, int range) {
  if (!unit.GetObjectCode().IsAnyOf("ASCA"_cc, "ADNX"_cc, "ASBC"_cc, "ASGS"_cc, "ASSC"_cc)) {
    return 0;
  }
  // PlanAttack sets the range to 0 against favourite prey. Without this line an ASCA beside an
  // ACCO would be held to a minimum of 4 and could not strike at close quarters.
  if (range < 1) return 0;
  if (range < 9) return 4;
  if (range < 13) return 6;
  return 8;
}

// A target that is not a unit counts as a building.
int ImpactSoundClassOf(const LogicObjectBase& target) {
  constexpr int kBuildingImpact = 3;
  const UnitLogicObject* unit = AsUnit(&target);
  return unit != nullptr ? unit->GetType().impactSoundClass : kBuildingImpact;
}

// At the start the planners use order.target, which ProcessUnitOrders has looked up if it was
// empty. Later they search by id again, because the object may have gone between two animations
// and the stored pointer must not be relied on.
enum class Planning { kStart, kContinue };

bool PlanAttack(UnitLogicObject& unit, UnitOrder& order, Planning planning) {
  LogicObjectBase* target =
      planning == Planning::kStart ? order.target : FindObjectById(order.targetId);
  if (target == nullptr) return false;
  if (planning == Planning::kStart) {
    unit.currentTarget = target;
    unit.impactSound.soundClass = ImpactSoundClassOf(*target);
    order.secondCell = order.cell = target->GetObjectCell();
  }
  const int distance = DistanceToFootprint(unit, *target);
  if (distance < 0) return false;
  AttackValues attack = unit.GetAttackValues(StatKind::kEffective);
  // Tested before the prey rule, so a unit that does no damage of its own cannot attack its
  // favourite prey either.
  if (attack.damage < 1) return false;
  if (IsFavouritePrey(unit, *target)) {
    // With a range of 0 the test below passes only at a distance of 1 or less, so the unit walks
    // right up to its prey even if it could strike from afar.
    attack.range = 0;
    attack.damage = kPreyDamage;
  }
  const int minimum =
      planning == Planning::kStart
          ? (unit.statusFlags.Has(ArmyFlag::kMachine) ? MinimumDistanceByRange(attack.range) : 0)
          : MinimumDistanceByCode(unit, attack.range);
  if (attack.range + 1 >= distance && distance >= minimum) {
    StepAgainst(unit, order, OrderKind::kAttack, *target);
    return true;
  }

  // The cells are refreshed only while there is no path. With one, order.cell stays the goal it
  // was planned for, and following a target that has moved is left to RetargetOrderPath, which
  // StepUnitOrders calls before it continues the order.
  if (!order.path) order.secondCell = order.cell = target->GetObjectCell();
  PathRequest* path = EnsurePath(unit, order, order.cell, target);
  if (path == nullptr) {
    DropPath(unit, order);
    return false;
  }
  // A path that ends out of reach does not end the attack. It is dropped, and after the wait a new
  // one is planned to wherever the target stands by then.
  const PathStep step = path->GetNextPathStep();
  switch (step.kind) {
    case PathStepKind::kEnd:
      DropPath(unit, order);
      StartUnitWait(unit, kNoWayYetWait);
      return true;
    case PathStepKind::kWait: StartUnitWait(unit, -1); return true;
    case PathStepKind::kBlocked: return BlockedStep(unit, order, *path);
    case PathStepKind::kMove: MoveStep(unit, order, step.cell); return true;
  }
  return false;
}

// A hero's walk to a site or a shop. Arriving is the visit.
bool PlanVisit(UnitLogicObject& unit, UnitOrder& order, Planning planning) {
  LogicObjectBase* target =
      planning == Planning::kStart ? order.target : FindObjectById(order.targetId);
  if (target == nullptr) return false;
  if (planning == Planning::kStart) {
    order.secondCell = order.cell = target->GetObjectCell();
    unit.currentTarget = target;
  }
  // A negative distance ends the order, here as in the other planners that go to a target.
  const int distance = DistanceToFootprint(unit, *target);
  if (distance < 0) return false;
  if (distance < kVisitReach) {
    StepAgainst(unit, order, order.kind, *target);
    return true;
  }
  PathRequest* path = EnsurePath(unit, order, order.cell, target);
  if (path == nullptr) return false;
  const PathStep step = path->GetNextPathStep();
  switch (step.kind) {
    // With nowhere left to walk the visit cannot happen, and it ends rather than standing by.
    case PathStepKind::kEnd: return false;
    case PathStepKind::kWait: StartUnitWait(unit, -1); return true;
    case PathStepKind::kBlocked:
      // The building itself can be what blocks the last cell. That counts as having arrived;
      // otherwise BlockedStep would turn the visit into an attack on it.
      if (path->GetLastBlocker() == target) {
        StepAgainst(unit, order, order.kind, *target);
        return true;
      }
      return BlockedStep(unit, order, *path);
    case PathStepKind::kMove: MoveStep(unit, order, step.cell); return true;
  }
  return false;
}

int BoardingReach(const UnitLogicObject& unit) {
  return IsComputerPlayer(unit.GetObjectOwner()) ? kComputerBoarding : kBoardingReach;
}

bool PlanBoarding(UnitLogicObject& unit, UnitOrder& order, Planning planning) {
  LogicObjectBase* target =
      planning == Planning::kStart ? order.target : FindObjectById(order.targetId);
  if (target == nullptr) return false;
  order.secondCell = target->GetObjectCell();
  // An order without a path must not leave the unit holding one from before.
  if (!order.path) unit.currentPath.reset();
  const int distance = DistanceToFootprint(unit, *target);
  if (distance < 0) return false;
  // Within reach the step names the passenger's target by id alone. The order is done only when
  // the unit is stowed, so until then this step is written again after each animation.
  if (distance <= BoardingReach(unit)) {
    unit.currentStep = {.kind = OrderKind::kBoard,
                        .targetId = order.targetId,
                        .targetOwner = order.targetOwner,
                        .mode = order.mode,
                        .automatic = order.automatic};
    return true;
  }
  PathRequest* path = EnsurePath(unit, order, order.secondCell, nullptr);
  if (path == nullptr) {
    DropPath(unit, order);
    return false;
  }
  const PathStep step = path->GetNextPathStep();
  switch (step.kind) {
    // Drops the path and then waits like the case below, so that the next try plans a new way to
    // the target's present cell.
    case PathStepKind::kEnd: DropPath(unit, order); [[fallthrough]];
    case PathStepKind::kWait: StartUnitWait(unit, kBoardingWait); return true;
    case PathStepKind::kBlocked:
      if (BlockedStep(unit, order, *path)) return true;
      if (planning == Planning::kContinue) StartUnitWait(unit, kNoWayYetWait);
      return false;
    case PathStepKind::kMove: MoveStep(unit, order, step.cell); return true;
  }
  return false;
}

// Serves both the start and every later step. ProcessUnitOrders does not look up the target for
// this kind of order, so it is found by id here when the pointer is empty.
bool PlanMeeting(UnitLogicObject& unit, UnitOrder& order) {
  LogicObjectBase* target = order.target ? order.target : FindObjectById(order.targetId);
  if (target == nullptr) return false;
  order.secondCell = order.cell = target->GetObjectCell();
  const int distance = DistanceToFootprint(unit, *target);
  if (distance < 0) return false;
  if (distance <= BoardingReach(unit)) {
    // Writing this step is what finishes the order: IsUnitOrderDone takes a current step of this
    // kind as the sign that the two have met.
    StepLikeOrder(unit, order);
    return true;
  }
  PathRequest* path = EnsurePath(unit, order, order.cell, target);
  if (path == nullptr) return false;
  const PathStep step = path->GetNextPathStep();
  switch (step.kind) {
    case PathStepKind::kEnd: StartUnitWait(unit, kBoardingWait); return true;
    case PathStepKind::kWait: StartUnitWait(unit, -1); return true;
    case PathStepKind::kBlocked:
      DropPath(unit, order);
      StartUnitWait(unit, kMeetingBlockedWait);
      return true;
    case PathStepKind::kMove: MoveStep(unit, order, step.cell); return true;
  }
  return false;
}

// One cell nearer, without a path: the members of a merge gather on their leader's cell.
bool StepTowards(UnitLogicObject& unit, const UnitOrder& order) {
  // Each axis moves by at most one. From (5, 5) towards (8, 3) the signs are 1 and -1, so the next
  // cell is (6, 4).
  const Cell here = unit.GetObjectCell();
  const auto sign = [](int value) { return (value > 0) - (value < 0); };
  MoveStep(unit, order,
           {here.x + sign(order.cell.x - here.x), here.y + sign(order.cell.y - here.y)});
  return true;
}

bool ContinueMerge(UnitLogicObject& unit, const UnitOrder& order) {
  // The order's target is the leader, so a unit whose own id differs is a follower and just takes
  // another step. Only the leader goes on to count the members.
  if (order.targetId != unit.GetObjectId()) return StepTowards(unit, order);
  bool allThere = true;
  for (ObjectId id : unit.merge.members) {
    if (id == unit.GetObjectId()) continue;
    const UnitLogicObject* member = FindUnitById(id);
    // One member that is gone or has no picture ends the leader's order, even if the others have
    // arrived.
    if (member == nullptr || !member->HasDisplayObject()) return false;
    allThere = allThere && member->GetObjectCell() == order.cell;
  }
  if (allThere) {
    StepLikeOrder(unit, order);
  } else {
    // Finished at the next test, so that the leader looks again after its next animation.
    unit.currentStep.kind = OrderKind::kWait;
    unit.wait.counter = 0;
    unit.wait.waiting = true;
  }
  return true;
}

// Tells whether a construction order is already fulfilled. Any building with the same code at the
// anchor will do, whoever put it there.
bool BuildingStandsAt(FourCc code, Cell cell) {
  const BuildingType* type = GetBuildingType(code);
  if (type == nullptr) return false;
  // The occupant is looked up above the order's cell, by half the footprint's height rounded down:
  // a height of 5 moves it up 2 rows, a height of 4 only 1.
  const Cell anchor{cell.x, cell.y - (type->footprint.height - 1) / 2};
  // An anchor outside the grid cannot be looked up. It counts as built, so the order ends instead
  // of being tried again.
  if (anchor.y < 0) return true;
  if (!HasPathGrid()) return false;
  const BuildingLogicObject* building = AsBuilding(ThePathGrid().GetPathCell(anchor).occupant);
  return building != nullptr && building->GetObjectCode() == code;
}

bool IsAttackDone(const UnitLogicObject& unit, const UnitOrder& order) {
  // Attacks on targets without a player as owner are not finished here. They end when the planner
  // no longer finds the target or refuses the attack.
  if (!IsPlayer(order.targetOwner)) return false;
  const LogicObjectBase* target = FindObjectById(order.targetId);
  if (target == nullptr || target->IsDying() || target->GetHitPoints() <= 0) return true;
  const BuildingLogicObject* building = AsBuilding(target);
  if (building != nullptr && IsLocalPlayer(unit.GetObjectOwner()) && building->conversionMark) {
    return true;
  }
  if (target->IsObjectStowed() &&
      StepsBetween(unit.GetObjectCell(), target->GetObjectCell()) <= kStowedTargetReach) {
    return true;
  }
  const UnitLogicObject* enemy = AsUnit(target);
  if (enemy != nullptr && enemy->concealment.active && !HeroHasTrait(GetLocalPlayer())) {
    return true;
  }
  // A computer player's unit stops once the target belongs to its own side, for instance after a
  // change of owner during the attack.
  return IsComputerPlayer(unit.GetObjectOwner()) &&
         target->GetObjectOwner() == unit.GetObjectOwner();
}

}  // namespace

// Not a pure test: it also clears the running flag of a conversion and the casting flag of a spell
// when their time is over. It is asked before an order is planned and again after each animation.
bool IsUnitOrderDone(UnitLogicObject& unit, const UnitOrder& order) {
  switch (order.kind) {
    case OrderKind::kIdle:
    // Done as soon as it reaches the head of the queue. RetireHeadOrder then starts the
    // conversion, so the orders queued before it, such as the walk, have run first.
    case OrderKind::kConvertWhenReached: return true;
    case OrderKind::kWait: return unit.wait.counter == 0 && unit.wait.waiting;
    case OrderKind::kPatrolLeg:
    case OrderKind::kMove: return unit.GetObjectCell() == order.cell;
    case OrderKind::kConstruct: return BuildingStandsAt(order.code, order.cell);
    case OrderKind::kAttack: return IsAttackDone(unit, order);
    case OrderKind::kConvert:
      if (GetGameClock() > unit.conversion.end) unit.conversion.running = false;
      return !unit.conversion.running;
    case OrderKind::kCast:
      // Before its animation begins, a cast also shows another action. The notStarted flag keeps
      // it from being taken for one that has finished.
      if (unit.GetDisplayObject().action != SpriteAction::kCast && !unit.cast.notStarted) {
        unit.cast.casting = false;
      }
      return !unit.cast.casting;
    case OrderKind::kVisitSite: return unit.siteVisited;
    case OrderKind::kVisitShop: return unit.shopVisited;
    case OrderKind::kBoard: return unit.IsObjectStowed();
    case OrderKind::kMeetPassenger: return unit.currentStep.kind == OrderKind::kMeetPassenger;
    case OrderKind::kUnload: return order.value < 1;
    default: return false;
  }
}

// Writes the step but does not carry it out; BeginStep does that. On false the caller retires the
// order and goes on to the next one.
bool PlanUnitOrder(UnitLogicObject& unit) {
  UnitOrder* order = unit.orders.GetOrderQueueHead();
  if (order == nullptr) return false;
  switch (order->kind) {
    case OrderKind::kPatrolLeg:
    case OrderKind::kMove: return WalkTo(unit, *order, true);
    case OrderKind::kConstruct:
      // Building has no walk of its own. A worker more than kSiteReach steps away loses the order,
      // so an order that brings it near must come first.
      if (StepsBetween(unit.GetObjectCell(), order->cell) > kSiteReach) return false;
      StepLikeOrder(unit, *order);
      return true;
    case OrderKind::kAttack: return PlanAttack(unit, *order, Planning::kStart);
    case OrderKind::kConvert:
    case OrderKind::kCast:
    case OrderKind::kResumeConstruction:
    case OrderKind::kWorkInMine:
    case OrderKind::kGarrison: StepLikeOrder(unit, *order); return true;
    case OrderKind::kMerge: return StepTowards(unit, *order);
    case OrderKind::kVisitSite:
    case OrderKind::kVisitShop: return PlanVisit(unit, *order, Planning::kStart);
    case OrderKind::kBoard: return PlanBoarding(unit, *order, Planning::kStart);
    case OrderKind::kMeetPassenger: return PlanMeeting(unit, *order);
    case OrderKind::kUnload:
      StepLikeOrder(unit, *order);
      // The step's value is 1 on the first pass and 0 on the next, whatever number the order
      // carries.
      unit.currentStep.value = 1;
      return true;
    default: return true;
  }
}

bool ContinueUnitOrder(UnitLogicObject& unit) {
  UnitOrder* order = unit.orders.GetOrderQueueHead();
  if (order == nullptr) return false;
  switch (order->kind) {
    case OrderKind::kPatrolLeg:
    case OrderKind::kMove: return WalkTo(unit, *order, false);
    case OrderKind::kAttack: return PlanAttack(unit, *order, Planning::kContinue);
    case OrderKind::kMerge: return ContinueMerge(unit, *order);
    case OrderKind::kVisitSite:
    case OrderKind::kVisitShop: return PlanVisit(unit, *order, Planning::kContinue);
    case OrderKind::kBoard: return PlanBoarding(unit, *order, Planning::kContinue);
    case OrderKind::kMeetPassenger: return PlanMeeting(unit, *order);
    case OrderKind::kUnload:
      // Lets the order end: the step is carried out once more with 0, and at the next test
      // IsUnitOrderDone finds a value below 1.
      order->value = 0;
      unit.currentStep.value = 0;
      return true;
    // The other kinds, such as building and casting, keep the step written at their start. It is
    // carried out again after each animation until IsUnitOrderDone ends the order.
    default: return true;
  }
}

}  // namespace kv
