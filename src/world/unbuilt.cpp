// Neutral bodies for what other folders already call here and is still to be written.

#include "core/geometry.h"
#include "data/damage.h"
#include "data/sides/build_menu.h"
#include "data/types/type_tables.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/buildings/building_damage.h"
#include "world/buildings/building_footprint.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/garrison.h"
#include "world/buildings/towers.h"
#include "world/combat/attack_resolution.h"
#include "world/combat/combat_values.h"
#include "world/combat/target_scan.h"
#include "world/combat/unit_damage.h"
#include "world/combat/unit_death.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/feedback.h"
#include "world/objects/floating_text.h"
#include "world/objects/object_manager.h"
#include "world/objects/player_totals.h"
#include "world/objects/scenery.h"
#include "world/objects/selection.h"
#include "world/orders/errands.h"
#include "world/orders/group_orders.h"
#include "world/orders/order_intake.h"
#include "world/orders/order_planning.h"
#include "world/orders/order_processing.h"
#include "world/orders/reactions.h"
#include "world/paths/mover.h"
#include "world/paths/placement.h"
#include "world/units/ailments.h"
#include "world/units/carrying.h"
#include "world/units/conditions.h"
#include "world/units/experience.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_footprint.h"
#include "world/units/unit_life.h"
#include "world/units/unit_queries.h"

namespace kv {

// The argument has no name because the result does not depend on it: the empty braces give an int
// its zero value, so the answer is 0 for any unit.
int GetUnitMana(const UnitLogicObject&) { return {}; }
// Neither reads the object nor keeps a reference to it, so it makes no demands on the object's
// state.
void NotifyPanelOfChange(const LogicObjectBase&) {}
// Gives 0 for any id, kNoPlayer included, since the id is not used as an index.
int GetPlayerCommandValue(PlayerId) { return {}; }
void RedrawObject(const LogicObjectBase&) {}
// The text is a view that is not stored here, so it need not outlive the call.
void ShowTextOverUnit(const UnitLogicObject&, std::string_view, FloatingTextKind) {}

// A caller that divides by this percentage has to allow for 0.
int GetUnitTimerPercent(const UnitLogicObject&) { return {}; }

}  // namespace kv
