/*
 * Joins the separate overlays into one object, and saves and restores the weather together with
 * whether the range circles are on.
 */
#include "battleview/game_view_overlays.h"

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "core/files/binary_file.h"
#include "scenario/chunk.h"
#include "world/objects/player_totals.h"

namespace kv {

namespace {

constexpr int kUsualScreenWidth = 800;

}  // namespace

// Bases are built in the order the class lists them, so Banners exists before ChatLine is given a
// reference to it. Without a map view, the usual width stands in.
GameViewOverlays::GameViewOverlays()
    : Banners(HasMapView() ? TheMapView().GetMapViewScreenWidth() : kUsualScreenWidth),
      ChatLine(static_cast<Banners&>(*this)) {}

GameViewOverlays::~GameViewOverlays() = default;

bool GameViewOverlays::SaveWeatherState(BinaryFile& file) const {
  WeatherStateRecord record;
  StoreWeather(record);
  // Only the switch is saved, not the units that had circles, so loading has to list the heroes
  // afresh.
  record.rangeCircles = AreRangeCirclesOn();
  return file.WriteRecord(
             ChunkHeader::ForPayload(WeatherStateRecord::kTag, WeatherStateRecord::kStoredSize)) &&
         file.WriteRecord(record);
}

// The circles come back for the local player's heroes, and the light by a short walk that ends in
// the saved time of day.
bool GameViewOverlays::LoadWeatherState(BinaryFile& file) {
  WeatherStateRecord record;
  if (!file.ReadRecord(record)) return false;
  RestoreWeather(record);
  if (record.rangeCircles) {
    std::vector<RangeCircleUnit> units;
    for (const ObjectId hero : ListLocalHeroes()) units.push_back({GetLocalPlayer(), hero});
    SetRangeCircleUnits(units);
  }
  constexpr int kRestoredLightChange = 2;
  // At any other time of day, no change of light is started.
  if (IsDaytime()) {
    BeginDaybreak(kRestoredLightChange);
  } else if (IsNighttime()) {
    BeginNightfall(kRestoredLightChange);
  }
  return true;
}

}  // namespace kv
