// What the files of the network set-up share: who this machine and the sender are, and the
// steps that both the handshake and the set-up itself take.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/content_ids.h"
#include "frontend/setup_session.h"
#include "net/peer_id.h"

namespace kv {

class NetSession;

namespace setup_protocol {

inline constexpr TextId kGameStartingText{2903};

std::uint32_t Now();
NetSession& Session();
bool IsHostHere();
// This machine's place in the session, or -1 before it has one.
int LocalPosition();
PeerId SenderId();
std::optional<int> SenderPosition();

void SetStage(SetupStage stage);
// A line in the chat from the game itself, as when someone joins or leaves.
void Announce(std::string line);
// The host's own copy runs through the same handler as everyone else's.
void BroadcastRow(int row);
// The first row of the scenario that no person plays yet.
std::optional<int> FindFreeRow();
std::optional<int> RowOfPosition(int position);
// The screens change between two steps of the main loop, not inside the pump that brought the news.
void LeaveToMainMenu(TextId why);

}  // namespace setup_protocol
}  // namespace kv
