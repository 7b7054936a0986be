// One thing that a unit has been told to do, or that a building has been told to make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/players.h"
#include "world/object_id.h"

namespace kv {

class LogicObjectBase;
class PathRequest;

enum class OrderKind : std::int16_t {
  kIdle,
  kWait,
  kProduce,    // A building's: `code`.
  kPatrolLeg,  // From `secondCell` to `cell`, and then to the back of the queue.
  kMove,
  kConstruct,  // `code` at `cell`.
  kAttack,
  kConvert,   // Until the game time `value`; the cell holds the radius and the seconds.
  kCast = 9,  // The spell `value`.
  kMerge,     // With three others, at the cell of the leader, who is the target.
  kVisitSite,
  kConvertWhenReached,  // Starts a conversion once the orders before it are done.
  kResumeConstruction,
  kWorkInMine,
  kBoard,
  kMeetPassenger,
  kUnload,  // Done when `value` falls below 1.
  kGarrison,
  kVisitShop,
};

// What an automatic order does to this one, when this one is being carried out.
enum class OrderMode : std::uint8_t {
  kFirm,           // It is refused.
  kInterruptible,  // It goes in front.
  kReplaceable,    // It takes its place.
};

// Where a new order goes among those that a unit has.
enum class QueueMode : std::uint8_t { kReplace, kAppend, kInFront };

// In place of an order's speed.
inline constexpr int kOwnSpeed = -1;

struct UnitOrder {
  OrderKind kind = OrderKind::kIdle;
  Cell cell;
  Cell secondCell;  // For an order against an object: where it stood when the path was planned.

  ObjectId targetId = kNoObject;
  PlayerId targetOwner = 0;
  LogicObjectBase* target = nullptr;  // Looked up from the id; nulled when it leaves the world.
  FourCc code;
  int value = 0;

  OrderMode mode = OrderMode::kFirm;
  bool automatic = false;  // The game gave it, not a player.
  int speed = kOwnSpeed;

  std::shared_ptr<PathRequest> path;  // The unit only watches the one that it is walking.

  constexpr int GetConversionRadius() const { return cell.x; }
};

// An order as a saved game holds it.
struct StoredOrder {
  static constexpr std::size_t kStoredSize = 24;

  OrderKind kind = OrderKind::kIdle;
  PlayerId targetOwner = 0;
  Cell cell;
  std::int32_t subject = 0;  // By kind: the code, the value or the target's id.
  Cell secondCell;
  OrderMode mode = OrderMode::kFirm;
  bool automatic = false;
  int speed = kOwnSpeed;
  Cell returnCell = kNoCell;  // No order has one.

  constexpr void Fields(auto& io) {
    io(kind, As<std::int16_t>(targetOwner), cell, subject, secondCell, mode, automatic);
    io(As<std::int16_t>(speed), returnCell);
  }
};
static_assert(HasStoredSize<StoredOrder>());

}  // namespace kv
