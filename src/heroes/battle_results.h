// What a battle earned each hero: the experience, and whether it reached a new level.
#pragma once

#include "data/players.h"

namespace kv {

struct BattleAwards {
  PerPlayer<int> experience{};
  PerPlayer<bool> levelUp{};
  bool heroLost = false;  // The local hero fell and is gone for good.
  int levelsGained = 0;   // Of the local hero, counting points that were left unspent.
  int levelsApplied = 0;  // Reached by this battle's experience.
};

const BattleAwards& GetBattleAwards();

// Adds each hero's award to its row and the local one to the current hero, and returns that one.
// A hero that is lost when it dies and fell is deleted here.
int ComputeExperienceAward(bool won);
// Whether the local hero goes up; it also grants the points of each new level.
bool CheckHeroLevelUps();

}  // namespace kv
