// Messages that turn units into others. Sent to the host without new ids, which it then assigns.
#pragma once

#include <array>

#include "data/resources.h"
#include "net/messages/wire_fields.h"

namespace kv {

// The new unit keeps the old one's experience, health, lifetime and selection.
struct TransformMessage {
  static constexpr MessageId kId = MessageId::kTransform;
  static constexpr std::size_t kStoredSize = 19;

  ObjectId oldUnit = kNoObject;
  ObjectId newUnit = kNoObject;
  PlayerId owner = 0;
  bool withSound = false;
  FourCc newCode;
  Cell cell;
  ResourceAmounts cost;

  // kNoObject passes as the new id, so one check serves both a request to the host and a message
  // with the id filled in.
  bool IsValid() const { return IsNewObjectId(newUnit) && IsPlayer(owner) && IsMapCell(cell); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    // Packed takes only 8, 16 or 32 bits in total, so three spare bits fill up the byte. Owner 3
    // with sound gives 3 + 16 = 19.
    io(Short(oldUnit), Short(newUnit), Packed(Bits<4>(owner), Bits<1>(withSound), SpareBits<3>()));
    io(newCode, XY<std::uint8_t>(cell), cost);
  }
};
static_assert(HasStoredSize<TransformMessage>());

// The new unit keeps nothing.
struct ReplaceUnitMessage {
  static constexpr MessageId kId = MessageId::kReplaceUnit;
  static constexpr std::size_t kStoredSize = 19;

  ObjectId oldUnit = kNoObject;
  PlayerId owner = 0;
  ObjectId newUnit = kNoObject;
  FourCc newCode;
  Cell cell;
  ResourceAmounts cost;

  bool IsValid() const { return IsNewObjectId(newUnit) && IsPlayer(owner) && IsMapCell(cell); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    // Also 19 bytes, yet not TransformMessage's layout: the owner takes a whole byte between the
    // ids. The size check cannot tell the two apart.
    io(Short(oldUnit), Byte(owner), Short(newUnit), newCode, XY<std::uint8_t>(cell), cost);
  }
};
static_assert(HasStoredSize<ReplaceUnitMessage>());

struct GroupTransformMessage {
  static constexpr MessageId kId = MessageId::kGroupTransform;
  static constexpr std::size_t kStoredSize = 109;
  static constexpr int kMaxUnits = 16;

  struct Entry {
    ObjectId oldUnit = kNoObject;
    ObjectId newUnit = kNoObject;
    Cell cell;
  };

  PlayerId owner = 0;
  FourCc newCode;
  int count = 0;
  std::array<Entry, kMaxUnits> entries;
  ResourceAmounts cost;  // For the whole group.

  bool IsValid() const;
  constexpr void Fields(auto& io) {
    using namespace wire;
    // Entries are stored by column, all old ids before all new ones, and all x before all y. A
    // merged loop would keep the size but scramble the payload. All sixteen slots travel whatever
    // the count.
    for (Entry& entry : entries) io(Short(entry.oldUnit));
    for (Entry& entry : entries) io(Short(entry.newUnit));
    // The count can reach 16, one more than four bits hold, hence five. Owner 2 with 16 units
    // gives 2 + 16 * 8 = 130.
    io(Packed(Bits<3>(owner), Bits<5>(count)), newCode);
    for (Entry& entry : entries) io(Byte(entry.cell.x));
    for (Entry& entry : entries) io(Byte(entry.cell.y));
    // The ids take 64 bytes, the packed byte and code 5, the coordinates 32: together 101.
    io(At<101>(), cost);
  }
};
static_assert(HasStoredSize<GroupTransformMessage>());

}  // namespace kv
