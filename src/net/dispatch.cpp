#include "net/dispatch.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "battle/battle_world.h"
#include "core/enums.h"
#include "core/system/log_file.h"
#include "net/deferred_messages.h"
#include "net/message_routes.h"
#include "net/refusals.h"
#include "net/session/net_session.h"

namespace kv {
namespace {

std::optional<PeerId> currentSender;
HandledMessageWatch handledWatch = nullptr;

// The payload of a bundle is a count, and then each message behind its length.
void DispatchBundle(ByteReader bundle, PeerId sender) {
  std::uint8_t count = 0;
  if (!bundle.Read(count)) return;
  for (int i = 0; i < count; ++i) {
    std::uint8_t length = 0;
    if (!bundle.Read(length) || length < sizeof(MessageId)) return;
    const std::optional<ByteSpan> message = bundle.Take(length);
    if (!message) return;
    DispatchGameMessage(*message, sender);
  }
}

// A machine that connects to a running game gets no position, and no say in it.
bool IsStranger(PeerId sender) {
  const NetSession& session = TheNetSession();
  return session.IsGameInProgress() && sender != session.GetLocalPlayerId() &&
         !session.GetPositionOf(sender);
}

void Run(const MessageRoute& route, ByteSpan payload, PeerId sender) {
  const std::optional<PeerId> outerSender = std::exchange(currentSender, sender);
  const MessageRoute::Outcome outcome = route.run(payload, sender);
  currentSender = outerSender;
  if (handledWatch && outcome == MessageRoute::Outcome::kHandled)
    handledWatch(route.id, payload, sender);

  if (outcome == MessageRoute::Outcome::kHandled) return;
  // From this machine a refusal points at a fault or bad data; from another, at a machine that
  // speaks for what it does not run.
  if (sender != TheNetSession().GetLocalPlayerId()) {
    NoteRefusedMessage(route.id, sender,
                       outcome == MessageRoute::Outcome::kForbidden ? RefusalReason::kForbidden
                                                                    : RefusalReason::kOutOfRange);
  } else if (outcome == MessageRoute::Outcome::kOutOfRange) {
    WriteLogLine("Dropped message %d: a value is out of range", ToIndex(route.id));
  }
}

}  // namespace

void ReceiveSessionMessage(ByteSpan packet, PeerId sender) {
  ByteReader reader(packet);
  MessageId id{};
  if (packet.size() > kMaxMessageSize || !reader.Read(id) || IsStranger(sender)) return;
  if (id == MessageId::kBundle) {
    DispatchBundle(reader, sender);
  } else {
    DispatchGameMessage(packet, sender);
  }
}

void DispatchGameMessage(ByteSpan message, PeerId sender) {
  using enum MessageRoute::When;
  ByteReader reader(message);
  MessageId id{};
  const MessageRoute* route = reader.Read(id) ? FindMessageRoute(id) : nullptr;
  if (route == nullptr || reader.Rest().size() < route->payloadSize) return;
  if (route->when != kAtOnce && StoreDeferredMessage(id, message, sender)) return;
  if (route->when == kInBattle && !HasBattleWorld()) return;
  Run(*route, reader.Rest(), sender);
}

void WatchHandledMessages(HandledMessageWatch watch) { handledWatch = watch; }

PeerId GetMessageSender() {
  return currentSender ? *currentSender : TheNetSession().GetLocalPlayerId();
}

}  // namespace kv
