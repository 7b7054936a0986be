// How orders get into a unit's queue: a move, an attack, a patrol, a visit, a spell.
#include "world/orders/order_intake.h"

#include <memory>
#include <vector>

#include "battle/battle_state.h"
#include "data/types/army_type.h"
#include "world/buildings/building.h"
#include "world/events/sounds.h"
#include "world/orders/order_planning.h"
#include "world/orders/order_processing.h"
#include "world/orders/reactions.h"
#include "world/paths/path_request.h"
#include "world/units/unit.h"

namespace kv {
namespace {

bool StandsOn(const UnitLogicObject& unit, Cell cell) { return unit.GetObjectCell() == cell; }

// Terror turns a player's order into one that any automatic order may replace.
OrderOptions UnderConditions(const UnitLogicObject& unit, OrderOptions options) {
  // An order that is automatic already keeps the mode it came with.
  if (unit.record.conditions == UnitConditions(UnitCondition::kTerror) && !options.automatic) {
    options.mode = OrderMode::kReplaceable;
    options.automatic = true;
  }
  return options;
}

// An automatic move to the same cell does not count as the same, so a player's order still takes
// its place. A null order, from an empty queue, matches nothing.
bool IsSameMove(const UnitOrder* order, const UnitOrder& move) {
  return order != nullptr && order->kind == OrderKind::kMove && order->cell == move.cell &&
         order->speed == move.speed && !order->automatic && order->mode == move.mode;
}

void StartIfIdle(UnitLogicObject& unit) {
  if (unit.IsObjectIdle()) ProcessUnitOrders(unit);
}

// A unit without orders takes the new one, whoever gives it.
bool TakeAsOnlyOrder(UnitLogicObject& unit, UnitOrder& order) {
  // The order is moved from only when the answer is true. Callers rely on this and go on using it
  // after false.
  if (!unit.orders.IsEmpty()) return false;
  HushUnit(unit);
  unit.orders.AppendOrder(std::move(order));
  StartIfIdle(unit);
  return true;
}

void EndWaitWithStep(UnitLogicObject& unit) {
  if (unit.wait.waiting) EndUnitWait(unit, AfterWait::kTakeStep);
}

// Ends what the unit was doing, and leaves the queue with only the new order.
void ReplaceOrders(UnitLogicObject& unit, UnitOrder order) {
  HushUnit(unit);
  // The head is ended while it is still in the queue; once the queue is cleared the pointer no
  // longer refers to an order.
  EndUnitOrder(unit, unit.orders.GetOrderQueueHead());
  unit.orders.ClearOrderQueue();
  unit.orders.AppendOrder(std::move(order));
}

// An order that the game gives by itself yields to one that may not be interrupted.
bool TakeAutomaticOrder(UnitLogicObject& unit, UnitOrder order, bool alreadyThere) {
  OrderQueue& orders = unit.orders;
  // The head is read without a null test, so the queue must not be empty. Both callers make sure
  // of it by trying TakeAsOnlyOrder first.
  switch (orders.GetOrderQueueHead()->mode) {
    case OrderMode::kFirm: return false;
    // The old order stays behind the new one and comes up again after it. A unit already on the
    // goal cell gets nothing new, and the order still counts as taken.
    case OrderMode::kInterruptible:
      if (!alreadyThere) {
        HushUnit(unit);
        orders.PushOrderFront(std::move(order));
      }
      return true;
    case OrderMode::kReplaceable:
      HushUnit(unit);
      EndUnitOrder(unit, orders.GetOrderQueueHead());
      // Only the head is given up; the orders behind it stay in the queue.
      orders.PopOrder();
      if (!alreadyThere) orders.PushOrderFront(std::move(order));
      return true;
  }
  return true;
}

bool CanStrikeAt(const ArmyType& type, const LogicObjectBase& target) {
  const UnitLogicObject* unit = AsUnit(&target);
  // Anything that is not a unit passes this test, whatever the attacker's targets are.
  if (unit == nullptr) return true;
  const MovementKind movement = unit->GetType().movement;
  if (type.targets == AttackTargets::kGround) return movement != MovementKind::kFlying;
  if (type.targets == AttackTargets::kAir) {
    return movement != MovementKind::kGround && movement != MovementKind::kWater;
  }
  return true;
}

}  // namespace

bool IssueUnitOrder(UnitLogicObject& unit, Cell goal, const OrderOptions& given) {
  const OrderOptions options = UnderConditions(unit, given);
  UnitOrder move{.kind = OrderKind::kMove,
                 .cell = goal,
                 .mode = options.mode,
                 .automatic = options.automatic,
                 .speed = options.speed};
  if (TakeAsOnlyOrder(unit, move)) return true;
  OrderQueue& orders = unit.orders;
  // An automatic order ignores the queue mode; the mode of the current head decides. A player's
  // order to a terrified unit comes this way too.
  if (options.automatic) {
    if (!TakeAutomaticOrder(unit, std::move(move), StandsOn(unit, goal))) return false;
  } else {
    switch (options.queueMode) {
      case QueueMode::kReplace:
        // Repeating the present move lets the unit walk on without a restart and only drops what
        // was queued after it.
        if (IsSameMove(orders.GetOrderQueueHead(), move)) {
          orders.ClearOrdersAfterFirst();
        } else {
          // Read before the replacement, since the attack is no longer at the head afterwards.
          const bool wasAttacking = orders.StartsWith(OrderKind::kAttack);
          ReplaceOrders(unit, std::move(move));
          ClearAutoTarget(unit);
          if (wasAttacking && !unit.IsDying()) unit.SetObjectState(ObjectState::kReady);
        }
        break;
      case QueueMode::kInFront:
        if (!IsSameMove(orders.GetOrderQueueHead(), move)) {
          HushUnit(unit);
          orders.PushOrderFront(std::move(move));
          ClearAutoTarget(unit);
        }
        break;
      case QueueMode::kAppend:
        // Compared with the tail, so the same move given twice in a row is queued once.
        if (!IsSameMove(orders.GetOrderQueueTail(), move)) orders.AppendOrder(std::move(move));
        break;
    }
  }
  EndWaitWithStep(unit);
  StartIfIdle(unit);
  return true;
}

bool IssueUnitTargetOrder(UnitLogicObject& unit, LogicObjectBase& target,
                          const OrderOptions& options) {
  const ArmyType& type = unit.GetType();
  // This and the next returns of true mean that the order was dealt with, though nothing was
  // queued. False comes only from an automatic order that a firm one holds off.
  if (type.targets == AttackTargets::kNone) return true;
  if (!CanStrikeAt(type, target)) return true;
  if (target.GetKind() != ObjectKind::kUnit && target.GetKind() != ObjectKind::kBuilding) {
    return true;
  }
  if (unit.record.conditions == UnitConditions(UnitCondition::kTerror)) {
    // A terrified unit does not attack; the target becomes the thing it retreats from.
    OrderUnitRetreat(unit, target);
    return true;
  }
  if (&target == &unit) return true;

  UnitOrder attack{.kind = OrderKind::kAttack,
                   .targetId = target.GetObjectId(),
                   .targetOwner = target.GetObjectOwner(),
                   .target = &target,
                   .mode = options.mode,
                   .automatic = options.automatic,
                   .speed = options.speed};
  if (TakeAsOnlyOrder(unit, attack)) return true;
  OrderQueue& orders = unit.orders;
  if (!options.automatic) {
    switch (options.queueMode) {
      case QueueMode::kReplace:
        ReplaceOrders(unit, std::move(attack));
        EndWaitWithStep(unit);
        ClearAutoTarget(unit);
        break;
      case QueueMode::kInFront:
        HushUnit(unit);
        orders.PushOrderFront(std::move(attack));
        EndWaitWithStep(unit);
        ClearAutoTarget(unit);
        break;
      // An appended attack leaves a wait running, unlike an appended move.
      case QueueMode::kAppend: orders.AppendOrder(std::move(attack)); break;
    }
  } else {
    // An attack has no goal cell on which the unit could already stand, hence false.
    if (!TakeAutomaticOrder(unit, std::move(attack), false)) return false;
    EndWaitWithStep(unit);
  }
  StartIfIdle(unit);
  return true;
}

bool SetUnitPatrolRoute(UnitLogicObject& unit, std::span<const Cell> cells) {
  if (cells.empty()) return false;
  std::vector<UnitOrder> legs;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // The first leg starts from the last cell, which closes the round: cells A, B, C give the legs
    // C to A, A to B and B to C.
    const Cell from = cells[i == 0 ? cells.size() - 1 : i - 1];
    auto path = std::make_shared<PathRequest>(unit);
    // All legs are planned before the unit is touched, so one that cannot be planned leaves its
    // present orders as they were.
    if (!path->PlanUnitPath(from, cells[i])) return false;
    legs.push_back({.kind = OrderKind::kPatrolLeg,
                    .cell = cells[i],
                    .secondCell = from,
                    .mode = OrderMode::kInterruptible,
                    .path = std::move(path)});
  }
  // The unit is left idle, not stepping on, because its old orders are about to be cleared;
  // StartIfIdle sets the new route going.
  if (unit.wait.waiting) EndUnitWait(unit, AfterWait::kStayIdle);
  if (!unit.orders.IsEmpty()) {
    HushUnit(unit);
    EndUnitOrder(unit, unit.orders.GetOrderQueueHead());
  }
  unit.orders.ClearOrderQueue();
  for (UnitOrder& leg : legs) unit.orders.AppendOrder(std::move(leg));
  StartIfIdle(unit);
  return true;
}

namespace {

// `visited` is the hero's own flag for this kind of place, passed by reference so that sites and
// shops share the code.
bool OrderHeroVisit(UnitLogicObject& hero, BuildingLogicObject& place, QueueMode queueMode,
                    OrderKind kind, bool& visited) {
  if (!hero.IsHero()) return false;
  OrderQueue& orders = hero.orders;
  // Turned into a replacement so that the visit is started at once; the append branch does not
  // start anything.
  if (orders.IsEmpty()) queueMode = QueueMode::kReplace;
  if (const UnitOrder* head = orders.GetOrderQueueHead();
      head != nullptr && head->kind == kind && head->target == &place) {
    return true;
  }
  // Cleared only after the repeat test, so that giving the same order again does not wipe the
  // result of a visit in progress.
  visited = false;
  const Cell cell = place.GetObjectCell();
  UnitOrder visit{.kind = kind,
                  .cell = cell,
                  .targetId = place.GetObjectId(),
                  .targetOwner = place.GetObjectOwner(),
                  .target = &place};
  switch (queueMode) {
    case QueueMode::kReplace:
      ReplaceOrders(hero, std::move(visit));
      StartIfIdle(hero);
      break;
    case QueueMode::kAppend: orders.AppendOrder(std::move(visit)); break;
    case QueueMode::kInFront:
      // The walk there comes first.
      orders.PushOrderFront(std::move(visit));
      IssueUnitOrder(hero, cell, {.queueMode = QueueMode::kInFront});
      break;
  }
  return true;
}

}  // namespace

bool OrderHeroVisitSite(UnitLogicObject& hero, BuildingLogicObject& site, QueueMode queueMode) {
  return OrderHeroVisit(hero, site, queueMode, OrderKind::kVisitSite, hero.siteVisited);
}

bool OrderHeroVisitShop(UnitLogicObject& hero, BuildingLogicObject& shop, QueueMode queueMode) {
  return OrderHeroVisit(hero, shop, queueMode, OrderKind::kVisitShop, hero.shopVisited);
}

bool OrderUnitCastSpell(UnitLogicObject& unit, SpellId spell, int level,
                        const SpellTarget& target) {
  // Casting is a thing seen on the field: a unit that is stowed, or has no picture there, cannot.
  if (unit.IsObjectStowed() || !unit.HasDisplayObject()) return false;
  OrderQueue& orders = unit.orders;
  // Only the spell is compared. Asking again for the one at the head changes nothing, and the
  // level and target already stored stay.
  if (const UnitOrder* head = orders.GetOrderQueueHead();
      head != nullptr && head->kind == OrderKind::kCast && head->value == ToIndex(spell)) {
    return true;
  }
  if (IsLocalPlayer(unit.GetObjectOwner())) PlayLocalHeroVoice(HeroVoiceLine::kCastingSpell);
  // Must be filled in before the order is processed, because the queued order carries only the
  // index of the spell.
  unit.cast = {
      .casting = true, .notStarted = true, .spell = spell, .level = level, .target = target};
  HushUnit(unit);
  // A conversion is ended and removed, so it does not resume after the spell. Any other order
  // stays in the queue behind the cast.
  if (const UnitOrder* head = orders.GetOrderQueueHead();
      head != nullptr && head->kind == OrderKind::kConvert) {
    EndUnitOrder(unit, head);
    orders.RemoveOrder(head);
  }
  orders.PushOrderFront({.kind = OrderKind::kCast, .value = ToIndex(spell)});
  // Processed at once, whether or not the unit is idle.
  ProcessUnitOrders(unit);
  return true;
}

// Leaves the queue empty and starts nothing; the caller supplies what comes next. A wait is not
// ended here, so the unit may still be waiting afterwards.
void DropUnitOrders(UnitLogicObject& unit) {
  HushUnit(unit);
  EndUnitOrder(unit, unit.orders.GetOrderQueueHead());
  unit.orders.ClearOrderQueue();
}

}  // namespace kv
