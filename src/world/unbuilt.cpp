// Neutral bodies for what other folders already call here and is still to be written.

#include "core/geometry.h"
#include "data/damage.h"
#include "data/sides/build_menu.h"
#include "data/types/type_tables.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_damage.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/garrison.h"
#include "world/buildings/towers.h"
#include "world/combat/attack_resolution.h"
#include "world/combat/combat_values.h"
#include "world/combat/unit_death.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/feedback.h"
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
void ClearUnitFootprint(UnitLogicObject&) {}
int GetLifeDrain(const UnitLogicObject&) { return {}; }
bool TickUnitAilments(UnitLogicObject&, int) { return false; }
void EndUnitOrder(UnitLogicObject&, const UnitOrder*) {}
int ScaleDamageByHitTier(int damage, HitTier, DamageType, const CombatRecord&) { return damage; }
void SendUnitFallMessage(const UnitLogicObject&) {}
FourCc GetRaceGeneralCode(Race) { return {}; }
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
int GetUnitCombat(const UnitLogicObject&, StatKind) { return {}; }
int GetUnitSpeed(const UnitLogicObject&, StatKind) { return {}; }
int GetHeroDiscount(const UnitLogicObject&) { return {}; }
int GetUnitCommand(const UnitLogicObject&) { return {}; }
int GetHeroMorale(const UnitLogicObject&) { return {}; }
int GetUnitResistance(const UnitLogicObject&, StatKind) { return {}; }
int GetAfflictionChance(const UnitLogicObject&, SpecialAttackKind, int) { return {}; }
int GetDiseasePotency() { return {}; }
int GetUnitItemBonus(const UnitLogicObject&, EffectKind) { return {}; }
int GetUnitConversionLevel(const UnitLogicObject&) { return {}; }
void NotifyPanelOfChange(const LogicObjectBase&) {}
int GetUnitCountedSize(const UnitLogicObject&) { return {}; }
int GetBuildingArmyCapacity(const BuildingLogicObject&) { return {}; }
void EndUnitWait(UnitLogicObject&, AfterWait) {}
bool ProcessUnitOrders(UnitLogicObject&) { return false; }
bool IssueUnitOrder(UnitLogicObject&, Cell, const OrderOptions&) { return false; }
bool IssueUnitTargetOrder(UnitLogicObject&, LogicObjectBase&, const OrderOptions&) { return false; }
bool SetUnitPatrolRoute(UnitLogicObject&, std::span<const Cell>) { return false; }
void PinTowerTarget(BuildingLogicObject&, const LogicObjectBase&) {}
LogicObjectBase* GetTowerTarget(const BuildingLogicObject&) { return nullptr; }
void AcquireTowerTarget(BuildingLogicObject&) {}
int GetBuildingBehaviourProfile(const BuildingLogicObject&) { return -1; }
void WanderCritter(UnitLogicObject&) {}
void ClearUnitMessageStamps(UnitLogicObject&) {}
int GetUnitManaBarLevel(const UnitLogicObject&) { return -1; }
int GetGarrisonCapacity(const BuildingLogicObject&, bool) { return {}; }
bool CanPlaceObjectAt(FourCc, Cell, const PlacementOptions&) { return false; }
std::optional<Cell> FindPlacementNear(FourCc, const CellRect&, Cell, const LogicObjectBase*) {
  return {};
}
void PoisonUnit(UnitLogicObject&, bool) {}
void DiseaseUnit(UnitLogicObject&, bool) {}
void DropUnitOrders(UnitLogicObject&) {}
void ClearAutoTarget(UnitLogicObject&) {}
void AddUnitExperience(UnitLogicObject&, int) {}
int GetUnitMaxMana(const UnitLogicObject&) { return {}; }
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
bool UnitLogicObject::Select(Voice) { return false; }
bool UnitLogicObject::SelectIfInRect(const Rect&) { return false; }
bool UnitLogicObject::ToggleSelected(Voice) { return false; }
void UnitLogicObject::Deselect() {}
void UnitLogicObject::DropFromSelection() {}
void UnitLogicObject::MarkFootprint() {}
void UnitLogicObject::MoveTo(Cell) {}
int UnitLogicObject::GetStat(StatKind) const { return {}; }
AttackValues UnitLogicObject::GetAttackValues(StatKind) const { return {}; }
DefenceValues UnitLogicObject::GetDefenceValues(StatKind) const { return {}; }
CombatRecord UnitLogicObject::GetCombatRecord(StatKind) const { return {}; }
void UnitLogicObject::ActOnTarget(LogicObjectBase&) {}
void UnitLogicObject::ApplyDamage(LogicObjectBase&, const Blow&) {}
bool UnitLogicObject::CanBeTargetedBy(PlayerId) const { return false; }
std::vector<BuildMenuEntry> UnitLogicObject::GetBuildOptions(BuildPage, bool) const { return {}; }
Mover GetUnitMover(const UnitLogicObject&) { return {}; }

std::span<const std::uint8_t> GetUnitMovementProfile(const UnitLogicObject&) { return {}; }
AttackResult ResolveAttack(LogicObjectBase&, const LogicObjectBase&) { return {}; }
bool HeroHasTrait(PlayerId) { return false; }
bool HasGrantedRangedAttack(const UnitLogicObject&) { return false; }
int GetPlayerCommandValue(PlayerId) { return {}; }
bool BuildingCanAttack(const BuildingLogicObject&) { return false; }
const BuildingType& BuildingLogicObject::GetType() const { return GetBuildingTypeAt(0); }
int GetUnitCurrentSpeed(const UnitLogicObject&) { return {}; }
int GetUnitAttackSpeed(const UnitLogicObject&) { return {}; }
bool StepUnitOrders(UnitLogicObject&, SpriteAction) { return true; }

}  // namespace kv
