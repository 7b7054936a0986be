// Rain: its drops, drawn over the map view and taken off again each frame, and its sound.
#include <algorithm>
#include <string_view>
#include <utility>

#include "audio/sound_system.h"
#include "battleview/map_view.h"
#include "battleview/overlays/weather.h"
#include "battleview/overlays/weather_parts.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "display/display_system.h"
#include "panels/game_panel.h"

namespace kv {
namespace {

constexpr int kFreshRainDrops = 30;
constexpr int kFreshRainTarget = 300;  // Whatever the rain that was asked for.
constexpr int kRainEdge = 10;          // Drops start and end a little beyond the view.
constexpr std::string_view kRainSound = "SoundFX\\WEATHER\\Rain.wav";

// The volume options' bands, each giving a share of the rain's own level.
int BandedVolume(int level) {
  const int volume = TheOptions().overallVolume;
  if (volume <= 0) return 0;
  if (volume <= 30) return level / 4;
  if (volume <= 90) return level / 2;
  return level;
}

// Toward white: the gap to the channel's top shrinks by a half, a quarter or an eighth.
Pixel Lighten(Pixel pixel, int shade, bool is555) {
  const auto channel = [&](int shift, int bits) {
    const int top = (1 << bits) - 1;
    const int value = pixel >> shift & top;
    return (value + ((top - value) >> shade)) << shift;
  };
  if (is555) return static_cast<Pixel>(channel(10, 5) | channel(5, 5) | channel(0, 5));
  return static_cast<Pixel>(channel(11, 5) | channel(5, 6) | channel(0, 5));
}

}  // namespace

void Weather::StartRain(std::uint8_t style, int floor, int changePerFrame) {
  if (rain_.active) return;
  rainStyle_ = style;
  rain_.active = true;
  rainJustStarted_ = true;
  rain_.stopping = false;
  rain_.floor = static_cast<std::int16_t>(floor);
  rain_.changePerFrame = static_cast<std::uint8_t>(changePerFrame);
  rain_.startedMark = 255;
  for (RainDrop& drop : drops_) drop.respawn = true;
  rain_.target = kFreshRainTarget;
  rain_.count = kFreshRainDrops;
  SoundSystem& sound = TheSoundSystem();
  sound.CloseStreamChannel(std::exchange(rainStream_, kNoChannel));
  rainStream_ = sound.OpenStreamChannel(kRainSound, SoundGroup::kStream);
  sound.SetChannelVolume(rainStream_, 0);
  rainLevel_ = 0;
  sound.PlaySoundChannel(rainStream_, kLoopForEver);
}

// A rain from dry weather first heads for the fresh rain's count, with the preset's as its floor.
void Weather::StartPresetRain(int count, bool storm) {
  if (!rain_.active) {
    StartRain(0, count, 1);
  } else {
    rain_.target = static_cast<std::int16_t>(count);
  }
  rain_.storm = storm;
  weatherTime_ = GetGameClock();
}

void Weather::StartLightRain() { StartPresetRain(kLightRainDrops, false); }
void Weather::StartMediumRain() { StartPresetRain(kMediumRainDrops, false); }
void Weather::StartHeavyRain() { StartPresetRain(kHeavyRainDrops, false); }
void Weather::StartLightStorm() { StartPresetRain(kLightRainDrops, true); }
void Weather::StartMediumStorm() { StartPresetRain(kMediumRainDrops, true); }
void Weather::StartHeavyStorm() { StartPresetRain(kHeavyRainDrops, true); }

RainIntensity Weather::GetRainIntensityClass() const {
  if (!rain_.active) return RainIntensity::kNone;
  if (rain_.count < kLightRainDrops) return RainIntensity::kLight;
  if (rain_.count < kMediumRainDrops) return RainIntensity::kMedium;
  return RainIntensity::kHeavy;
}

int Weather::GetRainLevel() const { return rain_.count < 2048 ? rain_.count / 16 : kFullVolume; }

void Weather::SetRainStreamVolume() {
  TheSoundSystem().SetChannelVolume(rainStream_, BandedVolume(rainLevel_));
}

void Weather::SyncRainVolume() {
  if (!rain_.active) return;
  const int level = GetRainLevel();
  if (level == rainLevel_) return;
  rainLevel_ = level;
  SetRainStreamVolume();
}

void Weather::UpdateRainVolume() {
  if (rainStream_ != kNoChannel) SetRainStreamVolume();
}

void Weather::RespawnRainDrop(RainDrop& drop, Point origin, Size view) {
  drop.length = RollWeatherDice(RainDrop::kMaxLength);
  drop.start = origin + Point{RollWeatherDice(view.width + 2 * kRainEdge) - kRainEdge,
                              RollWeatherDice(view.height + 2 * kRainEdge) - kRainEdge};
  drop.fallen = 0;
  drop.respawn = false;
  const int shade = RollWeatherDice(20);
  drop.shade = shade < 10 ? 3 : shade < 17 ? 2 : 1;
}

// Two pixels down for one to the right. Only what lies in the view is kept and lightened.
void Weather::DrawRainDrops(PixelView view, Point origin, Rect shelter) {
  const bool is555 = TheDisplay().IsDisplay555();
  for (int index = 0; index < rain_.count; ++index) {
    RainDrop& drop = drops_[index];
    if (drop.respawn) continue;
    drop.fallen += RollWeatherDice(10) + 10;
    const Point streak = drop.StreakStart(origin);
    if (drop.fallen + drop.length >= drop.FallLimit()) drop.respawn = true;
    for (int j = 0; j < drop.length; ++j) {
      const Point at = streak + Point{j / 2, j};
      if (!view.Bounds().Contains(at)) continue;
      Pixel& pixel = view[at];
      drop.saved[j] = pixel;
      if (pixel != 0 && !shelter.Contains(at)) pixel = Lighten(pixel, drop.shade, is555);
    }
  }
}

// The drops drawn last frame, from the last to the first, so that where streaks cross the oldest
// pixels come back.
void Weather::RestoreRainBackground() {
  if (!rain_.active || rainJustStarted_ || !HasMapView()) return;
  const SurfaceLock screen{TheDisplay(), kScreen};
  if (!screen) return;
  const PixelView view = screen.Pixels().Part(TheMapView().GetViewRect());
  const Point origin = TheMapView().GetViewOriginPixels();
  for (int index = std::min<int>(rain_.count, kMaxDrops) - 1; index >= 0; --index) {
    const RainDrop& drop = drops_[index];
    const Point streak = drop.StreakStart(origin);
    for (int j = 0; j < drop.length; ++j) {
      const Point at = streak + Point{j / 2, j};
      if (view.Bounds().Contains(at)) view[at] = drop.saved[j];
    }
  }
}

void Weather::UpdateRain() {
  if (!rain_.active || !HasMapView()) return;
  const SurfaceLock screen{TheDisplay(), kScreen};
  const Rect viewRect = TheMapView().GetViewRect();
  const Point origin = TheMapView().GetViewOriginPixels();
  const Size size = viewRect.Extent();

  rain_.floor = std::min(rain_.floor, rain_.target);
  const int step = rain_.changePerFrame;
  if (rain_.count < rain_.target && !rain_.stopping) {
    rain_.count = static_cast<std::int16_t>(std::min<int>(rain_.count + step, rain_.target));
  } else if ((rain_.stopping || rain_.count > rain_.target) && rain_.count > rain_.floor) {
    rain_.count = static_cast<std::int16_t>(rain_.count - step);
  }
  rain_.count = static_cast<std::int16_t>(std::clamp<int>(rain_.count, 0, kMaxDrops));

  for (int index = 0; index < rain_.count; ++index) {
    RainDrop& drop = drops_[index];
    const Point at = drop.start;
    const bool gone = at.y + drop.fallen >= origin.y + size.height + kRainEdge ||
                      at.x + drop.fallen / 2 >= origin.x + size.width + kRainEdge ||
                      at.y + (drop.fallen + drop.length) / 2 < origin.y - kRainEdge ||
                      at.x + (drop.fallen + drop.length) / 2 < origin.x - kRainEdge;
    if (drop.respawn || gone) RespawnRainDrop(drop, origin, size);
  }

  // A stop that comes while a fresh rain is still below its floor ends it there, too.
  if (rain_.stopping && rain_.count <= rain_.floor) {
    TheSoundSystem().CloseStreamChannel(std::exchange(rainStream_, kNoChannel));
    rain_.active = false;
  }
  if (rain_.active) {
    const GamePanel* panel = TheMapView().GetOpenGameDialog();
    const Rect shelter = panel ? panel->Area().Moved(Point{} - viewRect.TopLeft()) : Rect{};
    if (screen) DrawRainDrops(screen.Pixels().Part(viewRect), origin, shelter);
  } else {
    RedrawMapView();
  }
  rainJustStarted_ = false;
}

}  // namespace kv
