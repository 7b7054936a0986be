/*
 * Exercises scenario triggers through the manager that evaluates them: a test fills the global
 * trigger table, sets the figures or objects a condition looks at, creates the manager, evaluates
 * a record by index and reads back its fire count, the local side's result or the messages caught
 * by a fake network. Records must stand in the table before the manager is created, because
 * creation itself works on them: it marks areas on the path grid, gives timers their period and
 * resolves sound names. Three case tables drive the parameterised suites for conditions, victory
 * rules and actions, and single tests cover order, limits, pausing, saving and the end of the
 * battle. The table, statistics, selection, heroes and battle results are globals shared between
 * tests, so the fixture and the looping tests put them back themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "battle/battle_end.h"
#include "battle/battle_rules.h"
#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/files/binary_file.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/safe_point.h"
#include "core/settings/options.h"
#include "core/text/game_text.h"
#include "data/research/research.h"
#include "net/messages/sides.h"
#include "net/messages/triggers.h"
#include "scenario/chunk.h"
#include "scenario/statistics.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_names.h"
#include "scenario/triggers/trigger_record.h"
#include "scenario/victory.h"
#include "sprites/object_grid.h"
#include "sprites/objects/scenery_map_object.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"
#include "support/test_archives.h"
#include "support/test_display.h"
#include "support/test_types.h"
#include "world/cell_geometry.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

using Kind = TriggerConditionKind;
using Action = TriggerActionKind;

constexpr FourCc kSoldier = "ASOL"_cc;
constexpr FourCc kScout = "ASCO"_cc;
constexpr FourCc kBarracks = "BBAR"_cc;
constexpr FourCc kKeep = "BKK0"_cc;
constexpr FourCc kTopKeep = "BKK4"_cc;
// Set only for kTopKeep; kKeep is registered without a level, and the KingOfTheCastle cases turn
// on that difference.
constexpr int kTopKeepLevel = 4;

// The members are built before the constructor's body and destroyed after the destructor's, so the
// world, the types and the host network exist whenever the table or the manager is touched here.
class Triggers : public testing::Test {
 public:
  Triggers() {
    types.AddArmy(MakeArmyType(kSoldier));
    types.AddBuilding(MakeBuildingType(kBarracks));
    types.AddBuilding(MakeBuildingType(kKeep));
    types.AddBuilding(MakeBuildingType(kTopKeep), {.level = kTopKeepLevel});
    // The table and the statistics outlive a test, and AddTrigger appends, so without this reset a
    // new test would not start at record 0.
    TheTriggerTable() = {};
    for (PlayerId side = 0; side < kPlayerCount; ++side) EditSideStatistics(side) = {};
    SetGameClock(0);
    SetGameSpeed(GameSpeed::kNormal);
  }
  ~Triggers() override {
    // The manager goes first, while the world and the network it works with are still members of
    // this fixture.
    Component<TriggerManager>::Destroy();
    TheTriggerTable() = {};
    SetGameMode(GameMode::kNone);
    SetGameSpeed(GameSpeed::kNormal);
    ResetResearch();
  }

  // Waits for its condition, with room for actions.
  TriggerRecord& AddTrigger(Kind kind, int value = 0, int parameter = TriggerCondition::kAny) {
    TriggerTable& table = TheTriggerTable();
    // The order of calls fixes the index: after a reset the first call fills record 0 and the
    // second record 1, and that index is what tests pass to EvaluateTriggerConditions. The
    // reference points into the global table, so resetting the table wipes the record behind it.
    TriggerRecord& record = table.records[table.count++];
    // The whole record is assigned, so the fire count, the limit, the actions and all else not
    // named here return to their defaults.
    record = {.condition = {.kind = kind, .value = value, .parameter = parameter},
              .waitsForCondition = true,
              .inUse = true};
    return record;
  }

  // Static, so that kActionCases can build its actions before any fixture exists. The numbers mean
  // different things by kind: for kAddScore the value is the amount and extra the side, while for
  // kGiveResources the parameter picks the resource.
  static TriggerAction MakeAction(Action kind, int value = 0, int extra = 0, int parameter = 0) {
    return {.inUse = true, .kind = kind, .value = value, .extra = extra, .parameter = parameter};
  }

  // Call it after the records are filled in, since creating the manager reads them. A test that
  // arms in a loop destroys the manager at the end of each round.
  TriggerManager& Arm() {
    TriggerManager& manager = Component<TriggerManager>::Create();
    manager.SetTriggerManagerActive();
    return manager;
  }

  // Zero hit points give a unit that is dead yet still in its owner's list, which the hero,
  // conquest and kill-armies cases depend on.
  UnitLogicObject& AddUnit(PlayerId owner, int hitPoints = 10) {
    UnitLogicObject& unit = world.Add<UnitLogicObject>({}, owner);
    unit.record.hitPoints = hitPoints;
    return unit;
  }
  BuildingLogicObject& AddBuilding(PlayerId owner) {
    return world.Add<BuildingLogicObject>({}, owner);
  }
  BuildingLogicObject& AddBuilding(PlayerId owner, FourCc code) {
    BuildingLogicObject& building = AddBuilding(owner);
    // The lookup is dereferenced unchecked, so the code must be one of the building types
    // registered in the constructor.
    building.typeIndex = *FindBuildingTypeIndex(code);
    world.Show(building, {4, 4}, code);
    return building;
  }

  // As the path grid does when the object steps into a trigger's area.
  void Report(LogicObjectBase& object, FourCc code) {
    world.Show(object, {6, 6}, code);
    // Only remembered here; the condition suite hands it to EvaluateTriggerConditions as the
    // object that stepped in.
    reported = &object.GetDisplayObject();
  }

  // Messages pile up in the peer's sent list, so a test that cares only about the next evaluation
  // clears the list first.
  FakePeer& Peer() { return network.Peer(); }

  // An ended battle closes its screen at the next safe point, which needs a display.
  void FinishEndedBattle() {
    TestArchives archives;
    TestDisplay display(world.Home());
    // Tests that leave the battle ending call this last, so that the pending close is dealt with
    // while their world still exists.
    ReachSafePoint();
  }

  BareWorld world;
  TestTypes types;
  // The machine is the host by default, because a client does not run the triggers that count
  // figures. A test of another role puts a second FakeNetwork over this one.
  FakeNetwork network{kHostMachine};
  // Null means that no object stepped into an area, as in the condition cases that never call
  // Report.
  const MapObjectBase* reported = nullptr;
};

// -- Conditions ---------------------------------------------------------------------------------

struct ConditionCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores. CanHold also compares it, so renaming a case there means changing both places.
  const char* name;
  Kind kind;
  int value;
  // Read according to the kind: a type code, a side, a resource number, or kAny for no
  // restriction.
  int parameter;
  // Called once with true and once with false in the same test, so it must set up both states
  // fully and not lean on what the first call left.
  std::function<void(Triggers&, bool holds)> arrange;
};

// Looked up at each call, because the types are registered by the fixture and do not exist yet
// when constants at this level are initialised.
int SoldierIndex() { return *FindArmyTypeIndex(kSoldier); }
int BarracksIndex() { return *FindBuildingTypeIndex(kBarracks); }

// The failing arrangement shows which way a number is compared. ArmyCount asks for 3 and is
// refused at 4, so it wants a match; ConversionCount asks for 2 and holds at 3, so it wants a
// minimum.
const ConditionCase kConditionCases[] = {
    {"BuildingCountOfAll", Kind::kBuildingCount, 2, TriggerCondition::kAny,
     [](Triggers&, bool holds) {
       // With a value of 2, three buildings are refused although they are more than enough. The
       // building is counted under one type, and kAny still finds it.
       EditSideStatistics(0).buildings.currentByType[BarracksIndex()] = holds ? 2 : 3;
     }},
    {"BuildingCountOfType", Kind::kBuildingCount, 1, static_cast<int>(kBarracks.Value()),
     [](Triggers&, bool holds) {
       EditSideStatistics(0).buildings.currentByType[BarracksIndex()] = holds ? 1 : 0;
     }},
    {"ArmyCount", Kind::kArmyCount, 3, static_cast<int>(kSoldier.Value()),
     [](Triggers&, bool holds) {
       EditSideStatistics(0).armies.currentByType[SoldierIndex()] = holds ? 3 : 4;
     }},
    {"ArmyKillsOfType", Kind::kArmyKillsOfType, 2, static_cast<int>(kSoldier.Value()),
     [](Triggers&, bool holds) {
       EditSideStatistics(0).armies.destroyedByType[SoldierIndex()] = holds ? 2 : 1;
     }},
    {"KillsOfSide", Kind::kKillsOfSide, 4, 1,
     [](Triggers&, bool holds) {
       // The parameter 1 selects the side whose losses are counted, so the entry of
       // destroyedBySide is the one that matters here, not the overall total that Kills sets.
       EditSideStatistics(0).armies.destroyedBySide[1].total = holds ? 4 : 5;
     }},
    {"RazedOfType", Kind::kRazedOfType, 1, static_cast<int>(kBarracks.Value()),
     [](Triggers&, bool holds) {
       EditSideStatistics(0).buildings.destroyedByType[BarracksIndex()] = holds ? 1 : 0;
     }},
    {"RazedOfSide", Kind::kRazedOfSide, 1, 1,
     [](Triggers&, bool holds) {
       EditSideStatistics(0).buildings.destroyedBySide[1].total = holds ? 1 : 2;
     }},
    {"UnitsSelectedExactlyOne", Kind::kUnitsSelected, 1, TriggerCondition::kAny,
     [](Triggers& test, bool holds) {
       TheObjectManager().AddToSelection(test.AddUnit(0));
       // A value of 1 means exactly one unit, so selecting a second breaks the condition. The next
       // case asks for 3 and holds with 4, so larger values act as a minimum.
       if (!holds) TheObjectManager().AddToSelection(test.AddUnit(0));
     }},
    {"UnitsSelectedAtLeast", Kind::kUnitsSelected, 3, TriggerCondition::kAny,
     [](Triggers& test, bool holds) {
       for (int n = 0; n < (holds ? 4 : 2); ++n) TheObjectManager().AddToSelection(test.AddUnit(0));
     }},
    {"BuildingSelected", Kind::kBuildingSelected, 0, TriggerCondition::kAny,
     [](Triggers& test, bool holds) {
       if (holds) {
         TheObjectManager().AddToSelection(test.AddBuilding(0));
       } else {
         // Something is selected in both passes; what fails the condition is that it is a unit and
         // not a building.
         TheObjectManager().AddToSelection(test.AddUnit(0));
       }
     }},
    {"ConversionCount", Kind::kConversionCount, 2, 0,
     [](Triggers&, bool holds) { EditSideStatistics(0).conversions = holds ? 3 : 1; }},
    {"ResourceStockOfOne", Kind::kResourceStock, 50, static_cast<int>(Resource::kStone),
     [](Triggers&, bool holds) { EditSideSlot(0).stock.stone = holds ? 50 : 49; }},
    {"ResourceStockOfAll", Kind::kResourceStock, 50, TriggerCondition::kAny,
     [](Triggers&, bool holds) {
       // Each of the four stocks must reach 50. In the failing pass they add up to 60 + 60 + 10 +
       // 70 = 200, but the 10 crystal alone is too little, so the sum does not count.
       EditSideSlot(0).stock = {.gold = 60,
                                .metal = 60,
                                .crystal = static_cast<std::int16_t>(holds ? 50 : 10),
                                .stone = 70};
     }},
    {"ResourceStockBeyondTheFour", Kind::kResourceStock, 0, kResourceCount, [](Triggers&, bool) {}},
    {"SideOut", Kind::kSideOut, 0, 1, [](Triggers&, bool holds) { SetSideOut(1, holds); }},
    {"HeroDead", Kind::kHeroDead, 0, 1,
     [](Triggers& test, bool holds) {
       // The hero stays registered in both passes, and only its hit points, 0 or 5, decide the
       // condition.
       UnitLogicObject& hero = test.AddUnit(1, holds ? 0 : 5);
       hero.record.isHero = true;
       SetHeroUnit(1, &hero);
     }},
    {"HeroDeadOfAnAbsentSide", Kind::kHeroDead, 0, 4, [](Triggers&, bool) {}},
    {"UnitEntersAreaOfItsType", Kind::kUnitEntersArea, 0, static_cast<int>(kSoldier.Value()),
     [](Triggers& test, bool holds) { test.Report(test.AddUnit(0), holds ? kSoldier : kScout); }},
    {"UnitEntersAreaOfAnyType", Kind::kUnitEntersArea, 0, TriggerCondition::kAny,
     [](Triggers& test, bool holds) {
       if (holds) {
         test.Report(test.AddUnit(0), kScout);
       } else {
         // Any type still means any type of unit: a building reported in the same place does not
         // fire the trigger.
         test.Report(test.AddBuilding(0), kBarracks);
       }
     }},
    {"HeroEntersArea", Kind::kHeroEntersArea, 0, 0,
     [](Triggers& test, bool holds) {
       UnitLogicObject& unit = test.AddUnit(0);
       // The unit, its type and its place are the same in both passes, so the hero mark alone
       // decides.
       unit.record.isHero = holds;
       test.Report(unit, kSoldier);
     }},
    {"NamedUnitEntersArea", Kind::kNamedUnitEntersArea, 0, 0,
     [](Triggers& test, bool holds) {
       // The name sought is kept in the record's fourth action slot and not in its condition.
       // Writing to record 0 works because the test adds the trigger before it calls this
       // arrangement.
       TheTriggerTable().records[0].actions[3].name = "Brannoc";
       UnitLogicObject& unit = test.AddUnit(0);
       unit.record.name = holds ? "Brannoc" : "Hedda";
       test.Report(unit, kSoldier);
     }},
    {"SelectedUnitBusyConverting", Kind::kSelectedUnitBusy, 0, TriggerCondition::kAny,
     [](Triggers& test, bool holds) {
       UnitLogicObject& unit = test.AddUnit(0);
       // The end time is the same in both passes and lies beyond the game clock, which stays at 0,
       // so only the running mark makes the unit busy.
       unit.conversion = {.running = holds, .end = 9000};
       TheObjectManager().AddToSelection(unit);
     }},
    {"ResearchCount", Kind::kResearchCount, 2, 0,
     [](Triggers&, bool holds) {
       // Research is not among the things the test resets between its passes. Without this, the
       // two grants of the first pass would still make 2 in the second.
       ResetResearch();
       GrantResearch(0, "PWE0"_cc);
       if (holds) GrantResearch(0, "PWE1"_cc);
     }},
    {"TimerOnlyNeverHolds", Kind::kTimerOnly, 0, 0, [](Triggers&, bool) {}},
    {"CommandButtonNeverHoldsHere", Kind::kCommandButton, 0, 0, [](Triggers&, bool) {}},
};

class ConditionKinds : public Triggers, public testing::WithParamInterface<ConditionCase> {};

// Cases whose arrangement ignores `holds` never hold.
bool CanHold(const ConditionCase& c) {
  // A string and not the bare pointer, so that the comparisons look at the text. The listed cases
  // ask for things that cannot be met: a resource number one past the last, the hero of a side
  // that has none, and two kinds that this evaluation does not answer.
  const std::string name = c.name;
  return name != "ResourceStockBeyondTheFour" && name != "HeroDeadOfAnAbsentSide" &&
         name != "TimerOnlyNeverHolds" && name != "CommandButtonNeverHoldsHere";
}

TEST_P(ConditionKinds, FiresOnlyWhenItHolds) {
  const ConditionCase& c = GetParam();
  // Both passes share one fixture, so what the first leaves behind has to be undone before the
  // second or it could fire the trigger by itself.
  for (const bool holds : {true, false}) {
    SCOPED_TRACE(holds ? "holds" : "does not hold");
    // Clearing the table brings the new trigger back to record 0, the index evaluated below.
    TheTriggerTable() = {};
    for (PlayerId side = 0; side < kPlayerCount; ++side) EditSideStatistics(side) = {};
    TriggerRecord& record = AddTrigger(c.kind, c.value, c.parameter);
    reported = nullptr;
    c.arrange(*this, holds);
    TriggerManager& manager = Arm();
    // The arguments are the side the event belongs to, the index of the record, and the object
    // that stepped into an area, if there is one.
    manager.EvaluateTriggerConditions(0, 0, reported);
    EXPECT_EQ(record.fireCount, holds && CanHold(c) ? 1 : 0);
    Component<TriggerManager>::Destroy();
    // The units of the first pass stay in the world, but must leave the selection: one left over
    // would make two in the UnitsSelectedExactlyOne case. The head is read again each time because
    // removal changes the list.
    while (LogicObjectBase* selected = TheObjectManager().GetSelectionHead()) {
      TheObjectManager().RemoveFromSelection(*selected);
    }
    SetSideOut(1, false);
    SetHeroUnit(1, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(All, ConditionKinds, testing::ValuesIn(kConditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same figure is evaluated twice. Outside the tutorial the first firing spends the count and
// the second evaluation finds nothing; in the tutorial both fire.
TEST_F(Triggers, ACountThatFiresIsUsedUpExceptInTheTutorial) {
  for (const bool tutorial : {false, true}) {
    SetGameMode(tutorial ? GameMode::kTutorial : GameMode::kNone);
    TheTriggerTable() = {};
    TriggerRecord& record = AddTrigger(Kind::kArmyCount, 1, static_cast<int>(kSoldier.Value()));
    // Set in each round, so that the tutorial round does not depend on what the earlier firing
    // left of the figure.
    EditSideStatistics(0).armies.currentByType[SoldierIndex()] = 1;
    TriggerManager& manager = Arm();
    manager.EvaluateTriggerConditions(0, 0);
    manager.EvaluateTriggerConditions(0, 0);
    EXPECT_EQ(record.fireCount, tutorial ? 2 : 1);
    Component<TriggerManager>::Destroy();
  }
}

// Every machine keeps the figures, but the host alone runs the triggers that count them: a
// client's would send the trigger's actions once more.
TEST_F(Triggers, AFigureThatReachesACountFiresItsTriggerOnTheHostAlone) {
  SetBattleMode(true);
  BattleLineUp lineUp;
  lineUp.sides[0].present = true;
  SetBattleLineUp(lineUp);
  TriggerRecord& record = AddTrigger(Kind::kArmyCount, 1, static_cast<int>(kSoldier.Value()));
  EditSideStatistics(0).armies.currentByType[SoldierIndex()] = 1;
  Arm();
  {
    // The client's network lives only in this block, so it is gone before the host's is made below
    // and the two never overlap.
    FakeNetwork client(kSecondMachine);
    // The deed is not what the trigger counts. The army figure already stands at 1, and recording
    // an event is what makes the host look at its counting triggers.
    RecordPlayerEvent(0, PlayerEvent::kHeroDeed);
    EXPECT_EQ(record.fireCount, 0);
  }
  FakeNetwork host(kHostMachine);
  RecordPlayerEvent(0, PlayerEvent::kHeroDeed);
  EXPECT_EQ(record.fireCount, 1);
  // The fixture's destructor does not touch the line-up or the battle mode, so the test puts them
  // back itself.
  SetBattleLineUp({});
  SetBattleMode(false);
}

TEST_F(Triggers, KillsOfSideWithTheRisingExtraFiresAtEachFurtherKill) {
  TriggerRecord& record = AddTrigger(Kind::kKillsOfSide, 5, 1);
  // With this extra the wanted number moves up by one at each firing. Four kills miss the 5; five
  // fire and raise it to 6, six raise it to 7 and seven to 8, which gives three firings and a
  // final value of 8.
  record.condition.extra = 10;
  TriggerManager& manager = Arm();
  for (int kills = 4; kills <= 7; ++kills) {
    EditSideStatistics(0).armies.destroyedBySide[1].total = static_cast<std::int16_t>(kills);
    manager.EvaluateTriggerConditions(0, 0);
  }
  EXPECT_EQ(record.fireCount, 3);
  EXPECT_EQ(record.condition.value, 8);
}

TEST_F(Triggers, TheCommonChecksComeFirst) {
  // One conversion against a wanted 0 satisfies the condition from the start, so each refusal
  // below comes from a common check and not from the count.
  TriggerRecord& record = AddTrigger(Kind::kConversionCount, 0);
  EditSideStatistics(0).conversions = 1;
  TriggerManager& manager = Arm();

  // The event belongs to side 0, so a trigger that listens to side 1 ignores it.
  record.condition.listeningSide = 1;
  manager.EvaluateTriggerConditions(0, 0);
  record.condition.listeningSide = TriggerCondition::kAnySide;
  // The mask 0b100 asks for flag 2, which is not set until SetTriggerConditionFlag is called
  // below.
  record.condition.requiredFlags = 0b100;
  manager.EvaluateTriggerConditions(0, 0);
  EXPECT_EQ(record.fireCount, 0);

  // The flag is now there, which leaves the decided battle as the only reason to refuse.
  manager.SetTriggerConditionFlag(2, true);
  SetBattleDecided(true);
  manager.EvaluateTriggerConditions(0, 0);
  EXPECT_EQ(record.fireCount, 0);
  SetBattleDecided(false);
  manager.EvaluateTriggerConditions(0, 0);
  EXPECT_EQ(record.fireCount, 1);
  manager.EvaluateTriggerConditions(0, 5);  // Past the records in use.
  EXPECT_EQ(record.fireCount, 1);
}

TEST_F(Triggers, OnlyTheFirstArmedCommandButtonListens) {
  TriggerRecord& first = AddTrigger(Kind::kTimerOnly);  // Record 0 is the victory rule's.
  TriggerRecord& button = AddTrigger(Kind::kCommandButton, 0, 7);
  TriggerRecord& later = AddTrigger(Kind::kCommandButton, 0, 9);
  TriggerManager& manager = Arm();
  // Nine is tried first, while the button for 7 is still waiting: the later record does not fire
  // even for its own number, because only the first armed button is asked.
  manager.FireCommandTriggers(9);
  manager.FireCommandTriggers(7);
  EXPECT_EQ(first.fireCount, 0);
  EXPECT_EQ(button.fireCount, 1);
  EXPECT_EQ(later.fireCount, 0);
}

// -- Victory rules ------------------------------------------------------------------------------

enum class Outcome { kNone, kWon, kLost };

// Both arrangements are seen from side 0, the local side: toWin must leave it the winner and
// toLose must leave it beaten.
struct VictoryCase {
  const char* name;
  GameType type;
  Kind kind;  // Of the rule that the game type puts in the table.
  std::function<void(Triggers&)> toWin;
  std::function<void(Triggers&)> toLose;
};

// Sets the overall total that the most-kills rule compares, not the figures by victim side that
// kKillsOfSide reads.
void Kills(PlayerId side, int kills) {
  EditSideStatistics(side).armies.destroyed = static_cast<std::int16_t>(kills);
}
void Razed(PlayerId side, int razed) {
  EditSideStatistics(side).buildings.destroyed = static_cast<std::int16_t>(razed);
}
void GiveHero(Triggers& test, PlayerId side) {
  UnitLogicObject& hero = test.AddUnit(side);
  // The mark on the unit and the registration with SetHeroUnit are separate, so both are made.
  // Decide takes the registration back after each run.
  hero.record.isHero = true;
  SetHeroUnit(side, &hero);
}
// Its body still lies on the field.
void GiveFallenHero(Triggers& test, PlayerId side) {
  UnitLogicObject& hero = test.AddUnit(side, 0);
  hero.record.isHero = true;
  // The body stays in its owner's list, so a rule that merely looked for listed units would keep
  // this side in the battle.
  hero.SetObjectState(ObjectState::kDying);
}
void Amass(PlayerId side) { EditSideSlot(side).stock = {2500, 2500, 2500, 2500}; }

// One living unit against a side that has none is enough to decide a conquest rule.
const auto kConquestWon = [](Triggers& t) { t.AddUnit(0); };
const auto kConquestLost = [](Triggers& t) { t.AddUnit(1); };

const VictoryCase kVictoryCases[] = {
    {"Standard", GameType::kStandard, Kind::kConquest, kConquestWon, kConquestLost},
    {"StandardOverAFallenHero", GameType::kStandard, Kind::kConquest,
     [](Triggers& t) {
       t.AddUnit(0);
       // Side 1 still has an object in its list, but a fallen hero does not count as standing, so
       // side 0 wins.
       GiveFallenHero(t, 1);
     },
     [](Triggers& t) {
       GiveFallenHero(t, 0);
       t.AddUnit(1);
     }},
    {"Titans", GameType::kTitans, Kind::kConquest, kConquestWon, kConquestLost},
    {"PitchedBattle", GameType::kPitchedBattle, Kind::kConquest, kConquestWon, kConquestLost},
    {"RazeBuildings", GameType::kRazeBuildings, Kind::kDestroyBuildings,
     [](Triggers& t) { t.AddBuilding(0); }, [](Triggers& t) { t.AddBuilding(1); }},
    // A mine does not keep its side in the battle; a tower does.
    {"RazeBuildingsAllButTheMines", GameType::kRazeBuildings, Kind::kDestroyBuildings,
     [](Triggers& t) { t.AddBuilding(0).record.attack.damage = 6; },
     [](Triggers& t) {
       // Income without an attack marks a mine, so side 0 has a building and is beaten all the
       // same. The tower of the winning case has attack damage instead.
       t.AddBuilding(0).record.rates.gold = 4;
       t.AddBuilding(1);
     }},
    {"KillArmies", GameType::kKillArmies, Kind::kDestroyUnits, [](Triggers& t) { t.AddUnit(0); },
     [](Triggers& t) {
       t.AddUnit(0, 0);  // Dead, though still listed.
       t.AddUnit(1);
     }},
    {"Assassins", GameType::kAssassins, Kind::kKillHeroes, [](Triggers& t) { GiveHero(t, 0); },
     [](Triggers& t) { GiveHero(t, 1); }},
    {"Razefest", GameType::kRazefest, Kind::kMostRazed,
     [](Triggers&) {
       // Both sides have razed something, so the larger number decides and not the mere fact of
       // having razed.
       Razed(0, 3);
       Razed(1, 2);
     },
     [](Triggers&) { Razed(1, 1); }},
    {"Slugfest", GameType::kSlugfest, Kind::kMostKills, [](Triggers&) { Kills(0, 9); },
     [](Triggers&) {
       Kills(0, 2);
       Kills(1, 5);
     }},
    {"Fortress", GameType::kFortress, Kind::kDestroyKeeps,
     [](Triggers& t) {
       t.AddBuilding(0, kKeep);
       t.AddBuilding(1, kBarracks);  // Only keeps count.
     },
     [](Triggers& t) {
       t.AddBuilding(0, kBarracks);
       t.AddBuilding(1, kKeep);
     }},
    {"KingOfTheCastle", GameType::kKingOfTheCastle, Kind::kUpgradeKeep,
     [](Triggers& t) {
       // Both sides own a keep, so it is the level that decides: the top keep stands at level 4.
       t.AddBuilding(0, kTopKeep);
       t.AddBuilding(1, kKeep);
     },
     [](Triggers& t) {
       t.AddBuilding(0, kKeep);
       t.AddBuilding(1, kTopKeep);
     }},
    {"Merchants", GameType::kMerchants, Kind::kAmassResources, [](Triggers&) { Amass(0); },
     [](Triggers&) {
       Amass(1);
       // Side 1 has 2500 of each resource. Side 0 has far more in total, but 2499 of the third is
       // one short, and a surplus of the others does not make up for it.
       EditSideSlot(0).stock = {9000, 9000, 2499, 9000};
     }},
};

class VictoryRules : public Triggers, public testing::WithParamInterface<VictoryCase> {
 protected:
  // One hour in milliseconds, the unit of the game clock: 60 × 60 × 1000 = 3,600,000.
  static constexpr int kLongAfterTheStart = 60 * 60 * 1000;  // Past every rule's waiting time.

  // Plays one arrangement from an emptied world and reports the local side's result. It runs twice
  // in a test, so objects, figures and stocks of the winning run are cleared before the losing
  // one.
  Outcome Decide(const std::function<void(Triggers&)>& arrange) {
    for (PlayerId side = 0; side < kPlayerCount; ++side) {
      // The objects are gathered first because RemoveFromOwnerList changes the very list that
      // ObjectsOf walks.
      std::vector<LogicObjectBase*> listed;
      for (LogicObjectBase& object : ObjectsOf(side)) listed.push_back(&object);
      for (LogicObjectBase* object : listed) object->RemoveFromOwnerList();
    }
    for (PlayerId side = 0; side < kPlayerCount; ++side) {
      EditSideStatistics(side) = {};
      // Statistics exist for each player, but only real sides have a slot with a stock, hence the
      // check.
      if (IsSide(side)) EditSideSlot(side).stock = {};
    }
    TheTriggerTable() = {};
    TriggerManager& manager = Arm();
    SetGameClock(kLongAfterTheStart);
    // The first step after arming reads the clock, so the manager knows that an hour has passed.
    // The table is still empty here, so this step has nothing to fire.
    manager.StepTriggerManager();

    // A scenario's first trigger is conquest; the game type keeps it or adds its own rule.
    TriggerTable& table = TheTriggerTable();
    table.records[0] = {.condition = InitTriggerRecordHead(), .inUse = true};
    table.count = 1;
    GameOptionsBlock options = GetBattleOptions();
    options.gameType = GetParam().type;
    SetBattleOptions(options);
    // Reads the game type from the options, so they must be stored before this call.
    SetUpGameTypeRules();
    // The last record is the rule to evaluate: conquest itself at index 0 where the game type
    // keeps it, otherwise the rule that was added behind it.
    const int rule = table.count - 1;
    EXPECT_EQ(table.records[rule].condition.kind, GetParam().kind);

    arrange(*this);
    // Messages from the set-up are dropped, so that the suite's check for unsent results sees only
    // what the evaluation sends.
    Peer().sent.clear();
    manager.EvaluateTriggerConditions(0, rule);
    Component<TriggerManager>::Destroy();
    SetHeroUnit(0, nullptr);
    SetHeroUnit(1, nullptr);
    // A win is asked for first, so a result left over from the winning run would show up as a
    // wrong answer in the losing one.
    if (HasLocalSideWon()) return Outcome::kWon;
    if (HasLocalSideLost()) return Outcome::kLost;
    return Outcome::kNone;
  }
};

TEST_P(VictoryRules, EachGameTypeCanBeWonAndLost) {
  EXPECT_EQ(Decide(GetParam().toWin), Outcome::kWon);
  EXPECT_EQ(Decide(GetParam().toLose), Outcome::kLost);
  EXPECT_TRUE(Peer().Sent<SideEndMessage>().empty());  // The timed pass tells the others.
}

INSTANTIATE_TEST_SUITE_P(All, VictoryRules, testing::ValuesIn(kVictoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Capture the flag is won and lost in the two tests of flags below.

TEST_F(Triggers, ANamedUnitThatMustSurviveLosesTheBattleWhenItFalls) {
  struct {
    const char* what;
    // Empty means that no unit of that name is created, which the rule treats as a loss, just like
    // a fallen one.
    std::optional<int> hitPoints;  // Of the named unit, if there is one.
    bool lost;
  } const cases[] = {
      {"alive", 12, false}, {"fallen", 0, true}, {"never there", std::nullopt, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TheTriggerTable() = {};
    TriggerRecord& record = AddTrigger(Kind::kNamedMustSurvive);
    // The name to watch comes from the first action slot here, unlike the named-unit area
    // condition, which reads the fourth.
    record.actions[0].name = "Ysolde";
    AddUnit(0).record.name = "Tamsin";  // Another name keeps nobody in.
    if (c.hitPoints) AddUnit(0, *c.hitPoints).record.name = "Ysolde";
    TriggerManager& manager = Arm();
    manager.EvaluateTriggerConditions(0, 0);
    EXPECT_EQ(HasLocalSideLost(), c.lost);
    EXPECT_FALSE(HasLocalSideWon());
    Component<TriggerManager>::Destroy();
    // The result belongs to the battle and not to the manager, so destroying the manager is not
    // enough to clear it for the next case.
    ClearLocalSideResult();
    // Units of earlier cases stay in the world. If the living Ysolde of the first case kept her
    // name, she would hold the side in the battle during the other two.
    for (UnitLogicObject& unit : UnitsOf(0)) unit.record.name = "";
  }
}

TEST_F(Triggers, AnotherSidesResultIsSentAndAnEnemyStillStandingDecidesNothing) {
  AddTrigger(Kind::kConquest);
  AddUnit(0);
  TriggerManager& manager = Arm();
  // Evaluated for side 1, which has no units while side 0 has one. The loss is another side's, so
  // it goes out as a message.
  manager.EvaluateTriggerConditions(1, 0);
  const auto sent = Peer().Sent<SideEndMessage>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].side, 1);
  EXPECT_FALSE(sent[0].won);

  // Now both sides have a unit standing, so the same rule can name neither a winner nor a loser.
  AddUnit(1);
  Peer().sent.clear();
  manager.EvaluateTriggerConditions(0, 0);
  EXPECT_FALSE(HasLocalSideWon() || HasLocalSideLost());
  EXPECT_TRUE(Peer().sent.empty());
}

TEST_F(Triggers, WhoeverHoldsEveryFlagWins) {
  EditBattle().flagCount = 1;
  AddTrigger(Kind::kHoldNamedSites);
  BuildingLogicObject& flag = AddBuilding(1);
  // A flag is an ordinary building recognised by its name, which has to match this entry of the
  // game text.
  flag.record.name = GetGameString(TextId{288}, 79);
  TriggerManager& manager = Arm();
  // The evaluation runs for side 0, yet the message names side 1, because the rule looks at who
  // holds the flags and not at whose turn it is.
  manager.EvaluateTriggerConditions(0, 0);
  EXPECT_FALSE(HasLocalSideWon());
  const auto sent = Peer().Sent<SideEndMessage>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].side, 1);
  EXPECT_TRUE(sent[0].won);
  // Hearing that an enemy has won ends the battle here as a loss.
  EXPECT_TRUE(IsSideOut(0));
  EXPECT_TRUE(IsBattleDecided());

  // Once decided, taking the flag back wins nothing.
  flag.SetObjectOwner(0);
  Peer().sent.clear();
  manager.EvaluateTriggerConditions(0, 0);
  EXPECT_FALSE(HasLocalSideWon());
  EXPECT_TRUE(Peer().Sent<SideEndMessage>().empty());
  FinishEndedBattle();
}

TEST_F(Triggers, TheLocalSideWinsByHoldingEveryFlag) {
  EditBattle().flagCount = 1;
  AddTrigger(Kind::kHoldNamedSites);
  AddBuilding(0).record.name = GetGameString(TextId{288}, 79);
  // The same set-up with the local side as the holder. This rule sends the local win at once,
  // whereas the cases of the VictoryRules suite leave theirs to the timed pass.
  Arm().EvaluateTriggerConditions(0, 0);
  EXPECT_TRUE(HasLocalSideWon());
  const auto sent = Peer().Sent<SideEndMessage>();
  ASSERT_EQ(sent.size(), 1u);  // Which ends the battle for the others.
  EXPECT_EQ(sent[0].side, 0);
  EXPECT_TRUE(sent[0].won);
  EXPECT_FALSE(IsSideOut(0));
  FinishEndedBattle();
}

TEST_F(Triggers, ATieForTheLeadPlaysOnForFiveMinutes) {
  AddTrigger(Kind::kMostKills);
  Kills(0, 4);
  Kills(1, 4);
  TriggerManager& manager = Arm();
  manager.EvaluateTriggerConditions(0, 0);
  const auto overtime = Peer().Sent<OvertimeMessage>();
  ASSERT_EQ(overtime.size(), 1u);
  // Five minutes in seconds: 5 × 60 = 300.
  EXPECT_EQ(overtime[0].seconds, 300);
  EXPECT_FALSE(HasLocalSideWon() || HasLocalSideLost());
}

TEST_F(Triggers, ATimedRuleWaitsForItsTime) {
  TriggerRecord& record = AddTrigger(Kind::kMostKills);
  // In seconds, while the game clock counts milliseconds, so the rule comes due at 300'000 on the
  // clock.
  record.time = 300;
  Kills(0, 4);
  TriggerManager& manager = Arm();
  manager.EvaluateTriggerConditions(0, 0);
  EXPECT_FALSE(HasLocalSideWon());
  SetGameClock(300'000);
  // The manager reads the clock at its first step and then at every third, so three steps are
  // certain to include a reading.
  for (int step = 0; step < 3; ++step) manager.StepTriggerManager();
  EXPECT_EQ(manager.GetElapsedTriggerSeconds(), 300);
  manager.EvaluateTriggerConditions(0, 0);
  EXPECT_TRUE(HasLocalSideWon());
}

TEST_F(Triggers, TheTimedPassSendsTheLocalResultOfTheStandardRule) {
  // The timed pass is tested here with the battle marked as using the standard victory rules; the
  // conquest record below is the rule it goes through.
  EditBattle().header.standardVictoryRules = true;
  AddTrigger(Kind::kConquest);
  AddUnit(0);
  TriggerManager& manager = Arm();
  manager.StepTriggerManager();  // The first step after arming reads the clock.
  const auto sent = Peer().Sent<SideEndMessage>();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].side, 0);
  EXPECT_TRUE(sent[0].won);
}

// -- Actions ------------------------------------------------------------------------------------

// Each kind of action as a trigger's first, fired for side 0; kinds that need the battle's
// picture (weather, daylight, countdown, hint callouts) are seen in the tests of the battle.
struct ActionCase {
  const char* name;
  // Held by value and built when the program starts, so it cannot refer to anything that a fixture
  // creates.
  TriggerAction action;
  // May be left empty when the action needs nothing prepared. The check below is called without a
  // test, so each case must provide one.
  std::function<void(Triggers&)> arrange;
  std::function<void(Triggers&)> check;
};

// This and the two helpers after it take a copy and return it, so that they can be nested around
// MakeAction inside the case table.
TriggerAction WithTarget(TriggerAction action, PlayerId side) {
  action.targetMode = TriggerTargetMode::kOneSide;
  action.targetSide = side;
  return action;
}
TriggerAction WithTile(TriggerAction action, Cell tile) {
  action.tile = tile;
  return action;
}
TriggerAction WithName(TriggerAction action, std::string_view name) {
  action.name = name;
  return action;
}

UnitLogicObject* FindNamedUnit(PlayerId owner, std::string_view name) {
  for (UnitLogicObject& unit : UnitsOf(owner)) {
    // Exact, letter case included. The action under test is looser: it finds Corvin when asked for
    // corvin.
    if (unit.record.name.View() == name) return &unit;
  }
  // Null when the owner has no unit of that name, which callers have to check before they use the
  // result.
  return nullptr;
}

const ActionCase kActionCases[] = {
    {"AreaDamageStrikesInsideItsSquare",
     WithTile(Triggers::MakeAction(Action::kAreaDamage, 40, 2), {10, 10}),
     [](Triggers& t) {
       // The action strikes around {10, 10} with an extra of 2. The first cell is one step away on
       // both axes and inside the square; the second is ten steps away and outside it.
       for (const Cell cell : {Cell{11, 11}, Cell{20, 20}}) {
         UnitLogicObject& unit = t.AddUnit(1, 100);
         unit.record.maxHitPoints = 100;
         t.world.Show(unit, cell, kSoldier);
       }
     },
     [](Triggers&) {
       std::vector<int> hitPoints;
       for (const UnitLogicObject& unit : UnitsOf(1)) hitPoints.push_back(unit.GetHitPoints());
       ASSERT_EQ(hitPoints.size(), 2u);
       // The hit points are read in the order in which the units were added, so the first is the
       // one inside. Only some loss is asked for, not the full 40.
       EXPECT_LT(hitPoints[0], 100);
       EXPECT_EQ(hitPoints[1], 100);
     }},
    {"Victory", Triggers::MakeAction(Action::kVictory),
     [](Triggers&) { TheOptions().victoryDefeatBuildup = false; },
     [](Triggers&) { EXPECT_TRUE(IsBattleDecided()); }},
    {"GiveHeroMana", WithTarget(Triggers::MakeAction(Action::kGiveHeroMana, 30), 1),
     [](Triggers& t) { GiveHero(t, 1); },
     [](Triggers& t) {
       const auto sent = t.Peer().Sent<AddManaMessage>();
       ASSERT_EQ(sent.size(), 1u);
       EXPECT_EQ(sent[0].side, 1);
       EXPECT_EQ(sent[0].amount, 30);
     }},
    {"MoveView",
     WithTile(Triggers::MakeAction(Action::kMoveView, 0, 0, 1), {20, 21}),
     {},
     [](Triggers& t) {
       const auto sent = t.Peer().Sent<MoveViewMessage>();
       ASSERT_EQ(sent.size(), 1u);
       EXPECT_EQ(sent[0].cell, (Cell{20, 21}));
       // Smooth comes from the action's parameter of 1, and the side below is that of the event,
       // since this action names no target.
       EXPECT_TRUE(sent[0].smooth);
       EXPECT_EQ(sent[0].side, 0);
     }},
    {"RevealArea",
     WithTile(WithTarget(Triggers::MakeAction(Action::kRevealArea, 6), 0), {8, 9}),
     {},
     [](Triggers& t) {
       const auto sent = t.Peer().Sent<RevealAreaMessage>();
       ASSERT_EQ(sent.size(), 1u);
       EXPECT_EQ(sent[0].centre, (Cell{8, 9}));
       EXPECT_EQ(sent[0].radius, 6);
     }},
    {"RevealAreaForAnotherSide",
     WithTile(WithTarget(Triggers::MakeAction(Action::kRevealArea, 6), 1), {8, 9}),
     {},
     [](Triggers& t) { EXPECT_TRUE(t.Peer().Sent<RevealAreaMessage>().empty()); }},
    {"SetComputerLevel",
     Triggers::MakeAction(Action::kSetComputerLevel, 3, 2),
     {},
     [](Triggers& t) {
       const auto sent = t.Peer().Sent<ComputerLevelMessage>();
       ASSERT_EQ(sent.size(), 1u);
       // The side is the action's extra and the level is its value, so swapping the two numbers in
       // the case would show here.
       EXPECT_EQ(sent[0].side, 2);
       EXPECT_EQ(sent[0].level, 3);
     }},
    {"HideScore",
     Triggers::MakeAction(Action::kHideScore, 0, 1),
     {},
     [](Triggers& t) {
       const auto sent = t.Peer().Sent<ScoreBoxMessage>();
       ASSERT_EQ(sent.size(), 1u);
       EXPECT_EQ(sent[0].operation, ScoreBoxMessage::Operation::kHide);
       EXPECT_EQ(sent[0].side, 1);
     }},
    {"DeselectNamedUnitTakesItOffTheField",
     WithName(Triggers::MakeAction(Action::kDeselectNamedUnit), "corvin"),
     [](Triggers& t) {
       t.world.Show(t.AddUnit(0), {5, 5}, kSoldier);
       FindNamedUnit(0, "")->record.name = "Corvin";
     },
     [](Triggers&) {
       const UnitLogicObject* unit = FindNamedUnit(0, "Corvin");
       ASSERT_NE(unit, nullptr);
       // The unit stays in its owner's list, dying and stowed, which is why it can still be found
       // by name after the action.
       EXPECT_TRUE(unit->IsDying());
       EXPECT_TRUE(unit->IsObjectStowed());
     }},
};

class ActionKinds : public Triggers, public testing::WithParamInterface<ActionCase> {};

TEST_P(ActionKinds, DoWhatTheySay) {
  const ActionCase& c = GetParam();
  // The default value of 0 is met without any conversion, so the record fires at its first
  // evaluation. The tests of actions below use this kind for the same reason.
  TriggerRecord& record = AddTrigger(Kind::kConversionCount);
  record.actions[0] = c.action;
  if (c.arrange) c.arrange(*this);
  TriggerManager& manager = Arm();
  Peer().sent.clear();
  manager.EvaluateTriggerConditions(0, 0);
  EXPECT_EQ(record.fireCount, 1);
  c.check(*this);
  SetHeroUnit(1, nullptr);
  // Actions that end the battle leave its screen to be closed. The others leave nothing pending,
  // and the call would be needless for them.
  if (IsBattleEnding()) FinishEndedBattle();
}

INSTANTIATE_TEST_SUITE_P(All, ActionKinds, testing::ValuesIn(kActionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, EachFiringIsCountedAndToldToTheOthers) {
  TriggerRecord& once = AddTrigger(Kind::kConversionCount);
  // The limit of 1 makes the first firing the last: the record is then done and the later
  // evaluations pass over it. The second record has no limit set.
  once.fireLimit = 1;
  TriggerRecord& always = AddTrigger(Kind::kConversionCount);
  TriggerManager& manager = Arm();
  for (int n = 0; n < 3; ++n) {
    manager.EvaluateTriggerConditions(0, 0);
    manager.EvaluateTriggerConditions(0, 1);
  }
  EXPECT_EQ(once.fireCount, 1);
  EXPECT_TRUE(once.done);
  EXPECT_EQ(always.fireCount, 3);
  EXPECT_FALSE(always.done);
  const auto counts = Peer().Sent<TriggerCountMessage>();
  // One message for each firing: one from the limited trigger and three from the other.
  ASSERT_EQ(counts.size(), 4u);
  EXPECT_EQ(counts[0].trigger, 0);
  EXPECT_TRUE(counts[0].done);
  EXPECT_EQ(counts[0].fireCount, 1);
}

TEST_F(Triggers, GiveResourcesGoesToEverySideButTheTarget) {
  TriggerRecord& record = AddTrigger(Kind::kConversionCount);
  record.actions[0] = MakeAction(Action::kGiveResources, 25, 0, static_cast<int>(Resource::kMetal));
  record.actions[0].targetMode = TriggerTargetMode::kAllButFirstSide;
  // The side left out is the one named here, and not side 0 as the mode's name might suggest.
  record.actions[0].targetSide = 1;
  record.actions[1] =
      MakeAction(Action::kGiveResources, 25, 0, kResourceCount);  // No such resource.
  SetBattleInputMode(BattleInputMode::kPlaying);  // Stocks change only while a battle runs.
  std::array<ResourceAmounts, kSideCount> before;
  // Stocks are not reset by the fixture, so the test compares with what was there and not with
  // fixed amounts.
  for (PlayerId side = 0; side < kSideCount; ++side) before[side] = GetSideSlot(side).stock;
  Arm().EvaluateTriggerConditions(0, 0);
  SetBattleInputMode(BattleInputMode::kHeld);
  const auto sent = Peer().Sent<AddResourcesMessage>();
  ASSERT_EQ(sent.size(), 5u);
  for (std::size_t n = 0; n < sent.size(); ++n) {
    // Side 1 is skipped, so from the second message on the side runs one ahead of the index: 0, 2,
    // 3, 4, 5.
    EXPECT_EQ(sent[n].side, n == 0 ? 0 : static_cast<PlayerId>(n + 1));
    EXPECT_EQ(sent[n].amounts.metal, 25);
    EXPECT_EQ(sent[n].amounts.gold, 0);
  }
  // Every machine's handler adds them once, this one's included; the target gets nothing.
  for (PlayerId side = 0; side < kSideCount; ++side) {
    ResourceAmounts expected = before[side];
    if (side != 1) expected += ResourceAmounts{.metal = 25};
    EXPECT_EQ(GetSideSlot(side).stock, expected) << "side " << side;
  }
}

TEST_F(Triggers, TheFlagActionSetsAndClearsAFlag) {
  TriggerRecord& record = AddTrigger(Kind::kConversionCount);
  record.actions[0] = MakeAction(Action::kSetFlag, 3);
  record.actions[1] = MakeAction(Action::kSetFlag, 5);
  // A parameter of 1 clears the flag, so this undoes the action before it. Flag 16 below lies past
  // the last, 15, and changes nothing, which leaves only bit 3: a word of 8.
  record.actions[2] = MakeAction(Action::kSetFlag, 5, 0, 1);
  record.actions[3] = MakeAction(Action::kSetFlag, 16);  // There are sixteen.
  TriggerManager& manager = Arm();
  manager.EvaluateTriggerConditions(0, 0);
  EXPECT_EQ(manager.GetTriggerFlagsWord(), 1u << 3);
  // kAllFlags replaces the word as a whole, so the 8 left by the actions is gone and the word
  // becomes 1.
  manager.SetTriggerConditionFlag(TriggerManager::kAllFlags, true);
  EXPECT_EQ(manager.GetTriggerFlagsWord(), 1u);
}

TEST_F(Triggers, ScoreAndComputerActionsNameTheirSide) {
  TriggerRecord& record = AddTrigger(Kind::kConversionCount);
  record.actions[0] = MakeAction(Action::kShowScore, 0, 2);
  record.actions[1] = MakeAction(Action::kAddScore, 15, 2);
  record.actions[2] = MakeAction(Action::kSetScore, 40, 9);  // No such side.
  // Three actions but two messages: the last names side 9 in its extra and is dropped without one.
  Arm().EvaluateTriggerConditions(0, 0);
  const auto scores = Peer().Sent<ScoreBoxMessage>();
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_EQ(scores[0].operation, ScoreBoxMessage::Operation::kShow);
  EXPECT_EQ(scores[1].operation, ScoreBoxMessage::Operation::kAdd);
  EXPECT_EQ(scores[1].side, 2);
  EXPECT_EQ(scores[1].value, 15);
}

TEST_F(Triggers, TutorialTextsAndSoundsReachTheMachineOfTheEventSide) {
  // A filler, so that the trigger under test is record 1 and its number in the messages cannot be
  // mistaken for a default of 0.
  AddTrigger(Kind::kTimerOnly);
  TriggerRecord& record = AddTrigger(Kind::kConversionCount);
  record.actions[0] = MakeAction(Action::kShowTutorialPanel, 0, 0, 1);
  record.actions[0].name = "Welcome";
  // Slot 1 stays empty, which shows that the action number in a message is the slot and not a
  // running count.
  record.actions[2] = MakeAction(Action::kAskTutorialQuestion, 4);
  record.actions[2].name = "Ready";
  record.actions[3] = MakeAction(Action::kPlaySound);
  record.actions[3].name = "Gong";
  // The file must exist before the manager is created, because a sound that is not found has its
  // action switched off then.
  ScratchHome::Write("Data\\Gong.wav", Bytes{1});
  Arm().EvaluateTriggerConditions(1, 1);

  const auto texts = Peer().Sent<TextBoxMessage>();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_FALSE(texts[0].reportsClosing);
  // A panel that does not report its closing names no trigger, so this is -1. The question below
  // needs an answer and carries trigger 1 and action 2 to be found again.
  EXPECT_EQ(texts[0].trigger, -1);
  EXPECT_EQ(texts[0].parameter, 1);
  EXPECT_EQ(texts[0].textName.View(), "Welcome");
  EXPECT_TRUE(texts[1].reportsClosing);
  EXPECT_EQ(texts[1].action, 2);
  EXPECT_EQ(texts[1].trigger, 1);
  EXPECT_EQ(texts[1].kind, Action::kAskTutorialQuestion);
  EXPECT_EQ(texts[1].side, 1);
  const auto sounds = Peer().Sent<TriggerSoundMessage>();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].action, 3);
  EXPECT_EQ(sounds[0].side, 1);
  EXPECT_EQ(sounds[0].trigger, 1);
}

TEST_F(Triggers, APausedGameHoldsAnEndingTriggerUncounted) {
  TriggerRecord& record = AddTrigger(Kind::kConversionCount);
  // The ending action sits in the third slot with the first two empty, so the whole record has to
  // be looked through before a paused game can hold it back.
  record.actions[2] = MakeAction(Action::kDefeat);
  TriggerManager& manager = Arm();
  SetGameSpeed(GameSpeed::kPaused);
  manager.EvaluateTriggerConditions(0, 0);
  // Not counted while paused, so nothing is lost: the same evaluation fires it once the game runs
  // again.
  EXPECT_EQ(record.fireCount, 0);
  SetGameSpeed(GameSpeed::kNormal);
  TheOptions().victoryDefeatBuildup = false;
  manager.EvaluateTriggerConditions(0, 0);
  EXPECT_EQ(record.fireCount, 1);
  EXPECT_TRUE(IsBattleDecided());
}

TEST_F(Triggers, EndingTheBattleStopsTheActionsAndTheTimedPass) {
  TriggerRecord& ender = AddTrigger(Kind::kConversionCount);
  ender.actions[0] = MakeAction(Action::kEndScenario);
  ender.actions[1] = MakeAction(Action::kGiveResources, 5);
  TriggerRecord& timer = AddTrigger(Kind::kTimerOnly);
  timer.waitsForCondition = false;
  timer.actions[0] = MakeAction(Action::kGiveResources, 5);
  ender.waitsForCondition = false;  // A timer too, and first in the pass.
  TheTriggerTable().records[0].condition.kind = Kind::kTimerOnly;
  // The contents change places but the two references do not: ender now names the other timer.
  // That is why the checks below go through the table by index. The ending record stands at index
  // 1 and is still the first to fire, so the pass runs from the last record to the first.
  std::swap(TheTriggerTable().records[0], TheTriggerTable().records[1]);

  TriggerManager& manager = Arm();
  manager.StepTriggerManager();
  EXPECT_TRUE(IsBattleEnding());
  EXPECT_FALSE(manager.IsTriggerManagerActive());
  // Neither the second action of the ending trigger nor the timer that comes after it in the pass
  // has given anything.
  EXPECT_TRUE(Peer().Sent<AddResourcesMessage>().empty());
  EXPECT_EQ(TheTriggerTable().records[1].fireCount, 1);
  EXPECT_EQ(TheTriggerTable().records[0].fireCount, 0);
  FinishEndedBattle();
}

// A battle left while its end waits for a last message must not end the next one.
TEST_F(Triggers, AnEndThatWaitsDoesNotOutliveItsBattle) {
  ScheduleEndScenario(false);
  (void)Arm();  // The next battle's triggers, which reset the end of battle.
  // Twice the ten ticks that a scheduled end waits, so an end that had survived arming would have
  // shown itself by now.
  for (int tick = 0; tick < 20; ++tick) TickPendingEndScenario();
  EXPECT_FALSE(IsBattleEnding());

  ScheduleEndScenario(true);
  for (int tick = 0; tick < 20; ++tick) TickPendingEndScenario();
  EXPECT_TRUE(IsBattleEnding());
  FinishEndedBattle();
}

TEST_F(Triggers, RemoveSceneryTakesTheNearestOfItsKindAway) {
  constexpr FourCc kTree = "SBIR"_cc;
  Component<ObjectGrid>::Create(64);
  // The grid keeps references to these objects and does not own them, so it is cleared before the
  // array goes out of scope.
  std::array<SceneryMapObject, 3> scenery;
  // Measured from {10, 10}, the SROK at {11, 10} is nearest but of the wrong kind. Of the two
  // objects of the right kind, {12, 12} is closer than {30, 30} and is the one taken away.
  const std::array<std::pair<FourCc, Cell>, 3> placed{
      {{kTree, {30, 30}}, {"SROK"_cc, {11, 10}}, {kTree, {12, 12}}}};
  for (std::size_t n = 0; n < scenery.size(); ++n) {
    scenery[n].code = placed[n].first;
    scenery[n].tile = placed[n].second;
    TheObjectGrid().InsertObjectInGridRow(scenery[n]);
  }
  TriggerRecord& record = AddTrigger(Kind::kConversionCount);
  record.actions[0] = MakeAction(Action::kRemoveScenery, 0, 0, static_cast<int>(kTree.Value()));
  record.actions[0].tile = {10, 10};
  Arm().EvaluateTriggerConditions(0, 0);

  std::vector<const MapObjectBase*> left;
  TheObjectGrid().ForEachObject([&](const MapObjectBase& object) { left.push_back(&object); });
  // The grid is walked by rows, so the object in row 10 comes before the one in row 30, the
  // reverse of their order in the array.
  EXPECT_EQ(left, (std::vector<const MapObjectBase*>{&scenery[1], &scenery[0]}));
  TheObjectGrid().ClearObjectGrid();
  Component<ObjectGrid>::Destroy();
}

// -- The manager --------------------------------------------------------------------------------

TEST_F(Triggers, ArmingMarksAreasOnTheMapAndTimersTakeTheirPeriod) {
  struct {
    Cell centre;
    int extra;
    // An even extra grows to the next odd width so that the centre has a middle cell: 10 gives 11.
    // An area that would cross the edge is moved and not cut. Around {63, 30} it would start at 63
    // - 5 = 58 and end past 64, so it starts at 64 - 11 = 53.
    CellRect expected;
  } const cases[] = {
      {{0, 0}, 1, {0, 0, 1, 1}},
      {{2, 5}, 10, {0, 0, 11, 11}},
      {{63, 30}, 10, {53, 25, 11, 11}},
      {{20, 20}, 3, {19, 19, 3, 3}},
  };
  for (const auto& c : cases) {
    // A fresh grid for each case, because the marks of the one before would still lie on the
    // cells.
    Component<PathGrid>::Destroy();
    Component<PathGrid>::Create(Size{64, 64});
    TheTriggerTable() = {};
    // Takes record 0, so that the area belongs to record 1, the id looked for in the cells below.
    AddTrigger(Kind::kConversionCount);
    TriggerRecord& area = AddTrigger(Kind::kUnitEntersArea);
    area.areaCentre = c.centre;
    area.condition.extra = static_cast<std::int16_t>(c.extra);
    Component<TriggerManager>::Create();
    int marked = 0;
    ForEachCell(ThePathGrid().GetBounds(), [&](Cell cell) {
      const bool inArea = ThePathGrid().GetPathCell(cell).areaId == 1;
      if (inArea) ++marked;
      EXPECT_EQ(inArea, c.expected.Contains(cell)) << cell.x << "," << cell.y;
    });
    EXPECT_EQ(marked, c.expected.width * c.expected.height);
    Component<TriggerManager>::Destroy();
  }

  TheTriggerTable() = {};
  TriggerRecord& timer = AddTrigger(Kind::kTimerOnly, 0);
  timer.waitsForCondition = false;
  timer.time = 45;
  Component<TriggerManager>::Create();
  // The period is copied from the time to the condition when the manager is created, without any
  // step: the value was 0 and is now 45.
  EXPECT_EQ(timer.condition.value, 45);
}

TEST_F(Triggers, ALooseSoundIsLookedForInTheDataFolderOnceAndAnUnsafeOneIsSwitchedOff) {
  ScratchHome::Write("Data\\Horn.wav", Bytes{1, 2, 3});
  TriggerRecord& record = AddTrigger(Kind::kConversionCount);
  record.actions[0] = MakeAction(Action::kPlaySound);
  record.actions[0].name = "Horn";
  record.actions[1] = MakeAction(Action::kPlaySound);
  record.actions[1].name = "..\\Horn";
  record.actions[2] = MakeAction(Action::kPlaySound);
  record.actions[2].name = "Missing";
  // Created but not made active, since the names are resolved at creation and no trigger has to
  // fire.
  Component<TriggerManager>::Create();
  // The folder is added to the name but the extension is not, although the file found is Horn.wav.
  EXPECT_EQ(record.actions[0].name.View(), "Data\\Horn");
  EXPECT_TRUE(record.actions[0].inUse);
  EXPECT_FALSE(record.actions[1].inUse);
  EXPECT_FALSE(record.actions[2].inUse);

  // Arming again, as a loaded game does, keeps one prefix whatever its case.
  record.actions[0].name = "DATA\\Horn";
  Component<TriggerManager>::Destroy();
  Component<TriggerManager>::Create();
  EXPECT_EQ(record.actions[0].name.View(), "DATA\\Horn");
  EXPECT_TRUE(record.actions[0].inUse);
}

TEST(TriggerNames, StayInsideTheDataFolder) {
  // One case holds a view of this string, so it has to outlive the table; at 256 characters it is
  // refused for its length.
  static const std::string kLongName(256, 'x');
  struct {
    std::string_view name;
    // Empty where the name is refused. Otherwise it is the name with the folder in front, unless
    // the name already begins with it in some letter case.
    std::optional<std::string> path;
  } const cases[] = {
      {"Intro", "Data\\Intro"},
      {"data\\Intro", "data\\Intro"},
      {"Sub\\Intro", "Data\\Sub\\Intro"},
      {"..\\Intro", std::nullopt},
      {"Sub\\..\\..\\Intro", std::nullopt},
      {"C:Intro", std::nullopt},
      {"\\Intro", std::nullopt},
      {"/Intro", std::nullopt},
      {"", std::nullopt},
      {kLongName, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(LooseTriggerFilePath(c.name), c.path) << c.name;
}

TEST_F(Triggers, TheClockMovesEveryThirdStepAndItsChunkComesBack) {
  AddTrigger(Kind::kConversionCount);
  TriggerManager& manager = Arm();
  SetGameClock(7'500);
  manager.StepTriggerManager();
  // Whole seconds, rounded down from 7.5. This is the reading taken at the first step.
  EXPECT_EQ(manager.GetElapsedTriggerSeconds(), 7);
  SetGameClock(20'000);
  manager.StepTriggerManager();
  manager.StepTriggerManager();
  // The second and third steps leave the clock unread, so the time stays at 7 although 20 seconds
  // have passed; the fourth step reads it again.
  EXPECT_EQ(manager.GetElapsedTriggerSeconds(), 7);
  manager.StepTriggerManager();
  EXPECT_EQ(manager.GetElapsedTriggerSeconds(), 20);
  manager.SetTriggerConditionFlag(9, true);

  BinaryFile file;
  // Opened for both writing and reading, because the same file is rewound and read back below.
  ASSERT_TRUE(file.OpenBinaryFile("manager", FileMode::kUpdate));
  ASSERT_TRUE(manager.WriteTriggerManagerChunk(file));
  ASSERT_TRUE(file.Seek(0));
  // A new manager that nobody makes active, so the active mark, the time and the flag checked
  // below can only have come from the file.
  Component<TriggerManager>::Destroy();
  TriggerManager& loaded = Component<TriggerManager>::Create();
  // The reader expects to stand inside its chunk, so the chunk is entered by its tag first.
  ASSERT_TRUE(EnterChunk(file, "SEVC"_cc));
  ASSERT_TRUE(loaded.ReadTriggerManagerChunk(file));
  EXPECT_TRUE(loaded.IsTriggerManagerActive());
  EXPECT_EQ(loaded.GetElapsedTriggerSeconds(), 20);
  EXPECT_EQ(loaded.GetTriggerFlagsWord(), 1u << 9);
  EXPECT_FALSE(loaded.ReadTriggerManagerChunk(file));  // Nothing more to read.
}

// -- The end of the battle ------------------------------------------------------------------------

TEST_F(Triggers, OnlyTheFirstEndOfABattleCountsAndAScheduledEndWaitsTenTicks) {
  TheOptions().victoryDefeatBuildup = false;
  Arm();
  TriggerDefeat();
  EXPECT_TRUE(IsBattleDecided());
  EXPECT_TRUE(TheTriggerManager().IsTriggerManagerActive());
  // Clearing the mark by hand makes a second ending visible: had the victory been accepted after
  // the defeat, the battle would count as decided again.
  SetBattleDecided(false);
  TriggerVictory();
  EXPECT_FALSE(IsBattleDecided());

  ScheduleEndScenario(false);
  // Ten ticks are still waiting time; the end comes with the eleventh, the single tick after the
  // check.
  for (int tick = 0; tick < 10; ++tick) TickPendingEndScenario();
  EXPECT_FALSE(IsBattleEnding());
  TickPendingEndScenario();
  EXPECT_TRUE(IsBattleEnding());
  FinishEndedBattle();
}

}  // namespace
}  // namespace kv
