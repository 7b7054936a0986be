// A unit's orders, or a building's requests for production. The first is being carried out.
#pragma once

#include <list>

#include "world/orders/unit_order.h"

namespace kv {

class BinaryFile;

// An order stays where it is in memory until it is taken out. Carrying one out can change the
// queue, so look the head up again after anything that sends a message.
class OrderQueue {
 public:
  bool IsEmpty() const { return orders_.empty(); }
  int Count() const { return static_cast<int>(orders_.size()); }
  auto begin() { return orders_.begin(); }
  auto end() { return orders_.end(); }
  auto begin() const { return orders_.begin(); }
  auto end() const { return orders_.end(); }

  // Null when there is none.
  UnitOrder* GetOrderQueueHead() { return IsEmpty() ? nullptr : &orders_.front(); }
  const UnitOrder* GetOrderQueueHead() const { return IsEmpty() ? nullptr : &orders_.front(); }
  UnitOrder* GetOrderQueueTail() { return IsEmpty() ? nullptr : &orders_.back(); }
  UnitOrder* FindOrderOfKind(OrderKind kind);
  bool StartsWith(OrderKind kind) const { return !IsEmpty() && orders_.front().kind == kind; }

  // Whether the head has changed since the current step was planned.
  bool IsOrderQueueChanged() const { return changed_; }
  void SetOrderQueueChanged(bool changed) { changed_ = changed; }

  // These mark the queue as changed; appending does so only when it was empty.
  void AppendOrder(UnitOrder order);
  void PushOrderFront(UnitOrder order);
  void PopOrder();
  void RotateOrderQueue();
  void ClearOrderQueue();

  // These leave the mark alone.
  void RemoveOrder(const UnitOrder* order);
  void ClearOrdersAfterFirst();

  // Also clears what the orders' paths remember of the object.
  void ForgetOrderTarget(const LogicObjectBase& object);
  // Looks the targets up again after loading.
  void ResolveOrderTargets();

  // The loader's caller has read the opening chunk's header.
  static constexpr FourCc kTag = "SDOQ"_cc;
  [[nodiscard]] bool SaveOrderQueue(BinaryFile& file) const;
  [[nodiscard]] bool LoadOrderQueue(BinaryFile& file);

 private:
  std::list<UnitOrder> orders_;
  bool changed_ = false;
};

}  // namespace kv
