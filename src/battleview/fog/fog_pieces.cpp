/*
 * Turns the covered border tiles of a fog cell into piece codes, one for each run of covered
 * neighbours, going clockwise and wrapping from tile 7 to tile 0.
 */
#include "battleview/fog/fog_pieces.h"

namespace kv {
namespace {

// By the run's first tile, and then by the first tile after it. No run ends where it starts.
constexpr std::array<std::array<FogPieceCode, kFogBorderTileCount>, kFogBorderTileCount> kRunCodes{{
    {kAllClear, 0, 8, 48, 52, 26, 18, 32},
    {1, kAllClear, 45, 12, 29, 40, 36, 16},
    {9, 44, kAllClear, 4, 21, 39, 43, 24},
    {49, 13, 5, kAllClear, 35, 23, 31, 54},
    {53, 28, 20, 34, kAllClear, 6, 14, 50},
    {27, 41, 38, 22, 7, kAllClear, 47, 10},
    {19, 37, 42, 30, 15, 46, kAllClear, 2},
    {33, 17, 25, 55, 51, 11, 3, kAllClear},
}};

constexpr int TileBefore(int tile) {
  return (tile + kFogBorderTileCount - 1) % kFogBorderTileCount;
}

}  // namespace

FogCellPieces ChooseFogPieces(FogBorder covered) {
  if (covered.all()) return {{kAllCovered}, 1};
  if (covered.none()) return {{kAllClear}, 1};

  // Some tile is clear from here on, so the walk back to a run's start must end. Eight tiles hold
  // at most four separate runs, which just fit in the codes.
  FogCellPieces pieces;
  for (int last = 0; last < kFogBorderTileCount; ++last) {
    const int end = (last + 1) % kFogBorderTileCount;
    // With 7, 0, 1 and 4 covered, tile 1 ends a run coded [7][2], 25, and tile 4 one coded [4][5],
    // 6.
    if (!covered[last] || covered[end]) continue;
    int start = last;
    while (covered[TileBefore(start)]) start = TileBefore(start);
    pieces.codes[pieces.count++] = GetFogPieceCode(start, end);
  }
  return pieces;
}

FogPieceCode GetFogPieceCode(int start, int end) { return kRunCodes[start][end]; }

}  // namespace kv
