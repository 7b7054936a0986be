// What the local player has explored, and has in sight.
#pragma once

#include "core/component.h"

namespace kv {

class FogOfWar {
 public:
  // For the map view's map. Ground out of sight turns grey, and unexplored ground is black.
  FogOfWar(bool sightMode, bool exploreMode);
  ~FogOfWar();
};

inline bool HasFogOfWar() { return Component<FogOfWar>::Exists(); }
inline FogOfWar& TheFogOfWar() { return Component<FogOfWar>::Get(); }

}  // namespace kv
