/*
 * Recognises the codes of towers and walls, turns them into the form of a given race, and raises
 * the stats of a tower's record. The two letter tables are indexed by race and also serve to
 * recognise a code. The functions that raise stats work on what the record already holds and mark
 * it as having its own values.
 */
#include "net/fortifications.h"

#include <algorithm>
#include <string_view>

#include "world/buildings/building_record.h"

namespace kv {
namespace {

// A tower's code is "BWT" and its race's letter.
constexpr std::string_view kTowerLetterByRace = "CDUBROMWKFAVHLEG";
// A wall's is "BW", the letter of a good, neutral or evil style, and the piece's digit.
constexpr std::string_view kWallStyleByRace = "GGENNEGNENEEGNEE";
constexpr std::string_view kWallPieces = "012";
// Each table needs one letter per race, since the race's index is used on it without a further
// check.
static_assert(kTowerLetterByRace.size() == kRaceCount && kWallStyleByRace.size() == kRaceCount);

constexpr int kToughTowerHitPoints = 750;
constexpr int kToughTowerAttackSpeed = 3;

constexpr int kHitPointsPerHeroLevel = 10;
constexpr int kHeroLevelsPerCombat = 10;
constexpr int kHeroLevelsPerAttackSpeed = 20;
constexpr int kHeroLevelsPerDamage = 4;

bool IsOneOf(char letter, std::string_view letters) { return letters.find(letter) != letters.npos; }

}  // namespace

bool IsRaceTower(FourCc code) {
  return code.Matches("BWT") && IsOneOf(code[3], kTowerLetterByRace);
}

bool IsWallPiece(FourCc code) {
  return code.Matches("BW") && IsOneOf(code[2], kWallStyleByRace) && IsOneOf(code[3], kWallPieces);
}

// A value that is no race falls back to the knight's row. For row 3, "BWTC" becomes "BWTB" and
// "BWG1" becomes "BWN1": only the race's letter changes, and a wall keeps its piece.
FourCc FortificationOfRace(FourCc code, Race race) {
  const int row = ToIndex(IsRace(race) ? race : Race::kKnight);
  if (IsRaceTower(code)) return code.With(3, kTowerLetterByRace[row]);
  if (IsWallPiece(code)) return code.With(2, kWallStyleByRace[row]);
  return code;
}

void ToughenTower(BuildingRecord& tower) {
  tower.maxHitPoints = tower.hitPoints = kToughTowerHitPoints;
  tower.attackSpeed = kToughTowerAttackSpeed;
  tower.combat *= 2;
  tower.attack.damage *= 2;
  tower.attack.range += 1;
  tower.ownValues = true;
}

// The divisions drop the remainder: level 25 adds 250 hit points, 2 combat, 1 attack speed and 6
// damage. Only the attack speed has a ceiling.
void StrengthenTowerForHeroLevel(BuildingRecord& tower, int heroLevel) {
  tower.maxHitPoints += kHitPointsPerHeroLevel * heroLevel;
  tower.hitPoints += kHitPointsPerHeroLevel * heroLevel;
  tower.combat += heroLevel / kHeroLevelsPerCombat;
  tower.attackSpeed = std::min(tower.attackSpeed + heroLevel / kHeroLevelsPerAttackSpeed,
                               BuildingRecord::kFastestAttackSpeed);
  tower.attack.damage += heroLevel / kHeroLevelsPerDamage;
  tower.ownValues = true;
}

}  // namespace kv
