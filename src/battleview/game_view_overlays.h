// What is drawn over the map: banners, daylight, weather, range circles and path lines.
#pragma once

#include "core/component.h"

namespace kv {

class GameViewOverlays {
 public:
  GameViewOverlays();
  ~GameViewOverlays();

  // After the volume option has changed.
  void UpdateRainVolume();
};

inline bool HasGameViewOverlays() { return Component<GameViewOverlays>::Exists(); }
inline GameViewOverlays& TheGameViewOverlays() { return Component<GameViewOverlays>::Get(); }

}  // namespace kv
