// Turns presses, releases and drags over the map into commands. An option says which button orders.
#pragma once

#include <optional>

#include "battle/input/game_command.h"
#include "core/content_ids.h"
#include "core/geometry.h"

namespace kv {

struct InterfaceEvent;

// A press below the view is one on the minimap.
std::optional<GameCommand> HandleBattleMouseRightOrders(const InterfaceEvent& event);
std::optional<GameCommand> HandleBattleMouseLeftOrders(const InterfaceEvent& event);

// By the option, when the battle screen opens.
void ChooseMouseScheme();

// Passes the event to the chosen scheme, and carries out its command.
void HandleBattleMouse(const InterfaceEvent& event);

// The cursor for a point of the view. Also shows what lies there in the help and the side area.
CursorId UpdateCursorForObject(Point point);

enum class MarkerStyle { kAttack = 2, kRally = 4, kWork = 8, kMove = 16, kTarget = 32 };

// A few sparks where an order was given.
void PlaceOrderMarker(Point viewPoint, MarkerStyle style);

}  // namespace kv
