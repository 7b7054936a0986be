// The trainer, the crowns offer and a conversation over a battle, in the whole program.

#include <gtest/gtest.h>

#include <filesystem>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_model.h"
#include "campaign/conversation_panel.h"
#include "campaign/experience_screen.h"
#include "campaign/story_panels.h"
#include "core/files/folders.h"
#include "core/game_clock.h"
#include "core/tiles.h"
#include "display/interface/interface_event.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue.h"
#include "net/creation.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

constexpr ScreenId kTrainer{377};
constexpr ScreenId kCrownsOffer{11};

std::filesystem::path PictureFolder() { return BuildFolder() / "pictures" / "story_screens"; }

// Runs each test in a program started anew by its own GameDriver. The hero is set only after the
// start, and its race and 300 experience are what the tests below count on.
class StoryScreens : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    game.Press(Key::kEscape);  // The tip of the day.
    game.Pass(100);
    // A hero that is never written to the archive, so that saving asks nothing of the player.
    SetCurrentHero(HeroRecord{.temporary = true,
                              .fileName = "Edda",
                              .name = "Edda",
                              .race = Race::kDwarf,
                              .heroClass = HeroClass::kRanger,
                              .portrait = 1,
                              .experience = 300,
                              .nextLevelExperience = 450});
  }
  // Only the conversation test creates a battle world, so its deletion depends on there being one.
  // The crowns belong to the shared campaign state and would otherwise carry over into the next
  // test.
  void TearDown() override {
    if (HasObjectManager()) DeleteBattleWorld(SpriteBankFate::kDelete);
    TheCampaign().crowns = 0;
  }

  // Lets the game run on before the picture is taken, so that it shows the screen as it is after
  // the last input. A picture that cannot be saved fails the test without ending it.
  void Shoot(const std::string& name) {
    std::filesystem::create_directories(PictureFolder());
    game.Pass(100);
    EXPECT_TRUE(game.SavePng(PictureFolder() / (name + ".png"))) << name;
  }

  // A control that is not found counts as kInactive, so it can never pass for kNormal or
  // kDisabled.
  static ControlState State(ControlRef ref) {
    const XciControlItem* item = TheInterface().FindScreenControl(ref);
    return item ? item->state : ControlState::kInactive;
  }

  // The message holds a backslash and an n as two characters, not a line feed.
  static CampaignAction Trainer(int cost) {
    CampaignAction action;
    action.type = CampaignActionType::kExperience;
    action.heading = "The Swordmaster of Kell";
    action.message = "Old Harrow teaches the long blade to any who can pay.\\nLessons are short.";
    action.cost = cost;
    action.picture = 0;
    return action;
  }

  GameDriver game;
};

TEST_F(StoryScreens, TheTrainerSellsAsManyLessonsAsTheCrownsAllow) {
  TheCampaign().crowns = 95;
  ASSERT_TRUE(ShowExperienceActionScreen(Trainer(20)));
  EXPECT_EQ(State({kTrainer, ControlId{421}}), ControlState::kNormal);
  EXPECT_NE(State({kTrainer, ControlId{6007}}), ControlState::kDisabled);
  EXPECT_EQ(GetChosenExperienceSteps(), 1);

  // The test moves the slider from code and then hands the screen the change event itself. Four is
  // the most that 95 crowns buy at 20 each.
  TheInterface().SetSliderValue({kTrainer, ControlId{6007}}, 4);
  HandleExperienceActionEvent(
      {.kind = InterfaceEventKind::kEventSliderChanged, .control = ControlId{6007}});
  EXPECT_EQ(GetChosenExperienceSteps(), 4);
  Shoot("trainer");

  game.Click(ControlRef{kTrainer, ControlId{421}});
  game.Pass(60);
  EXPECT_FALSE(IsExperienceActionScreenOpen());
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(kTrainer));
  // Four lessons cost 80 of the 95 crowns and raise the experience from 300 to 340, which is 10 a
  // lesson.
  EXPECT_EQ(GetCampaignGold(), 15);
  EXPECT_EQ(GetCurrentHero().experience, 340);
}

TEST_F(StoryScreens, TheTrainerSellsNothingBeyondThePurseOrWithoutAPrice) {
  struct Case {
    int crowns;
    int cost;
    ControlState buy;
    ControlState slider;
  };
  // With 30 crowns just one lesson of 20 is affordable: it can be bought, but the slider has
  // nothing to choose between. With 19 crowns, or with a cost of 0, both controls are disabled.
  for (const Case c : {Case{30, 20, ControlState::kNormal, ControlState::kDisabled},
                       Case{19, 20, ControlState::kDisabled, ControlState::kDisabled},
                       Case{500, 0, ControlState::kDisabled, ControlState::kDisabled}}) {
    TheCampaign().crowns = c.crowns;
    ASSERT_TRUE(ShowExperienceActionScreen(Trainer(c.cost)));
    EXPECT_EQ(State({kTrainer, ControlId{421}}), c.buy) << c.crowns << " " << c.cost;
    EXPECT_EQ(State({kTrainer, ControlId{6007}}), c.slider) << c.crowns << " " << c.cost;
    // Called directly, past the button, so that the purchase itself has to refuse when the button
    // is disabled. Only the first case pays, going from 30 crowns to 10.
    BuyExperience();
    EXPECT_EQ(GetCampaignGold(), c.buy == ControlState::kNormal ? c.crowns - c.cost : c.crowns);
    game.Click(ControlRef{kTrainer, ControlId{374}});
    game.Pass(60);
    EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(kTrainer));
  }
  // The same data under another action type must not open the trainer.
  CampaignAction message = Trainer(20);
  message.type = CampaignActionType::kMessage;
  EXPECT_FALSE(ShowExperienceActionScreen(message));
}

TEST_F(StoryScreens, TheCrownsOfferOpensOnlyForTenCrownsAndSellsWhatThePurseCovers) {
  TheCampaign().crowns = 9;
  EXPECT_FALSE(OpenCrownsOfferScreen(7));
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(kCrownsOffer));

  TheCampaign().crowns = 12;
  // The points are compared with what was there before, so the test does not depend on the number
  // a hero starts with.
  const int pointsBefore = GetRetinuePoints();
  ASSERT_TRUE(OpenCrownsOfferScreen(1));
  // Twelve crowns cover the choice at index 1, which takes 10 and adds 4 retinue points, but not
  // the one at index 2; with 30 crowns, further down, that one is open as well.
  EXPECT_EQ(State({kCrownsOffer, ControlId{42}, 1}), ControlState::kNormal);
  EXPECT_EQ(State({kCrownsOffer, ControlId{42}, 2}), ControlState::kDisabled);
  Shoot("crowns_offer");
  // The first click only picks the choice; the second one, on control 370, carries it out and
  // closes the screen.
  game.Click(ControlRef{kCrownsOffer, ControlId{42}, 1});
  game.Click(ControlRef{kCrownsOffer, ControlId{370}});
  game.Pass(60);
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(kCrownsOffer));
  EXPECT_EQ(GetCampaignGold(), 2);
  EXPECT_EQ(GetRetinuePoints(), pointsBefore + 4);

  TheCampaign().crowns = 30;
  ASSERT_TRUE(OpenCrownsOfferScreen(2));
  EXPECT_EQ(State({kCrownsOffer, ControlId{42}, 2}), ControlState::kNormal);
  game.Click(ControlRef{kCrownsOffer, ControlId{370}});  // The first choice keeps the crowns.
  game.Pass(60);
  EXPECT_EQ(GetCampaignGold(), 30);
}

TEST_F(StoryScreens, AConversationSpeaksOverTheBattleAndLetsItGoOn) {
  BattleLineUp lineUp;
  lineUp.sides[0].present = lineUp.sides[1].present = true;
  lineUp.sides[1].race = Race::kOrc;
  lineUp.sides[1].colour = 1;
  lineUp.playerCount = 2;
  SetBattleLineUp(lineUp);
  TheInterface().CloseInterfaceScreen(screen::kMainMenu);
  ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
  game.Pass(500);
  RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre({12, 30}), {.owner = GetLocalPlayer()});
  RequestCreateBuilding("BKO0"_cc, TileToWorldPixelCentre({52, 32}), {.owner = 1});
  // The two requests above are only queued until this call works them off.
  ProcessCreationQueues();
  game.MoveTo(Point{game.Shown().width / 2, game.Shown().height / 3});
  game.Pass(100);
  if (HasMapView()) TheMapView().CloseMapViewPanel();  // The mission.
  game.Pass(100);
  // Taken before the conversation starts, because the conversation pauses the game; the end of the
  // test expects this speed again.
  const GameSpeed speed = GetGameSpeed();

  // The script has to be in the user's scenario folder before it is started, since it is started
  // by its bare file name. Character 1 is named in the script, while character 0 has no entry
  // there and speaks as the current hero. The conditions are tested against the hero's race, so
  // the dwarf's line is spoken and the orc's is passed over.
  ScratchHome::Write(
      JoinPath(GetScenarioFolder(FolderIndex::kUser), "ford.nis"),
      "<NIS><Character id=\"1\" portrait=\"3\">Captain Varro</Character>"
      "<Message character=\"1\">The orcs have crossed the upper ford before dawn. Their drums "
      "carry over the water, and our scouts count more banners than we have spears. Hold the "
      "bridge until the riders come back from the hills, and do not let the keep burn.</Message>"
      "<Message character=\"0\" condition=\"dwarf\">Then we hold. Dwarves do not give "
      "ground.</Message>"
      "<Message character=\"1\" condition=\"orc\">No orc hears this.</Message><Flag "
      "id=\"6\"/></NIS>");
  StartConversationScript("ford.nis");
  // The cast gives null both when no dialog is open and when the open one is of another kind.
  auto* panel = dynamic_cast<ConversationPanel*>(TheMapView().GetOpenGameDialog());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kPaused);
  EXPECT_GE(panel->LineCount(), 4) << "a long message wraps";
  // Each line adds 17 to the height, with 106 as the least: four lines would need only 96 and get
  // 106, five get 113.
  EXPECT_EQ(panel->Area().height, std::max(17 * panel->LineCount() + 28, 106));
  Shoot("conversation_captain");

  game.Press(Key::kEnter);
  game.Pass(60);
  // The second message appears in the same panel, so the pointer taken earlier still holds and may
  // be used below.
  ASSERT_EQ(TheMapView().GetOpenGameDialog(), panel);
  EXPECT_EQ(panel->SpeakerName(), "Edda");
  Shoot("conversation_hero");

  game.Type(" ");  // Space comes as a character.
  game.Pass(60);
  // The orc's message is left out, so the hero's line was the last and the panel is gone; the old
  // pointer must not be used from here on.
  EXPECT_EQ(TheMapView().GetOpenGameDialog(), nullptr);
  EXPECT_EQ(GetGameSpeed(), speed);
}

}  // namespace
}  // namespace kv
