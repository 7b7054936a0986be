// A building's life after its creation: sites and their work, conjured buildings, upgrades,
// repairs and new owners. Every machine carries these out alike.

#include "net/handlers/buildings.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/component.h"
#include "core/game_clock.h"
#include "core/tiles.h"
#include "data/effects/effect_spawning.h"
#include "data/fresh_records.h"
#include "data/research/research.h"
#include "data/sides/side_resources.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "net/authority.h"
#include "net/object_sync.h"
#include "net/send.h"
#include "scenario/statistics.h"
#include "sprites/object_grid.h"
#include "sprites/objects/building_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/construction.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_pools.h"
#include "world/objects/world_counters.h"
#include "world/paths/placement.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr SpriteAction kConstructionAction{5};
constexpr int kUpgradeHitPoints = 100;
constexpr int kUpgradeSightMargin = 3;
constexpr int kUpgradedCrew = 2;
constexpr int kSiteDecayDelayMs = 250;
// A new site fades in from nothing, one level with each draw.
constexpr int kSiteFadeStart = 15;
constexpr int kSiteFadeStep = -1;

// Null when the id leads to no building; callers test for it before they go on.
BuildingLogicObject* FindKnownBuilding(ObjectId id) { return AsBuilding(FindKnownObject(id)); }

void TellPanel(const BuildingLogicObject& building) {
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kBuildingChanged, building.GetObjectOwner(),
                                building.GetObjectId());
}

// Two sites or conjured buildings are never put on one cell.
bool IsBuildingOnCell(Cell cell) {
  if (!HasObjectGrid()) return false;
  const MapObjectBase* found = TheObjectGrid().FindObjectAtTile(cell);
  return found != nullptr && found->kind == MapObjectKind::kBuilding;
}

// The new building, with both halves, not yet placed. Null when a pool is full or the id is taken.
BuildingLogicObject* TakeBuilding(ObjectId id, PlayerId owner, FourCc code, SpriteAction action,
                                  Cell cell) {
  // These checks come before anything is taken from a pool, so a refusal here leaves nothing to
  // give back. The picture is taken first because the logic object is made with it, and it goes
  // back if the second pool has nothing.
  if (FindObjectById(id) != nullptr || GetBuildingType(code) == nullptr) return nullptr;
  const BuildingRecord record = InitStructureFromType(owner, code);
  if (IsBuildingOnCell(cell)) return nullptr;
  BuildingMapObject* picture = AllocBuildingDisplayObject({code, action});
  if (picture == nullptr) return nullptr;
  BuildingLogicObject* building = AllocBuildingLogicObject(record, owner, *picture, id);
  if (building == nullptr) ReleaseDisplayObject(*picture);
  return building;
}

void GiveBack(BuildingLogicObject& building) {
  // The picture has to be fetched before the release, as it is reached through the logic object.
  MapObjectBase& picture = building.GetDisplayObject();
  ReleaseLogicObject(building);
  ReleaseDisplayObject(picture);
}

void PlaceOnCell(BuildingLogicObject& building, Cell cell) {
  MapObjectBase& picture = building.GetDisplayObject();
  picture.PlaceAtTileCentre(cell, &building);
  // On ground that is already revealed the picture must be made visible here. Without fog of war
  // the flag is left as it is.
  if (HasFogOfWar() && TheFogOfWar().IsFogTileRevealed(cell)) {
    picture.SetMapObjectVisibleFlag(true);
  }
}

// The listed effects are placed one row behind the building, all others one row in front.
int EffectRowOffset(FourCc effect) {
  const bool behind =
      effect.IsAnyOf("EZ18"_cc, "EZ14"_cc, "EZ08"_cc, "EZ35"_cc, "EZ34"_cc, "EZ40"_cc);
  return behind ? -1 : 1;
}

// Takes the message by value, because the id is filled in before it is sent again. The worker is
// ignored in the test for room, or it could block its own site. The second message carries an id,
// so the handler then builds the site instead of coming back here.
void HostAssignSiteId(ConstructionSiteMessage message) {
  const LogicObjectBase* worker = FindObjectById(message.worker);
  if (AsUnit(worker) == nullptr ||
      !CanPlaceObjectAt(message.code, message.cell, {.ignored = worker})) {
    return;
  }
  message.building = TheObjectManager().AllocateObjectId(message.owner);
  if (message.building != kNoObject) SendGameMessage(message);
}

void HostAssignBuildingSpawnId(BuildingSpawnMessage message) {
  if (!CanPlaceObjectAt(message.code, message.cell)) return;
  message.building = TheObjectManager().AllocateObjectId(message.owner);
  if (message.building != kNoObject) SendGameMessage(message);
}

}  // namespace

// Every machine grants the same research, so its bonuses and what it opens agree everywhere.
void GrantResearchFromRecord(const GrantResearchMessage& message) {
  GrantResearch(message.player, message.code, message.cell, message.building);
}

void HandleBuildingUpgradeMessage(const BuildingUpgradeMessage& message) {
  BuildingLogicObject* building = FindKnownBuilding(message.building);
  if (building == nullptr || !building->HasDisplayObject()) return;
  BuildingMapObject& picture = building->GetBuildingMapObject();
  // A repeated message finds the new code already in place and stops here, so the hit points and
  // the upgrade count are not raised twice.
  if (picture.code == message.newCode || !FindBuildingTypeIndex(message.newCode)) return;
  {
    // The lock covers the whole block, so the display does not meet a building whose type, list
    // entry and rows are only partly changed. It is taken only when there is a display system.
    std::optional<DisplayLock> lock;
    if (Component<DisplaySystem>::Exists()) lock.emplace();
    // Read before the type changes and compared afterwards: the crew is set only when the upgrade
    // itself brings the flag. A building that had it before keeps its garrison count.
    const bool hadRallyPoint = GetOwnBuildingCommandRaceFlag(*building);
    ++building->record.upgradeCount;
    ++building->record.typeIndex;
    picture.ChangeBuildingDisplayType(message.newCode);
    building->typeIndex = *FindBuildingTypeIndex(message.newCode);
    // The maximum and the present hit points rise by the same amount, so damage stays: 300 of 500
    // becomes 400 of 600.
    building->record.maxHitPoints += kUpgradeHitPoints;
    building->record.hitPoints += kUpgradeHitPoints;
    if (GetOwnBuildingCommandRaceFlag(*building) && !hadRallyPoint) {
      building->garrison.count = kUpgradedCrew;
    }
    building->RemoveFromOwnerList();
    building->AddToOwnerList();
    picture.RemoveFromWorldRows();
    picture.PlaceAtOwnTileCentre();
  }
  picture.InvalidateRect();
  if (HasFogOfWar()) {
    // The radius is read after the type has changed, so it is the new picture's. A radius of 8
    // with a sight bonus of 1 marks 8 + 1 + 3 = 12.
    TheFogOfWar().MarkFogAreaPending(
        picture.tile, picture.GetMapObjectLayoutRecord().radius +
                          GetPlayerSightBonus(building->GetObjectOwner()) + kUpgradeSightMargin);
  }
  RecordBuildingEvent(building->record.typeIndex, BuildingEvent::kUpgraded, message.owner);
  TellPanel(*building);
}

// Runs in two passes. A message without a building id is a request, which only the host answers by
// sending it again with an id; a message with an id makes the site on the machine that receives
// it.
void HandleConstructionSiteMessage(const ConstructionSiteMessage& message) {
  if (message.building == kNoObject) {
    if (IsSessionHost()) HostAssignSiteId(message);
    return;
  }
  UnitLogicObject* worker = AsUnit(FindObjectById(message.worker));
  BuildingLogicObject* site = TakeBuilding(message.building, message.owner, message.code,
                                           kConstructionAction, message.cell);
  if (site == nullptr) return;
  // Without its worker there is no site. The building has not been placed yet, so returning its
  // two halves to their pools is enough.
  if (worker == nullptr) return GiveBack(*site);

  worker->Stow();
  PlaceOnCell(*site, message.cell);
  site->GetBuildingMapObject().SetBuildingOverlayLayers({.fading = {kConstructionAction, 0},
                                                         .level = kSiteFadeStart,
                                                         .step = kSiteFadeStep,
                                                         .founding = true,
                                                         .active = true});
  site->GetDisplayObject().InvalidateRect();

  // One reading of the clock serves both ends, so the span is exactly the build time.
  const int now = GetGameClock();
  site->construction = {.active = true,
                        .percent = 0,
                        .start = now,
                        .end = now + message.buildTime,
                        .builder = message.worker};
  // A site starts with a single hit point; the work messages then set the rest.
  site->record.hitPoints = 1;
  // Only the machine that runs the owner pays, and only here at the end, so a site that could not
  // be made costs nothing.
  if (IsPlayerRunHere(message.owner)) SpendSideResources(message.owner, message.cost);
}

// Goes through the same two passes as a construction site, but the building stands complete at
// once, with no worker and no cost.
void HandleBuildingSpawnMessage(const BuildingSpawnMessage& message) {
  if (message.building == kNoObject) {
    if (IsSessionHost()) HostAssignBuildingSpawnId(message);
    return;
  }
  BuildingLogicObject* building = TakeBuilding(message.building, message.owner, message.code,
                                               SpriteAction::kStand, message.cell);
  if (building == nullptr) return;
  PlaceOnCell(*building, message.cell);
  building->MarkFootprint();
  building->GetDisplayObject().InvalidateRect();

  if (!IsResourceBuilding(*building)) {
    RecordBuildingEvent(building->record.typeIndex, BuildingEvent::kGained, message.owner);
  }
  building->record.hitPoints = building->record.maxHitPoints;
  if (message.lifetime != 0) {
    // Keeps the end time from overflowing. At clock 1000 the longest lifetime is cut to
    // 2147482647, so the end falls exactly on the largest int. A lifetime of 0 sets no end at all.
    const int lifetime =
        std::min(message.lifetime, std::numeric_limits<int>::max() - GetGameClock());
    building->SetBuildingEndTime(GetGameClock() + lifetime);
  }
  if (message.effect) {
    SpawnEffectAtCell(message.cell, message.effect, {.rowOffset = EffectRowOffset(message.effect)});
  }
  if (message.code == kDiseaseBuilding) AddDiseaseBuildings(1);
}

// Progress is taken from the message rather than worked out here, so percentage, hit points and
// picture agree between machines. Times arrive as spans and are laid onto this machine's own
// clock.
void HandleBuildingWorkMessage(const BuildingWorkMessage& message) {
  if (!CheckObjectIdKnown(message.worker) || !CheckObjectIdKnown(message.building)) return;
  BuildingLogicObject* site = AsBuilding(FindObjectById(message.building));
  if (site == nullptr) return;
  Construction& construction = site->construction;
  const int now = GetGameClock();
  construction.active = true;
  construction.percent = message.percentDone;
  site->record.hitPoints = message.hitPoints;
  if (site->HasDisplayObject()) site->GetDisplayObject().SetMapObjectFrame(message.stage);

  if (message.workerLeaves) {
    // The worker to bring back is the one that the site remembers, not the one that the message
    // names. The site forgets it even when that unit is gone, and its decay time is set 250 ms
    // ahead.
    if (UnitLogicObject* worker = AsUnit(FindObjectById(construction.builder))) worker->Unstow();
    construction.builder = kNoObject;
    construction.decayTime = now + kSiteDecayDelayMs;
  } else {
    construction.end = now + message.remainingTime;
    // The start is counted back from the end and may lie before this message. At clock 10000, with
    // 3000 remaining of 8000, the end is 13000 and the start 5000.
    construction.start = construction.end - message.totalTime;
    // The times above are updated even when the worker is not found; the site then keeps the
    // builder it had.
    if (UnitLogicObject* worker = AsUnit(FindObjectById(message.worker))) {
      worker->Stow();
      construction.builder = message.worker;
    }
  }
}

void HandleConstructionCompleteMessage(const ConstructionCompleteMessage& message) {
  BuildingLogicObject* site = FindKnownBuilding(message.building);
  // A site that is no longer under construction is left alone, so a late message cannot reset its
  // hit points.
  if (site == nullptr || !site->construction.active) return;
  site->record.hitPoints = message.hitPoints;
  CompleteConstruction(*site);
}

// Announces that a site is complete, with the owner and hit points as this machine holds them. The
// receivers take over those hit points before they complete the site.
void SendUnitMessage273(ObjectId building) {
  const LogicObjectBase* site = FindObjectById(building);
  if (site == nullptr) return;
  SendGameMessage(
      ConstructionCompleteMessage{building, site->GetObjectOwner(), site->GetHitPoints()});
}

// The cost is taken even when there is nothing to mend: the offer was accepted.
void HandleRepairBuildingMessage(const RepairBuildingMessage& message) {
  BuildingLogicObject* building = FindKnownBuilding(message.building);
  if (building == nullptr) return;
  // The payer comes from the message and need not be the building's owner. A cost of nothing skips
  // the spending.
  if (message.cost != ResourceAmounts{}) SpendSideResources(message.payer, message.cost);
  StartBuildingRepair(*building, message.mode, message.hitPoints, message.seconds);
}

void HandleBuildingTransferMessage(const BuildingTransferMessage& message) {
  // Unless the message tells every machine to act, only the host goes on, so that each owner
  // change is sent by one machine.
  if (!message.everyMachineActs && !IsSessionHost()) return;
  for (const ObjectId id : message.buildings) {
    // An unknown id is passed over and the rest still go through. Nothing changes hands here: the
    // owner changes when the message sent for each building is handled.
    if (FindKnownBuilding(id) != nullptr) SendBuildingOwnerMessage(id, message.newOwner);
  }
}

void SendBuildingOwnerMessage(ObjectId building, PlayerId newOwner) {
  SendGameMessage(BuildingOwnerMessage{building, newOwner});
}

// The building's own rules say what a new owner changes.
void HandleBuildingOwnerMessage(const BuildingOwnerMessage& message) {
  if (BuildingLogicObject* building = FindKnownBuilding(message.building)) {
    ChangeBuildingOwner(*building, message.newOwner);
  }
}

}  // namespace kv
