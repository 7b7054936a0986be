/*
 * Turns each mouse event into at most one GameCommand, under one of two button schemes.
 * HandleMouse reads the event into a Mouse and passes it to Press, Release or Drag. Gestures that
 * span several events, such as a rubber band, a wall line or a pointer mode, live between calls in
 * the shared CommandState: a press opens them, drags extend them and the release closes them. An
 * empty optional means there is nothing to execute, and only HandleBattleMouse executes what comes
 * back; the other entry points just return it, though they change the shared state all the same.
 */
#include "battle/input/mouse_schemes.h"

#include <cstdlib>

#include "battle/battle_state.h"
#include "battle/input/command_state.h"
#include "battle/input/map_picks.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/settings/options.h"
#include "display/interface/interface_event.h"
#include "world/buildings/building.h"
#include "world/objects/logic_object.h"
#include "world/objects/selection.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// A band that has moved no further than this is a click.
constexpr int kClickSlack = 3;

// The event as the helpers below need it, read once. When left is false the code takes the press
// for the other button, without asking which one it is.
struct Mouse {
  InterfaceEventKind kind{};
  bool left = false;
  Point point;  // In view pixels.
  bool inView = false;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

// The point is measured from the view's corner: with the view at x 10, an event at x 25 gives x
// 15. It is negative to the left of the view or above it.
Mouse ReadMouse(const InterfaceEvent& event) {
  const Rect view = HasMapView() ? TheMapView().GetViewRect() : Rect{};
  return {.kind = event.kind,
          .left = event.flags.Has(EventFlag::kLeftButton),
          .point = {event.position.x - view.x, event.position.y - view.y},
          .inView = view.Contains(event.position),
          .ctrl = event.flags.Has(EventFlag::kCtrl),
          .shift = event.flags.Has(EventFlag::kShift),
          .alt = event.flags.Has(EventFlag::kAlt)};
}

// Alt puts in front, and Shift appends; Alt wins when both are held.
QueueMode PlainQueueing(const Mouse& mouse) {
  if (mouse.alt) return QueueMode::kInFront;
  return mouse.shift ? QueueMode::kAppend : QueueMode::kReplace;
}

// A move keeps the group together with Ctrl, or without it when the option swaps the two. Held
// with Ctrl, Shift wins over Alt.
GameCommand MoveCommand(const Mouse& mouse, Cell cell, LogicObjectBase* object = nullptr) {
  GameCommand command{.kind = CommandKind::kMove, .object = object, .cell = cell};
  command.keepTogether = mouse.ctrl != TheOptions().defaultGroupMovement;
  // Without Ctrl the choice falls to PlainQueueing, where Alt wins. So Shift with Alt goes in
  // front, while Ctrl, Shift and Alt together append.
  if (mouse.ctrl && mouse.shift) {
    command.queueing = QueueMode::kAppend;
  } else {
    command.queueing = PlainQueueing(mouse);
  }
  return command;
}

// Queues by PlainQueueing even with Ctrl held, so here Ctrl, Shift and Alt together go in front,
// unlike in MoveCommand.
GameCommand AttackMoveCommand(const Mouse& mouse, Cell cell) {
  return {.kind = CommandKind::kAttackMove,
          .queueing = PlainQueueing(mouse),
          .keepTogether = mouse.ctrl != TheOptions().defaultGroupMovement,
          .cell = cell};
}

// What the object stands for depends on the kind: an attack or a visit passes the thing clicked,
// while placing a building passes the selection's head.
GameCommand OnObject(CommandKind kind, const Mouse& mouse, LogicObjectBase* object, Cell cell) {
  return {.kind = kind, .queueing = PlainQueueing(mouse), .object = object, .cell = cell};
}

// The actor is the selection's head, and the building is what it acts on.
GameCommand OnBuilding(CommandKind kind, const Mouse& mouse, BuildingLogicObject& building,
                       Cell cell) {
  GameCommand command = OnObject(kind, mouse, GetSelectionHead(), cell);
  command.target = &building;
  return command;
}

// The point must be one in the view, which is why the minimap orders place no marker.
void Mark(const Mouse& mouse, MarkerStyle style) {
  if (TheOptions().mouseEffects) PlaceOrderMarker(mouse.point, style);
}

void RefreshPanel() { SetCommandPanelValue(GetSelectionKind()); }

// Map commands need a tile away from the map's outer row and column.
bool IsOrderTile(Cell cell) { return cell.x >= 1 && cell.y >= 1; }

// In the helpers that try one order after another, an empty answer also means that the next one
// may be tried.
std::optional<GameCommand> Nothing() { return std::nullopt; }
std::optional<GameCommand> NoCommand() { return GameCommand{}; }  // Handled, but nothing to do.

// Cancels a building or a spell that was being placed. With the mode back to normal and no band
// open, the release that follows this press finds nothing to do.
void EndPlacement() {
  BattleCommandState& state = CommandState();
  state.wall = {};
  state.pointerMode = PointerMode::kNormal;
  RefreshPanel();
  if (HasMapView()) {
    TheMapView().EndBuildingPlacement();
    TheMapView().InvalidateMapView();
  }
}

// A code in this list makes a plain left press in placement mode start a line to be dragged; other
// codes are placed by the press itself.
bool IsWallPiece(FourCc code) {
  static constexpr FourCc kWallPieces[] = {"BWG0"_cc, "BWG1"_cc, "BWG2"_cc, "BWN0"_cc, "BWN1"_cc,
                                           "BWN2"_cc, "BWE0"_cc, "BWE1"_cc, "BWE2"_cc, "BWRA"_cc};
  return std::ranges::find(kWallPieces, code) != std::end(kWallPieces);
}

// The rally point snaps to a tower or mine under the cursor.
Cell RallyCell(const Mouse& mouse, Cell cell) {
  const auto* building = AsBuilding(ObjectUnderCursor(mouse.point));
  // The building's own cell replaces the clicked one, so a click on whichever part of it gives the
  // same rally point.
  if (building != nullptr && IsLocalPlayer(building->GetObjectOwner()) && HasAttack(*building)) {
    return building->GetObjectCell();
  }
  return cell;
}

std::optional<GameCommand> RallyCommand(const Mouse& mouse, Cell cell) {
  GameCommand command{.kind = CommandKind::kSetRallyPoint,
                      .object = GetSelectionHead(),
                      .cell = RallyCell(mouse, cell)};
  RefreshPanel();
  Mark(mouse, MarkerStyle::kRally);
  return command;
}

// Shift adds a point and stays in the mode; a press without it ends the route. Once the route
// holds kMaxRoutePoints, a press with Shift ends it too. The count is only read here, not raised.
std::optional<GameCommand> AddOrFinishRoute(const Mouse& mouse, Cell cell) {
  BattleCommandState& state = CommandState();
  GameCommand command{.object = GetSelectionHead(), .cell = cell};
  if (mouse.shift && state.routePointCount < kMaxRoutePoints) {
    command.kind = CommandKind::kAddRoutePoint;
    // Release puts the mode back to normal unless this is set, so without it a route would stop
    // after its first point.
    state.keepPointerMode = true;
  } else {
    command.kind = CommandKind::kFinishRoute;
    RefreshPanel();
  }
  return command;
}

// Handles a press of either button while a mode is pending; only placing and aiming look at which
// button it was. Most cases leave the mode set, because Release ends it, and Release must still
// find it set so as not to take the same click for a selection.
std::optional<GameCommand> PressInPointerMode(const Mouse& mouse, Cell cell) {
  BattleCommandState& state = CommandState();
  LogicObjectBase* under = ObjectUnderCursor(mouse.point);
  switch (state.pointerMode) {
    case PointerMode::kMove:
      RefreshPanel();
      if (!IsOwnSelection()) return Nothing();
      // The move mode is for open ground: a press on an object is used up without an order.
      if (under != nullptr) return NoCommand();
      Mark(mouse, MarkerStyle::kMove);
      return MoveCommand(mouse, cell);
    case PointerMode::kAttack:
      RefreshPanel();
      if (!IsOwnSelection()) return Nothing();
      Mark(mouse, MarkerStyle::kAttack);
      // The same mode gives two orders: a press on an object attacks it, and one on open ground
      // moves there attacking.
      if (under != nullptr) return OnObject(CommandKind::kAttack, mouse, under, cell);
      return AttackMoveCommand(mouse, cell);
    case PointerMode::kGuard:
    case PointerMode::kDesignateTarget:
      RefreshPanel();
      if (!IsOwnSelection()) return Nothing();
      if (under == nullptr) return NoCommand();
      Mark(mouse, MarkerStyle::kTarget);
      return GameCommand{.kind = state.pointerMode == PointerMode::kGuard
                                     ? CommandKind::kGuard
                                     : CommandKind::kDesignateTarget,
                         .object = under,
                         .cell = cell};
    case PointerMode::kRallyPoint:
      if (!IsOwnSelection()) return Nothing();
      return RallyCommand(mouse, cell);
    case PointerMode::kWaypoints:
      if (!IsOwnSelection()) return Nothing();
      Mark(mouse, MarkerStyle::kMove);
      return AddOrFinishRoute(mouse, cell);
    case PointerMode::kPlaceBuilding: {
      const bool inRange = HasMapView() && TheMapView().IsInPlacementRange(mouse.point);
      // The other button, or a tile out of range, calls the placement off.
      if (!mouse.left || !inRange) {
        EndPlacement();
        return NoCommand();
      }
      if (!mouse.shift && !mouse.alt && IsWallPiece(state.pendingCode)) {
        // The pressed tile is already the first segment, so a press and release without a drag
        // lays a line of one. No command is given yet, as Release sends the whole line.
        state.wall = {.active = true, .start = cell, .last = cell, .count = 1};
        state.wallSegments[0] = {state.pendingCode, cell};
        return Nothing();
      }
      // Shift and Alt say where the order goes in the queue, so with either held even a wall piece
      // is placed singly and at once.
      RefreshPanel();
      return OnObject(CommandKind::kPlaceBuilding, mouse, GetSelectionHead(), cell);
    }
    case PointerMode::kAimSpell: {
      const bool inRange = HasMapView() && TheMapView().IsInPlacementRange(mouse.point);
      // A spell is tested against the tile here, before a command is made, and a tile that fails
      // ends the aiming.
      if (!mouse.left || !inRange || !CanPlaceAt(state.pendingCode, cell)) {
        EndPlacement();
        return NoCommand();
      }
      RefreshPanel();
      // The local player's hero casts, whatever is selected, so this case does not ask for an own
      // selection.
      UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
      if (hero == nullptr) return Nothing();
      return GameCommand{.kind = CommandKind::kCastAtCell, .object = hero, .cell = cell};
    }
    default: return Nothing();
  }
}

// The minimap's order button: moves, attack moves and routes to the tile under it.
std::optional<GameCommand> PressOnMinimap(const InterfaceEvent& event, const Mouse& mouse) {
  if (!IsOwnUnitSelection()) return Nothing();
  // Uses the event's own position, since mouse.point is relative to the map view. A press that
  // hits no map tile is ignored.
  const std::optional<Cell> cell = MinimapPointToMap(event.position);
  if (!cell) return Nothing();
  BattleCommandState& state = CommandState();
  switch (state.pointerMode) {
    case PointerMode::kNormal:
    case PointerMode::kMove:
      state.pointerMode = PointerMode::kNormal;
      RefreshPanel();
      return MoveCommand(mouse, *cell);
    case PointerMode::kAttack:
      if (!mouse.shift && !mouse.alt) state.pointerMode = PointerMode::kNormal;
      RefreshPanel();
      return AttackMoveCommand(mouse, *cell);
    case PointerMode::kWaypoints: {
      std::optional<GameCommand> command = AddOrFinishRoute(mouse, *cell);
      // AddOrFinishRoute answers a command on both of its paths, so the optional is read without a
      // test.
      if (command->kind == CommandKind::kFinishRoute) state.pointerMode = PointerMode::kNormal;
      return command;
    }
    default: return NoCommand();
  }
}

// Work on a site, in a mine or in a garrison: what an own unit does with an own building.
std::optional<GameCommand> WorkOrder(const Mouse& mouse, BuildingLogicObject& building, Cell cell) {
  if (!IsOwnUnitSelection()) return Nothing();
  // The test above must come first: the head is dereferenced here as a unit with no check for
  // null.
  const auto& head = *AsUnit(GetSelectionHead());
  std::optional<GameCommand> command;
  if (AwaitsBuilder(building)) {
    if (CanBuild(head)) command = OnBuilding(CommandKind::kResumeBuilding, mouse, building, cell);
  } else if (IsMineWithRoom(building)) {
    if (CanWorkInMine(head)) command = OnBuilding(CommandKind::kWorkInMine, mouse, building, cell);
  } else if (HasGarrisonRoom(building)) {
    if (CanUnitEmbarkIn(head)) command = OnBuilding(CommandKind::kGarrison, mouse, building, cell);
  }
  if (command) Mark(mouse, MarkerStyle::kWork);
  return command;
}

// Lets a hunting unit attack a critter although it is the player's own, where a click would
// otherwise select it or move to it.
bool EatsCritter(const LogicObjectBase& target) {
  const auto* head = AsUnit(GetSelectionHead());
  const auto* unit = AsUnit(&target);
  return head != nullptr && unit != nullptr && HuntsCritters(*head) && IsCritterUnit(*unit);
}

std::optional<GameCommand> AttackOrder(const Mouse& mouse, LogicObjectBase& target, Cell cell) {
  Mark(mouse, MarkerStyle::kAttack);
  return OnObject(CommandKind::kAttack, mouse, &target, cell);
}

std::optional<GameCommand> ProfileOrder(const Mouse& mouse, LogicObjectBase& target) {
  Mark(mouse, MarkerStyle::kTarget);
  return GameCommand{.kind = target.IsObjectSelected() ? CommandKind::kOpenProfiles
                                                       : CommandKind::kSelectAndOpenProfiles,
                     .object = &target};
}

// A right click on an own object.
std::optional<GameCommand> OrderOntoOwn(const Mouse& mouse, LogicObjectBase& target, Cell cell) {
  // The order of the tests is the priority: work, then profiles with Ctrl, then hunting, then a
  // move to the object. So Ctrl on a mine with room still sends a fitting worker in, and Ctrl on a
  // building that takes no rally point ends as a move.
  if (auto* building = AsBuilding(&target)) {
    if (std::optional<GameCommand> work = WorkOrder(mouse, *building, cell)) return work;
    if (TakesRallyPoint(*building) && mouse.ctrl) return ProfileOrder(mouse, target);
  } else if (mouse.ctrl) {
    return ProfileOrder(mouse, target);
  }
  if (EatsCritter(target)) return AttackOrder(mouse, target, cell);
  if (!IsOwnUnitSelection()) return Nothing();
  Mark(mouse, MarkerStyle::kMove);
  return MoveCommand(mouse, cell, &target);
}

// An ally is shown where the order would go, and is given none.
std::optional<GameCommand> OrderOntoAlly(const Mouse& mouse) {
  Mark(mouse, mouse.shift ? MarkerStyle::kTarget : MarkerStyle::kMove);
  return Nothing();
}

// For targets that are neither own nor allied. Only a local hero at the head of the selection can
// visit a site or a shop; everything else, a site with the option off included, becomes an attack.
std::optional<GameCommand> OrderOntoOther(const Mouse& mouse, LogicObjectBase& target, Cell cell) {
  const bool heroLeads = IsLocalHeroAtHead();
  if (auto* building = AsBuilding(&target); building != nullptr && heroLeads) {
    if (GetBattleOptions().sitesEnabled && IsSite(*building)) {
      Mark(mouse, MarkerStyle::kWork);
      return OnObject(CommandKind::kVisitSite, mouse, &target, cell);
    }
    if (IsShop(*building)) {
      Mark(mouse, MarkerStyle::kWork);
      return OnObject(CommandKind::kVisitShop, mouse, &target, cell);
    }
  }
  return AttackOrder(mouse, target, cell);
}

std::optional<GameCommand> OrderOnto(const Mouse& mouse, LogicObjectBase& target, Cell cell) {
  const PlayerId owner = target.GetObjectOwner();
  // Own objects are sorted out first, so the outcome does not hang on whether AreAllied counts a
  // player as his own ally.
  if (IsLocalPlayer(owner)) return OrderOntoOwn(mouse, target, cell);
  if (AreAllied(GetLocalPlayer(), owner)) return OrderOntoAlly(mouse);
  return OrderOntoOther(mouse, target, cell);
}

// Both right press handlers ask this before they look at the selection, so an idle building of the
// player opens its production even when nothing is selected.
std::optional<GameCommand> ProductionOrder(LogicObjectBase* under) {
  auto* building = AsBuilding(under);
  if (building == nullptr || !IsLocalPlayer(building->GetObjectOwner())) return {};
  if (!HasIdleProductionList(*building)) return {};
  const auto* head = AsUnit(GetSelectionHead());
  // A builder at the head is more likely meant to finish the site, so this steps aside and lets
  // the press go on to the later choices.
  if (AwaitsBuilder(*building) && head != nullptr && CanBuild(*head)) return {};
  return GameCommand{.kind = CommandKind::kOpenProduction, .object = building};
}

bool HeadTakesRallyPoint() {
  const auto* building = AsBuilding(GetSelectionHead());
  return building != nullptr && IsOwnSelection() && TakesRallyPoint(*building);
}

// A selected building that takes a rally point comes before whatever lies under the cursor: with a
// barracks selected, a press on an enemy sets the rally point there and attacks nothing.
std::optional<GameCommand> RightPressWithRightOrders(const Mouse& mouse, Cell cell) {
  LogicObjectBase* under = ObjectUnderCursor(mouse.point);
  if (std::optional<GameCommand> production = ProductionOrder(under)) return production;
  if (!IsOwnSelection()) return Nothing();
  if (HeadTakesRallyPoint()) return RallyCommand(mouse, cell);
  if (under != nullptr) return OrderOnto(mouse, *under, cell);
  if (!IsOwnUnitSelection()) return Nothing();
  Mark(mouse, MarkerStyle::kMove);
  return MoveCommand(mouse, cell);
}

// With the left button giving orders, this one is left with guarding, profiles, rally points and
// deselecting. Shift is tested before Ctrl, so holding both over an object guards it.
std::optional<GameCommand> RightPressWithLeftOrders(const Mouse& mouse, Cell cell) {
  LogicObjectBase* under = ObjectUnderCursor(mouse.point);
  if (std::optional<GameCommand> production = ProductionOrder(under)) return production;
  if (mouse.shift && IsOwnSelection() && under != nullptr) {
    Mark(mouse, MarkerStyle::kTarget);
    return GameCommand{.kind = CommandKind::kGuard, .object = under, .cell = cell};
  }
  if (IsOwnUnitSelection() && under != nullptr && mouse.ctrl) return ProfileOrder(mouse, *under);
  if (!IsOwnSelection()) return Nothing();
  if (HeadTakesRallyPoint()) return RallyCommand(mouse, cell);
  return GameCommand{.kind = CommandKind::kDeselect};
}

// Named after the button that orders units. In both schemes the left button draws the band and
// selects.
enum class Scheme { kRightOrders, kLeftOrders };

// Read from the option only in ChooseMouseScheme, so changing the option has no effect until that
// runs again.
Scheme chosenScheme = Scheme::kRightOrders;

std::optional<GameCommand> Press(Scheme scheme, const InterfaceEvent& event, const Mouse& mouse) {
  BattleCommandState& state = CommandState();
  if (!mouse.inView) {
    // On the minimap only the scheme's ordering button counts: under kRightOrders a left press
    // there gives nothing.
    if (mouse.left != (scheme == Scheme::kLeftOrders)) return Nothing();
    return PressOnMinimap(event, mouse);
  }
  const Cell cell = HasMapView() ? TheMapView().ViewPixelToTile(mouse.point) : kNoCell;
  const bool placing = state.pointerMode == PointerMode::kPlaceBuilding ||
                       state.pointerMode == PointerMode::kAimSpell;
  // A left press in normal mode only opens the band, as whether it is a click or a drag is not
  // known before the release. This comes ahead of the tile test, so a band may start on the map's
  // edge.
  if (state.pointerMode == PointerMode::kNormal && mouse.left) {
    state.band = {.active = true, .start = mouse.point, .current = mouse.point};
    return Nothing();
  }
  // Placing accepts row and column 0, other commands do not: at cell 0, 5 a placement goes on to
  // its own tests, while a move is dropped.
  if (placing ? cell.x < 0 || cell.y < 0 : !IsOrderTile(cell)) return Nothing();
  if (state.pointerMode != PointerMode::kNormal) return PressInPointerMode(mouse, cell);
  return scheme == Scheme::kRightOrders ? RightPressWithRightOrders(mouse, cell)
                                        : RightPressWithLeftOrders(mouse, cell);
}

// Answers whether this is the second click of a pair, and otherwise remembers the object for the
// next one. Id and owner must both match. The timer is left alone here; ClickOwn sets it.
bool RememberClick(const LogicObjectBase& object) {
  BattleCommandState& state = CommandState();
  const bool again = state.lastClicked == object.GetObjectId() &&
                     state.lastClickedOwner == object.GetObjectOwner() &&
                     state.clickTimer < kDoubleClickTicks;
  if (!again) {
    state.lastClicked = object.GetObjectId();
    state.lastClickedOwner = object.GetObjectOwner();
  }
  return again;
}

Rect WholeViewInMapPixels() {
  const MapView& view = TheMapView();
  return Rect::At(view.GetViewOriginPixels(),
                  {view.GetViewWidthPixels(), view.GetViewHeightPixels()});
}

// A click, or a band around a single unit, on one of the player's own objects.
std::optional<GameCommand> ClickOwn(Scheme scheme, const Mouse& mouse, LogicObjectBase& object,
                                    Cell cell) {
  BattleCommandState& state = CommandState();
  auto* unit = AsUnit(&object);
  // Tested before the orders below, so a double click selects the type in either scheme. Buildings
  // are not remembered, and clicking one leaves the remembered unit in place.
  if (unit != nullptr && RememberClick(object)) {
    state.clickTimer = kClickTimerAfterDoubleClick;
    // The command carries only the area, so the type to select is left in the shared state.
    state.doubleClickType = unit->GetObjectCode();
    return GameCommand{.kind = CommandKind::kSelectTypeInArea, .area = WholeViewInMapPixels()};
  }
  // With left orders a click on an own object may be work or prey for the selected units. An
  // object that is itself selected skips this and is simply selected again.
  if (scheme == Scheme::kLeftOrders && IsOwnUnitSelection() && !object.IsObjectSelected()) {
    if (auto* building = AsBuilding(&object)) {
      if (std::optional<GameCommand> work = WorkOrder(mouse, *building, cell)) return work;
    } else if (EatsCritter(object)) {
      return AttackOrder(mouse, object, cell);
    }
  }
  state.clickTimer = 0;
  // Toggling needs a unit on both sides: Shift on a building, or with a building at the head,
  // replaces the selection.
  const bool toggle = mouse.shift && unit != nullptr && AsUnit(GetSelectionHead()) != nullptr;
  return GameCommand{.kind = toggle ? CommandKind::kToggleSelect : CommandKind::kSelect,
                     .object = &object};
}

std::optional<GameCommand> BandSelection(Scheme scheme, const Mouse& mouse, const Rect& band) {
  const std::vector<LogicObjectBase*> units = PickOwnUnitsInView(band);
  if (units.size() == 1) {
    // One unit counts as clicked, so a band can also complete a double click. Its own cell is
    // passed because the cursor is at a corner of the band, not on the unit.
    return ClickOwn(scheme, mouse, *units.front(), units.front()->GetObjectCell());
  }
  const AreaFilter filter = mouse.ctrl  ? AreaFilter::kGround
                            : mouse.alt ? AreaFilter::kFlying
                                        : AreaFilter::kAll;
  // Shift adds only to a selection led by a unit; otherwise the band replaces it.
  const bool add = mouse.shift && AsUnit(GetSelectionHead()) != nullptr;
  return GameCommand{.kind = add ? CommandKind::kAddInArea : CommandKind::kSelectInArea,
                     .area = band.Moved(TheMapView().GetViewOriginPixels()),
                     .filter = filter};
}

// With right orders the left button never commands here, it only selects or deselects. With left
// orders the same click may move, attack or visit.
std::optional<GameCommand> ClickWithoutOwn(Scheme scheme, const Mouse& mouse, Cell cell) {
  if (scheme == Scheme::kRightOrders) {
    if (LogicObjectBase* other = PickSeenOtherAt(mouse.point)) {
      return GameCommand{.kind = CommandKind::kSelect, .object = other};
    }
    return GameCommand{.kind = CommandKind::kDeselect};
  }
  if (!IsOrderTile(cell)) return Nothing();
  LogicObjectBase* under = ObjectUnderCursor(mouse.point);
  if (under == nullptr) {
    if (!IsOwnUnitSelection()) return GameCommand{.kind = CommandKind::kDeselect};
    Mark(mouse, MarkerStyle::kMove);
    return MoveCommand(mouse, cell);
  }
  // A foreign object is selected for a look only while the player has nothing of his own selected;
  // otherwise the click is an order onto it.
  if (!IsLocalPlayer(under->GetObjectOwner()) &&
      !AreAllied(GetLocalPlayer(), under->GetObjectOwner()) && !IsOwnSelection()) {
    return GameCommand{.kind = CommandKind::kSelect, .object = under};
  }
  return OrderOnto(mouse, *under, cell);
}

std::optional<GameCommand> Release(Scheme scheme, const Mouse& mouse) {
  BattleCommandState& state = CommandState();
  // The wall must be tested before the mode: during its drag the mode is still kPlaceBuilding, and
  // the branch below would end it without sending the line.
  if (state.wall.active) {
    // Saved before the wall is cleared, because GetWallSegmentCount answers from here once the
    // drag is over.
    state.wallSegmentCount = state.wall.count;
    state.wall = {};
    state.pointerMode = PointerMode::kNormal;
    RefreshPanel();
    return GameCommand{.kind = CommandKind::kBuildWallLine, .object = GetSelectionHead()};
  }
  if (state.pointerMode != PointerMode::kNormal) {
    // The flag holds for one release and is cleared as it is read, so each further route point has
    // to set it again.
    if (!std::exchange(state.keepPointerMode, false)) state.pointerMode = PointerMode::kNormal;
    return Nothing();
  }
  if (!state.band.active) return Nothing();
  RubberBand band = state.band;
  band.current = mouse.point;
  // Cleared before the button is checked, so a release of the other button drops the band without
  // selecting.
  state.band = {};
  if (!mouse.left) return Nothing();
  // From 100, 50 to 103, 47 is still a click; to 104, 50 is a band.
  if (std::abs(band.current.x - band.start.x) > kClickSlack ||
      std::abs(band.current.y - band.start.y) > kClickSlack) {
    return BandSelection(scheme, mouse,
                         Rect::FromEdges(std::min(band.start.x, band.current.x),
                                         std::min(band.start.y, band.current.y),
                                         std::max(band.start.x, band.current.x) + 1,
                                         std::max(band.start.y, band.current.y) + 1));
  }
  const Cell cell = TheMapView().ViewPixelToTile(mouse.point);
  // Own objects come first in both schemes, so a click that finds one never reaches the orders in
  // ClickWithoutOwn.
  if (LogicObjectBase* own = PickOwnAt(mouse.point)) return ClickOwn(scheme, mouse, *own, cell);
  return ClickWithoutOwn(scheme, mouse, cell);
}

std::optional<GameCommand> Drag(const Mouse& mouse) {
  BattleCommandState& state = CommandState();
  if (state.wall.active) {
    // The answer is ignored: a tile that does not fit leaves the line as it was, and the drag goes
    // on.
    AddWallSegmentAt(TheMapView().ViewPixelToTile(mouse.point));
    return NoCommand();
  }
  if (!state.band.active) return Nothing();
  state.band.dragging = true;
  // Neither Drag nor Release tests inView, so the band can follow the cursor out of the view and
  // hold negative points.
  state.band.current = mouse.point;
  return Nothing();
}

std::optional<GameCommand> HandleMouse(Scheme scheme, const InterfaceEvent& event) {
  // Drag and Release use the map view without a test of their own and rely on this one.
  if (!HasMapView()) return Nothing();
  const Mouse mouse = ReadMouse(event);
  switch (event.kind) {
    case InterfaceEventKind::kEventPress: return Press(scheme, event, mouse);
    case InterfaceEventKind::kEventClick: return Release(scheme, mouse);
    case InterfaceEventKind::kEventDrag: return Drag(mouse);
    default: return Nothing();
  }
}

}  // namespace

std::optional<GameCommand> HandleBattleMouseRightOrders(const InterfaceEvent& event) {
  return HandleMouse(Scheme::kRightOrders, event);
}

std::optional<GameCommand> HandleBattleMouseLeftOrders(const InterfaceEvent& event) {
  return HandleMouse(Scheme::kLeftOrders, event);
}

void ChooseMouseScheme() {
  chosenScheme = TheOptions().rightClickInterface ? Scheme::kRightOrders : Scheme::kLeftOrders;
}

void HandleBattleMouse(const InterfaceEvent& event) {
  const std::optional<GameCommand> command = HandleMouse(chosenScheme, event);
  // A command left at its defaults is passed on as well; only an empty optional is held back.
  if (command) ExecuteGameCommand(*command);
}

}  // namespace kv
