// What every battle loads and resets before it begins.
#pragma once

namespace kv {

// The tables, types, effects and sounds. False when there are no units or no buildings to play
// with; otherwise the battle starts with whatever could be loaded, and the log says what could not.
[[nodiscard]] bool LoadGameData();

// For a new battle, once its sides are known: forgets the last one's research, bonuses and quests,
// and gives every side its starting stock.
void ResetBattleSideState();

}  // namespace kv
