// Requests that carry an id wait here for the next logic tick.

#include <algorithm>
#include <map>
#include <ranges>
#include <utility>
#include <vector>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "core/system/process_state.h"
#include "core/tiles.h"
#include "data/types/type_tables.h"
#include "heroes/hero_rows.h"
#include "net/authority.h"
#include "net/creation.h"
#include "net/messages/creation.h"
#include "net/send.h"
#include "net/unit_arrival.h"
#include "scenario/statistics.h"
#include "sprites/objects/building_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_pools.h"
#include "world/objects/world_counters.h"
#include "world/paths/path_grid.h"
#include "world/paths/placement.h"
#include "world/units/experience.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Requests are pushed at the back and worked from the back, so the newest goes first.
using BuildingCreationQueue = std::vector<BuildingCreationRequest>;
using UnitCreationQueue = std::vector<UnitCreationRequest>;

struct CreationQueues {
  BuildingCreationQueue buildings;
  UnitCreationQueue units;
  std::map<ObjectId, Cell> heldSteps;  // Of units not yet heard of, by id.
};

CreationQueues queues;

// The host's side of a request without an id: it is sent on to everybody with the owner's next id,
// or dropped when the owner has none left.
void HostAssignUnitRequestId(UnitCreationRequest request) {
  const auto lock = LockObjectCreation();
  request.id = TheObjectManager().AllocateObjectId(request.owner);
  if (request.id != kNoObject) SendGameMessage(request);
}

// A building is also dropped when it does not fit where it was asked for.
void HostAssignBuildingRequestId(BuildingCreationRequest request) {
  const auto lock = LockObjectCreation();
  if (!CanPlaceObjectAt(request.code, WorldPixelToTile(request.position))) return;
  request.id = TheObjectManager().AllocateObjectId(request.owner);
  if (request.id != kNoObject) SendGameMessage(request);
}

void CreateQueuedBuilding(const BuildingCreationRequest& request) {
  if (GetBuildingType(request.code) == nullptr) return;
  auto* picture = AllocBuildingDisplayObject(
      {request.code, SpriteAction{request.action}, request.row, request.frame});
  if (picture == nullptr) return;
  auto* building = AllocBuildingLogicObject(request.record, request.owner, *picture, request.id);
  if (building == nullptr) return ReleaseDisplayObject(*picture);

  picture->Place(request.position, building);
  building->AddToOwnerList();
  if (!IsResourceBuilding(*building)) {
    RecordBuildingEvent(request.record.typeIndex, BuildingEvent::kGained, request.record.owner);
  }
  if (request.code == kDiseaseBuilding) AddDiseaseBuildings(1);
}

void AdoptHero(UnitLogicObject& hero, PlayerId owner) {
  SetHeroUnit(owner, &hero);
  EditPlayerHeroRow(owner).unit = hero.GetObjectId();
  SyncHeroToPlayerTable(nullptr, owner);  // Works out the mana's maximum, and keeps within it.
}

void CreateQueuedUnit(const UnitCreationRequest& request) {
  const std::optional<Cell> cell =
      FindSpotForUnit(request.code, WorldPixelToTile(request.position));
  if (!cell) return;
  UnitLogicObject* unit = PlaceNewUnit(request, *cell);
  if (unit == nullptr) return;

  const UnitRecord& record = request.record;
  if (record.isHero) {
    AdoptHero(*unit, request.owner);
  } else {
    if (!request.broughtAlong) RecordUnitEvent(record.typeIndex, UnitEvent::kCreated, record.owner);
    AddUnitExperience(*unit, std::max(0, request.experienceBonus));
  }
  AddCommandBonusOf(request.code, request.owner);
}

// A trigger that a creation sets off may ask for more, which then waits for the next tick.
template <class Request>
void CreateNewestFirst(std::vector<Request>& queue, void (*create)(const Request&)) {
  const std::vector<Request> requests = std::exchange(queue, {});
  for (const Request& request : requests | std::views::reverse) {
    if (FindObjectById(request.id) == nullptr) create(request);
  }
}

}  // namespace

void HandleCreateUnitRequest(const UnitCreationRequest& request) {
  if (request.id != kNoObject) {
    queues.units.push_back(request);
    if (const std::optional<Cell> held = TakeHeldStep(request.id)) {
      queues.units.back().position = TileToWorldPixelCentre(*held);
    }
  } else if (IsSessionHost()) {
    HostAssignUnitRequestId(request);
  }
}

void HandleCreateBuildingRequest(const BuildingCreationRequest& request) {
  if (request.id != kNoObject) {
    queues.buildings.push_back(request);
  } else if (IsSessionHost()) {
    HostAssignBuildingRequestId(request);
  }
}

void ProcessCreationQueues() {
  if (queues.buildings.empty() && queues.units.empty()) return;
  CreateNewestFirst(queues.buildings, CreateQueuedBuilding);
  CreateNewestFirst(queues.units, CreateQueuedUnit);
  if (HasMapView()) TheMapView().InvalidateMapView();
}

bool MoveQueuedUnit(ObjectId unit, Cell cell) {
  // The newest request is the one that will be created.
  const auto queued =
      std::ranges::find(queues.units | std::views::reverse, unit, &UnitCreationRequest::id);
  if (queued == (queues.units | std::views::reverse).end()) return false;
  queued->position = TileToWorldPixelCentre(cell);
  return true;
}

void HoldStepOfUnknownUnit(ObjectId unit, Cell cell) {
  if (!HasObjectManager() || TheObjectManager().IsObjectIdUsed(unit)) return;
  queues.heldSteps[unit] = cell;
}

std::optional<Cell> TakeHeldStep(ObjectId unit) {
  const auto held = queues.heldSteps.find(unit);
  if (held == queues.heldSteps.end()) return std::nullopt;
  const Cell cell = held->second;
  queues.heldSteps.erase(held);
  return cell;
}

void BlockPendingPlacementCells() {
  constexpr Size kHeldCells{12, 8};
  for (const BuildingCreationRequest& request : queues.buildings) {
    const Cell cell = WorldPixelToTile(request.position);
    ThePathGrid().MarkPathCellsBlocked(
        {cell.x - kHeldCells.width / 2, cell.y, kHeldCells.width, kHeldCells.height});
  }
}

void ClearCreationQueues() { queues = {}; }

}  // namespace kv
