// A code's place in its race's list is also its place in the race's strip of icons.
#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "data/research/research_costs.h"

namespace kv {
namespace {

// The order is fixed by the icons. PORO is at index 4, and a code put in before it would move it
// and all that follow to the next icon, so the strip has to change along with the list.
constexpr std::array kKnightList{
    "BKK1"_cc, "BKK2"_cc, "BKK3"_cc, "BKK4"_cc, "PORO"_cc, "POLI"_cc, "PWE0"_cc, "PWE1"_cc,
    "PAR0"_cc, "PAR1"_cc, "PWAR"_cc, "PFLE"_cc, "PBOW"_cc, "PFLA"_cc, "PIB0"_cc, "PIB1"_cc,
    "PIB2"_cc, "PTRA"_cc, "PHOC"_cc, "PFPA"_cc, "PROD"_cc, "PHOL"_cc, "PPAL"_cc, "PGRA"_cc,
    "POPE"_cc, "PORA"_cc, "POGL"_cc, "PODR"_cc, "BAV1"_cc, "BAV2"_cc, "PCR0"_cc, "PCR1"_cc,
    "PCR2"_cc, "PCR3"_cc, "PCR4"_cc, "PQKN"_cc, "PSWS"_cc};

// The armour and weapons lie together: PWE0 and PWE1 at 6 and 7, PAR0 and PAR1 at 8 and 9, PMIT at
// 10. PMIT counts for both, as it also adds weapon damage.
constexpr std::array kDwarfList{"BKD1"_cc, "BKD2"_cc, "BKD3"_cc, "BKD4"_cc, "PMSG"_cc, "PMSR"_cc,
                                "PWE0"_cc, "PWE1"_cc, "PAR0"_cc, "PAR1"_cc, "PMIT"_cc, "PFLE"_cc,
                                "PBOW"_cc, "PSIE"_cc, "PIB0"_cc, "PIB1"_cc, "PIB2"_cc, "PTRA"_cc,
                                "PDRU"_cc, "PMO0"_cc, "PMO1"_cc, "PMO2"_cc, "PENG"_cc, "PMAS"_cc,
                                "BAV1"_cc, "BAV2"_cc};

// PANT takes index 8, where several other lists have the first level of armour. There is no PAR0
// or PAR1 here, so code can't count on a fixed place for armour in every race.
constexpr std::array kUndeadList{"BKU1"_cc, "BKU2"_cc, "BKU3"_cc, "BKU4"_cc, "BAE1"_cc, "BAE2"_cc,
                                 "PWE0"_cc, "PWE1"_cc, "PANT"_cc, "PHAU"_cc, "PWAI"_cc, "PTOR"_cc,
                                 "PFAL"_cc, "PSLH"_cc, "PMR0"_cc, "PMR1"_cc, "PMR2"_cc, "PZOM"_cc,
                                 "PTOM"_cc, "PVAM"_cc, "PDKC"_cc, "PDKL"_cc, "PBUR"_cc, "PSPR"_cc,
                                 "PARR"_cc, "PSTA"_cc, "PLKG"_cc};

// The longest list, with 38 codes. The nine levels of the PHD family close it, from index 29 for
// PHD0 to 37 for PHD8.
constexpr std::array kBarbarianList{
    "BKB1"_cc, "BKB2"_cc, "BKB3"_cc, "BKB4"_cc, "BAN1"_cc, "BAN2"_cc, "PRA0"_cc, "PRA1"_cc,
    "PRA2"_cc, "PMR0"_cc, "PMR1"_cc, "PMR2"_cc, "PHOM"_cc, "PHOR"_cc, "PIB0"_cc, "PIB1"_cc,
    "PIB2"_cc, "PTRA"_cc, "PREA"_cc, "PTRM"_cc, "PHUN"_cc, "PMAG"_cc, "PBAR"_cc, "PSPE"_cc,
    "PTRN"_cc, "PGLA"_cc, "PJIH"_cc, "PTRK"_cc, "PFAN"_cc, "PHD0"_cc, "PHD1"_cc, "PHD2"_cc,
    "PHD3"_cc, "PHD4"_cc, "PHD5"_cc, "PHD6"_cc, "PHD7"_cc, "PHD8"_cc};

// PIR0 and PIR1, at 21 and 22, are separate entries that share one row of unit bonuses, so each of
// them adds 10 damage to AMIX and AMGX.
constexpr std::array kMinotaurList{"BKH1"_cc, "BKH2"_cc, "BKH3"_cc, "BKH4"_cc, "BAV1"_cc, "BAV2"_cc,
                                   "PRA0"_cc, "PRA1"_cc, "PRA2"_cc, "PMR0"_cc, "PMR1"_cc, "PMR2"_cc,
                                   "PTRN"_cc, "PFAN"_cc, "PMO0"_cc, "PMO1"_cc, "PMO2"_cc, "PDRU"_cc,
                                   "PSH0"_cc, "PSH1"_cc, "PFAR"_cc, "PIR0"_cc, "PIR1"_cc, "PSHA"_cc,
                                   "PHAN"_cc, "PTHA"_cc, "PWIN"_cc, "PRSA"_cc, "PSPI"_cc};

// The shortest list, with 22 codes. An index that is valid for another race can lie past its end,
// so check it against the size of the list in use.
constexpr std::array kOrcList{"BKO1"_cc, "BKO2"_cc, "BKO3"_cc, "BKO4"_cc, "BAE1"_cc, "BAE2"_cc,
                              "PRA0"_cc, "PRA1"_cc, "PRA2"_cc, "PHAG"_cc, "POGR"_cc, "PGIA"_cc,
                              "PTRN"_cc, "PTHU"_cc, "PWF0"_cc, "PWF1"_cc, "PWF2"_cc, "PRAB"_cc,
                              "PNOP"_cc, "PCOW"_cc, "PSLH"_cc, "PSHA"_cc};

// The levels of a family need not be neighbours: PDK0 is at 10, PDK1 at 19 and PDK2 at 22. Look up
// the code of each level, and don't add the level to the index of the first.
constexpr std::array kHighElfList{"BKE1"_cc, "BKE2"_cc, "BKE3"_cc, "BKE4"_cc, "BAN1"_cc, "BAN2"_cc,
                                  "RCIE"_cc, "RANI"_cc, "RMAN"_cc, "RVIV"_cc, "PDK0"_cc, "PFLE"_cc,
                                  "PBOW"_cc, "PFLA"_cc, "PIB0"_cc, "PIB1"_cc, "PIB2"_cc, "PTRA"_cc,
                                  "PHOC"_cc, "PDK1"_cc, "PROD"_cc, "PHOL"_cc, "PDK2"_cc, "PWSP"_cc,
                                  "PDWA"_cc, "PUNI"_cc, "PME0"_cc, "PME1"_cc, "PME2"_cc, "PRG0"_cc,
                                  "PRG1"_cc, "PRG2"_cc, "PELC"_cc};

// Indices 6 to 8 hold RCIE, RANI and RMAN in all three elven lists, while index 9 differs: RARB
// here, RVIV for the high elves and RMOR for the dark elves.
constexpr std::array kWoodElfList{"BKW1"_cc, "BKW2"_cc, "BKW3"_cc, "BKW4"_cc, "BAN1"_cc, "BAN2"_cc,
                                  "RCIE"_cc, "RANI"_cc, "RMAN"_cc, "RARB"_cc, "PBOM"_cc, "PFLE"_cc,
                                  "PBOW"_cc, "PFLA"_cc, "PMO0"_cc, "PMO1"_cc, "PMO2"_cc, "PTRA"_cc,
                                  "PRA0"_cc, "PRA1"_cc, "PRA2"_cc, "PFAR"_cc, "PTHO"_cc, "PWSP"_cc,
                                  "PIRB"_cc, "PMIG"_cc, "PME0"_cc, "PME1"_cc, "PME2"_cc, "PRG0"_cc,
                                  "PRG1"_cc, "PRG2"_cc, "PELC"_cc};

// PFLE, PBOW and PFLA stand at 11 to 13, as in the other two elven lists. PDAR, at 24, is asked
// for as kDarkBolts and also has a row of unit bonuses.
constexpr std::array kDarkElfList{
    "BKT1"_cc, "BKT2"_cc, "BKT3"_cc, "BKT4"_cc, "BAE1"_cc, "BAE2"_cc, "RCIE"_cc, "RANI"_cc,
    "RMAN"_cc, "RMOR"_cc, "PSAC"_cc, "PFLE"_cc, "PBOW"_cc, "PFLA"_cc, "PRE0"_cc, "PRE1"_cc,
    "PRE2"_cc, "PBUR"_cc, "PSLH"_cc, "PBLP"_cc, "PDAO"_cc, "PSO0"_cc, "PSO1"_cc, "PWSP"_cc,
    "PDAR"_cc, "PHAG"_cc, "PME0"_cc, "PME1"_cc, "PME2"_cc, "PMR0"_cc, "PMR1"_cc, "PMR2"_cc};

// The number of levels in a family depends on the race. PIB runs to PIB3 here, to PIB2 for the
// knights and only to PIB1 for the Empire. The nine levels of PLO take indices 15 to 23.
constexpr std::array kFeyList{
    "BKF1"_cc, "BKF2"_cc, "BKF3"_cc, "BKF4"_cc, "BAN1"_cc, "BAN2"_cc, "PFBL"_cc, "PFFI"_cc,
    "PFSI"_cc, "PFKN"_cc, "PZE0"_cc, "PZE1"_cc, "PZE2"_cc, "PPA0"_cc, "PPA1"_cc, "PLO0"_cc,
    "PLO1"_cc, "PLO2"_cc, "PLO3"_cc, "PLO4"_cc, "PLO5"_cc, "PLO6"_cc, "PLO7"_cc, "PLO8"_cc,
    "PRA0"_cc, "PRA1"_cc, "PRA2"_cc, "PFAR"_cc, "PUNI"_cc, "PIB0"_cc, "PIB1"_cc, "PIB2"_cc,
    "PIB3"_cc, "PME0"_cc, "PME1"_cc, "PMR0"_cc, "PMR1"_cc};

// PFP0 to PFP2, at 25 to 27, each match two rows of unit bonuses, one for speed and one for
// combat. All three give a spirit 6 of both.
constexpr std::array kDarkDwarfList{
    "BKA1"_cc, "BKA2"_cc, "BKA3"_cc, "BKA4"_cc, "BAV1"_cc, "BAV2"_cc, "PWE0"_cc, "PWE1"_cc,
    "PAR0"_cc, "PAR1"_cc, "PMIT"_cc, "PSHT"_cc, "PIRO"_cc, "PBRO"_cc, "PIB0"_cc, "PIB1"_cc,
    "PSPP"_cc, "PTRA"_cc, "PSIE"_cc, "PFOR"_cc, "PAF0"_cc, "PAF1"_cc, "PAS0"_cc, "PAS1"_cc,
    "PEPO"_cc, "PFP0"_cc, "PFP1"_cc, "PFP2"_cc, "PWYV"_cc};

// Has PMR0 alone of its family, where most lists with PMR go on to PMR2. PSU0 and PSU1, at 18 and
// 19, are not levels but two different kinds of research.
constexpr std::array kDaemonList{"BKV1"_cc, "BKV2"_cc, "BKV3"_cc, "BKV4"_cc, "BAE1"_cc, "BAE2"_cc,
                                 "BWL1"_cc, "BAS1"_cc, "BAS2"_cc, "PBIN"_cc, "PCTH"_cc, "PDS0"_cc,
                                 "PDS1"_cc, "PIFU"_cc, "PDWI"_cc, "PSCL"_cc, "PHAG"_cc, "PBRD"_cc,
                                 "PSU0"_cc, "PSU1"_cc, "PGA0"_cc, "PGA1"_cc, "PIN0"_cc, "PIN1"_cc,
                                 "PMR0"_cc, "PDBT"_cc, "PHL0"_cc, "PHL1"_cc, "PHL2"_cc};

// PPGU, PRGU and PIGU are at 4, 5 and 10. They belong together only in the unit bonuses, where
// each adds 3 combat to AHIX and AHJX, 9 for all three.
constexpr std::array kEmpireList{"BKP1"_cc, "BKP2"_cc, "BKP3"_cc, "BKP4"_cc, "PPGU"_cc, "PRGU"_cc,
                                 "PWE0"_cc, "PWE1"_cc, "PAR0"_cc, "PAR1"_cc, "PIGU"_cc, "PFLE"_cc,
                                 "PBOW"_cc, "PFLA"_cc, "PIB0"_cc, "PIB1"_cc, "PTRA"_cc, "PSY0"_cc,
                                 "PSY1"_cc, "PSY2"_cc, "PSY3"_cc, "PMO0"_cc, "PMO1"_cc, "PMO2"_cc,
                                 "PSPR"_cc, "PARR"_cc, "PLI0"_cc, "PLI1"_cc, "BAV1"_cc, "BAV2"_cc,
                                 "PFM0"_cc, "PFM1"_cc, "PFM2"_cc, "POMA"_cc, "POMB"_cc, "POMC"_cc};

// PRR0 to PRR2, at 14 to 16, give the riders 10 damage each, and PSP0 to PSP2, at 18 to 20, give
// them 2 speed each: 30 damage and 6 speed in full.
constexpr std::array kSaurianList{"BKL1"_cc, "BKL2"_cc, "BKL3"_cc, "BKL4"_cc, "BAN1"_cc, "BAN2"_cc,
                                  "PRA0"_cc, "PRA1"_cc, "PRA2"_cc, "PMR0"_cc, "PMR1"_cc, "PMR2"_cc,
                                  "PFAR"_cc, "PROD"_cc, "PRR0"_cc, "PRR1"_cc, "PRR2"_cc, "PWRM"_cc,
                                  "PSP0"_cc, "PSP1"_cc, "PSP2"_cc, "PBLE"_cc, "PPC0"_cc, "PPC1"_cc,
                                  "PPC2"_cc, "PCFA"_cc, "PCON"_cc, "PMLK"_cc, "PCWR"_cc, "PDEF"_cc};

// The PIU family fills 23 to 31, and the BAH codes follow at 32 to 35. A further level of PIU
// would push all four of those to other icons.
constexpr std::array kSwarmList{"BKR1"_cc, "BKR2"_cc, "BKR3"_cc, "BKR4"_cc, "BAE1"_cc, "BAE2"_cc,
                                "PRA0"_cc, "PRA1"_cc, "PRA2"_cc, "PMR0"_cc, "PMR1"_cc, "PMR2"_cc,
                                "PFAR"_cc, "PFER"_cc, "PFA0"_cc, "PFA1"_cc, "PFA2"_cc, "PFA3"_cc,
                                "PMBL"_cc, "PMCU"_cc, "PMO0"_cc, "PMO1"_cc, "PMO2"_cc, "PIU0"_cc,
                                "PIU1"_cc, "PIU2"_cc, "PIU3"_cc, "PIU4"_cc, "PIU5"_cc, "PIU6"_cc,
                                "PIU7"_cc, "PIU8"_cc, "BAH1"_cc, "BAH2"_cc, "BAH3"_cc, "BAH4"_cc};

// Codes that begin with B are not confined to the front: BPIC is at 25 and BPFC at 32, on either
// side of the six levels of PVI.
constexpr std::array kBlightfolkList{
    "BKG1"_cc, "BKG2"_cc, "BKG3"_cc, "BKG4"_cc, "BAE1"_cc, "BAE2"_cc, "PCN0"_cc,
    "PCN1"_cc, "PCN2"_cc, "PCN3"_cc, "PCN4"_cc, "PAC0"_cc, "PAC1"_cc, "PAC2"_cc,
    "PFV0"_cc, "PFV1"_cc, "PFV2"_cc, "PMU0"_cc, "PMU1"_cc, "PMU2"_cc, "PANO"_cc,
    "PSPO"_cc, "PMR0"_cc, "PMR1"_cc, "PMR2"_cc, "BPIC"_cc, "PVI0"_cc, "PVI1"_cc,
    "PVI2"_cc, "PVI3"_cc, "PVI4"_cc, "PVI5"_cc, "BPFC"_cc};

// Indexed by Race, so the lists must stand in the order of that enum. Two swapped names would
// still compile and give both races the wrong icons. The spans point at the constant arrays above,
// so they stay valid for the whole run.
constexpr PerRace<std::span<const FourCc>> kUpgradeLists{
    {kKnightList, kDwarfList, kUndeadList, kBarbarianList, kMinotaurList, kOrcList, kHighElfList,
     kWoodElfList, kDarkElfList, kFeyList, kDarkDwarfList, kDaemonList, kEmpireList, kSaurianList,
     kSwarmList, kBlightfolkList}};

}  // namespace

// A value that is no race gives an empty list, so callers can loop over or search the result
// without a check of their own.
std::span<const FourCc> GetRaceUpgradeList(Race race) {
  return IsRace(race) ? kUpgradeLists[race] : std::span<const FourCc>{};
}

int FindUpgradeCodeIndex(FourCc code) {
  const auto list = GetRaceUpgradeList(GetSideRace(GetLocalPlayer()));
  const auto found = std::ranges::find(list, code);
  // Index 0 is also the true place of the first code, so the result can't tell a find from a miss.
  // PMIT gives 10 for a dwarf player, but 0 for a knight player, the same as BKK1.
  return found != list.end() ? static_cast<int>(found - list.begin()) : 0;
}

}  // namespace kv
