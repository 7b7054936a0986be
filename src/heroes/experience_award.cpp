// The experience that a battle gives each hero, by how hard it was and how it went.

#include <algorithm>
#include <array>

#include "battle/battle_end.h"
#include "battle/battle_state.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "data/experience.h"
#include "data/quests/quests.h"
#include "data/sides/build_menu.h"
#include "heroes/battle_results.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "platform/platform.h"
#include "scenario/statistics.h"

namespace kv {
namespace {

constexpr int kLevelWithoutThreshold = 999;
constexpr int kShortWin = 1;
constexpr int kShortWinRewarded = 5;
constexpr int kShortLossRewarded = 3;
constexpr int kLostHeroPauseMilliseconds = 400;
constexpr int kQuestAward = 10;
constexpr int kMostQuestAward = 50;
constexpr int kHeroKillsCap = 250;
constexpr int kHeroKillsCapAward = 100;
constexpr int kSideAward = 10;
constexpr int kEnemyHeroAward = 10;
constexpr int kGreatestAward = 100;
// One entry for each step of 50 destroyed armies, the last for 1000 and more.
constexpr std::array kKillAwards{0,  5,  8,  10, 15, 20, 20, 25, 25, 30, 30,
                                 30, 30, 30, 40, 40, 40, 40, 40, 50, 50};
constexpr int kKillsPerStep = 50;

// Shared by the two public steps: ComputeExperienceAward clears and fills it, then
// CheckHeroLevelUps adds the levels. The other order would lose the levels.
BattleAwards awards;

bool IsHumanSide(PlayerId side) { return IsSidePresent(side) && !IsComputerPlayer(side); }

int BestHumanResources() {
  int best = 0;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (IsHumanSide(side)) best = std::max(best, GetSideSlot(side).resourceLevel);
  }
  return best;
}

// How much richer than the best person a computer side starts.
int ResourceAdjustment(PlayerId side, int best) {
  // Only the listed differences count; a side one or two levels richer gains nothing.
  switch (GetSideSlot(side).resourceLevel - best) {
    case -4: return -5;
    case -3: return -3;
    case -2: return -2;
    case -1: return -1;
    case 3:
    case 4: return 1;
    default: return 0;
  }
}

// A person as ally adds 2, computer levels 4 to 6 add 2 to 4, and other computers add 1. One
// person and one computer of level 5 beside the side give 1 + 2 + 3 = 6.
int AllyDivisor(PlayerId side) {
  int divisor = 1;
  for (PlayerId other = 0; other < kSideCount; ++other) {
    if (other == side || !IsSidePresent(other) || !AreAllied(side, other)) continue;
    if (!IsComputerPlayer(other)) {
      divisor += 2;
      continue;
    }
    const int level = GetSideSlot(other).computerLevel;
    divisor += level >= 4 && level <= 6 ? level - 2 : 1;
  }
  return divisor;
}

// Starting resources shift the computer's level before the lookup: level 5 is worth 40, but only
// 10 when it starts two levels poorer than the best person.
int EnemyWorth(PlayerId enemy, int best) {
  if (!IsComputerPlayer(enemy)) return 5;
  switch (GetSideSlot(enemy).computerLevel + ResourceAdjustment(enemy, best)) {
    case 3: return 10;
    case 4: return 20;
    case 5: return 40;
    case 6: return 80;
    default: return 5;
  }
}

// A size of 64 gives 0, 128 gives 5, and 256 or more gives the full 15.
int MapSizeAward() { return std::clamp(TheBattle().mapSize / 64 - 1, 0, 3) * 5; }

int ShortBattleAward(bool won) {
  const GameOptionsBlock& options = GetBattleOptions();
  const bool rewarded = options.gameType == GameType::kPitchedBattle || options.buildLevel <= 0;
  if (won)
    return rewarded || TheBattle().gameMode == GameMode::kCampaign ? kShortWinRewarded : kShortWin;
  return rewarded ? kShortLossRewarded : 0;
}

// With neither setting the award falls to 80 in a hundred, with the hidden map alone to 90; the
// shroud alone leaves it whole, and both raise it to 110.
int FogFactor(int award) {
  const GameOptionsBlock& options = GetBattleOptions();
  const bool shroud = options.fogMode != FogMode::kOff;
  const bool fog = options.hiddenMap;
  if (!shroud && !fog) return award * 80 / 100;
  if (!shroud) return award * 90 / 100;
  if (fog) return award * 110 / 100;
  return award;
}

// The sums come first, then the factors. A lone winner on a map of 128 with 3 quests, 57 kills and
// one beaten computer worth 40 gets 5 + 80 + 30 + 10 + 10 + 40 = 175. With the shroud alone and a
// tech limit of 5 it stays 175, and a fallen hero keeps 131.
int FullBattleAward(PlayerId side, bool won) {
  const int divisor = AllyDivisor(side);
  const int best = BestHumanResources();
  const SideStatistics& figures = GetSideStatistics(side);
  const PlayerHeroRow& row = GetPlayerHeroRow(side);

  int award = MapSizeAward();
  award += won ? (divisor <= 1 ? 80 : 40) : 4;
  award += std::min(kQuestAward * GetCompletedQuestCount(side), kMostQuestAward);
  // Whole tens count, so 249 kills give 48, and the 250th lifts this to 100.
  award += row.kills < kHeroKillsCap ? row.kills / 10 * 2 : kHeroKillsCapAward;
  award += 5 * kKillAwards[std::min(figures.armies.destroyed / kKillsPerStep, 20)];
  int enemySum = 0;
  for (PlayerId other = 0; other < kSideCount; ++other) {
    if (!IsSidePresent(other) || other == side || AreAllied(side, other) || !won) continue;
    award += kSideAward;
    enemySum += EnemyWorth(other, best);
  }
  // Only the worth of the enemies is shared with allies; the fixed amount for each enemy is not.
  award += enemySum / divisor;
  award += kEnemyHeroAward * figures.heroesKilled;
  award = FogFactor(award);
  const int difficulty = GetTechLevelLimit();
  award = difficulty == 0 ? award >> 3 : award * (difficulty + 5) / 10;
  // Added after the scaling, so fog and tech limit leave it whole, but a fallen hero still loses a
  // quarter of it.
  if (won && TheAdvancedOptions().iAmTheGreatest) award += kGreatestAward;
  if (row.fallen) award = award * 3 / 4;
  if (IsLocalPlayer(side) && GetCurrentHero().level >= kLevelWithoutThreshold) award = 0;
  return award;
}

bool EarnsNoExperience(const HeroRecord& hero) {
  return hero.experienceLocked || HasBattleRule(BattleRule::kStandardHeroes) || hero.temporary;
}

}  // namespace

const BattleAwards& GetBattleAwards() { return awards; }

int ComputeExperienceAward(bool won) {
  awards = {};
  // When the local hero earns nothing, no other side's row is credited either.
  if (EarnsNoExperience(GetCurrentHero())) return 0;
  awards.levelsGained = awards.levelsApplied = 1;
  const bool shortBattle = WasBattleShort();
  int localAward = 0;
  for (PlayerId side = 0; side < kPlayerCount; ++side) {
    if (!IsSidePresent(side)) continue;
    // The local side's allies share its result; every other side had the opposite one.
    const bool sideWon = AreAllied(GetLocalPlayer(), side) ? won : !won;
    int award = shortBattle ? ShortBattleAward(sideWon) : FullBattleAward(side, sideWon);
    if (IsLocalPlayer(side)) {
      const HeroRecord& hero = GetCurrentHero();
      const bool fell = GetPlayerHeroRow(side).fallen;
      // A hero lost here gets nothing, while one that runs the same risk, wins and survives gets
      // double.
      if (hero.mode == HeroMode::kLostOnDeath && fell) {
        LoseHeroForGood();
        award = 0;
        awards.heroLost = true;
        ThePlatform().Wait(kLostHeroPauseMilliseconds);
      } else if (won && hero.mode == HeroMode::kLostOnDeath) {
        award *= 2;
      }
      EditCurrentHero().experience += award;
      localAward = award;
    }
    // The row takes the same amount as the current hero, which keeps the two in step.
    EditPlayerHeroRow(side).experience += award;
    awards.experience[side] = award;
  }
  return localAward;
}

// Grants points but leaves the hero's level as it is. A second call before the level has been
// raised would pass the same thresholds and grant their points again.
bool CheckHeroLevelUps() {
  HeroRecord& hero = EditCurrentHero();
  if (hero.temporary) return false;
  bool found = false;
  for (PlayerId side = 0; side < kPlayerCount; ++side) {
    if (!IsSidePresent(side)) continue;
    if (!IsLocalPlayer(side)) {
      const PlayerHeroRow& row = GetPlayerHeroRow(side);
      const bool up = row.level < kLevelWithoutThreshold &&
                      row.experience >= GetHeroLevelExperience(row.level + 1);
      awards.levelUp[side] = up && !IsComputerPlayer(side);
      continue;
    }
    awards.levelsGained = awards.levelsApplied = 0;
    if (hero.level >= kLevelWithoutThreshold) continue;
    // Points left from earlier count as gained but not as applied. With 2 unspent at level 7 and
    // experience for level 9, the loop below ends with 4 gained and 2 applied.
    if (!hero.experienceLocked && (hero.attributePoints != 0 || hero.skillPoints != 0)) {
      found = true;
      awards.levelsGained = std::max(hero.attributePoints, hero.skillPoints);
    }
    while (!hero.experienceLocked &&
           hero.experience >= GetHeroLevelExperience(hero.level + awards.levelsApplied + 1)) {
      ++hero.attributePoints;
      ++hero.skillPoints;
      ++awards.levelsGained;
      ++awards.levelsApplied;
      found = true;
    }
    awards.levelUp[side] = found;
  }
  return found;
}

}  // namespace kv
