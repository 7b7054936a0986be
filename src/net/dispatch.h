// The door through which every message enters the game, whichever machine sent it.
#pragma once

#include "core/stored_record.h"
#include "net/message_id.h"
#include "net/peer_id.h"

namespace kv {

// Takes any bytes at all: one message, a bundle of them, or rubbish.
void ReceiveSessionMessage(ByteSpan packet, PeerId sender);

// Runs one message, or keeps it for later while a battle loads. It is dropped when it is unknown,
// too short or out of range, when its sender may not send it, or when it needs a battle and there
// is none. Handlers can therefore trust their payloads. What another machine sent and was refused
// counts against that machine (net/refusals.h).
void DispatchGameMessage(ByteSpan message, PeerId sender);

// Told of every message once its handler has run, this machine's own included; for tools that
// watch a game from outside, such as the network tests. Null stops it.
using HandledMessageWatch = void (*)(MessageId id, ByteSpan payload, PeerId sender);
void WatchHandledMessages(HandledMessageWatch watch);

// Who sent the message whose handler is running; outside a handler, this machine.
PeerId GetMessageSender();

}  // namespace kv
