/*
 * Holds back messages in one store while deferral is on, and later hands them to the dispatcher
 * with their original senders. The dispatcher offers messages to StoreDeferredMessage, which takes
 * them only between a Begin call and the End or Cancel that empties the store.
 */
#include "net/deferred_messages.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "net/dispatch.h"
#include "net/sender_checks.h"

namespace kv {
namespace {

struct DeferredMessage {
  Bytes bytes;
  PeerId sender;
};

struct DeferredMessageStore {
  bool active = false;
  std::vector<MessageId> exempt;
  std::vector<DeferredMessage> messages;
};

DeferredMessageStore store;

// Whatever is sent or received meanwhile runs at once, ahead of the rest.
void ReplayDeferredMessages(const std::vector<DeferredMessage>& messages) {
  for (const DeferredMessage& message : messages)
    DispatchGameMessage(message.bytes, message.sender);
}

}  // namespace

void BeginMessageDeferral(std::span<const MessageId> exempt) {
  if (store.active) return;
  store.active = true;
  store.exempt.assign(exempt.begin(), exempt.end());
}

void BeginBattleLoadDeferral() {
  ForgetStepClaims();  // A new battle numbers its objects afresh.
  BeginMessageDeferral(
      std::array{MessageId::kLoadProgress, MessageId::kLoadDone, MessageId::kNewHost});
}

// The exchange empties the store and switches deferral off before the replay starts. Otherwise the
// dispatcher would put the replayed messages straight back into the store.
void EndMessageDeferral() { ReplayDeferredMessages(std::exchange(store, {}).messages); }

void CancelMessageDeferral() { store = {}; }

bool StoreDeferredMessage(MessageId id, ByteSpan message, PeerId sender) {
  if (!store.active || std::ssize(store.messages) == kMaxDeferredMessages) return false;
  if (std::ranges::find(store.exempt, id) != store.exempt.end()) return false;
  // The bytes are copied, because a span does not keep the sender's buffer alive.
  store.messages.push_back({Bytes(message.begin(), message.end()), sender});
  return true;
}

}  // namespace kv
