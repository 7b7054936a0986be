// Where display objects come from. Each answers null when its pool is full, and the caller then
// does without.
#pragma once

#include <optional>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/players.h"
#include "sprites/effects/effect_emitter_block.h"
#include "sprites/sprite_action.h"

namespace kv {

class BuildingMapObject;
class DecorationMapObject;
class EffectMapObject;
class ElitEffectMapObject;
class MapObjectBase;
class MissileMapObject;
class ParticleBurstMapObject;
class ParticleSystemMapObject;
class PlacedItemMapObject;
class SceneryMapObject;
class UnitMapObject;
struct ParticleDefinition;

// The picture that an object starts with.
struct MapObjectStart {
  FourCc code;
  SpriteAction action = SpriteAction::kStand;
  int row = 0;
  int frame = 0;
  int id = -1;  // The display object's own number; -1 takes the next.
};

[[nodiscard]] UnitMapObject* AllocUnitDisplayObject(const MapObjectStart& start);
[[nodiscard]] BuildingMapObject* AllocBuildingDisplayObject(const MapObjectStart& start);
[[nodiscard]] SceneryMapObject* AllocSceneryDisplayObject(const MapObjectStart& start);
[[nodiscard]] PlacedItemMapObject* AllocItemDisplayObject(const MapObjectStart& start);
[[nodiscard]] DecorationMapObject* AllocDecorationObject(const MapObjectStart& start);
[[nodiscard]] EffectMapObject* AllocVisualEffectObject(const MapObjectStart& start, bool playOnce);

struct MissileLaunch {
  FourCc graphic;
  FourCc flightCode;  // None: it flies as its graphic does.
  MapObjectBase* shooter = nullptr;
  std::optional<Cell> from;  // In place of a shooter.
  PlayerId owner = kNoPlayer;
  int range = 0;
  int id = -1;
};

[[nodiscard]] MissileMapObject* AllocLargeEffectObject(const MissileLaunch& launch,
                                                       MapObjectBase& target);
[[nodiscard]] MissileMapObject* AllocLargeEffectObjectAlt(const MissileLaunch& launch, Cell target);

// These are also thinned out or refused by the options, and when the frame rate drops. Positions
// are in world pixels.
ParticleBurstMapObject* AllocParticleBurstObject(Point position, BurstSettings settings);
ParticleSystemMapObject* AllocParticleSystemObject(Point position,
                                                   const ParticleDefinition& definition,
                                                   int id = -1);
ElitEffectMapObject* AllocLightObject(int tint, int intensity, int duration);

// An object that is part of the world leaves it through RemoveObjectPair instead.
void ReleaseDisplayObject(MapObjectBase& object);

void DestroyDisplayPools();

}  // namespace kv
