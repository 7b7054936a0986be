// The experience that each level takes, and how an ordinary unit grows with its levels.
#pragma once

namespace kv {

struct UnitRecord;

inline constexpr int kHighestUnitLevel = 20;  // As it is shown.
inline constexpr int kMaxUnitExperience = 20000;

// All three count levels from 1, so a unit's record leaves its level at `record.level + 2`.
int GetHeroLevelExperience(int level);
int GetHeroLevelPoints(int level);
int CreatureLevelExperience(int level);  // -1 below the first level; the last one's above it.

// Returns the number of levels gained.
int GainUnitRecordExperience(UnitRecord& record, int amount);
void LevelUpUnitRecord(UnitRecord& record);

}  // namespace kv
