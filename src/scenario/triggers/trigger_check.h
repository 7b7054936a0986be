// One look at a trigger's condition for one side, and the rules of the condition kinds that
// take it.
#pragma once

#include "core/four_cc.h"
#include "data/players.h"
#include "data/resources.h"
#include "scenario/triggers/trigger_record.h"

namespace kv {

class MapObjectBase;
class TriggerManager;

struct TriggerCheck {
  TriggerManager& manager;
  int index;
  TriggerRecord& record;
  PlayerId side;
  const MapObjectBase* object;

  int Value() const { return record.condition.value; }
  int Parameter() const { return record.condition.parameter; }
  bool AnyType() const { return Parameter() == TriggerCondition::kAny; }
  FourCc Code() const { return record.condition.ParameterCode(); }
  void Fire() const;
};

// What a side has made, lost, destroyed, converted, researched and gathered.
void BuildingCount(TriggerCheck& check);
void ArmyCount(TriggerCheck& check);
void ArmyKillsOfType(TriggerCheck& check);
void KillsOfSide(TriggerCheck& check);
void RazedOfType(TriggerCheck& check);
void RazedOfSide(TriggerCheck& check);
void ConversionCount(TriggerCheck& check);
void ResearchCount(TriggerCheck& check);
void ResourceStock(TriggerCheck& check);
bool HasAtLeast(const ResourceAmounts& stock, int amount);  // Of each resource.

// The rules that decide a battle: who is beaten, who leads, who gets there first.
void Conquest(TriggerCheck& check);
void DestroyBuildings(TriggerCheck& check);
void DestroyUnits(TriggerCheck& check);
void KillHeroes(TriggerCheck& check);
void MostRazed(TriggerCheck& check);
void MostKills(TriggerCheck& check);
void DestroyKeeps(TriggerCheck& check);
void UpgradeKeep(TriggerCheck& check);
void AmassResources(TriggerCheck& check);
void NamedMustSurvive(TriggerCheck& check);
void HoldNamedSites(TriggerCheck& check);

// What the player selects, what enters an area, and what becomes of sides, scores and heroes.
void UnitEntersArea(TriggerCheck& check);
void HeroEntersArea(TriggerCheck& check);
void NamedUnitEntersArea(TriggerCheck& check);
void UnitsSelected(TriggerCheck& check);
void BuildingSelected(TriggerCheck& check);
void SelectedUnitBusy(TriggerCheck& check);
void SideOut(TriggerCheck& check);
void ScoreReached(TriggerCheck& check);
void HeroDead(TriggerCheck& check);

}  // namespace kv
