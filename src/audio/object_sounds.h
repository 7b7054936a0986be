// The voices and noises of things on the map. The rules only ask for them; each object's
// UpdateSound plays what it was asked for, once in a frame.
#pragma once

#include <cstdint>

#include "audio/sound_types.h"
#include "core/enums.h"
#include "world/events/sounds.h"

namespace kv {

class BuildingMapObject;
class MapObjectBase;
class SceneryMapObject;
class UnitMapObject;

enum class SoundRequest : std::uint16_t {
  kSelect = 1 << 0,
  kOrder = 1 << 1,
  kBuild = 1 << 2,
  kCannotBuild = 1 << 3,
  kConversion = 1 << 4,
  kReady = 1 << 5,
  kFireStart = 1 << 6,
  kDeathblow = 1 << 7,
  kIdleAmbient = 1 << 8,
  kFireStop = 1 << 9,
  kCollapse = 1 << 10,
  kEffectLoop = 1 << 11,
};

// Every display object holds one, which only this folder looks into.
struct ObjectSounds {
  Flags<SoundRequest> requests;
  // A unit's share of the movement loops, which the movement slots hold.
  UnitSoundEventKind movementKind = UnitSoundEventKind::kNone;
  bool movementRequested = false;
  bool movementActive = false;
  ChannelId movementChannel = kNoChannel;
  ChannelId fireChannel = kNoChannel;
  // The ambience of a building or of scenery, with the binding that the channel had then: the
  // sample bank may drop the sample, and the channel with it, at any time.
  ChannelId ambientChannel = kNoChannel;
  std::uint32_t ambientBinding = 0;
  ChannelId effectLoopChannel = kNoChannel;
  int soundUpdates = 0;
  int lastSelectVariant = 0;
  int lastOrderVariant = 0;
  // Scenery that sounds now and then rather than in a loop.
  int soundIntervalMs = 0;
  std::uint32_t nextSoundTime = 0;
};

// The UpdateSound of each kind of object. A hero's also looks for a site to visit.
void UpdateUnitSound(UnitMapObject& unit);
void UpdateBuildingSound(BuildingMapObject& building);
void UpdateScenerySound(SceneryMapObject& scenery);

void PlayUnitAttackSound(UnitMapObject& unit);

// Silences the loops of an object that leaves the world.
void DetachObjectSounds(MapObjectBase& object);

}  // namespace kv
