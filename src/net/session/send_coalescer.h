// Small messages of a game travel in bundles: many steps and hits a second would otherwise each
// be a datagram of their own. The receive routine splits a bundle again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/stored_record.h"
#include "net/message_id.h"
#include "net/peer_id.h"

namespace kv {

class MessageCoalescer {
 public:
  static constexpr std::size_t kMaxBundleSize = 320;
  static constexpr std::size_t kMaxBundledMessage = 254;  // Its length must fit one byte.
  static constexpr std::size_t kFlushFill = 300;
  static constexpr std::uint32_t kFlushIntervalMs = 200;

  using Sender = std::function<void(PeerId to, ByteSpan bytes, Delivery delivery)>;

  explicit MessageCoalescer(Sender send) : send_(std::move(send)) {}

  // Drops what the bundle holds.
  void ResetMessageCoalescer(std::uint32_t now);
  // The start of a pump; the time of a flush is the time of its pump.
  void NoteCoalescerTime(std::uint32_t now) { pumpTime_ = now; }

  // A message goes alone when it is large or urgent, or when no game runs.
  void CoalesceNetMessage(PeerId to, ByteSpan message, Delivery delivery, bool inGame);
  void FlushBundleIfDue();
  void FlushMessageBundle();

 private:
  static constexpr std::size_t kHeaderSize = sizeof(MessageId) + 1;

  // The bundle being built, as it goes out: its id, the count, then each message behind its
  // length. Its messages share one target and one kind of delivery.
  struct MessageBundle {
    PeerId to = kEveryPeer;
    Delivery delivery = Delivery::kGuaranteed;
    std::uint8_t count = 0;
    std::size_t fill = kHeaderSize;
    std::array<std::uint8_t, kMaxBundleSize> bytes{};
  };

  // The caller has made room for it.
  void AddToMessageBundle(PeerId to, ByteSpan message, Delivery delivery);

  Sender send_;
  std::uint32_t pumpTime_ = 0;
  std::uint32_t lastFlush_ = 0;
  MessageBundle bundle_;
};

}  // namespace kv
