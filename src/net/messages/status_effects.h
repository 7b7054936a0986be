// Messages that replay on every machine what a hit, a spell or an ability did to a unit.
#pragma once

#include <array>

#include "net/message_stamp.h"
#include "net/messages/wire_fields.h"
#include "world/units/unit_conditions.h"
#include "world/units/unit_state.h"

namespace kv {

// One payload for five kinds of critical hit that differ only in message id. Each alias is a type
// of its own, so code can tell them apart at compile time.
template <MessageId Id>
struct CriticalMessage {
  static constexpr MessageId kId = Id;
  static constexpr std::size_t kStoredSize = 7;

  ObjectId unit = kNoObject;
  PlayerId owner = 0;
  // Stored in one unsigned byte, so only 0 to 255 arrive unchanged.
  int value = 0;

  bool IsValid() const { return IsPlayer(owner); }
  // The owner keeps its full four bytes between two narrowed fields: 2 + 4 + 1 = 7.
  constexpr void Fields(auto& io) { io(wire::Short(unit), owner, wire::Byte(value)); }
};
using IceCriticalMessage = CriticalMessage<MessageId::kIceCritical>;
using ElectricCriticalMessage = CriticalMessage<MessageId::kElectricCritical>;
using CrushCriticalMessage = CriticalMessage<MessageId::kCrushCritical>;
using DrainCriticalMessage = CriticalMessage<MessageId::kDrainCritical>;  // Of experience.
using ArmourCriticalMessage = CriticalMessage<MessageId::kArmourCritical>;
// The id plays no part in Fields, so this one check covers all five aliases.
static_assert(HasStoredSize<IceCriticalMessage>());

struct CriticalWithAttackerMessage {
  static constexpr MessageId kId = MessageId::kCriticalWithAttacker;
  static constexpr std::size_t kStoredSize = 15;

  PlayerId targetOwner = 0;
  ObjectId target = kNoObject;
  // kNoPlayer is accepted here, for a hit with no attacking side to name. The target's owner has
  // no such exception.
  PlayerId attackerOwner = kNoPlayer;
  ObjectId attacker = kNoObject;
  int value = 0;

  bool IsValid() const {
    return IsPlayer(targetOwner) && (attackerOwner == kNoPlayer || IsPlayer(attackerOwner));
  }
  constexpr void Fields(auto& io) {
    // The two ids differ in width, the target in two bytes and the attacker in four: 4 + 2 + 4 + 4
    // + 1 = 15. Evening them out would change the payload.
    io(targetOwner, wire::Short(target), attackerOwner, attacker, wire::Byte(value));
  }
};
static_assert(HasStoredSize<CriticalWithAttackerMessage>());

// The units that one effect strikes. Their owners travel too, but nothing reads them.
class AffectedUnits {
 public:
  static constexpr int kCapacity = 32;

  // Units past the 32nd are dropped without notice, so a caller with more has to test IsFull
  // first.
  constexpr void Add(ObjectId unit, PlayerId owner) {
    if (IsFull()) return;
    // Must come before units_.Add, which raises the count. After it the owner would land one slot
    // too far, and for the 32nd unit outside the array.
    owners_[units_.count] = owner;
    units_.Add(unit);
  }
  constexpr bool IsEmpty() const { return units_.count == 0; }
  constexpr bool IsFull() const { return units_.IsFull(); }
  // The count may come from a payload, and end() is begin() plus that count, so check this before
  // looping: a count of 40 would run eight ids past the array.
  constexpr bool IsValid() const { return units_.IsValid(); }
  constexpr auto begin() const { return units_.begin(); }
  constexpr auto end() const { return units_.end(); }
  constexpr void Fields(auto& io) {
    // Both arrays go out whole whatever the count, which keeps the size fixed: 2 + 32 * 2 + 32 * 4
    // = 194 bytes.
    io(wire::Short(units_.count), wire::Short(units_.ids), owners_);
  }

 private:
  // Its count serves both arrays: slot i of owners_ belongs to slot i of the ids.
  ObjectIdList<kCapacity> units_;
  std::array<PlayerId, kCapacity> owners_{};
};

struct MorphEffectListMessage {
  static constexpr MessageId kId = MessageId::kMorphEffectList;
  static constexpr std::size_t kStoredSize = 194;

  AffectedUnits units;

  bool IsValid() const { return units.IsValid(); }
  constexpr void Fields(auto& io) { io(units); }
};
static_assert(HasStoredSize<MorphEffectListMessage>());

struct StunListMessage {
  static constexpr MessageId kId = MessageId::kStunList;
  static constexpr std::size_t kStoredSize = 195;

  AffectedUnits units;
  int kind = 0;  // Of stun or freeze: a DisablingKind.

  bool IsValid() const {
    // A DisablingKind numbered after kFireFrenzy is refused until this bound moves with it.
    return units.IsValid() && IsCountUpTo(kind, static_cast<int>(DisablingKind::kFireFrenzy));
  }
  constexpr void Fields(auto& io) { io(units, wire::Byte(kind)); }
};
static_assert(HasStoredSize<StunListMessage>());

// Units harden into stone or crystal, which pays the attacker's side in that resource.
template <MessageId Id>
struct HardenListMessage {
  static constexpr MessageId kId = Id;
  static constexpr std::size_t kStoredSize = 200;

  AffectedUnits units;
  PlayerId attackerOwner = 0;
  ObjectId attacker = kNoObject;
  int reward = 0;

  // Unlike in CriticalWithAttackerMessage, kNoPlayer gets no exception, for the reward needs a
  // side to receive it.
  bool IsValid() const { return units.IsValid() && IsPlayer(attackerOwner); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(units, Short(attackerOwner), Short(attacker), Short(reward));
  }
};
using PetrifyListMessage = HardenListMessage<MessageId::kPetrifyList>;
using CrystallizeListMessage = HardenListMessage<MessageId::kCrystallizeList>;
static_assert(HasStoredSize<PetrifyListMessage>());

// Names the victim by place alone, with no id, so the message makes sense even where that unit is
// already gone.
struct AssassinationMessage {
  static constexpr MessageId kId = MessageId::kAssassination;
  static constexpr std::size_t kStoredSize = 14;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  Cell victimCell;
  Point victimPosition;  // Where it was drawn, in world pixels.
  ObjectId assassin = kNoObject;
  PlayerId assassinOwner = 0;
  int gold = 0;

  bool IsValid() const { return IsMapCell(victimCell) && IsPlayer(assassinOwner); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    // The pixel position shrinks to signed shorts, so a coordinate above 32767 would not fit.
    // IsValid tests the cell, not this position.
    io(victimCell, XY<std::int16_t>(victimPosition), Short(assassin), Short(assassinOwner),
       Short(gold));
  }
};
static_assert(HasStoredSize<AssassinationMessage>());

// A spell saved the unit from death, and is spent together with all its others.
struct ClearSpellEffectsMessage {
  static constexpr MessageId kId = MessageId::kClearSpellEffects;
  static constexpr std::size_t kStoredSize = 3;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  ObjectId unit = kNoObject;
  PlayerId owner = 0;

  bool IsValid() const { return IsPlayer(owner); }
  constexpr void Fields(auto& io) { io(wire::Short(unit), wire::Byte(owner)); }
};
static_assert(HasStoredSize<ClearSpellEffectsMessage>());

struct UnitManaMessage {
  static constexpr MessageId kId = MessageId::kUnitMana;
  static constexpr std::size_t kStoredSize = 8;

  ObjectId unit = kNoObject;
  PlayerId owner = 0;
  int mana = 0;

  bool IsValid() const { return IsPlayer(owner); }
  constexpr void Fields(auto& io) { io(wire::Short(unit), owner, wire::Short(mana)); }
};
static_assert(HasStoredSize<UnitManaMessage>());

struct ConditionMessage {
  static constexpr MessageId kId = MessageId::kCondition;
  static constexpr std::size_t kStoredSize = 30;

  ObjectId unit = kNoObject;
  PlayerId owner = 0;
  UnitConditionRecord conditions;
  MessageStamp stamp{};

  bool IsValid() const { return IsPlayer(owner); }
  // Unit and owner take six bytes and the stamp is pinned at byte 26, which leaves the condition
  // record at most 20.
  constexpr void Fields(auto& io) { io(wire::Short(unit), owner, conditions, At<26>(), stamp); }
};
static_assert(HasStoredSize<ConditionMessage>());

struct ResistedNotice {
  static constexpr MessageId kId = MessageId::kResistedNotice;
  static constexpr std::size_t kStoredSize = 4;

  ObjectId unit = kNoObject;

  // The id goes in its full four bytes here, not as the short that most messages use for a unit.
  constexpr void Fields(auto& io) { io(unit); }
};
static_assert(HasStoredSize<ResistedNotice>());

}  // namespace kv
