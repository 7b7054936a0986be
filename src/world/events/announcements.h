// The voice that tells the local player what has happened. The rules say which; the sound (audio/)
// speaks it.
#pragma once

#include "data/resources.h"

namespace kv {

enum class Announcement {
  kBaseUnderAttack = 0,  // A building near the keep.
  kUnitsUnderAttack = 1,
  kArmyFull = 2,
  kHeroUnderAttack = 3,
  kHeroFallen = 4,
  kHeroBadlyHurt = 5,
  kEnemyHeroFallen = 6,
  kUpgradeFinished = 7,
  kResearchFinished = 8,
  kSpellLearnt = 9,
  kAllyDefeated = 10,
  kEnemyDefeated = 11,
  kVictory = 12,
  kDefeat = 13,
  kHeroKillStreak = 14,
  kQuestAccepted = 15,
  kQuestCompleted = 16,
  kNeedGold = 17,
  kNeedStone = 18,
  kNeedMetal = 19,
  kNeedCrystal = 20,
  kQuestFailed = 21,
  kNewUnit = 22,
  kNewBuilding = 23,
  kNewUnitAndBuilding = 24,
  kAlliedHeroFallen = 25,
  kEnemyTitan = 26,
  kAlliedTitan = 27,
  kOutpostUnderAttack = 28,
};

constexpr Announcement ShortageAnnouncement(Resource resource) {
  using enum Announcement;
  constexpr EnumArray<Resource, Announcement, kResourceCount> kShortages{
      {kNeedGold, kNeedMetal, kNeedCrystal, kNeedStone}};
  return kShortages[resource];
}

// False when it was dropped, as all but the urgent ones are when they come close together.
bool PlaySystemAnnouncement(Announcement announcement);

// A full army is announced only once for each size. This lets it be said again.
void ResetAnnouncementValue(Announcement announcement);

}  // namespace kv
