#include "battleview/overlays/weather.h"

#include <algorithm>
#include <string>
#include <utility>

#include "audio/sound_system.h"
#include "audio/world_sounds.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "display/display_system.h"
#include "net/authority.h"
#include "net/messages/triggers.h"
#include "net/send.h"
#include "panels/game_panel.h"
#include "sprites/picture_turns.h"
#include "sprites/sprite_bank.h"

namespace kv {
namespace {

// Day, the two tints of dusk, night. Daybreak walks it backwards.
constexpr std::array<LightingPalette, 4> kDuskPalettes{
    LightingPalette::kDay, LightingPalette::kEarlyDusk, LightingPalette::kLateDusk,
    LightingPalette::kNight};
constexpr int kDuskSteps = static_cast<int>(kDuskPalettes.size());
constexpr int kFramesPerUnit = 18;
constexpr int kHoursPerDay = 24;

// The clock's hours after a change: day (dusk comes first) or night (dawn does).
constexpr std::uint8_t kRestHour = 1;
constexpr std::uint8_t kNearHour = 2;
constexpr std::uint8_t kPastHour = 0;

// The flip step must not show a frame drawn half in one light and half in another.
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

constexpr int kMaxDrops = 600;
constexpr int kFreshRainDrops = 30;
constexpr int kFreshRainTarget = 300;  // Whatever the rain that was asked for.
constexpr int kRainEdge = 10;          // Drops start and end a little beyond the view.
constexpr std::string_view kRainSound = "SoundFX\\WEATHER\\Rain.wav";
constexpr std::string_view kThunderSound = "SoundFX\\Weather\\Lightning";

constexpr int kLightRainDrops = 80;
constexpr int kMediumRainDrops = 150;
constexpr int kHeavyRainDrops = 512;

constexpr int kFlashSteps = 10;  // Each of three frames.
constexpr int kThunderHeld = 10;
constexpr int kThunderForgotten = 6;

// The volume options' bands, each giving a share of the rain's own level.
int BandedVolume(int level) {
  const int volume = TheOptions().overallVolume;
  if (volume <= 0) return 0;
  if (volume <= 30) return level / 4;
  if (volume <= 90) return level / 2;
  return level;
}

// Drops and lightning are drawn frame by frame, so they roll the pictures' dice.
int Roll(int sides) { return RollPictureDice(1, sides); }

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

Weather::Weather() : weatherTime_(GetGameClock()), drops_(kMaxDrops) {}

Weather::~Weather() { StopWeatherSounds(); }

void Weather::StopWeatherSounds() {
  for (ChannelId* stream : {&rainStream_, &thunderStream_}) {
    TheSoundSystem().CloseStreamChannel(std::exchange(*stream, kNoChannel));
  }
}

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
  drop.length = Roll(RainDrop::kMaxLength);
  drop.start = origin + Point{Roll(view.width + 2 * kRainEdge) - kRainEdge,
                              Roll(view.height + 2 * kRainEdge) - kRainEdge};
  drop.fallen = 0;
  drop.respawn = false;
  const int shade = Roll(20);
  drop.shade = shade < 10 ? 3 : shade < 17 ? 2 : 1;
}

// Two pixels down for one to the right. Only what lies in the view is kept and lightened.
void Weather::DrawRainDrops(PixelView view, Point origin, Rect shelter) {
  const bool is555 = TheDisplay().IsDisplay555();
  for (int index = 0; index < rain_.count; ++index) {
    RainDrop& drop = drops_[index];
    if (drop.respawn) continue;
    drop.fallen += Roll(10) + 10;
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

void Weather::ShowFlashPalette(LightingPalette palette) {
  ShowLightingPalette(palette);
  if (rain_.shownPalette != palette) RedrawMapView();
  rain_.shownPalette = palette;
}

// No lightning while the sight layer greys the ground: the flash palette would undo the grey.
void Weather::StepLightning() {
  if (HasFogOfWar() && TheFogOfWar().IsShroudEnabled()) return;
  if (framesSinceThunder_ < kThunderHeld && ++framesSinceThunder_ == kThunderForgotten) {
    thunderStream_ = kNoChannel;  // It plays out by itself.
    framesSinceThunder_ = kThunderHeld;
  }
  if (!rain_.active || !rain_.storm) {
    // A flash cut short by the end of the storm must not leave its palette on screen.
    if (rain_.flashing) {
      ShowFlashPalette(light_.palette);
      lightning_.steps = 0;
    }
    rain_.flashing = false;
    return;
  }
  const auto rollDelay = [&] { return Roll(150) - rain_.count / 4 + 12; };
  if (!lightning_.delay) lightning_.delay = rollDelay();
  lightning_.divider = (lightning_.divider + 1) % 3;
  if (lightning_.divider != 0) return;

  if (rain_.flashing) {
    if (++lightning_.steps == kFlashSteps) {
      lightning_.steps = 0;
      lightning_.delay = rollDelay();
      framesSinceThunder_ = kThunderHeld;
      rain_.flashing = false;
      ShowFlashPalette(light_.palette);
    } else {
      ShowFlashPalette(Roll(800) < rain_.count ? LightingPalette::kFlash : light_.palette);
    }
    return;
  }
  // In a heavy rain the delay drawn can lie below zero; the next step then brings the flash.
  if (++lightning_.steps < *lightning_.delay) return;
  rain_.flashing = true;
  lightning_.steps = 0;
  SoundSystem& sound = TheSoundSystem();
  sound.CloseStreamChannel(std::exchange(thunderStream_, kNoChannel));
  char loudness = 'L';
  switch (GetRainIntensityClass()) {
    case RainIntensity::kMedium: loudness = Roll(3) == 1 ? 'L' : 'M'; break;
    case RainIntensity::kHeavy: {
      const int roll = Roll(6);
      loudness = roll == 1 ? 'L' : roll <= 3 ? 'M' : 'H';
      break;
    }
    default: break;
  }
  const std::string name = std::string(kThunderSound) + loudness + std::to_string(Roll(2)) + ".wav";
  thunderStream_ = sound.OpenStreamChannel(name, SoundGroup::kStream);
  sound.SetChannelVolume(thunderStream_, TheOptions().overallVolume);
  sound.PlaySoundChannel(thunderStream_, kPlayOnce);
  framesSinceThunder_ = 0;
  light_.palette = HasSpriteBank() ? TheSpriteBank().GetLightingPalette() : light_.palette;
  rain_.shownPalette = light_.palette;
}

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
