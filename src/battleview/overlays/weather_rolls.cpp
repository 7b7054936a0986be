// The weather's own changes: every while the host rolls for better or worse weather.
#include <array>
#include <optional>

#include "battleview/overlays/weather.h"
#include "battleview/overlays/weather_parts.h"
#include "core/dice.h"
#include "core/settings/options.h"
#include "net/authority.h"
#include "net/messages/triggers.h"
#include "net/send.h"

namespace kv {
namespace {

constexpr int kRollInterval = 100'000;  // Game milliseconds.
constexpr int kPausedTimerStep = 55;
constexpr int kNightTypes = 7;

struct WeatherChange {
  int threshold;     // With random weather on.
  int thresholdOff;  // And off.
};
// Strong clearing, clearing, worsening, strong worsening, tried in this order.
constexpr std::array<WeatherChange, 4> kChanges{{{12, 15}, {25, 30}, {20, 18}, {10, 8}}};

// The type each change leads to. Clear day's worsening depends on one more roll.
// clang-format off
constexpr std::array<std::array<int, 4>, kWeatherTypeCount> kNextWeather{{
    // +2  +1  -1  -2
    { 0,  0, -1, 13},  // clear day
    { 0,  0,  2,  6},  // light rain
    { 0,  1,  5,  6},  // medium rain
    { 1,  1,  6, 13},  // heavy rain
    { 0,  0,  5,  6},  // light storm
    { 0,  4,  6,  6},  // medium storm
    { 1,  4, 13, 13},  // heavy storm
    { 0,  0,  8, 10},  // clear night
    { 0,  0,  9, 10},  // light rain by night
    { 1,  8, 10, 13},  // medium rain by night
    { 8,  8, 13, 13},  // heavy rain by night
    { 1,  8, 12, 13},  // light storm by night
    { 8, 11, 13, 13},  // medium storm by night
    { 8, 11,  6,  6},  // heavy storm by night
}};
// clang-format on
constexpr int kClearDayWorsening = 2;
constexpr int kNightFallsChance = 75;

}  // namespace

// Only the host rolls; the change itself comes to every machine, the host too, as a message.
void Weather::UpdateWeather(int now) {
  if (!IsSessionHost()) return;
  if (TheOptions().gameSpeed <= 0) {
    weatherTime_ += kPausedTimerStep;
    return;
  }
  if (now < weatherTime_ + kRollInterval) return;
  weatherTime_ = now + kRollInterval;
  const int type = GetCurrentWeatherType();
  const bool random = TheAdvancedOptions().randomWeather;
  if (type == 0 && !random) return;

  std::optional<int> change;
  for (int index = 0; index < static_cast<int>(kChanges.size()); ++index) {
    const int threshold = random ? kChanges[index].threshold : kChanges[index].thresholdOff;
    if (RollDice(1, 100) < threshold) {
      change = index;
      break;
    }
  }
  const int nightRoll = RollDice(1, 100);
  if (!change) return;
  int next = kNextWeather[type][*change];
  if (type == 0 && *change == kClearDayWorsening) next = nightRoll < kNightFallsChance ? 7 : 1;
  if (next == type) return;
  SendGameMessage(WeatherMessage{.type = next});
}

// While the light is changing, the old time of day still counts.
int Weather::GetCurrentWeatherType() const {
  int type = IsNighttime() ? kNightTypes : 0;
  if (rain_.active) {
    type += rain_.target <= kLightRainDrops ? 1 : rain_.target <= kMediumRainDrops ? 2 : 3;
    if (rain_.storm) type += 3;
  }
  return type;
}

void Weather::ApplyWeatherType(int type) {
  if (type < 0 || type >= kWeatherTypeCount) return;
  const bool night = type >= kNightTypes;
  if (!night && IsNighttime()) BeginDaybreak(kUsualLightChange);
  if (night && !IsNighttime()) BeginNightfall(kUsualLightChange);
  switch (type % kNightTypes) {
    case 0:
      if (rain_.active) StopRain();
      break;
    case 1: StartLightRain(); break;
    case 2: StartMediumRain(); break;
    case 3: StartHeavyRain(); break;
    case 4: StartLightStorm(); break;
    case 5: StartMediumStorm(); break;
    default: StartHeavyStorm(); break;
  }
}

}  // namespace kv
