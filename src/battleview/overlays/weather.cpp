// The weather of a battle: its sounds, and what a saved game keeps of it.
#include "battleview/overlays/weather.h"

#include <algorithm>
#include <utility>

#include "audio/sound_system.h"
#include "battleview/map_view.h"
#include "battleview/overlays/weather_parts.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "display/display_system.h"
#include "sprites/picture_turns.h"
#include "sprites/sprite_bank.h"

namespace kv {

void ShowLightingPalette(LightingPalette palette) {
  if (!HasSpriteBank()) return;
  if (Component<DisplaySystem>::Exists()) {
    const DisplayLock lock;
    TheSpriteBank().SetLightingPalette(palette);
  } else {
    TheSpriteBank().SetLightingPalette(palette);
  }
}

void RedrawMapView() {
  if (HasMapView()) TheMapView().InvalidateMapView();
}

int RollWeatherDice(int sides) { return RollPictureDice(1, sides); }

Weather::Weather() : weatherTime_(GetGameClock()), drops_(kMaxDrops) {}

Weather::~Weather() { StopWeatherSounds(); }

void Weather::StopWeatherSounds() {
  for (ChannelId* stream : {&rainStream_, &thunderStream_}) {
    TheSoundSystem().CloseStreamChannel(std::exchange(*stream, kNoChannel));
  }
}

void Weather::StoreWeather(WeatherStateRecord& record) const {
  record.light = light_;
  record.rain = rain_;
}

// A saved game may hold anything: counts must index the drops, palettes the bank's, and hours the
// day. The drops themselves are not kept, so each gets a new place before it is drawn.
void Weather::RestoreWeather(const WeatherStateRecord& record) {
  const auto palette = [](LightingPalette stored) {
    return static_cast<LightingPalette>(
        std::clamp<int>(static_cast<int>(stored), 0, kLightingPaletteCount - 1));
  };
  const auto drops = [](std::int16_t count) {
    return static_cast<std::int16_t>(std::clamp<int>(count, 0, kMaxDrops));
  };
  const auto hour = [](std::uint8_t stored) {
    return static_cast<std::uint8_t>(stored % kHoursPerDay);
  };
  light_ = record.light;
  light_.hour = hour(light_.hour);
  light_.duskHour = hour(light_.duskHour);
  light_.dawnHour = hour(light_.dawnHour);
  light_.palette = palette(light_.palette);
  rain_ = record.rain;
  rain_.count = drops(rain_.count);
  rain_.target = drops(rain_.target);
  rain_.floor = drops(rain_.floor);
  rain_.shownPalette = palette(rain_.shownPalette);
  for (RainDrop& drop : drops_) drop = RainDrop{};
  rainJustStarted_ = true;
}

}  // namespace kv
