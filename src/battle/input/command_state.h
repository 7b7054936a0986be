// What the mouse schemes and the command executor share between two events: the armed pointer,
// the half-made route and wall line, the rubber band and the double click.
#pragma once

#include <array>
#include <optional>

#include "battle/input/pointer_mode.h"
#include "core/four_cc.h"
#include "core/geometry.h"
#include "world/object_id.h"

namespace kv {

// The schemes store at most this many route points; a route also takes a final point and its
// start, so a finished route can hold two more.
inline constexpr int kMaxRoutePoints = 15;
inline constexpr int kRouteCapacity = kMaxRoutePoints + 2;
inline constexpr int kMaxWallSegments = 64;

// A second click on the same unit within this many battle ticks is a double click.
inline constexpr int kDoubleClickTicks = 8;
inline constexpr int kClickTimerAfterDoubleClick = 1000;

struct RubberBand {
  bool active = false;
  bool dragging = false;
  Point start;
  Point current;
};

struct WallDrag {
  bool active = false;
  Cell start;
  Cell last;
  int count = 0;
};

struct BattleCommandState {
  PointerMode pointerMode = PointerMode::kOff;
  FourCc pendingCode;
  std::array<Cell, kMaxRoutePoints + 1> routePoints{};
  int routePointCount = 0;
  Cell routeStart;
  std::array<WallSegment, kMaxWallSegments> wallSegments{};
  int wallSegmentCount = 0;
  bool keepPointerMode = false;
  bool endPlacementOnRelease = false;
  FourCc doubleClickType;

  RubberBand band;
  WallDrag wall;
  ObjectId lastClicked = kNoObject;
  PlayerId lastClickedOwner = 0;
  int clickTimer = kClickTimerAfterDoubleClick;
};

BattleCommandState& CommandState();

// For a battle screen that opens: every field as at the start, with the pointer in normal mode.
void ResetCommandState();

}  // namespace kv
