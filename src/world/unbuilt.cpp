// Neutral bodies for what other folders already call here and is still to be written.

#include "core/geometry.h"
#include "data/damage.h"
#include "data/sides/build_menu.h"
#include "data/types/type_tables.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/buildings/building_damage.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/garrison.h"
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

int GetUnitExperience(const UnitLogicObject&) { return {}; }
int GetUnitLevel(const UnitLogicObject&) { return {}; }
int GetExperienceDrain(const UnitLogicObject&) { return {}; }
int GetManaOnKill(const UnitLogicObject&) { return {}; }
int GetUnitMana(const UnitLogicObject&) { return {}; }
int GetLifeDrain(const UnitLogicObject&) { return {}; }
int ScaleDamageByHitTier(int damage, HitTier, DamageType, const CombatRecord&) { return damage; }
void SendUnitFallMessage(const UnitLogicObject&) {}
bool BuildingLogicObject::InitFromRecord(const BuildingRecord&, PlayerId, MapObjectBase&,
                                         ObjectId) {
  return false;
}
void BuildingLogicObject::Update(int) {}
void BuildingLogicObject::OnRemoved() {}
void BuildingLogicObject::Discard() {}
bool BuildingLogicObject::WriteSaveRecord(BinaryFile&) const { return false; }
bool BuildingLogicObject::Select(Voice) { return false; }
void BuildingLogicObject::Deselect() {}
void BuildingLogicObject::MarkFootprint() {}
void BuildingLogicObject::SetHitPoints(int, LogicObjectBase*) {}
int BuildingLogicObject::GetStat(StatKind) const { return {}; }
AttackValues BuildingLogicObject::GetAttackValues(StatKind) const { return {}; }
DefenceValues BuildingLogicObject::GetDefenceValues(StatKind) const { return {}; }
CombatRecord BuildingLogicObject::GetCombatRecord(StatKind) const { return {}; }
int BuildingLogicObject::GetSpellRadius(int) const { return {}; }
bool BuildingLogicObject::CanBeTargetedBy(PlayerId) const { return false; }
void BuildingLogicObject::AddIncome(IncomeShare&) {}
void CaptureBuilding(BuildingLogicObject&, LogicObjectBase*, bool, PlayerId) {}
bool IsResourceBuilding(const BuildingLogicObject&) { return false; }
bool IsTowerBuilding(const BuildingLogicObject&) { return false; }
bool IsBuildingDestructible(const BuildingLogicObject&) { return false; }
int GetHeroDiscount(const UnitLogicObject&) { return {}; }
int GetUnitCommand(const UnitLogicObject&) { return {}; }
int GetUnitItemBonus(const UnitLogicObject&, EffectKind) { return {}; }
int GetUnitConversionLevel(const UnitLogicObject&) { return {}; }
void NotifyPanelOfChange(const LogicObjectBase&) {}
FloatingText::~FloatingText() {}
bool RefreshArmySize(PlayerId) { return false; }
PlayerIncome SumPlayerIncome(PlayerId, bool, int) { return {}; }
void ClearGroupOrders() {}
void DeselectAll() {}
void ExpireGroupOrders() {}
int GetGarrisonCapacity(const BuildingLogicObject&, bool) { return {}; }
bool CanPlaceObjectAt(FourCc, Cell, const PlacementOptions&) { return false; }
std::optional<Cell> FindPlacementNear(FourCc, const CellRect&, Cell, const LogicObjectBase*) {
  return {};
}
std::optional<Cell> FindFreeCellNear(Cell, const FreeCellQuery&) { return {}; }
void AddUnitExperience(UnitLogicObject&, int) {}
int GetUnitMaxMana(const UnitLogicObject&) { return {}; }
AttackValues UnitLogicObject::GetAttackValues(StatKind) const { return {}; }
DefenceValues UnitLogicObject::GetDefenceValues(StatKind) const { return {}; }
CombatRecord UnitLogicObject::GetCombatRecord(StatKind) const { return {}; }
std::vector<BuildMenuEntry> UnitLogicObject::GetBuildOptions(BuildPage, bool) const { return {}; }

void FloatingText::ShowFloatingText(std::string_view, FloatingTextKind, int) {}
void FloatingText::SetFloatingText(std::string_view, FloatingTextKind, int, int) {}
void FloatingText::UpdateFloatingText(int) {}
void FloatingText::InvalidateFloatingTextArea() const {}
void FloatingText::DrawFloatingText(std::optional<Rect>) const {}
std::span<const std::uint8_t> GetUnitMovementProfile(const UnitLogicObject&) { return {}; }
AttackResult ResolveAttack(LogicObjectBase&, const LogicObjectBase&) { return {}; }
bool HeroHasTrait(PlayerId) { return false; }
bool HasGrantedRangedAttack(const UnitLogicObject&) { return false; }
int GetPlayerCommandValue(PlayerId) { return {}; }
bool BuildingCanAttack(const BuildingLogicObject&) { return false; }
const BuildingType& BuildingLogicObject::GetType() const { return GetBuildingTypeAt(0); }
void RunPlayerAiEvaluation() {}

void AddGroupOrder(const LogicObjectBase&, std::span<BuildingLogicObject* const>, int) {}
void EndGroupOrder(ObjectId, PlayerId) {}
void ComputeUnitFlags(UnitLogicObject&) {}
int CountSelectedObjects() { return {}; }
int SumSelectionSize() { return {}; }
LogicObjectBase* GetSelectionHead() { return nullptr; }
int DistanceToFootprint(const UnitLogicObject&, const LogicObjectBase&) { return {}; }
RatedTarget FindBestTarget(PlayerId, const CellRect&, const LogicObjectBase&) { return {}; }
int GetDiseasePotency() { return {}; }
int GetUnitResistance(const UnitLogicObject&, StatKind) { return {}; }
void RedrawObject(const LogicObjectBase&) {}
void ShowTextOverUnit(const UnitLogicObject&, std::string_view, FloatingTextKind) {}
void SendEnemyBuildingsNear(PlayerId, Cell, int) {}
void SpawnBuildingDamageParticles(const BuildingLogicObject&, int) {}

}  // namespace kv
