/*
 * Keeps a list of orders with the one in hand at the head, and a mark that tells when that head
 * may have changed. Saving turns each order into a flat record and writes the records last to
 * first; loading pushes each to the front, which brings back the sequence. Target pointers aren't
 * saved, so ResolveOrderTargets has to follow LoadOrderQueue, once the objects can be found by id.
 */
#include "world/orders/order_queue.h"

#include <algorithm>
#include <ranges>
#include <utility>

#include "core/files/binary_file.h"
#include "scenario/chunk.h"
#include "world/objects/object_manager.h"
#include "world/paths/path_request.h"

namespace kv {
namespace {

constexpr FourCc kOrderTag = "SDOO"_cc;
constexpr FourCc kEndTag = "SDOE"_cc;

// What an order is about, which is the one of three fields that a saved game holds.
enum class Subject { kTarget, kCode, kValue };

// Must name the field a kind really uses: Store keeps just this one, and Restore sets the other
// two to their empty values.
constexpr Subject SubjectOf(OrderKind kind) {
  switch (kind) {
    case OrderKind::kProduce:
    case OrderKind::kConstruct: return Subject::kCode;
    case OrderKind::kConvert:
    case OrderKind::kCast:
    case OrderKind::kUnload: return Subject::kValue;
    default: return Subject::kTarget;
  }
}

constexpr bool PointsAtTarget(OrderKind kind) {
  return kind == OrderKind::kAttack || kind == OrderKind::kVisitSite || kind == OrderKind::kBoard ||
         kind == OrderKind::kVisitShop;
}

StoredOrder Store(const UnitOrder& order) {
  const Subject subject = SubjectOf(order.kind);
  return {.kind = order.kind,
          .targetOwner = order.targetOwner,
          .cell = order.cell,
          .subject = subject == Subject::kCode    ? static_cast<std::int32_t>(order.code.Value())
                     : subject == Subject::kValue ? order.value
                                                  : ToIndex(order.targetId),
          .secondCell = order.secondCell,
          .mode = order.mode,
          .automatic = order.automatic,
          .speed = order.speed};
}

// The target pointer and the path stay unset here; a target can be found again later through
// targetId.
UnitOrder Restore(const StoredOrder& stored) {
  const Subject subject = SubjectOf(stored.kind);
  return {.kind = stored.kind,
          .cell = stored.cell,
          .secondCell = stored.secondCell,
          .targetId = subject == Subject::kTarget ? ObjectId{stored.subject} : kNoObject,
          .targetOwner = stored.targetOwner,
          .code = FourCc(subject == Subject::kCode ? stored.subject : 0),
          .value = subject == Subject::kValue ? stored.subject : 0,
          .mode = stored.mode,
          .automatic = stored.automatic,
          .speed = stored.speed};
}

// Cells may lie off the map, as a formation's do; the path grid answers for any cell.
bool IsValid(const StoredOrder& order) {
  return order.kind >= OrderKind::kIdle && order.kind <= OrderKind::kVisitShop &&
         order.mode <= OrderMode::kReplaceable && order.speed >= kOwnSpeed &&
         (IsPlayer(order.targetOwner) || order.targetOwner == kNoPlayer);
}

}  // namespace

UnitOrder* OrderQueue::FindOrderOfKind(OrderKind kind) {
  const auto found = std::ranges::find(orders_, kind, &UnitOrder::kind);
  return found == orders_.end() ? nullptr : &*found;
}

void OrderQueue::AppendOrder(UnitOrder order) {
  // Asked before the push: behind an existing head, a new order leaves the current step as it was.
  if (IsEmpty()) changed_ = true;
  orders_.push_back(std::move(order));
}

void OrderQueue::PushOrderFront(UnitOrder order) {
  orders_.push_front(std::move(order));
  changed_ = true;
}

void OrderQueue::PopOrder() {
  if (!IsEmpty()) orders_.pop_front();
  changed_ = true;
}

void OrderQueue::RotateOrderQueue() {
  // Splicing moves the list node itself, so pointers to the order stay good.
  if (!IsEmpty()) orders_.splice(orders_.end(), orders_, orders_.begin());
  changed_ = true;
}

void OrderQueue::ClearOrderQueue() {
  orders_.clear();
  changed_ = true;
}

void OrderQueue::RemoveOrder(const UnitOrder* order) {
  // Compares addresses, not contents: an equal order elsewhere in the queue stays, and a null
  // pointer removes nothing.
  orders_.remove_if([order](const UnitOrder& queued) { return &queued == order; });
}

void OrderQueue::ClearOrdersAfterFirst() {
  // Without the check, resizing an empty list to 1 would add a blank order.
  if (!IsEmpty()) orders_.resize(1);
}

void OrderQueue::ForgetOrderTarget(const LogicObjectBase& object) {
  for (UnitOrder& order : orders_) {
    // Only the pointer goes; targetId keeps its value.
    if (order.target == &object) order.target = nullptr;
    if (order.path) order.path->ForgetObject(object);
  }
}

void OrderQueue::ResolveOrderTargets() {
  for (UnitOrder& order : orders_) {
    if (PointsAtTarget(order.kind)) order.target = FindObjectById(order.targetId);
  }
}

bool OrderQueue::SaveOrderQueue(BinaryFile& file) const {
  const auto write = [&](const UnitOrder& order) {
    return WriteChunk(file, kOrderTag, Store(order));
  };
  // Orders A, B, C go out as C, B, A, and the first failed write ends the saving.
  return WriteChunkHeader(file, kTag, 0) &&
         std::ranges::all_of(std::views::reverse(orders_), write) &&
         WriteChunkHeader(file, kEndTag, 0);
}

bool OrderQueue::LoadOrderQueue(BinaryFile& file) {
  ClearOrderQueue();
  while (const std::optional<ChunkHeader> header = ReadChunkHeader(file)) {
    // Any tag but an order's ends the loop, and only the end tag counts as success.
    if (header->tag != kOrderTag) return header->tag == kEndTag;
    StoredOrder stored;
    if (!file.ReadRecord(stored) || !IsValid(stored)) return false;
    PushOrderFront(Restore(stored));
  }
  // The headers ran out before the end tag. Orders read so far stay in the queue.
  return false;
}

}  // namespace kv
