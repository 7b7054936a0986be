// The "SGDC" chunk of a saved game, gathered from its owners and handed back to them.
#pragma once

namespace kv {

class BattleStateBlock;

void GatherBattleStateBlock(BattleStateBlock& block);

// Who plays, on what map and under which rules: needed before the world can be built. False for
// a block that describes no playable battle, which then changes nothing.
[[nodiscard]] bool RestoreBattleLineUp(const BattleStateBlock& block);

// The rest, once the world and its tables exist, since loading the tables resets these.
[[nodiscard]] bool RestoreBattleRules(const BattleStateBlock& block);

}  // namespace kv
