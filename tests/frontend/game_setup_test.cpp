/*
 * Drives the battle set-up screen through a running game, with clicks and key presses as a player
 * would make them, then reads the set-up, the options or the battle that results. The fixture
 * starts the game, gets past the tips, gives the player a hero and opens the screen. Tests that
 * need a map pick a scenario first, since that decides the sides and the choices offered, then use
 * the drop lists and the start button. List rows are reached by position, at a fixed row height,
 * so a change of layout breaks the clicks.
 */
#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/game_setup.h"
#include "frontend/help.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "frontend/setup_choices.h"
#include "frontend/tip_of_the_day.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/creation.h"
#include "net/session/net_session.h"
#include "scenario/scenario_list.h"
#include "support/game_driver.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

constexpr ControlRef kShowTips{screen::kTipOfTheDay, ControlId{396}};
constexpr ControlId kScenarioList{21583};
constexpr ControlId kPlayer{644};
constexpr ControlId kStart{658};
constexpr int kListRowHeight = 20;
constexpr int kPopupRowHeight = 20;
constexpr ControlRef kDropList{screen::kPopupMenu, ControlId{9021}};
constexpr ScreenId kRandomMapScreen{354};
constexpr ControlId kRandomMapChoice{630};
constexpr ControlRef kNoWatchTowers{kRandomMapScreen, ControlId{631}};
// The value is the index that tells apart the buttons sharing control id 630, so the order has to
// be that of the buttons on the screen.
enum RandomMapRow { kTerrainRow, kSizeRow, kAnimalsRow, kMinesRow, kTemplesRow };

// Without an open list the area is empty and a click on a row would land near the screen's corner,
// so Choose() checks for the list first.
Rect DropListArea() {
  const XciControlItem* const list = TheInterface().FindScreenControl(kDropList);
  return list != nullptr ? list->Area() : Rect{};
}

ControlRef OnSetup(ControlId control, int index = 0) {
  return {screen::kGameSetup, control, index};
}

ControlRef RandomMapButton(RandomMapRow row) { return {kRandomMapScreen, kRandomMapChoice, row}; }

std::string CaptionOf(ControlRef ref) {
  const XciControlItem* const item = TheInterface().FindScreenControl(ref);
  return item != nullptr ? item->text : "";
}

HeroRecord MakeHero() {
  HeroRecord hero;
  hero.name = "Ysolde";
  hero.fileName = "Ysolde";
  hero.race = Race::kDwarf;
  hero.level = 3;
  return hero;
}

class GameSetupScreen : public testing::Test {
 protected:
  // A failed ASSERT leaves only the function it stands in; the wrapper carries the failure up, so
  // no test body runs without the screen.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenSetup()); }

  // A second call runs the game again, as a new process on the same machine would.
  void OpenSetup() {
    ASSERT_TRUE(game.Start());
    // The tips, once turned off, stay off.
    if (TheInterface().IsInterfaceScreenOpen(screen::kTipOfTheDay)) {
      game.Click(kShowTips);
      game.Press(Key::kEscape);
    }
    SetCurrentHero(MakeHero());
    OpenGameSetupScreen(GameSetupRequest{}, GetCurrentHero(), false);
    game.Pass(100);
    ASSERT_TRUE(IsGameSetupScreenOpen());
  }

  void PickScenario(std::string_view name) {
    const std::optional<int> row = TheScenarioList().FindScenarioByName(name);
    ASSERT_TRUE(row.has_value()) << name;
    const XciControlItem* const list = TheInterface().FindScreenControl(OnSetup(kScenarioList));
    ASSERT_NE(list, nullptr);
    // Rows follow the scenario list from 0, so row 3 is clicked at 3 * 20 + 10 = 70, the middle of
    // the row. Nothing is scrolled here: the row has to be in sight.
    game.Click(list->Area().TopLeft() + Point{40, *row * kListRowHeight + kListRowHeight / 2});
  }

  // Opens the drop list of a button and picks one of its rows.
  void Choose(ControlRef button, int row) {
    game.Click(button);
    ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kPopupMenu));
    game.Click(DropListArea().TopLeft() + Point{8, row * kPopupRowHeight + kPopupRowHeight / 2});
    // Picking a row closes the list; one still open would take the next click.
    ASSERT_FALSE(TheInterface().IsInterfaceScreenOpen(screen::kPopupMenu));
  }

  GameDriver game;
};

TEST_F(GameSetupScreen, AScenarioBringsItsSidesAndTheHeroLeadsTheFirst) {
  PickScenario("Twin Fords");
  const GameSetupState& setup = TheGameSetup();
  EXPECT_EQ(setup.scenarioName, "Twin Fords");
  EXPECT_EQ(setup.playerCount, 2);
  EXPECT_EQ(setup.slots[0].kind, SetupSlotKind::kHuman);
  EXPECT_EQ(setup.slots[0].playerName, "Ysolde");
  EXPECT_EQ(setup.slots[0].race, Race::kDwarf);
  EXPECT_EQ(setup.slots[1].kind, SetupSlotKind::kComputer);
  EXPECT_FALSE(setup.slots[2].inUse);
  // The map carries a middle strength for the campaign; a single battle offers the weakest.
  EXPECT_EQ(setup.slots[1].computerLevel, kMinSetupComputerLevel);
  EXPECT_TRUE(game.SavePng(BuildFolder() / "game_setup.png"));

  // A closed opponent leaves nobody to fight.
  Choose(OnSetup(kPlayer, 1), 0);
  EXPECT_EQ(TheGameSetup().slots[1].kind, SetupSlotKind::kClosed);
  game.Click(OnSetup(kStart));
  EXPECT_TRUE(IsGameSetupScreenOpen());
}

// Every choice drops down from its button and leaves the button in sight.
TEST_F(GameSetupScreen, EveryDropListOpensBesideItsButton) {
  PickScenario("Twin Fords");
  // One button for the opponent, four kinds with a button for both sides, and three single ones:
  // twelve lists, opened in turn.
  std::vector<ControlRef> buttons{OnSetup(kPlayer, 1)};
  for (const int id : {645, 646, 647, 648}) {
    for (const int side : {0, 1}) buttons.push_back(OnSetup(ControlId{id}, side));
  }
  for (const int id : {649, 650, 651}) buttons.push_back(OnSetup(ControlId{id}));
  for (const ControlRef button : buttons) {
    const XciControlItem* const item = TheInterface().FindScreenControl(button);
    ASSERT_NE(item, nullptr);
    game.Click(button);
    ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kPopupMenu))
        << ToIndex(button.control);
    const Rect list = DropListArea();
    const Rect at = item->Area();
    EXPECT_FALSE(list.Overlaps(at)) << ToIndex(button.control);
    // The list has to touch the button, either hanging from its lower edge or standing on its
    // upper one.
    EXPECT_TRUE(list.y == at.Bottom() || list.Bottom() == at.y) << ToIndex(button.control);
    EXPECT_LE(list.Right(), 800) << ToIndex(button.control);
    game.Click(Point{2, 598});  // Outside the rows: nothing is chosen.
    ASSERT_FALSE(TheInterface().IsInterfaceScreenOpen(screen::kPopupMenu));
  }
}

TEST_F(GameSetupScreen, StartsTheBattleWithBothSidesAndTheirResources) {
  PickScenario("Twin Fords");
  Choose(OnSetup(kPlayer, 1), 4);  // Computer, level 4.
  EXPECT_EQ(TheGameSetup().slots[1].computerLevel, 4);
  // Kept as a number before the start, because the battle is counted when it begins and not when
  // it ends.
  const int foughtBefore = GetCurrentHero().achievements[Achievement::kBattlesFought];

  SetGameSpeed(GameSpeed::kPaused);  // As a battle before may have left it.
  game.Click(OnSetup(kStart));
  game.Pass(500);
  EXPECT_FALSE(IsGameSetupScreenOpen());
  ASSERT_TRUE(HasBattleWorld());
  EXPECT_EQ(GetGameMode(), GameMode::kSkirmish);
  EXPECT_TRUE(TheNetSession().IsGameInProgress());
  // An option value n stands for speed n + 1. The start has to set it, or the pause from above
  // would last into the battle.
  EXPECT_EQ(GetGameSpeed(), static_cast<GameSpeed>(TheOptions().gameSpeed + 1));
  EXPECT_EQ(GetLocalPlayer(), 0);
  EXPECT_EQ(GetPresentSides(), (std::vector<PlayerId>{0, 1}));
  EXPECT_FALSE(IsComputerPlayer(0));
  EXPECT_TRUE(IsComputerPlayer(1));
  EXPECT_EQ(GetSideSlot(1).computerLevel, 4);
  EXPECT_EQ(GetSideRace(0), Race::kDwarf);
  EXPECT_EQ(GetPlayerName(0), "Ysolde");
  EXPECT_FALSE(AreAllied(0, 1));
  // The map gives both sides the middle level of resources: 300 of each, given once.
  for (const PlayerId side : {0, 1}) {
    EXPECT_EQ(GetSideSlot(side).resourceLevel, 2) << side;
    for (const Resource resource : kAllResources) {
      EXPECT_EQ(GetSideSlot(side).stock[resource], 300) << side;
    }
  }
  EXPECT_EQ(GetCurrentHero().achievements[Achievement::kBattlesFought], foughtBefore + 1);
  EXPECT_EQ(GetCurrentHero().battlesBegun[Race::kDwarf], 1);
  // The help box can name what stands on the map.
  ProcessCreationQueues();
  int described = 0;
  for (const LogicObjectBase& object : ObjectsOf(kNeutralPlayer)) {
    const std::optional<std::string> name = GetObjectHelpName(object.GetObjectCode());
    EXPECT_TRUE(name && !name->empty()) << object.GetObjectCode().Text();
    ++described;
  }
  ASSERT_GT(described, 0);
  // There is a first object because the check above counted at least one; the start of an empty
  // range could not be dereferenced.
  const LogicObjectBase& mine = *ObjectsOf(kNeutralPlayer).begin();
  ShowObjectHelp(&mine);
  EXPECT_TRUE(TheMapView().IsEventNoticeShown());
  // The notice takes the object's code as its kind, which ties it to the object that was asked
  // about.
  EXPECT_EQ(TheMapView().GetEventNoticeKind(), static_cast<int>(mine.GetObjectCode().Value()));
  EXPECT_TRUE(game.SavePng(BuildFolder() / "game_setup_battle.png"));
}

// The random map heads the list; its choices take the preview's place and are there again when
// the game is next run.
TEST_F(GameSetupScreen, TheRandomMapOffersItsChoicesAndRemembersThem) {
  EXPECT_EQ(TheScenarioList().GetScenarioDisplayName(0), "Random Map");
  EXPECT_FALSE(TheGameSetup().IsRandomMap()) << "a new set-up shows the first scenario";
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(kRandomMapScreen));
  PickScenario("Random Map");
  // A reference to the one set-up, so the choices made below show through it without asking again.
  const GameSetupState& setup = TheGameSetup();
  ASSERT_TRUE(setup.IsRandomMap());
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(kRandomMapScreen));
  // A machine that has never played one starts from the stored defaults.
  EXPECT_EQ(setup.randomMap.family, TerrainFamily::kClear);
  EXPECT_EQ(setup.randomMap.mapSize, 192);
  EXPECT_EQ(std::tuple(setup.randomMap.critters, setup.randomMap.resourceLevel,
                       setup.randomMap.temples, setup.randomMap.noWatchTowers),
            std::tuple(1, 1, 0, false));
  EXPECT_EQ(std::tuple(setup.options.fogMode, setup.options.hiddenMap, setup.options.sitesEnabled,
                       setup.options.handicap, setup.options.buildLevel),
            std::tuple(FogMode::kOn, true, true, true, 5));
  // Six sides, the hero against one computer; the others wait to be opened.
  EXPECT_EQ(setup.playerCount, kSideCount);
  EXPECT_EQ(setup.slots[0].kind, SetupSlotKind::kHuman);
  EXPECT_EQ(setup.slots[0].race, Race::kDwarf);
  EXPECT_EQ(setup.slots[1].kind, SetupSlotKind::kComputer);
  // These sides are in use but closed: the map has room for them, and the player may still open
  // one, as happens with side 3 below.
  for (PlayerId side = 2; side < kSideCount; ++side) {
    EXPECT_TRUE(setup.slots[side].inUse) << side;
    EXPECT_EQ(setup.slots[side].kind, SetupSlotKind::kClosed) << side;
  }
  EXPECT_FALSE(setup.slots[kNeutralPlayer].inUse);
  EXPECT_TRUE(CanStartSetup());
  Choose(OnSetup(kPlayer, 3), 2);
  EXPECT_EQ(setup.slots[3].kind, SetupSlotKind::kComputer);

  // The rows differ from the defaults checked above (size 192 becomes 64, temples 0 become 4), so
  // a click that did nothing would be noticed.
  Choose(RandomMapButton(kTerrainRow), 7);
  Choose(RandomMapButton(kSizeRow), 0);
  Choose(RandomMapButton(kAnimalsRow), 3);
  Choose(RandomMapButton(kMinesRow), 2);
  Choose(RandomMapButton(kTemplesRow), 4);
  game.Click(kNoWatchTowers);
  EXPECT_EQ(setup.randomMap.family, TerrainFamily::kSnow);
  EXPECT_EQ(setup.randomMap.mapSize, 64);
  EXPECT_EQ(std::tuple(setup.randomMap.critters, setup.randomMap.resourceLevel,
                       setup.randomMap.temples, setup.randomMap.noWatchTowers),
            std::tuple(3, 2, 4, true));
  EXPECT_EQ(CaptionOf(RandomMapButton(kTerrainRow)), "Snowfields");
  EXPECT_EQ(CaptionOf(RandomMapButton(kSizeRow)), "Small");
  EXPECT_TRUE(game.SavePng(BuildFolder() / "random_map_setup.png"));

  // Another scenario puts the choices away.
  PickScenario("Twin Fords");
  EXPECT_FALSE(TheGameSetup().IsRandomMap());
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(kRandomMapScreen));
  // No battle was started, so the choices have to be stored without one.
  game.Press(Key::kEscape);
  ASSERT_NO_FATAL_FAILURE(OpenSetup());
  PickScenario("Random Map");
  EXPECT_EQ(TheGameSetup().randomMap.family, TerrainFamily::kSnow);
  EXPECT_EQ(TheGameSetup().randomMap.mapSize, 64);
  EXPECT_EQ(std::tuple(TheGameSetup().randomMap.critters, TheGameSetup().randomMap.resourceLevel,
                       TheGameSetup().randomMap.temples, TheGameSetup().randomMap.noWatchTowers),
            std::tuple(3, 2, 4, true));
  // The box on the screen is checked as well as the set-up behind it, since both have to be
  // restored.
  EXPECT_EQ(TheInterface().GetControlValue(kNoWatchTowers), 1);
  EXPECT_EQ(CaptionOf(RandomMapButton(kAnimalsRow)), "Many");
}

// The battle is made of the choices; starting it also stores the standard options.
TEST_F(GameSetupScreen, StartsABattleOnAMapMadeOfTheChoices) {
  PickScenario("Random Map");
  Choose(RandomMapButton(kTerrainRow), 1);
  Choose(RandomMapButton(kSizeRow), 1);
  TheOptions().scrollRate = 2;  // Changed here, not yet stored.
  SetGameSpeed(GameSpeed::kPaused);
  game.Click(OnSetup(kStart));
  game.Pass(500);
  EXPECT_FALSE(IsGameSetupScreenOpen());
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(kRandomMapScreen));
  ASSERT_TRUE(HasBattleWorld());
  EXPECT_TRUE(TheBattle().randomMap);
  // Row 1 of the size list is 128; row 0 is 64, as the test above shows.
  EXPECT_EQ(TheBattle().mapSize, 128);
  EXPECT_EQ(GetPresentSides(), (std::vector<PlayerId>{0, 1}));
  EXPECT_EQ(GetSideRace(0), Race::kDwarf);
  EXPECT_TRUE(IsRace(GetSideRace(1))) << "the dice chose the computer's race";
  EXPECT_TRUE(IsComputerPlayer(1));
  EXPECT_TRUE(game.SavePng(BuildFolder() / "random_map_battle.png"));
  // Overwritten in memory, so that the 2 read back can only come from what the start stored.
  TheOptions().scrollRate = 0;
  LoadOptionsFromRegistry();
  EXPECT_EQ(TheOptions().scrollRate, 2);
}

// The rules screen lists the battle rules, then the advanced options; the tournament overrules
// the limits that the player chose.
TEST_F(GameSetupScreen, TheRulesReachTheBattle) {
  constexpr ControlId kRuleBox{659};
  constexpr int kNoFlyersRow = 1;
  // The boxes share one control id and are numbered straight through. The advanced options come
  // after the rules, so this is the fourth of them.
  constexpr int kTournamentRow = kBattleRuleCount + 3;
  PickScenario("Twin Fords");
  game.Click(OnSetup(ControlId{657}));
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kBattleRules));
  EXPECT_TRUE(game.SavePng(BuildFolder() / "battle_rules.png"));
  game.Click(ControlRef{screen::kBattleRules, kRuleBox, kNoFlyersRow});
  EXPECT_TRUE(TheGameSetup().options.rules[BattleRule::kNoFlyers]);
  EXPECT_TRUE(GetEffectiveSetupOptions().rules[BattleRule::kNoFlyers]);
  game.Click(ControlRef{screen::kBattleRules, kRuleBox, kTournamentRow});
  EXPECT_TRUE(TheGameSetup().advanced.tournamentMode);
  // Chosen and effective options are read separately: the effective ones are worked out from the
  // set-up, and there tournament mode lifts the ban on flyers and raises the build level to the
  // highest.
  EXPECT_FALSE(GetEffectiveSetupOptions().rules[BattleRule::kNoFlyers]);
  EXPECT_EQ(GetEffectiveSetupOptions().buildLevel, kMaxBuildLevel);
  // The rules screen takes this key for itself; on the set-up Escape would leave for the main
  // menu.
  game.Press(Key::kEscape);
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(screen::kBattleRules));
  EXPECT_TRUE(IsGameSetupScreenOpen());
}

TEST_F(GameSetupScreen, TheLoadingScreenShowsTheScenarioAndItsProgress) {
  PickScenario("Twin Fords");
  OpenLoadingScreen();
  ASSERT_TRUE(IsLoadingScreenOpen());
  // Values are held between 0 and 100, and the progress may also fall: -5 comes after 100 and
  // shows 0.
  for (const auto& [given, shown] : {std::pair{40, 40}, {130, 100}, {-5, 0}}) {
    UpdateLoadingProgress(given);
    EXPECT_EQ(GetLoadingScreenPercent(), shown) << given;
  }
  UpdateLoadingProgress(60);
  EXPECT_TRUE(game.SavePng(BuildFolder() / "loading_screen.png"));
  CloseLoadingScreen();
  // A late report after the screen has closed must neither open it again nor leave a percentage
  // behind.
  UpdateLoadingProgress(70);
  EXPECT_FALSE(IsLoadingScreenOpen());
  EXPECT_EQ(GetLoadingScreenPercent(), 0);
}

// The box answers once, after it has closed, and the screen beneath hears none of its keys.
TEST_F(GameSetupScreen, AMessageBoxAnswersForItsButton) {
  constexpr ControlRef kFirst{screen::kMessageBox, ControlId{641}};
  constexpr ControlRef kSecond{screen::kMessageBox, ControlId{642}};
  std::vector<bool> answers;
  int ticks = 0;
  // The handlers refer to the locals answers and ticks, so a box has to be answered before the
  // test ends.
  const auto ask = [&] {
    ShowMessageBox({.title = "Leave the battle?",
                    .lines = {"Your side will be counted as beaten.", "The hero keeps its items."},
                    .firstButton = "Leave",
                    .secondButton = "Stay",
                    .onAnswer =
                        [&](bool first) {
                          answers.push_back(first);
                          // The box is already gone when the answer arrives, which leaves a
                          // handler free to open the next one.
                          EXPECT_FALSE(IsMessageBoxOpen());
                        },
                    .onTimer = [&] { ++ticks; }});
  };
  ask();
  game.Pass(200);
  EXPECT_GT(ticks, 0);
  EXPECT_TRUE(game.SavePng(BuildFolder() / "message_box.png"));
  game.Click(kSecond);
  ask();
  game.Click(kFirst);
  ask();
  game.Press(Key::kEscape);
  ShowTextEntryDialog("Forget this hero?", "It cannot be brought back.",
                      [&](bool yes) { answers.push_back(yes); });
  game.Click(kFirst);
  // In order: the second button, the first, Escape, which counts as the second, and the first
  // button of the other dialog. Four entries for four boxes show that none answered twice.
  EXPECT_EQ(answers, (std::vector<bool>{false, true, false, true}));
  // Escape would have left the set-up had it got through the box, as the last test shows.
  EXPECT_TRUE(IsGameSetupScreenOpen());
}

TEST_F(GameSetupScreen, EveryGameTypeHasAGoal) {
  // Goes through the types by number up to the count, so one added there is tested too; its goal
  // has to fill one to three lines.
  for (int type = 0; type < kGameTypeCount; ++type) {
    const std::vector<std::string> lines = GetBattleGoalLines(static_cast<GameType>(type));
    EXPECT_GE(lines.size(), 1u) << type;
    EXPECT_LE(lines.size(), 3u) << type;
  }
}

// A page shows once, unless it is forced; a screen without advice shows none.
TEST_F(GameSetupScreen, ScreenHelpShowsOnce) {
  constexpr ControlRef kClose{screen::kScreenHelp, ControlId{661}};
  EXPECT_FALSE(ShowScreenHelp(HelpPage::kMainMenu));
  ASSERT_TRUE(ShowScreenHelp(HelpPage::kHeroSelection));
  EXPECT_TRUE(IsScreenHelpOpen());
  game.Pass(100);
  EXPECT_TRUE(game.SavePng(BuildFolder() / "screen_help.png"));
  game.Press(Key::kEscape);
  EXPECT_TRUE(IsGameSetupScreenOpen()) << "the set-up leaves its keys to the page";
  EXPECT_FALSE(IsScreenHelpOpen()) << "Esc closes the page";
  // The page has been seen, so the call opens nothing and returns false; the second argument in
  // the next call shows it all the same.
  EXPECT_FALSE(ShowScreenHelp(HelpPage::kHeroSelection));
  EXPECT_TRUE(ShowScreenHelp(HelpPage::kHeroSelection, true));
  game.Click(kClose);
  // Remembered from one run to the next.
  EXPECT_NE(TheHelpScreenFlags()[HelpPage::kHeroSelection], 0);
}

TEST_F(GameSetupScreen, BackLeavesForTheMainMenu) {
  game.Press(Key::kEscape);
  EXPECT_FALSE(IsGameSetupScreenOpen());
  EXPECT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kMainMenu));
}

}  // namespace
}  // namespace kv
