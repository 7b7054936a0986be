/*
 * Answers whether a side may use a power at a building, by searching a fixed table, and works out
 * the market's rate. A row joins a power to building codes and to a condition on race and
 * research. OffersBuildingPower needs one row where all of these agree, so a power may have
 * several rows and a building may appear under several powers.
 */
#include "world/buildings/building_powers.h"

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "data/race.h"
#include "data/research/research.h"
#include "heroes/bonus_type.h"
#include "heroes/hero_bonuses.h"

namespace kv {
namespace {

// What the side must have besides the building.
enum class Condition { kNone, kRace, kRaceOrResearch, kRaceAndResearch };

// The condition decides how races and research are read: under kNone both are ignored, and under
// kRace the research is.
struct PowerRow {
  BuildingPower power;
  std::array<FourCc, 7> buildings;  // Unused places hold no code.
  std::array<Race, 3> races;        // Unused places hold Race::kNone.
  Condition condition = Condition::kNone;
  FourCc research;
};

using enum BuildingPower;
constexpr Race kNo = Race::kNone;

// A market serves its own race, and every race that has learnt to trade.
constexpr PowerRow Market(FourCc building, Race race) {
  // The other places of the building list stay empty, and OffersBuildingPower never matches an
  // empty code.
  return {kTrade, {building}, {race, kNo, kNo}, Condition::kRaceOrResearch, "PTRA"_cc};
}

// Inside this unnamed namespace, kCallUp and kBarracksCall mean the enumerators, which hide the
// header's CallUpRule constants of the same names. Their rows list the same buildings as those
// rules, so a change to one list is needed in the other.
constexpr std::array kPowers{
    PowerRow{kCallUp, {"BPCG"_cc, "BAPR"_cc, "BPDU"_cc}, {kNo, kNo, kNo}},
    PowerRow{kBarracksCall, {"BAS0"_cc, "BAS1"_cc, "BAS2"_cc}, {kNo, kNo, kNo}},
    Market("BPMA"_cc, Race::kKnight),
    Market("BPQM"_cc, Race::kEmpire),
    Market("BPMI"_cc, Race::kBarbarian),
    Market("BPTP"_cc, Race::kDwarf),
    Market("BPHS"_cc, Race::kWoodElf),
    Market("BPTR"_cc, Race::kDarkDwarf),
    Market("BPME"_cc, Race::kHighElf),
    PowerRow{kClearSky,
             {"BPCA"_cc, "BPMT"_cc, "BKL0"_cc, "BKL1"_cc, "BKL2"_cc, "BKL3"_cc, "BKL4"_cc},
             {Race::kKnight, Race::kHighElf, Race::kSaurian},
             Condition::kRace},
    PowerRow{kNightfall,
             {"BKU0"_cc, "BKU1"_cc, "BKU2"_cc, "BKU3"_cc, "BKU4"_cc},
             {Race::kUndead, kNo, kNo},
             Condition::kRace},
    PowerRow{kStorm, {"BWL0"_cc, "BWL1"_cc}, {Race::kDaemon, kNo, kNo}, Condition::kRace},
    PowerRow{kHealing,
             {"BPHE"_cc, "BPHO"_cc},
             {Race::kHighElf, Race::kWoodElf, kNo},
             Condition::kRaceOrResearch,
             "PELC"_cc},
    PowerRow{kSummon, {"BPAH"_cc}, {Race::kDarkDwarf, kNo, kNo}, Condition::kRace},
    PowerRow{kTimedEffect,
             {"BKR0"_cc, "BKR1"_cc, "BKR2"_cc, "BKR3"_cc, "BKR4"_cc},
             {Race::kSwarm, kNo, kNo},
             Condition::kRaceAndResearch,
             "PFAX"_cc},
    PowerRow{kMissiles,
             {"BPCA"_cc, "BPMT"_cc},
             {Race::kKnight, Race::kHighElf, kNo},
             Condition::kRaceOrResearch,
             "PHOL"_cc},
    PowerRow{kPlague,
             {"BKG0"_cc, "BKG1"_cc, "BKG2"_cc, "BKG3"_cc, "BKG4"_cc},
             {Race::kBlightfolk, kNo, kNo},
             Condition::kRaceOrResearch,
             "PCNX"_cc},
    PowerRow{
        kAreaSpell, {"BPSS"_cc}, {Race::kKnight, kNo, kNo}, Condition::kRaceOrResearch, "PSWS"_cc},
    PowerRow{kLevelled,
             {"BKL0"_cc, "BKL1"_cc, "BKL2"_cc, "BKL3"_cc, "BKL4"_cc},
             {Race::kSaurian, kNo, kNo},
             Condition::kRace},
};

bool SideMayUse(const PowerRow& row, PlayerId side) {
  const Race race = GetSideRace(side);
  // Unused places in a row hold kNone, so without the first test a side with no race would match
  // every row that has a place to spare.
  const bool ofRace = race != Race::kNone && std::ranges::find(row.races, race) != row.races.end();
  // A row without a research code counts as not learnt, and no lookup is made for it.
  const bool learnt = row.research != FourCc{} && GetPlayerResearchLevel(side, row.research) != 0;
  switch (row.condition) {
    case Condition::kNone: return true;
    case Condition::kRace: return ofRace;
    case Condition::kRaceOrResearch: return ofRace || learnt;
    // Needs both: kTimedEffect is refused to a kSwarm side that lacks the research, and to another
    // race that has it.
    case Condition::kRaceAndResearch: return ofRace && learnt;
  }
  return false;
}

constexpr int kBaseTradeRate = 50;
constexpr int kBestTradeRate = 90;

}  // namespace

bool OffersBuildingPower(BuildingPower power, FourCc building, PlayerId side) {
  // An empty code would match the unused places of the rows, so it is turned away first.
  return building != FourCc{} && std::ranges::any_of(kPowers, [&](const PowerRow& row) {
           return row.power == power &&
                  std::ranges::find(row.buildings, building) != row.buildings.end() &&
                  SideMayUse(row, side);
         });
}

int GetMarketTradeRate(PlayerId side) {
  const int level = GetPlayerHeroBonusLevel(side, BonusType::kTrade);
  if (level == 0) return kBaseTradeRate;
  // The hero's bonus is added to the base and the sum is capped: a bonus of 25 gives 75, and one
  // of 60 gives 90 instead of 110.
  return std::min(kBestTradeRate, kBaseTradeRate + ComputeBonusTypeValue(BonusType::kTrade, level));
}

}  // namespace kv
