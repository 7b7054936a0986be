#include "net/refusals.h"

#include <cstdint>
#include <map>

#include "core/enums.h"
#include "core/system/log_file.h"
#include "net/session/net_session.h"
#include "platform/platform.h"

namespace kv {
namespace {

// So that a flood of refused messages cannot flood the log as well.
constexpr int kLoggedPerWindow = 20;

struct MachineRefusals {
  int total = 0;
  int inWindow = 0;
  std::uint32_t windowStart = 0;
  bool letGo = false;
};

std::map<PeerId, MachineRefusals> refusals;

const char* Describe(RefusalReason reason) {
  return reason == RefusalReason::kForbidden ? "it may not send it" : "a value is out of range";
}

// As if the machine had left: its side goes to the computer, and what it sends is no longer
// heard, since it has no position any more.
void LetGo(PeerId sender) {
  TheMultiplayerLog().WriteLogLine("Machine %d keeps sending refused messages: it is let go",
                                   ToIndex(sender));
  TheNetSession().HandlePlayerDestroyed(sender);
}

}  // namespace

void NoteRefusedMessage(MessageId id, PeerId sender, RefusalReason reason) {
  MachineRefusals& machine = refusals[sender];
  const std::uint32_t now = IsPlatformInstalled() ? ThePlatform().Milliseconds() : 0;
  if (machine.inWindow == 0 || now - machine.windowStart >= kRefusalWindowMs) {
    machine.windowStart = now;
    machine.inWindow = 0;
  }
  ++machine.total;
  ++machine.inWindow;
  if (machine.inWindow <= kLoggedPerWindow) {
    TheMultiplayerLog().WriteLogLine("Refused message %d from machine %d: %s", ToIndex(id),
                                     ToIndex(sender), Describe(reason));
  }
  // The host decides every blow and numbers every object, so it could do worse than this; and
  // whether it has gone is for the link to tell, since another machine must take its place.
  if (sender == TheNetSession().GetHostId()) return;
  if (machine.inWindow > kRefusalLimit && !machine.letGo) {
    machine.letGo = true;
    LetGo(sender);
  }
}

int GetRefusedMessageCount(PeerId sender) {
  const auto found = refusals.find(sender);
  return found != refusals.end() ? found->second.total : 0;
}

void ForgetRefusedMessages() { refusals.clear(); }

}  // namespace kv
