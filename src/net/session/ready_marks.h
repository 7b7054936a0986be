// The last step before play: every machine reports that its battle screen is up, and the host then
// starts the battle everywhere. The marks go by session position.
#pragma once

namespace kv {

struct BattleReadyMessage;
struct BattleStartMessage;

// Also forgets that a battle has started.
void ClearPlayerReadyMarks();
void SetPlayerReadyMark(int position);
// Closes the gap of a machine that has left, and starts the battle if it was the last awaited.
void RemoveReadyEntry(int position);

bool IsBattleStarted();
// For a game on one machine, which waits for nobody.
void MarkBattleStarted();

void HandleBattleReadyMessage(const BattleReadyMessage& message);
void HandleBattleStartMessage(const BattleStartMessage& message);

}  // namespace kv
