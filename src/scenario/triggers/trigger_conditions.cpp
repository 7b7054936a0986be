// When a trigger fires: the condition kinds, the timed pass and the command buttons.

#include <array>
#include <numeric>
#include <optional>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "core/game_mode.h"
#include "core/text/game_text.h"
#include "data/research/research.h"
#include "data/types/army_type.h"
#include "data/types/building_table.h"
#include "data/types/type_tables.h"
#include "net/messages/sides.h"
#include "net/messages/triggers.h"
#include "net/send.h"
#include "scenario/statistics.h"
#include "scenario/triggers/trigger_kind_table.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "scenario/victory.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/objects/object_manager.h"
#include "world/orders/group_orders.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

using enum TriggerConditionKind;

constexpr int kOvertimeSeconds = 300;
constexpr int kSiteCount = 6;
constexpr int kFirstSiteName = 288;
constexpr std::size_t kSiteNameLength = 79;
constexpr int kTopKeepLevel = 4;
constexpr int kRisingKillCount = 10;  // A KillsOfSide trigger with this extra waits for one more.

// One examination of one record for one side.
struct Check {
  TriggerManager& manager;
  int index;
  TriggerRecord& record;
  PlayerId side;
  const MapObjectBase* object;

  int Value() const { return record.condition.value; }
  int Parameter() const { return record.condition.parameter; }
  bool AnyType() const { return Parameter() == TriggerCondition::kAny; }
  FourCc Code() const { return record.condition.ParameterCode(); }
  void Fire() const { manager.RunTriggerActions(side, index); }
};

void ReportResult(PlayerId side, bool won) {
  if (IsLocalPlayer(side)) {
    ReportLocalSideResult(won);
  } else {
    SendGameMessage(SideEndMessage{.side = side, .won = won});
  }
}

const UnitLogicObject* ReportedUnit(const Check& check) {
  return check.object ? ObjectAs<UnitLogicObject>(check.object->logic) : nullptr;
}

std::optional<int> CountedArmyType(FourCc code) {
  const std::optional<int> index = FindArmyTypeIndex(code);
  if (!index || *index >= kCountedArmyTypes) return std::nullopt;
  return index;
}

std::optional<int> CountedBuildingType(FourCc code) {
  const std::optional<int> index = FindBuildingTypeIndex(code);
  if (!index || *index >= kCountedBuildingTypes) return std::nullopt;
  return index;
}

// Kinds 3 and 4: a counter that equals the value fires, and is used up.
template <std::size_t N>
void CountAndClear(const Check& check, std::array<std::int16_t, N>& counters,
                   std::optional<int> type, bool keep) {
  if (check.AnyType()) {
    if (std::accumulate(counters.begin(), counters.end(), 0) != check.Value()) return;
    if (!keep) counters.fill(0);
  } else {
    if (!type || counters[*type] != check.Value()) return;
    if (!keep) counters[*type] = 0;
  }
  check.Fire();
}

void BuildingCount(Check& check) {
  CountAndClear(check, EditSideStatistics(check.side).buildings.currentByType,
                CountedBuildingType(check.Code()), false);
}

void ArmyCount(Check& check) {
  CountAndClear(check, EditSideStatistics(check.side).armies.currentByType,
                CountedArmyType(check.Code()), GetGameMode() == GameMode::kTutorial);
}

void FireWhenEqual(const Check& check, int count) {
  if (count == check.Value()) check.Fire();
}

void ArmyKillsOfType(Check& check) {
  if (const auto type = CountedArmyType(check.Code())) {
    FireWhenEqual(check, GetSideStatistics(check.side).armies.destroyedByType[*type]);
  }
}

void RazedOfType(Check& check) {
  if (const auto type = CountedBuildingType(check.Code())) {
    FireWhenEqual(check, GetSideStatistics(check.side).buildings.destroyedByType[*type]);
  }
}

void KillsOfSide(Check& check) {
  if (!IsPlayer(check.Parameter())) return;
  const auto& victims = GetSideStatistics(check.side).armies.destroyedBySide;
  if (victims[check.Parameter()].total != check.Value()) return;
  check.Fire();
  if (check.record.condition.extra == kRisingKillCount) ++check.record.condition.value;
}

void RazedOfSide(Check& check) {
  if (!IsPlayer(check.Parameter())) return;
  FireWhenEqual(check,
                GetSideStatistics(check.side).buildings.destroyedBySide[check.Parameter()].total);
}

// The survival test: what keeps a side in the battle. A hero keeps it there wherever it stands,
// stowed or not, but only while it lives: its body lies on the field for half a minute, and the
// side it led is beaten when it falls.
bool IsActiveForceOf(const LogicObjectBase& object, PlayerId side) {
  if (const auto* unit = ObjectAs<UnitLogicObject>(&object)) {
    if (unit->IsHero()) return unit->IsObjectAlive() && !unit->IsDying();
    return unit->IsObjectAlive() && !unit->IsDying() && unit->GetObjectOwner() != kNeutralPlayer &&
           AreAllied(unit->GetObjectOwner(), side) && !unit->IsObjectStowed();
  }
  if (const auto* building = ObjectAs<BuildingLogicObject>(&object)) {
    return GetBuildingTargetRaceFlag(building->typeIndex, side);
  }
  return false;
}

struct Elimination {
  bool (*qualifies)(const LogicObjectBase& object, PlayerId of, bool own);
  bool decidesLocalBattle;
};

bool SideHas(PlayerId side, const Elimination& rule, bool own) {
  for (const LogicObjectBase& object : ObjectsOf(side)) {
    if (rule.qualifies(object, side, own)) return true;
  }
  return false;
}

bool HasLivingHero(PlayerId side) {
  const UnitLogicObject* hero = GetHeroUnit(side);
  return hero && hero->IsObjectAlive();
}

void RunElimination(const Check& check, const Elimination& rule) {
  bool allWon = true;
  for (PlayerId other = 0; other < kSideCount; ++other) {
    if (!IsSideInPlay(other)) continue;
    if (other == check.side) {
      if (SideHas(other, rule, true)) continue;
      allWon = false;
      ReportResult(check.side, false);
      if (rule.decidesLocalBattle && IsLocalPlayer(check.side)) SetBattleDecided(true);
      break;
    }
    if (SideHas(other, rule, false) && !AreAllied(check.side, other)) allWon = false;
  }
  if (allWon) ReportResult(check.side, true);
}

// The timed victory rules wait for their time, and for a countdown to run out.
bool IsGuarded(const Check& check) {
  return check.manager.GetElapsedTriggerSeconds() < check.record.time ||
         (HasMapView() && TheMapView().IsCountdownRunning());
}

void Conquest(Check& check) {
  RunElimination(check, {[](const LogicObjectBase& object, PlayerId of, bool) {
                           return IsActiveForceOf(object, of);
                         },
                         true});
}

void DestroyBuildings(Check& check) {
  if (IsGuarded(check)) return;
  RunElimination(check, {[](const LogicObjectBase& object, PlayerId, bool own) {
                           const auto* building = ObjectAs<BuildingLogicObject>(&object);
                           return building && (!own || !BuildingCanAttack(*building));
                         },
                         false});
}

void DestroyUnits(Check& check) {
  if (IsGuarded(check)) return;
  RunElimination(check, {[](const LogicObjectBase& object, PlayerId, bool own) {
                           const auto* unit = ObjectAs<UnitLogicObject>(&object);
                           return unit && (!own || unit->IsObjectAlive());
                         },
                         false});
}

void KillHeroes(Check& check) {
  RunElimination(check, {[](const LogicObjectBase& object, PlayerId of, bool) {
                           return GetHeroUnit(of) == &object && HasLivingHero(of);
                         },
                         false});
}

void DestroyKeeps(Check& check) {
  if (IsGuarded(check)) return;
  RunElimination(check, {[](const LogicObjectBase& object, PlayerId, bool) {
                           const auto* building = ObjectAs<BuildingLogicObject>(&object);
                           return building && IsKeepBuilding(*building);
                         },
                         false});
}

// The side with the highest total wins; a tie plays on for five more minutes.
void RunLeaderRule(const Check& check, int (*total)(PlayerId side)) {
  if (IsGuarded(check)) return;
  std::optional<PlayerId> best;
  int bestTotal = -1;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (!IsSideOut(side) && total(side) > bestTotal) {
      best = side;
      bestTotal = total(side);
    }
  }
  if (best) {
    for (PlayerId side = 0; side < kPlayerCount; ++side) {
      if (side != *best && !IsSideOut(side) && total(side) == bestTotal) {
        SendGameMessage(OvertimeMessage{.seconds = kOvertimeSeconds, .trigger = check.index});
        return;
      }
    }
  }
  ReportResult(check.side, best == check.side);
}

void MostRazed(Check& check) {
  RunLeaderRule(check,
                [](PlayerId side) -> int { return GetSideStatistics(side).buildings.destroyed; });
}

void MostKills(Check& check) {
  RunLeaderRule(check,
                [](PlayerId side) -> int { return GetSideStatistics(side).armies.destroyed; });
}

void DecideByFirst(const Check& check, PlayerId winner) {
  ReportResult(check.side, winner == check.side);
}

void UpgradeKeep(Check& check) {
  for (PlayerId side = 0; side < kSideCount; ++side) {
    for (const BuildingLogicObject& building : BuildingsOf(side)) {
      if (IsKeepBuilding(building) && GetBuildingDigitA(building.typeIndex) == kTopKeepLevel) {
        DecideByFirst(check, building.GetObjectOwner());
        return;
      }
    }
  }
}

bool HasAtLeast(const ResourceAmounts& stock, int amount) {
  return stock.gold >= amount && stock.metal >= amount && stock.crystal >= amount &&
         stock.stone >= amount;
}

void AmassResources(Check& check) {
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (HasAtLeast(GetSideSlot(side).stock, check.Value())) {
      DecideByFirst(check, side);
      return;
    }
  }
}

void NamedMustSurvive(Check& check) {
  if (!IsSideInPlay(check.side)) return;
  const std::string_view name = check.record.actions[0].name;
  for (const LogicObjectBase& object : ObjectsOf(check.side)) {
    if (const auto* unit = ObjectAs<UnitLogicObject>(&object)) {
      if (unit->record.name.IsEmpty() || unit->GetObjectOwner() != check.side ||
          unit->record.name.View() != name) {
        continue;
      }
      if (!unit->IsObjectAlive()) ReportResult(check.side, false);
      return;
    }
    if (const auto* building = ObjectAs<BuildingLogicObject>(&object)) {
      if (!building->record.name.IsEmpty() && building->record.name.View() == name) return;
    }
  }
  ReportResult(check.side, false);
}

bool IsOfType(const LogicObjectBase& object, const Check& check) {
  return check.AnyType() || object.GetObjectCode() == check.Code();
}

void UnitsSelected(Check& check) {
  const LogicObjectBase* first = TheObjectManager().GetSelectionHead();
  if (!ObjectAs<UnitLogicObject>(first) || !IsOfType(*first, check)) return;
  int selected = 0;
  for ([[maybe_unused]] const LogicObjectBase& object : SelectedObjects()) ++selected;
  if ((check.Value() == 1 && selected == 1) || (check.Value() > 1 && selected >= check.Value())) {
    check.Fire();
  }
}

void BuildingSelected(Check& check) {
  const LogicObjectBase* first = TheObjectManager().GetSelectionHead();
  if (ObjectAs<BuildingLogicObject>(first) && IsOfType(*first, check)) check.Fire();
}

void SelectedUnitBusy(Check& check) {
  const auto* unit = ObjectAs<UnitLogicObject>(TheObjectManager().GetSelectionHead());
  if (!unit || GetUnitConversionPercent(*unit) == 0) return;
  if (check.AnyType() || IsTypeInGroupOrders(check.Code())) check.Fire();
}

void FireWhenAtLeast(const Check& check, int count) {
  if (count >= check.Value()) check.Fire();
}

void ConversionCount(Check& check) {
  FireWhenAtLeast(check, GetSideStatistics(check.side).conversions);
}

void ResearchCount(Check& check) { FireWhenAtLeast(check, GetPlayerResearchCount(check.side)); }

void ResourceStock(Check& check) {
  const ResourceAmounts& stock = GetSideSlot(check.side).stock;
  if (check.AnyType()) {
    if (HasAtLeast(stock, check.Value())) check.Fire();
  } else if (check.Parameter() >= 0 && check.Parameter() < kResourceCount) {
    FireWhenAtLeast(check, stock[static_cast<Resource>(check.Parameter())]);
  }
}

// Each side, with its allies, must hold a building of every flag's name.
void HoldNamedSites(Check&) {
  const int sites = std::min(TheBattle().flagCount, kSiteCount);
  std::array<std::string, kSiteCount> names;
  for (int j = 0; j < sites; ++j)
    names[j] = GetGameString(TextId{kFirstSiteName + j}, kSiteNameLength);

  std::optional<PlayerId> winner;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (!IsSidePresent(side)) continue;
    bool holdsAll = true;
    for (int j = 0; j < sites && holdsAll; ++j) {
      bool held = false;
      for (PlayerId owner = 0; owner < kSideCount && !held; ++owner) {
        if (!IsSidePresent(owner)) continue;
        for (const BuildingLogicObject& building : BuildingsOf(owner)) {
          if (building.record.name.View() == names[j] &&
              AreAllied(building.GetObjectOwner(), side)) {
            held = true;
            break;
          }
        }
      }
      holdsAll = held;
    }
    if (!holdsAll) continue;
    if (IsLocalPlayer(side)) {
      winner = side;
      break;
    }
    if (!winner) winner = side;
  }
  if (!winner) return;
  if (IsLocalPlayer(*winner)) ReportLocalSideResult(true);
  SendGameMessage(SideEndMessage{.side = *winner, .won = true});
}

void UnitEntersArea(Check& check) {
  const UnitLogicObject* unit = ReportedUnit(check);
  if (unit && (check.AnyType() || unit->GetObjectCode() == check.Code())) check.Fire();
}

void HeroEntersArea(Check& check) {
  const UnitLogicObject* unit = ReportedUnit(check);
  if (unit && unit->IsHero()) check.Fire();
}

void NamedUnitEntersArea(Check& check) {
  const UnitLogicObject* unit = ReportedUnit(check);
  const std::string_view name = check.record.actions[3].name;
  if (unit && !unit->record.name.IsEmpty() && unit->record.name.View() == name) check.Fire();
}

void SideOut(Check& check) {
  if (IsSidePresent(check.Parameter()) && IsSideOut(check.Parameter())) check.Fire();
}

void ScoreReached(Check& check) {
  if (!IsSidePresent(check.Parameter()) || !HasMapView()) return;
  const SideScore& score = TheMapView().GetSideScore(check.Parameter());
  if (score.shown && score.score >= check.Value()) check.Fire();
}

void HeroDead(Check& check) {
  if (!IsSidePresent(check.Parameter())) return;
  const UnitLogicObject* hero = GetHeroUnit(check.Parameter());
  if (!hero || hero->GetHitPoints() <= 0) check.Fire();
}

using ConditionRow = TriggerKindRow<TriggerConditionKind, void (*)(Check& check)>;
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

constexpr TriggerKindIndex<ConditionRow, 36> kConditionsByKind(kConditionRows);

const ConditionRow* FindConditionRow(TriggerConditionKind kind) {
  return kConditionsByKind.Find(kind);
}

bool HasFlags(std::uint16_t flags, std::uint16_t required) {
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

void TriggerManager::EvaluateTriggerConditions(PlayerId side, int trigger,
                                               const MapObjectBase* object) {
  if (object) {
    const auto* unit = ObjectAs<UnitLogicObject>(object->logic);
    if (unit && IsCritterUnit(*unit)) return;
  }
  if (!active_) return;
  if (GetGameMode() != GameMode::kMultiplayer && IsBattleDecided()) return;
  TriggerTable& table = TheTriggerTable();
  if (trigger < 0 || trigger >= table.count) return;
  TriggerRecord& record = table.records[trigger];
  if (record.done || !HasFlags(flags_, record.condition.requiredFlags)) return;
  const PlayerId listening = record.condition.listeningSide;
  if (listening != TriggerCondition::kAnySide && listening != side) return;
  const ConditionRow* row = FindConditionRow(record.condition.kind);
  if (!row) return;
  Check check{*this, trigger, record, side, object};
  row->rule(check);
}

void TriggerManager::TimedTriggerPass(PlayerId side) {
  if (!active_) return;
  TriggerTable& table = TheTriggerTable();
  const bool standardRules = TheBattle().header.standardVictoryRules;
  if (standardRules) {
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
      if (record.fireLimit > record.fireCount || record.fireLimit == 0) {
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
    if (record.condition.parameter == key) RunTriggerActions(GetLocalPlayer(), i);
    return;
  }
}

}  // namespace kv
