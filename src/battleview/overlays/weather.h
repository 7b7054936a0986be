// Day and night, rain and lightning. The host rolls for changes, and every machine applies them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "audio/sound_types.h"
#include "battleview/overlays/weather_state.h"
#include "core/colour_packing.h"
#include "core/geometry.h"
#include "display/pixel_view.h"

namespace kv {

enum class RainIntensity { kNone = -1, kLight, kMedium, kHeavy };

// Clear, three rains and three storms by day, and then the same by night.
inline constexpr int kWeatherTypeCount = 14;

// The pace of the dusk and dawn that the weather and spells bring, in units of 18 frames.
inline constexpr int kUsualLightChange = 3;

class Weather {
 public:
  Weather();
  Weather(const Weather&) = delete;
  ~Weather();

  // The answers change only when dusk or dawn is over.
  bool IsDaytime() const;
  bool IsNighttime() const;
  void BeginNightfall(int duration = kUsualLightChange);
  void BeginDaybreak(int duration = kUsualLightChange);
  bool IsDayNightChangeRunning() const {
    return light_.change != LightChange::kNone;
  }  // Dusk or dawn.

  // From dry weather every rain grows to the same heavy downpour.
  void StartLightRain();
  void StartMediumRain();
  void StartHeavyRain();
  void StartLightStorm();
  void StartMediumStorm();
  void StartHeavyStorm();
  void StopRain() { rain_.stopping = true; }  // It dies out and then ends.
  bool IsRaining() const { return rain_.active; }
  int GetRainDropCount() const { return rain_.count; }
  RainIntensity GetRainIntensityClass() const;
  int GetRainLevel() const;

  void UpdateWeather(int now);  // On the battle screen's timer.
  int GetCurrentWeatherType() const;
  void ApplyWeatherType(int type);

  // The frame's steps, in its order. Only the last comes after the map has been drawn.
  void SyncRainVolume();
  void RestoreRainBackground();
  void StepDayNightClock();
  void StepLightning();
  void UpdateRain();

  void UpdateRainVolume();  // After the volume option has changed.
  void StopWeatherSounds();

 protected:
  void StoreWeather(WeatherStateRecord& record) const;
  void RestoreWeather(const WeatherStateRecord& record);  // Brings its numbers within range.

 private:
  struct RainDrop {
    static constexpr int kMaxLength = 40;

    int FallLimit() const { return 4 * length; }
    Point StreakStart(Point origin) const { return start - origin + Point{fallen / 2, fallen}; }

    Point start;  // In world pixels.
    int length = 0;
    int fallen = 0;
    int shade = 0;
    bool respawn = true;
    std::array<Pixel, kMaxLength> saved{};
  };

  int FirstOfDuskAndDawn() const;
  void BeginLightChange(LightChange change, int duration);
  void StepLightingTransition();
  void StartRain(std::uint8_t style, int floor, int changePerFrame);
  void StartPresetRain(int count, bool storm);
  void RespawnRainDrop(RainDrop& drop, Point origin, Size view);
  // Nothing falls on the sheltered part of the view, where an open panel lies over the map.
  void DrawRainDrops(PixelView view, Point origin, Rect shelter);
  void SetRainStreamVolume();
  void ShowFlashPalette(LightingPalette palette);

  // In steps of three frames.
  struct LightningClock {
    int divider = 0;
    int steps = 0;
    std::optional<int> delay;
  };

  DaylightState light_;
  RainState rain_;
  int weatherTime_ = 0;  // The next roll comes a fixed time after it.

  std::uint8_t rainStyle_ = 0;  // Every rain lightens its streaks toward white.
  std::vector<RainDrop> drops_;
  bool rainJustStarted_ = false;
  LightningClock lightning_;

  ChannelId rainStream_ = kNoChannel;
  ChannelId thunderStream_ = kNoChannel;
  int rainLevel_ = 0;
  int framesSinceThunder_ = 0;
};

}  // namespace kv
