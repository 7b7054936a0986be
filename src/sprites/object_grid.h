// Every display object on the map, row by row.
#pragma once

#include "core/component.h"

namespace kv {

class ObjectGrid {
 public:
  // Also starts the numbering of display objects afresh.
  explicit ObjectGrid(int rows);
  ~ObjectGrid();

  // Silences and empties it. Call it while the grid is still in place.
  void ShutdownObjectGrid();
};

inline bool HasObjectGrid() { return Component<ObjectGrid>::Exists(); }
inline ObjectGrid& TheObjectGrid() { return Component<ObjectGrid>::Get(); }

}  // namespace kv
