// The light and the rain, as they are kept in memory and in a saved game.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/four_cc.h"
#include "core/stored_record.h"
#include "sprites/graphics/palettes.h"

namespace kv {

enum class LightChange : std::uint8_t { kNone, kNightfall, kDaybreak };

// It is day when, counting on from the hour, dusk comes before dawn.
struct DaylightState {
  std::uint8_t hour = 1;
  std::uint8_t duskHour = 2;
  std::uint8_t dawnHour = 0;
  bool clockRunning = false;
  std::uint8_t hourLength = 0;  // In units of 18 frames.
  int clockFrames = 0;

  LightChange change = LightChange::kNone;
  std::uint8_t step = 0;
  std::int16_t stepFrames = 0;
  int changeFrames = 0;
  LightingPalette palette = LightingPalette::kDay;  // Outside a flash of lightning.
};

struct RainState {
  bool active = false;
  bool stopping = false;
  bool storm = false;
  bool flashing = false;
  std::uint8_t startedMark = 0;  // 255 once it has rained in this battle.

  // In drops.
  std::int16_t count = 0;
  std::int16_t target = 0;
  std::int16_t floor = 40;  // Where a rain that is stopping ends.
  std::uint8_t changePerFrame = 0;

  LightingPalette shownPalette = LightingPalette::kDay;  // As far as the lightning knows.
};

struct WeatherStateRecord {
  static constexpr FourCc kTag = "SOLC"_cc;
  static constexpr std::size_t kStoredSize = 44;

  DaylightState light;
  RainState rain;
  bool rangeCircles = false;

  constexpr void Fields(auto& io) {
    io(rain.active, Padding<1>(), rain.target, rain.stopping, Padding<1>(), light.stepFrames);
    io(rain.count, Padding<2>(), light.clockFrames, At<16>(), light.change, light.step);
    io(light.clockRunning, light.hour, light.duskHour, light.dawnHour, light.hourLength);
    io(Padding<1>(), light.changeFrames, At<28>(), As<std::int32_t>(rain.shownPalette));
    io(As<std::int32_t>(light.palette), rain.flashing, rain.storm, rain.floor);
    io(At<40>(), rain.changePerFrame, rain.startedMark, rangeCircles, Padding<1>());
  }
};
static_assert(HasStoredSize<WeatherStateRecord>());

}  // namespace kv
