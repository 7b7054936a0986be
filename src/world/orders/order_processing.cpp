// A unit's orders become steps here, one at a time, whenever it is idle or an animation has ended.
#include "world/orders/order_processing.h"

#include "net/authority.h"
#include "net/object_sync.h"
#include "sprites/objects/unit_map_object.h"
#include "world/events/sounds.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_planning.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_footprint.h"

namespace kv {
namespace {

void BecomeIdle(UnitLogicObject& unit) {
  if (!unit.IsDying()) unit.SetObjectState(ObjectState::kReady);
}

constexpr bool NeedsTarget(OrderKind kind) {
  return kind == OrderKind::kAttack || kind == OrderKind::kBoard || kind == OrderKind::kVisitSite ||
         kind == OrderKind::kVisitShop;
}

enum class Retired { kDropped, kRotated, kConversionBegun };

// The head order has ended, well or not. A patrol leg goes to the back to be walked again; any
// other order leaves the queue, and one to convert on arrival starts converting.
Retired RetireHeadOrder(UnitLogicObject& unit) {
  OrderQueue& orders = unit.orders;
  UnitOrder* head = orders.GetOrderQueueHead();
  HushUnit(unit);
  EndUnitOrder(unit, head);
  if (head->kind == OrderKind::kPatrolLeg) {
    // Its path is planned afresh from wherever the unit is when the leg comes round again.
    head->path.reset();
    orders.RotateOrderQueue();
    return Retired::kRotated;
  }
  const bool convertNow = head->kind == OrderKind::kConvertWhenReached;
  orders.PopOrder();
  if (convertNow && StartUnitConversion(unit, QueueMode::kInFront)) {
    return Retired::kConversionBegun;
  }
  return Retired::kDropped;
}

// The step that the planner has written is carried out. The unit is busy from before, so that an
// errand that is refused, and whose order ends at once, leaves it as the next order does; a visit
// leaves it idle.
void BeginStep(UnitLogicObject& unit) {
  if (!unit.IsDying()) unit.SetObjectState(ObjectState::kBusy);
  ExecuteUnitStep(unit);
  unit.orders.SetOrderQueueChanged(false);
}

// Plays the action that another machine sent meanwhile, if any.
bool PlayNextRemoteAction(UnitLogicObject& unit) {
  ActionSlots& actions = unit.actions;
  if (actions.next.kind == PendingActionKind::kNone) {
    actions.current = actions.next = {};
    unit.SetUnitRemoteActionFlag(false);
    return true;
  }
  actions.current = actions.next;
  actions.next = {};
  const PendingAction& action = actions.current;
  UnitMapObject& picture = unit.GetUnitMapObject();
  switch (action.kind) {
    case PendingActionKind::kStep: picture.StepUnitMovement(action.cell, action.speed); break;
    case PendingActionKind::kAttack:
      if (picture.tile != action.cell) {
        ClearUnitFootprint(unit);
        picture.SetDisplayTile(action.cell);
        unit.MarkFootprint();
      }
      picture.StartUnitAttackAnimation(action.facing, action.speed);
      break;
    case PendingActionKind::kStrike: picture.PlayUnitStrikeAnimation(); break;
    case PendingActionKind::kNone: break;
  }
  unit.SetUnitRemoteActionFlag(true);
  return false;
}

// A walk has ended where the unit now stands; the other machines hear of it once more.
bool StandsAfter(const UnitLogicObject& unit, SpriteAction endedAction) {
  if (endedAction == SpriteAction::kWalk) ReportUnitAtRest(unit);
  return true;
}

}  // namespace

void HushUnit(UnitLogicObject& unit) {
  if (unit.HasDisplayObject()) StopUnitSounds(unit.GetDisplayObject());
}

bool ProcessUnitOrders(UnitLogicObject& unit) {
  OrderQueue& orders = unit.orders;
  // A patrol whose every leg is done or cannot be walked would go round for ever: after one turn
  // of the queue the unit stands still, and keeps its legs.
  int patrolTurns = 0;
  while (UnitOrder* head = orders.GetOrderQueueHead()) {
    if (patrolTurns >= orders.Count()) break;
    head->path.reset();
    unit.currentPath.reset();
    if (NeedsTarget(head->kind) && head->target == nullptr && head->targetId != kNoObject) {
      head->target = FindObjectById(head->targetId);
    }
    if (!IsUnitOrderDone(unit, *head) && PlanUnitOrder(unit)) {
      BeginStep(unit);
      return true;
    }
    switch (RetireHeadOrder(unit)) {
      case Retired::kConversionBegun: return true;
      case Retired::kRotated: ++patrolTurns; break;
      case Retired::kDropped: patrolTurns = 0; break;
    }
  }
  BecomeIdle(unit);
  return false;
}

bool StepUnitOrders(UnitLogicObject& unit, SpriteAction endedAction) {
  if (!IsUnitRunHere(unit)) return PlayNextRemoteAction(unit);

  OrderQueue& orders = unit.orders;
  UnitOrder* head = orders.GetOrderQueueHead();
  if (head == nullptr) {
    BecomeIdle(unit);
    return StandsAfter(unit, endedAction);
  }
  if (endedAction == SpriteAction::kDeath) return true;
  if (orders.IsOrderQueueChanged()) {
    ProcessUnitOrders(unit);
    return false;
  }
  if (IsUnitOrderDone(unit, *head)) {
    if (RetireHeadOrder(unit) == Retired::kConversionBegun) return false;
    return !ProcessUnitOrders(unit) && StandsAfter(unit, endedAction);
  }

  // Whoever is being chased may have moved on.
  if ((head->kind == OrderKind::kAttack && head->path) || head->kind == OrderKind::kBoard) {
    RetargetOrderPath(unit, *head);
  }
  if (orders.Count() > 1 && unit.GetObjectCode() == "ASFP"_cc) {
    UnitOrder& second = *std::next(orders.begin());
    if (second.kind == OrderKind::kMeetPassenger) RetargetOrderPath(unit, second);
  }
  if (ContinueUnitOrder(unit)) {
    ExecuteUnitStep(unit);
    return false;
  }
  if (RetireHeadOrder(unit) == Retired::kConversionBegun) return false;
  return !ProcessUnitOrders(unit) && StandsAfter(unit, endedAction);
}

void StartUnitWait(UnitLogicObject& unit, int passes) {
  unit.wait.waiting = true;
  if (!unit.IsDying()) unit.SetObjectState(ObjectState::kBusy);
  if (unit.HasDisplayObject()) unit.GetDisplayObject().StopAnimation();
  TheObjectManager().AddWaitingUnit(unit);
  unit.wait.counter = passes == -1 ? kShortWait : passes;
  unit.currentStep.kind = OrderKind::kWait;
  HushUnit(unit);
}

void EndUnitWait(UnitLogicObject& unit, AfterWait after) {
  TheObjectManager().RemoveWaitingUnit(unit);
  unit.wait.waiting = false;
  unit.wait.counter = -1;
  if (unit.IsDying()) return;
  if (after == AfterWait::kTakeStep) {
    if (unit.HasDisplayObject()) {
      RequestUnitVoiceEvent(unit.GetDisplayObject(), UnitSoundEventKind::kMovement);
    }
    StepUnitOrders(unit, SpriteAction::kStand);
  } else {
    unit.SetObjectState(ObjectState::kReady);
  }
}

}  // namespace kv
