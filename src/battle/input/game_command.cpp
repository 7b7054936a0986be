/*
 * Carries out one command from the mouse schemes: ExecuteGameCommand picks a helper by kind, and
 * the helper checks the objects and the selection, passes the order on and usually lets a unit
 * answer. Route points, wall segments, the building code and the double-clicked type come from
 * CommandState(), not from the command, so they must be in place before the command is run. The
 * helpers also write back to that state, to ask that the pointer mode be kept or to empty a
 * finished route.
 */
#include "battle/input/game_command.h"

#include <vector>

#include "ai/unit_ai_profile_store.h"
#include "battle/battle_state.h"
#include "battle/input/command_state.h"
#include "battle/panel/slot_actions.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "net/send.h"
#include "panels/game_panel.h"
#include "panels/spell_book.h"
#include "scenario/triggers/trigger_manager.h"
#include "sprites/graphics/palettes.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_footprint.h"
#include "world/buildings/towers.h"
#include "world/events/sounds.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/orders/errands.h"
#include "world/orders/order_intake.h"
#include "world/orders/reactions.h"
#include "world/orders/selection_orders.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// The production button, as the scenario's triggers know it.
constexpr int kProductionButtonIcon = 7;
constexpr int kTargetFlashMs = 250;

// Takes null, so callers can pass the result of PickSelectionLeader() unchecked. An object without
// a picture on the map stays silent.
void Acknowledge(LogicObjectBase* object) {
  if (object != nullptr && object->HasDisplayObject()) {
    RequestUnitVoiceEvent(object->GetDisplayObject(), UnitSoundEventKind::kOrdered);
  }
}

void FlashPaths() {
  if (HasGameViewOverlays()) TheGameViewOverlays().FlashPathLines();
}

// Raised after queued orders, so that the armed pointer can serve the next click too. The helpers
// here only raise the flag and never lower it.
void KeepPointerMode() { CommandState().keepPointerMode = true; }

void EndPlacementCursor() {
  if (!HasMapView()) return;
  TheMapView().EndBuildingPlacement();
  TheMapView().InvalidateMapView();
}

// An order put in front would otherwise wait behind a conversion that is under way.
void AbandonTimedActions() {
  for (UnitLogicObject& unit : SelectedUnits()) {
    // A percentage of 0 means that no conversion is running, so such units are passed over.
    if (GetUnitConversionPercent(unit) != 0) CancelUnitConversion(unit);
  }
}

bool LocalHeroLeads(const LogicObjectBase* leader) {
  const auto* unit = AsUnit(leader);
  return unit != nullptr && unit->IsHero() && IsLocalPlayer(unit->GetObjectOwner());
}

void MoveSelection(const GameCommand& command, OrderMode mode) {
  LogicObjectBase* leader = PickSelectionLeader();
  // A building at the head of the selection, or no selection, gets no move order.
  if (AsUnit(leader) == nullptr) return;
  // Only a plain move put in front breaks off conversions; an attack move leaves them running.
  if (command.queueing == QueueMode::kInFront && mode == OrderMode::kFirm) AbandonTimedActions();
  OrderSelectionToPoint(command.cell, command.keepTogether, command.queueing, mode);
  Acknowledge(leader);
  const bool attackMove = mode != OrderMode::kFirm;
  // An attack move flashes its path however it is queued, a plain move only when it replaces the
  // old orders. With Shift, for example, a plain move is appended without a flash, and the pointer
  // mode is not asked to stay.
  if (attackMove || command.queueing == QueueMode::kReplace) FlashPaths();
  if (attackMove && command.queueing != QueueMode::kReplace) KeepPointerMode();
}

void AttackWithSelection(const GameCommand& command) {
  LogicObjectBase* leader = PickSelectionLeader();
  // Here command.object is the enemy or other victim, and the selection does the attacking.
  if (command.object == nullptr || leader == nullptr) return;
  Acknowledge(leader);
  if (command.queueing == QueueMode::kInFront) AbandonTimedActions();
  OrderSelectionAttack(*command.object, true, command.queueing);
}

// The stored points, then the final one if any, then the start: the route closes on itself.
void FinishRoute(const GameCommand& command) {
  BattleCommandState& state = CommandState();
  // With three stored points A, B and C, a final point D and the start S, the route becomes A, B,
  // C, D, S.
  std::vector<Cell> route(state.routePoints.begin(),
                          state.routePoints.begin() + state.routePointCount);
  route.reserve(kRouteCapacity);
  // A negative column means that the command brings no final point, and the route goes from the
  // last stored point straight back to the start.
  if (command.cell.x >= 0) route.push_back(command.cell);
  route.push_back(state.routeStart);
  // A single point that lies on the start would be a patrol from a cell to itself, so no order is
  // given.
  if (route.size() == 2 && route[0] == route[1]) return;
  if (command.object != nullptr) {
    // With several objects selected the whole selection patrols; otherwise the route goes to the
    // object that the command names.
    if (CountSelectedObjects() > 1) {
      OrderSelectionPatrol(route);
    } else if (auto* unit = AsUnit(command.object)) {
      SetUnitPatrolRoute(*unit, route);
    }
  }
  Acknowledge(PickSelectionLeader());
  // Emptied so that the next route does not begin with these points.
  state.routePointCount = 0;
}

void AddRoutePoint(Cell cell) {
  BattleCommandState& state = CommandState();
  // The array has 16 places, one more than kMaxRoutePoints. When it is full, further points are
  // dropped without a word.
  if (state.routePointCount >= static_cast<int>(state.routePoints.size())) return;
  state.routePoints[state.routePointCount++] = cell;
}

void PlaceBuilding(const GameCommand& command) {
  // Done before the builder is checked, so that the placement cursor goes away even when no order
  // can be given.
  EndPlacementCursor();
  auto* builder = AsUnit(command.object);
  if (builder == nullptr) return;
  (void)OrderUnitToConstruct(*builder, CommandState().pendingCode, command.cell, command.queueing);
  Acknowledge(builder);
  // A queued building leaves the pointer armed for another one, and both flags are raised
  // together. A plain placement raises neither.
  if (command.queueing != QueueMode::kReplace) {
    KeepPointerMode();
    CommandState().endPlacementOnRelease = true;
  }
}

void BuildWallLine(const GameCommand& command) {
  EndPlacementCursor();
  auto* builder = AsUnit(command.object);
  if (builder == nullptr) return;
  const BattleCommandState& state = CommandState();
  // The first segment replaces the builder's old orders and the rest are appended. Three segments
  // go out as replace, append, append; if each replaced, only the last would remain. The command's
  // own queueing has no say here.
  for (int i = 0; i < state.wallSegmentCount; ++i) {
    const WallSegment& segment = state.wallSegments[i];
    (void)OrderUnitToConstruct(*builder, segment.code, segment.cell,
                               i == 0 ? QueueMode::kReplace : QueueMode::kAppend);
  }
  Acknowledge(builder);
}

void CastAtCell(const GameCommand& command) {
  EndPlacementCursor();
  const auto* hero = AsUnit(command.object);
  if (hero == nullptr || !hero->IsHero()) return;
  // The command carries only the cell. Which spell is cast was settled earlier and is kept
  // elsewhere as the pending one.
  CastPendingSpellAt(command.cell);
}

void ResumeBuilding(const GameCommand& command) {
  auto* builder = AsUnit(command.object);
  // Two objects are needed: command.object builds, and command.target is the building it goes back
  // to.
  if (builder == nullptr || command.target == nullptr) return;
  (void)OrderUnitKind13(*builder, command.target->GetObjectId(), command.cell, command.queueing);
  Acknowledge(builder);
  if (command.queueing != QueueMode::kReplace) KeepPointerMode();
}

void SendWorkers(const GameCommand& command) {
  if (GetSelectionHead() == nullptr || command.target == nullptr) return;
  for (UnitLogicObject& unit : SelectedUnits()) {
    // From a mixed selection only units with a build rate go, and heroes never do. The others keep
    // their present orders.
    if (GetUnitBuildRate(unit) == 0 || unit.IsHero()) continue;
    (void)OrderUnitToResourceBuilding(unit, command.target->GetObjectId(), command.cell,
                                      command.queueing);
  }
  Acknowledge(PickSelectionLeader());
  if (command.queueing != QueueMode::kReplace) KeepPointerMode();
}

// A garrison cannot be put in front of other orders, so Alt counts as a plain click.
void SendIntoGarrison(const GameCommand& command) {
  if (command.target == nullptr) return;
  const QueueMode queueing =
      command.queueing == QueueMode::kAppend ? QueueMode::kAppend : QueueMode::kReplace;
  for (UnitLogicObject& unit : SelectedUnits()) {
    // Units that cannot embark are passed over and keep their orders.
    if (!CanUnitEmbark(unit)) continue;
    (void)OrderUnitToGarrison(unit, command.target->GetObjectId(), command.cell, queueing);
  }
  Acknowledge(PickSelectionLeader());
  // Tests the adjusted queueing, not the command's. An Alt click has become a plain one by now and
  // must not keep the pointer armed.
  if (queueing == QueueMode::kAppend) KeepPointerMode();
}

void BoardCarrier(const GameCommand& command) {
  auto* carrier = AsUnit(command.target);
  LogicObjectBase* head = GetSelectionHead();
  if (carrier == nullptr || head == nullptr) return;
  // The carrier is ordered first, because its answer gives the meeting cell that each passenger's
  // order needs. Without one the passengers get kNoCell.
  const std::optional<Cell> meeting = OrderUnitKind16(*carrier, head->GetObjectId());
  const QueueMode queueing =
      command.queueing == QueueMode::kAppend ? QueueMode::kAppend : QueueMode::kReplace;
  for (UnitLogicObject& unit : SelectedUnits()) {
    // The carrier may itself be in the selection and cannot board itself. Flyers are left out as
    // well.
    if (&unit == carrier || unit.IsFlying()) continue;
    (void)OrderUnitKind15(unit, carrier->GetObjectId(), queueing, meeting.value_or(kNoCell));
  }
  Acknowledge(PickSelectionLeader());
}

void VisitSite(const GameCommand& command) {
  LogicObjectBase* leader = PickSelectionLeader();
  auto* site = AsBuilding(command.object);
  // For both kinds of visit the building is in command.object. The test on the leader also
  // guarantees that the dereference of AsUnit(leader) below has a unit.
  if (site == nullptr || !LocalHeroLeads(leader)) return;
  // The battle option closes sites only; a shop can be visited without it.
  if (command.kind == CommandKind::kVisitSite && !GetBattleOptions().sitesEnabled) return;
  Acknowledge(leader);
  auto& hero = *AsUnit(leader);
  if (command.kind == CommandKind::kVisitSite) {
    (void)OrderHeroVisitSite(hero, *site, command.queueing);
  } else {
    (void)OrderHeroVisitShop(hero, *site, command.queueing);
  }
}

// The target flashes briefly, so that the player sees what was chosen.
void MarkTarget(LogicObjectBase& target) {
  if (!target.HasDisplayObject()) return;
  // The override carries its own end, 250 after the present game clock, so nothing here has to
  // take it off again.
  target.GetDisplayObject().SetObjectPaletteOverride(LightingPalette::kFlash,
                                                     GetGameClock() + kTargetFlashMs);
}

// Every selected unit watches over the target, except the target itself.
void Guard(const GameCommand& command) {
  if (command.object == nullptr) return;
  for (UnitLogicObject& unit : SelectedUnits()) {
    ReportUnitIdChange(unit, command.object->GetObjectId());
  }
  Acknowledge(PickSelectionLeader());
  MarkTarget(*command.object);
}

void DesignateTarget(const GameCommand& command) {
  if (command.object == nullptr) return;
  LogicObjectBase* head = GetSelectionHead();
  // The head of the selection decides. With a unit there, the target's id goes into the profile
  // store and the leader answers; with a building there, the target is pinned to that tower
  // without a voice.
  if (AsUnit(head) != nullptr) {
    GetUnitAiProfileStore().SetAwaitedAiTarget(command.object->GetObjectId());
    Acknowledge(PickSelectionLeader());
  } else if (auto* tower = AsBuilding(head)) {
    PinTowerTarget(*tower, *command.object);
  }
  MarkTarget(*command.object);
}

// The list opens only where no other panel stands over the map; one building's list gives way to
// the next one's. Triggers hear of the button only when a list did open.
void OpenProduction(LogicObjectBase* building) {
  if (building == nullptr) return;
  // Selected first, because the panel opens for the selection. The building therefore stays
  // selected even when another panel keeps the list from opening.
  building->Select(Voice::kSpeak);
  if (HasMapView()) {
    if (const GamePanel* open = TheMapView().GetOpenGameDialog()) {
      if (open->GetGameDialogKind() != GamePanelKind::kProduction) return;
      TheMapView().CloseMapViewPanel();
    }
  }
  OpenProductionPanelForSelection();
  // Asked again after opening, since the call above does not say whether a list came up.
  if (IsGamePanelOpen(GamePanelKind::kProduction) && HasTriggerManager()) {
    TheTriggerManager().FireCommandTriggers(kProductionButtonIcon);
  }
}

}  // namespace

void ExecuteGameCommand(const GameCommand& command) {
  // Each kind has its case and there is no default, so a compiler that checks switches over enums
  // can point out a new kind that is not handled.
  switch (command.kind) {
    case CommandKind::kNone: return;
    case CommandKind::kSelect:
      if (command.object != nullptr) command.object->Select(Voice::kSpeak);
      return;
    case CommandKind::kToggleSelect:
      if (command.object != nullptr) command.object->ToggleSelected(Voice::kSpeak);
      return;
    case CommandKind::kSelectInArea: return SelectObjectsInRect(command.area, command.filter);
    case CommandKind::kAddInArea: return AddRectToSelection(command.area, command.filter);
    case CommandKind::kSelectTypeInArea:
      // The type was noted in the shared state at the double click; the command brings only the
      // area.
      return SelectSameTypeInRect(command.area, CommandState().doubleClickType);
    case CommandKind::kDeselect: return DeselectAll();
    case CommandKind::kOpenProduction: return OpenProduction(command.object);
    case CommandKind::kSelectAndOpenProfiles:
      if (command.object != nullptr) command.object->Select(Voice::kSpeak);
      // The panel opens even when there was no object to select.
      return OpenUnitAiProfilePanel();
    case CommandKind::kOpenProfiles: return OpenUnitAiProfilePanel();
    case CommandKind::kMove: return MoveSelection(command, OrderMode::kFirm);
    case CommandKind::kAttackMove: return MoveSelection(command, OrderMode::kInterruptible);
    case CommandKind::kAttack: return AttackWithSelection(command);
    case CommandKind::kAddRoutePoint: return AddRoutePoint(command.cell);
    case CommandKind::kFinishRoute: return FinishRoute(command);
    case CommandKind::kGuard: return Guard(command);
    case CommandKind::kDesignateTarget: return DesignateTarget(command);
    case CommandKind::kSetRallyPoint:
      if (auto* building = AsBuilding(command.object)) {
        SetBuildingRallyPoint(*building, command.cell);
        FlashPaths();
      }
      return;
    case CommandKind::kPlaceBuilding: return PlaceBuilding(command);
    case CommandKind::kBuildWallLine: return BuildWallLine(command);
    case CommandKind::kResumeBuilding: return ResumeBuilding(command);
    case CommandKind::kWorkInMine: return SendWorkers(command);
    case CommandKind::kGarrison: return SendIntoGarrison(command);
    case CommandKind::kBoardCarrier: return BoardCarrier(command);
    case CommandKind::kCastAtCell: return CastAtCell(command);
    case CommandKind::kVisitSite:
    case CommandKind::kVisitShop: return VisitSite(command);
  }
}

}  // namespace kv
