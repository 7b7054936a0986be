// What the rules keep count of over a whole battle.
#pragma once

#include "core/four_cc.h"
#include "data/players.h"

namespace kv {

class BattleStateBlock;

struct WorldCounters {
  int diseaseBuildings = 0;          // Each makes every disease on the map worse.
  PerPlayer<int> unitMorale{};       // From living units that inspire their side.
  PerPlayer<bool> uniqueUnitFlag{};  // The side has raised its one titan.

  constexpr void Fields(auto& io) { io(diseaseBuildings, unitMorale, uniqueUnitFlag); }
};

const WorldCounters& TheWorldCounters();
void ResetWorldCounters();

// The building that diseaseBuildings counts.
inline constexpr FourCc kDiseaseBuilding = "BPSP"_cc;
void AddDiseaseBuildings(int change);
void AddUnitMorale(PlayerId player, int change);
void SetSideHasTClass(PlayerId player, bool has);

void StoreWorldCounters(BattleStateBlock& block);
void RestoreWorldCounters(const BattleStateBlock& block);

}  // namespace kv
