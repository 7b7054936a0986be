/*
 * Grows the wall line held in the shared command state, one segment at a time, and picks each
 * segment's piece from its neighbours. A requested tile is first moved into step with the line's
 * start, then tested, then appended. After every addition the codes of the whole line are worked
 * out again. Both functions read the first wall.count entries of wallSegments, so the start and
 * the pending code must be in place before a segment is added.
 */
#include <algorithm>

#include "battle/input/command_state.h"
#include "battle/input/pointer_mode.h"
#include "battleview/map_view.h"
#include "world/paths/placement.h"

namespace kv {
namespace {

constexpr int kSegmentStep = 2;  // Segments stand on every second tile, in step with the start.

// Down to the nearest number of the start's parity; none below it for an odd start.
std::optional<int> InStepWith(int value, int start) {
  const bool odd = (start & 1) != 0;
  // With an odd start, 0 would step down to -1, off the map.
  if (odd && value < 1) return std::nullopt;
  // With a start of 5, 8 becomes 7 and 7 stays; with a start of 4, 7 becomes 6.
  return ((value & 1) != 0) == odd ? value : value - 1;
}

bool HasSegmentAt(std::span<const WallSegment> segments, Cell cell) {
  return std::any_of(segments.begin(), segments.end(), [&](const WallSegment& segment) {
    return segment.cell.x == cell.x && segment.cell.y == cell.y;
  });
}

// The digit in the last place is the one that ChooseWallSegmentPieces rewrites, so a code outside
// this pattern must not reach it.
bool IsWallFamily(FourCc code) {
  return code[0] == 'B' && code[1] == 'W' && (code[2] == 'E' || code[2] == 'G' || code[2] == 'N') &&
         code[3] >= '0' && code[3] <= '2';
}

}  // namespace

bool AddWallSegmentAt(Cell cell) {
  BattleCommandState& state = CommandState();
  if (!HasMapView()) return false;
  const MapView& view = TheMapView();
  // Tested before the tile is moved. InStepWith only ever lowers a coordinate, so the upper bounds
  // still hold afterwards.
  if (cell.x < 0 || cell.y < 0 || cell.x >= view.GetMapWidthTiles() ||
      cell.y >= view.GetMapHeightTiles()) {
    return false;
  }
  const std::optional<int> x = InStepWith(cell.x, state.wall.start.x);
  const std::optional<int> y = InStepWith(cell.y, state.wall.start.y);
  if (!x || !y) return false;
  const Cell at{*x, *y};
  if (state.wall.count >= kMaxWallSegments) return false;
  if (!CanPlaceObjectAt(state.pendingCode, at)) return false;
  const std::span<const WallSegment> placed{state.wallSegments.data(),
                                            static_cast<std::size_t>(state.wall.count)};
  // Neighbouring tiles can fall on the same place: with an even start, 6 and 7 both give 6.
  if (HasSegmentAt(placed, at)) return false;
  state.wallSegments[state.wall.count++] = {state.pendingCode, at};
  state.wall.last = at;
  // The new segment can turn an end of the line into a middle, so earlier segments need another
  // look too.
  ChooseWallSegmentPieces();
  return true;
}

int ChooseWallSegmentPieces() {
  BattleCommandState& state = CommandState();
  const int count = state.wall.count;
  if (count <= 1) return count;
  const std::span<WallSegment> segments{state.wallSegments.data(), static_cast<std::size_t>(count)};
  // Every neighbour is judged before any code changes; only the positions matter.
  for (WallSegment& segment : segments) {
    if (!IsWallFamily(segment.code)) continue;
    const Cell c = segment.cell;
    const bool north = HasSegmentAt(segments, {c.x, c.y - kSegmentStep});
    const bool south = HasSegmentAt(segments, {c.x, c.y + kSegmentStep});
    const bool west = HasSegmentAt(segments, {c.x - kSegmentStep, c.y});
    const bool east = HasSegmentAt(segments, {c.x + kSegmentStep, c.y});
    // Ends, corners and crossings keep '0'; only a straight run gets another piece. With segments
    // at (4,4), (4,6) and (4,8), the middle one gets '2' and the outer two '0'.
    char piece = '0';
    if (north && south && !west && !east) piece = '2';
    if (west && east && !north && !south) piece = '1';
    segment.code = segment.code.With(3, piece);
  }
  return count;
}

}  // namespace kv
