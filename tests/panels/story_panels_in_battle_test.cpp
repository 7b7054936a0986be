// The tutorial page, the mission panel and the pick list of behaviours, in a battle on the
// installed map, played with pointer and keys.

#include <gtest/gtest.h>

#include <filesystem>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "net/creation.h"
#include "net/messages/triggers.h"
#include "net/send.h"
#include "panels/game_panel.h"
#include "panels/mission_panel.h"
#include "panels/panels_over_battle.h"
#include "panels/selection_panels.h"
#include "panels/tutorial_panel.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Where a test may keep its pictures to look at.
std::filesystem::path PictureFolder() { return BuildFolder() / "pictures" / "story_panels"; }

class StoryPanelsInBattle : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    game.Press(Key::kEscape);  // The tip of the day.
  }

  void StartBattle(GameType type = GameType::kStandard, int buildLevel = kMaxBuildLevel,
                   bool withRules = false) {
    LineUpAgainstAnOrcSide();
    GameOptionsBlock options = OptionsWithoutRetinue();
    options.gameType = type;
    options.buildLevel = buildLevel;
    options.rules = {};
    options.rules[BattleRule::kNoDragons] = withRules;
    options.rules[BattleRule::kStrongTowers] = withRules;
    SetBattleOptions(options);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game.Pass(500);
    // A battle with no mission to tell greets the player with its goal instead.
    greetedByGoal = OpenKind() == GamePanelKind::kMessageBox;
    if (greetedByGoal) TheMapView().CloseMapViewPanel();
    RequestAKeepForEachSide();
    ProcessCreationQueues();
    game.MoveTo(Point{game.Shown().width / 2, game.Shown().height / 3});
    game.Pass(100);
    ASSERT_TRUE(game.IsRunning());
  }

  void TearDown() override {
    if (HasObjectManager()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  void Shoot(const std::string& name) {
    std::filesystem::create_directories(PictureFolder());
    EXPECT_TRUE(game.SavePng(PictureFolder() / (name + ".png"))) << name;
  }

  GameDriver game;
  bool greetedByGoal = false;
};

// A rule set and a goal with texts open the mission at the start of the battle, which waits.
TEST_F(StoryPanelsInBattle, TheMissionOpensAtTheStartPausesAndTurnsToItsRulesBeforeClosing) {
  StartBattle(GameType::kRazeBuildings, 3, true);
  EXPECT_FALSE(greetedByGoal);
  const auto* mission = dynamic_cast<const MissionPanel*>(OpenPanel());
  ASSERT_NE(mission, nullptr);
  EXPECT_FALSE(mission->IsShowingRules());
  EXPECT_EQ(mission->TextLines().size(), 3u) << "the lines of the goal from the language's file";
  EXPECT_EQ(mission->RuleLines().size(), 3u) << "two rules and the building level";
  EXPECT_EQ(mission->Area().height, 20 * 3 + 105);
  // As wide as its widest line, centred in the view and lifted by 75 pixels.
  const Rect area = mission->Area();
  EXPECT_GT(area.width, 300);
  EXPECT_EQ(area.x, (TheMapView().GetViewWidthPixels() - area.width) / 2);
  EXPECT_EQ(area.y, (TheMapView().GetViewHeightPixels() - area.height) / 2 - 75);
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kPaused);
  Shoot("mission_text");

  game.Press(Key::kEnter);
  game.Pass(60);
  ASSERT_EQ(OpenPanel(), mission);
  EXPECT_TRUE(mission->IsShowingRules());
  Shoot("mission_rules");

  // A press closes at its release, which the map never sees.
  game.Hold();
  game.Pass(60);
  EXPECT_EQ(OpenKind(), GamePanelKind::kMission);
  game.Release();
  game.Pass(60);
  EXPECT_FALSE(OpenKind());
  EXPECT_NE(GetGameSpeed(), GameSpeed::kPaused);
}

TEST_F(StoryPanelsInBattle, AnOrdinaryBattleGreetsWithItsGoalAndItsKeyShowsTheUsualRules) {
  StartBattle();
  EXPECT_TRUE(greetedByGoal);
  EXPECT_FALSE(OpenKind());
  game.Send({.kind = WindowEvent::Kind::kKeyDown, .key = Key::kAlt});
  game.Press(Key::kA + ('I' - 'A'));
  game.Send({.kind = WindowEvent::Kind::kKeyUp, .key = Key::kAlt});
  game.Pass(60);
  const auto* mission = dynamic_cast<const MissionPanel*>(OpenPanel());
  ASSERT_NE(mission, nullptr);
  EXPECT_FALSE(mission->PanelHasContent());
  EXPECT_TRUE(mission->IsShowingRules());
  ASSERT_EQ(mission->RuleLines().size(), 1u);
  EXPECT_FALSE(mission->RuleLines()[0].empty());
  Shoot("mission_plain");
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_FALSE(OpenKind());
  EXPECT_NE(GetGameSpeed(), GameSpeed::kPaused);
}

// Message 459 opens the page; Esc closes it, and the waiting trigger hears of it as it would from
// the close button.
TEST_F(StoryPanelsInBattle, ATutorialPageReportsItsClosingToTheTriggerThatWaits) {
  StartBattle();
  constexpr int kTrigger = 3;
  constexpr int kAction = 1;
  constexpr int kFlag = 5;
  TriggerTable& table = TheTriggerTable();
  table.count = std::max(table.count, kTrigger + 1);
  table.records[kTrigger].actions[kAction] = {.inUse = true, .value = kFlag};
  ASSERT_TRUE(HasTriggerManager());
  TheTriggerManager().SetTriggerFlagsWord(0);

  TextBoxMessage message{.reportsClosing = true,
                         .action = kAction,
                         .trigger = kTrigger,
                         .kind = TriggerActionKind::kAskTutorialQuestion,
                         .side = GetLocalPlayer()};
  message.textName = FixedText<30>("NoSuchPage");
  SendGameMessage(message);
  game.Pass(60);
  ASSERT_EQ(OpenKind(), GamePanelKind::kTutorialText);
  Shoot("tutorial_page");
  EXPECT_EQ(TheTriggerManager().GetTriggerFlagsWord(), 0);

  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_FALSE(OpenKind());
  EXPECT_EQ(TheTriggerManager().GetTriggerFlagsWord(), 1 << kFlag);
}

// A name that would climb out of the data folder opens the page empty, and still lets the trigger
// go on when it closes by its button.
TEST_F(StoryPanelsInBattle, AnUnsafeNameOpensAnEmptyPageThatItsButtonCloses) {
  StartBattle();
  GamePanelPtr page = CreateTutorialPanel("..\\..\\Secrets");
  ASSERT_NE(page, nullptr);
  const Rect area = page->Area();
  TheMapView().OpenMapViewPanel(std::move(page));
  game.Pass(60);
  const Point close = area.TopLeft() + Point{79 + 15, 345 + 15};
  game.MoveTo(close);
  game.Pass(60);
  game.Hold();
  game.Pass(60);
  EXPECT_EQ(OpenKind(), GamePanelKind::kTutorialText);
  game.Release();
  game.Pass(60);
  EXPECT_FALSE(OpenKind());
}

// The behaviour button opens the list at the pointer; a press on a row chooses and the release
// closes with a click.
TEST_F(StoryPanelsInBattle, TheBehaviourListOpensFromTheCommandPanelAndClosesAfterOneClick) {
  StartBattle();
  UnitLogicObject* peasant = AddPeasant(game, {16, 30}, 100);
  ASSERT_NE(peasant, nullptr);
  TheObjectManager().AddToSelection(*peasant);
  RefreshPanelForSelection(true);
  game.Pass(100);
  const Point pointer{game.Shown().width / 2, game.Shown().height / 3};
  game.MoveTo(pointer);
  EXPECT_TRUE(PressCommandSlotByIcon(CommandIcon::kBehaviour));
  game.Pass(60);
  ASSERT_EQ(OpenKind(), GamePanelKind::kAiProfileList);
  const Rect area = OpenPanel()->Area();
  EXPECT_EQ(area.TopLeft(), (pointer - Point{100, 10}));
  EXPECT_EQ(area.width, 380);
  game.MoveTo(area.TopLeft() + Point{40, 14});
  game.Pass(60);
  Shoot("behaviour_list");
  game.Press(Key::kA);  // Kept from the battle.
  game.Pass(60);
  EXPECT_EQ(OpenKind(), GamePanelKind::kAiProfileList);
  // Far right in the part that is not drawn still counts as the list.
  game.Click(area.TopLeft() + Point{350, 14});
  game.Pass(60);
  EXPECT_FALSE(OpenKind());
}

}  // namespace
}  // namespace kv
