// Messages that bring units and buildings into being, and keep every machine agreed on which exist.
#pragma once

#include <string_view>

#include "core/fixed_text.h"
#include "data/unit_record.h"
#include "net/messages/wire_fields.h"
#include "world/buildings/building_record.h"

namespace kv {

// Created at once, on the free cell nearest to the one given: trained, summoned or transformed.
struct CreateUnitMessage {
  static constexpr MessageId kId = MessageId::kCreateUnit;
  static constexpr std::size_t kStoredSize = 62;

  // Names that mark a kind of unit instead of naming it.
  static constexpr std::string_view kLairGuardianName = "_L@1R8055_";
  static constexpr std::string_view kIllusionName = "Illusion_Data_Only";
  static constexpr int kFullHealth = 10000;

  ObjectId id = kNoObject;  // None: the host assigns it.
  PlayerId owner = 0;
  FourCc code;
  Cell cell;
  int experience = 0;
  bool effectAtCell = false;  // Otherwise the arrival effect is on the unit.
  FixedText<24> name;
  Cell rallyCell = kNoCell;
  FourCc arrivalEffect;
  int lifetime = 0;           // In game milliseconds; 0 is for ever.
  bool replacesUnit = false;  // Takes `health`, and does not count as created.
  int behaviourProfile = -1;
  ObjectId behaviourTarget = kNoObject;
  bool summoned = false;  // Gets no experience from its side's hero.
  int health = kFullHealth;

  bool IsValid() const;

  constexpr void Fields(auto& io) {
    using namespace wire;
    io(id, owner, code, cell, Short(experience), effectAtCell, name, At<43>(), rallyCell,
       arrivalEffect);
    io(lifetime, replacesUnit, As<std::int8_t>(behaviourProfile), Short(behaviourTarget), summoned);
    io(At<60>(), Short(health));
  }
};
static_assert(HasStoredSize<CreateUnitMessage>());

// A unit with a record of its own, created at the next logic tick.
struct UnitCreationRequest {
  static constexpr MessageId kId = MessageId::kCreateUnitRequest;
  static constexpr std::size_t kStoredSize = 157;

  ObjectId id = kNoObject;  // None: the host assigns it.
  PlayerId owner = 0;
  FourCc code;
  Point position;  // In world pixels.
  int experienceBonus = 0;
  UnitRecord record;
  bool broughtAlong = false;  // In a retinue or with the scenario, rather than trained.
  int retinueIndex = -1;

  bool IsValid() const;

  constexpr void Fields(auto& io) {
    using namespace wire;
    io(id, owner, code, XY<std::int16_t>(position), Short(experienceBonus), At<18>(), record,
       broughtAlong);
    io(Short(retinueIndex));
  }
};
static_assert(HasStoredSize<UnitCreationRequest>());

struct BuildingCreationRequest {
  static constexpr MessageId kId = MessageId::kCreateBuildingRequest;
  static constexpr std::size_t kStoredSize = 156;

  ObjectId id = kNoObject;  // None: the host assigns it.
  PlayerId owner = 0;
  FourCc code;
  Point position;  // In world pixels.
  BuildingRecord record;
  int action = 0;  // The picture that it starts with.
  int row = 0;
  int frame = 0;

  bool IsValid() const;

  constexpr void Fields(auto& io) {
    io(id, owner, code, wire::XY<std::int16_t>(position), At<16>(), record, action, row, frame);
  }
};
static_assert(HasStoredSize<BuildingCreationRequest>());

// A client asks the host about an id that it has never seen.
struct ObjectQuery {
  static constexpr MessageId kId = MessageId::kObjectQuery;
  static constexpr std::size_t kStoredSize = 5;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  ObjectId id = kNoObject;
  bool wantsRecord = true;

  bool IsValid() const { return IsRegistryId(id); }
  constexpr void Fields(auto& io) { io(id, wantsRecord); }
};
static_assert(HasStoredSize<ObjectQuery>());

// The host's answers, for an object that lives...
struct UnitRecordMessage {
  static constexpr MessageId kId = MessageId::kUnitRecord;
  static constexpr std::size_t kStoredSize = 162;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  UnitCreationRequest unit;
  int sentAt = 0;  // Game time.

  bool IsValid() const { return unit.id != kNoObject && unit.IsValid(); }
  constexpr void Fields(auto& io) { io(unit, Padding<1>(), sentAt); }
};
static_assert(HasStoredSize<UnitRecordMessage>());

struct BuildingRecordMessage {
  static constexpr MessageId kId = MessageId::kBuildingRecord;
  static constexpr std::size_t kStoredSize = 161;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  BuildingCreationRequest building;
  int sentAt = 0;  // Game time.

  bool IsValid() const { return building.id != kNoObject && building.IsValid(); }
  constexpr void Fields(auto& io) { io(building, Padding<1>(), sentAt); }
};
static_assert(HasStoredSize<BuildingRecordMessage>());

// ...and for one that does not. The host also announces every death with this.
struct ObjectGoneMessage {
  static constexpr MessageId kId = MessageId::kObjectGone;
  static constexpr std::size_t kStoredSize = 10;

  ObjectId id = kNoObject;
  int endedAt = -1;  // Game time, or -1 when the host never knew the object.
  ObjectId cause = kNoObject;

  bool IsValid() const { return IsRegistryId(id); }
  constexpr void Fields(auto& io) { io(id, endedAt, wire::Short(cause)); }
};
static_assert(HasStoredSize<ObjectGoneMessage>());

// One step towards a neighbouring cell: the most frequent message of a battle.
// Guaranteed: a later step makes good a lost one, but nothing follows the last step of a march,
// and a unit whose last step went missing would stand in another cell on that machine for good.
struct UnitStepMessage {
  static constexpr MessageId kId = MessageId::kUnitStep;
  static constexpr std::size_t kStoredSize = 5;

  PlayerId owner = 0;
  int speed = 0;
  ObjectId unit = kNoObject;
  Cell cell;

  bool IsValid() const { return IsPlayer(owner) && IsMapCell(cell); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Packed(Bits<3>(owner), Amount<5>(speed)), Short(unit), XY<std::uint8_t>(cell));
  }
};
static_assert(HasStoredSize<UnitStepMessage>());

}  // namespace kv
