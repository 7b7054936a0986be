// What the next click on the map means, and what the player is half-way through: a rubber band, a
// route or a wall.
#pragma once

#include <cstdint>
#include <optional>

#include "core/four_cc.h"
#include "core/geometry.h"

namespace kv {

enum class PointerMode : std::int16_t {
  kOff = -1,  // Outside a battle.
  kNormal = 0,
  kMove = 1,
  kAttack = 2,
  kWaypoints = 4,
  kGuard = 5,
  kRallyPoint = 7,
  kPlaceBuilding = 8,
  kAimSpell = 9,
  kDesignateTarget = 10,
};

struct PlacementLimit {
  int radius = 0;  // In tiles; 0 for anywhere.
  Cell centre;
};

// The code is that of the building, or of the spell's object, to be placed.
void SetPendingCommandMode(PointerMode mode, FourCc code = {}, PlacementLimit limit = {});
PointerMode GetPointerMode();

// The battle tick counts the time since the last click, for the double click.
void TickDoubleClickTimer();

bool IsDragSelecting();
// In view pixels; nothing until the band has moved.
std::optional<Rect> GetDragRectangle();
void ClearDragSelection();

// The route that the player is laying, for the view to draw; n runs below the count.
Cell GetRouteStart();
int GetWaypointCount();
Cell GetRoutePoint(int n);

struct WallSegment {
  FourCc code;
  Cell cell;
};

bool IsWallLineDragging();
// On every drag of a wall: adds a segment where the pending wall fits, on the start's step of two
// tiles. False, with nothing changed, for a tile off the map, taken or blocked, or a full line.
bool AddWallSegmentAt(Cell cell);
// Gives each segment the piece of its family that its neighbours call for. Answers the count.
int ChooseWallSegmentPieces();
// The line being dragged, or else the last one laid; n runs below the count.
int GetWallSegmentCount();
WallSegment GetWallSegment(int n);

}  // namespace kv
