// The actions of triggers that need the whole battle: its weather, its clock box, its creation
// queues and its scenery.
#include <gtest/gtest.h>

#include <functional>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "battleview/tiles.h"
#include "core/game_mode.h"
#include "data/fresh_records.h"
#include "data/types/type_tables.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/creation.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "support/game_driver.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

using Action = TriggerActionKind;

constexpr FourCc kFootman = "AHKX"_cc;
constexpr FourCc kEnemyCamp = "BPOH"_cc;  // It takes nobody in.
constexpr Cell kField{14, 30};

int CountUnits(FourCc code, std::string_view name = {}) {
  int count = 0;
  for (const UnitLogicObject& unit : UnitsOf(0)) {
    if (unit.GetObjectCode() == code && (name.empty() || unit.record.name.View() == name)) ++count;
  }
  return count;
}

// The first scenery type of the family that the map is painted with.
FourCc AnySceneryCode() {
  for (int slot = 0; slot < 64; ++slot) {
    if (const FourCc code = GetSceneryTypeAt(slot).code) return code;
  }
  return {};
}

int CountScenery(FourCc code) {
  int count = 0;
  TheObjectGrid().ForEachObject([&](const MapObjectBase& object) {
    if (object.kind == MapObjectKind::kScenery && object.code == code) ++count;
  });
  return count;
}

struct BattleActionCase {
  const char* name;
  std::function<TriggerAction()> action;
  std::function<int()> measure;  // Taken before and after.
  int change;
};

TriggerAction Make(Action kind, int value = 0, int extra = 0, int parameter = 0) {
  return {.inUse = true,
          .targetMode = TriggerTargetMode::kOneSide,
          .targetSide = 0,
          .kind = kind,
          .value = value,
          .extra = extra,
          .parameter = parameter,
          .tile = kField};
}

const BattleActionCase kCases[] = {
    {"StartRain", [] { return Make(Action::kStartRain, 1, 0, 1); },
     [] { return TheGameViewOverlays().IsRaining() ? 1 : 0; }, 1},
    {"ChangeDaylightToNight", [] { return Make(Action::kChangeDaylight, 1, 0, 0); },
     [] {
       const GameViewOverlays& overlays = TheGameViewOverlays();
       return overlays.IsDayNightChangeRunning() || overlays.IsNighttime() ? 1 : 0;
     },
     1},
    {"StartCountdown", [] { return Make(Action::kStartCountdown, -1, 2); },
     [] { return TheMapView().IsCountdownRunning() ? 1 : 0; }, 1},
    {"CreateUnits",
     [] { return Make(Action::kCreateUnits, 2, 0, static_cast<int>(kFootman.Value())); },
     [] { return CountUnits(kFootman); }, 2},
    {"CreateNamedUnit",
     [] {
       TriggerAction action =
           Make(Action::kCreateNamedUnit, 0, 0, static_cast<int>(kFootman.Value()));
       action.name = "Brannoc";
       return action;
     },
     [] { return CountUnits(kFootman, "Brannoc"); }, 1},
    {"PlaceScenery",
     [] { return Make(Action::kPlaceScenery, 0, 0, static_cast<int>(AnySceneryCode().Value())); },
     [] { return CountScenery(AnySceneryCode()); }, 1},
};

class TriggerActionsInBattle : public testing::TestWithParam<BattleActionCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    SetCurrentHero({.name = "Orlaith"});
    SetGameMode(GameMode::kSkirmish);
    BattleLineUp lineUp;
    lineUp.sides[0].present = lineUp.sides[1].present = true;
    lineUp.sides[1].race = Race::kOrc;
    lineUp.sides[1].colour = 1;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    ProcessCreationQueues();
    // Both sides keep a camp in their corners, or the battle would already be decided.
    RequestCreateBuilding(kEnemyCamp, TileToWorldPixelCentre({56, 60}),
                          InitStructureFromType(1, kEnemyCamp));
    RequestCreateUnit(kFootman, TileToWorldPixelCentre({6, 60}), InitUnitFromType(0, kFootman));
    game_.Pass(50);
    ProcessCreationQueues();
  }
  void TearDown() override {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  // As a trigger whose condition holds at once.
  void Fire(const TriggerAction& action) {
    TriggerTable& table = TheTriggerTable();
    ASSERT_LT(table.count, kMaxTriggers);
    const int index = table.count++;
    table.records[index] = {.condition = {.kind = TriggerConditionKind::kConversionCount},
                            .waitsForCondition = true,
                            .inUse = true};
    table.records[index].actions[0] = action;
    TheTriggerManager().EvaluateTriggerConditions(0, index);
    EXPECT_EQ(table.records[index].fireCount, 1);
    game_.Pass(1000);
    ProcessCreationQueues();
  }

  GameDriver game_;
};

TEST_P(TriggerActionsInBattle, DoWhatTheySay) {
  const BattleActionCase& c = GetParam();
  const int before = c.measure();
  Fire(c.action());
  EXPECT_EQ(c.measure() - before, c.change);
}

INSTANTIATE_TEST_SUITE_P(All, TriggerActionsInBattle, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The score box that the actions show and fill is what condition 34 reads.
TEST_F(TriggerActionsInBattle, AScoreShownAndReachedFiresItsTrigger) {
  TriggerTable& table = TheTriggerTable();
  ASSERT_LT(table.count, kMaxTriggers);
  const int reached = table.count++;
  table.records[reached] = {
      .condition = {.kind = TriggerConditionKind::kScoreReached, .value = 40, .parameter = 0},
      .fireLimit = 1,  // The timed pass looks at it too.
      .waitsForCondition = true,
      .inUse = true};
  const auto check = [&] {
    TheTriggerManager().EvaluateTriggerConditions(0, reached);
    return table.records[reached].fireCount;
  };
  Fire(Make(Action::kSetScore, 40, 0));
  EXPECT_EQ(check(), 0) << "a hidden score reaches nothing";
  Fire(Make(Action::kShowScore, 0, 0));
  Fire(Make(Action::kSetScore, 39, 0));
  EXPECT_EQ(check(), 0);
  Fire(Make(Action::kAddScore, 1, 0));
  EXPECT_EQ(check(), 1);
}

TEST_F(TriggerActionsInBattle, StopRainEndsTheRain) {
  Fire(Make(Action::kStartRain, 1));
  ASSERT_TRUE(TheGameViewOverlays().IsRaining());
  Fire(Make(Action::kStopRain));
  game_.Pass(10'000);  // The last drops fall.
  EXPECT_FALSE(TheGameViewOverlays().IsRaining());
}

}  // namespace
}  // namespace kv
