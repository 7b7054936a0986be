// Things that are done to all the objects of a player, or of every player.
#pragma once

#include "data/players.h"

namespace kv {

// One step of each unit's behaviour profile, and each tower's search for a target.
void RunPlayerObjectAi(PlayerId player);
void WanderNeutralCritters();

// For a player who leaves or gives up: its objects are removed or pass to the neutral player.
void ReportPlayerObjects(PlayerId player);

// After a change of host, whose message stamps come from another clock.
void ResetPlayersObjectStates();

// After a saved game's objects have been read.
void ResumeOrdersAfterLoad();

// Makes the path grid agree with the terrain and the objects that stand on it now.
void RemarkAllFootprints();

void ClearAllAttackers();

}  // namespace kv
