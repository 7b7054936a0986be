// Neutral bodies for what other folders already call here and is still to be written.

#include "core/geometry.h"
#include "data/damage.h"
#include "data/sides/build_menu.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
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
#include "world/orders/order_processing.h"
#include "world/paths/mover.h"
#include "world/paths/placement.h"
#include "world/units/ailments.h"
#include "world/units/conditions.h"
#include "world/units/experience.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"
#include "world/units/unit_life.h"
#include "world/units/unit_queries.h"

namespace kv {

void KillUnit(UnitLogicObject&, LogicObjectBase*, PlayerId) {}
int GetUnitCombat(const UnitLogicObject&, StatKind) { return {}; }
int GetUnitSpeed(const UnitLogicObject&, StatKind) { return {}; }
void NotifyPanelOfChange(const LogicObjectBase&) {}
FloatingText::~FloatingText() {}
bool RefreshArmySize(PlayerId) { return false; }
PlayerIncome SumPlayerIncome(PlayerId, bool, int) { return {}; }
bool InertLogicObject::Select(Voice) { return false; }
void InertLogicObject::Deselect() {}
void SceneryLogicObject::InitFromRecord(PlayerId, MapObjectBase&) {}
void SceneryLogicObject::MarkFootprint() {}
void PlacedItemLogicObject::InitFromRecord(const PlacedItemData&, MapObjectBase&, ObjectId) {}
void PlacedItemLogicObject::MarkFootprint() {}
bool OrderUnitToResourceBuilding(UnitLogicObject&, ObjectId, Cell, QueueMode) { return false; }
void ClearGroupOrders() {}
void ExpireGroupOrders() {}
void EndUnitWait(UnitLogicObject&, AfterWait) {}
std::optional<Cell> FindFreeCellNear(Cell, const FreeCellQuery&) { return {}; }
void PoisonUnit(UnitLogicObject&, bool) {}
void ReportUnitConditions(const UnitLogicObject&) {}
void SetUnitExpiry(UnitLogicObject&, int) {}
void AddUnitMana(UnitLogicObject&, int, bool) {}
int GetHeroCastingBonus(const UnitLogicObject&) { return {}; }
bool UnitLogicObject::InitFromRecord(const UnitRecord&, PlayerId, MapObjectBase&, ObjectId,
                                     RetinuePlace) {
  return false;
}
UnitMapObject& UnitLogicObject::GetUnitMapObject() const {
  static UnitMapObject none{};
  return none;
}
void UnitLogicObject::Update(int) {}
void UnitLogicObject::OnRemoved() {}
void UnitLogicObject::Discard() {}
bool UnitLogicObject::WriteSaveRecord(BinaryFile&) const { return false; }
bool UnitLogicObject::Select(Voice) { return false; }
bool UnitLogicObject::SelectIfInRect(const Rect&) { return false; }
bool UnitLogicObject::ToggleSelected(Voice) { return false; }
void UnitLogicObject::Deselect() {}
void UnitLogicObject::DropFromSelection() {}
void UnitLogicObject::Stow() {}
void UnitLogicObject::Unstow(Cell) {}
void UnitLogicObject::MarkFootprint() {}
void UnitLogicObject::MoveTo(Cell) {}
void UnitLogicObject::SetHitPoints(int, LogicObjectBase*) {}
int UnitLogicObject::GetStat(StatKind) const { return {}; }
void UnitLogicObject::OnActionFrame(SpriteAction) {}
void UnitLogicObject::ActOnTarget(LogicObjectBase&) {}
void UnitLogicObject::ApplyDamage(LogicObjectBase&, const Blow&) {}
int UnitLogicObject::GetSpellRadius(int) const { return {}; }
int UnitLogicObject::GetSpellDuration(int, int) const { return {}; }
bool UnitLogicObject::CanBeTargetedBy(PlayerId) const { return false; }
void UnitLogicObject::AddIncome(IncomeShare&) {}
Mover GetUnitMover(const UnitLogicObject&) { return {}; }
int GetUnitBuilderKind(const UnitLogicObject&) { return {}; }
int GetUnitBuildRate(const UnitLogicObject&) { return {}; }
void DeselectAll() {}
FourCc GetRaceGeneralCode(Race) { return {}; }
void RedrawObject(const LogicObjectBase&) {}
RatedTarget FindBestTarget(PlayerId, const CellRect&, const LogicObjectBase&) { return {}; }
void AddGroupOrder(const LogicObjectBase&, std::span<BuildingLogicObject* const>, int) {}
bool ProcessUnitOrders(UnitLogicObject&) { return false; }
LogicObjectBase* GetSelectionHead() { return nullptr; }
void HealUnitBy(UnitLogicObject&, int) {}
void SpendUnitMana(UnitLogicObject&, int) {}
void RemoveUnitFromBattle(UnitLogicObject&, RetinueLoss) {}
void FloatingText::ShowFloatingText(std::string_view, FloatingTextKind, int) {}
void FloatingText::SetFloatingText(std::string_view, FloatingTextKind, int, int) {}
void FloatingText::UpdateFloatingText(int) {}
void FloatingText::InvalidateFloatingTextArea() const {}
void FloatingText::DrawFloatingText(std::optional<Rect>) const {}
void ClearUnitFootprint(UnitLogicObject&) {}
int GetPlayerCommandValue(PlayerId) { return {}; }
void SetUnitConcealed(UnitLogicObject&, bool, int) {}
int GetUnitCurrentSpeed(const UnitLogicObject&) { return {}; }
int GetUnitAttackSpeed(const UnitLogicObject&) { return {}; }
void RunPlayerAiEvaluation() {}
bool StepUnitOrders(UnitLogicObject&, SpriteAction) { return true; }

}  // namespace kv
