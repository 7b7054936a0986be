// A hero or a general wins over the hostile buildings around it by standing among them a while.
#include "world/units/unit_conversion.h"

#include <vector>

#include "battle/battle_state.h"
#include "battleview/game_view_overlays.h"
#include "core/game_clock.h"
#include "core/text/game_text.h"
#include "sprites/object_grid.h"
#include "sprites/objects/building_map_object.h"
#include "world/buildings/building.h"
#include "world/objects/feedback.h"
#include "world/orders/group_orders.h"
#include "world/orders/order_planning.h"
#include "world/orders/order_processing.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Starts a conversion of hostile buildings and lists those that a running one covers. Starting
// either appends an order without any search, or finds the buildings in range, sets the unit's
// conversion timer and queues a convert order with the same end time. Both public functions use
// one search from the unit's present cell, so the list can change if the unit or the buildings
// around it do.
constexpr TextId kNothingToConvert{65};
constexpr int kNothingToConvertBanner = 7;  // As long as the other notices of the battle.
constexpr int kComputerExtraRange = 3;
constexpr int kSecondsForEachNonMine = 10;

void TellNothingInReach(const UnitLogicObject& unit) {
  if (!IsLocalPlayer(unit.GetObjectOwner()) || !HasGameViewOverlays()) return;
  TheGameViewOverlays().SetOverlayMessageText(GetGameString(kNothingToConvert));
  TheGameViewOverlays().ShowOverlayMessage(BannerKind::kCentredShort, kNothingToConvertBanner,
                                           /*colour=*/-1);
}

std::vector<BuildingLogicObject*> FindBuildingsToConvert(const UnitLogicObject& unit, int range) {
  std::vector<BuildingLogicObject*> found;
  if (!HasObjectGrid()) return found;
  for (BuildingMapObject* picture : TheObjectGrid().FindEnemyBuildingsInRadius(
           unit.GetObjectCell(), range, unit.GetObjectOwner(), kMaxConvertedTogether,
           BuildingSearch::kConvertible)) {
    if (BuildingLogicObject* building = AsBuilding(picture->logic)) found.push_back(building);
  }
  return found;
}

}  // namespace

bool StartUnitConversion(UnitLogicObject& unit, QueueMode queueMode) {
  OrderQueue& orders = unit.orders;
  // With nothing to wait behind, an append becomes a replace and the conversion starts at once.
  if (orders.IsEmpty()) queueMode = QueueMode::kReplace;
  std::optional<ConversionValues> values = GetUnitConversionValues(unit);
  if (!values) return false;
  if (IsComputerPlayer(unit.GetObjectOwner())) values->range += kComputerExtraRange;

  if (queueMode == QueueMode::kAppend) {
    // The order carries no range or end time, since neither the buildings nor the clock have been
    // looked at yet.
    orders.AppendOrder({.kind = OrderKind::kConvertWhenReached});
    return true;
  }
  if (queueMode == QueueMode::kReplace && unit.IsObjectStowed()) return false;
  // A conversion at the head of the queue keeps its timer: asking again with a replace succeeds
  // without starting it afresh.
  if (orders.StartsWith(OrderKind::kConvert)) return queueMode == QueueMode::kReplace;

  const std::vector<BuildingLogicObject*> buildings = FindBuildingsToConvert(unit, values->range);
  if (buildings.empty()) {
    TellNothingInReach(unit);
    return false;
  }
  int seconds = values->seconds;
  if (IsLocalPlayer(unit.GetObjectOwner())) {
    AddGroupOrder(unit, buildings, values->range);
    for (const BuildingLogicObject* building : buildings) {
      // Two buildings whose codes lack an R in second place lengthen the default 45 seconds to 65.
      if (building->GetObjectCode()[1] != 'R') seconds += kSecondsForEachNonMine;
    }
  }

  const int now = GetGameClock();
  // The cell holds no place here but the range and the seconds. The clock counts milliseconds, so
  // 65 seconds put the end at now + 65000.
  UnitOrder convert{
      .kind = OrderKind::kConvert, .cell = {values->range, seconds}, .value = now + 1000 * seconds};
  unit.conversion = {.running = true, .radius = values->range, .end = convert.value, .start = now};
  HushUnit(unit);
  if (queueMode == QueueMode::kReplace) {
    // The old head has to be ended while it is still in the queue, so this comes before the
    // clearing.
    EndUnitOrder(unit, orders.GetOrderQueueHead());
    orders.ClearOrderQueue();
    orders.AppendOrder(std::move(convert));
    if (unit.IsObjectIdle()) ProcessUnitOrders(unit);
  } else {
    orders.PushOrderFront(std::move(convert));
    ProcessUnitOrders(unit);
  }
  NotifyPanelOfChange(unit);
  return true;
}

std::vector<BuildingLogicObject*> GetBuildingsBeingConverted(const UnitLogicObject& unit) {
  if (!unit.conversion.running || !unit.HasDisplayObject()) return {};
  return FindBuildingsToConvert(unit, unit.conversion.radius);
}

}  // namespace kv
