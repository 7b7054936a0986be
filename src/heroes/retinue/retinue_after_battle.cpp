// What a battle did to the hero's retinue: survivors go home, the fallen are remembered, and the
// units that proved themselves are offered as new veterans.

#include <algorithm>
#include <array>
#include <string>

#include "battle/battle_end.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "campaign/campaign_battle.h"
#include "core/dice.h"
#include "core/game_mode.h"
#include "data/experience.h"
#include "data/fresh_records.h"
#include "data/types/army_table.h"
#include "data/types/type_tables.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/random_names.h"
#include "heroes/retinue/retinue.h"
#include "heroes/retinue/retinue_placement.h"
#include "heroes/retinue/retinue_state.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Sorts the units left after a battle into retinue survivors, whose records go back to their
// slots, and raised units, which compete for eight places as candidates. UpdateRetinueAfterBattle
// runs the steps in a fixed order: scan the units, perhaps add a bonus recruit, name the
// candidates, then settle the slots. The scan relies on the fallen marks in the hero's slots, and
// the last step clears them while moving the dead to the list of former units. Candidates are
// written straight into the shared retinue choices.
constexpr FourCc kNeverVeteran = "AAEY"_cc;
// Used twice: as a test for entering the offer and, in IsProvenCandidate, to tell units that rose
// in battle from volunteers. Changing it moves both.
constexpr int kLowestCandidateLevel = 2;
constexpr int kLowestCandidateCombat = 8;
constexpr int kBonusRecruitExperience = 1;

// By the hero's race, one column of ten drawn at random.
constexpr PerRace<std::array<std::string_view, 10>> kBonusRecruits{{{
    {"AHGX", "AHGX", "AHGW", "AHGW", "AHGX", "AAAR", "ADGX", "AEGX", "ABGX", "AWGX"},
    {"ADGX", "ADGX", "ADGX", "AAGX", "AAEE", "ABGX", "ABGX", "AHGR", "AHGW", "AOGX"},
    {"AUGX", "AUGX", "AUGX", "AUGX", "AKGX", "AADE", "AKGX", "AHGB", "ABGX", "AOGX"},
    {"ABGX", "ABGX", "ABGX", "AMGX", "AMGX", "AOGX", "AAEF", "ADGX", "AAEA", "AHGW"},
    {"AMGX", "AMGX", "AMGX", "AOGX", "AOGX", "AADE", "AAEF", "ABGX", "ABGX", "ADGX"},
    {"AOGX", "AOGX", "AOGX", "AOGX", "ABGX", "AAEE", "AMGX", "AKGX", "AUGX", "AADE"},
    {"AEGX", "AEGX", "AEGX", "AAEA", "AAAR", "AWGX", "AHGW", "AHGW", "AHGR", "ABGX"},
    {"AWGX", "AWGX", "AWGX", "AFGX", "AEGX", "AEGX", "AAEA", "AHGW", "ABGX", "AHGR"},
    {"AKGX", "AKGX", "AKGX", "AKGX", "AADE", "AUGX", "AUGX", "AOGX", "ABGX", "AHGB"},
    {"AFGX", "AFGX", "AFGX", "AWGX", "AWGX", "AAEA", "AAEF", "AEGX", "AWKX", "AHGW"},
    {"AAGX", "AAGX", "AAGX", "ABGX", "AAEE", "AAEE", "AMGX", "AOGX", "AADE", "AHGB"},
    {"AVGX", "AVGX", "AADE", "AADE", "AADE", "AADE", "AHGB", "AAEF", "AKGX", "AUGX"},
    {"AHGR", "AHGW", "AHGB", "AHGR", "AHGW", "AHGB", "ADGX", "AEGX", "ABGX", "AHGW"},
    {"ALGX", "ALGX", "ALGX", "ALGX", "AGGX", "AAEA", "AAEF", "AAEE", "ABGX", "AHGR"},
    {"ARGX", "ARGX", "ARGX", "ARGX", "AGGX", "AAEF", "AAEF", "AADE", "AHGB", "AUGX"},
    {"AGGX", "AGGX", "AGGX", "AGGX", "AUGX", "AKGX", "AAEF", "AVGX", "ALGX", "AHGB"},
}}};

// The records are a reference into the retinue choices, so every write is at once visible there.
// The first count places are filled; the others stay empty candidates.
struct Candidates {
  PerRetinueSlot<UnitRecord>& records;
  int count = 0;
  bool generalSeen = false;
};

// One level weighs as much as five points of combat: combat 10 at level 3 gives 25.
int CandidateValue(const UnitRecord& unit) { return unit.combat + 5 * unit.level; }
// Here combat weighs heavily instead: level 3, experience 20 and combat 10 give 30 + 20 + 50 =
// 100.
int Standing(const FormerUnitEntry& former) {
  return 10 * former.unit.level + former.unit.experience + 5 * former.unit.combat;
}

// Back to the type's values, grown again to its level: what effects and items gave is dropped.
UnitRecord RebuiltRecord(const UnitLogicObject& unit) {
  const FourCc code = unit.GetObjectCode();
  // Starts from the unit's own record, so whatever is not overwritten below, such as name and
  // experience, is kept.
  UnitRecord record = unit.record;
  const UnitRecord fresh = FreshRetinueRecord(unit.GetObjectOwner(), code);
  record.combat = fresh.combat;
  record.speed = fresh.speed;
  record.resistance = fresh.resistance;
  record.maxHitPoints = fresh.maxHitPoints;
  record.sightClass = fresh.sightClass;
  record.attack = fresh.attack;
  record.defence = fresh.defence;
  record.special = fresh.special;
  const int level = record.level;
  // The level starts again at 0 so that the loop replays each gain on top of the fresh values;
  // without this the gains would be added to a record that already claims the full level.
  record.level = 0;
  for (int n = 0; n < level; ++n) LevelUpUnitRecord(record);
  // Set last, so that the unit keeps the hit points it ended the battle with, whatever the replay
  // did to them.
  record.hitPoints = unit.record.hitPoints;
  return record;
}

// Judges the unit as it stands at the end of the battle, effects included; the record that is
// offered is rebuilt only afterwards and may show a lower combat.
bool PassesFirstTests(const UnitLogicObject& unit) {
  return unit.GetObjectCode() != kNeverVeteran && unit.record.level >= kLowestCandidateLevel &&
         unit.record.combat >= kLowestCandidateCombat && !unit.statusFlags.Has(ArmyFlag::kMachine);
}

// Units from a retinue slot are left out because ScanUnits writes them back to their slot;
// offering them too would double them.
bool IsRaisedInBattle(const UnitLogicObject& unit) {
  const bool fromRetinue = GetUnitRetinueIndex(unit) >= 0;
  return !unit.IsHero() && !fromRetinue && unit.record.spareFlags[kStandardUnitByte] != 0;
}

// With eight offered, a type offered twice gives way first; otherwise only a better unit enters.
void OfferCandidate(Candidates& offered, const UnitRecord& record) {
  if (offered.count < kRetinueSlotCount) {
    offered.records[offered.count++] = record;
    return;
  }
  auto& records = offered.records;
  int duplicated = -1;
  int mostShared = 1;
  for (const UnitRecord& candidate : records) {
    const int shared =
        static_cast<int>(std::ranges::count(records, candidate.typeIndex, &UnitRecord::typeIndex));
    // Strictly greater, so the first of equally frequent types is chosen. With types A A B B B C D
    // E the result is B; if all eight differ, duplicated stays -1.
    if (shared > mostShared) {
      mostShared = shared;
      duplicated = candidate.typeIndex;
    }
  }
  int weakest = -1;
  for (int n = 0; n < kRetinueSlotCount; ++n) {
    // With a duplicated type only its own units are compared, and the weakest of them is replaced
    // without being measured against the newcomer.
    if (duplicated >= 0 && records[n].typeIndex != duplicated) continue;
    if (weakest < 0 || CandidateValue(records[n]) < CandidateValue(records[weakest])) weakest = n;
  }
  // The newcomer's level counts 3 here, against 5 for those already offered. Combat 10 at level 4
  // gives 22 and does not displace combat 10 at level 3, worth 25. A tie also leaves the offer as
  // it is.
  if (duplicated < 0 && record.combat + 3 * record.level <= CandidateValue(records[weakest]))
    return;
  records[weakest] = record;
}

void ScanUnits(PlayerId player, Candidates& offered) {
  HeroRecord& hero = EditCurrentHero();
  for (const UnitLogicObject& unit : UnitsOf(player)) {
    const RetinuePlace& place = unit.retinue;
    // A slot marked fallen keeps the record it has, which UpdateRetinueSlots then copies into the
    // former units.
    if (place.member && place.index >= 0 && place.index < kRetinueSlotCount &&
        !hero.retinue[place.index].fallen) {
      hero.retinue[place.index].unit = RebuiltRecord(unit);
    }
    if (!IsRaisedInBattle(unit) || !PassesFirstTests(unit)) continue;
    // Noted before the type is tested, so a general whose type cannot be a veteran still rules out
    // the bonus recruit.
    if (IsGeneralUnit(unit)) offered.generalSeen = true;
    const ArmyType* type = GetArmyType(unit.GetObjectCode());
    if (type == nullptr || !type->canBeVeteran) continue;
    OfferCandidate(offered, RebuiltRecord(unit));
  }
}

bool EarnsBonusRecruit() {
  return !WasBattleShort() || GetBattleOptions().gameType == GameType::kPitchedBattle;
}

void AddBonusRecruit(Candidates& offered, PlayerId player) {
  const Race race = GetCurrentHero().race;
  // Left before the count is raised, so a missing race does not leave an empty place counted as
  // filled.
  if (!IsRace(race)) return;
  int target = offered.count;
  if (target >= kRetinueSlotCount) {
    // With eight offered, the one with the lowest combat gives way, whatever its level.
    target = static_cast<int>(std::ranges::min_element(offered.records, {}, &UnitRecord::combat) -
                              offered.records.begin());
  } else {
    ++offered.count;
  }
  // The roll gives a column from 0 to 9. Repeated codes set the odds: AHGX stands three times in
  // row 0, so it comes up 3 times in 10.
  const FourCc code = FourCc::FromText(kBonusRecruits[race][RollDice(1, 10, -1)]);
  UnitRecord record = InitUnitFromType(player, code);
  record.experience = kBonusRecruitExperience;
  offered.records[target] = record;
}

// The order decides for types that fit several cases. Single codes come before flags, and an
// undead elf is named as an elf. The machine test is near the end, so a dwarven machine still gets
// a dwarven name; no set means that the type's own name is used.
std::optional<NamingSet> NamingSetFor(FourCc code) {
  using enum NamingSet;
  if (code.IsAnyOf("AWGX"_cc, "AEXX"_cc, "AASP"_cc, "AFJX"_cc)) return kFey;
  if (code.IsAnyOf("AAHA"_cc, "AVIX"_cc, "AFGX"_cc)) return kWizardFemale;
  if (code.IsAnyOf("AAIM"_cc, "AADE"_cc)) return kGenericEvil;
  if (code.IsAnyOf("AHFX"_cc, "AHEX"_cc, "AHDX"_cc)) return kKnightlyMale;
  const ArmyFlags flags = GetArmyAbilityBits(code);
  if (flags.Has(ArmyFlag::kOrc)) return kGenericEvil;
  if (flags.HasAny({ArmyFlag::kHighElf, ArmyFlag::kWoodElf, ArmyFlag::kDarkElf})) return kElvenMale;
  if (flags.Has(ArmyFlag::kUndead)) return kGenericEvil;
  if (flags.Has(ArmyFlag::kDwarf)) return kDwarvenMale;
  if (flags.HasAny({ArmyFlag::kBarbarian, ArmyFlag::kMinotaur})) return kBarbarianMale;
  if (flags.Has(ArmyFlag::kHuman)) return kHumanMale;
  if (flags.Has(ArmyFlag::kMachine)) return std::nullopt;
  return kStandard;
}

void NameCandidates(Candidates& offered) {
  for (int n = 0; n < offered.count; ++n) {
    UnitRecord& record = offered.records[n];
    // A unit that already has a name keeps it.
    if (!record.name.View().empty()) continue;
    const ArmyType& type = GetArmyTypeAt(record.typeIndex);
    const auto set = NamingSetFor(type.code);
    record.name = set ? GenerateRandomName(*set) : std::string(type.name.View());
  }
}

std::string BattleName() {
  if (TheBattle().gameMode == GameMode::kCampaign) return GetPendingBattleLocationName();
  return GetRunningScenarioName();
}

FormerUnitEntry& FreeFormerEntry(HeroRecord& hero) {
  auto& formers = hero.formerUnits;
  const auto unused = std::ranges::find(formers, false, &FormerUnitEntry::inUse);
  if (unused != formers.end()) return *unused;
  // With no free entry, the one with the greatest age is given up, and the caller overwrites it
  // whole.
  return *std::ranges::max_element(formers, {}, &FormerUnitEntry::age);
}

FormerUnitEntry EmptyFormerUnit() {
  return {.battles = 0, .killerType = -1, .code = FourCc{0xFFFFFFFFu}, .age = -1};
}

// The most distinguished of the fallen heads the list.
void BringBestFormerToFront(HeroRecord& hero) {
  auto& formers = hero.formerUnits;
  int best = -1;
  for (int n = 0; n < kFormerUnitCount; ++n) {
    if (!formers[n].inUse) continue;
    if (best < 0 || Standing(formers[n]) > Standing(formers[best])) best = n;
  }
  // Nothing to do when no entry is in use (-1) or the best already leads (0).
  if (best <= 0) return;
  if (formers[0].inUse) {
    std::swap(formers[0], formers[best]);
  } else {
    formers[0] = formers[best];
    // The old place is emptied, or the same unit would be listed twice.
    formers[best] = EmptyFormerUnit();
  }
}

void UpdateRetinueSlots(HeroRecord& hero, const std::string& battleName) {
  for (RetinueSlot& slot : hero.retinue) {
    // Tested before inUse, so a dead unit's slot is freed and not credited with another battle.
    if (slot.fallen) {
      FormerUnitEntry& former = FreeFormerEntry(hero);
      former = {.inUse = true,
                .battles = slot.battles + 1,
                .killerType = slot.killerType,
                .battleName = battleName,
                .code = slot.code,
                .unit = slot.unit,
                .age = 0};
      slot = EmptyRetinueSlot();
    } else if (slot.inUse) {
      ++slot.battles;
    }
    BringBestFormerToFront(hero);
  }
  // Runs after all the fallen are entered with age 0, so this battle's dead end at 1 and earlier
  // ones at 2 or more. Within the loop above, older entries therefore give way before those just
  // added.
  for (FormerUnitEntry& former : hero.formerUnits) {
    if (former.inUse) ++former.age;
  }
}

}  // namespace

RetinueSlot EmptyRetinueSlot() {
  return {.killerType = -1,
          .killerOwner = kNoPlayer,
          .code = FourCc{0xFFFFFFFFu},
          .unit = {.typeIndex = -1}};
}

bool IsProvenCandidate(const UnitRecord& candidate) {
  return candidate.typeIndex >= 0 && candidate.level >= kLowestCandidateLevel;
}

int UpdateRetinueAfterBattle(PlayerId player) {
  RetinueChoices& choices = EditRetinueChoices();
  // Cleared before the early return, so that a call which offers nothing does not leave the last
  // battle's candidates in place.
  choices.candidates.fill(EmptyCandidate());
  if (!IsPlayer(player) || !HasObjectManager()) return 0;
  Candidates offered{.records = choices.candidates};
  ScanUnits(player, offered);
  // Must follow the scan, which finds out whether a general was raised and how many places are
  // filled, and precede the naming, so that the recruit gets a name too.
  if (EarnsBonusRecruit() && !offered.generalSeen) AddBonusRecruit(offered, player);
  NameCandidates(offered);
  UpdateRetinueSlots(EditCurrentHero(), BattleName());
  return offered.count;
}

}  // namespace kv
