/*
 * Keeps one battle-wide set of counts in a file-local object, read through a const reference,
 * changed by small setters and copied whole to and from the battle state block.
 */
#include "world/objects/world_counters.h"

#include <algorithm>

#include "battle/battle_state_block.h"

namespace kv {
namespace {

WorldCounters counters;

}  // namespace

const WorldCounters& TheWorldCounters() { return counters; }
void ResetWorldCounters() { counters = {}; }

void AddDiseaseBuildings(int change) {
  // Stops at zero: 1 with a change of -3 gives 0.
  counters.diseaseBuildings = std::max(counters.diseaseBuildings + change, 0);
}

void AddUnitMorale(PlayerId player, int change) { counters.unitMorale[player] += change; }
void SetSideHasTClass(PlayerId player, bool has) { counters.uniqueUnitFlag[player] = has; }

void StoreWorldCounters(BattleStateBlock& block) { block.Put(block_place::kWorldRules, counters); }

void RestoreWorldCounters(const BattleStateBlock& block) {
  block.Get(block_place::kWorldRules, counters);
}

}  // namespace kv
