// Neutral bodies for what other folders already call here and is still to be written.

#include "battleview/detail_level.h"
#include "battleview/hud/placement_cursor.h"
#include "battleview/hud/side_counters.h"
#include "battleview/map_view.h"
#include "battleview/minimap.h"
#include "battleview/overlays/banners.h"
#include "battleview/overlays/weather.h"
#include "battleview/terrain/terrain_painter.h"

namespace kv {

int GetDetailLevel() { return {}; }
void PlacementCursor::InvalidatePlacementCursor() {}
void SideCounters::SetResourceCounterLayout(CounterLayout) {}
void SideCounters::InvalidateResourceCounters(std::optional<Resource>) {}
void MapView::SetMapViewBottomPanel(SurfaceId, Size) {}
void MapView::DrawMapViewFrame() {}
void Banners::ShowOverlayMessage(BannerKind, int, int, int) {}
void Banners::SetOverlayMessageText(std::string_view, int) {}
void Weather::UpdateRainVolume() {}
void TerrainPainter::LoadTerrainCellImages() {}
void TerrainPainter::SetTerrainImageBudget(int) {}
bool WriteMinimapChunk(BinaryFile&) { return true; }

bool Weather::IsDaytime() const { return false; }
bool Weather::IsNighttime() const { return false; }

}  // namespace kv
