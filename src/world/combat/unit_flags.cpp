// What kind of creature a unit is, and what a builder can put up.
#include <array>
#include <cstdint>
#include <utility>

#include "battle/battle_state.h"
#include "data/object_cost.h"
#include "data/research/research.h"
#include "data/sides/build_menu.h"
#include "data/types/army_table.h"
#include "data/types/building_table.h"
#include "heroes/hero_rows.h"
#include "world/units/unit.h"
#include "world/units/unit_life.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// What some codes are besides what their row in the army table says.
constexpr std::array<std::pair<FourCc, std::uint32_t>, 17> kExtraFlags{{
    {"AADU"_cc, 0x1004},
    {"ATBX"_cc, 0x240},
    {"ATDX"_cc, 0x202},
    {"ATEX"_cc, 0x208},
    {"ATFX"_cc, 0x80200},
    {"ATGX"_cc, 0x800200},
    {"ATVX"_cc, 0x800200},
    {"ATHX"_cc, 0x201},
    {"ATPX"_cc, 0x201},
    {"ATKX"_cc, 0x220},
    {"ATLX"_cc, 0x1000200},
    {"ATMX"_cc, 0x280},
    {"ATUX"_cc, 0x204},
    {"ATWX"_cc, 0x210},
    {"ATAX"_cc, 0x4200},
    {"ATOX"_cc, 0x300},
    {"ATRX"_cc, 0x600},
}};

// A hero is what its race is, and more.
constexpr PerRace<std::uint32_t> kHeroFlags{{
    0x12418001,
    0x14418002,
    0x18418004,
    0x12418040,
    0x14418080,
    0x18418100,
    0x12418008,
    0x14418010,
    0x18418020,
    0x12498000,
    0x14418002,
    0x12C18000,
    0x14418001,
    0x15418000,
    0x18418400,
    0x18418001,
}};
// Every row of kHeroFlags contains these bits as well, so a hero without a race still has what all
// heroes share and lacks only the bits that differ by race.
constexpr std::uint32_t kRacelessHeroFlags = 0x10418000;

constexpr FourCc kEngineer = "ALBX"_cc;
constexpr FourCc kSwiftConstruction = "PCON"_cc;

}  // namespace

// Replaces statusFlags as a whole, so calling it again after a change of code or hero race leaves
// no old bits behind. A hero's flags come from its race alone and the army table is not asked.
void ComputeUnitFlags(UnitLogicObject& unit) {
  if (unit.IsHero()) {
    const Race race = GetPlayerHeroRow(unit.GetObjectOwner()).race;
    // kHeroFlags has a row for each race and no other, so the race is tested before it is used as
    // an index.
    unit.statusFlags = ArmyFlags::FromBits(IsRace(race) ? kHeroFlags[race] : kRacelessHeroFlags);
    return;
  }
  const FourCc code = GetUnitCode(unit);
  std::uint32_t bits = GetArmyAbilityBits(code).ToBits();
  // Extra bits are added to those of the army table and take none away: an ATBX has its table bits
  // with 0x240 set on top.
  for (const auto& [extraCode, extra] : kExtraFlags) {
    if (extraCode == code) bits |= extra;
  }
  unit.statusFlags = ArmyFlags::FromBits(bits);
}

std::vector<BuildMenuEntry> UnitLogicObject::GetBuildOptions(BuildPage page, bool check) const {
  std::vector<BuildMenuEntry> entries;
  // A unit with no build rate is no builder and gets an empty menu.
  if (GetUnitBuildRate(*this) == 0) return entries;
  const PlayerId owner = GetObjectOwner();
  const Race race = GetSideRace(owner);
  const int list = page == BuildPage::kBuildings ? 0 : 1;
  const FourCc builder = GetObjectCode();
  for (int slot = 0; slot < kMenuSlotCount; ++slot) {
    const FourCc code = GetConstructionEntryCode(race, list, slot);
    // Slots without a code are skipped, so the entries are packed together and an index into the
    // result is not a slot number.
    if (!code || !CanBuildInMenuSlot(owner, code, GetTechLevelLimit(),
                                     GetConstructionEntryDigit(race, list, slot))) {
      continue;
    }
    BuildMenuEntry entry = FillBuildMenuEntry(code);
    if (const std::optional<ObjectCost> cost = ComputeObjectCost(code, owner, builder)) {
      entry.cost = *cost;
    }
    // The halving has to follow the computed cost, which would otherwise overwrite it.
    if (builder == kEngineer && HasResearch(owner, kSwiftConstruction)) entry.cost.buildTime /= 2;
    entries.push_back(entry);
  }
  if (check) CheckBuildMenuEntries(owner, entries);
  return entries;
}

}  // namespace kv
