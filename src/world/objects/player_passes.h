// Things that are done to all the objects of a player, or of every player.
#pragma once

#include <cstdint>

#include "core/four_cc.h"
#include "data/players.h"
#include "world/object_id.h"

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

// What the production page asks of one of the local player's buildings. Only production is asked
// this way; a request of any other kind is ignored.
enum class ConversionRequestKind : std::int16_t { kProduce = 3 };

struct ConversionRequest {
  ConversionRequestKind kind = ConversionRequestKind::kProduce;
  PlayerId player = kNoPlayer;
  ObjectId id = kNoObject;
  FourCc code;
};

// The building starts on the code at once when it is idle, and otherwise after its other work.
// A building that does not belong to the request's player is left alone.
void ApplyConversionRequest(const ConversionRequest& request);

}  // namespace kv
