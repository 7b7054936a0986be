// The hero's panels in a battle: quests, repairs and tribute, with the side's hero on the map.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/panel/command_panel_state.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "core/text/game_text.h"
#include "core/tiles.h"
#include "data/experience.h"
#include "data/items/item_table.h"
#include "data/items/shops.h"
#include "data/quests/quest_definition.h"
#include "data/quests/quests.h"
#include "data/research/research.h"
#include "data/sides/side_resources.h"
#include "data/types/building_type.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "heroes/battle_results.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_rows.h"
#include "net/creation.h"
#include "net/handlers/spell_effects.h"
#include "net/messages/sides.h"
#include "net/send.h"
#include "panels/game_panel.h"
#include "panels/hero_panels.h"
#include "panels/item_rules.h"
#include "panels/item_tooltip.h"
#include "panels/panels_over_battle.h"
#include "panels/repair_panel.h"
#include "panels/selection_panels.h"
#include "panels/shop_panel.h"
#include "panels/trade_panels.h"
#include "scenario/side_slot.h"
#include "sprites/objects/unit_map_object.h"
#include "support/fake_peer.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/building_damage.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/units/experience.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// A running game is driven here through its input, and the outcome is read back from shared game
// state. The fixture starts a scenario battle, gives each side a keep and holds the local one as
// site. Panel tests open a panel over the map view, click or type, and let time pass so that the
// game handles the input. They then compare side stocks, quest records, the current hero or the
// player's hero row, which they also edit directly beforehand. A few tests need no panel and call
// updates, messages or the tooltip builder themselves.
constexpr FourCc kFirstKeep = "BKK0"_cc;
// Both points are relative to the open panel's top left corner, as ClickInPanel expects; a caller
// that moves the pointer itself has to add the corner.
constexpr Point kCloseButton{79 + 15, 345 + 15};
constexpr Point kAcceptButton{156 + 90, 341 + 18};

// The reset comes first so that the fields set afterwards are not overwritten. Level 2 matters
// later: the experience tests count their levels from it.
HeroRecord Hero() {
  HeroRecord hero;
  ResetHeroRecord(hero);
  hero.name = hero.fileName = "Maelis";
  hero.race = Race::kKnight;
  hero.unitCode = "AHHX"_cc;
  hero.level = 2;
  hero.attributes = {{10, 12, 14, 16}};
  return hero;
}

// The words rising above a unit now, or waiting to.
std::vector<std::string_view> ShownFloatingTexts(const UnitMapObject& unit) {
  std::vector<std::string_view> shown;
  for (const auto& text : unit.GetObjectFloatingTexts()) {
    // A text slot may be empty, hence the null check. The collected views own no characters, so
    // they must be read while the unit's texts are still there.
    if (text && text->IsActive()) shown.push_back(text->GetText());
  }
  return shown;
}

// The answer is stored in lower case, and the 150 gold is the amount that the riddle test expects
// to be paid.
QuestDefinition Riddle() {
  QuestDefinition quest;
  quest.name = "The Bellringer's Riddle";
  quest.texts[QuestText::kOffer] =
      "Old Tamsin sits by the well and will not let you pass until you answer her: what walks "
      "the fields at night and never leaves a footprint?";
  quest.texts[QuestText::kFulfilled] = "Tamsin laughs and hands you a purse of silver.";
  quest.terms.kind = QuestKind::kAnswer;
  quest.terms.target = "moonlight";
  quest.terms.givesResources = true;
  quest.terms.resources = {.gold = 150};
  quest.setting = {.timeLimit = 300, .coolDown = 60, .code = "QRID"};
  return quest;
}

// Built on the riddle, so it keeps that quest's reward, time limit, cool-down and fulfilled text;
// only the fields set here differ. Tests that need a finished hunt lower the amount to 0.
QuestDefinition Hunt() {
  QuestDefinition quest = Riddle();
  quest.name = "Wolves at the Mill";
  quest.texts[QuestText::kOffer] = "The miller wants three wolves gone before the harvest.";
  quest.texts[QuestText::kUnderWay] = "The miller is still counting the wolves.";
  quest.terms.kind = QuestKind::kKillUnits;
  quest.terms.amount = 3;
  return quest;
}

class HeroPanelsInBattle : public testing::Test {
 protected:
  // The hero and the sides must be in place before the battle starts, because the battle takes
  // both from there. A failed assertion leaves at once, so TearDown can run without a battle
  // world.
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    game.Press(Key::kEscape);
    SetCurrentHero(Hero());
    LineUpAgainstAnOrcSide();
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game.Pass(500);
    TheMapView().CloseMapViewPanel();  // The battle's goal, which greets the player.
    RequestAKeepForEachSide();
    // The keeps have only been requested so far. Until the queues are processed there is no
    // building for the loop below to find.
    ProcessCreationQueues();
    game.Pass(100);
    // The last building listed for the local side wins. With none the pointer stays null, and the
    // assertion stops the test before anything uses it.
    for (BuildingLogicObject& building : BuildingsOf(GetLocalPlayer())) site = &building;
    ASSERT_NE(site, nullptr);
    ASSERT_NE(GetHeroUnit(GetLocalPlayer()), nullptr);
    game.MoveTo(Point{400, 300});
  }

  // SetUp may have stopped before a world was made, so the object manager is asked for first.
  void TearDown() override {
    if (HasObjectManager()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  // The keep plays a site that has a quest on offer.
  void Open(QuestPanelMode mode, const QuestDefinition& quest) {
    // The site is prepared before the panel is made from it, and it holds its own copy of the
    // quest, so the caller's definition may go away. Its state is set to offered in every mode,
    // also when the panel shows a quest under way or fulfilled.
    site->questSite.isSite = true;
    site->quest = std::make_shared<QuestDefinition>(quest);
    SetQuestOfferState(*site, QuestOfferState::kOffered);
    TheMapView().OpenMapViewPanel(CreateQuestPanel(mode, quest, site));
    game.Pass(60);
  }

  // Working from the panel's corner keeps the points independent of where the panel is placed. The
  // assertion leaves only this helper, so after a failure the calling test still runs on.
  void ClickInPanel(Point relative) {
    ASSERT_NE(OpenPanel(), nullptr);
    game.Click(OpenPanel()->Area().TopLeft() + relative);
    game.Pass(60);
  }

  // Pictures are written only when the environment variable names a folder; otherwise the call
  // does nothing, and no check depends on it.
  void Look(const char* name) {
    if (const char* folder = std::getenv("KV_PANEL_PICTURES")) {
      game.SavePng(std::string(folder) + "/" + name + ".png");
    }
  }

  GameDriver game;
  BuildingLogicObject* site = nullptr;
};

TEST_F(HeroPanelsInBattle, AnOfferIsTakenOnByItsButtonAndEscTakesNothing) {
  Open(QuestPanelMode::kOffer, Hunt());
  Look("quest_offer");
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_EQ(OpenPanel(), nullptr);
  EXPECT_FALSE(GetSideQuest(GetLocalPlayer()).active);

  // Opened a second time because Esc closed the first panel without taking the quest.
  Open(QuestPanelMode::kOffer, Hunt());
  ClickInPanel(kAcceptButton);
  EXPECT_EQ(OpenPanel(), nullptr);
  const QuestRecord& record = GetSideQuest(GetLocalPlayer());
  EXPECT_TRUE(record.active);
  // The record names the site as giver, which ties the side's quest to the building that offered
  // it.
  EXPECT_EQ(record.giver, site->GetObjectId());

  Open(QuestPanelMode::kUnderWay, Hunt());
  Look("quest_under_way");
  ClickInPanel(kAcceptButton);
  EXPECT_NE(OpenPanel(), nullptr) << "nothing to accept while it is under way";
}

TEST_F(HeroPanelsInBattle, ARiddleTakesFifteenLettersInAnyCaseAndPaysWhenHandedIn) {
  Open(QuestPanelMode::kOffer, Riddle());
  game.Type("MoonLightxxxxxxx");  // Sixteen: the last is not taken.
  Look("quest_riddle");
  // Fifteen letters were kept, the nine of MoonLight and six x, so six backspaces leave just the
  // answer. Had the sixteenth been taken, one x would remain and the answer would be wrong.
  for (int i = 0; i < 6; ++i) game.Press(Key::kBackspace);
  game.Press(Key::kEnter);
  game.Pass(60);
  ASSERT_NE(OpenPanel(), nullptr) << "the right answer turns the panel to its end";
  Look("quest_riddle_answered");
  // Read after the answer but before the panel is closed, since the reward is paid on closing and
  // not on answering.
  const int gold = GetSideSlot(GetLocalPlayer()).stock.gold;
  ClickInPanel(kCloseButton);
  EXPECT_EQ(OpenPanel(), nullptr);
  EXPECT_EQ(GetSideSlot(GetLocalPlayer()).stock.gold, gold + 150);
  EXPECT_EQ(GetCompletedQuestCount(GetLocalPlayer()), 1);
}

TEST_F(HeroPanelsInBattle, AWrongAnswerClosesThePanelWithoutReward) {
  Open(QuestPanelMode::kOffer, Riddle());
  game.Type("sunrise");
  game.Press(Key::kEnter);
  // A right answer keeps the panel open for its ending, while a wrong one closes it on the same
  // key press.
  game.Pass(60);
  EXPECT_EQ(OpenPanel(), nullptr);
  EXPECT_EQ(GetCompletedQuestCount(GetLocalPlayer()), 0);
}

TEST_F(HeroPanelsInBattle, ADeadHeroHandsNothingIn) {
  QuestDefinition quest = Hunt();
  // With nothing left to kill, the quest can be handed in without a fight.
  quest.terms.amount = 0;
  UnitLogicObject& hero = *GetHeroUnit(GetLocalPlayer());
  AcceptQuestAtSite(hero, *site, quest, false);
  Open(QuestPanelMode::kFulfilled, quest);
  // The hero dies while the panel is already open, so it is the hand-in itself that has to notice,
  // not the opening. The quest stays active and uncounted.
  hero.record.hitPoints = 0;
  ClickInPanel({300, 100});  // Anywhere hands a fulfilled quest in.
  EXPECT_EQ(GetCompletedQuestCount(GetLocalPlayer()), 0);
  EXPECT_TRUE(GetSideQuest(GetLocalPlayer()).active);
}

TEST_F(HeroPanelsInBattle, AFulfilledQuestIsHandedInByAPressAnywhereButNotByEsc) {
  QuestDefinition quest = Hunt();
  quest.terms.amount = 0;
  AcceptQuestAtSite(*GetHeroUnit(GetLocalPlayer()), *site, quest, false);
  Open(QuestPanelMode::kFulfilled, quest);
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_TRUE(GetSideQuest(GetLocalPlayer()).active);

  Open(QuestPanelMode::kFulfilled, quest);
  // This is a point on the screen, not one relative to the panel, unlike those given to
  // ClickInPanel.
  game.Click(Point{20, 20});
  game.Pass(60);
  EXPECT_EQ(OpenPanel(), nullptr);
  EXPECT_FALSE(GetSideQuest(GetLocalPlayer()).active);
  EXPECT_EQ(GetCompletedQuestCount(GetLocalPlayer()), 1);

  // Enter hands it in as well.
  AcceptQuestAtSite(*GetHeroUnit(GetLocalPlayer()), *site, quest, false);
  Open(QuestPanelMode::kFulfilled, quest);
  game.Press(Key::kEnter);
  game.Pass(60);
  EXPECT_EQ(OpenPanel(), nullptr);
  EXPECT_FALSE(GetSideQuest(GetLocalPlayer()).active);
  EXPECT_EQ(GetCompletedQuestCount(GetLocalPlayer()), 2);

  // So does a press elsewhere that comes up over the close button.
  AcceptQuestAtSite(*GetHeroUnit(GetLocalPlayer()), *site, quest, false);
  Open(QuestPanelMode::kFulfilled, quest);
  // Press and release are driven apart because a click would put both at one point. The press
  // lands at 300, 100 in the panel, and the release lands on the button.
  game.MoveTo(OpenPanel()->Area().TopLeft() + Point{300, 100});
  game.Hold();
  game.MoveTo(OpenPanel()->Area().TopLeft() + kCloseButton);
  game.Release();
  game.Pass(60);
  EXPECT_EQ(OpenPanel(), nullptr);
  EXPECT_EQ(GetCompletedQuestCount(GetLocalPlayer()), 3);
}

// The hero's page shows the time left on its side's quest, so while one is under way each
// update of the hero has the page drawn again; with none, an update that changes nothing leaves
// it alone.
TEST_F(HeroPanelsInBattle, AQuestUnderWayHasTheHerosPageDrawnOnEachUpdate) {
  UnitLogicObject& hero = *GetHeroUnit(GetLocalPlayer());
  // Full mana leaves the update nothing to add there, so a redraw of the page cannot come from
  // mana and be mistaken for the quest's doing.
  hero.mana.current = hero.mana.maximum;
  ASSERT_TRUE(hero.Select(Voice::kSilent));
  game.Pass(60);
  CommandPanel& panel = *FindCommandPanel();
  // The flag tells something only if it starts out clear, so the pass above must already have
  // drawn the page.
  ASSERT_FALSE(panel.IsSectionDirty(PanelSection::kInfo));
  hero.Update(GetGameClock());
  EXPECT_FALSE(panel.IsSectionDirty(PanelSection::kInfo));

  AcceptQuestAtSite(hero, *site, Hunt(), false);
  // Accepting the quest may itself mark the page, so it is drawn once more before the update is
  // measured. No pass may follow that update before the check, or drawing would clear the flag.
  game.Pass(60);
  ASSERT_FALSE(panel.IsSectionDirty(PanelSection::kInfo));
  hero.mana.current = hero.mana.maximum;
  hero.Update(GetGameClock());
  EXPECT_TRUE(panel.IsSectionDirty(PanelSection::kInfo));
}

TEST_F(HeroPanelsInBattle, RepairCostsFollowTheDamageAndTheResearch) {
  const BuildingType* type = GetBuildingType(kFirstKeep);
  ASSERT_NE(type, nullptr);
  const int maximum = site->GetMaxHitPoints();
  // Takes away all but 60 percent of the hit points: of 1000, 400 go and 600 stay.
  AdjustBuildingHitPoints(*site, -(maximum - maximum * 60 / 100));
  // Worked out from the points left, because rounding can shift it. With a maximum of 1001, 600
  // points stay, 600 * 100 / 1001 gives 59, and the damage is 41 rather than 40.
  const int damage = 100 - site->GetHitPoints() * 100 / maximum;
  RepairTerms terms = ComputeRepairCosts(*site);
  ASSERT_TRUE(terms.computed);
  for (const Resource resource : kAllResources) {
    const int base = type->cost[resource];
    // Half the damaged share of the building's price, but at least 5 of each resource that it
    // costs. At 40 percent damage a price of 400 gives 400 * 40 / 200 = 80, and a price of 20
    // gives 4, raised to 5; the fast repair doubles these to 160 and 10. A resource the building
    // does not cost stays at 0.
    const int slow = base == 0 ? 0 : std::max(5, base * damage / 200);
    EXPECT_EQ(terms[RepairOption::kSlow].cost[resource], slow);
    EXPECT_EQ(terms[RepairOption::kFast].cost[resource], 2 * slow);
  }
  EXPECT_EQ(terms[RepairOption::kSlow].seconds, 90);
  EXPECT_EQ(terms[RepairOption::kFast].seconds, 45);

  GrantResearch(GetLocalPlayer(), "PMAS"_cc);
  const RepairTerms cheaper = ComputeRepairCosts(*site);
  // The earlier terms are a result from before the research, so they can still serve as the full
  // price. The comparison halves the final fast price, after the minimum and the doubling.
  EXPECT_EQ(cheaper[RepairOption::kFast].cost.gold, terms[RepairOption::kFast].cost.gold / 2);
}

TEST_F(HeroPanelsInBattle, AClickOnAnOptionPaysAndStartsTheRepairAndTheReleaseCloses) {
  AddSideResources(GetLocalPlayer(), {.gold = 900, .metal = 900, .crystal = 900, .stone = 900});
  AdjustBuildingHitPoints(*site, -site->GetMaxHitPoints() / 2);
  const RepairTerms terms = ComputeRepairCosts(*site);
  // Taken after the resources are added, so that the difference below is the price of the repair
  // alone.
  const ResourceAmounts before = GetSideSlot(GetLocalPlayer()).stock;
  TheMapView().OpenMapViewPanel(CreateRepairPanel(*site));
  game.Pass(60);
  Look("repair");
  ClickInPanel({200, 130});  // The slow option.
  EXPECT_EQ(OpenPanel(), nullptr);
  EXPECT_TRUE(site->repair.active);
  EXPECT_EQ(GetSideSlot(GetLocalPlayer()).stock.gold,
            before.gold - terms[RepairOption::kSlow].cost.gold);

  // The first repair is still running, so this second panel tests the refusal; the panel staying
  // open is the sign of it.
  TheMapView().OpenMapViewPanel(CreateRepairPanel(*site));
  game.Pass(60);
  Look("repair_running");
  ClickInPanel({200, 260});
  EXPECT_NE(OpenPanel(), nullptr) << "no second repair while one runs";
}

TEST_F(HeroPanelsInBattle, TributeGoesOnlyWithEveryChoiceAndTheStockForIt) {
  // Each point is a list's start plus whole entries plus about half of one. Here 129 + 27 * 3 + 13
  // = 223 hits entry 3, the amount of 300, and 121 + 46 * 2 + 23 = 236 below hits entry 2, stone.
  constexpr Point kThreeHundred{99, 129 + 27 * 3 + 13};
  constexpr Point kStone{172, 121 + 46 * 2 + 23};
  constexpr Point kOwnRow{300, 107 + 17};
  constexpr Point kSecondSide{300, 107 + 35 + 17};
  constexpr Point kSend{219, 353};
  // One less than the amount chosen below, to test the limit exactly.
  EditSideSlot(GetLocalPlayer()).stock.stone = 299;
  TheMapView().OpenMapViewPanel(CreateTributePanel());
  game.Pass(60);
  ClickInPanel(kThreeHundred);
  ClickInPanel(kStone);
  ClickInPanel(kOwnRow);
  ClickInPanel(kSend);
  EXPECT_NE(OpenPanel(), nullptr) << "no receiver: one's own side cannot be chosen";
  // A refused send keeps the choices already made, so only the missing receiver is added here. The
  // later send relies on the same thing once the stock has been raised.
  ClickInPanel(kSecondSide);
  Look("tribute");
  ClickInPanel(kSend);
  EXPECT_NE(OpenPanel(), nullptr) << "299 stone is not enough";
  EXPECT_EQ(GetSideSlot(GetLocalPlayer()).stock.stone, 299);

  EditSideSlot(GetLocalPlayer()).stock.stone = 300;
  const int theirs = GetSideSlot(1).stock.stone;
  ClickInPanel(kSend);
  EXPECT_EQ(OpenPanel(), nullptr);
  EXPECT_EQ(GetSideSlot(GetLocalPlayer()).stock.stone, 0);
  EXPECT_EQ(GetSideSlot(1).stock.stone, theirs) << "only the receiver's machine adds it";
}

// The sender pays at once, so the gift must not be lost on the way.
TEST_F(HeroPanelsInBattle, ATributeTravelsWithGuaranteedDelivery) {
  FakeNetwork network(kHostMachine);
  EditSideSlot(GetLocalPlayer()).stock.stone = 300;
  TheMapView().OpenMapViewPanel(CreateTributePanel());
  game.Pass(60);
  ClickInPanel({99, 129 + 27 * 3 + 13});   // 300.
  ClickInPanel({172, 121 + 46 * 2 + 23});  // Stone.
  ClickInPanel({300, 107 + 35 + 17});      // The second side.
  ClickInPanel({219, 353});                // Send.
  ASSERT_EQ(OpenPanel(), nullptr);
  int tributes = 0;
  // Other messages may have been sent too, so each packet is decoded and skipped unless it is a
  // tribute. The id comes before the body in the bytes and must be read first.
  for (const FakePeer::Packet& packet : network.Peer().sent) {
    ByteReader reader(packet.bytes);
    MessageId id{};
    TributeMessage tribute;
    if (!reader.Read(id) || id != MessageId::kTribute || !reader.Read(tribute)) continue;
    ++tributes;
    EXPECT_EQ(tribute.amount, 300);
    EXPECT_NE(packet.delivery, Delivery::kBestEffort);
  }
  EXPECT_EQ(tributes, 1);
}

TEST_F(HeroPanelsInBattle, ATributeReachesTheReceiverUpToItsCap) {
  const PlayerId local = GetLocalPlayer();
  const int cap = GetSideResourceCaps(local).stone;
  // Leaves room for 100, so 200 of the 300 sent next go beyond the cap.
  EditSideSlot(local).stock.stone = static_cast<std::int16_t>(cap - 100);
  // Counter 2 stands for stone and counter 0, further down, for gold. The message takes effect
  // before the send returns, so no time has to pass before the check.
  SendGameMessage(TributeMessage{.counter = 2, .amount = 300, .receiver = local});
  EXPECT_EQ(GetSideSlot(local).stock.stone, cap) << "the rest is lost";
  EditSideSlot(local).stock.gold = 200;
  SendGameMessage(TributeMessage{.counter = 0, .amount = -150, .receiver = local});
  EXPECT_EQ(GetSideSlot(local).stock.gold, 200) << "a gift takes nothing away";
}

TEST_F(HeroPanelsInBattle, APotionCostsFiveHundredOfEachUntilNineAreCarried) {
  constexpr Point kHealingPotion{47 + 45, 68 + 45};
  EXPECT_EQ(ComputeShopOfferPrice(site->GetObjectId(), kHealingPotionOffer, GetLocalPlayer()), 500);
  EditSideSlot(GetLocalPlayer()).stock = {.gold = 600, .metal = 600, .crystal = 600, .stone = 600};
  // A reference to the live row: what the panel sells shows up in it without reading it again.
  PlayerHeroRow& row = EditPlayerHeroRow(GetLocalPlayer());
  row.healingPotions = 7;
  const ResourceAmounts before = GetSideSlot(GetLocalPlayer()).stock;
  TheMapView().OpenMapViewPanel(CreateItemExchangePanel(*site, *GetHeroUnit(GetLocalPlayer())));
  game.Pass(60);
  ClickInPanel(kHealingPotion);
  Look("shop");
  EXPECT_EQ(row.healingPotions, 8);
  EXPECT_EQ(GetSideSlot(GetLocalPlayer()).stock.gold, before.gold - 500);
  EXPECT_EQ(GetSideSlot(GetLocalPlayer()).stock.crystal, before.crystal - 500);
  // Only 100 of each resource are left after the first potion, so this press fails on the price
  // while the count of 8 is still below the limit.
  ClickInPanel(kHealingPotion);
  EXPECT_EQ(row.healingPotions, 8) << "too few resources left";

  // The stock is refilled so that the price can be met, and only the limit of nine can refuse the
  // next press.
  EditSideSlot(GetLocalPlayer()).stock = {.gold = 600, .metal = 600, .crystal = 600, .stone = 600};
  row.healingPotions = 9;
  const int gold = GetSideSlot(GetLocalPlayer()).stock.gold;
  ClickInPanel(kHealingPotion);
  Look("shop_full");
  EXPECT_EQ(row.healingPotions, 9);
  EXPECT_EQ(GetSideSlot(GetLocalPlayer()).stock.gold, gold);

  game.MoveTo(Point{4, 300});
  game.Pass(60);
  EXPECT_EQ(OpenPanel(), nullptr) << "leaving after a click closes the shop";
}

TEST_F(HeroPanelsInBattle, ALevelsPointsGoToAnAttributeThenASkillOnlyWhenAccepted) {
  constexpr Point kAttributeAccept{161 + 90, 344 + 18};
  constexpr Point kSkillAccept{318 + 90, 366 + 18};
  // The rows are 37 pixels apart: for k = 2 the point is at y 172 + 74 + 16 = 262. The checks
  // below tie index 1 to dexterity and index 2 to intelligence.
  const auto plusOfAttribute = [](int k) { return Point{69 + 32 + 16, 172 + 37 * k + 16}; };
  const Point firstSkillPlus{75 + 32 + 16, 166 + 16};
  HeroRecord& hero = EditCurrentHero();
  hero.attributePoints = 1;
  hero.skillPoints = 1;
  hero.levelUpPending = true;
  hero.skills[0] = {.type = BonusType::kCombat, .openingLevel = 1, .level = 1};
  // A copy, since hero refers to the record that the panels change.
  const HeroRecord before = hero;

  TheMapView().OpenMapViewPanel(CreateHeroAttributePanel());
  game.Pass(60);
  ClickInPanel(plusOfAttribute(2));
  ClickInPanel(plusOfAttribute(1));  // No point is left for it.
  Look("attributes");
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_EQ(GetCurrentHero().attributes, before.attributes) << "nothing without accepting";

  TheMapView().OpenMapViewPanel(CreateHeroAttributePanel());
  game.Pass(60);
  // The point can be given out again because Esc dropped the earlier choice instead of storing it.
  ClickInPanel(plusOfAttribute(2));
  ClickInPanel(plusOfAttribute(1));
  ClickInPanel(kAttributeAccept);
  const auto attribute = [](int k) {
    return GetCurrentHero().attributes[static_cast<HeroAttribute>(k)];
  };
  EXPECT_EQ(attribute(2), before.attributes[HeroAttribute::kIntelligence] + 1);
  EXPECT_EQ(attribute(1), before.attributes[HeroAttribute::kDexterity]);
  EXPECT_EQ(GetCurrentHero().attributePoints, 0);
  // The level stays pending until both kinds of points are spent, which is why accepting the
  // attribute leads on to the skills.
  EXPECT_TRUE(GetCurrentHero().levelUpPending) << "a skill point is left";
  ASSERT_NE(OpenPanel(), nullptr) << "the skill panel follows";
  ClickInPanel(firstSkillPlus);
  Look("skills");
  ClickInPanel(kSkillAccept);
  EXPECT_EQ(GetCurrentHero().skills[0].level, 2);
  EXPECT_EQ(GetCurrentHero().skillPoints, 0);
  EXPECT_FALSE(GetCurrentHero().levelUpPending);
  EXPECT_EQ(OpenPanel(), nullptr);
}

// Experience enough for two levels gives one at once, with its health and its words; the portrait
// opens its points, and the second level comes only once they are spent. Neither is offered again
// after the battle.
TEST_F(HeroPanelsInBattle, ALevelEarnedInBattleIsTakenThereAndSpentFromThePortrait) {
  constexpr Point kAttributeAccept{161 + 90, 344 + 18};
  constexpr Point kSkillAccept{318 + 90, 366 + 18};
  constexpr Point kFirstAttributePlus{69 + 32 + 16, 172 + 16};
  constexpr Point kFirstSkillPlus{75 + 32 + 16, 166 + 16};
  EditCurrentHero().skills[0] = {.type = BonusType::kCombat, .openingLevel = 1, .level = 1};
  UnitLogicObject& hero = *GetHeroUnit(GetLocalPlayer());
  TheMapView().CentreMapViewOnTile(hero.GetObjectCell());
  // Lowered to half, so that full hit points after the level show that the level restored them.
  hero.record.hitPoints = hero.GetMaxHitPoints() / 2;
  const Point portrait = FindCommandPanel()->Layout().portrait.Centre();
  // Counts the active texts that equal the level's formatted words, so a result of 1 also rules
  // out the words being shown twice.
  const auto levelWords = [&](int level) {
    const auto shown = ShownFloatingTexts(hero.GetUnitMapObject());
    return std::ranges::count(shown, FormatGameString(TextId{1109}, level));
  };

  AddUnitExperience(hero, GetHeroLevelExperience(4));
  game.Pass(200);
  const HeroRecord& record = GetCurrentHero();
  EXPECT_EQ(record.level, 3);
  EXPECT_EQ(record.attributePoints, 1);
  EXPECT_EQ(record.skillPoints, 1);
  EXPECT_TRUE(record.levelUpPending);
  // The hero already has this much experience, so only the unspent points hold back level 4.
  EXPECT_EQ(record.nextLevelExperience, GetHeroLevelExperience(4));
  EXPECT_EQ(GetPlayerHeroRow(GetLocalPlayer()).level, 3);
  EXPECT_EQ(hero.record.level, 3) << "every machine hears of it";
  EXPECT_EQ(hero.GetHitPoints(), hero.GetMaxHitPoints());
  EXPECT_EQ(levelWords(3), 1);
  game.Pass(2000);
  EXPECT_EQ(GetCurrentHero().level, 3) << "the second level waits for the first one's points";

  game.Click(portrait, MouseButton::kRight);
  game.Pass(60);
  ASSERT_NE(OpenPanel(), nullptr);
  EXPECT_EQ(OpenPanel()->GetGameDialogKind(), GamePanelKind::kLevelUp);
  Look("level_in_battle");
  ClickInPanel(kFirstAttributePlus);
  ClickInPanel(kAttributeAccept);
  ClickInPanel(kFirstSkillPlus);
  ClickInPanel(kSkillAccept);
  EXPECT_EQ(OpenPanel(), nullptr);
  EXPECT_EQ(GetCurrentHero().skills[0].level, 2);

  // With both points spent, the experience gained earlier is enough for the next level; nothing
  // more is added.
  game.Pass(200);
  EXPECT_EQ(GetCurrentHero().level, 4);
  EXPECT_TRUE(GetCurrentHero().levelUpPending);
  // Points spent elsewhere leave a level with nothing to open: the press only closes it.
  EditCurrentHero().attributePoints = EditCurrentHero().skillPoints = 0;
  game.Click(portrait, MouseButton::kRight);
  game.Pass(60);
  EXPECT_EQ(OpenPanel(), nullptr);
  EXPECT_FALSE(GetCurrentHero().levelUpPending);
  EXPECT_EQ(FindCommandPanel()->GetSectionValue(PanelSection::kHero), 0) << "no page turned";

  EXPECT_FALSE(CheckHeroLevelUps()) << "the battle's levels were taken in it";
  EXPECT_EQ(GetCurrentHero().level, 4);
}

// The experience bar runs from the level reached to the next and moves with what the battle
// brings; the figures page and the details page give the level that the hero keeps, as its new
// level's words do.
TEST_F(HeroPanelsInBattle, TheExperienceBarMovesInBattleAndTheLevelShownIsTheHeros) {
  HeroRecord& record = EditCurrentHero();
  record.experience = GetHeroLevelExperience(2);
  record.nextLevelExperience = GetHeroLevelExperience(3);
  // The bar and the figures are read from the player's row, so a changed record has to be copied
  // there before they show it.
  SyncHeroToPlayerTable(&record, GetLocalPlayer());
  UnitLogicObject& hero = *GetHeroUnit(GetLocalPlayer());
  const Rect bar = FindCommandPanel()->Layout().experienceBar;
  // Returns one column of the bar's pixels from top to bottom, dx to the right of its left edge.
  // The picture is stored row by row, hence the row number times the screen's width.
  const auto column = [&](int dx) {
    const std::vector<std::uint16_t> picture = game.Picture();
    std::vector<std::uint16_t> shown;
    for (int y = bar.y; y < bar.y + bar.height; ++y) {
      shown.push_back(picture[y * game.Shown().width + bar.x + dx]);
    }
    return shown;
  };
  game.Pass(100);
  // Both columns are kept from the empty bar. At half fill column 10 must have changed and column
  // 80 must not, so the edge of the fill has to lie between them.
  const auto emptyNear = column(10);
  const auto emptyFar = column(80);
  const PlayerHeroRow& row = GetPlayerHeroRow(GetLocalPlayer());
  // The bar counts from the threshold of the level reached. Level 2 starts at 10 and level 3 at
  // 50, so 10 shows as 0 of 40, 30 as 20 of 40, and 50 starts the next bar at 0.
  EXPECT_EQ(GetHeroExperienceBar(row), (BarFill{0, 40}));

  AddUnitExperience(hero, 20);
  game.Pass(100);
  EXPECT_EQ(GetHeroExperienceBar(row), (BarFill{20, 40}));
  EXPECT_NE(column(10), emptyNear) << "half way, the bar's first part fills";
  EXPECT_EQ(column(80), emptyFar);
  EXPECT_EQ(FormatHeroExperienceFigures(row),
            (std::array<std::string, 3>{"2", "30", std::to_string(GetHeroLevelExperience(3))}));
  EXPECT_TRUE(FormatHeroLevelLine(row).ends_with(" 2")) << FormatHeroLevelLine(row);

  AddUnitExperience(hero, 20);
  game.Pass(200);
  ASSERT_EQ(GetCurrentHero().level, 3);
  EXPECT_EQ(FormatHeroExperienceFigures(row)[0], "3");
  EXPECT_TRUE(FormatHeroLevelLine(row).ends_with(" 3")) << FormatHeroLevelLine(row);
  EXPECT_EQ(GetHeroExperienceBar(row), (BarFill{0, GetHeroLevelExperience(4) - 50}))
      << "the new level's bar starts empty";
}

// A resisted spell floats its own words over the unit, not those of a new level.
TEST_F(HeroPanelsInBattle, AResistedSpellFloatsTheResistedWords) {
  UnitLogicObject& hero = *GetHeroUnit(GetLocalPlayer());
  TheMapView().CentreMapViewOnTile(hero.GetObjectCell());
  game.Pass(60);
  SendResistedNotice(hero.GetObjectId());
  game.Pass(60);
  const auto shown = ShownFloatingTexts(hero.GetUnitMapObject());
  // Exactly one text may be showing, so new-level words beside the resisted ones would fail here.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Resist"), std::string_view::npos) << shown[0];
}

// A level-12 hero with 7 points: a skill that opens at level 10 is closed until the earlier ones
// have 12 - 7 + 4 = 9 points, and then takes the last three.
TEST_F(HeroPanelsInBattle, ALaterSkillOpensOnlyOnceTheEarlierOnesHaveEnoughPoints) {
  constexpr Point kEarlyPlus{75 + 32 + 16, 166 + 16};
  constexpr Point kLatePlus{312 + 32 + 16, 166 + 16};
  constexpr Point kAccept{318 + 90, 366 + 18};
  HeroRecord& hero = EditCurrentHero();
  hero.level = 12;
  hero.skillPoints = 7;
  hero.levelUpPending = true;
  hero.skills = {};
  hero.skills[0] = {.type = BonusType::kCombat, .openingLevel = 1, .level = 0};
  hero.skills[1] = {.type = BonusType::kSpeed, .openingLevel = 10, .level = 0};

  TheMapView().OpenMapViewPanel(CreateHeroSkillPanel());
  game.Pass(60);
  ClickInPanel(kLatePlus);
  for (int i = 0; i < 3; ++i) ClickInPanel(kEarlyPlus);
  // Level less unspent points is what counts: three points spent make it 12 - 4 = 8, and 9 are
  // needed.
  ClickInPanel(kLatePlus);  // Still one short.
  ClickInPanel(kAccept);
  EXPECT_EQ(GetCurrentHero().skills[0].level, 3);
  EXPECT_EQ(GetCurrentHero().skills[1].level, 0);
  EXPECT_EQ(GetCurrentHero().skillPoints, 4);

  TheMapView().OpenMapViewPanel(CreateHeroSkillPanel());
  game.Pass(60);
  // The count carries over to the new panel at 12 - 4 = 8, so this press is refused. One more
  // early point makes 12 - 3 = 9 and opens the skill; of the four presses after it, the last finds
  // no point left.
  ClickInPanel(kLatePlus);
  ClickInPanel(kEarlyPlus);
  for (int i = 0; i < 4; ++i) ClickInPanel(kLatePlus);
  ClickInPanel(kAccept);
  EXPECT_EQ(GetCurrentHero().skills[0].level, 4);
  EXPECT_EQ(GetCurrentHero().skills[1].level, 3);
  EXPECT_EQ(GetCurrentHero().skillPoints, 0);
  EXPECT_FALSE(GetCurrentHero().levelUpPending);
}

// Artifacts and set items sparkle where they lie, in the inventory and in a shop alike: the picture
// over each turns from one frame to the next.
TEST_F(HeroPanelsInBattle, PreciousItemsSparkleInTheInventoryAndTheShop) {
  // Item numbers run from 1 up to and including the count, which leaves 0 free to mean that no
  // item has the rarity; the assertions below catch that.
  const auto firstOf = [](ItemRarity rarity) {
    for (int item = 1; item <= GetItemCount(); ++item) {
      if (GetItemRecord(item).rarity == rarity) return item;
    }
    return 0;
  };
  const int artifact = firstOf(ItemRarity::kArtifact);
  const int setItem = firstOf(ItemRarity::kSet);
  ASSERT_NE(artifact, 0);
  ASSERT_NE(setItem, 0);
  // Cuts a patch of 40 by 46 pixels from the screen once per glint frame and returns how many
  // different patches it saw. The set drops repeats, so a still picture gives 1. The panel's
  // corner is read anew each round.
  const auto framesShown = [&](Point relative, const char* name) {
    std::set<std::vector<std::uint16_t>> shown;
    for (int frame = 0; frame < kItemGlintFrames; ++frame) {
      game.Pass(50);
      const Point at = OpenPanel()->Area().TopLeft() + relative;
      const std::vector<std::uint16_t> picture = game.Picture();
      std::vector<std::uint16_t> glint;
      for (int y = at.y; y < at.y + 46; ++y) {
        for (int x = at.x; x < at.x + 40; ++x) glint.push_back(picture[y * game.Shown().width + x]);
      }
      shown.insert(glint);
      if (frame < 2) Look((std::string(name) + std::to_string(frame)).c_str());
    }
    return shown.size();
  };

  PlayerHeroRow& row = EditPlayerHeroRow(GetLocalPlayer());
  row.items[7] = InitItemSlot(artifact);
  row.items[8] = InitItemSlot(setItem);
  // The row and the hero's record each hold the items, so both are given the same ones before the
  // panel is made.
  EditCurrentHero().items = row.items;
  TheMapView().OpenMapViewPanel(CreateHeroInventoryPanel());
  ASSERT_NE(OpenPanel(), nullptr);
  EXPECT_GE(framesShown({393 + 15, 37 + 32}, "inventory_glint_"), 4u) << "the artifact";
  EXPECT_GE(framesShown({468 + 15, 37 + 32}, "inventory_glint_"), 4u) << "the set item";
  TheMapView().CloseMapViewPanel();

  StockShop(site->GetObjectId(), site->GetObjectCell());
  // Replaces the first two offers of the stock just made, so the shop has to be stocked before
  // this.
  SetShopOfferedItem(site->GetObjectId(), 0, artifact);
  SetShopOfferedItem(site->GetObjectId(), 1, setItem);
  TheMapView().OpenMapViewPanel(CreateItemExchangePanel(*site, *GetHeroUnit(GetLocalPlayer())));
  ASSERT_NE(OpenPanel(), nullptr);
  EXPECT_GE(framesShown({246, 100}, "shop_glint_"), 4u) << "the artifact";
  EXPECT_GE(framesShown({338, 100}, "shop_glint_"), 4u) << "the set item";
}

// The fair has nothing to sell until two seconds into the battle. A hero who reaches it sooner
// waits there and has the shop opened once it is stocked, rather than spending the visit on
// nothing.
TEST_F(HeroPanelsInBattle, AHeroAtAShopBeforeItIsStockedWaitsForTheStock) {
  UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  const Cell at = hero->GetObjectCell() + Cell{3, 0};
  // Creation is queued, so the building can be looked up only after the queues have been
  // processed. The loop then picks it by its code from among the neutral buildings.
  RequestCreateBuilding("BSFG"_cc, TileToWorldPixelCentre(at), {.owner = kNeutralPlayer});
  ProcessCreationQueues();
  BuildingLogicObject* fair = nullptr;
  for (BuildingLogicObject& building : BuildingsOf(kNeutralPlayer)) {
    if (building.GetObjectCode() == "BSFG"_cc) fair = &building;
  }
  ASSERT_NE(fair, nullptr);
  // Leaves the hero time to walk the three cells and be waiting before the stock arrives.
  ASSERT_LT(GetGameClock(), 1500);
  ASSERT_FALSE(AreShopsStocked());

  ASSERT_TRUE(OrderHeroVisitShop(*hero, *fair, QueueMode::kReplace));
  while (GetGameClock() < 1900) game.Pass(50);
  EXPECT_FALSE(AreShopsStocked());
  // Waiting must not count as the visit; otherwise the order would be used up before there is
  // anything to buy.
  EXPECT_FALSE(hero->shopVisited);
  EXPECT_FALSE(IsGamePanelOpen(GamePanelKind::kItemExchange));

  // Ends as soon as the shop opens, and after 40 rounds of 50, or 2000 on the clock, at the
  // latest, so a shop that never opens fails the test instead of hanging it.
  for (int pass = 0; pass < 40 && !IsGamePanelOpen(GamePanelKind::kItemExchange); ++pass) {
    game.Pass(50);
  }
  EXPECT_TRUE(AreShopsStocked());
  EXPECT_TRUE(hero->shopVisited);
  ASSERT_TRUE(IsGamePanelOpen(GamePanelKind::kItemExchange)) << "at " << GetGameClock();
  EXPECT_TRUE(hero->orders.IsEmpty());
}

TEST_F(HeroPanelsInBattle, AnItemTooltipStaysBesideThePointerAndOnTheScreen) {
  ItemTooltip tooltip;
  BuildItemTooltip(ItemTooltip::kHealingPotion, tooltip, false, {100, 100});
  ASSERT_FALSE(tooltip.title.empty());
  EXPECT_TRUE(tooltip.powerLine[0] && tooltip.powerLine[1]);
  // The box starts 32 to the right of the pointer and level with it: 100 + 32 = 132.
  EXPECT_EQ(tooltip.box.TopLeft(), (Point{132, 100}));
  const Rect first = tooltip.box;
  // With the flag true and the same item the old box is kept. A different item, or the flag false,
  // places it anew, as the calls below show.
  BuildItemTooltip(ItemTooltip::kHealingPotion, tooltip, true, {300, 200});
  EXPECT_EQ(tooltip.box, first) << "the same item does not follow the pointer";

  const int width = TheDisplay().GetDisplayWidth();
  // To the right the box would run off the screen, so it goes to the left with a gap of 8. With a
  // width of 800 and a box 200 wide, x is 780 - 200 - 8 = 572.
  BuildItemTooltip(ItemTooltip::kManaPotion, tooltip, true, {width - 20, 100});
  EXPECT_EQ(tooltip.box.x, width - 20 - tooltip.box.width - 8) << "flipped to the left";
  // The lower limit is the height of the map view and not of the whole display. Near it, the box's
  // bottom edge is placed at the pointer's height.
  const int bottom = TheMapView().GetViewHeightPixels();
  BuildItemTooltip(ItemTooltip::kHealingPotion, tooltip, false, {100, bottom - 40});
  EXPECT_EQ(tooltip.box.y, bottom - 40 - tooltip.box.height) << "moved up";
  BuildItemTooltip(ItemTooltip::kManaPotion, tooltip, false, {100, 20});
  EXPECT_GE(tooltip.box.y, 10);
}

}  // namespace
}  // namespace kv
