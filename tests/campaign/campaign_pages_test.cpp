// The campaign's pages over the map, played through the whole program.

#include <gtest/gtest.h>

#include "campaign/campaign_entry.h"
#include "campaign/campaign_files.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_results.h"
#include "campaign/campaign_rules.h"
#include "campaign/cut_scenes.h"
#include "campaign/scenario_files.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/journal.h"
#include "campaign/screens/shop_stock.h"
#include "core/text/format.h"
#include "data/items/item_table.h"
#include "data/mercenaries.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/help.h"
#include "frontend/message_box.h"
#include "frontend/tip_of_the_day.h"
#include "heroes/current_hero.h"
#include "heroes/hero_inventory.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue.h"
#include "panels/hero_items.h"
#include "platform/files.h"
#include "support/game_driver.h"

namespace kv {
namespace {

// Control numbers are only looked up together with their screen, so the same number recurs with
// another meaning: 413 hires in the tavern and ticks a companion on screen 373, and 415 buys at
// the merchant and takes the item on screen 376. Always pair these constants with a ScreenId.
constexpr ScreenId kMerchant{371};
constexpr ScreenId kTavern{370};
constexpr ScreenId kJournal{369};
constexpr ScreenId kItems{383};
constexpr ControlId kBuy{415};
constexpr ControlId kHire{413};
constexpr ControlId kClose{374};

// The first item of the table whose picture lies in that row.
int ItemOfRow(int row, int skip = 0) {
  // Item numbers start at 1. The count in skip goes down only on items of the wanted row, because
  // && stops before it on the others: ItemOfRow(0, 1) passes over the first match as skip falls
  // from 1 to 0, and returns the second.
  for (int item = 1; item <= GetItemCount(); ++item) {
    if (GetItemIconRow(item) == row && skip-- == 0) return item;
  }
  // The row has too few items. 0 is also what an emptied slot holds, so a caller that puts this
  // result into a slot leaves the slot empty without any error.
  return 0;
}

// A control that is not found reads as kInactive, so a check for kNormal or kDisabled fails with a
// message instead of following a null pointer.
ControlState StateOf(ControlRef ref) {
  const XciControlItem* const item = TheInterface().FindScreenControl(ref);
  return item != nullptr ? item->state : ControlState::kInactive;
}

// GoogleTest builds a new fixture, and with it a new GameDriver, for each test. The campaign and
// the current hero are reached through free functions and outlive it, so they are set up again
// before each test and the campaign is cleared after it.
class CampaignPages : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here leaves SetUp and keeps the test body from running; TearDown still runs.
    ASSERT_TRUE(game_.Start());
    game_.Click(ControlRef{screen::kTipOfTheDay, ControlId{396}});
    game_.Press(Key::kEscape);
    SetCurrentHero(HeroRecord{.fileName = "Maren", .name = "Maren", .race = Race::kUndead});
    SetCampaignHeroName("Maren");
    ClearCampaignState();
    // The purse is filled after the clear, and the sums in the tests count from these 400 crowns.
    TheCampaign().crowns = 400;
    // Entries are appended to a file that must already exist, so each test begins with a journal
    // that has its root element and no entries.
    ASSERT_TRUE(ReplaceFile(CampaignJournalFile(), std::string_view("<Journal></Journal>")));
  }
  void TearDown() override {
    SetCampaignHeroName("");
    ClearCampaignState();
  }

  // The picture is only written for a person to look at, and nothing compares it; the check is
  // that it could be saved. The name becomes part of the file name, so two pictures with the same
  // name overwrite each other.
  void Look(std::string_view name) {
    game_.Pass(300);
    EXPECT_TRUE(game_.SavePng(BuildFolder() / ("campaign_" + std::string(name) + ".png")));
  }

  // Builds a merchant or a tavern from the same fields. The offers are item numbers for the one
  // and mercenary numbers for the other, each with a chance of 100. Both prices are percentages of
  // an item's value: the shop asks itemsPrice and pays sellPrice, here 40.
  static CampaignAction Shop(CampaignActionType type, std::vector<int> offers,
                             int itemsPrice = 100) {
    CampaignAction shop{.code = "ACT_SHOP",
                        .type = type,
                        .name = "The Tallow Stall",
                        .sellPrice = 40,
                        .itemsPrice = itemsPrice};
    for (const int offer : offers) shop.offers.push_back({.index = offer, .chance = 100});
    return shop;
  }

  GameDriver game_;
};

// The closing video of a won battle plays after the results page has opened in a change of
// screens of its own, and that page is not drawn over the picture: the window stays black
// outside the video.
TEST_F(CampaignPages, AWonBattlesVideoPlaysAfterThePageOfTheResultHasOpened) {
  CampaignAction battle{.code = "ACT_LAST", .type = CampaignActionType::kBattle, .name = "Last"};
  // The first outcome is the one for a victory, which is why the result is applied with true
  // below.
  battle.outcomes[0].rewards.push_back({.kind = CampaignRewardKind::kVideo, .name = "Finale.bik"});
  {
    // This object lives until the closing brace, and the inner block exists to end it there. The
    // video has to wait for that moment, so the check for an idle player must stay inside the
    // block and the wait for the video outside it.
    const ScreenChange change;  // As the results page opens.
    OpenCampaignResultScreen("The end", "", "", "");
    static_cast<void>(ApplyCampaignActionResult(battle, true));
    EXPECT_TRUE(IsCampaignCutSceneIdle()) << "the video began inside the change of screens";
  }
  game_.Pass(500);
  ASSERT_FALSE(IsCampaignCutSceneIdle()) << "the closing video never began";
  const HeadlessPlatform::Window& window = game_.Shown();
  ASSERT_EQ(window.width, 640);
  // Pixels lie row by row, so the point {320, 20} is entry 20 * 640 + 320 = 13120. Both points
  // tested lie outside the video, one above it and one near the lower left corner, where the page
  // would show if it were drawn.
  const auto black = [&](Point point) {
    return window.pixels[static_cast<std::size_t>(point.y * window.width + point.x)] == 0;
  };
  EXPECT_TRUE(black({320, 20}) && black({20, 460})) << "the page shows round the video";
  game_.Press(Key::kEscape);
  game_.Pass(200);
  EXPECT_TRUE(IsCampaignCutSceneIdle());
}

TEST_F(CampaignPages, ABoughtItemStaysOnTheShelfAndCannotBeBoughtTwice) {
  const int sword = ItemOfRow(0);
  const int ring = ItemOfRow(5);
  const CampaignAction shop = Shop(CampaignActionType::kMerchant, {sword, ring}, 150);
  OpenShopScreen(shop);
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(kMerchant));
  Look("merchant");
  const int price = GetMerchantPrice(sword, 150);
  // The division drops the fraction: an item worth 75 at 150 percent costs 11250 / 100 = 112.
  EXPECT_EQ(price, GetItemValue(sword) * 150 / 100);
  ASSERT_EQ(StateOf({kMerchant, kBuy, 0}), ControlState::kNormal);

  game_.Click(ControlRef{kMerchant, kBuy, 0});
  EXPECT_EQ(GetCampaignGold(), 400 - price);
  EXPECT_TRUE(HasHeroItem(GetCurrentHero(), sword));
  // The sold offer keeps its place with a disabled button, so index 0 still names the sword, and
  // the second click below must leave the purse alone.
  EXPECT_EQ(StateOf({kMerchant, kBuy, 0}), ControlState::kDisabled);
  game_.Click(ControlRef{kMerchant, kBuy, 0});
  EXPECT_EQ(GetCampaignGold(), 400 - price);
  Look("merchant_bought");

  // Selling it back brings the buy-back share of its value.
  game_.Click(ControlRef{kMerchant, ControlId{417}});
  // The same screen serves for selling here and for throwing an item away when a reward finds no
  // room.
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(ScreenId{372}));
  Look("item_sale");
  game_.Click(ControlRef{ScreenId{372}, ControlId{414}});
  ASSERT_TRUE(IsMessageBoxOpen());
  game_.Click(ControlRef{screen::kMessageBox, ControlId{641}});  // "No": nothing is sold.
  EXPECT_TRUE(HasHeroItem(GetCurrentHero(), sword));

  // A sale reaches the state file with the hero: leaving the campaign saves nothing more.
  game_.Click(ControlRef{ScreenId{372}, ControlId{414}});
  // The first answer left the sale page open with the sword still chosen, so the same button can
  // ask again.
  ASSERT_TRUE(IsMessageBoxOpen());
  game_.Click(ControlRef{screen::kMessageBox, ControlId{642}});
  EXPECT_FALSE(HasHeroItem(GetCurrentHero(), sword));
  // The 40 is the sellPrice that Shop() sets. With a value of 75 the purse goes from 400 to 288 at
  // the purchase, and 75 * 40 / 100 = 30 brings it to 318.
  const int afterSale = 400 - price + GetItemValue(sword) * 40 / 100;
  EXPECT_EQ(GetCampaignGold(), afterSale);
  // The state in memory is wiped first, so the gold read after loading can only have come from the
  // file.
  ClearCampaignState();
  TheCampaign().heroName = "Maren";
  ASSERT_TRUE(LoadCampaignState());
  EXPECT_EQ(GetCampaignGold(), afterSale);
}

TEST_F(CampaignPages, TheSameShopShowsTheSameStockUntilTheSeedsAreDrawnAnew) {
  CampaignAction shop = Shop(CampaignActionType::kMerchant, {});
  // The offers name no item, so the stock depends on the seeds. The middle one has a chance of 0.
  shop.offers = {{.random = true, .chance = 100, .maxQuality = 4},
                 {.random = true, .chance = 0},
                 {.random = true, .chance = 100, .maxQuality = 4}};
  // The first draw also draws the seeds, and the second has to find them set and give an equal
  // stock.
  const ShopOffers first = DrawShopStock(shop);
  EXPECT_NE(GetMerchantSeedLow(), kShopSeedNotDrawn);
  EXPECT_EQ(DrawShopStock(shop), first);
  EXPECT_NE(first[0], kNoOffer);
  // Place 1 of the stock must be filled although the offer at index 1 has a chance of 0.
  EXPECT_NE(first[1], kNoOffer);
  // The seeds reached the state file at the first visit.
  ClearCampaignState();
  TheCampaign().heroName = "Maren";
  EXPECT_TRUE(FileExists(GetCampaignStatePath()));
}

TEST_F(CampaignPages, TheTavernHiresUntilBothPlacesAreTakenAndDismissesOnlyWhenAsked) {
  const CampaignAction tavern = Shop(CampaignActionType::kMercenary, {2, 3});
  OpenShopScreen(tavern);
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(kTavern));
  Look("tavern");
  game_.Click(ControlRef{kTavern, kHire, 0});
  EXPECT_TRUE(IsCampaignCompanion(2));
  EXPECT_EQ(GetCampaignGold(), 400 - GetMercenaryRecord(2).cost);
  EXPECT_EQ(StateOf({kTavern, kHire, 0}), ControlState::kDisabled);  // Already with the hero.
  game_.Click(ControlRef{kTavern, kHire, 1});
  EXPECT_TRUE(IsCampaignCompanion(3));
  Look("tavern_full");

  // This button turns the same screen to the hero's companions. The hire control then stands for
  // dismissing, so the click on it below opens a question instead of spending crowns.
  game_.Click(ControlRef{kTavern, ControlId{416}});
  Look("tavern_companions");
  game_.Click(ControlRef{kTavern, kHire, 1});
  ASSERT_TRUE(IsMessageBoxOpen());
  // The question is closed without an answer, which must count as a refusal: both companions stay.
  CloseMessageBox();
  EXPECT_EQ(CountCampaignCompanions(), 2);
}

TEST_F(CampaignPages, TheJournalOpensOnItsLastPageAndPagesByTwo) {
  std::string journal = "<Journal>";
  for (int entry = 0; entry < 5; ++entry) {
    // Entries 0, 2 and 4 are important, which leaves three once the journal is narrowed down to
    // those.
    CampaignJournalText text{.present = true, .important = entry % 2 == 0};
    // The ampersand and the angle brackets have a meaning in XML, so the text comes back unchanged
    // only if it is escaped on writing and restored on reading.
    text.paragraphs[0] = "Entry " + std::to_string(entry) + " & the <tide>";
    // Only the first round has to add the closing tag. From then on the journal is what
    // AppendJournalText returned, which is already closed.
    journal =
        AppendJournalText(journal + (entry == 0 ? "</Journal>" : ""),
                          FormatJournalEntry(text, "Year 1, day " + std::to_string(entry), ""));
  }
  ASSERT_TRUE(ReplaceFile(CampaignJournalFile(), journal));
  OpenJournalScreen();
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(kJournal));
  Look("journal");
  // Two entries are shown at a time, so the last page of five begins at index 3 and shows entries
  // 3 and 4.
  EXPECT_EQ(GetJournalPage().first, 3);
  EXPECT_EQ(StateOf({kJournal, ControlId{409}}), ControlState::kDisabled);
  // Going back by two from 3 gives 1, and the second click stops at 0 instead of -1. Forward again
  // it is 2 and then 3, since the page may not begin later than that.
  game_.Click(ControlRef{kJournal, ControlId{407}});
  game_.Click(ControlRef{kJournal, ControlId{407}});
  EXPECT_EQ(GetJournalPage().first, 0);
  EXPECT_EQ(StateOf({kJournal, ControlId{408}}), ControlState::kDisabled);
  game_.Click(ControlRef{kJournal, ControlId{409}});
  game_.Click(ControlRef{kJournal, ControlId{409}});
  EXPECT_EQ(GetJournalPage().first, 3);
  EXPECT_EQ((*GetJournalPage().shown)[4].paragraphs[0], "Entry 4 & the <tide>");

  // Narrowing to the important entries leaves three and turns to the last page again, which begins
  // at 3 - 2 = 1.
  game_.Click(ControlRef{kJournal, ControlId{412}});
  EXPECT_EQ(GetJournalPage().shown->size(), 3u);
  EXPECT_EQ(GetJournalPage().first, 1);
  game_.Press(Key::kEscape);
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(kJournal));
}

TEST_F(CampaignPages, ABattleOutcomeIsDatedAndAppendedToTheHerosJournal) {
  CampaignAction fight{.code = "ACT_FIGHT", .type = CampaignActionType::kBattle};
  fight.outcomes[0].journal = {.present = true, .important = true, .paragraphs = {"Won."}};
  fight.outcomes[0].rewards = {{.kind = CampaignRewardKind::kVideo, .name = "Dawn.bik"}};
  fight.outcomes[1].journal = {.present = true, .paragraphs = {"Lost."}};
  TheCampaign().actions = {fight};
  // The second argument tells whether the battle was won and is not an index into the outcomes: 1
  // picks outcomes[0], and 0 picks outcomes[1].
  ASSERT_TRUE(AppendCampaignJournalEntry(0, 1, false));
  ASSERT_TRUE(AppendCampaignJournalEntry(0, 0, false));
  // A file that cannot be read gives an empty text, which then fails at the count of entries.
  const std::vector<JournalEntry> entries =
      ParseJournalEntries(ReadTextFile(CampaignJournalFile()).value_or(""));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[0].important);
  EXPECT_EQ(entries[0].paragraphs[0], "Won.");
  // The video is not part of the journal text given above; it is taken from the video reward of
  // the same outcome.
  EXPECT_EQ(entries[0].video, "Dawn.bik");
  EXPECT_EQ(entries[0].heading, Format("Year %d, day %d", GetCampaignYear(), GetCampaignDay()));
  EXPECT_FALSE(entries[1].important);
  EXPECT_EQ(entries[1].paragraphs[0], "Lost.");

  // Without its file nothing is written, and nothing is made up.
  ASSERT_TRUE(DeleteFileByName(CampaignJournalFile()));
  EXPECT_FALSE(AppendCampaignJournalEntry(0, 1, false));
  EXPECT_FALSE(FileExists(CampaignJournalFile()));
}

TEST_F(CampaignPages, AnItemMovesOnlyWhereBothItemsFit) {
  const int sword = ItemOfRow(0);
  const int helmet = ItemOfRow(6);
  HeroRecord& hero = EditCurrentHero();
  // The page numbers worn items and the pack in one run, with pack[0] at 11. So pack[4] is slot
  // 15, and slot 20 below is pack[9].
  hero.pack[4] = {.item = helmet, .worldNumber = helmet};  // Slot 15.
  hero.items[1] = {.item = ItemOfRow(2), .worldNumber = ItemOfRow(2)};
  hero.items[2] = {.item = sword, .worldNumber = sword};
  OpenCampaignItemsScreen();
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(kItems));
  // Its page of advice comes the first time.
  if (IsScreenHelpOpen()) game_.Click(ControlRef{screen::kScreenHelp, ControlId{661}});
  const ControlRef pack15{kItems, ControlId{431}, 15};
  // The first click picks the item up, and the states of the other slots then tell where it may
  // go. A click on one of those puts it down.
  game_.Click(pack15);
  EXPECT_EQ(StateOf({kItems, ControlId{432}, 0}), ControlState::kNormal);    // The head.
  EXPECT_EQ(StateOf({kItems, ControlId{431}, 1}), ControlState::kDisabled);  // The body.
  EXPECT_EQ(StateOf({kItems, ControlId{431}, 20}), ControlState::kNormal);   // An empty pack slot.
  Look("items_picked");
  game_.Click(ControlRef{kItems, ControlId{432}, 0});
  EXPECT_EQ(GetCurrentHero().items[0].item, helmet);
  EXPECT_EQ(GetCurrentHero().pack[4].item, 0);

  // A weapon cannot go where the helmet sits, nor the helmet into the weapon's hand.
  game_.Click(ControlRef{kItems, ControlId{431}, 2});
  // The move would be an exchange, and the head already holds the helmet. Neither item fits the
  // other's place, so the slot is disabled.
  EXPECT_EQ(StateOf({kItems, ControlId{432}, 0}), ControlState::kDisabled);
  game_.Click(ControlRef{kItems, ControlId{431}, 2});  // Dropped.
  EXPECT_EQ(GetCurrentHero().items[2].item, sword);
  game_.MoveTo(ControlRef{kItems, ControlId{431}, 2});
  Look("items");
  game_.Click(ControlRef{kItems, kClose});
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(kItems));
}

TEST_F(CampaignPages, AFullHeroMakesRoomForARewardByThrowingAnItemAway) {
  const int reward = ItemOfRow(0, 1);
  HeroRecord& hero = EditCurrentHero();
  for (int slot = 0; slot < kHeroItemSlots; ++slot) {
    // Each slot gets a different item of row 1, so that row needs at least kHeroItemSlots items;
    // with fewer, ItemOfRow gives 0 and the hero would have a free slot. The reward comes from row
    // 0 and cannot be mistaken for one of them.
    const int item = ItemOfRow(1, slot);
    hero.items[slot] = {.item = item, .worldNumber = item};
  }
  OpenItemRewardScreen(reward);
  const ScreenId rewardScreen{376};
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(rewardScreen));
  // The pack was not filled, yet the reward cannot be taken: only the hero's item slots count as
  // room.
  EXPECT_EQ(StateOf({rewardScreen, ControlId{415}}), ControlState::kDisabled);
  Look("item_reward_full");

  game_.Click(ControlRef{rewardScreen, ControlId{417}});
  const ScreenId slotScreen{372};
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(slotScreen));
  Look("item_discard");
  game_.Click(ControlRef{slotScreen, ControlId{418}, 2});
  game_.Click(ControlRef{slotScreen, ControlId{414}});
  // Unlike a sale, throwing away closes the slot page before the question is answered.
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(slotScreen));
  ASSERT_TRUE(IsMessageBoxOpen());
  game_.Click(ControlRef{screen::kMessageBox, ControlId{642}});
  EXPECT_TRUE(GetCurrentHero().items[2].IsEmpty());
  EXPECT_EQ(StateOf({rewardScreen, ControlId{415}}), ControlState::kNormal);
  Look("item_reward");
  game_.Click(ControlRef{rewardScreen, ControlId{415}});
  // Slot 2 is the only one free, so the reward has to land there.
  EXPECT_EQ(GetCurrentHero().items[2].item, reward);
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(rewardScreen));
}

TEST_F(CampaignPages, ANewVeteranTakesTheChosenPlaceAtItsLevel) {
  HeroRecord& hero = EditCurrentHero();
  for (RetinueSlot& slot : hero.retinue)
    slot = {.inUse = true, .battles = 3, .code = FourCc{"AHKX"_cc}};
  CampaignAction offer{.code = "ACT_RECRUIT",
                       .type = CampaignActionType::kRetinue,
                       .name = "A sellsword",
                       .cost = 120,
                       .unitName = "Brannoc",
                       .level = 3,
                       .unitCode = "AHKX"_cc};
  // The list of actions was cleared in SetUp, so the offer lies at index 0.
  TheCampaign().actions.push_back(offer);
  OpenRetinueReplaceScreen(-1, 0);
  const ScreenId replaceScreen{379};
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(replaceScreen));
  Look("retinue_replace");
  game_.Click(ControlRef{replaceScreen, ControlId{423}, 5});
  game_.Click(ControlRef{replaceScreen, ControlId{422}});
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(replaceScreen));
  const RetinueSlot& slot = GetCurrentHero().retinue[5];
  EXPECT_EQ(slot.unit.name.View(), "Brannoc");
  // Levels are stored counting from 0, while the offer counts from 1.
  EXPECT_EQ(slot.unit.level, 2);  // Level 3.
  EXPECT_EQ(slot.unit.experience, 10);
  EXPECT_EQ(slot.battles, 0);
  EXPECT_EQ(GetCurrentHero().retinue[4].battles, 3);
  EXPECT_EQ(GetCampaignGold(), 400 - 120);
}

TEST_F(CampaignPages, TheListsAndNoticesOpenAndClose) {
  CampaignState& state = TheCampaign();
  // One bonus is earned and the other is not, and the second has no description, so the page has
  // to draw both kinds.
  state.bonuses = {{.name = "Iron Skin", .description = "+2 armour"}, {.name = "Fleet Foot"}};
  state.bonusEarned[0] = true;
  CampaignLocation place{.code = "LOC_REEDS", .name = "The Whispering Reeds", .owner = 7};
  place.description = {"Tall reeds hide the paths of the marsh folk, who watch every stranger.",
                       "A ferry waits at the far bank.", "", ""};
  state.locations.push_back(place);

  // The opener is a plain function pointer. A page that needs arguments is wrapped in a lambda
  // without captures, which converts to one.
  struct Page {
    std::string_view name;
    void (*open)();
    ScreenId screen;
    ControlRef close;
  };
  const Page pages[] = {
      {"bonuses", OpenCampaignBonusScreen, ScreenId{374}, {ScreenId{374}, kClose}},
      {"relations", OpenDiplomacyScreen, ScreenId{364}, {ScreenId{364}, kClose}},
      {"hint", OpenCampaignHintScreen, ScreenId{384}, {ScreenId{384}, ControlId{367}}},
      {"location", [] { OpenLocationScreen(0); }, ScreenId{367}, {ScreenId{367}, kClose}},
      {"options", OpenCampaignOptionsScreen, ScreenId{363}, {ScreenId{363}, ControlId{368}}},
      {"result",
       [] {
         OpenCampaignResultScreen("The Fey now call you a friend.", "The Swarm hates you.", "", "");
       },
       ScreenId{381},
       {ScreenId{381}, kClose}},
      {"difficulty", OpenDifficultyOfferDialog, ScreenId{382}, {ScreenId{382}, ControlId{310}}},
      {"menu", OpenCampaignMenu, ScreenId{391}, {ScreenId{391}, ControlId{246}}},
  };
  for (const Page& page : pages) {
    // Names the page in any failure message from the loop, since the lines are the same for all of
    // them.
    SCOPED_TRACE(page.name);
    page.open();
    ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(page.screen));
    Look(page.name);
    game_.Click(page.close);
    EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(page.screen));
  }
  // The next button leads through the hint's levels, down to the plain answer, and is grey there
  // (or at once, where there is no hint at all).
  OpenCampaignHintScreen();
  const ControlRef next{ScreenId{384}, ControlId{435}};
  // With three levels the loop clicks twice, at levels 0 and 1. With one level or none it does not
  // run, and the button must be disabled at once.
  for (int level = 0; level + 1 < GetCampaignHint(0).levels; ++level) {
    ASSERT_EQ(StateOf(next), ControlState::kNormal) << level;
    game_.Click(next);
  }
  EXPECT_EQ(StateOf(next), ControlState::kDisabled);
}

TEST_F(CampaignPages, OnlyTheCompanionsThatWereTakenAlongComeIntoTheBattle) {
  // The -1 marks a free place, whose control is therefore disabled; the second place holds
  // mercenary 4.
  TheCampaign().companions = {-1, 4};
  OpenCampaignCompanionsScreen();
  const ScreenId companions{373};
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(companions));
  EXPECT_EQ(StateOf({companions, ControlId{413}, 0}), ControlState::kDisabled);
  game_.Click(ControlRef{companions, ControlId{413}, 1});
  Look("companions");
  game_.Click(ControlRef{companions, kClose});
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(companions));
  // The question is asked by place and not by mercenary number.
  EXPECT_FALSE(IsCompanionChosen(0));
  EXPECT_TRUE(IsCompanionChosen(1));
}

TEST_F(CampaignPages, AnOptionTakesEffectAtOnceAndReachesTheFileOnlyWithOk) {
  const ScreenId options{363};
  OpenCampaignOptionsScreen();
  const XciControlItem* const size = TheInterface().FindScreenControl({options, ControlId{381}, 2});
  ASSERT_NE(size, nullptr);
  // The menu opens where the control was clicked, so the point is kept to find its rows from.
  const Point at = size->Area().Centre();
  game_.Click(ControlRef{options, ControlId{381}, 2});
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kPopupMenu));
  Look("options_sizes");
  // Rows are 20 high, so 20 + 10 is the middle of the second one, which stands for the value 1.
  game_.Click(at + Point{8, 20 + 10});  // The second row.
  EXPECT_EQ(TheCampaign().options.screenSize, 1);
  // This button closes the page without saving. The new size stays in memory, and no state file
  // appears.
  game_.Click(ControlRef{options, ControlId{368}});
  EXPECT_EQ(TheCampaign().options.screenSize, 1);
  EXPECT_FALSE(FileExists(GetCampaignStatePath()));

  OpenCampaignOptionsScreen();
  // This is the OK button, which writes the state file.
  game_.Click(ControlRef{options, ControlId{367}});
  EXPECT_TRUE(FileExists(GetCampaignStatePath()));
}

TEST_F(CampaignPages, TheDifficultyOfferLowersTheDifficultyOnlyWhenThereIsRoom) {
  TheCampaign().options.difficulty = 0;
  OpenDifficultyOfferDialog();
  // At 0 there is nothing lower to go to, so the offer cannot be accepted, only closed with the
  // other button.
  EXPECT_EQ(StateOf({ScreenId{382}, ControlId{430}}), ControlState::kDisabled);
  game_.Click(ControlRef{ScreenId{382}, ControlId{310}});
  TheCampaign().options.difficulty = 2;
  OpenDifficultyOfferDialog();
  game_.Click(ControlRef{ScreenId{382}, ControlId{430}});
  // A single click leads from 2 straight to 0, not to 1.
  EXPECT_EQ(TheCampaign().options.difficulty, 0);
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(ScreenId{382}));
}

}  // namespace
}  // namespace kv
