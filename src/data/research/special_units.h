// Research that brings a side units of other races: one by chance, or a whole type by choice.
#pragma once

#include <array>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/players.h"
#include "world/object_id.h"

namespace kv {

class BattleStateBlock;
struct SpecialUnitChoiceMessage;

enum class SummonTier { kLesser, kMiddle, kGreater };

// The unit appears at the cell, and goes to the building's rally point.
void SummonRandomUnit(PlayerId player, SummonTier tier, Cell cell, ObjectId building);

// The types that a player has chosen to be able to train. They fill from the front.
using SpecialUnitSlots = std::array<FourCc, 4>;
SpecialUnitSlots GetSpecialUnits(PlayerId player);

// What there is to choose from: the pride of the other sides' races, and then elementals.
SpecialUnitSlots GetSpecialUnitCandidates();

// Empties every player's slots, and finds the candidates for the present sides.
void ResetSpecialUnits();

// Only the machine that runs the player chooses: a person is asked, a computer player takes the
// candidates in turn. The choice goes to every machine.
void OpenSpecialUnitChoice(PlayerId player);
void AddChosenUnitCode(PlayerId player, int choice);
// Fills the side's next slot, with a unit that some machine of this battle could have offered.
void HandleSpecialUnitChoiceMessage(const SpecialUnitChoiceMessage& message);

void StoreSpecialUnits(BattleStateBlock& block);
// False, with nothing changed, when the block names a unit that cannot be offered.
[[nodiscard]] bool RestoreSpecialUnits(const BattleStateBlock& block);

}  // namespace kv
