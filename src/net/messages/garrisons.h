// Messages that put units into mines, towers and carriers, and let them out again.
#pragma once

#include <array>

#include "net/messages/wire_fields.h"

namespace kv {

// Carries units into buildings and carriers and out again as small records of fixed size. Entering
// takes one message that names both the unit and where it goes; leaving starts with a request that
// lists several units, and each answer names a single unit with its cell. In each struct Fields is
// the one list of what travels and in which order, and the assertion below it stops the build when
// that list and kStoredSize disagree, so the two change together. IsValid looks at sides, cells,
// counts and limits, never at whether an id names a living object.
template <MessageId Id>
struct EnterBuildingMessage {
  static constexpr MessageId kId = Id;
  static constexpr std::size_t kStoredSize = 4;
  // May be lost on the way, unlike the other messages here, which ask for no special delivery.
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  ObjectId unit = kNoObject;
  PlayerId owner = 0;
  ObjectId building = kNoObject;

  bool IsValid() const { return IsPlayer(owner); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    // 14 + 4 + 14 bits fill exactly 32, the four bytes of kStoredSize. An id above 16383 would not
    // fit.
    io(Packed(Bits<14>(unit), Bits<4>(owner), Bits<14>(building)));
  }
};
using ManBuildingMessage = EnterBuildingMessage<MessageId::kManBuilding>;  // A worker, a mine.
using GarrisonMessage = EnterBuildingMessage<MessageId::kGarrison>;
// The id is no part of the layout, so checking one alias covers both.
static_assert(HasStoredSize<GarrisonMessage>());

// The host finds each unit a cell, and answers with one of the next two messages.
struct UngarrisonRequest {
  static constexpr MessageId kId = MessageId::kUngarrisonRequest;
  static constexpr std::size_t kStoredSize = 13;

  ObjectId building = kNoObject;
  Cell cell;
  bool eject = false;  // The building is falling.
  PlayerId owner = 0;
  ObjectIdList<4> units;

  bool IsValid() const { return IsPlayer(owner) && IsMapCell(cell) && units.IsValid(); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    // Each coordinate gets eight bits, so a cell travels only if both lie between 0 and 255.
    io(Packed(Bits<14>(building), Bits<8>(cell.x), Bits<8>(cell.y), Bits<1>(eject),
              SpareBits<1>()));
    // Three bits can bring a count of up to 7 for four places, so the list is validated before its
    // ids are used. All four ids travel whatever the count: 4 + 1 + 4 * 2 = 13 bytes.
    io(Packed(Bits<3>(owner), Bits<3>(units.count), SpareBits<2>()), Short(units.ids));
  }
};
static_assert(HasStoredSize<UngarrisonRequest>());

struct UngarrisonMessage {
  static constexpr MessageId kId = MessageId::kUngarrison;
  static constexpr std::size_t kStoredSize = 6;

  ObjectId building = kNoObject;
  PlayerId owner = 0;
  ObjectId unit = kNoObject;
  Cell cell;

  bool IsValid() const { return IsPlayer(owner) && IsMapCell(cell); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Packed(Bits<14>(building), Bits<3>(owner), Bits<14>(unit), SpareBits<1>()),
       XY<std::uint8_t>(cell));
  }
};
static_assert(HasStoredSize<UngarrisonMessage>());

// Names neither building nor owner, so the message itself offers nothing to compare the unit with.
struct PlaceUnitMessage {
  static constexpr MessageId kId = MessageId::kPlaceUnit;
  static constexpr std::size_t kStoredSize = 4;

  ObjectId unit = kNoObject;
  Cell cell;

  bool IsValid() const { return IsMapCell(cell); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Packed(Bits<14>(unit), Bits<8>(cell.x), Bits<8>(cell.y), SpareBits<2>()));
  }
};
static_assert(HasStoredSize<PlaceUnitMessage>());

struct EmbarkMessage {
  static constexpr MessageId kId = MessageId::kEmbark;
  static constexpr std::size_t kStoredSize = 6;

  ObjectId unit = kNoObject;
  PlayerId unitOwner = 0;
  ObjectId carrier = kNoObject;
  PlayerId carrierOwner = 0;

  bool IsValid() const { return IsPlayer(unitOwner) && IsPlayer(carrierOwner); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Short(unit), Byte(unitOwner), Short(carrier), Byte(carrierOwner));
  }
};
static_assert(HasStoredSize<EmbarkMessage>());

// The host finds each passenger a cell, and answers with a DisembarkMessage.
struct DisembarkRequest {
  static constexpr MessageId kId = MessageId::kDisembarkRequest;
  static constexpr std::size_t kStoredSize = 33;

  static constexpr int kMaxUnits = 8;

  ObjectId carrier = kNoObject;
  PlayerId carrierOwner = 0;
  ObjectIdList<kMaxUnits> units;
  // Kept per passenger, since nothing requires a unit to belong to the carrier's side.
  std::array<PlayerId, kMaxUnits> unitOwners{};
  Cell cell;

  bool IsValid() const {
    // Tests all eight owners, not just the first units.count, so unused places must hold a valid
    // player too, or the whole request is refused.
    return IsPlayer(carrierOwner) && units.IsValid() && std::ranges::all_of(unitOwners, IsPlayer) &&
           IsMapCell(cell);
  }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Short(carrier), Byte(carrierOwner), Short(units.count), Short(units.ids), Byte(unitOwners),
       cell);
  }
};
static_assert(HasStoredSize<DisembarkRequest>());

struct DisembarkMessage {
  static constexpr MessageId kId = MessageId::kDisembark;
  static constexpr std::size_t kStoredSize = 10;

  ObjectId carrier = kNoObject;
  PlayerId carrierOwner = 0;
  ObjectId unit = kNoObject;
  PlayerId unitOwner = 0;
  Cell cell;

  bool IsValid() const { return IsPlayer(carrierOwner) && IsPlayer(unitOwner) && IsMapCell(cell); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Short(carrier), Byte(carrierOwner), Short(unit), Byte(unitOwner), cell);
  }
};
static_assert(HasStoredSize<DisembarkMessage>());

// No machine of ours sends the last two, but each obeys them.
struct UnitStowMessage {
  static constexpr MessageId kId = MessageId::kUnitStow;
  static constexpr std::size_t kStoredSize = 7;

  ObjectId unit = kNoObject;
  Cell cell;
  bool restore = false;  // Back onto the map at the cell, rather than off it.

  // The cell matters only when restoring, and even then kNoCell passes; a handler must expect a
  // restore without a place.
  bool IsValid() const { return !restore || cell == kNoCell || IsMapCell(cell); }
  constexpr void Fields(auto& io) { io(wire::Short(unit), cell, restore); }
};
static_assert(HasStoredSize<UnitStowMessage>());

struct PassengerLimitMessage {
  static constexpr MessageId kId = MessageId::kPassengerLimit;
  static constexpr std::size_t kStoredSize = 4;

  ObjectId object = kNoObject;
  int limit = 0;

  // Zero is a valid limit; only negative ones are refused.
  bool IsValid() const { return limit >= 0; }
  constexpr void Fields(auto& io) { io(wire::Short(object), wire::Short(limit)); }
};
static_assert(HasStoredSize<PassengerLimitMessage>());

}  // namespace kv
