// Neutral bodies for what other folders already call here and is still to be written.

#include "core/geometry.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/effects/elit_effect_map_object.h"
#include "sprites/ground_decals.h"
#include "sprites/missiles/missile_map_object.h"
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

void UnitMapObject::ShowObjectFloatingText(std::string_view, FloatingTextKind, int) {}
int GetStepTimeForSpeed(int) { return 1; }

}  // namespace kv
