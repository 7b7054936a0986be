// What a player's objects add up to.
#pragma once

#include <vector>

#include "battle/battle_state.h"
#include "core/enums.h"
#include "core/four_cc.h"
#include "data/players.h"
#include "data/resources.h"
#include "world/object_id.h"

namespace kv {

inline constexpr int kHighestArmyLimit = 250;

ArmyStrength SumPlayerArmy(PlayerId player);
// Stores the sum with the battle's standings, and says whether it has changed.
bool RefreshArmySize(PlayerId player);

// One object's part in one period of income.
struct IncomeShare {
  int multiplier = 1;
  bool drawOnDeposits = false;  // Otherwise the income is only being looked at.
  EnumArray<Resource, bool, kResourceCount> stockIsFull{};  // Such a deposit is spared.

  ResourceAmounts income;
  ResourceAmounts caps;
};

struct PlayerIncome {
  ResourceAmounts amounts;
  ResourceAmounts caps;
};

PlayerIncome SumPlayerIncome(PlayerId player, bool drawOnDeposits, int multiplier);

int GetBestKeepLevel(PlayerId player);  // From 1; 0 without a keep.
bool PlayerHasBuildingOfCode(PlayerId player, FourCc code);
std::vector<ObjectId> ListLocalHeroes();

}  // namespace kv
