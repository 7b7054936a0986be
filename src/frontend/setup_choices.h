// What the set-up screen asks of the set-up's choices, beyond what the rest of the game sees.
#pragma once

#include <optional>

#include "data/players.h"
#include "data/race.h"
#include "frontend/game_setup.h"
#include "scenario/scenario_preview.h"

namespace kv {

// The entry of the scenario list, with its sides and rules, and its picture when it has one.
// False, with the set-up unchanged, when the file cannot be used.
[[nodiscard]] bool ChooseSetupScenario(int index, Race heroRace,
                                       std::optional<ScenarioPreview>& preview);

// The sides that will take part: open slots of the scenario.
int CountPlayingSlots();
// A scenario is chosen, and at least two sides will fight, not all of them in one team.
bool CanStartSetup();

// The first row closes the slot; the others give it to the computer at levels 1 to 6.
void ApplySlotKindChoice(GameSetupSlot& slot, int row);
// Two sides never share a colour: the side that had it takes the other's.
void SwapSlotColour(PlayerId side, int colour);

}  // namespace kv
