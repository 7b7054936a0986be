// The order of the machines in a session. The host decides it, and a newcomer goes to its end.

#include <algorithm>

#include "net/messages/session.h"
#include "net/session/departures.h"
#include "net/session/net_session.h"

namespace kv {
namespace {

// Gives the index of the first seat whose field equals the key; that index is the session
// position.
template <class Seats, class Key, class Field>
std::optional<int> FindPosition(const Seats& seats, Key key, Field field) {
  const auto seat = std::ranges::find(seats, key, field);
  if (seat == seats.end()) return std::nullopt;
  return static_cast<int>(seat - seats.begin());
}

}  // namespace

std::optional<int> NetSession::GetPositionOf(PeerId player) const {
  return FindPosition(state_.seats, player, &Seat::player);
}

// Asking for kNoPlayer finds the first seat that has no side yet.
std::optional<int> NetSession::GetPositionOfSide(PlayerId side) const {
  return FindPosition(state_.seats, side, &Seat::side);
}

std::optional<PeerId> NetSession::GetPlayerIdAtPosition(int position) const {
  if (!HasSeat(position)) return std::nullopt;
  return state_.seats[position].player;
}

std::string NetSession::GetPlayerName(int position) const {
  if (!HasSeat(position)) return {};
  return peer_ ? peer_->PlayerName(state_.seats[position].player).value_or("") : localName_;
}

void NetSession::SetSideAtPosition(int position, PlayerId side) {
  if (HasSeat(position)) state_.seats[position].side = side;
}

PlayerId NetSession::GetSideAtPosition(int position) const {
  return HasSeat(position) ? state_.seats[position].side : kNoPlayer;
}

// The order of the entries is the whole message: sides are not sent, and each machine keeps its
// own.
PlayerOrderListMessage NetSession::MakePlayerOrderList() const {
  PlayerOrderListMessage list;
  for (const Seat& seat : state_.seats) list.peers[list.count++] = seat.player;
  return list;
}

// A machine that is not the host seats nobody itself, but asks for the list that
// SendPlayerOrderList answers with. The host tells a newcomer when the game is already running,
// and ignores one that is seated already or finds the session full.
void NetSession::HandlePlayerCreated(PeerId player) {
  if (!IsHost()) return SendGameMessage(PlayerOrderRequest{.asker = GetLocalPlayerId()});
  if (state_.inGame) return SendGameMessage(GameAlreadyRunningMessage{}, {.to = player});
  if (GetPositionOf(player) || GetSlotCount() == kMaxSessionPlayers) return;

  // Seated before the send, whose pump may already report the next newcomer.
  state_.seats.push_back({.player = player});
  SendGameMessage(MakePlayerOrderList(), {.runHere = false});
}

void NetSession::SendPlayerOrderList(const PlayerOrderRequest& request) {
  if (IsHost()) SendGameMessage(MakePlayerOrderList(), {.to = request.asker, .runHere = false});
}

void NetSession::ApplyPlayerOrderList(const PlayerOrderListMessage& list) {
  if (state_.leaveRequested) return;
  std::vector<Seat> seats;
  for (const PeerId player : std::span(list.peers).first(list.count)) {
    // Built beside the old seats, which are still needed to look up the sides. With A on side 2
    // and B on side 1, the list B, A, C gives sides 1, 2 and kNoPlayer, since C has no position
    // and -1 matches no seat.
    seats.push_back({player, GetSideAtPosition(GetPositionOf(player).value_or(-1))});
  }
  state_.seats = std::move(seats);
}

void NetSession::HandlePlayerDestroyed(PeerId player) {
  const std::optional<int> position = GetPositionOf(player);
  // A machine that never got a seat leaves without further notice.
  if (!position) return;
  // Position, side and name are read before the erase, which would lose them. HandlePlayerLeft
  // runs after it and finds the seats moved up: when position 1 of three leaves, it is told 1, and
  // the machine that was at 2 is now at 1.
  const DepartedPlayer departed{*position, GetSideAtPosition(*position), GetPlayerName(*position)};
  state_.seats.erase(state_.seats.begin() + *position);
  HandlePlayerLeft(departed);
}

void NetSession::HandleSessionEnded(SessionEnd why) {
  state_.connecting = false;
  // The reason outlasts the seats and stays until the next host or connect attempt or a new
  // InitNetSession.
  state_.ended = why;
  state_.seats.clear();
}

void NetSession::HandleHostMigrated() {
  if (IsHost()) AnnounceNewHost();
}

}  // namespace kv
