// The condition kinds that watch the battle: what the player selects, what enters an area, and
// what becomes of sides, scores and heroes.
#include <string_view>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "scenario/triggers/trigger_check.h"
#include "scenario/victory.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/orders/group_orders.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// Gives null when the check came without an object or the object is not a unit. The area
// conditions therefore fire only from a call that passes the unit that entered, and they do not
// test the area again.
const UnitLogicObject* ReportedUnit(const TriggerCheck& check) {
  return check.object ? ObjectAs<UnitLogicObject>(check.object->logic) : nullptr;
}

bool IsOfType(const LogicObjectBase& object, const TriggerCheck& check) {
  return check.AnyType() || object.GetObjectCode() == check.Code();
}

}  // namespace

// Only the head of the selection is tested for kind and type; the others are merely counted.
void UnitsSelected(TriggerCheck& check) {
  const LogicObjectBase* first = TheObjectManager().GetSelectionHead();
  if (!ObjectAs<UnitLogicObject>(first) || !IsOfType(*first, check)) return;
  int selected = 0;
  for ([[maybe_unused]] const LogicObjectBase& object : SelectedObjects()) ++selected;
  // A value of 1 means exactly one, while 3 means three or more. A value of 0 never fires.
  if ((check.Value() == 1 && selected == 1) || (check.Value() > 1 && selected >= check.Value())) {
    check.Fire();
  }
}

void BuildingSelected(TriggerCheck& check) {
  const LogicObjectBase* first = TheObjectManager().GetSelectionHead();
  if (ObjectAs<BuildingLogicObject>(first) && IsOfType(*first, check)) check.Fire();
}

// The unit must have a conversion under way, but the type is looked for in the group orders and
// not compared with the unit's own.
void SelectedUnitBusy(TriggerCheck& check) {
  const auto* unit = ObjectAs<UnitLogicObject>(TheObjectManager().GetSelectionHead());
  if (!unit || GetUnitConversionPercent(*unit) == 0) return;
  if (check.AnyType() || IsTypeInGroupOrders(check.Code())) check.Fire();
}

void UnitEntersArea(TriggerCheck& check) {
  const UnitLogicObject* unit = ReportedUnit(check);
  if (unit && (check.AnyType() || unit->GetObjectCode() == check.Code())) check.Fire();
}

void HeroEntersArea(TriggerCheck& check) {
  const UnitLogicObject* unit = ReportedUnit(check);
  if (unit && unit->IsHero()) check.Fire();
}

void NamedUnitEntersArea(TriggerCheck& check) {
  const UnitLogicObject* unit = ReportedUnit(check);
  // The name is kept in the fourth action, whereas NamedMustSurvive reads the first. Capitals
  // matter in the comparison.
  const std::string_view name = check.record.actions[3].name;
  if (unit && !unit->record.name.IsEmpty() && unit->record.name.View() == name) check.Fire();
}

void SideOut(TriggerCheck& check) {
  // A side that is not present does not count as out, so an empty place cannot fire this.
  if (IsSidePresent(check.Parameter()) && IsSideOut(check.Parameter())) check.Fire();
}

void ScoreReached(TriggerCheck& check) {
  if (!IsSidePresent(check.Parameter()) || !HasMapView()) return;
  const SideScore& score = TheMapView().GetSideScore(check.Parameter());
  // A hidden score never fires, however high it is. With a value of 50, a shown score of 50 is
  // enough.
  if (score.shown && score.score >= check.Value()) check.Fire();
}

void HeroDead(TriggerCheck& check) {
  if (!IsSidePresent(check.Parameter())) return;
  const UnitLogicObject* hero = GetHeroUnit(check.Parameter());
  // A present side that has no hero unit at all counts as having lost it.
  if (!hero || hero->GetHitPoints() <= 0) check.Fire();
}

}  // namespace kv
