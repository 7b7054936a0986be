// Which buildings the local player's units and keeps are converting, so that they can be marked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/players.h"
#include "world/object_id.h"

namespace kv {

class BinaryFile;
class BuildingLogicObject;
class LogicObjectBase;

inline constexpr int kMaxConvertedTogether = 8;

struct GroupOrderEntry {
  static constexpr std::size_t kStoredSize = 112;

  bool used = false;
  int memberCount = 0;
  std::array<ObjectId, 16> memberIds{};
  std::array<PlayerId, 16> memberOwners{};
  ObjectId leaderId = kNoObject;
  PlayerId leaderOwner = 0;
  Cell leaderCell;
  int radius = 0;

  // Only a used entry's leader and first members are read, and they must be objects that can be.
  constexpr bool IsValid() const {
    if (!used) return true;
    if (memberCount < 0 || memberCount > kMaxConvertedTogether) return false;
    for (int i = 0; i < memberCount; ++i) {
      if (!IsRegistryId(memberIds[i]) || !IsPlayer(memberOwners[i])) return false;
    }
    return IsRegistryId(leaderId) && IsPlayer(leaderOwner);
  }
  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(used, Padding<1>(), As<int16_t>(memberCount), memberIds, As<int16_t>(memberOwners));
    io(At<100>(), leaderId, As<int16_t>(leaderOwner), leaderCell, As<int16_t>(radius));
  }
};
static_assert(HasStoredSize<GroupOrderEntry>());

using GroupOrderTable = std::array<GroupOrderEntry, 10>;

void ClearGroupOrders();

// Records the group and marks its members. When the table is full it does neither.
void AddGroupOrder(const LogicObjectBase& leader, std::span<BuildingLogicObject* const> members,
                   int radius);
void EndGroupOrder(ObjectId leader, PlayerId leaderOwner);
// Ends those whose leader is gone or has stopped converting.
void ExpireGroupOrders();

bool IsTypeInGroupOrders(FourCc code);

// The chunk is optional: the reader clears the table, and takes the chunk only if it comes next.
[[nodiscard]] bool WriteGroupOrders(BinaryFile& file);
[[nodiscard]] bool ReadGroupOrders(BinaryFile& file);

}  // namespace kv
