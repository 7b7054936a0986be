// The battle screen's routing of events, and what its tick does besides the rules.
#include "battle/battle_screen.h"

#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "battle/input/command_state.h"
#include "battle/input/mouse_schemes.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/help_level.h"
#include "battle/score_boxes.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "core/text/language.h"
#include "display/interface/interface_event.h"
#include "frontend/help.h"
#include "net/creation.h"
#include "platform/headless/headless_platform.h"
#include "scenario/game_options_block.h"
#include "world/buildings/building.h"
#include "world/objects/selection.h"
#include "world/unit_world.h"

namespace kv {
namespace {

using enum InterfaceEventKind;

class BattleScreenTest : public UnitWorld {
 protected:
  BattleScreenTest() {
    ResetCommandState();
    TheOptions().rightClickInterface = true;
    TheOptions().scrollRate = 4;
    ChooseMouseScheme();
    TheMapView().MarkScenarioLoaded();
    SetBattleViewStarted(true);
    SetBattleInputEnabled(true);
    SetBattleInputMode(BattleInputMode::kPlaying);
  }
  ~BattleScreenTest() override {
    DeselectAll();
    SetBattleInputEnabled(false);
    SetBattleInputMode(BattleInputMode::kHeld);
  }

  static void Send(InterfaceEventKind kind, Point at, EventFlags flags = {}) {
    HandleBattleScreenEvent({.kind = kind, .position = at, .relative = at, .flags = flags});
  }
  static void Tick(Point pointer = {400, 200}, EventFlags flags = {}) {
    Send(kEventTimer, pointer, flags);
  }
};

TEST_F(BattleScreenTest, ClicksReachTheMapOnlyWhileTheBattleIsPlayed) {
  UnitLogicObject* unit = Create({5, 5});
  const Point at = unit->GetDisplayObject().bounds.Centre();
  for (BattleInputMode mode : {BattleInputMode::kHeld, BattleInputMode::kCutScene}) {
    SetBattleInputMode(mode);
    Send(kEventPress, at, EventFlag::kLeftButton);
    Send(kEventClick, at, EventFlag::kLeftButton);
    EXPECT_FALSE(unit->IsObjectSelected());
  }
  SetBattleInputMode(BattleInputMode::kPlaying);
  Send(kEventPress, at, EventFlag::kLeftButton);
  Send(kEventClick, at, EventFlag::kLeftButton);
  EXPECT_TRUE(unit->IsObjectSelected());
}

TEST_F(BattleScreenTest, LettingGoOfShiftFinishesAWaypointRoute) {
  UnitLogicObject* unit = Create({5, 5});
  unit->Select(Voice::kSilent);
  SetPendingCommandMode(PointerMode::kWaypoints);
  const EventFlags shift{EventFlag::kShift};
  for (Point at : {Point{320, 120}, Point{480, 240}}) {
    Send(kEventPress, at, EventFlags{EventFlag::kRightButton} | EventFlag::kShift);
    Send(kEventClick, at, EventFlags{EventFlag::kRightButton} | EventFlag::kShift);
  }
  Tick({400, 200}, shift);
  EXPECT_EQ(GetWaypointCount(), 2);
  EXPECT_EQ(GetPointerMode(), PointerMode::kWaypoints);

  Tick();
  EXPECT_EQ(GetWaypointCount(), 0);
  EXPECT_EQ(GetPointerMode(), PointerMode::kNormal);
}

TEST_F(BattleScreenTest, TheEdgesScrollTheViewExceptDuringABand) {
  TheMapView().SetViewOrigin({20, 20});
  Tick({0, 200});
  EXPECT_EQ(TheMapView().GetViewOrigin(), (Cell{16, 20}));
  Tick({400, 0});
  EXPECT_EQ(TheMapView().GetViewOrigin(), (Cell{16, 16}));

  Send(kEventPress, {300, 300}, EventFlag::kLeftButton);
  ASSERT_TRUE(IsDragSelecting());
  Tick({0, 0});
  EXPECT_EQ(TheMapView().GetViewOrigin(), (Cell{16, 16}));
  Send(kEventClick, {300, 300}, EventFlag::kLeftButton);

  // Nothing moves while the battle is built or torn down.
  SetBattleInputEnabled(false);
  Tick({0, 0});
  EXPECT_EQ(TheMapView().GetViewOrigin(), (Cell{16, 16}));
}

// The main loop's edge step also keeps the water moving, on every tick.
TEST_F(BattleScreenTest, TheEdgeStepOfEachTickAnimatesTheWater) {
  ScrollViewAtScreenEdge();
  const int step = TheMapView().GetSharedCycleStep();
  world.Home().Machine().AdvanceClock(kSharedCycleStepMs + 1);
  ScrollViewAtScreenEdge();
  EXPECT_EQ(TheMapView().GetSharedCycleStep(), (step + 1) % kSharedCycleSteps);
}

// A network game starts its countdown only once every machine has joined.
TEST_F(BattleScreenTest, TheFirstShowingStartsTheTimeLimitOutsideNetworkGames) {
  for (const auto& [mode, counting] :
       {std::pair{GameMode::kSkirmish, true}, {GameMode::kMultiplayer, false}}) {
    SCOPED_TRACE(ToIndex(mode));
    Component<MapView>::Destroy();
    Component<MapView>::Create(Size{800, 600}, Rect{0, 0, 800, 456}, Size{64, 64});
    TheMapView().MarkScenarioLoaded();
    SetGameMode(mode);
    SetBattleViewStarted(false);
    SetBattleInputMode(BattleInputMode::kHeld);
    SetBattleTimeLimit(90);
    Tick();
    EXPECT_TRUE(IsBattleViewStarted());
    EXPECT_EQ(GetBattleInputMode(), BattleInputMode::kPlaying);
    EXPECT_EQ(TheMapView().IsCountdownRunning(), counting);
  }
  SetGameMode(GameMode::kNone);
  SetBattleTimeLimit(std::nullopt);
}

// The boxes of a game type that keeps score follow the game while it is played.
TEST_F(BattleScreenTest, TheTickKeepsTheScoreBoxesUpToDate) {
  GameOptionsBlock options;
  options.gameType = GameType::kKingOfTheCastle;
  SetBattleOptions(options);
  for (const PlayerId side : {0, 1}) EditSideSlot(side).present = true;
  const auto keep = [&](FourCc code, PlayerId owner, Cell tile) {
    world.Show(world.Add<BuildingLogicObject>({tile.x, tile.y, 1, 1}, owner), tile, code);
  };
  keep("BKG0"_cc, 0, {4, 4});
  UpdateScoreBoxes(true);
  const int before = TheMapView().GetScoreBoxState().scores[0];

  keep("BKG3"_cc, 0, {8, 4});
  world.PassRealTime(1'501);
  Tick();
  EXPECT_GT(TheMapView().GetScoreBoxState().scores[0], before);

  SetBattleOptions({});
  UpdateScoreBoxes(true);
  for (const PlayerId side : {0, 1}) EditSideSlot(side) = {};
}

// With the fullest help, the box of the object last pointed at goes once the pointer is on the
// panel.
TEST_F(BattleScreenTest, TheHelpBoxGoesWhenThePointerMovesOntoThePanel) {
  SetHelpLevel(HelpLevel::kFull);
  TheMapView().ShowEventNotice({.kind = 1, .title = "Footman"});
  Send(kEventPointerMove, {400, 560});
  world.PassRealTime(HelpBox::kHideDelayMs + 1);
  TheMapView().ExpireEventNotice();
  EXPECT_FALSE(TheMapView().IsEventNoticeShown());
  SetHelpLevel(HelpLevel::kBrief);
}

// Over a unit that falls under a resting pointer the help box goes, as over bare ground.
TEST_F(BattleScreenTest, TheHelpOfAUnitThatFallsUnderThePointerGoes) {
  world.Home().Write("English\\Help.cfg", "[" + kFootman.Text() + "_Name] Footman\n");
  ChooseLanguage("");
  LoadObjectHelpLines();
  SetHelpLevel(HelpLevel::kFull);
  UnitLogicObject* unit = Create({5, 5});
  const Point at = unit->GetDisplayObject().bounds.Centre();
  Tick(at);
  world.PassRealTime(HelpBox::kHideDelayMs + 1);
  Tick(at);
  TheMapView().ExpireEventNotice();
  ASSERT_TRUE(TheMapView().IsEventNoticeShown()) << "a living unit keeps its help";

  unit->record.hitPoints = 0;
  Tick(at);
  world.PassRealTime(HelpBox::kHideDelayMs + 1);
  Tick(at);
  TheMapView().ExpireEventNotice();
  EXPECT_FALSE(TheMapView().IsEventNoticeShown());
  SetHelpLevel(HelpLevel::kBrief);
}

// A pointer that leaves a windowed game rests over nothing: the help of the unit it last passed
// over goes, and the view does not scroll after it, though the arrow keys still do.
TEST_F(BattleScreenTest, APointerThatLeavesTheWindowLetsGoOfTheHelpAndTheEdge) {
  world.Home().Write("English\\Help.cfg", "[" + kFootman.Text() + "_Name] Footman\n");
  ChooseLanguage("");
  LoadObjectHelpLines();
  SetHelpLevel(HelpLevel::kFull);
  const Point at = Create({5, 5})->GetDisplayObject().bounds.Centre();
  Tick(at);
  ASSERT_TRUE(TheMapView().IsEventNoticeShown());

  // Events as the window reports them, taken off the queue as the main loop takes them.
  const auto report = [&](WindowEvent event) {
    world.Home().Machine().Inject(event);
    while (ThePlatform().PollEvent()) {
    }
  };
  report({.kind = WindowEvent::Kind::kPointerLeft});
  Tick(at);
  world.PassRealTime(HelpBox::kHideDelayMs + 1);
  Tick(at);
  TheMapView().ExpireEventNotice();
  EXPECT_FALSE(TheMapView().IsEventNoticeShown());

  TheMapView().SetViewOrigin({20, 20});
  Tick({0, 200});
  EXPECT_EQ(TheMapView().GetViewOrigin(), (Cell{20, 20})) << "no scrolling after the pointer";
  report({.kind = WindowEvent::Kind::kKeyDown, .key = Key::kLeft});
  Tick({0, 200});
  report({.kind = WindowEvent::Kind::kKeyUp, .key = Key::kLeft});
  EXPECT_EQ(TheMapView().GetViewOrigin(), (Cell{16, 20})) << "the arrow keys still scroll";

  // Back in the window, the edge scrolls again.
  report({.kind = WindowEvent::Kind::kPointerMove, .pointer = {0, 200}});
  Tick({0, 200});
  EXPECT_EQ(TheMapView().GetViewOrigin(), (Cell{12, 20}));
  SetHelpLevel(HelpLevel::kBrief);
}

// The rules stop with the input, as when the player has resigned and the battle is about to end.
TEST_F(BattleScreenTest, WhileInputIsOffTheRulesStandStill) {
  const auto units = [] { return std::ranges::distance(ObjectsOf(0)); };
  RequestCreateUnit(kFootman, TileToWorldPixelCentre({6, 6}), FreshRecord());
  SetBattleInputEnabled(false);
  Tick();
  EXPECT_EQ(units(), 0);

  SetBattleInputEnabled(true);
  Tick();
  EXPECT_EQ(units(), 1);
}

}  // namespace
}  // namespace kv
