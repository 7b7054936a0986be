// What every battle loads and resets before it begins.
#pragma once

namespace kv {

// The tables, types, effects and sounds. The battle starts with whatever could be loaded, and the
// start-up log says what could not.
void LoadGameData();

// For a new battle, once its sides are known: forgets the last one's research, bonuses and quests,
// and gives every side its starting stock.
void ResetBattleSideState();

}  // namespace kv
