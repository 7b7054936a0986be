/*
 * Turns one piece of research into bonuses for the unit types that it improves. AddResearchBonuses
 * goes through a constant table of rows, finds the slot of each unit named in a matching row, and
 * adds the row's amount to one stat of that slot. Weapon research then takes a second pass over
 * all types, chosen by their abilities and not by code. The bonuses are plain sums that don't
 * remember where they came from, so a caller that counts a side's research afresh has to begin
 * with a cleared table and pass each code once.
 */
#include "data/research/unit_bonuses.h"

#include <algorithm>

#include "data/research/research_codes.h"
#include "data/types/army_table.h"

namespace kv {
namespace {

using enum UpgradeStat;

using Codes = std::array<FourCc, 9>;  // The places that a list leaves over are blank.

// One row covers one stat. A research that improves several needs a row for each: PBOM has three,
// for the range and damage of AWMX and the combat of AEEX.
struct UnitBonus {
  Codes research;  // Any of these gives it.
  UpgradeStat stat;
  // Given once for each code of the row that is researched. PDK0, PDK1 and PDK2 share a row of 2,
  // so all three together give AECX 6 combat.
  int amount;
  Codes units;
};

// Fills all nine places. A tenth type would need a longer Codes.
constexpr Codes kArchers{"AHMX"_cc, "ADMX"_cc, "AEMX"_cc, "AWMX"_cc, "AKMX"_cc,
                         "AEGX"_cc, "ATFX"_cc, "AEEX"_cc, "APMX"_cc};
constexpr Codes kBarbarianRiders{"ABCX"_cc, "AAPE"_cc, "ABEX"_cc};
// Four rows use this group. PHAU adds 3 speed and each of PFP0 to PFP2 adds 2, so with all of them
// a spirit has 9 more speed.
constexpr Codes kSpirits{"AUKX"_cc, "AUXX"_cc};
constexpr Codes kMinotaurs{"AMIX"_cc, "AMNX"_cc, "AMMX"_cc, "AMGX"_cc};
constexpr Codes kTreants{"AWJX"_cc, "AWKX"_cc};
constexpr Codes kDaemons{"AADE"_cc, "AVIX"_cc, "AVBX"_cc, "AAIM"_cc,
                         "AVDX"_cc, "AVCX"_cc, "AVJX"_cc};
constexpr Codes kGolems{"AAIX"_cc, "AAGX"_cc, "AAJX"_cc};
constexpr Codes kFeyFolk{"AEXX"_cc, "AASP"_cc, "AFIX"_cc, "AFJX"_cc, "AFMX"_cc, "AFNX"_cc};
constexpr Codes kKnights{"AHFX"_cc, "AHDX"_cc, "AHEX"_cc};
// AGSP also has a row of its own: PVI0 to PVI5 give it 5 damage each, and PANO gives the whole
// group 5, for 35 in all.
constexpr Codes kEyes{"AGGZ"_cc, "AGSP"_cc, "AGFL"_cc};
constexpr Codes kSaurianRiders{"ALDX"_cc, "ALEX"_cc, "AAPT"_cc};

// The order of the rows doesn't matter, since each matching row adds to what is there. AWMX gains
// 2 range from PBOW and 2 from PBOM, whichever comes first.
constexpr auto kUnitBonuses = std::to_array<UnitBonus>({
    {{"PPGU"_cc, "PRGU"_cc, "PIGU"_cc}, kCombat, 3, {"AHIX"_cc, "AHJX"_cc}},
    {{"PWAR"_cc},
     kCombat,
     2,
     {"AHCX"_cc, "AHFX"_cc, "AHDX"_cc, "AHEX"_cc, "AECX"_cc, "AWCX"_cc, "AKCX"_cc, "ABCX"_cc,
      "ABEX"_cc}},
    {{"PFLE"_cc}, kDamage, 5, kArchers},
    {{"PBOW"_cc}, kRange, 2, kArchers},
    {{"PBOM"_cc}, kRange, 2, {"AWMX"_cc}},
    {{"PBOM"_cc}, kCombat, 2, {"AEEX"_cc}},
    {{"PBOM"_cc}, kDamage, 5, {"AWMX"_cc}},
    {{"PMSG"_cc, "PMSR"_cc}, kSpeed, 3, {"ADSX"_cc}},
    {{"PSIE"_cc}, kRange, 4, {"ADNX"_cc, "ASCA"_cc, "AAMX"_cc, "AANX"_cc, "ASGS"_cc, "ASBC"_cc}},
    {{"PZOM"_cc}, kCombat, 4, {"AUBX"_cc}},
    {{"PTOM"_cc}, kCombat, 3, {"AUJX"_cc}},
    {{"PHAU"_cc}, kSpeed, 3, kSpirits},
    {{"PWAI"_cc}, kCombat, 3, kSpirits},
    {{"PSTA"_cc}, kRange, 2, {"AUMX"_cc}},
    {{"PLKG"_cc}, kCombat, 4, {"AUMX"_cc}},
    {{"PHOM"_cc}, kSpeed, 3, kBarbarianRiders},
    {{"PHOR"_cc}, kSpeed, 2, kBarbarianRiders},
    {{"PREA"_cc, "PTRM"_cc}, kCombat, 3, kBarbarianRiders},
    {{"PHUN"_cc}, kRange, 2, {"ABIX"_cc}},
    {{"PBAR"_cc}, kDamage, 10, {"ABGX"_cc}},
    {{"PSPE"_cc}, kDamage, 10, {"ABIX"_cc}},
    {{"PGLA"_cc}, kCombat, 2, {"ABIX"_cc, "AMIX"_cc, "AMNX"_cc, "AMJX"_cc, "AMGX"_cc, "ABGX"_cc}},
    {{"PTRK"_cc}, kSpeed, 3, {"ABIX"_cc}},
    {{"PIR0"_cc, "PIR1"_cc}, kDamage, 10, {"AMIX"_cc, "AMGX"_cc}},
    {{"PHAN"_cc}, kCombat, 3, kMinotaurs},
    {{"PWIN"_cc}, kSpeed, 3, kMinotaurs},
    {{"PHAG"_cc}, kCombat, 3, {"AAHA"_cc}},
    {{"PTHU"_cc}, kDamage, 10, {"AOJX"_cc}},
    {{"PWF0"_cc, "PWF1"_cc, "PWF2"_cc}, kSpeed, 2, {"AOCX"_cc}},
    {{"PDWA"_cc}, kDamage, 10, {"AEIX"_cc}},
    {{"PDK0"_cc, "PDK1"_cc, "PDK2"_cc}, kCombat, 2, {"AECX"_cc}},
    {{"PUNI"_cc}, kDamage, 10, {"AEDX"_cc}},
    {{"PMIG"_cc}, kCombat, 3, kTreants},
    {{"PTHO"_cc}, kDamage, 10, kTreants},
    {{"PDAR"_cc}, kDamage, 15, {"AKNX"_cc, "AKOX"_cc}},
    {{"PCTH"_cc}, kDamage, 5, kDaemons},
    {{"PIFU"_cc}, kCombat, 3, kDaemons},
    {{"PDWI"_cc}, kSpeed, 3, {"AVCX"_cc}},
    {{"PSHT"_cc}, kDamage, 10, kGolems},
    {{"PIRO"_cc}, kCombat, 3, kGolems},
    {{"PFOR"_cc},
     kSpeed,
     2,
     {"AAIX"_cc, "AAGX"_cc, "AAJX"_cc, "ADNX"_cc, "ASCA"_cc, "ASBA"_cc, "AASX"_cc, "AANX"_cc,
      "AAMX"_cc}},
    {{"PAF0"_cc, "PAF1"_cc}, kDamage, 10, {"AAMX"_cc, "AASX"_cc}},
    {{"PFP0"_cc, "PFP1"_cc, "PFP2"_cc}, kSpeed, 2, kSpirits},
    {{"PFP0"_cc, "PFP1"_cc, "PFP2"_cc}, kCombat, 2, kSpirits},
    {{"PWYV"_cc}, kSpeed, 3, {"AAWY"_cc}},
    {{"PFBL"_cc}, kDamage, 5, {"AFIX"_cc, "AFJX"_cc}},
    {{"PFFI"_cc}, kDamage, 5, {"AEXX"_cc}},
    {{"PFSI"_cc}, kRange, 2, {"AEXX"_cc, "AASP"_cc, "AFMX"_cc, "AFNX"_cc}},
    {{"PFKN"_cc}, kCombat, 3, kFeyFolk},
    {{"PZE0"_cc, "PZE1"_cc, "PZE2"_cc}, kSpeed, 2, kFeyFolk},
    {{"PSHA"_cc}, kDamage, 10, {"AMMX"_cc, "AONX"_cc}},
    {{"PODR"_cc}, kResistance, 10, kKnights},
    {{"POPE"_cc}, kSpeed, 3, kKnights},
    {{"PAC0"_cc, "PAC1"_cc, "PAC2"_cc}, kDamage, 5, {"AGSL"_cc}},
    {{"PFV0"_cc, "PFV1"_cc, "PFV2"_cc}, kSpeed, 2, {"AGPC"_cc}},
    {{"PMU0"_cc, "PMU1"_cc, "PMU2"_cc}, kCombat, 2, {"AGPC"_cc}},
    {{"PSPO"_cc}, kSpeed, 2, kEyes},
    {{"PANO"_cc}, kDamage, 5, kEyes},
    {{"PVI0"_cc, "PVI1"_cc, "PVI2"_cc, "PVI3"_cc, "PVI4"_cc, "PVI5"_cc}, kDamage, 5, {"AGSP"_cc}},
    {{"PCFA"_cc},
     kCombat,
     3,
     {"ALBX"_cc, "ALIX"_cc, "ALMX"_cc, "ALCX"_cc, "AADF"_cc, "AAPT"_cc, "ALDX"_cc, "ALEX"_cc,
      "ALGX"_cc}},
    {{"PPC0"_cc, "PPC1"_cc, "PPC2"_cc}, kRange, 2, {"ALMX"_cc}},
    {{"PRR0"_cc, "PRR1"_cc, "PRR2"_cc}, kDamage, 10, kSaurianRiders},
    {{"PSP0"_cc, "PSP1"_cc, "PSP2"_cc}, kSpeed, 2, kSaurianRiders},
    {{"PMLK"_cc}, kCombat, 5, {"ALCX"_cc}},
    {{"PFER"_cc},
     kCombat,
     3,
     {"ARBX"_cc, "ARIX"_cc, "ARMX"_cc, "ARCX"_cc, "ARGX"_cc, "ARJX"_cc, "AAWA"_cc}},
    {{"PMBL"_cc}, kDamage, 10, {"ARGX"_cc}},
});

// Better weapons help all who neither shoot nor fly.
constexpr int kWeaponDamage = 5;
// Either flag is enough to leave a type out, so one that flies but doesn't shoot gains nothing
// from weapons.
constexpr ArmyFlags kWithoutWeapons{ArmyFlag::kMissile, ArmyFlag::kFlying};

// Each of these codes gives the bonus by itself. A side with PWE0, PWE1 and kFinestMetal has 15
// more damage on the types concerned.
constexpr bool ImprovesWeapons(FourCc code) {
  return code.IsAnyOf("PWE0"_cc, "PWE1"_cc, research::kFinestMetal, research::kAncientArms);
}

// A cell is one byte wide, so the bonuses of one stat must add up to no more than 255. A sum of
// 260 would be stored as 4.
void AddArmyUpgradeBonus(ArmyUpgradeTable& table, int slot, UpgradeStat stat, int amount) {
  table[slot][stat] = static_cast<std::uint8_t>(table[slot][stat] + amount);
}

}  // namespace

void AddResearchBonuses(FourCc research, ArmyUpgradeTable& table) {
  // The rows pad their research with blanks, so a blank code would match every row and hand out
  // all the bonuses at once.
  if (!research) return;
  for (const UnitBonus& bonus : kUnitBonuses) {
    // No early exit after a match, because later rows may name the same research for another stat
    // or other units.
    if (std::ranges::count(bonus.research, research) == 0) continue;
    for (const FourCc unit : bonus.units) {
      const auto slot = FindArmyTypeIndex(unit);
      // A code without a slot is passed over. The blanks that pad a row's units depend on this
      // check.
      if (slot) AddArmyUpgradeBonus(table, *slot, bonus.stat, bonus.amount);
    }
  }

  if (!ImprovesWeapons(research)) return;
  for (int slot = 0; slot < ArmyTypeCount(); ++slot) {
    // Goes by the type's own flags, so a type added to the army table gets the bonus without a
    // change here.
    if (GetArmyAbilityBits(GetArmyCode(slot)).HasAny(kWithoutWeapons)) continue;
    AddArmyUpgradeBonus(table, slot, kDamage, kWeaponDamage);
  }
}

}  // namespace kv
