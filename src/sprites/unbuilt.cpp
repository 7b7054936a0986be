// Neutral bodies for what other folders already call here and is still to be written.

#include "core/geometry.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/effects/elit_effect_map_object.h"
#include "sprites/ground_decals.h"
#include "sprites/object_grid.h"
#include "sprites/objects/animation_script.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/objects/decoration_map_object.h"
#include "sprites/objects/placed_item_map_object.h"
#include "sprites/objects/scenery_map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "sprites/particles/particle_burst_map_object.h"
#include "sprites/particles/particle_definitions.h"
#include "sprites/particles/particle_system_map_object.h"

namespace kv {

void ObjectGrid::MarkAllGridObjectsVisible() {}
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

void UnitMapObject::ShowObjectFloatingText(std::string_view, FloatingTextKind, int) {}
int GetStepTimeForSpeed(int) { return 1; }

}  // namespace kv
