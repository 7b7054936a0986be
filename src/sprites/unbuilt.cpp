// Neutral bodies for what other folders already call here and is still to be written.

#include "core/geometry.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/effects/elit_effect_map_object.h"
#include "sprites/ground_decals.h"
#include "sprites/missiles/missile_map_object.h"
#include "sprites/object_grid.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/objects/decoration_map_object.h"
#include "sprites/objects/placed_item_map_object.h"
#include "sprites/objects/scenery_map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "sprites/particles/particle_burst_map_object.h"
#include "sprites/particles/particle_definitions.h"
#include "sprites/particles/particle_system_map_object.h"

namespace kv {

void EffectMapObject::InitVisualEffect(const MapObjectStart&, bool) {}
bool EffectMapObject::Update(int) { return false; }
void EffectMapObject::Draw(const Rect&) {}
void EffectMapObject::InvalidateRect() {}
int EffectMapObject::DepthKey() { return {}; }
void ElitEffectMapObject::InitLightObject(int, int, int, int) {}
bool ElitEffectMapObject::Update(int) { return false; }
void ElitEffectMapObject::Draw(const Rect&) {}
int ElitEffectMapObject::DepthKey() { return {}; }
void CreateGroundDecalPool() {}
void RegisterGroundDecalKinds() {}
void FreeGroundDecalPool() {}
void MissileMapObject::InitMissileAtObject(const MissileLaunch&, MapObjectBase&) {}
void MissileMapObject::InitMissileAtCell(const MissileLaunch&, Cell) {}
bool MissileMapObject::Update(int) { return false; }
void MissileMapObject::Draw(const Rect&) {}
void MissileMapObject::ComputeScreenRect() {}
int MissileMapObject::DepthKey() { return {}; }
void ObjectGrid::MarkAllGridObjectsVisible() {}
void BuildingMapObject::Init(const MapObjectStart&) {}
void BuildingMapObject::Destroy() {}
void BuildingMapObject::Place(Point, LogicObjectBase*) {}
bool BuildingMapObject::Update(int) { return false; }
void BuildingMapObject::UpdateSound() {}
void BuildingMapObject::Die() {}
void BuildingMapObject::StopAnimation() {}
void BuildingMapObject::Draw(const Rect&) {}
void BuildingMapObject::ComputeScreenRect() {}
int BuildingMapObject::DepthKey() { return {}; }
Point BuildingMapObject::GetLaunchOffset(std::optional<Direction>) const { return {}; }
bool BuildingMapObject::WriteScenarioRecord(BinaryFile&) const { return false; }
bool BuildingMapObject::WriteSaveRecord(BinaryFile&) const { return false; }
void DecorationMapObject::Init(const MapObjectStart&) {}
void DecorationMapObject::Draw(const Rect&) {}
void PlacedItemMapObject::Init(const MapObjectStart&) {}
void PlacedItemMapObject::Draw(const Rect&) {}
bool PlacedItemMapObject::WriteScenarioRecord(BinaryFile&) const { return false; }
bool PlacedItemMapObject::WriteSaveRecord(BinaryFile&) const { return false; }
void SceneryMapObject::Init(const MapObjectStart&) {}
bool SceneryMapObject::Update(int) { return false; }
void SceneryMapObject::UpdateSound() {}
void SceneryMapObject::Draw(const Rect&) {}
int SceneryMapObject::DepthKey() { return {}; }
bool SceneryMapObject::WriteScenarioRecord(BinaryFile&) const { return false; }
bool SceneryMapObject::WriteSaveRecord(BinaryFile&) const { return false; }
void UnitMapObject::Init(const MapObjectStart&) {}
void UnitMapObject::Destroy() {}
bool UnitMapObject::Update(int) { return false; }
void UnitMapObject::UpdateSound() {}
void UnitMapObject::StopAnimation() {}
void UnitMapObject::Draw(const Rect&) {}
void UnitMapObject::InvalidateRect() {}
void UnitMapObject::ComputeScreenRect() {}
int UnitMapObject::DepthKey() { return {}; }
bool UnitMapObject::HitTest(Point) const { return false; }
Point UnitMapObject::GetPosition(Direction) const { return {}; }
Point UnitMapObject::GetLaunchOffset(std::optional<Direction>) const { return {}; }
void UnitMapObject::StepUnitMovement(Cell, std::optional<int>) {}
bool UnitMapObject::IdleAction() { return false; }
void UnitMapObject::PlayUnitDeathAnimation(std::optional<Direction>) {}
bool UnitMapObject::WriteScenarioRecord(BinaryFile&) const { return false; }
bool UnitMapObject::WriteSaveRecord(BinaryFile&) const { return false; }
void ParticleBurstMapObject::InitParticleBurst(Point, const BurstSettings&, int) {}
bool ParticleBurstMapObject::Update(int) { return false; }
void ParticleBurstMapObject::Draw(const Rect&) {}
void ParticleBurstMapObject::InvalidateRect() {}
int ParticleBurstMapObject::DepthKey() { return {}; }
void LoadParticleDefinitions() {}
void ParticleSystemMapObject::InitParticleSystem(Point, const ParticleDefinition&, int) {}
void ParticleSystemMapObject::Destroy() {}
bool ParticleSystemMapObject::Update(int) { return false; }
void ParticleSystemMapObject::Draw(const Rect&) {}
int ParticleSystemMapObject::DepthKey() { return {}; }
bool ParticleSystemMapObject::WriteScenarioRecord(BinaryFile&) const { return false; }
bool ParticleSystemMapObject::WriteSaveRecord(BinaryFile&) const { return false; }

void ObjectGrid::UpdateObjectGrid() {}
void ObjectGrid::DrawObjectGridRows(const Rect&) {}
void ObjectGrid::DrawFloatingTexts(const Rect&) const {}
void ObjectGrid::RefreshObjectFogFlags(const CellRect&) {}

}  // namespace kv
