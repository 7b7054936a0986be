// Messages that the dispatcher refused, counted for each machine that sent them. A machine that
// keeps sending what it may not send is treated as one that has left the game.
#pragma once

#include "net/message_id.h"
#include "net/peer_id.h"

namespace kv {

enum class RefusalReason { kOutOfRange, kForbidden };

// More refusals than this within the window, and the machine is let go. An honest machine is
// refused nothing but the odd message that crossed a change made by another machine.
inline constexpr int kRefusalLimit = 250;
inline constexpr int kRefusalWindowMs = 10000;  // Real time.

void NoteRefusedMessage(MessageId id, PeerId sender, RefusalReason reason);

// Since the session began, or since the last forgetting.
int GetRefusedMessageCount(PeerId sender);
void ForgetRefusedMessages();

}  // namespace kv
