// Every machine holds the whole world, but the rules of each object run on exactly one of them.
#pragma once

#include "data/players.h"
#include "net/peer_id.h"

namespace kv {

class LogicObjectBase;

// The host hands out ids, resolves spells and blows, and runs the triggers, the neutral side and
// the computer players. A game on one machine counts as hosted.
bool IsSessionHost();

// True for the local player, on the host for every side that no person leads, and in the editor.
bool IsPlayerRunHere(PlayerId player);
bool IsUnitRunHere(const LogicObjectBase& object);

// The same question about another machine.
bool IsPlayerRunBy(PlayerId player, PeerId machine);

}  // namespace kv
