// Every machine loads at its own speed. The barrier holds each on a wait screen until all sides
// have loaded, sent their retinues and agreed to go. Only network games pass through it.
#pragma once

#include "data/players.h"
#include "net/messages/session.h"

namespace kv {

void ResetStartBarrier();

// Once the world is built and the retinue chosen. The barrier calls InitBattle in the end.
void ShowWaitForPlayers();
bool IsWaitScreenOpen();
void CloseWaitScreen();
// While the wait screen is open, says again every second what this machine has reached, so that a
// stage that another machine refused or forgot, having not yet begun its own start, comes again.
// The interface timer asks, after each pump of the network.
void RepeatStartStagesIfDue();

// Passes every stage on behalf of a player who has left.
void CompleteSlotHandshake(PlayerId side);

// Leaves the game as soon as the wait screen is open.
void RequestStartAbort(bool abort);

// Tears down a battle that never began, and tells the player so.
void LeaveMultiplayerGame();

void HandleStartStage1(const StartStage1Message& message);
void HandleStartStage2(const StartStage2Message& message);
void HandleStartStage3(const StartStage3Message& message);

}  // namespace kv
