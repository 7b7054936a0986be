// Sending a game message. Every machine, this one included, runs it through the same handler, so
// other handlers may run, and objects may die, inside any send.
#pragma once

#include <concepts>

#include "core/stored_record.h"
#include "net/message_id.h"
#include "net/peer_id.h"

namespace kv {

// A payload: a stored record with an id. It may also state a `kDelivery` other than guaranteed, and
// an `IsValid()` that the dispatcher asks before any handler sees it.
template <class T>
concept GameMessage = requires {
  { T::kId } -> std::convertible_to<MessageId>;
  requires sizeof(MessageId) + T::kStoredSize <= kMaxMessageSize;
};

// A local-only session ignores all of this and runs every message at once.
struct SendOptions {
  PeerId to = kEveryPeer;
  bool urgent = false;
  bool runHere = true;
};

inline constexpr SendOptions kToHost{.to = kHostPeer};

// Sends a whole message, id first.
void SendMessageBytes(ByteSpan message, Delivery delivery, SendOptions options);

template <GameMessage Message>
struct FramedMessage {
  const Message& payload;

  static constexpr std::size_t kStoredSize = sizeof(MessageId) + Message::kStoredSize;
  constexpr void Fields(auto& io) const {
    io(MessageId{Message::kId}, const_cast<Message&>(payload));
  }
};

// The message as it travels.
template <GameMessage Message>
auto FrameMessage(const Message& message) {
  return WriteRecord(FramedMessage<Message>{message});
}

template <GameMessage Message>
void SendGameMessage(const Message& message, SendOptions options = {}) {
  Delivery delivery = Delivery::kGuaranteed;
  if constexpr (requires { Message::kDelivery; }) delivery = Message::kDelivery;
  SendMessageBytes(FrameMessage(message), options.urgent ? Delivery::kUrgent : delivery, options);
}

}  // namespace kv
