// Being started by a lobby, which has already chosen whom to play with.
#pragma once

namespace kv {

// Once, at start-up.
void StartLobbyConnection();
bool IsLobbyLaunched();

// The next host or connect uses the lobby's settings. False when it gave none.
bool ApplyLobbySettings();

}  // namespace kv
