// Hit points and conditions travel as absolute values that may arrive out of order. A stamp lets
// the receiver tell a newer value from an older one.
#pragma once

#include <array>
#include <cstdint>

#include "net/peer_id.h"

namespace kv {

// Milliseconds on the sender's own clock; stamps of two machines say nothing about each other.
enum class MessageStamp : std::uint32_t {};

// Later than every stamp that this machine has given out before.
MessageStamp NextMessageStamp();

// The newest stamp that one object has seen from each machine. It is never saved.
class StampHistory {
 public:
  // For handlers: notes the stamp, and says whether it is the newest from the message's sender.
  [[nodiscard]] bool Accept(MessageStamp stamp);

 private:
  struct Entry {
    PeerId sender = kEveryPeer;
    MessageStamp stamp{};
  };
  std::array<Entry, kMaxSessionPlayers> entries_{};
};

}  // namespace kv
