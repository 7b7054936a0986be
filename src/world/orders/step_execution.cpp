// The unit's current step carried out, and the tidying up when an order ends.
#include <algorithm>
#include <cstdlib>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "data/directions.h"
#include "data/items/shops.h"
#include "data/quests/quests.h"
#include "data/types/type_tables.h"
#include "net/messages/combat.h"
#include "net/messages/creation.h"
#include "net/send.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/cell_geometry.h"
#include "world/events/sounds.h"
#include "world/objects/feedback.h"
#include "world/objects/object_manager.h"
#include "world/orders/errands.h"
#include "world/orders/group_orders.h"
#include "world/orders/order_planning.h"
#include "world/orders/order_processing.h"
#include "world/paths/path_request.h"
#include "world/units/carrying.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

constexpr FourCc kMergedCode = "AEAX"_cc;
constexpr FourCc kMergeArrival = "EZ13"_cc;

// Where a blow is aimed: a building's middle row.
Cell AimCell(const LogicObjectBase& target) {
  Cell cell = target.GetObjectCell();
  if (const BuildingLogicObject* building = AsBuilding(&target)) {
    if (const BuildingType* type = GetBuildingType(building->GetObjectCode())) {
      cell.y += (type->footprint.height - 1) / 2;
    }
  }
  return cell;
}

// Ships fire their broadsides: of the four sideways facings, the one nearest to where they face.
int BroadsideFacing(int facing, int current) {
  int best = facing;
  int bestTurn = kDirectionCount;
  for (int offset : {-2, 2, -6, 6}) {
    const int candidate = ((facing + offset) % kDirectionCount + kDirectionCount) % kDirectionCount;
    const int turn = std::abs(candidate - current);
    const int shortest = std::min(turn, kDirectionCount - turn);
    if (shortest < bestTurn) {
      best = candidate;
      bestTurn = shortest;
    }
  }
  return best;
}

bool Strike(UnitLogicObject& unit) {
  LogicObjectBase* target = unit.currentStep.target;
  if (target == nullptr) return false;
  UnitMapObject& picture = unit.GetUnitMapObject();
  int facing = ToIndex(GetDirectionBetween(unit.GetObjectCell(), AimCell(*target)));
  if (unit.GetObjectCode().IsAnyOf("ASWC"_cc, "ASFC"_cc, "ASFM"_cc, "ASWP"_cc, "ASFP"_cc,
                                   "ASWM"_cc)) {
    facing = BroadsideFacing(facing, picture.row);
  }
  picture.SendUnitAttackMessage(static_cast<Direction>(facing));
  RequestUnitVoiceEvent(picture, UnitSoundEventKind::kAttack);
  return true;
}

// An errand that refuses ends its order, and the unit goes on with the next; with none left it
// stands idle, or no later order would ever start it.
void EndRefusedErrand(UnitLogicObject& unit) {
  HushUnit(unit);
  EndUnitOrder(unit, &unit.currentStep);
  unit.orders.PopOrder();
  ProcessUnitOrders(unit);
}

// The leader asks the host to take the four out and to put one great creature in their place.
void SendMerge(UnitLogicObject& leader) {
  if (leader.merge.sent) return;
  for (ObjectId id : leader.merge.members) {
    const UnitLogicObject* member = FindUnitById(id);
    if (member == nullptr) continue;
    NotifyPanelOfChange(*member);
    SendGameMessage(RemoveRequest{.object = id,
                                  .owner = member->GetObjectOwner(),
                                  .quietly = true,
                                  .hostDecides = true,
                                  .lostToRetinue = true},
                    kToHost);
  }
  leader.merge.sent = true;
  SendGameMessage(CreateUnitMessage{.owner = leader.GetObjectOwner(),
                                    .code = kMergedCode,
                                    .cell = leader.orders.GetOrderQueueHead()
                                                ? leader.orders.GetOrderQueueHead()->cell
                                                : leader.GetObjectCell(),
                                    .arrivalEffect = kMergeArrival},
                  kToHost);
  if (IsLocalPlayer(leader.GetObjectOwner()) && HasCommandPanel()) {
    SetCommandPanelValue(GetSelectionKind());
  }
}

template <class Open>
void Visit(UnitLogicObject& hero, bool& visited, Open visit) {
  BuildingLogicObject* place = AsBuilding(hero.currentTarget);  // Ending the order forgets it.
  visited = true;
  HushUnit(hero);
  hero.SetObjectState(ObjectState::kReady);
  EndUnitOrder(hero, hero.orders.GetOrderQueueHead());
  hero.orders.PopOrder();
  if (place != nullptr) visit(hero, *place);
}

}  // namespace

bool ExecuteUnitStep(UnitLogicObject& unit) {
  if (unit.IsDying()) return false;
  unit.cast.notStarted = false;
  const UnitOrder& step = unit.currentStep;
  UnitMapObject& picture = unit.GetUnitMapObject();
  switch (step.kind) {
    case OrderKind::kIdle: HushUnit(unit); break;
    case OrderKind::kMove:
      picture.SendUnitMoveMessage(step.cell);
      if (TheOptions().footSteps && !IsCritterUnit(unit)) {
        RequestUnitVoiceEvent(picture, UnitSoundEventKind::kMovement);
      }
      break;
    case OrderKind::kConstruct:
      if (!ExecuteConstructOrder(unit, step.code, step.cell)) EndRefusedErrand(unit);
      break;
    case OrderKind::kAttack: return Strike(unit);
    case OrderKind::kConvert: picture.SendUnitStrikeMessage(); break;
    case OrderKind::kCast: picture.PlayUnitSpecialAnimation(); break;
    case OrderKind::kMerge: SendMerge(unit); break;
    case OrderKind::kVisitSite:
      Visit(unit, unit.siteVisited, [](UnitLogicObject& hero, BuildingLogicObject& site) {
        std::ignore = HeroVisitSite(hero, site);
      });
      break;
    case OrderKind::kVisitShop:
      // The shops are stocked a little into the battle: a hero who is there sooner waits at the
      // door, so that the visit is not spent on a shop with nothing to show.
      if (!AreShopsStocked()) {
        StartUnitWait(unit, -1);
        break;
      }
      Visit(unit, unit.shopVisited, OpenShopDialog);
      break;
    case OrderKind::kResumeConstruction:
      if (!ExecuteKind13Order(unit, step.targetId)) EndRefusedErrand(unit);
      break;
    case OrderKind::kWorkInMine:
      if (!ExecuteKind14Order(unit, step.targetId)) EndRefusedErrand(unit);
      break;
    case OrderKind::kBoard:
      if (!ExecuteKind15Order(unit, step.targetId)) EndRefusedErrand(unit);
      break;
    case OrderKind::kGarrison:
      if (!ExecuteKind18Order(unit, step.targetId)) EndRefusedErrand(unit);
      break;
    case OrderKind::kUnload: std::ignore = OrderUnitUnload(unit, false); break;
    default: break;
  }
  return true;
}

void EndUnitOrder(UnitLogicObject& unit, const UnitOrder* order) {
  if (order == nullptr) return;
  switch (order->kind) {
    case OrderKind::kWait: TheObjectManager().RemoveWaitingUnit(unit); break;
    case OrderKind::kPatrolLeg:
    case OrderKind::kMove: unit.currentPath.reset(); break;
    case OrderKind::kAttack:
    case OrderKind::kVisitSite:
    case OrderKind::kVisitShop:
      unit.currentTarget = nullptr;
      unit.currentPath.reset();
      break;
    case OrderKind::kConvert: {
      bool changed = false;
      // Only a conversion that has run its time wins the buildings.
      if (IsUnitOrderDone(unit, *order)) {
        const PlayerId owner = unit.GetObjectOwner();
        EndGroupOrder(unit.GetObjectId(), owner);
        SendEnemyBuildingsNear(owner, unit.GetObjectCell(), order->GetConversionRadius());
        if (IsLocalPlayer(owner)) {
          RequestUnitVoiceEvent(unit.GetDisplayObject(), UnitSoundEventKind::kConversionDone);
          SetMinimapViewBox(unit.GetObjectCell());
        }
        changed = true;
      }
      if (unit.conversion.running) {
        unit.conversion.running = false;
        changed = true;
      }
      if (changed) NotifyPanelOfChange(unit);
      break;
    }
    default: break;
  }
}

void RetargetOrderPath(UnitLogicObject& unit, UnitOrder& order) {
  const LogicObjectBase* target = FindObjectById(order.targetId);
  if (target == nullptr) return;
  const Cell now = target->GetObjectCell();
  const int strayed = StepsBetween(order.secondCell, now);
  const int apart = StepsBetween(unit.GetObjectCell(), now);
  // The further off the target is, the further it may stray before the path follows it.
  if (apart / 8 >= strayed) return;
  order.secondCell = order.cell = now;
  if (std::shared_ptr<PathRequest> path = unit.currentPath.lock()) {
    path->ExtendPathTo(now);
    return;
  }
  // Nothing walked yet: a way from where the unit stands.
  auto path = std::make_shared<PathRequest>(unit, target);
  if (!path->PlanUnitPath(unit.GetObjectCell(), now)) return;
  order.path = path;
  unit.currentPath = path;
}

}  // namespace kv
