// Messages of a fight: attacks, the hit points that they cost, healing and death.
#pragma once

#include "data/damage.h"
#include "net/message_stamp.h"
#include "net/messages/wire_fields.h"
#include "world/direction.h"

namespace kv {

// Every machine plays the attack; only the host works out what it does.
struct AttackStartMessage {
  static constexpr MessageId kId = MessageId::kAttackStart;
  static constexpr std::size_t kStoredSize = 16;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  ObjectId attacker = kNoObject;
  ObjectId target = kNoObject;
  PlayerId attackerOwner = 0;
  PlayerId targetOwner = 0;
  Cell attackerCell;
  Cell targetCell;
  Direction facing{};
  int damage = 0;  // For a blow at close quarters, as resolved.
  DamageType damageType{};
  int range = 0;
  int attackSpeed = 0;
  int roll = 0;       // 1 to 100, against which a missile hits or misses.
  int counter = 0;    // The attacker's count of attacks, modulo 256.
  HitKind hitKind{};  // What a blow at close quarters carries, and how much of it.
  int hitValue = 0;

  bool IsValid() const {
    return IsPlayer(attackerOwner) && IsPlayer(targetOwner) && IsMapCell(attackerCell) &&
           IsMapCell(targetCell) && IsDamageType(damageType);
  }

  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Packed(Bits<14>(attacker), Bits<14>(target), Bits<4>(attackerOwner)));
    io(Packed(Amount<10>(damage), Bits<8>(counter), Bits<7>(roll), Amount<7>(attackSpeed)));
    io(XY<std::uint8_t>(attackerCell), XY<std::uint8_t>(targetCell));
    io(Packed(Bits<5>(hitKind), Bits<8>(hitValue), SpareBits<3>(), Amount<6>(range),
              Bits<3>(facing), Bits<3>(targetOwner), Bits<4>(damageType)));
  }
};
static_assert(HasStoredSize<AttackStartMessage>());

// A unit starts to convert the buildings around a cell.
struct StrikeMessage {
  static constexpr MessageId kId = MessageId::kStrike;
  static constexpr std::size_t kStoredSize = 4;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  ObjectId unit = kNoObject;
  Cell cell;

  bool IsValid() const { return IsMapCell(cell); }
  constexpr void Fields(auto& io) { io(wire::Short(unit), wire::XY<std::uint8_t>(cell)); }
};
static_assert(HasStoredSize<StrikeMessage>());

struct HitMessage {
  static constexpr MessageId kId = MessageId::kHit;
  static constexpr std::size_t kStoredSize = 15;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  ObjectId target = kNoObject;
  PlayerId targetOwner = 0;
  PlayerId attackerOwner = kNoPlayer;
  ObjectId attacker = kNoObject;  // The target itself when nobody dealt the blow.
  int hitPoints = 0;              // After the hit.
  int damage = 0;
  MessageStamp stamp{};
  bool notAnAttack = false;  // For a building that had already fallen.

  bool IsValid() const {
    return IsPlayer(targetOwner) && (attackerOwner == kNoPlayer || IsPlayer(attackerOwner));
  }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Short(target), Byte(targetOwner), As<std::int8_t>(attackerOwner), Short(attacker));
    io(Short(hitPoints), Short(damage), stamp, notAnAttack);
  }
};
static_assert(HasStoredSize<HitMessage>());

struct HitPointsMessage {
  static constexpr MessageId kId = MessageId::kHitPoints;
  static constexpr std::size_t kStoredSize = 8;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  ObjectId unit = kNoObject;
  PlayerId owner = 0;
  int hitPoints = 0;
  MessageStamp stamp{};

  bool IsValid() const { return IsPlayer(owner); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Short(unit), Packed(Bits<4>(owner), Amount<12>(hitPoints)), stamp);
  }
};
static_assert(HasStoredSize<HitPointsMessage>());

// New hit points, and an end to poison and disease.
struct CureMessage {
  static constexpr MessageId kId = MessageId::kCure;
  static constexpr std::size_t kStoredSize = 12;

  ObjectId unit = kNoObject;
  PlayerId owner = 0;
  int hitPoints = 0;
  MessageStamp stamp{};

  bool IsValid() const { return IsPlayer(owner); }
  constexpr void Fields(auto& io) { io(wire::Short(unit), owner, wire::Short(hitPoints), stamp); }
};
static_assert(HasStoredSize<CureMessage>());

struct RemoveRequest {
  static constexpr MessageId kId = MessageId::kRemoveRequest;
  static constexpr std::size_t kStoredSize = 3;

  ObjectId object = kNoObject;
  PlayerId owner = 0;
  bool quietly = false;  // The unit vanishes instead of dying.
  bool hostDecides = false;
  bool lostToRetinue = false;

  bool IsValid() const { return IsPlayer(owner); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Short(object));
    io(Packed(Bits<4>(owner), Bits<1>(quietly), Bits<1>(hostDecides), Bits<1>(lostToRetinue),
              SpareBits<1>()));
  }
};
static_assert(HasStoredSize<RemoveRequest>());

struct KillOrCaptureMessage {
  static constexpr MessageId kId = MessageId::kKillOrCapture;
  static constexpr std::size_t kStoredSize = 8;

  ObjectId object = kNoObject;
  ObjectId victor = kNoObject;

  constexpr void Fields(auto& io) { io(object, victor); }
};
static_assert(HasStoredSize<KillOrCaptureMessage>());

}  // namespace kv
