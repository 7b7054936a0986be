/*
 * Both functions sort an offset into eight facings by comparing its two sides, with y growing
 * southwards, or down.
 */
#include "data/directions.h"

#include <cstdlib>

namespace kv {

Direction GetDirectionBetween(Cell from, Cell to) {
  using enum Direction;
  const auto [dx, dy] = to - from;
  // Straight means more than twice as long one way: 5 by 2 is east, but 4 by 2 is south-east.
  if (std::abs(dx) > 2 * std::abs(dy)) return dx > 0 ? kEast : kWest;
  if (dx == 0 || std::abs(dy) > 2 * std::abs(dx)) return dy > 0 ? kSouth : kNorth;
  if (dy > 0) return dx > 0 ? kSouthEast : kSouthWest;
  return dx > 0 ? kNorthEast : kNorthWest;
}

std::optional<FormationFacing> GetTurnDirection(Cell offset, FormationFacing current) {
  using enum FormationFacing;
  constexpr int kShortestTurningMove = 5;
  const int across = std::abs(offset.x);
  const int along = std::abs(offset.y);
  if (across < kShortestTurningMove && along < kShortestTurningMove) return std::nullopt;

  const bool down = offset.y > 0;
  const bool right = offset.x > 0;
  const FormationFacing facing = [&] {
    // The division drops the half: 3 right and 7 down compares 3 with 3, which gives kDownRight.
    if (across < along / 2) return down ? kDown : kUp;
    if (across > 2 * along) return right ? kRight : kLeft;
    if (down) return right ? kDownRight : kDownLeft;
    return right ? kUpRight : kUpLeft;
  }();
  if (facing == current) return std::nullopt;
  return facing;
}

}  // namespace kv
