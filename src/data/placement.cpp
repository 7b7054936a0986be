#include "data/placement.h"

#include <algorithm>

#include "battle/panel/command_panel.h"
#include "world/buildings/building.h"
#include "world/buildings/production.h"
#include "world/objects/object_manager.h"
#include "world/paths/path_grid.h"
#include "world/paths/placement.h"

namespace kv {

std::optional<Cell> FindFreeMapSpot(Cell near, MovementKind movement, int size) {
  if (!HasPathGrid()) return std::nullopt;
  const CellRect map = ThePathGrid().GetBounds();
  const Cell from{std::clamp(near.x, map.x, map.x + map.width - 1),
                  std::clamp(near.y, map.y, map.y + map.height - 1)};
  return FindFreeCellNear(from, {.mover = {.kind = movement, .size = std::max(size, 1)}});
}

void QueueBuildingProduction(PlayerId owner, ObjectId id, FourCc code) {
  if (!HasObjectManager()) return;
  BuildingLogicObject* building = AsBuilding(TheObjectManager().FindObjectById(id));
  if (building == nullptr) return;
  const UnitOrder request{.kind = OrderKind::kProduce, .targetOwner = owner, .code = code};
  // A building that waits for its price is still busy.
  if (!building->record.production.code) {
    if (StartBuildingProduction(*building, code)) return;
    // Waiting for the price: the request heads the queue, where the wait looks for it, or it
    // would be forgotten.
    if (building->record.production.code == ProductionState::kAwaitingPayment) {
      building->productionQueue.PushOrderFront(request);
    }
    return;
  }
  building->productionQueue.AppendOrder(request);
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kBuildingChanged, owner, id);
}

}  // namespace kv
