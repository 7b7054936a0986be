// A gift of resources: only the receiver's machine adds it, up to the side's caps.

#include "battle/battle_state.h"
#include "data/sides/side_resources.h"
#include "net/handlers/sides.h"
#include "net/messages/sides.h"

namespace kv {

void HandleTributeMessage(const TributeMessage& message) {
  if (!IsLocalPlayer(message.receiver) || message.amount <= 0) return;
  ResourceAmounts gift;
  gift[kResourcesInCounterOrder[message.counter]] = static_cast<std::int16_t>(message.amount);
  AddSideResources(message.receiver, gift);
}

}  // namespace kv
