// The end of a battle, and of one side's part in it.
#pragma once

#include "data/players.h"

namespace kv {

enum class BattleEnding {
  kVictory,
  kDefeat,
  kAbandoned,  // Straight to the main menu, without results.
};

// Safe from anywhere: the battle stops at once, but its world is deleted, and the next screen
// opened, at the next safe point. Further calls before then change nothing.
void EndBattle(BattleEnding ending);
bool IsBattleEnding();

// Less than five minutes of game time, which earns less.
bool WasBattleShort();

// Closes the battle's screen, deletes its world and restores the menus' display, there and then.
// For a start or a load that cannot go on; the caller opens the next screen.
void TearDownBattle();

// The session closes at its next pump.
void LeaveBattleSession();

// Takes out a side whose player has left while the battle was loading.
void RemovePlayerFromGame(PlayerId side);

}  // namespace kv
