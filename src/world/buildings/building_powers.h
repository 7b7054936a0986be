// Which finished buildings offer a power to their side, by the building's code and the side's race
// or research, and what the powers that are no spell cost.
#pragma once

#include <array>

#include "core/four_cc.h"
#include "data/players.h"
#include "data/resources.h"

namespace kv {

enum class BuildingPower {
  kCallUp,
  kBarracksCall,
  kTrade,
  kClearSky,
  kNightfall,
  kStorm,
  kHealing,
  kSummon,
  kTimedEffect,
  kMissiles,
  kPlague,
  kAreaSpell,
  kLevelled,
};

// Whether a finished building of the code offers the power to the side that owns it.
bool OffersBuildingPower(BuildingPower power, FourCc building, PlayerId side);

struct PowerPrice {
  Resource resource = Resource::kGold;
  int amount = 0;
};

// Units that step out of a building's door for a price each, as many as the army has room for.
struct CallUpRule {
  std::array<FourCc, 3> buildings{};  // That may call them; unused places hold no code.
  int batch = 1;
  PowerPrice price;  // For each unit.
  FourCc unit;
  bool summoned = false;
};

inline constexpr CallUpRule kCallUp{.buildings = {"BPDU"_cc, "BPCG"_cc, "BAPR"_cc},
                                    .batch = 10,
                                    .price = {Resource::kGold, 25},
                                    .unit = "ABBX"_cc};
inline constexpr CallUpRule kBarracksCall{.buildings = {"BAS0"_cc, "BAS1"_cc, "BAS2"_cc},
                                          .batch = 8,
                                          .price = {Resource::kGold, 30},
                                          .unit = "AVBX"_cc};
inline constexpr CallUpRule kMajorSummons{.buildings = {"BPAH"_cc},
                                          .price = {Resource::kCrystal, 250},
                                          .unit = "AUXX"_cc,
                                          .summoned = true};
inline constexpr CallUpRule kMinorSummons{.buildings = {"BPAH"_cc},
                                          .price = {Resource::kCrystal, 125},
                                          .unit = "AUKX"_cc,
                                          .summoned = true};

// The weather that a building calls, in crystal.
inline constexpr int kClearSkyPrice = 40;
inline constexpr int kNightfallPrice = 100;
inline constexpr int kStormPrice = 80;

// The percentage of one resource that a market gives in another: better with the hero's trade.
int GetMarketTradeRate(PlayerId side);

}  // namespace kv
