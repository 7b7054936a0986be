/*
 * Holds the one BattleCommandState of the program and answers the view's questions about it.
 * CommandState hands out a reference through which the mouse code changes it, while the getters
 * here only read. SetPendingCommandMode starts a mode, and ResetCommandState clears everything
 * back to normal.
 */
#include "battle/input/pointer_mode.h"

#include <cstdlib>

#include "battle/battle_state.h"
#include "battle/input/command_state.h"
#include "battleview/map_view.h"
#include "world/objects/logic_object.h"
#include "world/objects/selection.h"
#include "world/units/unit.h"

namespace kv {
namespace {

BattleCommandState state;

// The builder, or the hero who casts: the ghost must not count it as standing in the way.
void ShowPlacementGhost(const UnitLogicObject& placer, FourCc code, const PlacementLimit& limit) {
  if (!HasMapView()) return;
  TheMapView().BeginBuildingPlacement({.code = code, .ignored = &placer});
  // A radius of 0 sets no range, so the ghost may go anywhere.
  if (limit.radius > 0) TheMapView().SetPlacementRange(limit.radius, limit.centre);
}

}  // namespace

BattleCommandState& CommandState() { return state; }

void ResetCommandState() {
  state = {};
  state.pointerMode = PointerMode::kNormal;
}

void SetPendingCommandMode(PointerMode mode, FourCc code, PlacementLimit limit) {
  state.pointerMode = mode;
  state.pendingCode = code;
  const auto* head = AsUnit(GetSelectionHead());
  if (mode == PointerMode::kWaypoints) {
    if (head == nullptr) return;
    state.routeStart = head->GetObjectCell();
  }
  // Starts a new route; old points stay in the array but lie beyond the count.
  state.routePointCount = 0;
  if (mode == PointerMode::kPlaceBuilding && head != nullptr)
    ShowPlacementGhost(*head, code, limit);
  if (mode == PointerMode::kAimSpell) {
    if (const UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer())) {
      ShowPlacementGhost(*hero, code, limit);
    }
  }
}

PointerMode GetPointerMode() { return state.pointerMode; }

void TickDoubleClickTimer() {
  // Stops at the cap, so a long pause cannot overflow the timer.
  if (state.clickTimer < kClickTimerAfterDoubleClick) ++state.clickTimer;
}

bool IsDragSelecting() { return state.band.active; }

std::optional<Rect> GetDragRectangle() {
  const RubberBand& band = state.band;
  if (!band.active || (band.start.x == band.current.x && band.start.y == band.current.y)) return {};
  // Works for a drag in any direction: from 20, 5 to 12, 9 gives the corner 12, 5 and the size 9
  // by 5, both ends counted.
  return Rect{std::min(band.start.x, band.current.x), std::min(band.start.y, band.current.y),
              std::abs(band.current.x - band.start.x) + 1,
              std::abs(band.current.y - band.start.y) + 1};
}

void ClearDragSelection() {
  state.band.active = false;
  state.band.dragging = false;
}

Cell GetRouteStart() { return state.routeStart; }

int GetWaypointCount() { return state.routePointCount; }

Cell GetRoutePoint(int n) { return state.routePoints[n]; }

bool IsWallLineDragging() { return state.wall.active; }

int GetWallSegmentCount() { return state.wall.active ? state.wall.count : state.wallSegmentCount; }

WallSegment GetWallSegment(int n) { return state.wallSegments[n]; }

}  // namespace kv
