// The sounds that the rules ask for. The rules say what is heard and where; the sound (audio/)
// plays it, or does nothing where it cannot be heard or while the sound is off.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/geometry.h"

namespace kv {

class MapObjectBase;

// Heard alike wherever the view is.
void PlayFlatSound(std::string_view fileName);

// Only near the view, and where the player can see.
void PlaySoundAtTile(std::string_view fileName, Cell cell);
void PlayDeathSoundAtTile(int sample, Cell cell);
void PlayMissileSoundAtTile(int sample, Cell cell);

// For a construction of the local player's that is nearly done.
void PlayBuildSound();

// What the local player's hero says of its own spells.
enum class HeroVoiceLine { kCastingSpell, kOutOfMana };
void PlayLocalHeroVoice(HeroVoiceLine line);

// What a unit or a building says or does, for its sound to play in the next frame.
enum class UnitSoundEventKind : std::int16_t {
  kNone = -1,
  kMovement = 1,
  kAttack = 2,
  kSelected = 4,
  kOrdered = 5,
  kReady = 6,
  kFireStart = 7,
  kFireStop = 8,
  kCollapse = 9,
  kEffectLoop = 10,
  kDeathblow = 11,
  kIdle = 12,
  kBuildingDone = 13,
  kCannotBuild = 14,
  kConversionDone = 15,
};

// `on` is false to end a movement or an effect's loop. Ignored outside a battle.
void RequestUnitVoiceEvent(MapObjectBase& object, UnitSoundEventKind kind, bool on = true);

// For a unit that halts, dies or leaves the map.
inline void StopUnitSounds(MapObjectBase& object) {
  RequestUnitVoiceEvent(object, UnitSoundEventKind::kNone, false);
}

}  // namespace kv
