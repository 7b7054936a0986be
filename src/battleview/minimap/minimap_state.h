// What the minimap's painters share: its one state, and the way tiles become its pixels.
#pragma once

#include <array>
#include <optional>

#include "battleview/minimap/minimap.h"
#include "display/pixel_view.h"

namespace kv {

inline constexpr int kMinimapColourCount = 8;  // A side colour's index; the last has the value 0.
inline constexpr int kNeutralColourIndex = 6;

struct MinimapColours {
  std::array<Pixel, kMinimapColourCount> side{};
  std::array<Pixel, kMinimapColourCount> lightSide{};  // Heroes.
  Pixel transparent = 0;
  Pixel viewport = 0;
  Pixel busyUnit = 0;  // One whose timer runs, every other step.
  Pixel markedBuilding = 0;
  std::array<Pixel, 4> mineCorner{};  // By what it yields: gold, metal, crystal, stone.
  Pixel unexplored = 0;
  Pixel editorMarker = 0;
};

struct MinimapState {
  bool created = false;
  int sizeClass = 0;
  int extent = 64;  // In tiles, across and down.
  Point screenPosition;
  Size viewport;   // In minimap pixels.
  PixelView base;  // Locked for as long as the minimap exists.
  MinimapColours colours;
};

MinimapState& TheMinimap();

// A map position's pixel.
Point MinimapPixelOf(Cell tile);

// Locks a layer and starts it as a copy of the base. Empty when the layer cannot be locked.
class MinimapLayer {
 public:
  explicit MinimapLayer(SurfaceId surface, bool fromBase = true);
  MinimapLayer(const MinimapLayer&) = delete;
  ~MinimapLayer();

  explicit operator bool() const { return pixels_.has_value(); }
  PixelView Pixels() const { return *pixels_; }

  // Clipped to the layer. A square is moved back in when it would pass the edge.
  void Fill(const Rect& area, Pixel colour) const;
  void Square(Point corner, int size, Pixel colour) const;

 private:
  SurfaceId surface_;
  std::optional<PixelView> pixels_;
};

}  // namespace kv
