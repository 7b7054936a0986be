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

// Turns a unit into a body of fixed size and back. Writing fills a UnitSaveBody through Store and
// puts it out as a chunk, followed by the spell effects and the orders. Reading fills a body, has
// IsPlausible judge it, and only then lets Restore change the unit. Fields lays out the bytes,
// while PairFields matches the fields of body and unit. Store and Restore run PairFields in
// opposite directions, then handle by hand what needs converting or a call on the unit.
constexpr std::uint8_t kNoReactionOwner = 255;
constexpr int kHighestBehaviourMode = 4;

// What the unit's computer behaviour remembers, as it is stored: 18 bytes of the body, whose size
// is checked as a whole.
struct StoredAiState {
  // A reference lets the same field list write from the body's state and read into it.
  UnitAiState& state;
  constexpr void Fields(auto& io) {
    io(As<int16_t>(state.profile), As<int16_t>(state.lastAction), As<int16_t>(state.patrolCorner));
    io(state.awaitingTarget, Padding<1>(), state.designatedTarget, state.rememberedEnemy);
    io(Padding<2>());
  }
};

// Numbers are held here as plain ints and narrowed by As in Fields, so a value has to fit the
// stored width to survive a save. The initial values stand for whatever Store leaves alone.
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

  // Restore takes every id other than kNoObject for a passenger, so the unused places must hold
  // kNoObject from the start.
  constexpr UnitSaveBody() { passengers.fill(kNoObject); }

  constexpr void Fields(auto& io) {
    io(id, selected, Padding<1>(), state, As<int16_t>(wait.counter), wait.waiting, stowed);
    io(Padding<2>(), As<int16_t>(behaviourMode), Padding<16>());
    // The number in At is a byte offset within the body. A field that changes its width has to be
    // balanced by padding, or what follows it no longer lines up with existing saves.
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
    // From 276 the padding leads to 288, the four merge ids take the bytes up to 304, and the
    // eight passengers, at two bytes each, end at 320.
    io(At<276>(), Padding<12>(), mergeMembers, As<int16_t>(passengers), autoAbility);
    io(Padding<1>(), As<int16_t>(armourReduction), As<int16_t>(passengerCount), Padding<2>());
    // The behaviour state fills bytes 338 to 355 and so closes the record of 356.
    io(impactSound.target, As<int16_t>(impactSound.targetOwner), home, StoredAiState{aiState});
  }
};
// Stops the build when the field list and kUnitSaveRecordSize disagree, as after adding a field
// without taking its bytes from padding.
static_assert(HasStoredSize<UnitSaveBody>());

bool IsIdOrNone(ObjectId id) { return id == kNoObject || IsRegistryId(id); }

// An enum filled from a file can hold a number that matches no enumerator, so the accepted states
// are named one by one.
bool IsKnownState(ObjectState state) {
  using enum ObjectState;
  return state == kReady || state == kBusy || state == kNew || state == kDying;
}

bool IsKnownAction(const PendingAction& action) {
  using enum PendingActionKind;
  // An idle slot passes as kNone, but its target, owner and damage type are still checked.
  const bool kind = action.kind == kStep || action.kind == kAttack || action.kind == kStrike ||
                    action.kind == kNone;
  return kind && IsIdOrNone(action.target) && IsDamageType(action.attack.damageType) &&
         (action.targetOwner == kNoPlayer || IsPlayer(action.targetOwner));
}

// A saved game is a file from outside: every id, owner, count and kind is checked before the
// unit takes it.
bool IsPlausible(const UnitSaveBody& body) {
  const auto ids = [](const auto& list) { return std::ranges::all_of(list, IsIdOrNone); };
  // The unit's own id must be a real one, while its links to others may be kNoObject. A wait
  // counter or retinue index of -1 is accepted, and anything lower is refused.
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

// What the body and the unit hold alike, for both directions: `transfer` copies one field of
// either into its partner.
void PairFields(auto& body, auto& unit, auto transfer) {
  // Not its place in the waiting list, which belongs to this world alone.
  transfer(body.wait.waiting, unit.wait.waiting);
  transfer(body.wait.counter, unit.wait.counter);
  transfer(body.behaviourMode, unit.behaviourMode);
  // Only the hit points of the pending blow are carried; its target is a pointer, which means
  // nothing in another run.
  transfer(body.pendingHitPoints, unit.pendingHit.hitPoints);
  transfer(body.ailmentTime, unit.ailmentTime);
  transfer(body.conversion, unit.conversion);
  transfer(body.cast, unit.cast);
  transfer(body.manaTime, unit.mana.nextGainTime);
  transfer(body.command, unit.command);
  transfer(body.lastKillManaTime, unit.mana.lastKillTime);
  transfer(body.conditionTime, unit.conditionTime);
  transfer(body.ailments, unit.ailments);
  transfer(body.statusFlags, unit.statusFlags);
  transfer(body.siteVisited, unit.siteVisited);
  transfer(body.shopVisited, unit.shopVisited);
  transfer(body.retinue, unit.retinue);
  transfer(body.general, unit.general);
  transfer(body.attachedEffect, unit.attachedEffect);
  transfer(body.spellModifier, unit.spellModifier);
  transfer(body.lifeEnd, unit.lifeEnd);
  transfer(body.illusion, unit.illusion);
  transfer(body.concealment, unit.concealment);
  transfer(body.transformation, unit.transformation);
  transfer(body.impactSound, unit.impactSound);
  transfer(body.mana, unit.mana.current);
  transfer(body.maxMana, unit.mana.maximum);
  transfer(body.aiValue, unit.aiValue);
  // The body's secondSlot is the unit's playing flag, which makes the next action to arrive wait.
  transfer(body.secondSlot, unit.actions.playing);
  transfer(body.embarked, unit.embarked);
  transfer(body.inGarrison, unit.inGarrison);
  transfer(body.attackDelay, unit.attackDelay);
  transfer(body.livestockTime, unit.cargo.livestockTime);
  transfer(body.currentAction, unit.actions.current);
  transfer(body.nextAction, unit.actions.next);
  // Only the member ids travel; the sent flag of the merge is not part of the body.
  transfer(body.mergeMembers, unit.merge.members);
  transfer(body.autoAbility, unit.autoAbility);
  transfer(body.armourReduction, unit.armourReduction);
  transfer(body.home, unit.home);
  transfer(body.aiState, unit.aiState);
}

UnitSaveBody Store(const UnitLogicObject& unit) {
  UnitSaveBody body;
  // The unit is the source here, and Restore passes the mirrored lambda. A field added to
  // PairFields is therefore both saved and restored, provided that Fields lists it too.
  PairFields(body, unit, [](auto& stored, const auto& field) { stored = field; });
  body.id = unit.GetObjectId();
  body.selected = unit.IsObjectSelected();
  body.state = unit.GetObjectState();
  body.stowed = unit.IsObjectStowed();
  // Stored in one byte, so 300 is saved as 255 and does not wrap to 44. It must follow PairFields,
  // which has already copied the unclamped value.
  body.conditionTime = std::clamp(unit.conditionTime, 0, 255);
  // An owner who is not a player is written as 255.
  body.reactionOwner = IsPlayer(unit.autoTarget.owner) ? unit.autoTarget.owner : kNoReactionOwner;
  body.reactionTarget = unit.autoTarget.id;
  // Keeps the low byte only: a priority of 300 is written as 44.
  body.reactionPriority = unit.autoTarget.priority & 0xFF;
  body.hitMark = unit.autoTarget.wasHit ? 1 : 0;
  const std::vector<ObjectId>& aboard = unit.cargo.passengers;
  // Copies at most kCarrierCapacity ids; with fewer aboard, the remaining places keep kNoObject.
  std::copy_n(aboard.begin(), std::min<std::size_t>(aboard.size(), kCarrierCapacity),
              body.passengers.begin());
  // Only a carrier has passengers, and only a gatherer has livestock; one count serves both.
  body.passengerCount = aboard.empty() ? unit.cargo.livestock : static_cast<int>(aboard.size());
  return body;
}

void Restore(UnitLogicObject& unit, const UnitSaveBody& body) {
  // Pictures are not saved: the unit keeps those that it was made with.
  EffectMapObject* const burning = unit.attachedEffect.picture;
  EffectMapObject* const marker = unit.transformation.marker;
  // This copies the attached effect and the transformation whole, with the body's null pictures,
  // which is why the two pointers are set aside before it and put back after.
  PairFields(body, unit, [](const auto& stored, auto& field) { field = stored; });
  unit.attachedEffect.picture = burning;
  unit.transformation.marker = marker;

  unit.SetObjectId(body.id);
  unit.SetObjectState(body.state);
  // The qualified call runs the base class's Stow, even if the unit has its own.
  if (body.stowed) unit.LogicObjectBase::Stow();
  if (body.selected && HasObjectManager()) TheObjectManager().AddToSelection(unit);
  // PairFields has already restored the flag. The unit must be entered in this world's waiting
  // list again, because its old place there is not saved.
  if (unit.wait.waiting) {
    TheObjectManager().AddWaitingUnit(unit);
    unit.currentStep.kind = OrderKind::kWait;
  }
  unit.cargo.passengers.clear();
  for (const ObjectId id : body.passengers) {
    if (id != kNoObject) unit.cargo.passengers.push_back(id);
  }
  // Undoes the shared count: a count of 3 with no passenger ids means 3 livestock, while with any
  // passenger the livestock is 0.
  unit.cargo.livestock = unit.cargo.passengers.empty() ? body.passengerCount : 0;

  // The first messages after a load always apply, and a silence does not outlast it.
  unit.ClearUnitMessageStamps();
  unit.silence = {};
}

}  // namespace

// A reader has to take the body, the spell effects and the orders in this same sequence. The first
// failed write ends the record, so false can leave part of it in the file.
bool UnitLogicObject::WriteSaveRecord(BinaryFile& file) const {
  if (!WriteChunk(file, kUnitSaveTag, Store(*this))) return false;
  for (const SpellEffectNode& node : spellEffects.Nodes()) {
    if (!SaveSpellEffectNode(node, file)) return false;
  }
  return orders.SaveOrderQueue(file);
}

bool ReadUnitSaveRecord(UnitLogicObject& unit, BinaryFile& file) {
  UnitSaveBody body;
  // The body is a local copy, so a short or refused record leaves the unit as it was.
  if (!file.ReadRecord(body) || !IsPlausible(body)) return false;
  Restore(unit, body);
  return true;
}

}  // namespace kv
