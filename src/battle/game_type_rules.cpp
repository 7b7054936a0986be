// How each game type is won, and what it puts on the map.
#include <algorithm>
#include <array>

#include "battle/battle_rules.h"
#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/score_boxes.h"
#include "battleview/map_view.h"
#include "core/text/game_text.h"
#include "data/fresh_records.h"
#include "data/placement.h"
#include "data/quests/quests.h"
#include "data/types/type_tables.h"
#include "data/unit_record.h"
#include "net/authority.h"
#include "net/creation.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "world/buildings/building_record.h"
#include "world/paths/placement.h"

namespace kv {
namespace {

// Turns the battle's game type into trigger records and objects on the map. SetUpGameTypeRules
// resets the side quests, looks the type up in a table and, if it finds a row, appends a trigger
// with that row's condition, along with any countdown or score boxes. The standard type instead
// rewrites the first trigger, capture the flag also places flags, and the titans type gives units
// to sides. The battle options and side slots are read throughout, so both must be settled
// beforehand.
constexpr TextId kFlagName{185};
constexpr FourCc kFlagBuilding = "BMFL"_cc;

constexpr int kGracePeriod = 5 * 60;  // Before which nobody can lose for lack of something.
constexpr int kContestLength = 30 * 60;
constexpr int kMerchantsGoal = 2500;

struct VictoryRule {
  GameType type;
  TriggerConditionKind condition;
  int seconds = 0;  // Counted down on the screen, after which the rule applies.
  bool keepsScore = false;
  int goal = 0;
};

using enum TriggerConditionKind;
constexpr std::array<VictoryRule, 9> kVictoryRules{{
    {GameType::kRazeBuildings, kDestroyBuildings, kGracePeriod},
    {GameType::kKillArmies, kDestroyUnits, kGracePeriod},
    {GameType::kAssassins, kKillHeroes},
    {GameType::kRazefest, kMostRazed, kContestLength, true},
    {GameType::kSlugfest, kMostKills, kContestLength, true},
    {GameType::kFortress, kDestroyKeeps, kGracePeriod},
    {GameType::kKingOfTheCastle, kUpgradeKeep, 0, true},
    {GameType::kMerchants, kAmassResources, 0, true, kMerchantsGoal},
    {GameType::kCaptureTheFlag, kHoldNamedSites, 0, true},
}};

constexpr PerRace<FourCc> kTitans{{"ATHX"_cc, "ATDX"_cc, "ATUX"_cc, "ATBX"_cc, "ATMX"_cc, "ATOX"_cc,
                                   "ATEX"_cc, "ATWX"_cc, "ATKX"_cc, "ATFX"_cc, "ATAX"_cc, "ATVX"_cc,
                                   "ATPX"_cc, "ATLX"_cc, "ATRX"_cc, "ATGX"_cc}};

TriggerRecord MakeVictoryTrigger(TriggerCondition condition) {
  return {.condition = condition, .fireCount = 1, .fireLimit = 1, .inUse = true};
}

// The first trigger is kept for this, whatever a scenario has put there.
void RestoreConquestRule() {
  TriggerTable& table = TheTriggerTable();
  // Read before the record is overwritten: the flag is the one thing that survives from the
  // scenario's own first trigger.
  const bool waits = table.records.front().waitsForCondition;
  table.records.front() = MakeVictoryTrigger(InitTriggerRecordHead());
  table.records.front().waitsForCondition = waits;
  // An empty table grows to one record so that the rule counts, while a scenario with five
  // triggers keeps its five.
  table.count = std::max(table.count, 1);
}

void AddVictoryRule(const VictoryRule& rule) {
  // Razefest sets a limit of 30 * 60 = 1800 seconds; a row with zero, such as the assassins',
  // leaves the limit alone.
  if (rule.seconds > 0) SetBattleTimeLimit(rule.seconds);
  if (rule.keepsScore) ShowScoreBoxes(true);

  TriggerTable& table = TheTriggerTable();
  if (table.count >= kMaxTriggers) return;
  TriggerRecord& trigger = table.records[table.count++];
  trigger = MakeVictoryTrigger({.kind = rule.condition, .value = rule.goal});
  trigger.eventCode = TriggerRecord::kGameTypeEvent;
  trigger.time = rule.seconds;
}

void GiveTitan(PlayerId side) {
  const FourCc code = kTitans[GetSideRace(side)];
  const ArmyType* type = GetArmyType(code);
  // Without the type in the loaded tables the side gets nothing, and is not marked as having been
  // given one.
  if (!type) return;
  EditBattle().standings[side].givenTitan = true;
  if (const auto spot =
          FindFreeMapSpot(GetSideSlot(side).start, type->movement, type->footprint.width)) {
    RequestCreateUnit(code, TileToWorldPixelCentre(*spot), InitUnitFromType(side, code));
  }
}

// The victory rule knows the flags by their names.
void PlaceFlag(PlayerId side, int number) {
  BuildingRecord flag = InitStructureFromType(side, kFlagBuilding);
  flag.name = FormatGameString(kFlagName, number);
  if (const auto spot = FindFreeCellNear(GetSideSlot(side).start)) {
    RequestCreateBuilding(kFlagBuilding, TileToWorldPixelCentre(*spot), flag, {.keepStats = true});
  }
}

void PlaceFlags() {
  // Counted on every machine, though only the host creates the buildings, so flagCount is the same
  // for all. Sides 1, 3 and 4 get flags numbered 1, 2 and 3, and the count is 3.
  int count = 0;
  for (const PlayerId side : GetPresentSides()) {
    ++count;
    if (IsSessionHost()) PlaceFlag(side, count);
  }
  EditBattle().flagCount = count;
}

}  // namespace

void SetUpGameTypeRules() {
  ResetSideQuests();
  const GameType type = GetBattleOptions().gameType;
  const auto rule = std::ranges::find(kVictoryRules, type, &VictoryRule::type);
  // The standard and titans types have no row, so nothing is appended for them here.
  if (rule != kVictoryRules.end()) AddVictoryRule(*rule);

  if (type == GameType::kStandard) RestoreConquestRule();
  if (type == GameType::kCaptureTheFlag) PlaceFlags();
  if (type == GameType::kTitans) {
    for (const PlayerId side : GetPresentSides()) {
      // Each machine serves only the sides it runs, so that a side in a network game is not given
      // a titan by several machines.
      if (IsPlayerRunHere(side)) GiveTitan(side);
    }
  }
}

}  // namespace kv
