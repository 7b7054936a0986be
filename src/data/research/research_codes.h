// The research that rules ask for by name. One that ends in X is a family, and has a level.
#pragma once

#include "core/four_cc.h"

namespace kv {

namespace research {

// Armour. Only the first that a side holds counts, in this order.
inline constexpr FourCc kFinestMetal = "PMIT"_cc;
// Counts as weapon research as well: ImprovesWeapons names it beside kFinestMetal, so it also adds
// 5 damage to the types that neither shoot nor fly.
inline constexpr FourCc kAncientArms = "PANT"_cc;
// The lists of upgrades name the levels of this family, PAR0 and PAR1, and not the code with the
// X. AddResearchBonuses also compares whole codes, so a family code matches no row there.
inline constexpr FourCc kArmour = "PARX"_cc;
inline constexpr FourCc kInfernalArmour = "PINX"_cc;
inline constexpr FourCc kFeyArmour = "PPAX"_cc;
inline constexpr FourCc kMinotaurShields = "PSHX"_cc;
inline constexpr FourCc kMagicArmour = "PMAG"_cc;
inline constexpr FourCc kTreantArmour = "PIRB"_cc;
inline constexpr FourCc kKnightArmour = "PFPA"_cc;

// Other defences.
inline constexpr FourCc kResistance = "PREX"_cc;
// Its levels are PRG0 to PRG2. PRGU begins with the same three letters but is no level of it: it
// is a research of its own, with a combat bonus in the table of unit bonuses.
inline constexpr FourCc kRegeneration = "PRGX"_cc;
inline constexpr FourCc kFireproofBats = "PDBT"_cc;
inline constexpr FourCc kOrcMissileWard = "PNOP"_cc;
inline constexpr FourCc kSaurianMissileWard = "PDEF"_cc;
inline constexpr FourCc kBanishWard = "PBIN"_cc;

// Attacks.
inline constexpr FourCc kKnightFervour = "PPAL"_cc;
inline constexpr FourCc kKnightsAgainstUndead = "PGRA"_cc;
inline constexpr FourCc kUndeadFervour = "PTOR"_cc;
inline constexpr FourCc kUndeadAgainstHumans = "PFAL"_cc;
inline constexpr FourCc kOrcsAgainstMissiles = "PCOW"_cc;  // Asked of the target's side.
// Each of PDK0 to PDK2 also adds 2 combat to AECX through the table of unit bonuses, 6 with all
// three.
inline constexpr FourCc kAgainstDragons = "PDKX"_cc;
inline constexpr FourCc kHunting = "PHUN"_cc;
inline constexpr FourCc kFlamingArrows = "PFLA"_cc;
inline constexpr FourCc kFeyFire = "PFFI"_cc;
// The table of unit bonuses knows this code too, and gives AKNX and AKOX 15 damage for it. A
// change of the letters has to be made in both places, and in the dark elves' list.
inline constexpr FourCc kDarkBolts = "PDAR"_cc;
inline constexpr FourCc kDeadlyArts = "PDAO"_cc;
inline constexpr FourCc kDeadlyPoison = "PBLP"_cc;
inline constexpr FourCc kDrainingBats = "PVAM"_cc;
inline constexpr FourCc kRabidWolves = "PRAB"_cc;
inline constexpr FourCc kStrongPoison = "PMCU"_cc;
inline constexpr FourCc kDrunkenRage = "PDRU"_cc;

// Leadership and experience.
inline constexpr FourCc kMorale = "PMOX"_cc;
inline constexpr FourCc kKnightMorale = "POLI"_cc;
inline constexpr FourCc kSaurianMorale = "PWRM"_cc;
inline constexpr FourCc kDarkCommand = "PDKL"_cc;
// Nine levels, PHD0 to PHD8, so one digit is enough for the level.
inline constexpr FourCc kHordeLimit = "PHDX"_cc;
inline constexpr FourCc kEmpireLimit = "PSYX"_cc;
inline constexpr FourCc kTraining = "PTRN"_cc;
inline constexpr FourCc kKnightTraining = "PORO"_cc;
inline constexpr FourCc kLore = "PLOX"_cc;
inline constexpr FourCc kKillExperience = "PCRX"_cc;
inline constexpr FourCc kQuestExperience = "POGL"_cc;
inline constexpr FourCc kSummonExperience = "PGAX"_cc;
inline constexpr FourCc kFastConversion = "PHOC"_cc;
inline constexpr FourCc kFastGolemConversion = "PBRO"_cc;

// Magic.
inline constexpr FourCc kManaRegeneration = "PMRX"_cc;
inline constexpr FourCc kMeditation = "PMEX"_cc;
inline constexpr FourCc kUnitMana = "PLIX"_cc;
inline constexpr FourCc kSorcererMana = "PSOX"_cc;
inline constexpr FourCc kSpellResearch = "PSPR"_cc;
inline constexpr FourCc kArcaneResearch = "PARR"_cc;

// Income, prices and building.
inline constexpr FourCc kIncome = "PIBX"_cc;
inline constexpr FourCc kDaemonIncome = "PHLX"_cc;
inline constexpr FourCc kTrade = "PTRA"_cc;
inline constexpr FourCc kFame = "PFMX"_cc;
// PSU0 and PSU1 end in digits but are two different kinds of research, not two levels of one, so
// each is asked for by its full code.
inline constexpr FourCc kFastDaemons = "PSU0"_cc;
inline constexpr FourCc kCheapDaemons = "PSU1"_cc;
inline constexpr FourCc kFastBarbarians = "PJIH"_cc;
inline constexpr FourCc kFastMachines = "PSPP"_cc;
inline constexpr FourCc kFastSwarm = "PIUX"_cc;
inline constexpr FourCc kEngineering = "PENG"_cc;
inline constexpr FourCc kCheapRepairs = "PMAS"_cc;
inline constexpr FourCc kFastSaurianBuilders = "PCON"_cc;
// Works twice: besides what is asked under this name, PZOM adds 4 combat to AUBX in the table of
// unit bonuses.
inline constexpr FourCc kFastZombieBuilders = "PZOM"_cc;

// Those that unlock a command.
inline constexpr FourCc kCureCommand = "PROD"_cc;
inline constexpr FourCc kHolyStrike = "PHOL"_cc;
inline constexpr FourCc kElvenHealing = "PELC"_cc;
inline constexpr FourCc kShrinePower = "PSWS"_cc;
inline constexpr FourCc kSaurianLightning = "PBLE"_cc;
inline constexpr FourCc kSaurianKeepPower = "PCWR"_cc;
// The levels are PFA0 to PFA3. PFAL, PFAR and PFAN share the first three letters and are separate
// research, so a match on those letters alone would mix them up.
inline constexpr FourCc kSwarmKeepPower = "PFAX"_cc;
inline constexpr FourCc kBlightKeepPower = "PCNX"_cc;
inline constexpr FourCc kDarkKeepPower = "PDKC"_cc;
inline constexpr FourCc kSacrifice = "PSAC"_cc;
inline constexpr FourCc kThralls = "PSLH"_cc;
inline constexpr FourCc kMergeWisps = "PWSP"_cc;

inline constexpr FourCc kFarSight = "PFAR"_cc;  // Lifts the fog.
inline constexpr FourCc kSpecialUnit = "PQKN"_cc;
inline constexpr FourCc kLesserMercenary = "POMA"_cc;
inline constexpr FourCc kMiddleMercenary = "POMB"_cc;
inline constexpr FourCc kGreaterMercenary = "POMC"_cc;

}  // namespace research

}  // namespace kv
