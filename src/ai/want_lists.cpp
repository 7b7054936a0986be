// The three want lists of a computer player: built from its race's dependency entries, counted
// against what it owns, and weighted by its personality.

#include <algorithm>
#include <vector>

#include "ai/ai_codes.h"
#include "ai/ai_players.h"
#include "ai/personality_reading.h"
#include "ai/strategic_player.h"
#include "battle/battle_state.h"
#include "core/dice.h"
#include "core/system/log_file.h"
#include "data/codes.h"
#include "data/sides/availability_table.h"
#include "data/sides/build_menu.h"
#include "data/types/army_type.h"
#include "data/types/building_table.h"
#include "data/types/type_tables.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Keeps what a computer player wants in three fixed arrays of units, buildings and research, and
// ranks it. The Init methods fill the arrays from the dependency entries of its race, after which
// MarkWantDependencies can follow requirements and mark which want needs which. The counting
// methods then refresh numbers and availability from the objects in play, and the Load methods set
// weights from the personality. OrderUnitWants joins the marks and weights into ranked lists. The
// tables refer to wants by array index, so a want must keep its place, and the levels of one
// building are expected next to each other.
constexpr FourCc kUndeadOssuary = "BAGY"_cc;

// Who needs what further along the Undead chain, whose units have no producer of their own.
struct ChainNeed {
  FourCc unit;
  std::array<FourCc, 3> needs;
};
// Unused places are empty codes, which CollectNeeds turns away at once. MarkWantDependencies reads
// this table just for units without a producer.
constexpr std::array kUndeadChainNeeds{
    ChainNeed{"AUAX"_cc, {"AULX"_cc, "AUJX"_cc, "AUIX"_cc}},
    ChainNeed{"AULX"_cc, {"AUJX"_cc, "AUIX"_cc, {}}},
    ChainNeed{"AUMX"_cc, {"AUJX"_cc, "AUIX"_cc, {}}},
    ChainNeed{"AUJX"_cc, {"AUIX"_cc, {}, {}}},
    ChainNeed{"AUKX"_cc, {"AUIX"_cc, {}, {}}},
    ChainNeed{"AUXX"_cc, {"AUKX"_cc, "AUIX"_cc, {}}},
};

// A type that can build but exceeds either limit is not taken for the worker, which keeps stronger
// units with the same ability apart from it.
constexpr int kWorkerMaxHitPoints = 80;
constexpr int kWorkerMaxDamage = 20;
// In OrderUnitWants one needed hall level weighs as much as ten other buildings.
constexpr int kHallEffort = 10;

// A code without a record, or a side without a race, gives an empty list, which then counts as
// met. That is why the callers that set availability ask for the record separately.
Requirements RaceRequirements(FourCc code, Race race) {
  const AvailabilityRecord* record = GetAvailabilityRecord(code);
  return record != nullptr && IsRace(race) ? record->requirements[race] : Requirements{};
}

bool MeetsRaceRequirements(PlayerId player, FourCc code, Race race) {
  for (const FourCc requirement : RaceRequirements(code, race)) {
    // The list is filled from the front; the first empty place ends it.
    if (!requirement) break;
    if (!MeetsRequirement(player, requirement)) return false;
  }
  return true;
}

bool IsWorkerType(const ArmyType& type) {
  const bool builds = std::ranges::any_of(
      type.abilities, [](const AbilitySlot& slot) { return slot.id == AbilityId::kBuild; });
  return builds && type.hitPoints <= kWorkerMaxHitPoints &&
         type.attack.damage <= kWorkerMaxDamage && type.movement == MovementKind::kGround;
}

void LogWantLimit(PlayerId player, const char* list, FourCc code) {
  WriteLogLine("Computer player {}: no room for {} want {}", player, list, code.Text());
}

}  // namespace

// An empty result means that no producer is known, and the availability tests then ask for none.
FourCc GetProducerBuilding(FourCc code, PlayerId player) {
  const Race race = GetSideRace(player);
  if (race == Race::kUndead && code == kUndeadChainSource) return kUndeadOssuary;
  if (!IsRace(race)) return {};
  return FindProductionBuildingForCode(race, code);
}

// Things made from skeletons are traced to the building that makes the skeletons' own source unit,
// instead of being looked up under their own code.
FourCc GetSourceProducerBuilding(FourCc code, PlayerId player) {
  const bool madeFromSkeletons = std::ranges::count(kUndeadChainProducts, code) > 0;
  return GetProducerBuilding(madeFromSkeletons ? kUndeadChainSource : code, player);
}

void StrategicAiPlayer::InitConstructionMenus() {
  const Race race = GetSideRace(player_);
  const int techLevel = GetTechLevelLimit();
  for (int list = 0; list < 2; ++list) {
    auto& menu = list == 0 ? constructionMenu1_ : constructionMenu2_;
    menu.fill({});
    // Counts accepted entries apart from the slots, so a refused slot leaves no gap: with slot 1
    // of 0 to 3 refused, the menu holds three codes in places 0 to 2.
    int taken = 0;
    for (int slot = 0; slot < kConstructionMenuLength && IsRace(race); ++slot) {
      const FourCc code = GetConstructionEntryCode(race, list, slot);
      if (!code) break;
      if (CanBuildInMenuSlot(player_, code, techLevel, GetConstructionEntryDigit(race, list, slot)))
        menu[taken++] = code;
    }
  }
}

// Unused menu places hold empty codes, so an empty code would match them; ask about a real one.
bool StrategicAiPlayer::IsOnConstructionMenu(FourCc code) const {
  return std::ranges::count(constructionMenu1_, code) +
             std::ranges::count(constructionMenu2_, code) >
         0;
}

// Appends at the current count and does not reset it. The menus are made first because the
// constructible flag of each want depends on them.
void StrategicAiPlayer::InitBuildingWants() {
  InitConstructionMenus();
  const Race race = GetSideRace(player_);
  for (int n = 0; n < GetBuildingDependencyCount(); ++n) {
    const FourCc code = GetBuildingDependencyCode(n);
    if (GetBuildingDependencyKind(n) != race || !IsBuildingCode(code) || IsAiWallCode(code))
      continue;
    // A full list is logged once and the remaining entries are dropped, so the order of the
    // dependency entries decides which wants get in.
    if (buildingWantCount_ == kMaxBuildingWants) {
      LogWantLimit(player_, "building", code);
      break;
    }
    BuildingWant& want = buildingWants_[buildingWantCount_];
    // Also clears the marks for what needs or is made by this building; MarkWantDependencies sets
    // them later.
    want = BuildingWant{};
    want.code = code;
    want.index = static_cast<std::int16_t>(buildingWantCount_);
    want.inUse = true;
    // A levelled building counts as constructible even when no menu lists it.
    want.constructible = IsLevelledCode(code) || IsOnConstructionMenu(code);
    // The digit becomes an index into hallCodes_, so it is checked to be a digit and below the
    // number of levels first.
    if (IsKeep(code) && IsDigitLetter(code[3]) && CodeDigit(code) < kHallLevelCount) {
      hallCodes_[CodeDigit(code)] = code;
      if (CodeDigit(code) == 0) hall0Want_ = buildingWantCount_;
    }
    ++buildingWantCount_;
  }
}

void StrategicAiPlayer::InitUnitWants() {
  const Race race = GetSideRace(player_);
  for (int n = 0; n < GetBuildingDependencyCount(); ++n) {
    const FourCc code = GetBuildingDependencyCode(n);
    if (GetBuildingDependencyKind(n) != race || !IsArmyCode(code) || code[1] == 'C') continue;
    if (unitWantCount_ == kMaxUnitWants) {
      LogWantLimit(player_, "unit", code);
      break;
    }
    UnitWant& want = unitWants_[unitWantCount_];
    want = UnitWant{};
    want.code = code;
    want.index = static_cast<std::int16_t>(unitWantCount_);
    want.inUse = true;
    const ArmyType* type = GetArmyType(code);
    // When several types pass as workers, the last one in the dependency entries is kept.
    if (type != nullptr && IsWorkerType(*type)) {
      workerWant_ = unitWantCount_;
      workerCode_ = code;
    }
    ++unitWantCount_;
  }
}

void StrategicAiPlayer::InitResearchWants() {
  const Race race = GetSideRace(player_);
  for (int n = 0; n < GetBuildingDependencyCount(); ++n) {
    const FourCc code = GetBuildingDependencyCode(n);
    if (GetBuildingDependencyKind(n) != race || !IsResearchCode(code)) continue;
    if (researchWantCount_ == kMaxResearchWants) {
      LogWantLimit(player_, "research", code);
      break;
    }
    ResearchWant& want = researchWants_[researchWantCount_];
    want = ResearchWant{};
    want.code = code;
    want.index = static_cast<std::int16_t>(researchWantCount_);
    want.inUse = true;
    ++researchWantCount_;
  }
}

// The index is what the marks and ranked lists store. A code that is not wanted gives kNoWant,
// which must be tested for before it is used as an index.
int StrategicAiPlayer::FindUnitWantIndex(FourCc code) const {
  for (int i = 0; i < unitWantCount_; ++i) {
    if (unitWants_[i].inUse && unitWants_[i].code == code) return i;
  }
  return kNoWant;
}
int StrategicAiPlayer::FindBuildingWantIndex(FourCc code) const {
  for (int i = 0; i < buildingWantCount_; ++i) {
    if (buildingWants_[i].inUse && buildingWants_[i].code == code) return i;
  }
  return kNoWant;
}
int StrategicAiPlayer::FindResearchWantIndex(FourCc code) const {
  for (int i = 0; i < researchWantCount_; ++i) {
    if (researchWants_[i].inUse && researchWants_[i].code == code) return i;
  }
  return kNoWant;
}

const UnitWant* StrategicAiPlayer::FindUnitWant(FourCc code) const {
  const int i = FindUnitWantIndex(code);
  return i == kNoWant ? nullptr : &unitWants_[i];
}
const BuildingWant* StrategicAiPlayer::FindBuildingWant(FourCc code) const {
  const int i = FindBuildingWantIndex(code);
  return i == kNoWant ? nullptr : &buildingWants_[i];
}
const ResearchWant* StrategicAiPlayer::FindResearchWant(FourCc code) const {
  const int i = FindResearchWantIndex(code);
  return i == kNoWant ? nullptr : &researchWants_[i];
}

// The empty code is refused first, as it could otherwise match a hall level that was not filled
// in.
bool StrategicAiPlayer::IsHallCode(FourCc code) const {
  return code && std::ranges::count(hallCodes_, code) > 0;
}

// A building's higher levels make the unit too. From the producer's want this walks on while each
// entry is the next level of the one before: with levels at 4 and 5 and another building at 6, a
// producer at 4 marks 4 and 5 and stops at 6.
void StrategicAiPlayer::MarkProduces(int buildingWant, int unitWant) {
  FourCc previous;
  for (int b = buildingWant; b < buildingWantCount_ && buildingWants_[b].inUse; ++b) {
    const FourCc code = buildingWants_[b].code;
    if (b != buildingWant && code != NextLevelCode(previous)) break;
    buildingWants_[b].producesUnit[unitWant] = true;
    previous = code;
  }
}

// Every code that `code` needs, itself included, each added to `reached` once: a unit's producer
// and requirements, each level of a building up to its own with their requirements, and a
// research's requirements and producer. Data with a cycle in it must not send this round for ever,
// which visiting each code once prevents.
void StrategicAiPlayer::CollectNeeds(FourCc code, std::vector<FourCc>& reached) const {
  if (!code || std::ranges::count(reached, code) > 0) return;
  // Entered before its needs are followed, so that a code met again further down is already known.
  reached.push_back(code);
  const Race race = GetSideRace(player_);
  // Goes through CollectNeeds again for each requirement, so needs of needs are reached to any
  // depth.
  const auto requirements = [&](FourCc of) {
    for (const FourCc requirement : RaceRequirements(of, race)) {
      if (!requirement) break;
      CollectNeeds(requirement, reached);
    }
  };
  if (IsArmyCode(code)) {
    CollectNeeds(GetProducerBuilding(code, player_), reached);
    requirements(code);
  } else if (IsBuildingCode(code) && IsLevelledCode(code)) {
    // Down to level 0, since each lower level has to stand first: a code of level 2 visits 2, 1
    // and 0.
    for (int level = CodeDigit(code); level >= 0; --level) {
      const FourCc at = WithCodeLevel(code, level);
      // The code itself was entered above, so it is exempt from the test for known codes;
      // otherwise its own requirements would be skipped.
      if (at != code) {
        if (std::ranges::count(reached, at) > 0) continue;
        reached.push_back(at);
      }
      requirements(at);
    }
  } else if (IsBuildingCode(code)) {
    requirements(code);
  } else if (IsResearchCode(code)) {
    requirements(code);
    CollectNeeds(GetProducerBuilding(code, player_), reached);
  }
}

// `reached` may already hold codes from an earlier call for the same want. Those are marked again,
// which changes nothing, but their needs are not followed a second time.
void StrategicAiPlayer::MarkNeededByUnit(FourCc code, int unitWant, std::vector<FourCc>& reached) {
  CollectNeeds(code, reached);
  for (const FourCc need : reached) {
    if (const int b = FindBuildingWantIndex(need); b != kNoWant) {
      buildingWants_[b].neededByUnit[unitWant] = true;
    } else if (const int r = FindResearchWantIndex(need); r != kNoWant) {
      researchWants_[r].neededByUnit[unitWant] = true;
    }
  }
}

void StrategicAiPlayer::MarkNeededByResearch(FourCc code, int researchWant,
                                             std::vector<FourCc>& reached) {
  CollectNeeds(code, reached);
  for (const FourCc need : reached) {
    if (const int b = FindBuildingWantIndex(need); b != kNoWant) {
      buildingWants_[b].neededByResearch[researchWant] = true;
    } else if (const int r = FindResearchWantIndex(need); r != kNoWant) {
      researchWants_[r].neededByResearch[researchWant] = true;
    }
  }
}

void StrategicAiPlayer::MarkWantDependencies() {
  for (int i = 0; i < unitWantCount_; ++i) {
    const FourCc code = unitWants_[i].code;
    const FourCc producer = GetProducerBuilding(code, player_);
    const int b = producer ? FindBuildingWantIndex(producer) : kNoWant;
    if (b != kNoWant) MarkProduces(b, i);
    // Fresh for each want; codes left over from another unit would be marked as needed by this one
    // too.
    std::vector<FourCc> reached;
    MarkNeededByUnit(code, i, reached);
    if (producer) {
      MarkNeededByUnit(producer, i, reached);
      continue;
    }
    // For a unit without a producer the table stands in for the building that would have led to
    // its needs.
    for (const ChainNeed& chain : kUndeadChainNeeds) {
      if (chain.unit != code) continue;
      for (const FourCc need : chain.needs) MarkNeededByUnit(need, i, reached);
    }
  }
  // A research is among its own needs, so each one is also marked as needed by itself.
  for (int j = 0; j < researchWantCount_; ++j) {
    const FourCc code = researchWants_[j].code;
    std::vector<FourCc> reached;
    MarkNeededByResearch(code, j, reached);
    MarkNeededByResearch(GetProducerBuilding(code, player_), j, reached);
  }
}

void StrategicAiPlayer::InitBuildingValues() {
  const Race race = GetSideRace(player_);
  // Types past the size of the table get no values, and GetBuildingScore answers 0 for them.
  const int count = std::min(BuildingTypeCount(), kMaxAiBuildingTypes);
  for (int t = 0; t < count; ++t) {
    const FourCc code = GetBuildingTypeAt(t).code;
    auto& values = buildingValues_[t];
    values = {};
    if (code[0] == 'B' && code[1] == 'K' && code[2] == GetRaceLetter(race) &&
        IsDigitLetter(code[3])) {
      // A higher level is worth more: level 0 gives 2 and level 2 gives 4. Buildings with another
      // race's letter keep 0 here.
      values[0] = static_cast<std::int16_t>(CodeDigit(code) + 2);
    }
    // Column 1 stands for making units and column 2 for making anything else. Each is set to 3
    // once, however many things the building makes.
    for (int slot = 0; slot < kMenuSlotCount && IsRace(race); ++slot) {
      const FourCc made = GetProductionEntryCode(race, code, slot);
      if (!made) continue;
      (IsArmyCode(made) ? values[1] : values[2]) = 3;
    }
    if (IsWatchTower(code)) values[3] = 3;
    if (code[1] == 'R') values[4] = static_cast<std::int16_t>(CodeDigit(code) + 1);
    if (code[1] == 'T') values[4] = 5;
  }
}

// Takes the index of a building type, not of a want. A type or column out of range scores 0.
int StrategicAiPlayer::GetBuildingScore(int typeIndex, int column) const {
  if (typeIndex < 0 || typeIndex >= kMaxAiBuildingTypes || column < 0 ||
      column >= kBuildingScoreColumns)
    return 0;
  return buildingValues_[typeIndex][column];
}

void StrategicAiPlayer::CountOwnBuildings() {
  for (int b = 0; b < buildingWantCount_; ++b) buildingWants_[b].count = 0;
  for (const BuildingLogicObject& building : BuildingsOf(player_)) {
    // A building still under construction is not counted, so it does not serve as owned yet.
    if (building.IsDying() || building.construction.active) continue;
    const FourCc code = building.GetObjectCode();
    for (int b = 0; b < buildingWantCount_; ++b) {
      if (buildingWants_[b].code != code) continue;
      ++buildingWants_[b].count;
      // A higher level also stands for the levels below it, which come just before it.
      if (!IsLevelledCode(code)) continue;
      // One building of level 2 adds 1 to the wants of level 2, 1 and 0. The walk ends early where
      // the entry before is not the next lower level.
      for (int lower = b - 1, level = CodeDigit(code) - 1; lower >= 0 && level >= 0;
           --lower, --level) {
        if (buildingWants_[lower].code != WithCodeLevel(code, level)) break;
        ++buildingWants_[lower].count;
      }
    }
  }
  const Race race = GetSideRace(player_);
  for (int b = 0; b < buildingWantCount_; ++b) {
    BuildingWant& want = buildingWants_[b];
    // The lower level's count includes buildings already raised, so the surplus is what can still
    // be raised. With 2 at level 0, of which 1 stands at level 1, level 1 is open while nothing is
    // pending (2 > 1 + 0) and closed once one is pending (2 > 1 + 1 fails).
    const bool open = !IsLevelledCode(want.code) ||
                      (b > 0 && buildingWants_[b - 1].count > want.count + want.pending);
    want.available = GetAvailabilityRecord(want.code) != nullptr &&
                     MeetsRaceRequirements(player_, want.code, race) && open;
  }
}

void StrategicAiPlayer::CountOwnUnits() {
  for (int i = 0; i < unitWantCount_; ++i) unitWants_[i].count = 0;
  for (const UnitLogicObject& unit : UnitsOf(player_)) {
    if (unit.IsObjectStowed() || unit.IsDying()) continue;
    const int i = FindUnitWantIndex(unit.GetObjectCode());
    // The count stops at the largest value of a byte instead of wrapping round to 0.
    if (i != kNoWant && unitWants_[i].count < UINT8_MAX) ++unitWants_[i].count;
  }
  const Race race = GetSideRace(player_);
  for (int i = 0; i < unitWantCount_; ++i) {
    UnitWant& want = unitWants_[i];
    // Once made, the unique unit is not offered again while the flag is set, even if the unit
    // itself is no longer there.
    if (IsUniqueUnitCode(want.code) && uniqueUnitMade_) {
      want.available = false;
    } else {
      const FourCc producer = GetProducerBuilding(want.code, player_);
      want.available = GetAvailabilityRecord(want.code) != nullptr &&
                       MeetsRaceRequirements(player_, want.code, race) &&
                       (!producer || MeetsRequirement(player_, producer));
    }
    // Withdrawn together with availability. A want that is available keeps the interval it had.
    if (!want.available) want.interval = -1;
  }
}

// Done and available are separate answers: a finished research can still show as available, so a
// reader has to look at both.
void StrategicAiPlayer::UpdateResearchAvailability() {
  const Race race = GetSideRace(player_);
  for (int j = 0; j < researchWantCount_; ++j) {
    ResearchWant& want = researchWants_[j];
    want.done = MeetsRequirement(player_, want.code);
    const FourCc producer = GetProducerBuilding(want.code, player_);
    want.available = GetAvailabilityRecord(want.code) != nullptr &&
                     MeetsRaceRequirements(player_, want.code, race) &&
                     (!producer || MeetsRequirement(player_, producer));
  }
}

// The weight is looked up by want index, so it depends on the order in which InitUnitWants filled
// the list. Without a personality the weights stay as they are.
void StrategicAiPlayer::LoadUnitWantWeights() {
  const AiPersonality* personality = GetPersonality();
  if (personality == nullptr) return;
  for (int i = 0; i < unitWantCount_; ++i) {
    unitWants_[i].weight = static_cast<std::int16_t>(PersonalityUnitWeight(*personality, i));
  }
}

void StrategicAiPlayer::LoadResearchWantWeights() {
  const AiPersonality* personality = GetPersonality();
  if (personality == nullptr) return;
  for (int j = 0; j < researchWantCount_; ++j) {
    researchWants_[j].weight =
        static_cast<std::int16_t>(PersonalityResearchWeight(*personality, j));
  }
}

void StrategicAiPlayer::OrderUnitWants() {
  // How much must be built or researched first: the worker comes first of all.
  std::array<int, kMaxUnitWants> effort{};
  for (int i = 0; i < unitWantCount_; ++i) {
    if (i == workerWant_) {
      effort[i] = 1;
      continue;
    }
    int sum = 0;
    // One needed building that cannot be constructed makes the unit unreachable, which -1 records,
    // and both loops stop there. Otherwise a unit that needs two hall levels, one other building
    // and one research gets 10 + 10 + 1 + 1 = 22.
    for (int b = 0; b < buildingWantCount_ && sum != -1; ++b) {
      if (!buildingWants_[b].neededByUnit[i]) continue;
      sum = buildingWants_[b].constructible
                ? sum + (IsHallCode(buildingWants_[b].code) ? kHallEffort : 1)
                : -1;
    }
    for (int j = 0; j < researchWantCount_ && sum != -1; ++j) {
      if (researchWants_[j].neededByUnit[i]) ++sum;
    }
    effort[i] = sum;
  }
  // Unused places stay -1, which marks the end of the list.
  unitEffortOrder_.fill(-1);
  int placed = 0;
  if (workerWant_ != kNoWant) unitEffortOrder_[placed++] = static_cast<std::int16_t>(workerWant_);
  std::vector<int> others;
  for (int i = 0; i < unitWantCount_; ++i) {
    if (i != workerWant_ && effort[i] != -1) others.push_back(i);
  }
  // Stable, so units of equal effort keep the order of the want list.
  std::ranges::stable_sort(others, {}, [&](int i) { return effort[i]; });
  for (const int i : others) unitEffortOrder_[placed++] = static_cast<std::int16_t>(i);

  std::array<int, kMaxResearchWants> researchEffort{};
  // Unlike for units, a building that cannot be constructed does not rule a research out here; it
  // just adds its effort.
  for (int j = 0; j < researchWantCount_; ++j) {
    for (int b = 0; b < buildingWantCount_; ++b) {
      if (buildingWants_[b].neededByResearch[j])
        researchEffort[j] += IsHallCode(buildingWants_[b].code) ? kHallEffort : 1;
    }
    // The research's mark on itself adds 1 to every total alike and so does not change the order.
    for (int k = 0; k < researchWantCount_; ++k) {
      if (researchWants_[k].neededByResearch[j]) ++researchEffort[j];
    }
  }
  std::vector<int> research(researchWantCount_);
  for (int j = 0; j < researchWantCount_; ++j) research[j] = j;
  std::ranges::stable_sort(research, {}, [&](int j) { return researchEffort[j]; });
  researchOrder_.fill(-1);
  for (std::size_t n = 0; n < research.size(); ++n)
    researchOrder_[n] = static_cast<std::int16_t>(research[n]);

  // By weight, the easier first among equals.
  unitOrder_.fill(-1);
  std::array<bool, kMaxUnitWants> taken{};
  int ordered = 0;
  for (;;) {
    int best = kNoWant;
    for (int n = 0; n < placed; ++n) {
      const int i = unitEffortOrder_[n];
      // A weight of -1 keeps a unit out of this list, though it stays in the effort order.
      if (taken[i] || unitWants_[i].weight == -1) continue;
      // Strictly greater, so the one with less effort wins a tie: weights 30, 50 and 50 in effort
      // order come out as second, third, first.
      if (best == kNoWant || unitWants_[i].weight > unitWants_[best].weight) best = i;
    }
    if (best == kNoWant) break;
    taken[best] = true;
    unitOrder_[ordered++] = static_cast<std::int16_t>(best);
  }

  // A personality without wants of its own stirs the weights a little, the first want aside.
  const AiPersonality* personality = GetPersonality();
  if (personality == nullptr || PersonalityGivesWants(*personality) || ordered < 2) return;
  const int n = ordered;
  // The personality's roll sets how many may change: a roll of 50 with 9 ordered units gives 50 *
  // 8 / 100 = 4. The result is at least 1, so that the die below has a side.
  const int c = std::max(1, personalityRoll_ * (n - 1) / 100);
  // Capped at n - 1 because the loop below draws distinct places from 1 to n - 1; asking for more
  // would leave it rolling for ever.
  const int k = std::min(RollDice(1, c, -1), n - 1);
  std::array<bool, kMaxUnitWants> drawn{};
  for (int shifted = 0; shifted < k; ++shifted) {
    int p = 0;
    do {
      p = RollDice(1, n - 1, 0);
    } while (drawn[p]);
    drawn[p] = true;
    UnitWant& want = unitWants_[unitOrder_[p]];
    // A roll of 1 to 80 less 40 shifts the weight by -39 to +40. The order built above is not
    // sorted again, so this call changes the weights alone.
    want.weight = static_cast<std::int16_t>(want.weight + RollDice(1, 80, -40));
  }
}

// Relies on the availability that CountOwnBuildings worked out last. Codes for which IsAiWallCode
// holds do not appear, since InitBuildingWants leaves them out.
std::vector<FourCc> StrategicAiPlayer::TowerAndWallCodes() const {
  std::vector<FourCc> codes;
  for (int b = 0; b < buildingWantCount_; ++b) {
    if (buildingWants_[b].code[1] == 'W' && buildingWants_[b].available)
      codes.push_back(buildingWants_[b].code);
  }
  return codes;
}

FourCc StrategicAiPlayer::RandomTowerOrWall() const {
  const std::vector<FourCc> codes = TowerAndWallCodes();
  // Must come before the clamp, which has no valid range when the upper bound is 0.
  if (codes.empty()) return {};
  // The roll counts from 1 and the vector from 0, hence the -1. The clamp keeps the index inside
  // the vector whatever is rolled.
  return codes[std::clamp(RollDice(1, static_cast<int>(codes.size()), 0), 1,
                          static_cast<int>(codes.size())) -
               1];
}

}  // namespace kv
