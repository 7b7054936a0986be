// The work that the battle's tick does for the rules.
#pragma once

namespace kv {

// On the first frame: tells every machine what the local hero carries.
void EquipHeroItems();

// On every tick: the path grid, and in turns the computer players and the objects' own behaviour.
void StepBattleServices();
// For a new battle, whose turns count from its own first tick.
void ResetBattleServiceTicks();

}  // namespace kv
