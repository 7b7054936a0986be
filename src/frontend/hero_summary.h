// The hero that another player of a network set-up brings, shown on asking.
#pragma once

#include "core/content_ids.h"

namespace kv {

struct PlayerInfoMessage;

namespace screen {
inline constexpr ScreenId kHeroSummary{343};
}

// Asks the machine at that position for its hero; the summary opens when the answer comes.
void AskForPlayerHero(int position);
// The position whose hero this machine waits for, or -1.
int GetAskedHeroPosition();
// The answer to an earlier question no longer opens the summary.
void ForgetAskedHero();
// Opens the summary over the set-up screen, or shows another hero in it.
void ShowHeroSummary(const PlayerInfoMessage& hero);
void CloseHeroSummary();

}  // namespace kv
