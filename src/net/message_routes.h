// The table that says, for each message, who may send it, when it may run and what runs it.
#pragma once

#include <cstddef>
#include <span>

#include "core/stored_record.h"
#include "net/message_id.h"
#include "net/peer_id.h"

namespace kv {

struct MessageRoute {
  enum class When {
    kInBattle,  // Needs the battle's world, and is dropped when there is none.
    kAnyTime,
    kAtOnce,  // Does not even wait for a battle to finish loading.
  };
  enum class Outcome { kHandled, kOutOfRange, kForbidden };

  MessageId id;
  When when;
  std::size_t payloadSize;
  // Reads the payload, checks it and calls the handler.
  Outcome (*run)(ByteSpan payload, PeerId sender);
};

// In the order of their ids.
std::span<const MessageRoute> AllMessageRoutes();
const MessageRoute* FindMessageRoute(MessageId id);

}  // namespace kv
