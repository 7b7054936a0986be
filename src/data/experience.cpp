/*
 * Turns experience into levels, and levels into higher values. A unit's record counts its level
 * from 0: GainUnitRecordExperience adds to the experience, then calls LevelUpUnitRecord once for
 * each threshold passed, and that looks up the gains by the level just reached and the value as it
 * stands. The result depends on the values along the way, so levels must be taken one at a time.
 * Heroes share none of this; their two functions look up a level's figures and change nothing.
 */
#include "data/experience.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "data/unit_record.h"

namespace kv {
namespace {

constexpr std::array HeroLevelExperience{
    0,     10,    50,    100,   200,   400,   800,   1200,  1600,  2000,  2500,  3000,  3500,
    4000,  4500,  5000,  6000,  7000,  8000,  9000,  10000, 11000, 12000, 13000, 14000, 15000,
    16000, 17000, 18000, 19000, 20000, 22000, 24000, 26000, 28000, 30000, 32000, 34000, 36000,
    38000, 40000, 43000, 46000, 49000, 52000, 55000, 58000, 61000, 64000, 67000, 70000};
constexpr int kExperiencePerLevelBeyond = 4000;

// By level, from 0. The last figure holds up to the last level that earns any.
constexpr std::array HeroLevelPoints{0, 0, 0,  0,  5,  6,  7,  7,  8,  8, 9,
                                     9, 9, 10, 10, 10, 11, 12, 13, 14, 15};
constexpr int kLastLevelWithPoints = 50;

constexpr std::array<int, kHighestUnitLevel> kCreatureLevelExperience{
    0, 5, 10, 20, 40, 70, 110, 160, 220, 280, 350, 430, 520, 610, 700, 800, 900, 1100, 1300, 1500};
constexpr int kHighestLevelIndex = kHighestUnitLevel - 1;

constexpr int kHighestGrownValue = 50;  // Of combat, speed and a special attack's strength.
constexpr int kHighestSpecialLevel = 19;

// What a value within the range gains on reaching each level. The strong grow more slowly.
struct GrowthRow {
  // Both ends are included. A value that no row covers gains nothing, so the rows must follow on
  // without a gap.
  int minimum;
  int maximum;
  std::array<std::uint8_t, kHighestUnitLevel> gains;
};
using GrowthTable = std::array<GrowthRow, 8>;

// A gain can move a unit to another row: combat 16 on reaching index 1 gains 1 and becomes 17, so
// the step to index 2 reads the fifth row.
constexpr GrowthTable kCombatGrowth{{
    {0, 4, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {5, 8, {0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    {9, 12, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}},
    {13, 16, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}},
    {17, 20, {0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
    {21, 24, {0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2}},
    {25, 28, {0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2}},
    {29, 99, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2}},
}};

constexpr GrowthTable kSpeedGrowth{{
    {0, 4, {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1}},
    {5, 8, {0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1}},
    {9, 12, {0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1}},
    {13, 16, {0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1}},
    {17, 20, {0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1}},
    {21, 24, {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
    {25, 28, {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
    {29, 99, {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
}};

constexpr GrowthTable kHitPointGrowth{{
    {0, 30, {0, 5, 5, 5, 5, 10, 10, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}},
    {31, 50, {0, 5, 5, 5, 10, 10, 10, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}},
    {51, 70, {0, 10, 10, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}},
    {71, 90, {0, 10, 10, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}},
    {91, 120, {0, 10, 10, 10, 10, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}},
    {121, 160, {0, 10, 10, 10, 10, 10, 10, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}},
    {161, 220, {0, 10, 10, 10, 10, 10, 10, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}},
    {221, 999, {0, 10, 10, 10, 10, 10, 10, 15, 15, 15, 15, 15, 15, 15, 15, 20, 20, 20, 20, 20}},
}};

int Growth(const GrowthTable& table, int value, int levelIndex) {
  for (const GrowthRow& row : table) {
    if (value >= row.minimum && value <= row.maximum) return row.gains[levelIndex];
  }
  // Hit points, whose last row ends at 999, stop growing with levels once they are past it.
  return 0;
}

// The milestones must ascend, for upper_bound searches by halving. One equal to the level counts
// as reached: index 10 against {5, 10, 15} gives 2.
int CountReached(int levelIndex, std::initializer_list<int> milestones) {
  return static_cast<int>(std::ranges::upper_bound(milestones, levelIndex) - milestones.begin());
}

// The limit holds even when the gain is 0, so a value already above it comes down to it.
void Grow(int& value, int gain, int limit) { value = std::min(value + gain, limit); }

}  // namespace

int GetHeroLevelExperience(int level) {
  constexpr int kLastListed = HeroLevelExperience.size();
  if (level < 1) return 0;
  if (level <= kLastListed) return HeroLevelExperience[level - 1];
  // Level 53 is two past the 51 listed: 70000 + 4000 * 2 = 78000.
  return HeroLevelExperience.back() + kExperiencePerLevelBeyond * (level - kLastListed);
}

int GetHeroLevelPoints(int level) {
  if (level < 0 || level > kLastLevelWithPoints) return 0;
  // The list ends at level 20, so levels 21 to 50 take its last figure, 15.
  return level < std::ssize(HeroLevelPoints) ? HeroLevelPoints[level] : HeroLevelPoints.back();
}

int CreatureLevelExperience(int level) {
  return level < 1 ? -1 : kCreatureLevelExperience[std::min(level, kHighestUnitLevel) - 1];
}

int GainUnitRecordExperience(UnitRecord& record, int amount) {
  // Added in 64 bits, so that a huge amount cannot overflow before the clamp. A negative amount
  // takes experience away, but no level is taken back.
  record.experience = static_cast<int>(
      std::clamp<std::int64_t>(std::int64_t{record.experience} + amount, 0, kMaxUnitExperience));
  const int before = record.level;
  // From level 0 with 12 experience: 12 reaches the 5 of shown level 2 and the 10 of level 3, but
  // not the 20 of level 4. The record ends at 2, and the result is 2.
  while (record.level < kHighestLevelIndex &&
         record.experience >= CreatureLevelExperience(record.level + 2)) {
    LevelUpUnitRecord(record);
  }
  return record.level - before;
}

void LevelUpUnitRecord(UnitRecord& record) {
  if (record.level >= kHighestLevelIndex) return;
  // A level below 0 goes straight to 0, since it serves as an index from here on.
  const int level = record.level = std::max(record.level + 1, 0);

  Grow(record.combat, Growth(kCombatGrowth, record.combat, level), kHighestGrownValue);
  Grow(record.speed, Growth(kSpeedGrowth, record.speed, level), kHighestGrownValue);
  // Looked up before the maximum grows, and added to both figures, so that a wounded unit stays
  // just as many points short.
  const int hitPoints = Growth(kHitPointGrowth, record.maxHitPoints, level);
  record.maxHitPoints += hitPoints;
  record.hitPoints += hitPoints;

  // On reaching index 10, damage grows by 2 + 2 = 4 and protection by 1 + 1 = 2.
  record.attack.damage += 2 + CountReached(level, {5, 10, 15});
  const int protection = 1 + CountReached(level, {5, 12});
  record.resistance += protection;
  record.defence.armour += protection;

  // Zero stays zero: a level raises these two figures but does not start them.
  if (record.special.strength != 0) Grow(record.special.strength, 1, kHighestGrownValue);
  if (record.special.level != 0) Grow(record.special.level, 1, kHighestSpecialLevel);
}

}  // namespace kv
