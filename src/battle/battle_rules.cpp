/*
 * Works out how much a hero may spend on its retinue, and rolls the grudges that steer the
 * computer players' choice of target. The allowance is computed on each call from the battle's
 * options and hero levels, while the grudges are written into the battle state.
 */
#include "battle/battle_rules.h"

#include <algorithm>
#include <array>
#include <vector>

#include "battle/battle_state.h"
#include "core/dice.h"

namespace kv {
namespace {

// By levels behind, from 1.
constexpr std::array kHandicapPoints{1,  2,  3,  4,  5,  7,  9,  10, 12, 14, 15, 17, 19, 20, 22,
                                     24, 26, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};
constexpr int kPointsPerLevelBeyondTable = 3;

constexpr int kCampaignGrudgeDie = 40;
constexpr int kGrudgeDie = 100;
constexpr int kNemesisGrudge = 200;
constexpr int kNemesisIndifference = 4;  // Divides its grudges against everyone else.

int HandicapPoints(int levelsBehind) {
  if (levelsBehind <= 0) return 0;
  const int inTable = std::min(levelsBehind, static_cast<int>(kHandicapPoints.size()));
  // Three levels behind gives 3 points. Beyond the table's 30 entries each level adds 3: 32 behind
  // gives 41 + 2 * 3 = 47.
  return kHandicapPoints[inTable - 1] + (levelsBehind - inTable) * kPointsPerLevelBeyondTable;
}

void ChooseNemesis(AiTargetPreference& preference) {
  std::vector<PlayerId> candidates;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (IsComputerPlayer(side)) candidates.push_back(side);
  }
  if (candidates.empty()) return;

  // The roll starts at 1, hence the subtraction; the empty list has been ruled out above.
  const PlayerId nemesis = candidates[RollDice(1, static_cast<int>(candidates.size())) - 1];
  for (PlayerId other = 0; other < kPlayerCount; ++other) {
    if (IsLocalPlayer(other)) {
      preference[nemesis][other] = preference[other][nemesis] = kNemesisGrudge;
    } else {
      // A grudge of 80 drops to 20, far below the 200 held against the local player.
      preference[nemesis][other] /= kNemesisIndifference;
      preference[other][nemesis] /= kNemesisIndifference;
    }
  }
}

}  // namespace

int GetRetinueAllowance(int heroLevel) {
  const GameOptionsBlock& options = GetBattleOptions();
  if (!options.handicap) return options.armyPoints;
  // If the strongest hero is at level 12, one at level 5 is 7 behind and gets 9 points more.
  return options.armyPoints + HandicapPoints(std::ranges::max(TheBattle().heroLevels) - heroLevel);
}

void RollAiTargetPreferences() {
  const GameMode mode = GetGameMode();
  const int die = mode == GameMode::kCampaign ? kCampaignGrudgeDie : kGrudgeDie;
  AiTargetPreference& preference = EditBattle().targetPreference;
  for (PlayerId one = 0; one < kPlayerCount; ++one) {
    for (PlayerId other = 0; other < kPlayerCount; ++other) {
      // Both directions get the same value. Each pair is visited twice and the later roll stands;
      // visiting it once would draw fewer dice and shift the rolls that follow.
      preference[one][other] = preference[other][one] = static_cast<std::int16_t>(RollDice(1, die));
    }
  }
  // Comes after the rolls, because it changes their results.
  if (mode != GameMode::kMultiplayer && mode != GameMode::kCampaign) ChooseNemesis(preference);
}

}  // namespace kv
