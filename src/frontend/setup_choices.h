// What the set-up screen asks of the set-up's choices, beyond what the rest of the game sees.
#pragma once

#include <optional>

#include "core/settings/remembered_choices.h"
#include "data/players.h"
#include "data/race.h"
#include "frontend/game_setup.h"
#include "scenario/scenario_preview.h"

namespace kv {

// The entry of the scenario list, with its sides and rules, and its picture when it has one.
// False, with the set-up unchanged, when the file cannot be used.
[[nodiscard]] bool ChooseSetupScenario(int index, Race heroRace,
                                       std::optional<ScenarioPreview>& preview);

// The highest choices of a random map: animals and temples by level, mines by their plenty.
inline constexpr int kMaxRandomMapCritters = 4;
inline constexpr int kMaxRandomMapResources = 2;
inline constexpr int kMaxRandomMapTemples = 4;

// What the player chooses of a random map, each by the row of its drop list: the terrain family,
// the size among the four, and the levels of animals, mines and temples.
enum class RandomMapChoice { kTerrain, kSize, kAnimals, kMines, kTemples };
inline constexpr int kRandomMapChoiceCount = 5;
int CountRandomMapChoiceRows(RandomMapChoice choice);
int GetRandomMapChoice(RandomMapChoice choice);
// Rows outside the list change nothing.
void SetRandomMapChoice(RandomMapChoice choice, int row);

// The place of a map width among the four sizes; 0 for any other width.
int RandomMapSizeIndex(int tiles);
// The random map, at the given entry of the list, with the choices that were remembered: its
// sides, the hero leading the first, and the rules that go with it.
void ChooseSetupRandomMap(int index, const RandomMapSettings& choices, Race heroRace);
// The random map and its rules as the set-up holds them, to be remembered for the next one.
RandomMapSettings GetSetupRandomMapSettings();

// The sides that will take part: open slots of the scenario.
int CountPlayingSlots();
// A scenario is chosen, and at least two sides will fight, not all of them in one team.
bool CanStartSetup();

// The first row closes the slot; the others give it to the computer at levels 1 to 6.
void ApplySlotKindChoice(GameSetupSlot& slot, int row);
// Two sides never share a colour: the side that had it takes the other's.
void SwapSlotColour(PlayerId side, int colour);

}  // namespace kv
