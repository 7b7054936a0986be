// A unit in a saved game: what neither its picture nor its record carries, then its spell
// effects and its orders.
#include "world/units/unit_save.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/files/binary_file.h"
#include "net/messages/wire_fields.h"
#include "scenario/chunk.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

using std::int16_t;
using std::uint8_t;

constexpr std::uint8_t kNoReactionOwner = 255;
constexpr int kHighestBehaviourMode = 4;

// What the unit's computer behaviour remembers, as it is stored.
struct StoredAiState {
  static constexpr std::size_t kStoredSize = 18;

  UnitAiState& state;
  constexpr void Fields(auto& io) {
    io(As<int16_t>(state.profile), As<int16_t>(state.lastAction), As<int16_t>(state.patrolCorner));
    io(state.awaitingTarget, Padding<1>(), state.designatedTarget, state.rememberedEnemy);
    io(Padding<2>());
  }
};

struct UnitSaveBody {
  static constexpr std::size_t kStoredSize = kUnitSaveRecordSize;

  ObjectId id = kNoObject;
  bool selected = false;
  ObjectState state = ObjectState::kReady;
  UnitWait wait;
  bool stowed = false;
  int behaviourMode = 0;
  int pendingHitPoints = 0;
  int ailmentTime = 0;
  ConversionTimer conversion;
  UnitCast cast;
  int manaTime = 0;
  CommandBonus command;
  int lastKillManaTime = 0;
  int conditionTime = 0;
  Ailments ailments;
  ArmyFlags statusFlags;
  bool siteVisited = false;
  bool shopVisited = false;
  RetinuePlace retinue;
  bool general = false;
  AttachedEffect attachedEffect;
  int reactionOwner = kNoReactionOwner;  // These four are written and never read back.
  ObjectId reactionTarget = kNoObject;
  int reactionPriority = 0;
  int hitMark = 0;
  SpellModifier spellModifier;
  int lifeEnd = 0;
  bool illusion = false;
  Concealment concealment;
  Transformation transformation;
  ImpactSound impactSound;
  int mana = 0;
  int maxMana = 0;
  int aiValue = 0;
  bool secondSlot = false;
  bool embarked = false;
  bool inGarrison = false;
  AttackDelay attackDelay;
  int livestockTime = 0;
  PendingAction currentAction;
  PendingAction nextAction;
  std::array<ObjectId, 4> mergeMembers{kNoObject, kNoObject, kNoObject, kNoObject};
  std::array<ObjectId, kCarrierCapacity> passengers{};
  bool autoAbility = false;
  int armourReduction = 0;
  int passengerCount = 0;
  Cell home = kNoCell;
  UnitAiState aiState;

  constexpr UnitSaveBody() { passengers.fill(kNoObject); }

  constexpr void Fields(auto& io) {
    io(id, selected, Padding<1>(), state, As<int16_t>(wait.counter), wait.waiting, stowed);
    io(Padding<2>(), As<int16_t>(behaviourMode), Padding<16>());
    io(At<32>(), As<int16_t>(pendingHitPoints), Padding<2>(), ailmentTime, conversion);
    io(At<52>(), cast.casting, cast.notStarted, cast.spell, As<int16_t>(cast.level));
    io(Padding<2>(), cast.target, manaTime, command.active, Padding<1>());
    io(As<int16_t>(command.strength), lastKillManaTime, As<uint8_t>(conditionTime), Padding<1>());
    io(As<int16_t>(command.hold), ailments, Padding<4>(), statusFlags, siteVisited, shopVisited);
    io(retinue.member, Padding<1>(), As<int16_t>(retinue.index), general);
    io(attachedEffect.active, attachedEffect.kind, Padding<1>());
    io(As<int16_t>(attachedEffect.strength), As<int16_t>(attachedEffect.savedProfile));
    io(Padding<2>(), attachedEffect.nextTick, attachedEffect.interval, attachedEffect.end);
    io(At<144>(), reactionOwner, reactionTarget, reactionPriority, hitMark);
    io(spellModifier.active, As<uint8_t>(spellModifier.speed), As<uint8_t>(spellModifier.armour));
    io(As<uint8_t>(spellModifier.resistance), spellModifier.end, lifeEnd, illusion);
    io(concealment.active, Padding<2>(), concealment.end, transformation.active);
    io(transformation.capable, transformation.requested, Padding<1>(), transformation.end);
    io(Padding<4>(), At<192>(), As<int16_t>(impactSound.soundClass), As<int16_t>(mana));
    io(As<int16_t>(maxMana), As<int16_t>(aiValue), secondSlot, Padding<1>(), embarked);
    io(inGarrison, As<int16_t>(attackDelay.frames), As<int16_t>(attackDelay.time));
    io(livestockTime, Padding<4>(), At<216>(), currentAction, nextAction);
    io(At<276>(), Padding<12>(), mergeMembers, As<int16_t>(passengers), autoAbility);
    io(Padding<1>(), As<int16_t>(armourReduction), As<int16_t>(passengerCount), Padding<2>());
    io(impactSound.target, As<int16_t>(impactSound.targetOwner), home, StoredAiState{aiState});
  }
};
static_assert(HasStoredSize<UnitSaveBody>());

bool IsIdOrNone(ObjectId id) { return id == kNoObject || IsRegistryId(id); }

bool IsKnownState(ObjectState state) {
  using enum ObjectState;
  return state == kReady || state == kBusy || state == kNew || state == kDying;
}

bool IsKnownAction(const PendingAction& action) {
  using enum PendingActionKind;
  const bool kind = action.kind == kStep || action.kind == kAttack || action.kind == kStrike ||
                    action.kind == kNone;
  return kind && IsIdOrNone(action.target) && IsDamageType(action.attack.damageType) &&
         (action.targetOwner == kNoPlayer || IsPlayer(action.targetOwner));
}

// A saved game is a file from outside: every id, owner, count and kind is checked before the
// unit takes it.
bool IsPlausible(const UnitSaveBody& body) {
  const auto ids = [](const auto& list) { return std::ranges::all_of(list, IsIdOrNone); };
  return IsRegistryId(body.id) && IsKnownState(body.state) && body.wait.counter >= -1 &&
         body.behaviourMode >= 0 && body.behaviourMode <= kHighestBehaviourMode &&
         body.conversion.radius >= 0 && body.retinue.index >= -1 &&
         body.attachedEffect.kind <= DisablingKind::kFireFrenzy && body.mana >= 0 &&
         body.maxMana >= 0 && body.passengerCount >= 0 && ids(body.mergeMembers) &&
         ids(body.passengers) && IsIdOrNone(body.impactSound.target) &&
         (body.impactSound.targetOwner == kNoPlayer || IsPlayer(body.impactSound.targetOwner)) &&
         (body.home == kNoCell || IsMapCell(body.home)) && IsKnownAction(body.currentAction) &&
         IsKnownAction(body.nextAction) && IsIdOrNone(body.aiState.designatedTarget) &&
         IsIdOrNone(body.aiState.rememberedEnemy);
}

UnitSaveBody Store(const UnitLogicObject& unit) {
  UnitSaveBody body;
  body.id = unit.GetObjectId();
  body.selected = unit.IsObjectSelected();
  body.state = unit.GetObjectState();
  body.wait = unit.wait;
  body.stowed = unit.IsObjectStowed();
  body.behaviourMode = unit.behaviourMode;
  body.pendingHitPoints = unit.pendingHit.hitPoints;
  body.ailmentTime = unit.ailmentTime;
  body.conversion = unit.conversion;
  body.cast = unit.cast;
  body.manaTime = unit.mana.nextGainTime;
  body.command = unit.command;
  body.lastKillManaTime = unit.mana.lastKillTime;
  body.conditionTime = std::clamp(unit.conditionTime, 0, 255);
  body.ailments = unit.ailments;
  body.statusFlags = unit.statusFlags;
  body.siteVisited = unit.siteVisited;
  body.shopVisited = unit.shopVisited;
  body.retinue = unit.retinue;
  body.general = unit.general;
  body.attachedEffect = unit.attachedEffect;
  body.reactionOwner = IsPlayer(unit.autoTarget.owner) ? unit.autoTarget.owner : kNoReactionOwner;
  body.reactionTarget = unit.autoTarget.id;
  body.reactionPriority = unit.autoTarget.priority & 0xFF;
  body.hitMark = unit.autoTarget.wasHit ? 1 : 0;
  body.spellModifier = unit.spellModifier;
  body.lifeEnd = unit.lifeEnd;
  body.illusion = unit.illusion;
  body.concealment = unit.concealment;
  body.transformation = unit.transformation;
  body.impactSound = unit.impactSound;
  body.mana = unit.mana.current;
  body.maxMana = unit.mana.maximum;
  body.aiValue = unit.aiValue;
  body.secondSlot = unit.actions.playing;
  body.embarked = unit.embarked;
  body.inGarrison = unit.inGarrison;
  body.attackDelay = unit.attackDelay;
  body.livestockTime = unit.cargo.livestockTime;
  body.currentAction = unit.actions.current;
  body.nextAction = unit.actions.next;
  body.mergeMembers = unit.merge.members;
  const std::vector<ObjectId>& aboard = unit.cargo.passengers;
  std::copy_n(aboard.begin(), std::min<std::size_t>(aboard.size(), kCarrierCapacity),
              body.passengers.begin());
  // Only a carrier has passengers, and only a gatherer has livestock; one count serves both.
  body.passengerCount = aboard.empty() ? unit.cargo.livestock : static_cast<int>(aboard.size());
  body.autoAbility = unit.autoAbility;
  body.armourReduction = unit.armourReduction;
  body.home = unit.home;
  body.aiState = unit.aiState;
  return body;
}

void Restore(UnitLogicObject& unit, const UnitSaveBody& body) {
  unit.SetObjectId(body.id);
  unit.wait = body.wait;
  if (unit.wait.waiting) {
    TheObjectManager().AddWaitingUnit(unit);
    unit.currentStep.kind = OrderKind::kWait;
  }
  unit.SetObjectState(body.state);
  if (body.stowed) unit.LogicObjectBase::Stow();
  unit.behaviourMode = body.behaviourMode;
  unit.pendingHit.hitPoints = body.pendingHitPoints;
  unit.ailmentTime = body.ailmentTime;
  unit.conversion = body.conversion;
  unit.cast = body.cast;
  unit.mana.nextGainTime = body.manaTime;
  unit.command = body.command;
  unit.mana.lastKillTime = body.lastKillManaTime;
  unit.conditionTime = body.conditionTime;
  unit.ailments = body.ailments;
  unit.statusFlags = body.statusFlags;
  unit.siteVisited = body.siteVisited;
  unit.shopVisited = body.shopVisited;
  unit.retinue = body.retinue;
  unit.general = body.general;
  EffectMapObject* const burning = unit.attachedEffect.picture;  // Pictures are not saved.
  unit.attachedEffect = body.attachedEffect;
  unit.attachedEffect.picture = burning;
  unit.spellModifier = body.spellModifier;
  unit.lifeEnd = body.lifeEnd;
  unit.illusion = body.illusion;
  unit.concealment = body.concealment;
  EffectMapObject* const marker = unit.transformation.marker;
  unit.transformation = body.transformation;
  unit.transformation.marker = marker;
  unit.impactSound = body.impactSound;
  unit.mana.current = body.mana;
  unit.mana.maximum = body.maxMana;
  unit.aiValue = body.aiValue;
  unit.actions.playing = body.secondSlot;
  unit.embarked = body.embarked;
  unit.inGarrison = body.inGarrison;
  unit.attackDelay = body.attackDelay;
  unit.cargo.livestockTime = body.livestockTime;
  unit.actions.current = body.currentAction;
  unit.actions.next = body.nextAction;
  unit.merge.members = body.mergeMembers;
  unit.cargo.passengers.clear();
  for (const ObjectId id : body.passengers) {
    if (id != kNoObject) unit.cargo.passengers.push_back(id);
  }
  unit.cargo.livestock = unit.cargo.passengers.empty() ? body.passengerCount : 0;
  unit.autoAbility = body.autoAbility;
  unit.armourReduction = body.armourReduction;
  unit.home = body.home;
  unit.aiState = body.aiState;

  // The first messages after a load always apply, and a silence does not outlast it.
  unit.hitPointStamps = {};
  unit.effectStamps = {};
  unit.silence = {};
}

}  // namespace

bool UnitLogicObject::WriteSaveRecord(BinaryFile& file) const {
  if (!WriteChunk(file, kUnitSaveTag, Store(*this))) return false;
  for (const SpellEffectNode& node : spellEffects.Nodes()) {
    if (!SaveSpellEffectNode(node, file)) return false;
  }
  return orders.SaveOrderQueue(file);
}

bool ReadUnitSaveRecord(UnitLogicObject& unit, BinaryFile& file) {
  UnitSaveBody body;
  if (!file.ReadRecord(body) || !IsPlausible(body)) return false;
  Restore(unit, body);
  return true;
}

}  // namespace kv
