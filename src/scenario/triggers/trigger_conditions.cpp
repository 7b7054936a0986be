// When a trigger fires: the table of condition kinds, the timed pass and the command buttons.

#include <array>

#include "battle/battle_state.h"
#include "core/game_mode.h"
#include "net/messages/sides.h"
#include "net/send.h"
#include "scenario/triggers/trigger_check.h"
#include "scenario/triggers/trigger_kind_table.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "scenario/victory.h"
#include "sprites/objects/map_object.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

using enum TriggerConditionKind;

using ConditionRow = TriggerKindRow<TriggerConditionKind, void (*)(TriggerCheck& check)>;
// Decides when triggers fire and hands each firing to RunTriggerActions. EvaluateTriggerConditions
// tests one trigger for one side, with the map object behind the event if there is one, and calls
// the rule for its kind. TimedTriggerPass does this for the marked kinds and also fires triggers
// whose time has come, while FireCommandTriggers answers the command buttons. All three go by the
// same table, done marks and flags. Actions may end the battle, so the timed pass asks about that
// after the triggers it has tried.
constexpr bool kTimed = true;  // Looked at by the timed pass.

constexpr std::array<ConditionRow, 29> kConditionRows{{
    {kUnitEntersArea, UnitEntersArea},
    {kHeroEntersArea, HeroEntersArea},
    {kBuildingCount, BuildingCount},
    {kArmyCount, ArmyCount},
    {kArmyKillsOfType, ArmyKillsOfType},
    {kKillsOfSide, KillsOfSide},
    {kRazedOfType, RazedOfType},
    {kRazedOfSide, RazedOfSide},
    {kConquest, Conquest},
    {kDestroyBuildings, DestroyBuildings},
    {kDestroyUnits, DestroyUnits},
    {kKillHeroes, KillHeroes},
    {kMostRazed, MostRazed},
    {kMostKills, MostKills},
    {kDestroyKeeps, DestroyKeeps},
    {kUpgradeKeep, UpgradeKeep},
    {kAmassResources, AmassResources},
    {kNamedMustSurvive, NamedMustSurvive, kTimed},
    {kUnitsSelected, UnitsSelected, kTimed},
    {kBuildingSelected, BuildingSelected, kTimed},
    {kSelectedUnitBusy, SelectedUnitBusy, kTimed},
    {kConversionCount, ConversionCount},
    {kResearchCount, ResearchCount, kTimed},
    {kResourceStock, ResourceStock, kTimed},
    {kHoldNamedSites, HoldNamedSites},
    {kNamedUnitEntersArea, NamedUnitEntersArea},
    {kSideOut, SideOut, kTimed},
    {kScoreReached, ScoreReached, kTimed},
    {kHeroDead, HeroDead, kTimed},
}};

// The command button kind has no row, so EvaluateTriggerConditions does nothing for it;
// FireCommandTriggers handles that kind.
constexpr TriggerKindIndex<ConditionRow, 36> kConditionsByKind(kConditionRows);

const ConditionRow* FindConditionRow(TriggerConditionKind kind) {
  return kConditionsByKind.Find(kind);
}

bool HasFlags(std::uint16_t flags, std::uint16_t required) {
  // All required bits must be set: flags 5 meet a requirement of 4 but not one of 6, and a
  // requirement of 0 is always met.
  return (flags & required) == required;
}

void SendLocalResult() {
  if (HasLocalSideWon()) {
    SendGameMessage(SideEndMessage{.side = GetLocalPlayer(), .won = true});
  } else if (HasLocalSideLost()) {
    SendGameMessage(SideEndMessage{.side = GetLocalPlayer(), .won = false});
  }
}

}  // namespace

// The actions run before this returns, so a rule that goes on after Fire works with what they left
// behind.
void TriggerCheck::Fire() const { manager.RunTriggerActions(side, index); }

void TriggerManager::EvaluateTriggerConditions(PlayerId side, int trigger,
                                               const MapObjectBase* object) {
  if (object) {
    const auto* unit = ObjectAs<UnitLogicObject>(object->logic);
    // Critters set off nothing, whatever the condition.
    if (unit && IsCritterUnit(*unit)) return;
  }
  if (!active_) return;
  // Multiplayer goes on testing conditions after the battle is decided; the other modes stop.
  if (GetGameMode() != GameMode::kMultiplayer && IsBattleDecided()) return;
  TriggerTable& table = TheTriggerTable();
  if (trigger < 0 || trigger >= table.count) return;
  TriggerRecord& record = table.records[trigger];
  if (record.done || !HasFlags(flags_, record.condition.requiredFlags)) return;
  const PlayerId listening = record.condition.listeningSide;
  if (listening != TriggerCondition::kAnySide && listening != side) return;
  const ConditionRow* row = FindConditionRow(record.condition.kind);
  if (!row) return;
  TriggerCheck check{*this, trigger, record, side, object};
  row->rule(check);
}

void TriggerManager::TimedTriggerPass(PlayerId side) {
  if (!active_) return;
  TriggerTable& table = TheTriggerTable();
  const bool standardRules = TheBattle().header.standardVictoryRules;
  if (standardRules) {
    // Trigger 0 is set apart for the standard rules, and the loop below starts at 1. The old
    // result is cleared first, so that only what this test finds can cut the pass short.
    ClearLocalSideResult();
    EvaluateTriggerConditions(side, 0);
    if (HasBattleEnded()) return;
    if (HasLocalSideWon() || HasLocalSideLost()) {
      SendLocalResult();
      return;
    }
  }
  for (int i = 1; i < table.count; ++i) {
    TriggerRecord& record = table.records[i];
    const ConditionRow* row = FindConditionRow(record.condition.kind);
    // Comes before the marked test, so under standard rules a game type event is tested even if
    // its kind is not a timed one.
    if (record.eventCode == TriggerRecord::kGameTypeEvent && standardRules) {
      EvaluateTriggerConditions(side, i);
      if (HasBattleEnded()) return;
      SendLocalResult();
    } else if (row && row->marked) {
      EvaluateTriggerConditions(side, i);
      if (HasBattleEnded()) return;
      if (record.condition.kind == kNamedMustSurvive && HasLocalSideLost()) {
        SendGameMessage(SideEndMessage{.side = GetLocalPlayer(), .won = false});
        return;
      }
    } else if (!record.done && !record.waitsForCondition && record.time <= elapsedSeconds_ &&
               HasFlags(flags_, record.condition.requiredFlags)) {
      RunTriggerActions(side, i);
      if (HasBattleEnded()) return;
      // A limit of 0 repeats without end.
      if (record.fireLimit > record.fireCount || record.fireLimit == 0) {
        // The new time lies after the present second even for a value of 0, so the trigger does
        // not fire again for the next side in the same step. Fired at second 60 with a value of
        // 30, it is due again at 91.
        record.time = elapsedSeconds_ + record.condition.value + 1;
        record.done = false;
      } else {
        record.done = true;
      }
    }
  }
}

void TriggerManager::FireCommandTriggers(int key) {
  TriggerTable& table = TheTriggerTable();
  for (int i = 1; i < table.count; ++i) {
    const TriggerRecord& record = table.records[i];
    if (record.condition.kind != kCommandButton || record.done ||
        !HasFlags(flags_, record.condition.requiredFlags)) {
      continue;
    }
    // Only the first open command trigger in the table is asked. If it waits for key 4 and key 7
    // comes, nothing fires, even when a later trigger waits for 7.
    if (record.condition.parameter == key) RunTriggerActions(GetLocalPlayer(), i);
    return;
  }
}

}  // namespace kv
