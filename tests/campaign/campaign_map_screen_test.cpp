// The world map and what opens on it, played through the whole program.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_world.h"
#include "campaign/campaign_battle_start.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
#include "campaign/cut_scenes.h"
#include "campaign/location_menu.h"
#include "campaign/scenario_files.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/travel.h"
#include "core/game_mode.h"
#include "core/safe_point.h"
#include "core/text/format.h"
#include "core/text/language.h"
#include "display/interface/interface_system.h"
#include "frontend/game_setup.h"
#include "frontend/help.h"
#include "frontend/message_box.h"
#include "frontend/tip_of_the_day.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_record.h"
#include "heroes/screens/hero_screens.h"
#include "support/game_driver.h"
#include "support/test_archives.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Plays the world map in a running game, on a small campaign written for these tests. The fixture
// builds a folder of links to the built game, starts the program on it, writes the campaign
// archive and a hero, and enters the map; the archive has to be in place before the map is
// entered. The tests then click markers, menus and pages, or call the campaign's functions
// directly, and let game time pass. What happened is read from the program's shared state:
// TheCampaign, TheGameSetup, the map view and the open screens.
constexpr ScreenId kPlaceMenu{365};
constexpr ScreenId kAmbush{368};
constexpr ScreenId kBattlePage{366};
// The rows of the place menu share this one control number and are told apart by an index from 0,
// as in Caption.
constexpr ControlId kRow{404};
constexpr ControlRef kFight{kBattlePage, ControlId{367}};

// The text of one location. What is passed as inside goes in as it stands, so it has to be
// well-formed elements already; all the places get the same owner and enemy.
std::string Place(std::string_view code, std::string_view name, Point at, std::string_view inside) {
  return Format(
      "<Location code=\"%s\"><Name>%s</Name><Diplomacy owner=\"1\" enemy=\"5\"/>"
      "<Position x=\"%d\" y=\"%d\"/>%s</Location>",
      code, name, at.x, at.y, inside);
}

// One direction of a road. Campaign writes each road at both of its ends with the same days, and
// the words of the way become the row that the menu of the far place shows.
std::string Link(std::string_view code, int days, std::string_view way) {
  return Format("<Link code=\"%s\" traveltime=\"%d\">%s</Link>", code, days, way);
}

// The start with many things to do, a harbour a day's march east, a fort that stays shut, and
// an island where the same road always meets raiders.
std::vector<TestEntry> Campaign() {
  // The order here is the order of the menu's rows: ACT_TALK is row 0 and ACT_ASK row 2, which the
  // tests click by number.
  std::string actions =
      "<Action code=\"ACT_TALK\"/><Action code=\"ACT_FIGHT\"/>"
      "<Action code=\"ACT_ASK\"/><Action code=\"ACT_FORDS\"/>";
  std::vector<TestEntry> entries;
  // Eight more actions make twelve in all, two more than the menu's ten rows. After the first
  // four, rows 4 to 9 hold Rumour 0 to Rumour 5, and the last two find no room.
  for (int i = 0; i < 8; ++i) {
    actions += Format("<Action code=\"ACT_MORE%d\"/>", i);
    entries.push_back({Format("more%d.act", i),
                       Format("<Action code=\"ACT_MORE%d\" type=\"message\"><Name>Rumour %d</Name>"
                              "<Message>Nothing much.</Message></Action>",
                              i, i)});
  }
  // The tests depend on several of these values. The fort's condition asks for quest to be at
  // least 1, which only the second option of ACT_ASK grants. ACT_FIGHT costs 500, more than the
  // new hero owns, and ACT_FORDS costs 60. The raiders have a chance of 100 whatever the relation
  // to the place's owner, so the ambush never depends on luck.
  entries.insert(
      entries.end(),
      {{"start.loc",
        Place("LOC_SUNDEREDISLE", "Riven Shore", {420, 380},
              "<Links>" + Link("LOC_HARBOUR", 1, "the Salt Road") +
                  Link("LOC_FORT", 2, "the Cliff Path") + Link("LOC_ISLE", 3, "the Strait") +
                  "</Links><Actions>" + actions + "</Actions>")},
       {"harbour.loc",
        Place("LOC_HARBOUR", "Tarrow Quay", {640, 420},
              "<Links>" + Link("LOC_SUNDEREDISLE", 1, "the Salt Road") + "</Links>")},
       {"fort.loc", Place("LOC_FORT", "Grey Fort", {360, 560},
                          "<Links>" + Link("LOC_SUNDEREDISLE", 2, "the Cliff Path") +
                              "</Links><Conditions><Condition type=\"check\" action=\"ge\" "
                              "id=\"quest\" value=\"1\" global=\"1\"/></Conditions>")},
       {"isle.loc", Place("LOC_ISLE", "Isle of Gulls", {220, 300},
                          "<Links>" + Link("LOC_SUNDEREDISLE", 3, "the Strait") +
                              "</Links><Ambushes><Ambush code=\"AMB_RAIDERS\" type=\"enter\"/>"
                              "</Ambushes>")},
       {"talk.act",
        "<Action code=\"ACT_TALK\" type=\"message\"><Name>Talk to the fishers</Name>"
        "<Message>The boats have not come back for three days.</Message></Action>"},
       {"fight.act",
        "<Action code=\"ACT_FIGHT\" type=\"battle\"><Name>Hold the beach</Name>"
        "<Map code=\"MAP_RANDOM\"/><Cost data=\"500\"/>"
        "<Description>Raiders land at dusk. Keep them from the village.</Description>"
        "<Reward type=\"crowns\" data=\"300\">Spoils</Reward></Action>"},
       {"ask.act",
        "<Action code=\"ACT_ASK\" type=\"choice\"><Name>The elder's request</Name>"
        "<Message>Will you guard the well tonight?</Message>"
        "<Option choice=\"0\">Refuse</Option><Option choice=\"1\">Guard it</Option>"
        "<Reward choice=\"1\" type=\"variable\" name=\"quest\" data=\"1\"/></Action>"},
       {"raiders.amb",
        "<Ambush code=\"AMB_RAIDERS\"><Name>Raiders on the Strait</Name><Map code=\"MAP_RANDOM\"/>"
        "<Description>Three longships close in from the fog.</Description>"
        "<Chances ally=\"100\" friend=\"100\" neutral=\"100\" enemy=\"100\"/></Ambush>"},
       {"fords.act",
        "<Action code=\"ACT_FORDS\" type=\"battle\"><Name>Cross the fords</Name>"
        "<Map code=\"MAP_FORDS\"/><Cost data=\"60\"/></Action>"},
       {"fords.map",
        "<Map code=\"MAP_FORDS\"><Name file=\"Fords\"/><Battle level=\"3\"/>"
        "<Side id=\"1\" race=\"2\" ai=\"4\" resources=\"3\"/></Map>"},
       {"random.map",
        "<Map code=\"MAP_RANDOM\"><Name file=\"random\"/><RandomData size=\"64\" terrain=\"1\" "
        "resources=\"2\"/><Side id=\"0\" race=\"0\" team=\"1\"/>"
        "<Side id=\"1\" race=\"5\" ai=\"2\"/></Map>"},
       {"Global.var", "<Globals><Variable index=\"0\" id=\"quest\" value=\"0\"/></Globals>"}});
  return entries;
}

// The built installation with a campaign of the test's own beside its words.
fs::path InstallationWithCampaign() {
  const fs::path built = BuildFolder() / "game";
  // The process number keeps test programs that run side by side out of each other's folders;
  // anything left under the same name is removed before the folder is made.
  const fs::path made = fs::temp_directory_path() / Format("vorundale-campaign-%d", getpid());
  fs::remove_all(made);
  fs::create_directories(made);
  if (!fs::exists(built / "Scenario")) return made;  // Without content the game does not start.
  for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
    // The test's own campaign is fought on a scenario folder of its own.
    if (entry.path().filename() == "CampaignScenario") continue;
    // Everything but the words is linked whole. English becomes a real folder filled with links,
    // so a new file put into it does not land in the built game.
    if (entry.path().filename() != "English") {
      fs::create_symlink(entry.path(), made / entry.path().filename());
      continue;
    }
    fs::create_directories(made / "English");
    fs::create_directories(made / "CampaignScenario");
    // The name Fords is the one that the battle map MAP_FORDS gives as its file. Its content is a
    // scenario of the built game, linked under that name.
    fs::create_symlink(built / "Scenario" / "Twin Fords.SCN",
                       made / "CampaignScenario" / "Fords.scn");
    for (const fs::directory_entry& word : fs::directory_iterator(entry.path())) {
      fs::create_symlink(word.path(), made / "English" / word.path().filename());
    }
  }
  return made;
}

// Each test gets its own installation folder and its own started game, standing on the open map
// with the hero Maren at LOC_SUNDEREDISLE.
class CampaignMapScreenTest : public testing::Test {
 protected:
  CampaignMapScreenTest() : installation_(InstallationWithCampaign()), game_(installation_) {}
  // Removing the folder takes away the links themselves and does not follow them, so the built
  // game keeps its files.
  ~CampaignMapScreenTest() override { fs::remove_all(installation_); }

  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    // The tip and the help can lie over one another, so both are looked for several times.
    for (int i = 0; i < 4; ++i) {
      if (TheInterface().IsInterfaceScreenOpen(screen::kTipOfTheDay)) game_.Press(Key::kEscape);
      if (IsScreenHelpOpen()) game_.Click(ControlRef{screen::kScreenHelp, ControlId{661}});
    }
    // From here on the order matters: the archive, the journal and the current hero must all be
    // there when EnterCampaignMap opens the campaign.
    ScratchHome::Write(GetCampaignArchivePath(), MakeArchive(Campaign()));
    ScratchHome::Write(LanguageFile("journal.xml"), "<Journal></Journal>");
    SetCurrentHero(HeroRecord{.fileName = "Maren", .name = "Maren", .race = Race::kKnight});
    game_.MoveTo(Point{400, 300});  // Away from the edges, which scroll the map.
    EnterCampaignMap("Maren");
    // A new campaign opens with the installation's video, which any key skips.
    game_.Pass(100);
    if (!IsCampaignCutSceneIdle()) game_.Press(Key::kEscape);
    CloseHelp();
    ASSERT_TRUE(IsCampaignMapOpen());
  }

  // Time passes first, so that a help screen which is about to open is there to be closed.
  void CloseHelp() {
    game_.Pass(100);
    if (IsScreenHelpOpen()) game_.Click(ControlRef{screen::kScreenHelp, ControlId{661}});
  }

  // Clicks the marker of a place, as it stands on the screen now.
  void ClickPlace(std::string_view code) {
    // A location's position is the top left corner of its marker on the whole map. Taking off the
    // scroll gives the place on the screen, and 11 more each way lands inside the marker: the
    // start at 420, 380 under a scroll of 20, 80 is clicked at 411, 311.
    const int place = FindCampaignLocation(code);
    const Point scroll = GetCampaignMapView().scroll;
    game_.Click(Point{GetCampaignLocationX(place), GetCampaignLocationY(place)} - scroll +
                Point{11, 11});
  }

  static bool IsOpen(ScreenId screen) { return TheInterface().IsInterfaceScreenOpen(screen); }
  // The control is used as soon as it is looked up, so the place menu must be open and have that
  // row.
  static std::string Caption(int row) {
    return TheInterface().FindScreenControl({kPlaceMenu, kRow, row})->text;
  }

  // Pictures are written only when KV_CAMPAIGN_PNG names a folder. They are for looking at, and no
  // check depends on them.
  void Save(std::string_view name) {
    if (const char* folder = std::getenv("KV_CAMPAIGN_PNG")) {
      game_.SavePng(fs::path(folder) / Format("%s.png", name));
    }
  }

  // Declared before the game, because members are built in this order and the game is started on
  // this folder.
  fs::path installation_;
  GameDriver game_;
};

TEST_F(CampaignMapScreenTest, TheMapOpensCentredOnTheHero) {
  // The start at 420, 380 stands in the middle of the view when 400 and 300 are taken off.
  EXPECT_EQ(GetCampaignMapView().scroll, (Point{20, 80}));
  EXPECT_EQ(TheCampaign().current.code, "LOC_SUNDEREDISLE");
  game_.MoveTo(Point{400, 300});
  game_.Pass(200);
  Save("map");
  TheCampaign().options.scrollStep = 2;
  game_.Press(Key::kRight);
  // At this step one key press moves the map by 26. Twenty more would lead to 566, so the stop at
  // 400 shows that the map's edge holds.
  EXPECT_EQ(GetCampaignMapView().scroll.x, 46);
  for (int i = 0; i < 20; ++i) game_.Press(Key::kRight);
  EXPECT_EQ(GetCampaignMapView().scroll.x, 400);

  // The edges scroll too, but not while the hero is on the way.
  game_.MoveTo(Point{400, 599});
  game_.Pass(60);
  const int scrolled = GetCampaignMapView().scroll.y;
  EXPECT_GT(scrolled, 80);
  // The pointer still rests on the bottom edge, so with input off both the edge and the key have
  // to be ignored.
  SetCampaignMapInputEnabled(false);
  game_.Pass(200);
  game_.Press(Key::kUp);
  EXPECT_EQ(GetCampaignMapView().scroll.y, scrolled);
  SetCampaignMapInputEnabled(true);
}

// The columns of the band below a marker where its name is drawn: those that change when the name
// is taken away.
std::pair<int, int> NameColumns(GameDriver& game, std::size_t place) {
  // Changed in place: the name is taken out of the shared campaign for the second picture and put
  // back afterwards. The last drawing is still the one without it, so a caller who wants the name
  // on the screen has to redraw.
  CampaignLocation& location = TheCampaign().locations[place];
  const int top = location.y - GetCampaignMapView().scroll.y + kCampaignMarkerSize;
  TheInterface().RedrawInterfaceScreen(screen::kCampaignMap);
  const std::vector<std::uint16_t> named = game.Picture();
  const std::string name = std::exchange(location.name, "");
  TheInterface().RedrawInterfaceScreen(screen::kCampaignMap);
  const std::vector<std::uint16_t> bare = game.Picture();
  location.name = name;
  const int width = game.Shown().width;
  // With no differing pixel the result stays at the full width and -1, an empty range that a
  // caller recognises by its last column lying before its first.
  int first = width;
  int last = -1;
  for (int y = top; y < top + 20; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto at = static_cast<std::size_t>(y * width + x);
      if (named[at] == bare[at]) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  return {first, last};
}

// A place near the side of the view shows its whole name, moved inwards, not cut at the edge.
TEST_F(CampaignMapScreenTest, ANameBesideTheEdgeOfTheViewIsShownWhole) {
  const auto isle = static_cast<std::size_t>(FindCampaignLocation("LOC_ISLE"));
  // A place that is not revealed would show no name to measure.
  ASSERT_TRUE(TheCampaign().locations[isle].revealed);
  // In the opening view the isle's marker stands 200 pixels from the left, so this gives the width
  // of the name with room on both sides.
  const auto [first, last] = NameColumns(game_, isle);
  ASSERT_GT(last, first);
  TheCampaign().options.scrollStep = 2;
  // The marker ends up a few pixels from the left edge, where the centred name would begin off it.
  for (int i = 0; i < 7; ++i) game_.Press(Key::kRight);
  // Seven presses of 26 on top of the opening 20, which leaves the marker at 18 pixels from the
  // edge.
  ASSERT_EQ(GetCampaignMapView().scroll.x, 202);
  const auto [edgeFirst, edgeLast] = NameColumns(game_, isle);
  // NameColumns left the screen without the name, and the picture should show it.
  TheInterface().RedrawInterfaceScreen(screen::kCampaignMap);
  Save("name_at_the_edge");
  EXPECT_LT(edgeFirst, 5);
  // A name cut off at the edge would cover fewer columns than it did in the open.
  EXPECT_EQ(edgeLast - edgeFirst, last - first);
}

TEST_F(CampaignMapScreenTest, TheMenuOfABusyPlaceKeepsToItsTenRows) {
  ClickPlace("LOC_SUNDEREDISLE");
  ASSERT_TRUE(IsOpen(kPlaceMenu));
  game_.Pass(100);
  Save("menu");
  EXPECT_EQ(Caption(0), "Talk to the fishers");
  EXPECT_EQ(Caption(9), "Rumour 5");
  game_.Press(Key::kEscape);
  EXPECT_FALSE(IsOpen(kPlaceMenu));

  // Picking an action closes the menu before its message opens, unlike the Escape above, which
  // leaves nothing on the map.
  ClickPlace("LOC_SUNDEREDISLE");
  game_.Click(ControlRef{kPlaceMenu, kRow, 0});
  EXPECT_FALSE(IsOpen(kPlaceMenu));
  EXPECT_TRUE(IsMessageBoxOpen());
  game_.Pass(100);
  Save("message");
}

TEST_F(CampaignMapScreenTest, TheHeroArrivesOnlyWhenTheMarkerHas) {
  ClickPlace("LOC_HARBOUR");
  ASSERT_TRUE(IsOpen(kPlaceMenu));
  // The hero is elsewhere, so the menu of this place offers the road to it first.
  EXPECT_EQ(Caption(0), "the Salt Road");
  EXPECT_EQ(Caption(1), "Look around");
  game_.Click(ControlRef{kPlaceMenu, kRow, 0});
  // Part of the way only: the day is not yet counted, and input stays off so that nobody can start
  // a second journey.
  game_.Pass(400);
  EXPECT_EQ(TheCampaign().days, 0);
  EXPECT_FALSE(GetCampaignMapView().inputEnabled);
  game_.Pass(1000);
  ReachSafePoint();
  EXPECT_EQ(TheCampaign().current.code, "LOC_HARBOUR");
  EXPECT_EQ(TheCampaign().days, 1);
  EXPECT_TRUE(GetCampaignMapView().inputEnabled);
}

// With no distance to cover, the journey still has to finish, or the map would be left with its
// input off.
TEST_F(CampaignMapScreenTest, AJourneyToAPlaceAtTheSameSpotEndsAtOnce) {
  TheCampaign().locations[static_cast<std::size_t>(FindCampaignLocation("LOC_HARBOUR"))].x = 420;
  TheCampaign().locations[static_cast<std::size_t>(FindCampaignLocation("LOC_HARBOUR"))].y = 380;
  StartCampaignTravel(FindCampaignLocation("LOC_HARBOUR"), 0);
  game_.Pass(100);
  EXPECT_EQ(TheCampaign().current.code, "LOC_HARBOUR");
  EXPECT_TRUE(GetCampaignMapView().inputEnabled);
}

TEST_F(CampaignMapScreenTest, AnAmbushStopsTheJourneyHalfWay) {
  ClickPlace("LOC_ISLE");
  game_.Click(ControlRef{kPlaceMenu, kRow, 0});
  // Long enough for half the way but not for the arrival, so the hero still counts as being at the
  // start.
  game_.Pass(700);
  ASSERT_TRUE(IsOpen(kAmbush));
  EXPECT_EQ(TheCampaign().current.code, "LOC_SUNDEREDISLE");
  game_.Press(Key::kEscape);  // There is no way out.
  EXPECT_TRUE(IsOpen(kAmbush));
  Save("ambush");

  game_.Click(ControlRef{kAmbush, ControlId{405}});
  EXPECT_FALSE(IsCampaignMapOpen());
  EXPECT_EQ(GetGameMode(), GameMode::kCampaign);
  // The pending battle remembers both ends of the broken journey. The ambush belongs to the isle,
  // because it is listed there and is met on entering.
  const PendingCampaignBattle& pending = TheCampaign().pending;
  EXPECT_TRUE(pending.isAmbush);
  EXPECT_EQ(pending.ambush.code, "AMB_RAIDERS");
  EXPECT_EQ(pending.origin.code, "LOC_SUNDEREDISLE");
  EXPECT_EQ(pending.destination.code, "LOC_ISLE");
  EXPECT_EQ(pending.ambushLocation.code, "LOC_ISLE");
  const GameSetupState& setup = TheGameSetup();
  EXPECT_TRUE(setup.IsRandomMap());
  EXPECT_EQ(setup.playerCount, 2);
  // Side 1 of MAP_RANDOM, with race 5 and ai 2; side 0 is the player's.
  EXPECT_EQ(setup.slots[1].race, Race::kOrc);
  EXPECT_EQ(setup.slots[1].computerLevel, 2);
  EXPECT_EQ(setup.slots[0].kind, SetupSlotKind::kHuman);
  game_.Pass(3000);
  EXPECT_TRUE(IsBattleMode());
  game_.Pass(500);
  Save("ambush battle");
}

TEST_F(CampaignMapScreenTest, ABattleThatCostsMoreThanTheHeroHasCannotBeFought) {
  // The page opens all the same, and only its fight button is shut: the cost is 500 and the test
  // gives the hero no crowns.
  OpenCampaignBattleScreen(TheCampaign().current.index, "ACT_FIGHT");
  ASSERT_TRUE(IsOpen(kBattlePage));
  game_.Pass(100);
  Save("battle");
  EXPECT_EQ(TheInterface().FindScreenControl(kFight)->state, ControlState::kDisabled);
}

TEST_F(CampaignMapScreenTest, AFightPaysAndStartsTheScenarioOfTheBattleMap) {
  SetCampaignGold(100);
  OpenCampaignBattleScreen(TheCampaign().current.index, "ACT_FORDS");
  ASSERT_EQ(TheInterface().FindScreenControl(kFight)->state, ControlState::kNormal);
  game_.Click(kFight);
  // The 60 that ACT_FORDS costs are taken when the fight is chosen, from the 100 given above.
  EXPECT_EQ(GetCampaignGold(), 40);
  EXPECT_EQ(TheCampaign().pending.action.code, "ACT_FORDS");
  EXPECT_FALSE(TheCampaign().pending.isAmbush);
  // The setup is put together from two sources. The first slot takes its name and race from the
  // hero, the second takes race 2, ai 4 and resources 3 from the side in fords.map, and the
  // building level 3 comes from that map's battle level.
  const GameSetupState& setup = TheGameSetup();
  EXPECT_EQ(setup.scenarioName, "Fords");
  ASSERT_GE(setup.playerCount, 2);
  EXPECT_EQ(setup.slots[0].kind, SetupSlotKind::kHuman);
  EXPECT_EQ(setup.slots[0].race, Race::kKnight);
  EXPECT_EQ(setup.slots[0].playerName.View(), "Maren");
  EXPECT_EQ(setup.slots[1].kind, SetupSlotKind::kComputer);
  EXPECT_EQ(setup.slots[1].race, Race::kUndead);
  EXPECT_EQ(setup.slots[1].computerLevel, 4);
  EXPECT_EQ(setup.slots[1].resourceLevel, 3);
  EXPECT_EQ(setup.options.buildLevel, 3);
  game_.Pass(3000);
  EXPECT_TRUE(IsBattleMode());
}

TEST_F(CampaignMapScreenTest, ABattleWhoseScenarioIsMissingTakesNothing) {
  SetCampaignGold(100);
  // No scenario of this name is in the campaign's folder. The crowns must stay untouched and the
  // map open, so the scenario has to be found before anything is paid.
  TheCampaign().battleMaps[static_cast<std::size_t>(FindCampaignBattleMap("MAP_FORDS"))].file =
      "Lost";
  OpenCampaignBattleScreen(TheCampaign().current.index, "ACT_FORDS");
  game_.Click(kFight);
  EXPECT_EQ(GetCampaignGold(), 100);
  EXPECT_TRUE(IsCampaignMapOpen());
  EXPECT_NE(GetGameMode(), GameMode::kCampaign);
}

TEST_F(CampaignMapScreenTest, ACampaignWithoutItsStartLeadsBackToTheMenu) {
  // SetUp has already opened the whole campaign, so that one is left before the archive is
  // replaced. Another hero then begins on the archive without its start.
  LeaveCampaignMap();
  std::vector<TestEntry> entries = Campaign();
  std::erase_if(entries, [](const TestEntry& entry) { return entry.name == "start.loc"; });
  ScratchHome::Write(GetCampaignArchivePath(), MakeArchive(entries));
  SetCurrentHero(HeroRecord{.fileName = "Nell", .name = "Nell", .race = Race::kDwarf});
  EnterCampaignMap("Nell");
  EXPECT_FALSE(IsCampaignMapOpen());
  EXPECT_FALSE(IsOpen(screen::kCampaignMap));
  EXPECT_TRUE(IsMessageBoxOpen());
  game_.Pass(100);
  Save("no start");
}

TEST_F(CampaignMapScreenTest, AChoiceIsSavedAndOpensTheWayItPromised) {
  ClickPlace("LOC_SUNDEREDISLE");
  // Row 2 is ACT_ASK, the third action in the list of the start.
  game_.Click(ControlRef{kPlaceMenu, kRow, 2});
  ASSERT_TRUE(IsMessageBoxOpen());
  game_.Click(ControlRef{screen::kMessageBox, ControlId{641}});  // Refuse.
  // Only the option with choice 1 carries the reward, so a refusal leaves quest at 0.
  EXPECT_EQ(TheCampaign().globals[0].value, 0);
  // The first option counts as a defeat, and a new hero is offered an easier road.
  ASSERT_TRUE(IsOpen(ScreenId{382}));
  game_.Click(ControlRef{ScreenId{382}, ControlId{310}});
  ClickPlace("LOC_SUNDEREDISLE");
  game_.Click(ControlRef{kPlaceMenu, kRow, 2});
  ASSERT_TRUE(IsMessageBoxOpen());
  game_.Click(ControlRef{screen::kMessageBox, ControlId{642}});  // Guard the well.
  // The campaign as it was saved, read again.
  ClearCampaignState();
  // The state in memory has just been cleared, so the checks below can only be met by what the
  // second answer saved. With quest at 1 the fort's condition holds, and the place is revealed.
  ASSERT_TRUE(OpenCampaign(false));
  EXPECT_EQ(TheCampaign().days, 2);
  EXPECT_EQ(TheCampaign().globals[0].value, 1);
  EXPECT_TRUE(IsCampaignLocationRevealed(FindCampaignLocation("LOC_FORT")));
}

// Beginning the campaign again takes the hero, the map and its marker back to the start.
TEST_F(CampaignMapScreenTest, ARestartedCampaignShowsTheHeroAtTheStart) {
  const ControlRef marker{screen::kHeroMarker, ControlId{5101}};
  // Looks the control up anew at each call, since the marker moves between the calls.
  const auto markerAt = [&] { return TheInterface().FindScreenControl(marker)->Area().TopLeft(); };
  const Point start = markerAt();
  const int harbour = FindCampaignLocation("LOC_HARBOUR");
  // Puts the hero at the harbour without a journey, and moves the marker by a call of its own.
  SetCampaignCurrentLocation(harbour, false);
  MoveHeroMarker();
  // Without this the comparison after the restart would also pass for a marker that never moves.
  ASSERT_NE(markerAt(), start);

  const ScreenId options{363};
  OpenCampaignOptionsScreen();
  game_.Click(ControlRef{options, ControlId{403}});
  ASSERT_TRUE(IsMessageBoxOpen());
  game_.Click(ControlRef{screen::kMessageBox, ControlId{642}});  // "Yes".
  EXPECT_EQ(TheCampaign().current.code, "LOC_SUNDEREDISLE");
  EXPECT_EQ(GetCampaignMapView().scroll, (Point{20, 80}));
  EXPECT_EQ(markerAt(), start);
  EXPECT_TRUE(TheInterface().IsInterfaceScreenOpen(options));
}

TEST_F(CampaignMapScreenTest, TheHeroInformationOverTheMapKeepsItsLockWithThePlayedHero) {
  const ControlRef statusLine{screen::kCampaignMap, ControlId{12091}};
  const auto status = [&] { return TheInterface().FindScreenControl(statusLine)->text; };
  const std::string usual = status();
  ASSERT_FALSE(usual.empty());
  ASSERT_TRUE(SaveCurrentHero());
  OpenHeroInfoScreen(GetCurrentHero());  // As the campaign menu opens it.
  ASSERT_TRUE(IsOpen(screen::kHeroInfo));
  EXPECT_EQ(status(), "") << "the map's words would stand under the pages";
  // Turns the lock on. The next line reads it from the current hero, which shows that the page
  // changed the hero being played and not just a copy.
  game_.Click(ControlRef{screen::kHeroInfo, ControlId{429}});
  EXPECT_TRUE(GetCurrentHero().experienceLocked);
  game_.Click(ControlRef{screen::kHeroInfo, ControlId{311}});
  EXPECT_FALSE(IsOpen(screen::kHeroInfo));
  EXPECT_EQ(status(), usual);

  // The campaign's screens save the current hero as they close.
  ASSERT_TRUE(SaveCurrentHero());
  // Read back from storage, so the lock must have outlived the closing of the page and the save
  // after it.
  const std::vector<HeroRecord> stored = LoadHeroRoster();
  const auto maren = std::ranges::find_if(
      stored, [](const HeroRecord& hero) { return hero.name.View() == "Maren"; });
  ASSERT_NE(maren, stored.end());
  EXPECT_TRUE(maren->experienceLocked);
}

// The map's line of advice speaks of the map: while a shop stands over it, a purchase (which shows
// the new crowns) leaves the line empty, and closing the shop brings the advice back.
TEST_F(CampaignMapScreenTest, TheMapsAdviceWaitsUnderAShopUntilItCloses) {
  const ControlRef statusLine{screen::kCampaignMap, ControlId{12091}};
  const auto status = [&] { return TheInterface().FindScreenControl(statusLine)->text; };
  const std::string usual = status();
  ASSERT_FALSE(usual.empty());
  SetCampaignGold(5000);
  // Built here instead of coming from the archive, and handed straight to the shop. Both offers
  // have a chance of 100, so the stock does not hang on luck, and the 5000 crowns cover the first
  // of them.
  CampaignAction stall{.code = "ACT_STALL",
                       .type = CampaignActionType::kMerchant,
                       .name = "The Tallow Stall",
                       .sellPrice = 40,
                       .itemsPrice = 100};
  stall.offers = {{.index = 1, .chance = 100}, {.index = 2, .chance = 100}};
  OpenShopScreen(stall);
  ASSERT_TRUE(IsOpen(ScreenId{371}));
  EXPECT_EQ(status(), "");
  game_.Click(ControlRef{ScreenId{371}, ControlId{415}, 0});
  ASSERT_LT(GetCampaignGold(), 5000) << "the purchase went through";
  EXPECT_EQ(status(), "");
  // Time passes so that a late refresh of the map's line would be caught too.
  game_.Pass(500);
  Save("shop_bought");
  EXPECT_EQ(status(), "");
  // Selling it back, on the sale page over the shop.
  const int afterPurchase = GetCampaignGold();
  game_.Click(ControlRef{ScreenId{371}, ControlId{417}});
  ASSERT_TRUE(IsOpen(ScreenId{372}));
  // Selling asks first, so the crowns change only after the message box is answered.
  game_.Click(ControlRef{ScreenId{372}, ControlId{414}});
  ASSERT_TRUE(IsMessageBoxOpen());
  game_.Click(ControlRef{screen::kMessageBox, ControlId{642}});
  ASSERT_GT(GetCampaignGold(), afterPurchase) << "the sale went through";
  EXPECT_EQ(status(), "");
  // The line has to stay empty through both pages. Only when the shop itself closes does the map
  // lie open again and its advice return.
  game_.Click(ControlRef{ScreenId{372}, ControlId{417}});  // Back to the shop.
  game_.Click(ControlRef{ScreenId{371}, ControlId{374}});
  EXPECT_FALSE(IsOpen(ScreenId{371}));
  EXPECT_EQ(status(), usual);
}

}  // namespace
}  // namespace kv
