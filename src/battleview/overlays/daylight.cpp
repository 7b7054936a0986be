// Day and night: the clock of hours, and the change of light at dusk and at dawn.
#include <array>

#include "audio/world_sounds.h"
#include "battleview/overlays/weather.h"
#include "battleview/overlays/weather_parts.h"
#include "core/game_clock.h"

namespace kv {
namespace {

// Day, the two tints of dusk, night. Daybreak walks it backwards.
constexpr std::array<LightingPalette, 4> kDuskPalettes{
    LightingPalette::kDay, LightingPalette::kEarlyDusk, LightingPalette::kLateDusk,
    LightingPalette::kNight};
constexpr int kDuskSteps = static_cast<int>(kDuskPalettes.size());
constexpr int kFramesPerUnit = 18;

// The clock's hours after a change: day (dusk comes first) or night (dawn does).
constexpr std::uint8_t kRestHour = 1;
constexpr std::uint8_t kNearHour = 2;
constexpr std::uint8_t kPastHour = 0;

}  // namespace

// Counting on from the hour, whichever of dusk and dawn comes first; dawn wins a tie. Hours past
// the day are read within it, so the walk always ends.
int Weather::FirstOfDuskAndDawn() const {
  const int dusk = light_.duskHour % kHoursPerDay;
  const int dawn = light_.dawnHour % kHoursPerDay;
  int hour = light_.hour % kHoursPerDay;
  while (hour != dawn && hour != dusk) hour = (hour + 1) % kHoursPerDay;
  return hour;
}

bool Weather::IsDaytime() const { return FirstOfDuskAndDawn() != light_.dawnHour % kHoursPerDay; }

bool Weather::IsNighttime() const { return FirstOfDuskAndDawn() != light_.duskHour % kHoursPerDay; }

void Weather::BeginLightChange(LightChange change, int duration) {
  light_.stepFrames = static_cast<std::int16_t>(duration * kFramesPerUnit / kDuskSteps);
  light_.change = change;
  light_.step = 0;
  light_.changeFrames = 0;
  const LightingPalette first =
      change == LightChange::kNightfall ? kDuskPalettes.front() : kDuskPalettes.back();
  ShowLightingPalette(first);
  RedrawMapView();
  light_.palette = first;
  weatherTime_ = GetGameClock();
}

void Weather::BeginNightfall(int duration) { BeginLightChange(LightChange::kNightfall, duration); }

void Weather::BeginDaybreak(int duration) { BeginLightChange(LightChange::kDaybreak, duration); }

// The palette changes a step at a time; the hours, and so the answers, only at the end.
void Weather::StepLightingTransition() {
  ++light_.changeFrames;
  const int stepFrames = light_.stepFrames == 0 ? 1 : light_.stepFrames;
  const int step = light_.changeFrames / stepFrames;
  if (step == light_.step) return;
  const bool nightfall = light_.change == LightChange::kNightfall;
  if (step >= kDuskSteps) {
    light_.hour = kRestHour;
    light_.duskHour = nightfall ? kPastHour : kNearHour;
    light_.dawnHour = nightfall ? kNearHour : kPastHour;
    light_.clockRunning = false;
    light_.change = LightChange::kNone;
    light_.changeFrames = 0;
    UpdateTerrainAmbient(false);
    return;
  }
  const LightingPalette palette = kDuskPalettes[nightfall ? step : kDuskSteps - 1 - step];
  ShowLightingPalette(palette);
  light_.palette = palette;
  RedrawMapView();
  light_.step = static_cast<std::uint8_t>(step);
}

// While the hour rests on dusk or dawn the change starts again, so it runs only once the clock has
// moved on.
void Weather::StepDayNightClock() {
  if (light_.clockRunning) {
    if (light_.hour == light_.duskHour) {
      BeginNightfall(2 * light_.hourLength);
    } else if (light_.hour == light_.dawnHour) {
      BeginDaybreak(2 * light_.hourLength);
    }
    if (++light_.clockFrames == light_.hourLength * kFramesPerUnit) {
      light_.hour = static_cast<std::uint8_t>((light_.hour + 1) % kHoursPerDay);
      light_.clockFrames = 0;
    }
  }
  if (light_.change != LightChange::kNone) StepLightingTransition();
}

}  // namespace kv
