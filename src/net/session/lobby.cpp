/*
 * Turns environment variables set by a lobby into a hosted or joined network session.
 * StartLobbyConnection has to run first, as it fills the settings that the other functions read;
 * they stay empty without a host or join value, or when the address to join cannot be parsed.
 * ApplyLobbySettings then hosts directly, or starts a search whose callback makes the connection.
 */
#include "net/session/lobby.h"

#include <cstdlib>

#include "core/system/log_file.h"
#include "net/session/net_peer.h"
#include "net/session/net_session.h"

namespace kv {
namespace {

constexpr const char* kPlayerVariable = "KV_LOBBY_PLAYER";
constexpr const char* kHostVariable = "KV_LOBBY_HOST";
constexpr const char* kJoinVariable = "KV_LOBBY_JOIN";
constexpr std::string_view kUnnamedPlayer = "???";
constexpr std::size_t kMaxSessionName = 31;
constexpr int kLobbyPlayers = 6;

std::optional<LobbySettings> lobby;

std::string Variable(const char* name) {
  // getenv gives null for an unset variable, so unset and empty look the same to callers.
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

void StartLobbyConnection() {
  // Cleared first, so that the early returns below leave no settings from a previous call.
  lobby.reset();
  const std::string host = Variable(kHostVariable);
  const std::string join = Variable(kJoinVariable);
  if (host.empty() && join.empty()) return;
  LobbySettings settings;
  settings.playerName = Variable(kPlayerVariable);
  if (settings.playerName.empty()) settings.playerName = kUnnamedPlayer;
  // Only ever shortens: without the min, resize would pad a short name with null characters.
  settings.playerName.resize(std::min(settings.playerName.size(), kMaxMemberName));
  // Host wins when both variables are set; the join address is then neither parsed nor searched.
  settings.host = !host.empty();
  settings.sessionName = host.substr(0, kMaxSessionName);
  settings.address = join;
  if (!settings.host && !ParsePeerAddress(join)) {
    WriteLogLine("The lobby's address to join cannot be read");
    return;
  }
  lobby = std::move(settings);
}

bool IsLobbyLaunched() { return lobby.has_value(); }

const std::optional<LobbySettings>& GetLobbySettings() { return lobby; }

bool ApplyLobbySettings() {
  if (!lobby) return false;
  NetSession& session = TheNetSession();
  session.InitNetSession(CreateNetPeer());
  session.SetLocalPlayerName(lobby->playerName);
  if (lobby->host) return session.HostNetSession(lobby->sessionName, kLobbyPlayers);
  // The lobby names the machine, not the game: the first game that answers there is joined.
  return session.SearchHosts(lobby->address, [](const HostListEntry& host, bool listed) {
    NetSession& session = TheNetSession();
    // Answers that come while a connection is being made are ignored, so a second game cannot
    // displace the first.
    if (listed || session.IsConnecting()) return;
    session.CancelHostSearch();
    if (!session.ConnectToHost(host.instance)) WriteLogLine("The lobby's game cannot be joined");
  });
}

}  // namespace kv
