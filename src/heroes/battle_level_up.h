// The local hero's level, taken in the middle of a battle as soon as its experience reaches the
// next threshold. The points it brings wait for the player, who spends them from the portrait.
#pragma once

namespace kv {

// Takes one level when the current hero has earned it and none is waiting. Two thresholds passed
// at once still give one level: the next waits until this one's points are spent. Answers whether
// a level was taken.
bool TakeHeroLevelInBattle();

// A level has been taken whose points are not yet spent.
bool IsHeroLevelUpPending();

}  // namespace kv
