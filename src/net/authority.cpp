/*
 * Decides whether this machine or another runs a player's rules, from the session's host, the side
 * at a machine's position and whether a person leads the side. Outside battle mode every player
 * counts as run here.
 */
#include "net/authority.h"

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "net/session/net_session.h"
#include "world/objects/logic_object.h"

namespace kv {
namespace {

bool IsRunByHost(PlayerId player) { return player == kNeutralPlayer || IsComputerPlayer(player); }

}  // namespace

bool IsSessionHost() { return TheNetSession().IsHost(); }

bool IsPlayerRunHere(PlayerId player) {
  return IsLocalPlayer(player) || (IsRunByHost(player) && IsSessionHost()) || !IsBattleMode();
}

bool IsUnitRunHere(const LogicObjectBase& object) {
  return IsPlayerRunHere(object.GetObjectOwner());
}

// A machine without a position matches no side of its own, yet as host it still answers for
// neutral and computer players.
bool IsPlayerRunBy(PlayerId player, PeerId machine) {
  const NetSession& session = TheNetSession();
  const std::optional<int> position = session.GetPositionOf(machine);
  return (position && session.GetSideAtPosition(*position) == player) ||
         (IsRunByHost(player) && machine == session.GetHostId());
}

}  // namespace kv
