// Every panel over a running battle at the smallest and the largest screen: each opens inside
// the screen, answers a player's mouse and keys, and does what it says. With KV_PANEL_PICTURES
// set to a folder, each panel is also saved there as a picture, named for the panel and the width.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/battle_display.h"
#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/command_panel_state.h"
#include "battle/pause.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/quests/quest_definition.h"
#include "data/quests/quests.h"
#include "data/rule_tables.h"
#include "data/sides/side_resources.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "heroes/bonus_type.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "net/creation.h"
#include "net/messages/items.h"
#include "net/send.h"
#include "panels/game_panel.h"
#include "panels/hero_panels.h"
#include "panels/icon_choice_panel.h"
#include "panels/menu_panels.h"
#include "panels/panels_over_battle.h"
#include "panels/picture_panel.h"
#include "panels/repair_panel.h"
#include "panels/resource_exchange.h"
#include "panels/selection_panels.h"
#include "panels/shop_panel.h"
#include "panels/spell_book.h"
#include "panels/trade_panels.h"
#include "panels/tutorial_panel.h"
#include "scenario/side_slot.h"
#include "support/fake_peer.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/building_damage.h"
#include "world/objects/object_manager.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr FourCc kPeasant = "AHBX"_cc;
// The bag test puts its bag on the tile to the right of this one, so the hero stands next to it.
constexpr Cell kHeroTile{14, 30};
constexpr int kProductionSlot = 1;  // Of a building's commands.

// Each test runs once per width, which GetParam gives. The fixture starts a real battle and finds
// the local keep and a unit, which it makes the hero; the tests open panels for these in code, by
// key or by click.
class PanelsAtEachWidth : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    game.Press(Key::kEscape);  // The tip of the day.
    // The width has to be set before the battle starts; the assertion after the start checks that
    // the screen took it.
    SetScreenWidthSetting(GetParam());
    LineUpAgainstAnOrcSide();
    SetBattleOptions(OptionsWithoutRetinue());
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game.Pass(500);
    ASSERT_EQ(game.Shown().width, GetParam());
    TheMapView().CloseMapViewPanel();  // The battle's goal, which greets the player.
    // Requests only queue the objects: they exist once ProcessCreationQueues has run, so the
    // search for keep and hero comes after it.
    RequestAKeepForEachSide();
    RequestCreateUnit(kPeasant, TileToWorldPixelCentre(kHeroTile),
                      InitUnitFromType(GetLocalPlayer(), kPeasant));
    ProcessCreationQueues();
    game.Pass(100);
    ASSERT_TRUE(game.IsRunning());
    // Each loop keeps the last match, and the pointers stay null when the side has none, which the
    // assertions below catch.
    for (BuildingLogicObject& building : BuildingsOf(GetLocalPlayer())) keep = &building;
    for (UnitLogicObject& unit : UnitsOf(GetLocalPlayer())) hero = &unit;
    ASSERT_NE(keep, nullptr);
    ASSERT_NE(hero, nullptr);
    MakeHero(*hero);
    // The exchange panel opens with the choices of the one before it, so what an earlier test
    // chose is dropped here.
    ResetRememberedExchangeChoices();
    game.MoveTo(Point{GetParam() / 2, game.Shown().height / 3});
  }

  // The victory test ends its battle itself, so the world is deleted only if it still exists. The
  // width goes back to 800 because the setting outlives the fixture.
  void TearDown() override {
    ClearHeroUnits();
    if (HasObjectManager()) DeleteBattleWorld(SpriteBankFate::kDelete);
    SetScreenWidthSetting(800);
  }

  // Opens a panel as the game would and checks that the whole of it is on the screen.
  void Open(GamePanelPtr panel, GamePanelKind kind) {
    // A panel handed over while another is open is dropped, so whatever is open goes first.
    TheMapView().CloseMapViewPanel();
    TheMapView().OpenMapViewPanel(std::move(panel));
    game.Pass(60);
    ExpectOpenAndOnScreen(kind);
  }

  void ExpectOpenAndOnScreen(GamePanelKind kind) {
    // Fatal, so that a missing or wrong panel ends this helper before Area is read through the
    // pointer. It ends only the helper; the calling test goes on.
    ASSERT_EQ(OpenKind(), kind);
    const Rect area = OpenPanel()->Area();
    EXPECT_GE(area.x, 0) << static_cast<int>(kind);
    EXPECT_GE(area.y, 0) << static_cast<int>(kind);
    // Right and Bottom lie one past the last pixel, so a panel that touches the edge of an 800
    // wide screen has Right equal to 800 and passes.
    EXPECT_LE(area.Right(), game.Shown().width) << static_cast<int>(kind);
    EXPECT_LE(area.Bottom(), game.Shown().height) << static_cast<int>(kind);
  }

  static Point At(Point relative) { return InOpenPanel(relative); }
  void ClickAt(Point relative) { ClickInOpenPanel(game, relative); }

  void Look(const std::string& name) {
    // Without the variable nothing is written; with it, the shop at width 800 becomes
    // shop_800.png.
    const char* folder = std::getenv("KV_PANEL_PICTURES");
    if (folder == nullptr) return;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(game.SavePng(std::filesystem::path(folder) /
                             (name + "_" + std::to_string(GetParam()) + ".png")))
        << name;
  }

  // What the screen shows inside the open panel, row by row.
  std::vector<std::uint16_t> PanelPixels() {
    const std::vector<std::uint16_t> picture = game.Picture();
    const int width = game.Shown().width;
    const Rect area = OpenPanel()->Area();
    std::vector<std::uint16_t> pixels;
    for (int y = area.y; y < area.Bottom(); ++y) {
      const auto row = picture.begin() + y * width;
      // Right is exclusive: a panel at x 10 and 5 wide copies columns 10 to 14 of each row.
      pixels.insert(pixels.end(), row + area.x, row + area.Right());
    }
    return pixels;
  }

  // These two return references into the live records, so a test reads and sets the local side's
  // stock and hero row without sending a message.
  static ResourceAmounts& Stock() { return EditSideSlot(GetLocalPlayer()).stock; }
  static PlayerHeroRow& Row() { return EditPlayerHeroRow(GetLocalPlayer()); }

  GameDriver game;
  BuildingLogicObject* keep = nullptr;
  UnitLogicObject* hero = nullptr;
};

TEST_P(PanelsAtEachWidth, TheSpellBookCastsAndItsChoiceTakesTheAnswer) {
  constexpr SpellId kWeather = static_cast<SpellId>(28);
  Row().mana = 30;
  Row().maxMana = 50;
  // The Nature level is raised before the loop below, which asks GetHeroSpellLevel which spells
  // the hero knows.
  Row().schoolLevels[SpellSchool::kNature] = 10;
  SetRememberedSpellSchool(SpellSchool::kNature);
  SpellBookList list{.caster = hero->GetObjectId()};
  for (int spell = 0; spell < kSpellsPerSchool * static_cast<int>(kAllSpellSchools.size());
       ++spell) {
    const SpellId id = static_cast<SpellId>(spell);
    list.known[id] = GetHeroSpellLevel(GetLocalPlayer(), id) != 0;
    // One known spell is enough to turn the school on; the || keeps it on through the unknown ones
    // after it.
    list.schools[SpellSchool::kNature] = list.schools[SpellSchool::kNature] || list.known[id];
  }
  ASSERT_TRUE(list.known[kWeather]);
  Open(CreateSpellBookPanel(list), GamePanelKind::kSpellBook);
  // Rows are 23 high and start at 100, so row 8 has its middle at 100 + 184 + 11 = 295.
  game.MoveTo(At({120, 100 + 23 * 8 + 11}));
  game.Pass(60);
  Look("spell_book");
  ClickAt({120, 100 + 23 * 8 + 11});  // The weather, which asks which.
  ExpectOpenAndOnScreen(GamePanelKind::kIconChoice);
  // The spell is already pending while the choice is open; the answer only fills in its target.
  EXPECT_EQ(GetPendingSpellCast().spell, kWeather);
  game.MoveTo(At({131, 212}));
  game.Pass(60);
  Look("spell_choice");
  ClickAt({131, 212});  // Night, fine.
  EXPECT_FALSE(OpenKind());
  // The lower left picture is choice 2, and that number becomes the target's value.
  EXPECT_EQ(GetPendingSpellCast().target.value, 2);

  // A digit casts the first spell of the page once the book has been open a moment.
  Open(CreateSpellBookPanel(list), GamePanelKind::kSpellBook);
  game.Pass(200);
  game.Type("1");
  game.Pass(60);
  EXPECT_FALSE(OpenKind());
}

TEST_P(PanelsAtEachWidth, TheInventoryPutsAnItemDownAndTheShopSellsAPotion) {
  Row().items = {};
  // Slots 0 to 6 are worn, so 7 and 8 are the first two carried ones.
  Row().items[7] = {.item = 12, .present = true, .worldNumber = 1};
  Row().items[8] = {.item = 30, .present = true, .worldNumber = 2};
  Open(CreateHeroInventoryPanel(), GamePanelKind::kHeroInventory);
  Look("inventory");
  // The second carried item, out to the first slot of the ground.
  ClickAt(Point{468, 37} + Point{35, 35});
  game.Pass(1100);
  ClickAt(Point{393, 192} + Point{35, 35});
  game.Pass(1100);
  EXPECT_TRUE(Row().items[8].IsEmpty());
  Look("inventory_ground");
  game.Press(Key::kEscape);
  game.Pass(60);
  // Only the inventory must be gone; the check allows another panel in its place.
  EXPECT_NE(OpenKind(), GamePanelKind::kHeroInventory);
  EXPECT_EQ(Row().items[7].item, 12) << "the other stays with the hero";

  TheMapView().CloseMapViewPanel();
  Stock() = {.gold = 600, .metal = 600, .crystal = 600, .stone = 600};
  Row().healingPotions = 7;
  Open(CreateItemExchangePanel(*keep, *hero), GamePanelKind::kItemExchange);
  Look("shop");
  ClickAt({47 + 45, 68 + 45});  // The healing potion.
  EXPECT_EQ(Row().healingPotions, 8);
  EXPECT_EQ(Stock().gold, 100);
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_FALSE(OpenKind());
}

TEST_P(PanelsAtEachWidth, TheProductionListOrdersWhatItShows) {
  AddSideResources(GetLocalPlayer(), {.gold = 900, .metal = 900, .crystal = 900, .stone = 900});
  // Selected in code rather than by a click, so the command panel is refreshed before its slots
  // are used.
  TheObjectManager().AddToSelection(*keep);
  RefreshPanelForSelection(true);
  game.Pass(100);
  const Rect slots = FindCommandPanel()->Layout().slots;
  // Slots stand three to a row, 45 apart: slot 1 is column 1, row 0, so the click goes 65 right
  // and 20 down from the grid's corner.
  game.Click(
      Point{slots.x + (kProductionSlot % 3) * 45 + 20, slots.y + (kProductionSlot / 3) * 45 + 20});
  game.Pass(1100);  // The list looks at the stock again each second.
  ExpectOpenAndOnScreen(GamePanelKind::kProduction);
  game.MoveTo(At({95 + 50, 58 + 50}));
  game.Pass(60);
  Look("production");
  const BuildMenuList list = GetUnitTypeCommands(*keep);
  ASSERT_TRUE(list.entries[0]);
  // Read after the stock has been raised and before the click, so the difference is the price of
  // the first entry alone.
  const int gold = Stock().gold;
  ClickAt({95 + 50, 58 + 50});
  EXPECT_EQ(keep->record.production.code, list.entries[0]->code);
  EXPECT_EQ(Stock().gold, gold - list.entries[0]->cost.gold);
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_FALSE(OpenKind());
}

TEST_P(PanelsAtEachWidth, TheLevelsPointsGoToAnAttributeAndASkill) {
  HeroRecord& record = EditCurrentHero();
  record.level = 2;
  record.attributePoints = 1;
  record.skillPoints = 1;
  record.levelUpPending = true;
  record.skills[0] = {.type = BonusType::kCombat, .openingLevel = 1, .level = 1};
  // A copy, since the panel changes the very record that EditCurrentHero refers to.
  const HeroRecord before = record;
  Open(CreateHeroAttributePanel(), GamePanelKind::kLevelUp);
  // The rows are 37 apart, so the third attribute is hit at 172 + 74 + 16 = 262.
  ClickAt({69 + 32 + 16, 172 + 37 * 2 + 16});  // Intelligence.
  Look("attributes");
  ClickAt({161 + 90, 344 + 18});  // Accept, and the skills follow.
  EXPECT_EQ(GetCurrentHero().attributes[HeroAttribute::kIntelligence],
            before.attributes[HeroAttribute::kIntelligence] + 1);
  // Accepting the attributes leads to a second page of the same kind, which spends the skill
  // point; the pending mark is expected to be gone once that page is accepted too.
  ExpectOpenAndOnScreen(GamePanelKind::kLevelUp);
  ClickAt({75 + 32 + 16, 166 + 16});
  Look("skills");
  ClickAt({318 + 90, 366 + 18});
  EXPECT_EQ(GetCurrentHero().skills[0].level, 2);
  EXPECT_FALSE(GetCurrentHero().levelUpPending);
  EXPECT_FALSE(OpenKind());
}

TEST_P(PanelsAtEachWidth, ABagBesideTheHeroOpensInTheInventory) {
  constexpr Cell kBagTile{kHeroTile.x + 1, kHeroTile.y};
  Row().items = {};
  Row().items[7] = {.item = 12, .present = true, .worldNumber = 1};
  SendGameMessage(DropItemsMessage{.player = kNoPlayer, .cell = kBagTile});
  game.Pass(100);
  PlacedItemLogicObject* bag = ThePathGrid().GetPathCell(kBagTile).droppedItems;
  ASSERT_NE(bag, nullptr);
  // Noted before the move, because the bag may be gone once it is empty.
  const int item = bag->data.slots[0].item;
  Open(CreateHeroInventoryPanel(bag), GamePanelKind::kHeroInventory);
  Look("bag");
  ClickAt(Point{393, 192} + Point{35, 35});  // The bag's first slot...
  game.Pass(1100);
  ClickAt(Point{468, 37} + Point{35, 35});  // ...to the hero's second carried one.
  game.Pass(1100);
  game.Press(Key::kEscape);
  game.Pass(300);
  EXPECT_FALSE(OpenKind());
  EXPECT_EQ(Row().items[8].item, item);
  // Taking the last item may remove the bag or leave it with a count of 0; either will do.
  EXPECT_TRUE(ThePathGrid().GetPathCell(kBagTile).droppedItems == nullptr ||
              ThePathGrid().GetPathCell(kBagTile).droppedItems->data.count == 0);
}

TEST_P(PanelsAtEachWidth, TributeExchangeAndRepairPayAsChosen) {
  Stock().stone = 300;
  Open(CreateTributePanel(), GamePanelKind::kTributeOrOptions);
  ClickAt({99, 129 + 27 * 3 + 13});   // 300.
  ClickAt({172, 121 + 46 * 2 + 23});  // Stone.
  ClickAt({300, 107 + 35 + 17});      // The second side.
  Look("tribute");
  ClickAt({219, 353});  // Send.
  EXPECT_FALSE(OpenKind());
  // The 300 chosen were the whole stock, so nothing is left.
  EXPECT_EQ(Stock().stone, 0);

  Stock() = {.gold = 300, .metal = 100};
  Open(CreateSpellTargetPanel("Market", 50, false), GamePanelKind::kResourceExchange);
  ClickAt({180, 140});  // Gold given.
  ClickAt({290, 186});  // Metal received.
  ClickAt({80, 140});   // 50.
  Look("exchange");
  // The three clicks have just set the choices, so Enter trades without the wait that remembered
  // ones need.
  game.Press(Key::kEnter);
  game.Pass(60);
  EXPECT_EQ(Stock().gold, 250);
  // Only a gain is checked; at a rate of 50 the 50 gold bring 25.
  EXPECT_GT(Stock().metal, 100);
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_FALSE(OpenKind());

  AddSideResources(GetLocalPlayer(), {.gold = 900, .metal = 900, .crystal = 900, .stone = 900});
  AdjustBuildingHitPoints(*keep, -keep->GetMaxHitPoints() / 2);
  // Worked out after the damage and before the panel opens, so these are the terms for the state
  // the panel is given.
  const RepairTerms terms = ComputeRepairCosts(*keep);
  const int gold = Stock().gold;
  Open(CreateRepairPanel(*keep), GamePanelKind::kRepair);
  Look("repair");
  ClickAt({200, 130});  // The slow option.
  EXPECT_FALSE(OpenKind());
  EXPECT_TRUE(keep->repair.active);
  // The slow repair is paid in full at the click, while the work has only begun.
  EXPECT_EQ(Stock().gold, gold - terms[RepairOption::kSlow].cost.gold);
}

TEST_P(PanelsAtEachWidth, AQuestIsOfferedAndTakenOn) {
  QuestDefinition quest;
  quest.name = "Wolves at the Mill";
  quest.texts[QuestText::kOffer] =
      "The miller at Harrowmere wants three wolves gone from his fields before the harvest comes "
      "in, and he will pay in good silver for the pelts.";
  quest.terms.kind = QuestKind::kKillUnits;
  quest.terms.amount = 3;
  quest.terms.givesResources = true;
  quest.terms.resources = {.gold = 150};
  quest.setting = {.timeLimit = 300, .coolDown = 60, .code = "QWLF"};
  // The panel is opened in code, so the keep is first made a quest site with this quest on offer;
  // accepting then records the keep's id as the giver.
  keep->questSite.isSite = true;
  keep->quest = std::make_shared<QuestDefinition>(quest);
  SetQuestOfferState(*keep, QuestOfferState::kOffered);
  Open(CreateQuestPanel(QuestPanelMode::kOffer, quest, keep), GamePanelKind::kQuest);
  Look("quest_offer");
  ClickAt({156 + 90, 341 + 18});  // Accept.
  EXPECT_FALSE(OpenKind());
  EXPECT_TRUE(GetSideQuest(GetLocalPlayer()).active);
  EXPECT_EQ(GetSideQuest(GetLocalPlayer()).giver, keep->GetObjectId());
}

TEST_P(PanelsAtEachWidth, TheMenuOptionsAndConfirmationAnswerKeysAndClicks) {
  PressWithAlt(game, 'g');
  ExpectOpenAndOnScreen(GamePanelKind::kGameMenu);
  Look("game_menu");
  ClickAt({193, 173});  // Pause.
  EXPECT_FALSE(OpenKind());
  // The same row pauses and resumes, so the second click on it must undo the first.
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kPaused);
  PressWithAlt(game, 'g');
  ClickAt({193, 173});  // And on again.
  EXPECT_NE(GetGameSpeed(), GameSpeed::kPaused);

  PressWithAlt(game, 'o');
  ExpectOpenAndOnScreen(GamePanelKind::kTributeOrOptions);
  ClickAt({311 + 30, 92 + 8});  // The fastest scrolling.
  EXPECT_EQ(TheOptions().scrollRate, 5);
  Look("options");
  // The speed's banner from the resuming is still up, and stays beneath the panel.
  ASSERT_TRUE(TheGameViewOverlays().IsOverlayMessageShown());
  // The same pixels are taken with the banner and without it; were it drawn above the panel, the
  // two would differ.
  const std::vector<std::uint16_t> withBanner = PanelPixels();
  TheGameViewOverlays().ClearOverlayMessage();
  game.Pass(100);
  EXPECT_TRUE(PanelPixels() == withBanner) << "the banner shows over the panel";
  game.Press(Key::kEscape);
  game.Pass(60);
  // Esc in the options goes back to the menu rather than to the battle.
  ExpectOpenAndOnScreen(GamePanelKind::kGameMenu);

  ClickAt({193, 284});  // Leave the battle, which asks first.
  ExpectOpenAndOnScreen(GamePanelKind::kMessageBox);
  Look("confirmation");
  ClickAt({193, 239});  // No.
  EXPECT_FALSE(OpenKind());
  EXPECT_TRUE(IsBattleScreenOpen());

  Open(CreateLoadGamePanel(), GamePanelKind::kLoadGame);
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kPaused) << "the list pauses the battle";
  Look("load_game");
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_NE(OpenKind(), GamePanelKind::kLoadGame);
}

TEST_P(PanelsAtEachWidth, TheTutorialPageAndThePicturesCloseAsTheySay) {
  Open(CreateTutorialPanel("TUT1_WELCOME"), GamePanelKind::kTutorialText);
  Look("tutorial");
  ClickAt({79 + 15, 345 + 15});  // Close.
  EXPECT_FALSE(OpenKind());

  Open(CreatePicturePanel(kWaitingPicture, true, {330, 160}), GamePanelKind::kPicture);
  Look("waiting_picture");
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_EQ(OpenKind(), GamePanelKind::kPicture) << "locked";
  // Esc leaves a locked picture open, so it is taken down in code before the next one opens.
  TheMapView().CloseMapViewPanel();
  game.Pass(60);

  Open(CreateSpritePicturePanel(kVictoryPicture, false), GamePanelKind::kPicture);
  Look("victory");
  // A whole click on an end picture closes the battle, not just the panel.
  game.Click(OpenPanel()->Area().Centre());
  game.Pass(100);
  EXPECT_FALSE(IsBattleScreenOpen()) << "the battle is won";
}

TEST_P(PanelsAtEachWidth, ThePlayersAndTheBehaviourListsOpenAndClose) {
  {
    // The block ends the fake network before the behaviour list is tested.
    FakeNetwork network(kHostMachine);
    Open(CreateNetworkStatsPanel(), GamePanelKind::kNetworkPlayers);
    game.Pass(100);
    Look("network_players");
    game.Press(Key::kA);
    game.Pass(60);
    EXPECT_EQ(OpenKind(), GamePanelKind::kNetworkPlayers) << "keys are swallowed";
    game.Click(Point{GetParam() / 2, game.Shown().height / 3});
    game.Pass(60);
    EXPECT_FALSE(OpenKind());
  }

  TheObjectManager().AddToSelection(*hero);
  RefreshPanelForSelection(true);
  game.Pass(100);
  const Point pointer{GetParam() / 2, game.Shown().height / 3};
  game.MoveTo(pointer);
  ASSERT_TRUE(PressCommandSlotByIcon(CommandIcon::kBehaviour));
  game.Pass(60);
  ExpectOpenAndOnScreen(GamePanelKind::kAiProfileList);
  game.MoveTo(At({40, 14}));
  game.Pass(60);
  Look("behaviour_list");
  ClickAt({40, 14});
  EXPECT_FALSE(OpenKind());
}

// The empty first argument leaves out the prefix, so a test is told apart by its width, as in
// PanelsAtEachWidth.AQuestIsOfferedAndTakenOn/Width800.
INSTANTIATE_TEST_SUITE_P(, PanelsAtEachWidth, testing::Values(800, 1600),
                         [](const auto& info) { return "Width" + std::to_string(info.param); });

}  // namespace
}  // namespace kv
