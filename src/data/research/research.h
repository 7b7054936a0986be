// What each player has researched in this battle, and what that has given it.
#pragma once

#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/players.h"
#include "heroes/spells/spell_id.h"
#include "world/object_id.h"

namespace kv {

class BattleStateBlock;

inline constexpr int kMaxResearchPerPlayer = 50;

// For a family its level, from 1; for any other code 1. 0 when the player lacks it.
int GetPlayerResearchLevel(PlayerId player, FourCc code);
inline bool HasResearch(PlayerId player, FourCc code) {
  return GetPlayerResearchLevel(player, code) != 0;
}
int GetPlayerResearchCount(PlayerId player);

// Applies it at once, on this machine only. A unit that it summons appears at the cell, and goes to
// the building's rally point.
void GrantResearch(PlayerId player, FourCc code, Cell cell = {}, ObjectId building = kNoObject);

// Forgets every player's research with all the bonuses below, and offers new special units.
void ResetResearch();

// What research adds to every unit of a type, heroes excepted.
struct ArmyUpgrade {
  int combat = 0;
  int speed = 0;
  int damage = 0;
  int range = 0;
  int resistance = 0;
};

ArmyUpgrade GetArmyUpgrade(PlayerId player, int armyTypeIndex);

// In tiles, for everything that the player owns.
int GetPlayerSightBonus(PlayerId player);
void AddPlayerSightBonus(PlayerId player, int tiles);

// Raises a random school of the player's hero by half the amount, rounded up.
void AddSpellSchoolBonus(PlayerId player, int amount);
int GetSpellSchoolBonus(PlayerId player, SpellSchool school);

// What far sight does for the local player. A loaded game has to do it again.
void LiftFogOfWar();

// Restoring also counts the research towards what requires it, so it follows BuildRaceDependencies.
void StoreResearch(BattleStateBlock& block);
[[nodiscard]] bool RestoreResearch(const BattleStateBlock& block);

}  // namespace kv
