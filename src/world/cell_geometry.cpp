/*
 * Rounds straight distances down: sides 5 and 5 give 7. A negative side, or one of 20 or more,
 * gives -1.
 */
#include "world/cell_geometry.h"

#include <cmath>

namespace kv {

int GetTableDistance(int across, int down) {
  constexpr CellRect kTable{0, 0, kDistanceTableSize, kDistanceTableSize};
  if (!kTable.Contains({across, down})) return -1;
  return static_cast<int>(std::sqrt(across * across + down * down));
}

}  // namespace kv
