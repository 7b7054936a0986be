// Being started by a lobby, which has already chosen whom to play with. Its settings come from
// the environment: KV_LOBBY_PLAYER names the player, and either KV_LOBBY_HOST gives the name of
// a game that this machine hosts, or KV_LOBBY_JOIN the address of the game to join.
#pragma once

#include <optional>
#include <string>

namespace kv {

struct LobbySettings {
  std::string playerName;
  bool host = false;
  std::string sessionName;  // When hosting.
  std::string address;      // When joining.
};

// Once, at start-up.
void StartLobbyConnection();
bool IsLobbyLaunched();
const std::optional<LobbySettings>& GetLobbySettings();

// Hosts, or starts to join, with the lobby's settings. False when it gave none or when it fails.
bool ApplyLobbySettings();

}  // namespace kv
