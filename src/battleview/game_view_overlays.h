// What is drawn over the map and kept from frame to frame. The operations of its parts are its own.
#pragma once

#include "battleview/overlays/banners.h"
#include "battleview/overlays/chat_line.h"
#include "battleview/overlays/path_lines.h"
#include "battleview/overlays/range_circles.h"
#include "battleview/overlays/weather.h"
#include "core/component.h"

namespace kv {

class BinaryFile;

class GameViewOverlays : public Banners,
                         public ChatLine,
                         public Weather,
                         public RangeCircles,
                         public PathLines {
 public:
  GameViewOverlays();
  ~GameViewOverlays();

  [[nodiscard]] bool SaveWeatherState(BinaryFile& file) const;
  [[nodiscard]] bool LoadWeatherState(BinaryFile& file);  // The payload, after the chunk's header.
};

inline bool HasGameViewOverlays() { return Component<GameViewOverlays>::Exists(); }
inline GameViewOverlays& TheGameViewOverlays() { return Component<GameViewOverlays>::Get(); }

}  // namespace kv
