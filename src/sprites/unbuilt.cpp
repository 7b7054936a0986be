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

void MissileMapObject::InitMissileAtObject(const MissileLaunch&, MapObjectBase&) {}
void MissileMapObject::InitMissileAtCell(const MissileLaunch&, Cell) {}
bool MissileMapObject::Update(int) { return false; }
void MissileMapObject::Draw(const Rect&) {}
void MissileMapObject::ComputeScreenRect() {}
int MissileMapObject::DepthKey() { return {}; }

}  // namespace kv
