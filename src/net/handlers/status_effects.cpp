// The effects of critical blows, spells and abilities, worked out on one machine and played on all.

#include "net/handlers/status_effects.h"

#include <string>

#include "core/four_cc.h"
#include "core/text/game_text.h"
#include "data/effects/effect_spawning.h"
#include "data/sides/side_resources.h"
#include "net/authority.h"
#include "net/object_sync.h"
#include "world/combat/critical_effects.h"
#include "world/events/pictures.h"
#include "world/objects/floating_text.h"
#include "world/objects/object_manager.h"
#include "world/rate_limiter.h"
#include "world/units/conditions.h"
#include "world/units/mana.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Turns ids from messages into units that this machine knows and hands them to the functions that
// apply each effect; an id that leads to no unit is passed over quietly. Rewards are paid from the
// figures in the message and do not depend on which units were found here. Messages about mana and
// conditions are ignored on the machines that must not take them from the network: the one that
// runs the unit for mana, the host for conditions.
constexpr TextId kAssassinRewardText{1146};
constexpr TextId kPetrifyRewardText{1147};
constexpr TextId kCrystallizeRewardText{1148};
constexpr int kRewardTextTime = 1000;  // In milliseconds.
constexpr Resource kPetrifyReward = Resource::kStone;
constexpr Resource kCrystallizeReward = Resource::kCrystal;

// One limiter for all assassinations on this machine, so it counts across messages and not for
// each victim.
RateLimiter assassinationSound;

// Gives null both for an id that is not known here and for an object that is no unit, so callers
// need just one check.
UnitLogicObject* FindUnit(ObjectId id) { return AsUnit(FindKnownObject(id)); }

// Takes any object, null included, and shows nothing unless it is a unit with a display object.
// The owner is not checked, so the text is not kept to the rewarded player's machine.
void FloatRewardText(LogicObjectBase* object, TextId text) {
  UnitLogicObject* unit = AsUnit(object);
  if (unit == nullptr || !unit->HasDisplayObject()) return;
  ShowTextOverUnit(*unit, GetGameString(text), FloatingTextKind::kPlain, kRewardTextTime);
}

// Each id is looked up just before its turn, so a unit missing here does not stop the ones after
// it.
template <class Apply>
void ForEachUnit(const AffectedUnits& units, Apply apply) {
  for (const ObjectId id : units) {
    if (UnitLogicObject* unit = FindUnit(id)) apply(*unit);
  }
}

// Units hardened by an attack pay its side, once for the whole list.
template <MessageId Id>
void PayHardenReward(const HardenListMessage<Id>& message, Resource resource, TextId text) {
  // No reward means neither payment nor text.
  if (message.reward == 0) return;
  ResourceAmounts reward;
  reward[resource] = ToResourceAmount(message.reward);
  // The side is paid before the attacker is looked up, so the payment does not hang on this
  // machine knowing the attacker. A reward of 50 for three petrified units adds 50 stone, not 150.
  AddSideResources(message.attackerOwner, reward);
  FloatRewardText(FindKnownObject(message.attacker), text);
}

}  // namespace

// The overloads are told apart by message type alone. This one has no strength to pass on, unlike
// the others.
void HandleCriticalMessage(const IceCriticalMessage& message) {
  if (UnitLogicObject* unit = FindUnit(message.unit)) ApplyIceCritical(*unit);
}

void HandleCriticalMessage(const ElectricCriticalMessage& message) {
  if (UnitLogicObject* unit = FindUnit(message.unit)) ApplyElectricCritical(*unit, message.value);
}

void HandleCriticalMessage(const CrushCriticalMessage& message) {
  if (UnitLogicObject* unit = FindUnit(message.unit)) ApplyCrushCritical(*unit, message.value);
}

// The numbers of the functions called do not follow the order here: drain goes to 3, armour to 2,
// and the blow that names its attacker to 1.
void HandleCriticalMessage(const DrainCriticalMessage& message) {
  if (UnitLogicObject* unit = FindUnit(message.unit)) ApplyCriticalEffect3(*unit, message.value);
}

void HandleCriticalMessage(const ArmourCriticalMessage& message) {
  if (UnitLogicObject* unit = FindUnit(message.unit)) ApplyCriticalEffect2(*unit, message.value);
}

// The attacker is passed on as an id without being looked up, so the effect is applied even if
// this machine does not know him.
void HandleCriticalWithAttackerMessage(const CriticalWithAttackerMessage& message) {
  if (UnitLogicObject* unit = FindUnit(message.target)) {
    ApplyCriticalEffect1(*unit, message.value, message.attacker);
  }
}

void HandleMorphEffectListMessage(const MorphEffectListMessage& message) {
  ForEachUnit(message.units, [](UnitLogicObject& unit) { ApplyUnitMorphEffect(unit, true); });
}

// One kind holds for the whole list, so units disabled in different ways need separate messages.
void HandleStunListMessage(const StunListMessage& message) {
  const auto kind = static_cast<DisablingKind>(message.kind);
  ForEachUnit(message.units, [kind](UnitLogicObject& unit) { ApplyStunOrFreeze(unit, kind); });
}

void HandlePetrifyListMessage(const PetrifyListMessage& message) {
  ForEachUnit(message.units, [&message](UnitLogicObject& unit) {
    ApplyPetrify(unit, message.attackerOwner, message.attacker);
  });
  // The reward comes from the message as a whole, so it is paid even if none of the listed units
  // is found here.
  PayHardenReward(message, kPetrifyReward, kPetrifyRewardText);
}

void HandleCrystallizeListMessage(const CrystallizeListMessage& message) {
  ForEachUnit(message.units, [&message](UnitLogicObject& unit) {
    ApplyCrystallize(unit, message.attackerOwner, message.attacker);
  });
  PayHardenReward(message, kCrystallizeReward, kCrystallizeRewardText);
}

void HandleAssassinationMessage(const AssassinationMessage& message) {
  // Several at once are heard as one.
  const std::string_view sound = assassinationSound.Allow() ? "Assassination.wav" : "";
  // The place comes from the message, so the effect shows even if the victim is already gone here.
  // The limiter decides only about the sound; the picture is spawned each time.
  SpawnEffectAtPoint(message.victimCell, message.victimPosition, "EZ43"_cc, {.sound = sound});
  // Neutral assassins have no payment made to their side.
  if (message.gold != 0 && message.assassinOwner != kNeutralPlayer) {
    ResourceAmounts reward;
    reward[Resource::kGold] = ToResourceAmount(message.gold);
    AddSideResources(message.assassinOwner, reward);
  }
  LogicObjectBase* assassin = FindKnownObject(message.assassin);
  const UnitLogicObject* unit = AsUnit(assassin);
  // Heroes get no text, but the gold above is paid for them all the same.
  if (unit != nullptr && !unit->IsHero()) FloatRewardText(assassin, kAssassinRewardText);
}

void HandleClearSpellEffectsMessage(const ClearSpellEffectsMessage& message) {
  UnitLogicObject* unit = FindUnit(message.unit);
  if (unit == nullptr) return;
  unit->spellEffects.ClearSpellEffects();
  SpawnEffectAtUnit(*unit, "EZ13"_cc);
}

// The machine that runs the unit has set its mana itself.
void HandleRestoreMessage(const UnitManaMessage& message) {
  UnitLogicObject* unit = FindUnit(message.unit);
  // Taking the message here too could overwrite newer mana with an older figure.
  if (unit == nullptr || IsPlayerRunHere(unit->GetObjectOwner())) return;
  SetUnitMana(*unit, message.mana);
}

void HandleConditionMessage(const ConditionMessage& message) {
  // The host's own conditions are left untouched; only the other machines take over the record and
  // its stamp.
  if (IsSessionHost()) return;
  if (UnitLogicObject* unit = FindUnit(message.unit)) {
    ApplyEffectRecordToUnit(*unit, message.conditions, message.stamp);
  }
}

}  // namespace kv
