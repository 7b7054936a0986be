// Whole messages as a test builds them, and what the dispatcher's check makes of one.
#pragma once

#include <optional>

#include "net/message_routes.h"
#include "net/send.h"

namespace kv {

template <GameMessage Message>
Bytes FramedBytes(const Message& message) {
  const auto framed = FrameMessage(message);
  return Bytes(framed.begin(), framed.end());
}

// Runs the message's route as if it came from the sender; none when no route has its id.
inline std::optional<MessageRoute::Outcome> RunMessageRoute(ByteSpan message, PeerId sender) {
  ByteReader reader(message);
  MessageId id{};
  if (!reader.Read(id)) return std::nullopt;
  const MessageRoute* route = FindMessageRoute(id);
  if (route == nullptr) return std::nullopt;
  return route->run(message.subspan(sizeof(MessageId)), sender);
}

}  // namespace kv
