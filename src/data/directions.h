// Which way to face.
#pragma once

#include <optional>

#include "core/geometry.h"
#include "world/direction.h"

namespace kv {

// North when the two are the same.
Direction GetDirectionBetween(Cell from, Cell to);

// Unlike a unit's directions, a formation's run anticlockwise.
enum class FormationFacing { kUp, kUpLeft, kLeft, kDownLeft, kDown, kDownRight, kRight, kUpRight };

// The new facing for a move by that many tiles. Nothing for a short move, or when it stays.
std::optional<FormationFacing> GetTurnDirection(Cell offset, FormationFacing current);

}  // namespace kv
