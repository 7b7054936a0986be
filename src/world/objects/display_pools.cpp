/*
 * Keeps a pool of fixed size for each display class, all in one tuple that is built at the first
 * request. A request names an initialiser, whose class selects the pool, and the object taken from
 * it is initialised before it is returned. Bursts, particle systems and lights first pass the
 * detail level, and bursts and lights the player's options too, so a refusal uses up no pool
 * entry. Releasing an object destroys it and then offers it to the pools, of which the one for its
 * class takes it back.
 */
#include "world/objects/display_pools.h"

#include <tuple>

#include "battleview/detail_level.h"
#include "core/component.h"
#include "core/settings/options.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/effects/elit_effect_map_object.h"
#include "sprites/missiles/missile_map_object.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/objects/decoration_map_object.h"
#include "sprites/objects/placed_item_map_object.h"
#include "sprites/objects/scenery_map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "sprites/particles/particle_burst_map_object.h"
#include "sprites/particles/particle_system_map_object.h"
#include "world/objects/object_pool.h"
#include "world/objects/object_pools.h"

namespace kv {
namespace {

// Each class may appear only once, because Alloc finds its pool by type and std::get does not
// compile for a repeated one.
auto MakePools() {
  return std::tuple{ObjectPool<UnitMapObject>(kMaxUnits),
                    ObjectPool<BuildingMapObject>(kMaxBuildings),
                    ObjectPool<SceneryMapObject>(kMaxSceneryObjects),
                    ObjectPool<PlacedItemMapObject>(kMaxPlacedItems),
                    ObjectPool<MissileMapObject>(300),
                    ObjectPool<EffectMapObject>(300),
                    ObjectPool<DecorationMapObject>(500),
                    ObjectPool<ParticleBurstMapObject>(400),
                    ObjectPool<ElitEffectMapObject>(100),
                    ObjectPool<ParticleSystemMapObject>(500)};
}

using DisplayPools = Component<decltype(MakePools())>;

// A request after DestroyDisplayPools builds the pools afresh.
auto& GetDisplayPools() {
  return DisplayPools::Exists() ? DisplayPools::Get() : DisplayPools::Create(MakePools());
}

// The initialiser's class chooses the pool.
template <class T, class... Parameters>
T* Alloc(void (T::*init)(Parameters...), auto&&... arguments) {
  T* object = std::get<ObjectPool<T>>(GetDisplayPools()).Take();
  // The arguments go on as lvalues, so an initialiser that takes a reference, such as a missile's
  // target, gets the caller's own object.
  if (object) (object->*init)(arguments...);
  return object;
}

template <class T>
void GiveBackIfOwn(ObjectPool<T>& pool, const MapObjectBase& object) {
  if (const T* own = MapObjectAs<T>(&object)) pool.GiveBack(*own);
}

}  // namespace

UnitMapObject* AllocUnitDisplayObject(const MapObjectStart& start) {
  return Alloc(&UnitMapObject::Init, start);
}

BuildingMapObject* AllocBuildingDisplayObject(const MapObjectStart& start) {
  return Alloc(&BuildingMapObject::Init, start);
}

SceneryMapObject* AllocSceneryDisplayObject(const MapObjectStart& start) {
  return Alloc(&SceneryMapObject::Init, start);
}

PlacedItemMapObject* AllocItemDisplayObject(const MapObjectStart& start) {
  return Alloc(&PlacedItemMapObject::Init, start);
}

DecorationMapObject* AllocDecorationObject(const MapObjectStart& start) {
  return Alloc(&DecorationMapObject::Init, start);
}

EffectMapObject* AllocVisualEffectObject(const MapObjectStart& start, bool playOnce) {
  return Alloc(&EffectMapObject::InitVisualEffect, start, playOnce);
}

MissileMapObject* AllocLargeEffectObject(const MissileLaunch& launch, MapObjectBase& target) {
  return Alloc(&MissileMapObject::InitMissileAtObject, launch, target);
}

// Draws on the same 300 missiles as those aimed at an object.
MissileMapObject* AllocLargeEffectObjectAlt(const MissileLaunch& launch, Cell target) {
  return Alloc(&MissileMapObject::InitMissileAtCell, launch, target);
}

// The option is applied first and the detail level cuts what it left; a higher detail level means
// less detail. A burst of 40 with 4 repeats becomes 20 with none at effect level 1, and 30 with 2
// at level 2. At kLow those 30 shrink to 7 with no repeats. Effect levels above 2 take nothing
// away.
std::optional<BurstSettings> ThinOutBurst(BurstSettings burst, int effectLevel, int detailLevel) {
  if (effectLevel <= 0 || detailLevel >= detail_level::kBare) return std::nullopt;
  if (effectLevel == 1) {
    burst.count /= 2;
    burst.repeats = 0;
  } else if (effectLevel == 2) {
    burst.count -= burst.count / 4;
    burst.repeats /= 2;
  }
  if (detailLevel >= detail_level::kReduced) {
    burst.count /= detailLevel >= detail_level::kLow ? 4 : 2;
    burst.repeats = 0;
  }
  // Whole division can leave nothing: a single particle at effect level 1 becomes 0.
  if (burst.count <= 0) return std::nullopt;
  return burst;
}

ParticleBurstMapObject* AllocParticleBurstObject(Point position, BurstSettings settings) {
  const auto burst = ThinOutBurst(settings, TheOptions().particleEffectLevel, GetDetailLevel());
  if (!burst) return nullptr;
  return Alloc(&ParticleBurstMapObject::InitParticleBurst, position, *burst, kNextDisplayId);
}

// Shown whole or not at all; unlike bursts, it is not thinned at the levels in between.
ParticleSystemMapObject* AllocParticleSystemObject(Point position,
                                                   const ParticleDefinition& definition, int id) {
  if (GetDetailLevel() >= detail_level::kBare) return nullptr;
  return Alloc(&ParticleSystemMapObject::InitParticleSystem, position, definition, id);
}

ElitEffectMapObject* AllocLightObject(int tint, int intensity, int duration) {
  // Lights are given up at kReduced already, where bursts are only thinned.
  if (TheOptions().lightingEffects == 0 || GetDetailLevel() >= detail_level::kReduced)
    return nullptr;
  return Alloc(&ElitEffectMapObject::InitLightObject, tint, intensity, duration, kNextDisplayId);
}

void ReleaseDisplayObject(MapObjectBase& object) {
  // Must come before the object goes back, since from then on the pool may hand it out again.
  object.Destroy();
  std::apply([&](auto&... pools) { (GiveBackIfOwn(pools, object), ...); }, GetDisplayPools());
}

void DestroyDisplayPools() { DisplayPools::Destroy(); }

}  // namespace kv
