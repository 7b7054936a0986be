#include "net/message_stamp.h"

#include <algorithm>

#include "net/dispatch.h"
#include "platform/platform.h"

namespace kv {
namespace {

// Stamps wrap with the clock that they come from.
bool IsLater(MessageStamp stamp, MessageStamp than) {
  return !HasReached(static_cast<std::uint32_t>(than), static_cast<std::uint32_t>(stamp));
}

}  // namespace

MessageStamp NextMessageStamp() {
  static MessageStamp last{};
  const MessageStamp now{ThePlatform().Milliseconds()};
  last = IsLater(now, last) ? now : MessageStamp{static_cast<std::uint32_t>(last) + 1};
  return last;
}

bool StampHistory::Accept(MessageStamp stamp) {
  const PeerId sender = GetMessageSender();
  auto entry = std::ranges::find(entries_, sender, &Entry::sender);
  if (entry == entries_.end()) {
    // Nobody joins a running game, so the entry that drops off the end was never used.
    std::shift_right(entries_.begin(), entries_.end(), 1);
    entry = entries_.begin();
  } else if (!IsLater(stamp, entry->stamp)) {
    return false;
  }
  *entry = {sender, stamp};
  return true;
}

}  // namespace kv
