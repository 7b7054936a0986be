// The whole map in small, as layers that the command panel and the editor lay over one another.
// Nothing is repainted unasked. Each painter is false when there is no minimap or no surface.
#pragma once

#include <optional>

#include "core/colour_packing.h"
#include "core/content_ids.h"
#include "core/four_cc.h"
#include "core/geometry.h"

namespace kv {

class BinaryFile;

inline constexpr Size kMinimapSize{128, 128};
inline constexpr FourCc kMinimapChunkTag = "SM24"_cc;

namespace surface {
inline constexpr SurfaceId kMinimapTerrain{94};
inline constexpr SurfaceId kMinimapViewport{95};
inline constexpr SurfaceId kMinimapUnits{96};
inline constexpr SurfaceId kMinimapStructures{97};
inline constexpr SurfaceId kMinimapSiteIcons{98};
inline constexpr SurfaceId kMinimapColourMarkers{105};
inline constexpr SurfaceId kMinimapUnexplored{106};
inline constexpr SurfaceId kMinimapOutOfSight{107};
inline constexpr SurfaceId kMinimapEditorMarkers{282};
}  // namespace surface

// It covers 64 tiles, and 64 more for each size class. One that exists already stays as it is.
[[nodiscard]] bool CreateMinimap(int sizeClass, Point screenPosition);
bool DestroyMinimap();
void SetMinimapLayout();  // After the screen's size has changed.

Pixel GetTileAverageColour(Cell tile);

bool UpdateMinimapTerrain(std::optional<CellRect> tiles = {});
bool SetMinimapViewport(Cell viewCentre);
bool DrawMinimapUnits();
bool DrawMinimapStructures();
bool DrawMinimapSiteIcons();
bool DrawMinimapEditorMarkers();
bool DrawMinimapColourMarkers();
bool DrawMinimapUnexploredMask();
bool DrawMinimapOutOfSightMask();

// After any of those.
void RefreshMinimapOnScreen();

// A scenario's preview: the terrain and the sites, in 24 bits.
[[nodiscard]] bool WriteMinimapChunk(BinaryFile& file);

}  // namespace kv
