// Lightning in a storm: the flash of the palette, and the thunder that follows.
#include <string>
#include <string_view>
#include <utility>

#include "audio/sound_system.h"
#include "battleview/fog_of_war.h"
#include "battleview/overlays/weather.h"
#include "battleview/overlays/weather_parts.h"
#include "core/settings/options.h"
#include "sprites/sprite_bank.h"

namespace kv {
namespace {

constexpr std::string_view kThunderSound = "SoundFX\\Weather\\Lightning";

constexpr int kFlashSteps = 10;  // Each of three frames.
constexpr int kThunderHeld = 10;
constexpr int kThunderForgotten = 6;

// The thunder's sound: the heavier the rain, the louder it may be.
std::string ThunderSoundName(RainIntensity intensity) {
  char loudness = 'L';
  switch (intensity) {
    case RainIntensity::kMedium: loudness = RollWeatherDice(3) == 1 ? 'L' : 'M'; break;
    case RainIntensity::kHeavy: {
      const int roll = RollWeatherDice(6);
      loudness = roll == 1 ? 'L' : roll <= 3 ? 'M' : 'H';
      break;
    }
    default: break;
  }
  return std::string(kThunderSound) + loudness + std::to_string(RollWeatherDice(2)) + ".wav";
}

}  // namespace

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
  const auto rollDelay = [&] { return RollWeatherDice(150) - rain_.count / 4 + 12; };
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
      ShowFlashPalette(RollWeatherDice(800) < rain_.count ? LightingPalette::kFlash
                                                          : light_.palette);
    }
    return;
  }
  // In a heavy rain the delay drawn can lie below zero; the next step then brings the flash.
  if (++lightning_.steps < *lightning_.delay) return;
  rain_.flashing = true;
  lightning_.steps = 0;
  SoundSystem& sound = TheSoundSystem();
  sound.CloseStreamChannel(std::exchange(thunderStream_, kNoChannel));
  const std::string name = ThunderSoundName(GetRainIntensityClass());
  thunderStream_ = sound.OpenStreamChannel(name, SoundGroup::kStream);
  sound.SetChannelVolume(thunderStream_, TheOptions().overallVolume);
  sound.PlaySoundChannel(thunderStream_, kPlayOnce);
  framesSinceThunder_ = 0;
  light_.palette = HasSpriteBank() ? TheSpriteBank().GetLightingPalette() : light_.palette;
  rain_.shownPalette = light_.palette;
}

}  // namespace kv
