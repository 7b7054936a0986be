// The end of a battle for the local side: a jingle, a picture, and then the results.
#pragma once

namespace kv {

// Only the first call of either in a battle counts.
void TriggerVictory();
void TriggerDefeat();

// Once this holds, a game on one machine looks at no more triggers and offers no more quests.
bool IsBattleDecided();
void SetBattleDecided(bool decided);

// A condition that decides the battle for the local side notes it here, and the timed pass of the
// triggers turns it into the message that every machine hears.
void ReportLocalSideResult(bool won);
bool HasLocalSideWon();
bool HasLocalSideLost();
void ClearLocalSideResult();

// For a new or loaded battle.
void ResetEndOfBattleState();
// When the game starts: the time of the last end sound, which the battles share, counts on a clock
// that starts again.
void ForgetLastEndSound();

// End the battle as a victory and as a defeat, and lead to the results.
void EndScenarioKeepResults();
void EndScenarioAndReset();

// Ends the battle a few ticks from now, so that a last message can still leave.
void ScheduleEndScenario(bool won);
// Once in each tick of the main loop.
void TickPendingEndScenario();

}  // namespace kv
