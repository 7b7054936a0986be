// The loop of the battle's prevailing ground, which changes at dusk and at dawn.

#include <string>

#include "audio/sound_system.h"
#include "audio/world_sound_state.h"
#include "audio/world_sounds.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/game_view_overlays.h"
#include "core/files/folders.h"
#include "core/settings/options.h"
#include "core/system/switches.h"

namespace kv {
namespace {

// The name comes from a saved game as well, so it is refused unless it names a bare file.
std::optional<std::string> AmbienceFile(bool night) {
  std::string name(TheBattle().terrainName.View());
  if (night) name += "Night";
  name += ".wav";
  if (!IsBareFileName(name)) return std::nullopt;
  return "SoundFX\\Terrain\\" + name;
}

void StartAmbience(TerrainAmbience& ambience) {
  SoundSystem& sound = TheSoundSystem();
  const std::optional<std::string> file = AmbienceFile(ambience.night);
  ambience.channel = file ? sound.OpenStreamChannel(*file, SoundGroup::kStream) : kNoChannel;
  ambience.playing = ambience.channel != kNoChannel;
  if (!ambience.playing) return;
  sound.PlaySoundChannel(ambience.channel, kLoopForEver);
  sound.SetChannelVolume(ambience.channel, TheOptions().overallVolume);
}

}  // namespace

void UpdateTerrainAmbient(bool volumeOnly) {
  SoundSystem& sound = TheSoundSystem();
  if (TheSwitches().simpleSound || !sound.IsSoundEnabled() || !IsBattleMode()) return;
  TerrainAmbience& ambience = TheWorldSounds().terrain;
  if (volumeOnly) {
    if (ambience.playing) sound.SetChannelVolume(ambience.channel, TheOptions().overallVolume);
    return;
  }

  bool changed = false;
  if (HasGameViewOverlays()) {
    const bool night = TheGameViewOverlays().IsNighttime();
    changed = night != ambience.night;
    ambience.night = night;
  }
  if (!TheOptions().environmentalSounds) return;
  if (!ambience.playing) {
    StartAmbience(ambience);
  } else if (changed) {
    sound.CloseStreamChannel(ambience.channel);
    StartAmbience(ambience);
  }
}

}  // namespace kv
