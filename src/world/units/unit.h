// The rule side of a unit or a hero. This is its state; the rules that work on it are in the files
// beside this one, and in orders/ and combat/.
#pragma once

#include <memory>
#include <vector>

#include "core/enums.h"
#include "data/types/army_flags.h"
#include "data/unit_record.h"
#include "heroes/spells/spell_effect_list.h"
#include "net/message_stamp.h"
#include "world/conversion_timer.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_pools.h"
#include "world/orders/formations.h"
#include "world/orders/order_queue.h"
#include "world/units/unit_conditions.h"
#include "world/units/unit_state.h"

namespace kv {

class UnitMapObject;
struct ArmyType;

class UnitLogicObject final : public LogicObjectBase {
 public:
  static constexpr ObjectKind kKind = ObjectKind::kUnit;

  UnitLogicObject() : LogicObjectBase(kKind) {}
  // For the pool, on a newly constructed object. False when the owner has no id left.
  [[nodiscard]] bool InitFromRecord(const UnitRecord& values, PlayerId owner,
                                    MapObjectBase& displayObject, ObjectId id, RetinuePlace place);

  const ArmyType& GetType() const;
  UnitMapObject& GetUnitMapObject() const;
  bool IsHero() const { return record.isHero; }
  bool IsFlying() const { return statusFlags.Has(ArmyFlag::kFlying); }
  bool IsObjectIdle() const { return GetObjectState() == ObjectState::kReady; }

  void Update(int now) override;
  void OnRemoved() override;
  void Discard() override;
  [[nodiscard]] bool WriteSaveRecord(BinaryFile& file) const override;

  bool Select(Voice voice) override;
  bool SelectIfInRect(const Rect& worldPixels) override;
  bool ToggleSelected(Voice voice) override;
  void Deselect() override;
  void DropFromSelection() override;

  void Stow() override;
  void Unstow(Cell near = kNoCell) override;
  void MarkFootprint() override;
  void MoveTo(Cell goal) override;

  int GetHitPoints() const override { return record.hitPoints; }
  void SetHitPoints(int hitPoints, LogicObjectBase* attacker) override;
  int GetStat(StatKind kind) const override;
  AttackValues GetAttackValues(StatKind kind) const override;
  DefenceValues GetDefenceValues(StatKind kind) const override;
  CombatRecord GetCombatRecord(StatKind kind) const override;
  void OnActionFrame(SpriteAction action) override;
  void ActOnTarget(LogicObjectBase& target) override;
  void ApplyDamage(LogicObjectBase& target, const Blow& blow) override;

  int GetSpellRadius(int step) const override;
  int GetSpellDuration(int durationClass, int step) const override;

  // Single fields, for the message handlers and the rules. Setters return the unit.
  UnitLogicObject& SetUnitBehaviourMode(int mode) {
    behaviourMode = mode;
    return *this;
  }
  UnitLogicObject& SetUnitIllusion(bool isIllusion) {
    illusion = isIllusion;
    return *this;
  }
  bool IsUnitIllusion() const { return illusion; }
  UnitLogicObject& SetUnitLifetimeEnd(int time) {
    lifeEnd = time;
    return *this;
  }
  int GetUnitLifetimeEnd() const { return lifeEnd; }
  UnitLogicObject& SetUnitRemoteActionFlag(bool playing) {
    actions.playing = playing;
    return *this;
  }
  bool IsUnitRemoteActionPlaying() const { return actions.playing; }
  // What its next missile rolls against its strike value.
  UnitLogicObject& SetUnitMissileRoll(int roll) {
    actions.current.roll = roll;
    return *this;
  }
  UnitLogicObject& SetUnitEmbarked(bool isEmbarked) {
    embarked = isEmbarked;
    return *this;
  }
  // The next messages about its hit points and conditions apply, whatever their stamps.
  UnitLogicObject& ClearUnitMessageStamps() {
    hitPointStamps = {};
    effectStamps = {};
    return *this;
  }

  bool CanBeTargetedBy(PlayerId player) const override;
  void AddIncome(IncomeShare& share) override;
  std::vector<BuildMenuEntry> GetBuildOptions(BuildPage page, bool check) const override;

  // What it is.
  UnitRecord record;
  int tableIndex = 0;  // Of its ArmyType, which for a general is not the record's.
  ArmyFlags statusFlags;
  RetinuePlace retinue;
  bool general = false;  // It converts buildings as a hero does.
  bool tClass = false;   // A titan.
  bool illusion = false;
  int lifeEnd = 0;  // When a summoned unit vanishes; 0 is never.
  int aiValue = 0;  // What it is worth to a computer player.
  AttackDelay attackDelay;
  UnitMana mana;

  // What it is doing.
  OrderQueue orders;
  UnitOrder currentStep;
  std::weak_ptr<PathRequest> currentPath;    // Belongs to one of the orders.
  LogicObjectBase* currentTarget = nullptr;  // Of an attack or a visit.
  UnitWait wait;
  ActionSlots actions;
  PendingHit pendingHit;
  ImpactSound impactSound;
  UnitCast cast;
  ConversionTimer conversion;
  UnitMerge merge;
  bool siteVisited = false;
  bool shopVisited = false;

  // How it behaves.
  Formation formation = Formation::kCluster;
  FormationFacing formationFacing = FormationFacing::kUp;
  int behaviourMode = 0;  // The profile that its player chose.
  UnitAiState aiState;
  AutoTarget autoTarget;
  Cell home = kNoCell;  // Where its player last left it.

  // What has come over it.
  SpellEffectList spellEffects;
  Ailments ailments;
  int ailmentTime = 0;    // The next tick of poison, disease or healing; 0 is none.
  int conditionTime = 0;  // The evaluations of the auras that the record's conditions still last.
  CommandBonus command;
  SpellModifier spellModifier;
  AttachedEffect attachedEffect;
  Concealment concealment;
  Transformation transformation;
  Silence silence;
  int armourReduction = 0;
  bool valuesChanged = false;  // Its next update tells the command panel.

  // Where it is while it is stowed, and what it carries.
  bool embarked = false;
  bool inGarrison = false;
  Cargo cargo;

  // The newest messages that have been applied to it.
  StampHistory hitPointStamps;
  StampHistory effectStamps;
};

inline UnitLogicObject* AsUnit(LogicObjectBase* object) {
  return ObjectAs<UnitLogicObject>(object);
}
inline const UnitLogicObject* AsUnit(const LogicObjectBase* object) {
  return ObjectAs<UnitLogicObject>(object);
}

}  // namespace kv
