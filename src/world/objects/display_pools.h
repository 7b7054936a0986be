// Where display objects come from. Each answers null when its pool is full, and the caller then
// does without.
#pragma once

#include <optional>

#include "core/geometry.h"
#include "sprites/effects/effect_emitter_block.h"
#include "sprites/missiles/missile_launch.h"
#include "sprites/objects/map_object_start.h"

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

[[nodiscard]] UnitMapObject* AllocUnitDisplayObject(const MapObjectStart& start);
[[nodiscard]] BuildingMapObject* AllocBuildingDisplayObject(const MapObjectStart& start);
[[nodiscard]] SceneryMapObject* AllocSceneryDisplayObject(const MapObjectStart& start);
[[nodiscard]] PlacedItemMapObject* AllocItemDisplayObject(const MapObjectStart& start);
[[nodiscard]] DecorationMapObject* AllocDecorationObject(const MapObjectStart& start);
[[nodiscard]] EffectMapObject* AllocVisualEffectObject(const MapObjectStart& start, bool playOnce);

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

// What the option and the detail level leave of a burst; nothing when no particle is left.
std::optional<BurstSettings> ThinOutBurst(BurstSettings burst, int effectLevel, int detailLevel);

// An object that is part of the world leaves it through RemoveObjectPair instead.
void ReleaseDisplayObject(MapObjectBase& object);

void DestroyDisplayPools();

}  // namespace kv
