// While this machine builds its battle, the others may already be talking about objects that do
// not exist here yet. Their messages wait until the world is complete.
#pragma once

#include <span>

#include "core/stored_record.h"
#include "net/message_id.h"
#include "net/peer_id.h"

namespace kv {

// Beyond this many, a message runs at once, ahead of those that wait. Large scenarios rely on it.
inline constexpr int kMaxDeferredMessages = 1024;

// Changes nothing when messages are already being deferred.
void BeginMessageDeferral(std::span<const MessageId> exempt);

// Defers everything but the progress of loading and a change of host.
void BeginBattleLoadDeferral();

// Runs what was kept, in the order of its arrival.
void EndMessageDeferral();

// Ends the deferral after a load that failed, and forgets what was kept.
void CancelMessageDeferral();

// For the dispatcher. False when the message must run now.
[[nodiscard]] bool StoreDeferredMessage(MessageId id, ByteSpan message, PeerId sender);

}  // namespace kv
