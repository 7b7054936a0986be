// Neutral bodies for what other folders already call here and is still to be written.

#include "battleview/detail_level.h"
#include "battleview/game_view_overlays.h"
#include "battleview/hud/placement_cursor.h"
#include "battleview/hud/side_counters.h"
#include "battleview/map_view.h"
#include "battleview/overlays/banners.h"
#include "battleview/overlays/path_lines.h"
#include "battleview/overlays/range_circles.h"
#include "battleview/overlays/weather.h"
#include "battleview/terrain/terrain_painter.h"

namespace kv {

void Banners::ShowOverlayMessage(BannerKind, int, int, int) {}
void Banners::SetOverlayMessageText(std::string_view, int) {}
void Banners::RestoreOverlayBanners() {}
void Banners::DrawOverlayBanners() {}
bool Banners::OverlayBannersNeedFullPresent() { return false; }
void RangeCircles::RestoreRangeCircles() {}
void RangeCircles::DrawRangeCircles() {}
bool RangeCircles::RangeCirclesNeedFullPresent() { return false; }
void PathLines::ErasePathLines() {}
void PathLines::DrawPathLines() {}
void PathLines::FlashPathLines() {}
void PathLines::SetPathLinesMode(bool) {}
void Weather::UpdateRainVolume() {}
void Weather::SyncRainVolume() {}
void Weather::RestoreRainBackground() {}
void Weather::StepDayNightClock() {}
void Weather::StepLightning() {}
void Weather::UpdateRain() {}
bool Weather::IsDaytime() const { return false; }
bool Weather::IsNighttime() const { return false; }
void Weather::UpdateWeather(int) {}

void Weather::ApplyWeatherType(int) {}

}  // namespace kv
