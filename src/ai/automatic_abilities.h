// The computer players' use of abilities and repairs, for one player at a time, and the dispatcher
// through which any unit or building uses its abilities unasked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/stored_record.h"

#include "data/players.h"

namespace kv {

class BattleStateBlock;
class LogicObjectBase;
class UnitLogicObject;

// Lets the player's units and buildings use their abilities without being told.
void RunAiAbilityPass(PlayerId player);
// Sets the player's workers or buildings to mend what is damaged.
void RunAiRepairPass(PlayerId player);

// When each player's passes are next due, in game time. They advance from the time that was due,
// so a late player catches up one pass at a time.
struct AiPeriodicTimes {
  std::int32_t nextAbilityPass = 0;
  std::int32_t nextRepairPass = 0;
  std::int16_t passesWithoutRepair = 0;

  static constexpr std::size_t kStoredSize = 10;
  constexpr bool operator==(const AiPeriodicTimes&) const = default;
  constexpr void Fields(auto& io) { io(nextAbilityPass, nextRepairPass, passesWithoutRepair); }
};
const AiPeriodicTimes& GetAiPeriodicTimes(PlayerId player);
void SetAiPeriodicTimes(PlayerId player, const AiPeriodicTimes& times);

// The timers and the heroes' spells travel in a saved game's battle block.
void StoreAiAbilityState(BattleStateBlock& block);
[[nodiscard]] bool RestoreAiAbilityState(const BattleStateBlock& block);

// True when something was used or sent. A hero goes to its computer player's turn instead.
bool UseAutomaticAbility(LogicObjectBase& object);

// The two flags of the dispatcher.
void SetUnitAutoAbilityFlag(LogicObjectBase& object, bool value);
bool GetUnitAutoAbilityFlag(const LogicObjectBase& object);
void SetUnitMorphRequestFlag(UnitLogicObject& unit, bool value);
bool GetUnitMorphRequestFlag(const UnitLogicObject& unit);

}  // namespace kv
