// Carries out the messages about critical hits, conditions and mana.
#pragma once

#include "net/messages/status_effects.h"

namespace kv {

// Declares one entry point for each kind of message, with the plain critical blows sharing a name
// and told apart by the message type. The handlers take their message by const reference and
// return nothing, so a caller does not learn whether the unit was found.
void HandleCriticalMessage(const IceCriticalMessage& message);
void HandleCriticalMessage(const ElectricCriticalMessage& message);
void HandleCriticalMessage(const CrushCriticalMessage& message);
void HandleCriticalMessage(const DrainCriticalMessage& message);
void HandleCriticalMessage(const ArmourCriticalMessage& message);
// Has a name of its own because this message also names the attacker.
void HandleCriticalWithAttackerMessage(const CriticalWithAttackerMessage& message);
void HandleMorphEffectListMessage(const MorphEffectListMessage& message);
void HandleStunListMessage(const StunListMessage& message);
void HandlePetrifyListMessage(const PetrifyListMessage& message);
void HandleCrystallizeListMessage(const CrystallizeListMessage& message);
void HandleAssassinationMessage(const AssassinationMessage& message);
void HandleClearSpellEffectsMessage(const ClearSpellEffectsMessage& message);
void HandleRestoreMessage(const UnitManaMessage& message);
void HandleConditionMessage(const ConditionMessage& message);
void HandleResistedNotice(const ResistedNotice& message);

}  // namespace kv
