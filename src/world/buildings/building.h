// The rule side of a building. This is its state; the rules that work on it are in the files beside
// this one.
#pragma once

#include <memory>

#include "net/message_stamp.h"
#include "world/buildings/building_record.h"
#include "world/buildings/building_state.h"
#include "world/conversion_timer.h"
#include "world/objects/logic_object.h"
#include "world/orders/order_queue.h"
#include "world/units/pending_action.h"

namespace kv {

class BuildingMapObject;
struct BuildingType;
struct QuestDefinition;

class BuildingLogicObject final : public LogicObjectBase {
 public:
  static constexpr ObjectKind kKind = ObjectKind::kBuilding;

  BuildingLogicObject() : LogicObjectBase(kKind) {}
  // For the pool, on a newly constructed object. False when the owner has no id left.
  [[nodiscard]] bool InitFromRecord(const BuildingRecord& values, PlayerId owner,
                                    MapObjectBase& displayObject, ObjectId id);

  const BuildingType& GetType() const;
  BuildingMapObject& GetBuildingMapObject() const;

  void Update(int now) override;
  void OnRemoved() override;
  void Discard() override;
  [[nodiscard]] bool WriteSaveRecord(BinaryFile& file) const override;

  bool Select(Voice voice) override;
  void Deselect() override;
  void MarkFootprint() override;

  int GetHitPoints() const override { return record.hitPoints; }
  void SetHitPoints(int hitPoints, LogicObjectBase* attacker) override;
  int GetStat(StatKind kind) const override;
  AttackValues GetAttackValues(StatKind kind) const override;
  DefenceValues GetDefenceValues(StatKind kind) const override;
  CombatRecord GetCombatRecord(StatKind kind) const override;
  int GetSpellRadius(int step) const override;

  bool CanBeTargetedBy(PlayerId player) const override;
  void AddIncome(IncomeShare& share) override;

  // Single fields, for the message handlers and the rules. Setters return the building.
  BuildingLogicObject& SetBuildingEndTime(int time) {
    expiryTime = time;
    return *this;
  }
  bool IsBuildingDisarmed() const { return mineExhausted; }
  BuildingLogicObject& SetBuildingMissileRoll(int roll) {
    shot.roll = roll;
    return *this;
  }
  // The next message about its hit points applies, whatever its stamp.
  BuildingLogicObject& ResetBuildingMessageStamps() {
    hitPointStamps = {};
    return *this;
  }

  // What it is.
  BuildingRecord record;
  int typeIndex = 0;
  bool spawner = false;
  bool counted = false;  // Among its owner's objects.
  int expiryTime = 0;    // When a conjured building vanishes; 0 is never.
  bool mineExhausted = false;

  // How it stands.
  Construction construction;
  Repair repair;
  Ruin ruin;
  bool conversionMark = false;  // Somebody is converting it.
  StampHistory hitPointStamps;

  // What it does. The running production is in the record.
  OrderQueue productionQueue;
  bool repeatProduction = false;
  RecruitBehaviour behaviour;
  ConversionTimer conversion;
  Garrison garrison;
  TowerTarget towerTarget;
  PendingAction shot;
  int shotInterval = 0;  // In milliseconds.
  QuestSite questSite;
  std::shared_ptr<QuestDefinition> quest;  // The one on offer. An open panel may share it.

  int routeCost = 0;  // From CostBuildingsFromNode; -1 when there is no way to it.
};

inline BuildingLogicObject* AsBuilding(LogicObjectBase* object) {
  return ObjectAs<BuildingLogicObject>(object);
}
inline const BuildingLogicObject* AsBuilding(const LogicObjectBase* object) {
  return ObjectAs<BuildingLogicObject>(object);
}

}  // namespace kv
