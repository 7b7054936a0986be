// A new player starts the campaign from the main menu, as installed, and finds the hero on the
// first place of the story with its menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "battle/battle_world.h"
#include "campaign/campaign_files.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
#include "campaign/cut_scenes.h"
#include "campaign/screens/journal.h"
#include "campaign/screens/page_kit.h"
#include "core/text/format.h"
#include "data/items/item_table.h"
#include "data/mercenaries.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"
#include "frontend/game_setup.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "frontend/tip_of_the_day.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/screens/hero_screens.h"
#include "platform/files.h"
#include "support/game_driver.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr ControlRef kCampaignButton{screen::kMainMenu, ControlId{602}};
constexpr ControlRef kCreateHero{screen::kQuickHeroCreation, ControlId{75}};
constexpr ControlRef kCloseHelp{screen::kScreenHelp, ControlId{661}};
constexpr ScreenId kPlaceMenu{365};
constexpr ControlId kRow{404};
constexpr ScreenId kBattlePage{366};
constexpr ControlRef kFight{kBattlePage, ControlId{367}};

bool IsOpen(ScreenId screen) { return TheInterface().IsInterfaceScreenOpen(screen); }

class StoryStart : public testing::Test {
 protected:
  void Settle() {
    for (int i = 0; i < 4; ++i) {
      game.Pass(100);
      if (IsOpen(screen::kTipOfTheDay)) game.Press(Key::kEscape);
      if (IsScreenHelpOpen()) game.Click(kCloseHelp);
    }
  }
  void Shoot(std::string_view name) {
    const fs::path folder = BuildFolder() / "campaign_story";
    fs::create_directories(folder);
    EXPECT_TRUE(game.SavePng(folder / (std::string(name) + ".png"))) << name;
  }
  std::string Row(int row) {
    const XciControlItem* item = TheInterface().FindScreenControl({kPlaceMenu, kRow, row});
    return item == nullptr ? std::string() : item->text;
  }

  GameDriver game;
};

TEST_F(StoryStart, TheMainMenuLeadsANewHeroOntoTheHolm) {
  ASSERT_TRUE(game.Start());
  Settle();
  game.Click(kCampaignButton);
  Settle();
  ASSERT_TRUE(IsOpen(screen::kQuickHeroCreation)) << "a new player has no hero to pick";
  game.Type("Orla");
  game.Click(kCreateHero);
  game.MoveTo(Point{400, 300});  // Away from the edges, which scroll the map.
  // The opening plays over the map that has just opened, with its captions, until a key skips it.
  game.Pass(1000);
  EXPECT_FALSE(IsCampaignCutSceneIdle()) << "a new campaign began without its opening";
  EXPECT_EQ(GetCutSceneCaptionIndex(), 0);
  EXPECT_FALSE(GetCutSceneCaptions().captions.empty());
  Shoot("00_opening");
  game.Press(Key::kEscape);
  Settle();
  EXPECT_TRUE(IsCampaignCutSceneIdle());
  ASSERT_TRUE(IsCampaignMapOpen());
  EXPECT_EQ(TheCampaign().heroName, GetCurrentHero().fileName.View());
  EXPECT_EQ(TheCampaign().current.code, kCampaignStartLocation);
  EXPECT_GE(TheCampaign().locations.size(), 16U);
  const int start = TheCampaign().current.index;
  EXPECT_EQ(TheCampaign().locations[static_cast<std::size_t>(start)].name, "Brackwater Holm");
  Shoot("01_map");

  // The place's own menu: what it offers, then reading of it and closing.
  const Point scroll = GetCampaignMapView().scroll;
  game.Click(Point{GetCampaignLocationX(start), GetCampaignLocationY(start)} - scroll +
             Point{11, 11});
  game.Pass(100);
  ASSERT_TRUE(IsOpen(kPlaceMenu));
  EXPECT_EQ(Row(0), "Hear the fisher's tale");
  EXPECT_EQ(Row(1), "Drive off the wreckers");
  EXPECT_EQ(Row(4), "Close");  // After "Look around" and a spacer.
  Shoot("02_place_menu");

  // The first battle, on the field that its map names, against the wreckers.
  game.Click(ControlRef{kPlaceMenu, kRow, 1});
  game.Pass(100);
  ASSERT_TRUE(IsOpen(kBattlePage));
  Shoot("03_battle_page");
  game.Click(kFight);
  EXPECT_EQ(TheCampaign().pending.action.code, "ACT_WRECKERS");
  const GameSetupState& setup = TheGameSetup();
  EXPECT_EQ(setup.scenarioName, "Brackwater Holm");
  ASSERT_EQ(setup.playerCount, 2);
  EXPECT_EQ(setup.slots[0].kind, SetupSlotKind::kHuman);
  EXPECT_EQ(setup.slots[1].kind, SetupSlotKind::kComputer);
  EXPECT_EQ(setup.slots[1].race, Race::kOrc);
  EXPECT_NE(setup.slots[0].team, setup.slots[1].team);
  game.Pass(3000);
  EXPECT_TRUE(IsBattleMode());
}

// A message or a choice shows its text in a box of three lines; whatever wraps beyond them is
// never seen, so the story's texts must fit.
TEST_F(StoryStart, EveryMessageAndChoiceFitsItsBox) {
  constexpr FontId kMessageFont{23};
  constexpr int kMessageWidth = 360;
  constexpr int kMessageLines = 3;
  ASSERT_TRUE(game.Start());
  Settle();
  game.Click(kCampaignButton);
  Settle();
  game.Type("Orla");
  game.Click(kCreateHero);
  Settle();
  ASSERT_TRUE(IsCampaignMapOpen());
  int boxes = 0;
  for (const CampaignAction& action : TheCampaign().actions) {
    if (action.type != CampaignActionType::kMessage && action.type != CampaignActionType::kChoice) {
      continue;
    }
    ++boxes;
    const WrappedLines lines =
        FormatWrappedText({action.message}, kMessageFont, kMessageWidth, kMaxWrappedLines);
    const auto used =
        std::ranges::count_if(lines, [](const std::string& line) { return !line.empty(); });
    EXPECT_LE(used, kMessageLines) << action.code << ": " << action.message;
  }
  EXPECT_GT(boxes, 0);
}

// A journal page holds a heading and twelve lines of 200 pixels, the empty line after each
// paragraph included; what goes beyond is never seen. Headings are places and dates.
TEST_F(StoryStart, EveryJournalEntryFitsItsPage) {
  constexpr FontId kHeadingFont{21};
  constexpr int kPageWidth = 230;
  constexpr int kWrapWidth = 200;
  constexpr int kPageLines = 12;
  ASSERT_TRUE(game.Start());
  Settle();
  game.Click(kCampaignButton);
  Settle();
  game.Type("Orla");
  game.Click(kCreateHero);
  Settle();
  ASSERT_TRUE(IsCampaignMapOpen());
  const auto lines = [&](const auto& paragraphs) {
    int used = 0;
    for (const std::string& paragraph : paragraphs) {
      if (paragraph.empty()) break;
      used += static_cast<int>(WrapPageText(paragraph, kWrapWidth).size()) + 1;
    }
    return used - 1;  // The last empty line is not needed.
  };
  const auto check = [&](std::string_view what, const CampaignJournalText& text) {
    if (text.present) {
      EXPECT_LE(lines(text.paragraphs), kPageLines) << what;
    }
  };
  for (const CampaignAction& action : TheCampaign().actions) {
    for (const CampaignOutcome& outcome : action.outcomes) check(action.code, outcome.journal);
  }
  for (const CampaignAmbush& ambush : TheCampaign().ambushes) {
    for (const CampaignOutcome& outcome : ambush.outcomes) check(ambush.code, outcome.journal);
  }
  const std::vector<JournalEntry> opening =
      ParseJournalEntries(ReadTextFile(CampaignJournalFile()).value_or(""));
  ASSERT_EQ(opening.size(), 1U);
  EXPECT_LE(lines(opening[0].paragraphs), kPageLines) << "the opening entry";

  DisplaySystem& display = TheDisplay();
  for (const CampaignLocation& place : TheCampaign().locations) {
    EXPECT_LE(display.MeasureTextWidth(kHeadingFont, place.name), kPageWidth) << place.name;
  }
  const std::string lateDate = Format(PageString(StringTableId{313}, 1), GetCampaignYear(), 365);
  EXPECT_LE(display.MeasureTextWidth(kHeadingFont, lateDate), kPageWidth) << lateDate;
  EXPECT_LE(display.MeasureTextWidth(kHeadingFont, opening[0].heading), kPageWidth);
}

// What a shop offers and a victory gives is named in the story and numbered in the game's tables:
// the numbers must lead back to the names.
TEST_F(StoryStart, ShopsAndRewardsGiveWhatTheStoryNames) {
  ASSERT_TRUE(game.Start());
  Settle();
  game.Click(kCampaignButton);
  Settle();
  game.Type("Orla");
  game.Click(kCreateHero);
  Settle();
  ASSERT_TRUE(IsCampaignMapOpen());
  const auto action = [](std::string_view code) -> const CampaignAction& {
    const int index = FindCampaignAction(code);
    EXPECT_GE(index, 0) << code;
    return TheCampaign().actions[static_cast<std::size_t>(std::max(index, 0))];
  };
  EXPECT_EQ(GetItemName(action("ACT_SALTWICK_MARKET").offers.at(0).index), "Militia Sword");
  EXPECT_EQ(GetMercenaryRecord(action("ACT_GULL_LANTERN").offers.at(0).index).name,
            "Hedge Knights");
  const std::vector<CampaignReward>& chapel = action("ACT_TIDEGRAVE").outcomes[0].rewards;
  ASSERT_FALSE(chapel.empty());
  EXPECT_EQ(chapel[0].kind, CampaignRewardKind::kItem);
  EXPECT_EQ(GetItemName(chapel[0].data), "Amulet of Renewal");

  for (const CampaignAction& shop : TheCampaign().actions) {
    const bool merchant = shop.type == CampaignActionType::kMerchant;
    if (!merchant && shop.type != CampaignActionType::kMercenary) continue;
    for (const CampaignOffer& offer : shop.offers) {
      if (offer.random) continue;
      const std::string name =
          merchant ? GetItemName(offer.index) : GetMercenaryRecord(offer.index).name;
      EXPECT_FALSE(name.empty()) << shop.code << " offers " << offer.index;
    }
  }
  for (const CampaignAction& deed : TheCampaign().actions) {
    for (const CampaignOutcome& outcome : deed.outcomes) {
      for (const CampaignReward& reward : outcome.rewards) {
        if (reward.kind == CampaignRewardKind::kItem) {
          EXPECT_TRUE(IsItem(reward.data)) << deed.code << " gives " << reward.data;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kv
