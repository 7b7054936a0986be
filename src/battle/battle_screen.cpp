#include "battle/battle_screen.h"

namespace kv {
namespace {

BattleInputMode inputMode = BattleInputMode::kHeld;

}  // namespace

BattleInputMode GetBattleInputMode() { return inputMode; }

void SetBattleInputMode(BattleInputMode mode) { inputMode = mode; }

}  // namespace kv
