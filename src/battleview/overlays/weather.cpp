#include "battleview/overlays/weather.h"

#include <utility>

#include "audio/sound_system.h"
#include "core/game_clock.h"

namespace kv {

Weather::Weather() : weatherTime_(GetGameClock()) {}

Weather::~Weather() { StopWeatherSounds(); }

void Weather::StopWeatherSounds() {
  for (ChannelId* stream : {&rainStream_, &thunderStream_}) {
    TheSoundSystem().CloseStreamChannel(std::exchange(*stream, kNoChannel));
  }
}

}  // namespace kv
