// The battles that have maps of their own, fought from the place's menu as a new player meets
// them: somebody speaks as the hero arrives, and the fall of the enemy's captain or of the hero
// decides it, which the campaign then counts as a victory or a defeat.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_files.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
#include "campaign/conversation_panel.h"
#include "campaign/cut_scenes.h"
#include "campaign/screens/journal.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/mercenaries.h"
#include "display/interface/interface_system.h"
#include "frontend/game_setup.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "frontend/tip_of_the_day.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue.h"
#include "heroes/screens/hero_screens.h"
#include "heroes/screens/retinue_screens.h"
#include "net/creation.h"
#include "panels/game_panel.h"
#include "platform/files.h"
#include "scenario/victory.h"
#include "support/game_driver.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr ControlRef kCampaignButton{screen::kMainMenu, ControlId{602}};
constexpr ControlRef kCreateHero{screen::kQuickHeroCreation, ControlId{75}};
constexpr ControlRef kCloseHelp{screen::kScreenHelp, ControlId{661}};
constexpr ControlRef kFight{ScreenId{366}, ControlId{367}};
constexpr ControlRef kRetinueLeave{ScreenId{233}, ControlId{75}};
constexpr ScreenId kCrownsOffer{11};
constexpr ScreenId kCompanions{373};

bool IsConversationOpen() {
  return dynamic_cast<ConversationPanel*>(TheMapView().GetOpenGameDialog()) != nullptr;
}

// The picture of the victory or the defeat, over the field.
bool IsEndPictureShown() {
  const GamePanel* panel = TheMapView().GetOpenGameDialog();
  return IsBattleDecided() && panel && panel->GetGameDialogKind() == GamePanelKind::kPicture;
}

// Every variable of the story, global and of each place: a won battle moves the story on, a lost
// one leaves it where it was.
std::vector<int> StoryVariables() {
  std::vector<int> values;
  for (const CampaignVariable& variable : TheCampaign().globals) values.push_back(variable.value);
  for (const CampaignLocation& place : TheCampaign().locations) {
    for (const CampaignVariable& variable : place.variables) values.push_back(variable.value);
  }
  return values;
}

struct Battle {
  std::string_view place;
  int row;  // Of the place's menu.
  std::string_view map;
  std::vector<PlayerId> foes = {1};                     // The captains whose fall wins the fight.
  std::vector<std::pair<std::string_view, int>> story;  // The variables that open the battle.
  std::optional<Cell> goal = {};  // Where the hero wins by going, if not by the captains' fall.
};

class CampaignBattle {
 public:
  void Settle() {
    for (int i = 0; i < 4; ++i) {
      game.Pass(100);
      if (TheInterface().IsInterfaceScreenOpen(screen::kTipOfTheDay)) game.Press(Key::kEscape);
      if (IsScreenHelpOpen()) game.Click(kCloseHelp);
    }
  }

  // From the main menu to the battle, with a new hero who stands at its place.
  void GoToBattle(const Battle& battle) {
    ASSERT_TRUE(game.Start());
    Settle();
    game.Click(kCampaignButton);
    Settle();
    game.Type("Orla");
    game.Click(kCreateHero);
    game.MoveTo(Point{400, 300});  // Away from the edges, which scroll the map.
    game.Pass(100);
    if (!IsCampaignCutSceneIdle()) game.Press(Key::kEscape);  // The opening.
    Settle();
    ASSERT_TRUE(IsCampaignMapOpen());
    if (arriving) arriving();
    for (const auto& [variable, value] : battle.story) {
      const int index = FindCampaignGlobalVariable(variable);
      ASSERT_GE(index, 0) << variable;
      TheCampaign().globals[static_cast<std::size_t>(index)].value = value;
    }
    const auto& places = TheCampaign().locations;
    const auto place = std::ranges::find(places, battle.place, &CampaignLocation::code);
    ASSERT_NE(place, places.end());
    const int index = static_cast<int>(place - places.begin());
    SetCampaignCurrentLocation(index, true);
    CentreCampaignMap(index);
    game.Pass(100);
    game.Click(Point{GetCampaignLocationX(index), GetCampaignLocationY(index)} -
               GetCampaignMapView().scroll + Point{11, 11});
    game.Pass(100);
    game.Click(ControlRef{ScreenId{365}, ControlId{404}, battle.row});
    game.Pass(100);
    game.Click(kFight);
    ASSERT_EQ(TheGameSetup().scenarioName, battle.map);
    game.Pass(1000);
    ASSERT_TRUE(IsRetinueScreenOpen()) << "every campaign battle has army points to spend";
    if (choosingRetinue) choosingRetinue();
    LeaveRetinue();
    game.Pass(3000);
    ASSERT_TRUE(HasBattleWorld());
    game.Press(Key::kEnter);  // The rules of the battle.
  }

  // The retinue as it stands, after the crowns offer and the companions' page that it opens.
  void LeaveRetinue() {
    constexpr ControlRef kKeepCrowns{kCrownsOffer, ControlId{370}};
    constexpr ControlRef kCompanionsDone{kCompanions, ControlId{374}};
    if (TheInterface().IsInterfaceScreenOpen(kCrownsOffer)) game.Click(kKeepCrowns);
    game.Pass(100);
    if (TheInterface().IsInterfaceScreenOpen(kCompanions)) game.Click(kCompanionsDone);
    game.Pass(1500);  // The leave button waits a moment after the screen opens.
    if (IsRetinueScreenOpen()) game.Click(kRetinueLeave);
  }

  std::function<void()> arriving;         // What the hero has gained before the battle.
  std::function<void()> choosingRetinue;  // What the player does on the retinue screen.

  GameDriver game;
};

TEST(CampaignBattles, SomebodySpeaksAndTheFallOfTheCaptainsDecidesTheFight) {
  const Battle kBattles[] = {
      {"LOC_SUNDEREDISLE", 1, "Brackwater Holm"},
      {"LOC_FENWATCH", 0, "Fenwatch Tower"},
      {"LOC_THORNWOLD", 0, "Thornwold", {2}, {{"pact", 1}}},
      {"LOC_THORNWOLD", 0, "Thornwold Unbidden", {}, {{"pact", 2}}, Cell{62, 50}},
      {"LOC_EMBERDEEP", 0, "Emberdeep", {2}, {{"pact", 2}}},
      {"LOC_EMBERDEEP", 0, "Emberdeep Unbidden", {}, {{"pact", 1}}, Cell{70, 73}},
      {"LOC_MARROWGATE", 0, "Marrowgate", {1, 2, 3}},
      {"LOC_ASHENKEEP", 0, "Ashen Keep Postern", {3}, {{"turncoat", 1}}},
      {"LOC_ASHENKEEP", 0, "Ashen Keep", {3}, {{"turncoat", 2}}},
      {"LOC_SPIRE", 0, "Ithmar's Spire", {}, {}, Cell{64, 60}},
  };
  for (const Battle& battle : kBattles) {
    for (const bool won : {true, false}) {
      testing::Message trace;
      trace << battle.map << (won ? ", won" : ", lost");
      for (const auto& [variable, value] : battle.story) trace << ", " << variable << " " << value;
      SCOPED_TRACE(trace);
      CampaignBattle fight;
      GameDriver& game = fight.game;
      fight.GoToBattle(battle);
      if (testing::Test::HasFatalFailure()) return;
      bool spoken = false;
      for (int i = 0; i < 10 && !spoken; ++i) {
        game.Pass(500);
        spoken = IsConversationOpen();
      }
      EXPECT_TRUE(spoken) << "nobody spoke as the hero arrived";
      for (int line = 0; line < 6 && IsConversationOpen(); ++line) {
        game.Press(Key::kEnter);
        game.Pass(500);
      }
      game.Pass(3000);
      EXPECT_FALSE(IsBattleDecided()) << "decided before anyone fell";

      const std::vector<int> before = StoryVariables();
      const std::vector<PlayerId> fallen = won ? battle.foes : std::vector<PlayerId>{0};
      if (won && battle.goal) {
        UnitLogicObject* hero = GetHeroUnit(0);
        ASSERT_NE(hero, nullptr);
        ASSERT_TRUE(IssueUnitOrder(*hero, *battle.goal));
        // The enemy's retinue may stand on the road: the walk is about the goal, not the fight.
        // A crowd of them can bring the hero down within a second, so he is healed often.
        for (int i = 0; i < 2400 && !IsBattleDecided(); ++i) {
          if (UnitLogicObject* walker = GetHeroUnit(0)) {
            walker->SetHitPoints(walker->GetMaxHitPoints(), nullptr);
          }
          game.Pass(100);
        }
      }
      for (const PlayerId side : fallen) {
        EXPECT_FALSE(IsBattleDecided()) << "decided before side " << side << " fell";
        UnitLogicObject* hero = GetHeroUnit(side);
        ASSERT_NE(hero, nullptr) << side;
        hero->SetHitPoints(0, nullptr);
        game.Pass(2000);
      }
      for (int i = 0; i < 10 && !IsEndPictureShown(); ++i) game.Pass(500);
      ASSERT_TRUE(IsEndPictureShown()) << "the fall decided nothing";
      game.Press(Key::kEscape);
      game.Pass(2000);
      ASSERT_TRUE(IsResultsScreenOpen());
      EXPECT_EQ(StoryVariables() != before, won) << "the campaign took the result the wrong way";
    }
  }
}

// After the results and the hero's new points the player is back on the world map, where the
// battle's journal entry waits and the way it opened is offered.
TEST(CampaignBattles, AWonBattleLeadsBackToTheMapWithItsJournalEntry) {
  constexpr ControlRef kResultsContinue{ScreenId{323}, ControlId{75}};
  constexpr ControlId kPointsDone{367};
  CampaignBattle fight;
  GameDriver& game = fight.game;
  fight.GoToBattle({"LOC_SUNDEREDISLE", 1, "Brackwater Holm"});
  if (testing::Test::HasFatalFailure()) return;
  const std::size_t entriesBefore =
      ParseJournalEntries(ReadTextFile(CampaignJournalFile()).value_or("")).size();
  for (int i = 0; i < 10 && !IsConversationOpen(); ++i) game.Pass(500);
  game.Press(Key::kEscape);
  game.Pass(500);
  UnitLogicObject* chief = GetHeroUnit(1);
  ASSERT_NE(chief, nullptr);
  chief->SetHitPoints(0, nullptr);
  game.Pass(2000);
  for (int i = 0; i < 10 && !IsEndPictureShown(); ++i) game.Pass(500);
  ASSERT_TRUE(IsEndPictureShown());
  game.Press(Key::kEscape);
  game.Pass(2000);
  ASSERT_TRUE(IsResultsScreenOpen());

  const auto isOpen = [](ScreenId id) { return TheInterface().IsInterfaceScreenOpen(id); };
  for (int step = 0; step < 12 && !IsCampaignMapOpen(); ++step) {
    if (IsScreenHelpOpen()) {
      game.Click(kCloseHelp);
    } else if (isOpen(kResultsContinue.screen)) {
      game.Click(kResultsContinue);
    } else if (isOpen(screen::kAttributePoints)) {
      game.Click(ControlRef{screen::kAttributePoints, kPointsDone});
    } else if (isOpen(screen::kSkillPoints)) {
      game.Click(ControlRef{screen::kSkillPoints, kPointsDone});
    } else if (IsRetinueScreenOpen()) {
      game.Pass(1500);  // The leave button waits a moment after the screen opens.
      game.Click(kRetinueLeave);
    }
    game.Pass(500);
  }
  ASSERT_TRUE(IsCampaignMapOpen()) << "the battle did not lead back to the world map";
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(screen::kMainMenu));
  EXPECT_EQ(TheCampaign().globals[FindCampaignGlobalVariable("boat")].value, 1);
  const std::vector<JournalEntry> entries =
      ParseJournalEntries(ReadTextFile(CampaignJournalFile()).value_or(""));
  ASSERT_EQ(entries.size(), entriesBefore + 1);
  EXPECT_FALSE(entries.back().paragraphs[0].empty());
}

// A band hired in a tavern is called on the companions' page before the fight, after the offer to
// turn crowns into army points, and marches in with the hero.
TEST(CampaignBattles, AHiredBandIsCalledBeforeTheFightAndMarchesWithTheHero) {
  constexpr int kHedgeKnights = 1;  // Three men-at-arms.
  constexpr FourCc kManAtArms = "AHKX"_cc;
  CampaignBattle fight;
  GameDriver& game = fight.game;
  bool offered = false;
  bool called = false;
  fight.choosingRetinue = [&] {
    offered = TheInterface().IsInterfaceScreenOpen(kCrownsOffer);
    game.Click(ControlRef{kCrownsOffer, ControlId{370}});
    game.Pass(100);
    called = TheInterface().IsInterfaceScreenOpen(kCompanions);
    game.Click(ControlRef{kCompanions, ControlId{413}, 0});  // Take along.
  };
  fight.arriving = [] {
    TheCampaign().crowns = 40;
    SetCampaignCompanion(kHedgeKnights, false);
  };
  fight.GoToBattle({"LOC_SUNDEREDISLE", 1, "Brackwater Holm"});
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_TRUE(offered) << "forty crowns and no offer of army points";
  EXPECT_TRUE(called) << "a hired band and no page to call it";
  EXPECT_FALSE(GetCampaignCompanion(0).has_value()) << "the band is still waiting in the tavern";
  const auto men = std::ranges::count_if(
      UnitsOf(0), [&](const UnitLogicObject& unit) { return unit.GetObjectCode() == kManAtArms; });
  EXPECT_EQ(men, 3);
  // The options keep the speed one below the clock's own count, whose lowest step is a pause.
  EXPECT_EQ(GetGameSpeed(), static_cast<GameSpeed>(TheOptions().gameSpeed + 1));
}

// At a hard setting the enemies of a seasoned hero hire bands, and the battle's first moments say
// whom each has hired, on that side's own line.
TEST(CampaignBattles, TheBandsThatTheEnemiesHiredAreNamedAsTheBattleOpens) {
  CampaignBattle fight;
  fight.arriving = [] {
    EditCurrentHero().level = 12;
    TheCampaign().options.difficulty = 3;
  };
  fight.GoToBattle({"LOC_FENWATCH", 0, "Fenwatch Tower"});
  if (testing::Test::HasFatalFailure()) return;
  fight.game.Pass(200);
  int named = 0;
  for (PlayerId side = 1; side < kSideCount; ++side) {
    const int band = GetSideMercenary(side);
    if (band <= 0) continue;
    EXPECT_THAT(std::string(TheGameViewOverlays().GetOverlayMessageText(side)),
                testing::HasSubstr(GetMercenaryRecord(band).name))
        << side;
    ++named;
  }
  EXPECT_GT(named, 0) << "nobody hired a band";
}

// The tower's undead play one strength below the one that the scenario gives them, moved by the
// difficulty: the weakest at the easiest setting, two steps up at the hard one.
TEST(CampaignBattles, TheDifficultySetsTheStrengthOfTheComputerSides) {
  std::vector<int> levels;
  for (const int difficulty : {0, 2}) {
    CampaignBattle fight;
    fight.arriving = [difficulty] { TheCampaign().options.difficulty = difficulty; };
    fight.GoToBattle({"LOC_FENWATCH", 0, "Fenwatch Tower"});
    if (testing::Test::HasFatalFailure()) return;
    levels.push_back(GetSideSlot(1).computerLevel);
  }
  EXPECT_EQ(levels, (std::vector<int>{1, 3}));
}

// The ember of the Deep is lost once a goblin reaches the head of its shaft, whoever is winning.
TEST(CampaignBattles, AGoblinAtTheHeadOfTheShaftLosesTheEmber) {
  constexpr PlayerId kGoblins = 2;
  constexpr Cell kBesideTheShaft{63, 73};
  constexpr Cell kHeadOfTheShaft{70, 73};
  CampaignBattle fight;
  GameDriver& game = fight.game;
  fight.GoToBattle({"LOC_EMBERDEEP", 0, "Emberdeep", {kGoblins}, {{"pact", 2}}});
  if (testing::Test::HasFatalFailure()) return;
  for (int i = 0; i < 10 && !IsConversationOpen(); ++i) game.Pass(500);
  for (int line = 0; line < 6 && IsConversationOpen(); ++line) {
    game.Press(Key::kEnter);
    game.Pass(500);
  }
  const std::vector<int> before = StoryVariables();
  RequestCreateUnit("AOSX"_cc, TileToWorldPixelCentre(kBesideTheShaft),
                    InitUnitFromType(kGoblins, "AOSX"_cc));
  ProcessCreationQueues();
  game.Pass(500);
  EXPECT_FALSE(IsBattleDecided()) << "decided while the goblin stood beside the shaft";
  UnitLogicObject* goblin = nullptr;
  for (UnitLogicObject& unit : UnitsOf(kGoblins)) {
    if (!unit.IsHero()) goblin = &unit;
  }
  ASSERT_NE(goblin, nullptr);
  ASSERT_TRUE(IssueUnitOrder(*goblin, kHeadOfTheShaft));
  for (int i = 0; i < 30 && !IsEndPictureShown(); ++i) game.Pass(500);
  ASSERT_TRUE(IsEndPictureShown()) << "the goblin reached the shaft and nothing happened";
  game.Press(Key::kEscape);
  game.Pass(2000);
  ASSERT_TRUE(IsResultsScreenOpen());
  EXPECT_EQ(StoryVariables(), before) << "the ember was lost, yet counted as won";
}

}  // namespace
}  // namespace kv
