#include "net/session/send_coalescer.h"

#include <algorithm>

namespace kv {

void MessageCoalescer::ResetMessageCoalescer(std::uint32_t now) {
  count_ = 0;
  fill_ = kHeaderSize;
  pumpTime_ = lastFlush_ = now;
}

void MessageCoalescer::CoalesceNetMessage(PeerId to, ByteSpan message, Delivery delivery,
                                          bool inGame) {
  const bool alone =
      message.size() > kMaxBundledMessage || delivery == Delivery::kUrgent || !inGame;
  const bool otherKind = count_ > 0 && (to != to_ || delivery != delivery_);
  if (alone || otherKind || fill_ + 1 + message.size() >= kMaxBundleSize) FlushMessageBundle();
  if (alone) return send_(to, message, delivery);

  bundle_[fill_] = static_cast<std::uint8_t>(message.size());
  std::ranges::copy(message, bundle_.begin() + static_cast<std::ptrdiff_t>(fill_) + 1);
  fill_ += 1 + message.size();
  ++count_;
  to_ = to;
  delivery_ = delivery;
}

void MessageCoalescer::FlushBundleIfDue() {
  if (pumpTime_ - lastFlush_ > kFlushIntervalMs || fill_ >= kFlushFill) FlushMessageBundle();
}

void MessageCoalescer::FlushMessageBundle() {
  lastFlush_ = pumpTime_;
  if (count_ == 0) return;
  constexpr auto kId = static_cast<std::uint16_t>(MessageId::kBundle);
  bundle_[0] = kId & 0xFF;
  bundle_[1] = kId >> 8;
  bundle_[2] = count_;
  const std::size_t fill = fill_;
  count_ = 0;
  fill_ = kHeaderSize;
  send_(to_, ByteSpan(bundle_).first(fill), delivery_);
}

}  // namespace kv
