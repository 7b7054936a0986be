/*
 * Gathers small messages into one buffer and passes it to the sender when it is full or due, or
 * when a message comes that cannot join it. Whatever is waiting always leaves before a later
 * message, so the order of sending is kept.
 */
#include "net/session/send_coalescer.h"

#include <algorithm>

namespace kv {

void MessageCoalescer::ResetMessageCoalescer(std::uint32_t now) {
  bundle_.count = 0;
  bundle_.fill = kHeaderSize;
  pumpTime_ = lastFlush_ = now;
}

void MessageCoalescer::CoalesceNetMessage(PeerId to, ByteSpan message, Delivery delivery,
                                          bool inGame) {
  const bool alone =
      message.size() > kMaxBundledMessage || delivery == Delivery::kUrgent || !inGame;
  const bool otherKind = bundle_.count > 0 && (to != bundle_.to || delivery != bundle_.delivery);
  // The length byte is written where the fill stands, so a bundle may come to all 320 bytes.
  if (alone || otherKind || bundle_.fill + message.size() >= kMaxBundleSize) {
    FlushMessageBundle();
  }
  if (alone) return send_(to, message, delivery);
  AddToMessageBundle(to, message, delivery);
}

void MessageCoalescer::AddToMessageBundle(PeerId to, ByteSpan message, Delivery delivery) {
  bundle_.bytes[bundle_.fill] = static_cast<std::uint8_t>(message.size());
  std::ranges::copy(message, bundle_.bytes.begin() + static_cast<std::ptrdiff_t>(bundle_.fill) + 1);
  bundle_.fill += 1 + message.size();
  ++bundle_.count;
  bundle_.to = to;
  bundle_.delivery = delivery;
}

void MessageCoalescer::FlushBundleIfDue() {
  // Unsigned subtraction keeps the interval right when the clock wraps.
  if (pumpTime_ - lastFlush_ > kFlushIntervalMs || bundle_.fill >= kFlushFill) {
    FlushMessageBundle();
  }
}

void MessageCoalescer::FlushMessageBundle() {
  // Set even for an empty bundle, so the interval starts again.
  lastFlush_ = pumpTime_;
  if (bundle_.count == 0) return;
  constexpr auto kId = static_cast<std::uint16_t>(MessageId::kBundle);
  bundle_.bytes[0] = kId & 0xFF;
  bundle_.bytes[1] = kId >> 8;
  bundle_.bytes[2] = bundle_.count;
  const std::size_t fill = bundle_.fill;
  // Emptied before the send, with the old fill kept aside. The span still points into the bundle's
  // own bytes, so the sender must finish with them before another message is added.
  bundle_.count = 0;
  bundle_.fill = kHeaderSize;
  send_(bundle_.to, ByteSpan(bundle_.bytes).first(fill), bundle_.delivery);
}

}  // namespace kv
