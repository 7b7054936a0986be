/*
 * Sends a unit on a walk and queues an action to be done where the walk ends. The ordering
 * functions pick a cell and hand the walk and the action to QueueWalkAndAction, which places the
 * pair as the queue mode asks. The executing functions look the target up again by its id, test
 * the conditions as they are by then, and send a message that carries the result. Between the two
 * steps the UnitOrder holds what the action needs, so nothing else has to be remembered.
 */
#include "world/orders/errands.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "battle/battle_state.h"
#include "data/sides/build_menu.h"
#include "data/types/building_type.h"
#include "data/types/type_tables.h"
#include "net/authority.h"
#include "net/messages/buildings.h"
#include "net/messages/garrisons.h"
#include "net/send.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/garrison.h"
#include "world/events/announcements.h"
#include "world/events/sounds.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/orders/order_processing.h"
#include "world/paths/path_grid.h"
#include "world/paths/placement.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"

namespace kv {
namespace {

constexpr int kGarrisonReach = 5;  // Tiles in each direction from the building's own.
constexpr int kNearBottomEdge = 3;

// An object without a display object has no cell to give, so kNoCell stands in for it.
Cell TileOf(const LogicObjectBase& object) {
  return object.HasDisplayObject() ? object.GetObjectCell() : kNoCell;
}

bool IsIdleOrWaiting(const UnitLogicObject& unit) {
  return unit.IsObjectIdle() || unit.wait.waiting;
}

// The free cell near the point from which the unit can act, and which it can reach.
std::optional<Cell> FindActionCell(const UnitLogicObject& unit, Cell near) {
  const Cell from = TileOf(unit);
  FreeCellQuery query{.mover = GetUnitMover(unit)};
  // Without a cell of its own the unit has no starting point to measure reach from, so the query
  // then leaves that condition out.
  if (from != kNoCell) query.reachableFrom = from;
  return FindFreeCellNear(near, query);
}

// Both cells start out equal, and a caller that needs a different secondCell changes it
// afterwards. The owner entered is that of the acting unit, as no target is looked up here.
UnitOrder ActionOrder(const UnitLogicObject& unit, OrderKind kind, Cell cell, ObjectId target) {
  return {.kind = kind,
          .cell = cell,
          .secondCell = cell,
          .targetId = target,
          .targetOwner = unit.GetObjectOwner()};
}

// How the replace mode sets the unit walking: kReplacing goes through IssueUnitOrder, while
// kMoveTo drops the old orders and calls MoveTo directly. The other queue modes ignore it.
enum class Walk { kReplacing, kMoveTo };

// A walk to the cell and then the action there, placed in the queue as the mode asks.
void QueueWalkAndAction(UnitLogicObject& unit, Cell walkTo, const UnitOrder& action, QueueMode mode,
                        Walk walk = Walk::kReplacing) {
  // An empty queue has nothing to follow or to precede. The replace branch is also the one that
  // can start the action at once when the unit already stands on the cell.
  if (unit.orders.IsEmpty()) mode = QueueMode::kReplace;
  switch (mode) {
    case QueueMode::kReplace: {
      const bool there = TileOf(unit) == walkTo;
      if (walk == Walk::kMoveTo) {
        DropUnitOrders(unit);
        if (!there) unit.MoveTo(walkTo);
      } else if (!there) {
        IssueUnitOrder(unit, walkTo);
      } else {
        DropUnitOrders(unit);
      }
      // The action is appended after the old orders are gone; put in earlier, it would be cleared
      // along with them.
      unit.orders.AppendOrder(action);
      // With no walk to finish first, the action is started from here, but a unit that is busy
      // with something else is left alone.
      if (there && IsIdleOrWaiting(unit)) ProcessUnitOrders(unit);
      return;
    }
    case QueueMode::kAppend:
      IssueUnitOrder(unit, walkTo, {.queueMode = QueueMode::kAppend});
      unit.orders.AppendOrder(action);
      return;
    case QueueMode::kInFront:
      // Two pushes to the front end up in reverse order, so the action goes in first and the walk
      // then lands ahead of it.
      unit.orders.PushOrderFront(action);
      IssueUnitOrder(unit, walkTo, {.queueMode = QueueMode::kInFront});
      return;
  }
}

const BuildingType* FindBuildingType(FourCc code) {
  const std::optional<int> index = FindBuildingTypeIndex(code);
  return index ? &GetBuildingTypeAt(*index) : nullptr;
}

// An entry that is on a page but disabled counts as absent, so the caller needs just one test for
// both cases.
std::optional<BuildMenuEntry> FindBuildEntry(const UnitLogicObject& unit, FourCc code) {
  for (const BuildPage page : {BuildPage::kBuildings, BuildPage::kDefences}) {
    for (const BuildMenuEntry& entry : unit.GetBuildOptions(page, false)) {
      if (entry.enabled && entry.code == code) return entry;
    }
  }
  return std::nullopt;
}

// Every shortage is named, in this order, and any one of them stops the work.
bool CanAfford(PlayerId side, const ResourceAmounts& cost) {
  const ResourceAmounts& stock = GetSideSlot(side).stock;
  bool enough = true;
  for (const Resource resource :
       {Resource::kCrystal, Resource::kMetal, Resource::kGold, Resource::kStone}) {
    if (stock[resource] >= cost[resource]) continue;
    enough = false;
    // The loop runs on after a shortage so that the local player hears about each one; for other
    // sides the test is silent.
    if (IsLocalPlayer(side)) PlaySystemAnnouncement(ShortageAnnouncement(resource));
  }
  return enough;
}

// The common form: a walk to a free cell near the point, then the action against the target.
bool OrderWalkAndAct(UnitLogicObject& unit, OrderKind kind, ObjectId target, Cell near,
                     QueueMode queueMode, Walk walk = Walk::kReplacing) {
  const std::optional<Cell> cell = FindActionCell(unit, near);
  // Fails before the queue is touched, so the unit keeps its present orders when no cell is found.
  if (!cell) return false;
  QueueWalkAndAction(unit, *cell, ActionOrder(unit, kind, *cell, target), queueMode, walk);
  return true;
}

// The division rounds down: heights 1 and 2 add nothing, heights 3 and 4 add one row.
// ExecuteConstructOrder subtracts the same amount, so the two formulas must change together.
int MoveToCentreRow(int row, const BuildingType& type) {
  return row + (type.footprint.height - 1) / 2;
}

}  // namespace

bool OrderUnitToConstruct(UnitLogicObject& unit, FourCc code, Cell site, QueueMode queueMode) {
  const BuildingType* type = FindBuildingType(code);
  if (type == nullptr) return false;
  const int width = type->footprint.width;
  const int depth = type->footprint.height;
  const Cell centre{site.x, MoveToCentreRow(site.y, *type)};
  // The area starts at the site's own row again. A 3 by 3 building at site (10, 20) has its centre
  // at (10, 21) and reserves from (9, 20).
  const CellRect area{centre.x - (width - 1) / 2, centre.y - (depth - 1) / 2, width, depth};
  const bool reserved = HasPathGrid() && ThePathGrid().ReserveSiteCells(area);
  // A failed reservation, or a missing path grid, stops only a computer player. Others keep the
  // order, and the site is judged by CanPlaceObjectAt when the action is executed.
  if (!reserved && IsComputerPlayer(unit.GetObjectOwner())) return false;

  // A builder that already stands on the spot steps off it, so that the site is clear.
  Cell walkTo = centre;
  if (TileOf(unit) == centre) {
    // The step goes one row down, or one row up near the bottom edge: with a grid 64 rows high,
    // rows from 61 on step up. Without a grid the made-up bottom is so close that the step is
    // upwards.
    const int bottom = HasPathGrid() ? ThePathGrid().GetPathGridHeight() : centre.y + 1;
    walkTo.y += centre.y >= bottom - kNearBottomEdge ? -1 : 1;
  }
  // No building exists yet, so there is no target id and the type travels in the code field. The
  // order's cell is the centre, even when the walk ends beside it.
  UnitOrder action = ActionOrder(unit, OrderKind::kConstruct, centre, kNoObject);
  action.code = code;
  QueueWalkAndAction(unit, walkTo, action, queueMode);
  return true;
}

bool ExecuteConstructOrder(UnitLogicObject& unit, FourCc code, Cell cell) {
  const BuildingType* type = FindBuildingType(code);
  if (type == nullptr) return false;
  // Turns the centre row back into the building's own cell: row 21 with height 3 gives 20 again.
  const Cell site{cell.x, cell.y - (type->footprint.height - 1) / 2};
  // The menu is asked anew, since the entry may have been disabled during the walk. It also
  // supplies the cost and the build time.
  const std::optional<BuildMenuEntry> entry = FindBuildEntry(unit, code);
  if (!entry) return false;

  const PlayerId side = unit.GetObjectOwner();
  const bool local = IsLocalPlayer(side);
  // The builder is passed as ignored so that its own presence does not count against the site.
  // Sight is checked for the local player only.
  if (!CanPlaceObjectAt(code, site, {.ignored = &unit, .checkSight = local})) {
    if (local && unit.HasDisplayObject()) {
      RequestUnitVoiceEvent(unit.GetDisplayObject(), UnitSoundEventKind::kCannotBuild);
    }
    return false;
  }
  // Tested after the placement, so that a blocked site does not also set off shortage
  // announcements. Computer players skip this test.
  if (!IsComputerPlayer(side) && !CanAfford(side, entry->cost.amounts)) return false;

  // Nothing is taken from the stock here; the cost goes along in the message. The menu's build
  // time is multiplied by 1000, so 30 is sent as 30000.
  SendGameMessage(ConstructionSiteMessage{.building = kNoObject,
                                          .code = code,
                                          .cost = entry->cost.amounts,
                                          .buildTime = entry->cost.buildTime * 1000,
                                          .owner = side,
                                          .worker = unit.GetObjectId(),
                                          .cell = site},
                  kToHost);
  return true;
}

bool OrderUnitKind13(UnitLogicObject& unit, ObjectId building, Cell near, QueueMode queueMode) {
  const std::optional<Cell> cell = FindActionCell(unit, near);
  if (!cell) return false;
  QueueWalkAndAction(unit, *cell,
                     ActionOrder(unit, OrderKind::kResumeConstruction, *cell, building), queueMode,
                     Walk::kMoveTo);
  return true;
}

bool ExecuteKind13Order(UnitLogicObject& unit, ObjectId building) {
  const BuildingLogicObject* site = FindBuildingById(building);
  // Of two units sent to the same site, the later one is turned away once the first is entered as
  // its builder.
  if (site == nullptr || !site->construction.active || site->construction.builder != kNoObject) {
    return false;
  }
  const Construction& work = site->construction;
  const int total = work.end - work.start;
  // The remaining time is the unfinished share of the total: at 25 percent of 8000 it is 75 * 8000
  // / 100 = 6000. The product is formed in 64 bits, so a long total cannot overflow before the
  // division.
  SendGameMessage(BuildingWorkMessage{
      .building = building,
      .hitPoints = site->record.hitPoints,
      .stage = site->HasDisplayObject() ? site->GetDisplayObject().frame : 0,
      .remainingTime = static_cast<int>((100 - work.percent) * std::int64_t{total} / 100),
      .totalTime = total,
      .worker = unit.GetObjectId(),
      .percentDone = work.percent});
  return true;
}

bool OrderUnitToResourceBuilding(UnitLogicObject& unit, ObjectId mine, Cell near,
                                 QueueMode queueMode) {
  return OrderWalkAndAct(unit, OrderKind::kWorkInMine, mine, near, queueMode);
}

bool ExecuteKind14Order(UnitLogicObject& unit, ObjectId mine) {
  const BuildingLogicObject* building = FindBuildingById(mine);
  // Owner and worker count are tested on arrival, because the order was queued without looking at
  // the mine and both may have changed during the walk.
  if (building == nullptr || !IsResourceBuilding(*building) ||
      building->GetObjectOwner() != unit.GetObjectOwner() ||
      building->garrison.count >= kMaxMineWorkers) {
    return false;
  }
  SendGameMessage(ManBuildingMessage{
      .unit = unit.GetObjectId(), .owner = unit.GetObjectOwner(), .building = mine});
  return true;
}

bool OrderUnitToGarrison(UnitLogicObject& unit, ObjectId building, Cell near, QueueMode queueMode) {
  if (queueMode == QueueMode::kInFront) return false;
  return OrderWalkAndAct(unit, OrderKind::kGarrison, building, near, queueMode);
}

bool ExecuteKind18Order(UnitLogicObject& unit, ObjectId building) {
  const BuildingLogicObject* tower = FindBuildingById(building);
  // Both display objects are required before the cells are read below.
  if (tower == nullptr || GetGarrisonCapacity(*tower, true) <= 0 ||
      tower->GetObjectOwner() != unit.GetObjectOwner() || tower->garrison.count >= kMaxGarrison ||
      !tower->HasDisplayObject() || !unit.HasDisplayObject()) {
    return false;
  }
  // Each axis is tested by itself. For a tower at (20, 20), a unit at (25, 15) is near enough and
  // one at (26, 20) is not.
  const Cell gap = tower->GetObjectCell() - unit.GetObjectCell();
  if (std::abs(gap.x) > kGarrisonReach || std::abs(gap.y) > kGarrisonReach) return false;
  SendGameMessage(GarrisonMessage{
      .unit = unit.GetObjectId(), .owner = unit.GetObjectOwner(), .building = building});
  return true;
}

bool OrderUnitKind15(UnitLogicObject& unit, ObjectId carrierId, QueueMode queueMode, Cell near) {
  const UnitLogicObject* carrier = FindUnitById(carrierId);
  if (carrier == nullptr) return false;
  if (queueMode == QueueMode::kInFront) return false;
  const Cell own = TileOf(*carrier);
  // Each negative coordinate is replaced separately: near (-1, 12) with the carrier at (8, 9)
  // gives (8, 12).
  const Cell point{near.x < 0 ? own.x : near.x, near.y < 0 ? own.y : near.y};
  const std::optional<Cell> cell = FindActionCell(unit, point);
  if (!cell) return false;
  UnitOrder action = ActionOrder(unit, OrderKind::kBoard, *cell, carrierId);
  // QueueWalkAndAction makes the same change, but it is needed here already, because the next test
  // decides what goes into the action.
  if (unit.orders.IsEmpty()) queueMode = QueueMode::kReplace;
  if (queueMode == QueueMode::kAppend) {
    // An appended order remembers the point that was asked for, and takes from the found cell only
    // the coordinates that were left open.
    action.secondCell = {near.x < 0 ? cell->x : near.x, near.y < 0 ? cell->y : near.y};
  }
  QueueWalkAndAction(unit, *cell, action, queueMode);
  return true;
}

std::optional<Cell> OrderUnitKind16(UnitLogicObject& carrier, ObjectId passengerId) {
  const UnitLogicObject* passenger = FindUnitById(passengerId);
  if (passenger == nullptr || !passenger->HasDisplayObject()) return std::nullopt;
  const std::optional<Cell> cell = FindActionCell(carrier, passenger->GetObjectCell());
  if (!cell) return std::nullopt;
  QueueWalkAndAction(carrier, *cell,
                     ActionOrder(carrier, OrderKind::kMeetPassenger, *cell, passengerId),
                     QueueMode::kReplace);

  // Those already on their way to this carrier meet it at the new place.
  for (UnitLogicObject& other : UnitsOf(carrier.GetObjectOwner())) {
    // The passenger being met is passed over, so its own boarding order is not altered here.
    if (&other == passenger || !other.IsObjectAlive() || other.IsObjectStowed()) continue;
    UnitOrder* boarding = other.orders.FindOrderOfKind(OrderKind::kBoard);
    if (boarding == nullptr || boarding->targetId != carrier.GetObjectId()) continue;
    // A meeting place at most one tile off on both axes is good enough: with the new cell at (11,
    // 9), an order for (10, 10) stays and one for (9, 9) is moved.
    if (std::abs(boarding->cell.x - cell->x) <= 1 && std::abs(boarding->cell.y - cell->y) <= 1) {
      continue;
    }
    boarding->cell = boarding->secondCell = *cell;
    if (other.wait.waiting) EndUnitWait(other, AfterWait::kTakeStep);
  }
  return cell;
}

}  // namespace kv
