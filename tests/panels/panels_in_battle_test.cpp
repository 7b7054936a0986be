// The panels over a battle, played with pointer and keys on the installed map.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ai/unit_ai_profile_store.h"
#include "battle/battle_display.h"
#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/input/game_command.h"
#include "battle/input/pointer_mode.h"
#include "battle/input/selection_keys.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/help_level.h"
#include "battle/panel/power_up_sheets.h"
#include "battle/pause.h"
#include "battleview/map_view.h"
#include "core/colour_packing.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "core/text/language.h"
#include "core/tiles.h"
#include "data/codes.h"
#include "data/fresh_records.h"
#include "data/race.h"
#include "data/research/research.h"
#include "data/research/research_costs.h"
#include "data/sides/side_resources.h"
#include "data/texts/help_texts.h"
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "display/pixel_format.h"
#include "frontend/main_menu.h"
#include "net/creation.h"
#include "net/dispatch.h"
#include "net/message_id.h"
#include "panels/game_panel.h"
#include "panels/menu_panels.h"
#include "panels/panels_over_battle.h"
#include "panels/picture_panel.h"
#include "panels/selection_panels.h"
#include "platform/platform.h"
#include "scenario/side_slot.h"
#include "scenario/victory.h"
#include "sprites/objects/map_object.h"
#include "support/fake_peer.h"
#include "support/game_driver.h"
#include "support/test_display.h"
#include "world/buildings/building.h"
#include "world/buildings/building_footprint.h"
#include "world/objects/object_manager.h"
#include "world/objects/world_counters.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr FourCc kFirstKeep = "BKK0"_cc;
constexpr FourCc kPeasant = "AHBX"_cc;
constexpr int kProductionSlot = 1;  // Of a building's commands.

// Each test gets its own game and a fresh battle with a keep for each side. The helpers select the
// local keep and open its production list through the command panel, as a player would, and the
// tests then click at points measured from the open panel's corner.
class PanelsInBattle : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    game.Press(Key::kEscape);  // The tip of the day.
    StartBattle();
  }

  // A fatal assertion inside the called function returns only from that function; the wrapper
  // turns it into a failure here. A test that calls this again has to check for itself that the
  // battle is open.
  void StartBattle() { ASSERT_NO_FATAL_FAILURE(StartBattleWithAKeepEach(game)); }

  void TearDown() override {
    // Tests that leave the battle may already have taken the world down.
    if (HasObjectManager()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  // Gives the first keep found for the local side, or null when it has none. With two keeps, a
  // test cannot choose by this which one it gets.
  BuildingLogicObject* LocalKeep() {
    for (BuildingLogicObject& building : BuildingsOf(GetLocalPlayer())) {
      if (IsKeep(building.GetObjectCode())) return &building;
    }
    return nullptr;
  }

  // Selects in code instead of by a click, which leaves the command panel to be refreshed here;
  // time then passes before any slot is read or pressed.
  void Select(LogicObjectBase& object) {
    TheObjectManager().AddToSelection(object);
    RefreshPanelForSelection(true);
    game.Pass(100);
  }

  // The centre of a command slot on the screen.
  static Point SlotCentre(int slot) {
    const PanelLayout& layout = FindCommandPanel()->Layout();
    const Rect grid = layout.slots;
    // The grid is three wide with a step of 45: slot 4 is column 1, row 1, so its centre is 65
    // right and 65 down from the grid's corner.
    return {grid.x + (slot % 3) * 45 + 20, grid.y + (slot / 3) * 45 + 20};
  }

  // Selects the keep and opens its list with a click on its production command.
  BuildingLogicObject* OpenKeepList() {
    // Null means that there was no keep or that the click did not open a production list, so
    // callers assert on the result before using it or the panel.
    BuildingLogicObject* keep = LocalKeep();
    if (keep == nullptr) return nullptr;
    Select(*keep);
    game.Click(SlotCentre(kProductionSlot));
    game.Pass(60);
    return OpenKind() == GamePanelKind::kProduction ? keep : nullptr;
  }

  void ClickInPanel(Point relative) { ClickInOpenPanel(game, relative); }

  GameDriver game;
};

TEST_F(PanelsInBattle, AKeepsListOpensByItsButtonAndAClickQueuesAndPaysForAUnit) {
  BuildingLogicObject* keep = OpenKeepList();
  ASSERT_NE(keep, nullptr);

  AddSideResources(GetLocalPlayer(), {.gold = 500, .metal = 500, .crystal = 500, .stone = 500});
  game.Pass(1100);  // The list looks at the stock again each second.
  const BuildMenuList list = GetUnitTypeCommands(*keep);
  ASSERT_TRUE(list.entries[0]);
  ASSERT_EQ(list.entries[0]->kind, BuildEntryKind::kUnit);
  // Copied before the click, as the stock itself changes; the check that it covers the cost rules
  // out a refusal for want of resources.
  const ResourceAmounts before = GetSideSlot(GetLocalPlayer()).stock;
  ASSERT_TRUE(before.Covers(list.entries[0]->cost));
  // The first cell, at 95, 58 in the panel.
  ClickInPanel({95 + 50, 58 + 50});
  const ResourceAmounts after = GetSideSlot(GetLocalPlayer()).stock;
  EXPECT_EQ(after.gold, before.gold - list.entries[0]->cost.gold);
  EXPECT_EQ(after.metal, before.metal - list.entries[0]->cost.metal);
  // An idle keep starts on the order at once, so its code is in production and not in the queue.
  EXPECT_EQ(keep->record.production.code, list.entries[0]->code);
  EXPECT_EQ(OpenKind(), GamePanelKind::kProduction) << "it stays open for the next order";

  // Leaving the panel after a click closes it; the panel is freed at the safe point.
  game.MoveTo(Point{2, 2});
  game.Pass(60);
  EXPECT_FALSE(OpenKind());
}

TEST_F(PanelsInBattle, ShiftWithAClickQueuesFiveOfAUnit) {
  AddSideResources(GetLocalPlayer(), {.gold = 2000, .metal = 2000, .crystal = 2000, .stone = 2000});
  BuildingLogicObject* keep = OpenKeepList();
  ASSERT_NE(keep, nullptr);
  game.Pass(1100);
  // The pointer is placed first, so that the press falls within the time Shift is held, and the
  // key is let go only after the click is complete.
  game.MoveTo(InOpenPanel({95 + 50, 58 + 50}));
  game.Send({.kind = WindowEvent::Kind::kKeyDown, .key = Key::kShift});
  game.Hold();
  game.Release();
  game.Send({.kind = WindowEvent::Kind::kKeyUp, .key = Key::kShift});
  game.Pass(60);
  EXPECT_TRUE(static_cast<bool>(keep->record.production.code));
  EXPECT_EQ(keep->productionQueue.Count(), 4) << "one made at once, four waiting";
}

TEST_F(PanelsInBattle, AHotkeyOrdersWithoutAClick) {
  AddSideResources(GetLocalPlayer(), {.gold = 500, .metal = 500, .crystal = 500, .stone = 500});
  BuildingLogicObject* keep = OpenKeepList();
  ASSERT_NE(keep, nullptr);
  game.Pass(1100);
  // The lookup can give no value or the character 0, and neither can be typed, so both are ruled
  // out first.
  const std::optional<char> hotkey = GetHelpHotkey(kPeasant);
  ASSERT_TRUE(hotkey && *hotkey != 0);
  game.Type(std::string(1, *hotkey));
  game.Pass(60);
  EXPECT_EQ(keep->record.production.code, kPeasant);
  EXPECT_EQ(OpenKind(), GamePanelKind::kProduction);
}

// A side raises one titan in a battle: once it has, the titan's hotkey neither starts nor pays
// for another, which the building would only throw away when it was done.
TEST_F(PanelsInBattle, AHotkeyOrdersNoSecondTitan) {
  constexpr FourCc kCathedral = "BPCA"_cc;
  constexpr FourCc kTitan = "ATHX"_cc;
  RequestCreateBuilding(kCathedral, TileToWorldPixelCentre({18, 24}), {.owner = GetLocalPlayer()});
  RequestCreateBuilding("BKK4"_cc, TileToWorldPixelCentre({24, 36}), {.owner = GetLocalPlayer()});
  ProcessCreationQueues();
  game.Pass(100);
  AddSideResources(GetLocalPlayer(), {.gold = 5000, .metal = 5000, .crystal = 5000, .stone = 5000});
  BuildingLogicObject* cathedral = nullptr;
  for (BuildingLogicObject& building : BuildingsOf(GetLocalPlayer())) {
    if (building.GetObjectCode() == kCathedral) cathedral = &building;
  }
  ASSERT_NE(cathedral, nullptr);
  const std::optional<char> hotkey = GetHelpHotkey(kTitan);
  ASSERT_TRUE(hotkey && *hotkey != 0);
  // Opens a new list on each call, waits until it has looked at the stock, and then types the
  // hotkey without touching the pointer. The entries are asked for at the call, so they follow the
  // titan mark as it stands then.
  const auto orderByKey = [&] {
    Select(*cathedral);
    TheMapView().OpenMapViewPanel(
        CreateProductionPanel(GetUnitTypeCommands(*cathedral), ProductionPanelMode::kProduce));
    game.Pass(1100);
    game.Type(std::string(1, *hotkey));
    game.Pass(60);
  };

  // The mark is set by hand in place of raising a titan.
  SetSideHasTClass(GetLocalPlayer(), true);
  const ResourceAmounts before = GetSideSlot(GetLocalPlayer()).stock;
  orderByKey();
  // An order refused too late would show in the gold even with nothing in production, so both are
  // checked.
  EXPECT_FALSE(cathedral->record.production.code);
  EXPECT_EQ(GetSideSlot(GetLocalPlayer()).stock.gold, before.gold);

  // Without a titan yet, the same key orders one.
  TheMapView().CloseMapViewPanel();
  SetSideHasTClass(GetLocalPlayer(), false);
  orderByKey();
  EXPECT_EQ(cathedral->record.production.code, kTitan);
}

TEST_F(PanelsInBattle, InBuildModeAChoiceStartsThePlacementAndCloses) {
  UnitLogicObject* peasant = AddPeasant(game, {16, 30}, 100);
  ASSERT_NE(peasant, nullptr);
  Select(*peasant);
  // The builder's first page, as its build command fills it.
  BuildMenuList list{.builder = peasant->GetObjectId()};
  // The list is made by hand with one entry, which lands in the first cell and is the one clicked
  // below.
  list.entries[0] = BuildListEntry{.kind = BuildEntryKind::kConstruction, .code = kFirstKeep};
  TheMapView().OpenMapViewPanel(CreateProductionPanel(list, ProductionPanelMode::kBuild));
  ASSERT_EQ(OpenKind(), GamePanelKind::kProduction);
  AddSideResources(GetLocalPlayer(), {.gold = 2000, .metal = 2000, .crystal = 2000, .stone = 2000});
  game.Pass(1100);
  ClickInPanel({95 + 50, 58 + 50});
  // The choice itself builds nothing: it sets the pointer to placing and the command panel to
  // waiting for a place on the map.
  EXPECT_EQ(GetPointerMode(), PointerMode::kPlaceBuilding);
  EXPECT_FALSE(OpenKind());
  EXPECT_EQ(FindCommandPanel()->GetMode(), PanelMode::kAwaitingTarget) << "only the cancel";
}

// A placement queued with Shift shows the builder's buttons again; pressing one ends the placement
// with its ghost.
TEST_F(PanelsInBattle, AButtonPressedWhilePlacingEndsThePlacementGhostAndAll) {
  UnitLogicObject* peasant = AddPeasant(game, {16, 30}, 100);
  ASSERT_NE(peasant, nullptr);
  Select(*peasant);
  SetPendingCommandMode(PointerMode::kPlaceBuilding, kFirstKeep);
  SetCommandPanelValue(PanelMode::kUnit);
  game.Pass(60);
  ASSERT_TRUE(TheMapView().IsPlacementCursorActive());
  // Slot 0 must hold Stop, since that is the button pressed below.
  ASSERT_EQ(FindCommandPanel()->Slots()[0].icon, CommandIcon::kStop);

  game.MoveTo(SlotCentre(0));
  game.Hold();
  game.Pass(60);
  // The checks come between press and release: the press alone has to end the placement.
  EXPECT_EQ(GetPointerMode(), PointerMode::kNormal);
  EXPECT_FALSE(TheMapView().IsPlacementCursorActive());
  game.Release();
  game.MoveTo(Point{300, 200});

  // Esc cancels a placement that waits for the map, ghost and all.
  SetPendingCommandMode(PointerMode::kPlaceBuilding, kFirstKeep);
  SetCommandPanelValue(PanelMode::kAwaitingTarget);
  game.Pass(60);
  ASSERT_TRUE(TheMapView().IsPlacementCursorActive());
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_EQ(GetPointerMode(), PointerMode::kNormal);
  EXPECT_FALSE(TheMapView().IsPlacementCursorActive());
}

// The help box over the map follows the help level, which a key changes for the battle alone.
TEST_F(PanelsInBattle, TheHelpBoxOverTheMapFollowsTheHelpLevel) {
  const BuildingLogicObject* keep = LocalKeep();
  ASSERT_NE(keep, nullptr);
  const Cell cell = keep->GetObjectCell();
  // Ten tiles of margin put the keep inside the view, away from its left and top edges.
  TheMapView().SetViewOrigin({cell.x - 10, cell.y - 10});
  game.Pass(100);
  // From map pixels to screen pixels: take off where the view starts on the map, then add where
  // the view starts on the screen.
  const Point on = keep->GetDisplayObject().bounds.Centre() - TheMapView().GetViewOriginPixels() +
                   TheMapView().GetViewRect().TopLeft();
  ASSERT_TRUE(TheMapView().GetViewRect().Contains(on));
  const int keepKind = static_cast<int>(keep->GetObjectCode().Value());
  // The option is global and the test changes it twice, so the value found here is kept and
  // written back at the end.
  const std::int16_t option = TheOptions().helpLevel;

  TheOptions().helpLevel = 2;
  SetHelpLevel(HelpLevel::kBrief);
  game.MoveTo(on);
  game.Pass(60);
  // A notice may be up for something else; only the keep's own box is ruled out here.
  EXPECT_NE(TheMapView().GetEventNoticeKind(), keepKind);

  TheOptions().helpLevel = 0;
  SetHelpLevel(HelpLevel::kFull);
  // One pixel further is still over the keep and gives the map a new pointer move under the
  // changed level.
  game.MoveTo(Point{on.x + 1, on.y});
  game.Pass(60);
  EXPECT_TRUE(TheMapView().IsEventNoticeShown());
  EXPECT_EQ(TheMapView().GetEventNoticeKind(), keepKind);
  TheOptions().helpLevel = option;
  SetHelpLevel(static_cast<HelpLevel>(option));
}

TEST_F(PanelsInBattle, TheListClosesOnEscAndOnItsCloseButtonButNotOnAReleaseElsewhere) {
  BuildingLogicObject* keep = OpenKeepList();
  ASSERT_NE(keep, nullptr);
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_FALSE(OpenKind());

  ASSERT_NE(OpenKeepList(), nullptr);
  game.MoveTo(InOpenPanel({300, 400}));
  game.Hold();
  game.MoveTo(InOpenPanel({200, 420}));
  game.Release();
  game.Pass(60);
  EXPECT_EQ(OpenKind(), GamePanelKind::kProduction) << "released off the button";
  ClickInPanel({300, 400});
  EXPECT_FALSE(OpenKind());
}

// A battle of one's own waits while its window is in the background, and goes on at its speed.
TEST_F(PanelsInBattle, LeavingTheWindowPausesTheBattleAndComingBackResumesIt) {
  const GameSpeed speed = GetGameSpeed();
  // The test starts from a running battle; a paused one would make the next check pass by itself.
  ASSERT_NE(speed, GameSpeed::kPaused);
  game.Send({WindowEvent::Kind::kDeactivated});
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kPaused);
  const std::int32_t clock = GetGameClock();
  game.Pass(1000);
  EXPECT_EQ(GetGameClock(), clock);

  game.Send({WindowEvent::Kind::kActivated});
  EXPECT_EQ(GetGameSpeed(), speed);
  game.Pass(500);
  // Only the time since coming back counts.
  EXPECT_GT(GetGameClock(), clock);
  // The bound lies between the 500 passed since the return and the 1500 passed in all, so time
  // caught up from the absence would show.
  EXPECT_LT(GetGameClock() - clock, 1000);
}

TEST_F(PanelsInBattle, TheMenuOpensByKeyAndByItsButtonAndLeavesTheBattle) {
  PressWithAlt(game, 'g');
  ASSERT_EQ(OpenKind(), GamePanelKind::kGameMenu);
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_FALSE(OpenKind());

  const PanelLayout& layout = FindCommandPanel()->Layout();
  game.Click(layout.menuButton.Centre());
  game.Pass(60);
  ASSERT_EQ(OpenKind(), GamePanelKind::kGameMenu);

  // Pause, and from the reopened menu resume.
  ClickInPanel({193, 173});
  EXPECT_FALSE(OpenKind());
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kPaused);
  PressWithAlt(game, 'g');
  ClickInPanel({193, 173});
  EXPECT_NE(GetGameSpeed(), GameSpeed::kPaused);

  // Resign, and the box asks first: No keeps the battle, Yes ends it.
  PressWithAlt(game, 'g');
  ClickInPanel({193, 284});
  ASSERT_EQ(OpenKind(), GamePanelKind::kMessageBox);
  ClickInPanel({193, 239});
  EXPECT_FALSE(OpenKind());
  PressWithAlt(game, 'g');
  ClickInPanel({193, 284});
  ASSERT_EQ(OpenKind(), GamePanelKind::kMessageBox);
  // Pressed on No and released on Yes does nothing.
  game.MoveTo(InOpenPanel({193, 239}));
  game.Hold();
  game.MoveTo(InOpenPanel({400, 239}));
  game.Release();
  game.Pass(60);
  EXPECT_EQ(OpenKind(), GamePanelKind::kMessageBox);
  ClickInPanel({400, 239});
  // The game is given a second to leave the battle before the screen is checked.
  game.Pass(1000);
  EXPECT_FALSE(IsBattleScreenOpen()) << "the battle is over";
}

// With resignation on, a player who leaves gives up the side for every machine; a battle decided
// while the box asks, a victory say, leaves nothing to give up.
class LeavingABattle : public PanelsInBattle {
 protected:
  // Static, without an object to write to, so the count it raises is static as well.
  static void RememberResignation(MessageId id, ByteSpan, PeerId) {
    if (id == MessageId::kResign) ++resignations;
  }

  // Leaves through the menu's resign row and the box's Yes, and gives the number of resignation
  // messages handled on the way. With the flag set, the battle is decided between the question and
  // the answer.
  int LeaveByTheMenu(bool decidedWhileAsking) {
    TheAdvancedOptions().resignationKillsSide = true;
    // The count is shared by the tests of this class and would otherwise carry over.
    resignations = 0;
    WatchHandledMessages(RememberResignation);
    PressWithAlt(game, 'g');
    ClickInPanel({193, 284});
    EXPECT_EQ(OpenKind(), GamePanelKind::kMessageBox);
    if (decidedWhileAsking) SetBattleDecided(true);
    ClickInPanel({400, 239});
    game.Pass(1000);
    // The watcher and the option are global, so both are taken back, but only after the messages
    // have had their second to arrive.
    WatchHandledMessages(nullptr);
    TheAdvancedOptions().resignationKillsSide = false;
    return resignations;
  }

  static inline int resignations = 0;
};

TEST_F(LeavingABattle, GivesUpTheSide) {
  EXPECT_EQ(LeaveByTheMenu(false), 1);
  EXPECT_FALSE(IsBattleScreenOpen());
}

TEST_F(LeavingABattle, AfterTheBattleIsDecidedGivesUpNothing) {
  EXPECT_EQ(LeaveByTheMenu(true), 0);
}

TEST_F(PanelsInBattle, TheMenuOffersItsItemsByTheKindOfGame) {
  struct Case {
    GameMode mode;
    int row;  // Its label's y in the menu.
    bool offered;
  };
  // Each constant is the top of a label; the pointer goes 6 lower, so Save is tried at y 136.
  constexpr int kSave = 130;
  constexpr int kPause = 167;
  constexpr int kGoal = 241;
  constexpr int kQuit = 315;
  // Skirmish offers Save and Pause; multiplayer offers neither of them but still the goal; the
  // tutorial offers only Quit of the three rows tried.
  const std::array cases{
      Case{GameMode::kSkirmish, kSave, true},     Case{GameMode::kSkirmish, kPause, true},
      Case{GameMode::kMultiplayer, kSave, false}, Case{GameMode::kMultiplayer, kPause, false},
      Case{GameMode::kMultiplayer, kGoal, true},  Case{GameMode::kTutorial, kGoal, false},
      Case{GameMode::kTutorial, kSave, false},    Case{GameMode::kTutorial, kQuit, true},
  };
  const GameMode before = GetGameMode();
  for (const Case& test : cases) {
    SetGameMode(test.mode);
    PressWithAlt(game, 'g');
    ASSERT_EQ(OpenKind(), GamePanelKind::kGameMenu);
    game.MoveTo(InOpenPanel({193, test.row + 6}));
    game.Pass(100);
    // The cursor over a row tells whether it is offered, so the rows for saving and quitting need
    // no click.
    EXPECT_EQ(TheDisplay().GetDisplayCursor(), test.offered ? cursor::kOverControl : cursor::kMenu)
        << static_cast<int>(test.mode) << " " << test.row;
    const GameSpeed speed = GetGameSpeed();
    // Pause is the one row also clicked: the speed has to change exactly when the row is offered.
    // It is then changed back, so the next case starts from a running battle.
    if (test.row == kPause) {
      ClickInPanel({193, test.row + 6});
      EXPECT_EQ(GetGameSpeed() != speed, test.offered);
      if (GetGameSpeed() != speed) TogglePause(false);
    }
    TheMapView().CloseMapViewPanel();
    game.Pass(60);
  }
  SetGameMode(before);
}

TEST_F(PanelsInBattle, VictoryAndDefeatShowTheirOwnPicturesAndEndTheBattle) {
  struct Case {
    FourCc picture;
    bool byClick;  // Or by Esc.
  };
  // Empty in the first round; the defeat picture is then compared with the size the victory
  // picture left here.
  std::optional<Size> victorySize;
  for (const Case& test : {Case{kVictoryPicture, true}, Case{kDefeatPicture, false}}) {
    if (!IsBattleScreenOpen()) StartBattle();
    ASSERT_TRUE(IsBattleScreenOpen());
    TheMapView().OpenMapViewPanel(CreateSpritePicturePanel(test.picture, false));
    ASSERT_EQ(OpenKind(), GamePanelKind::kPicture);
    const Size size = OpenPanel()->Area().Extent();
    EXPECT_GT(size.height, 300) << "room for the words under the picture";
    if (victorySize) {
      EXPECT_NE(size, *victorySize) << "two pictures, told apart";
    }
    victorySize = size;
    game.Press(Key::kA);
    game.Release();  // Without a press while it was open.
    game.Pass(60);
    EXPECT_EQ(OpenKind(), GamePanelKind::kPicture) << "only Esc or a whole click ends it";
    if (test.byClick) {
      game.Click(OpenPanel()->Area().Centre());
    } else {
      game.Press(Key::kEscape);
    }
    game.Pass(1500);
    EXPECT_FALSE(IsBattleScreenOpen());
  }
}

// Razefest and Slugfest are decided by their clock, so their end pictures close by themselves:
// at once when the clock has stopped, and a defeat also in the last 20 seconds of it.
TEST_F(PanelsInBattle, InAContestAgainstTheClockTheEndPictureEndsTheBattleByItself) {
  struct Case {
    GameType type;
    FourCc picture;
    int secondsLeft;  // On the countdown when the picture opens; 0 for none.
    bool endsAtOnce;
  };
  // A defeat waits with 60 seconds left and ends with 15, a victory waits with 15 and ends when
  // the clock has stopped, and in a standard battle a stopped clock ends nothing.
  const std::array cases{
      Case{GameType::kRazefest, kDefeatPicture, 60, false},
      Case{GameType::kSlugfest, kVictoryPicture, 15, false},
      Case{GameType::kStandard, kDefeatPicture, 0, false},
      Case{GameType::kSlugfest, kDefeatPicture, 15, true},
      Case{GameType::kRazefest, kVictoryPicture, 0, true},
  };
  constexpr int kLimitSeconds = 600;
  for (const Case& test : cases) {
    if (!IsBattleScreenOpen()) StartBattle();
    ASSERT_TRUE(IsBattleScreenOpen());
    GameOptionsBlock options = GetBattleOptions();
    options.gameType = test.type;
    SetBattleOptions(options);
    MapView& view = TheMapView();
    view.SetCountdownLimit(kLimitSeconds * 1000);
    // The clock counts up to the limit: 15 seconds left of 600 are written as 585000 elapsed, and
    // -1 stands for no countdown.
    view.SetCountdownElapsed(test.secondsLeft > 0 ? (kLimitSeconds - test.secondsLeft) * 1000 : -1);
    view.OpenMapViewPanel(CreateSpritePicturePanel(test.picture, false));
    ASSERT_EQ(OpenKind(), GamePanelKind::kPicture);
    game.Pass(300);
    EXPECT_EQ(IsBattleScreenOpen(), !test.endsAtOnce)
        << static_cast<int>(test.type) << " " << test.secondsLeft;
    if (!IsBattleScreenOpen()) continue;
    EXPECT_EQ(OpenKind(), GamePanelKind::kPicture) << "it waits";
    // A standard battle has no clock to end it, so its picture is closed by Esc.
    if (test.type == GameType::kStandard) {
      game.Press(Key::kEscape);
    } else {
      // The clock stops: now either picture ends the battle at the next timer event.
      view.SetCountdownElapsed(-1);
    }
    game.Pass(300);
    EXPECT_FALSE(IsBattleScreenOpen()) << static_cast<int>(test.type);
  }
}

TEST_F(PanelsInBattle, TheWaitingPictureIsLocked) {
  TheMapView().OpenMapViewPanel(CreatePicturePanel(kWaitingPicture, true, {330, 160}));
  ASSERT_EQ(OpenKind(), GamePanelKind::kPicture);
  EXPECT_EQ(GetBattleInputMode(), BattleInputMode::kHeld);
  // A whole click and Esc, the two ways out of an end picture, both do nothing here.
  game.Click(OpenPanel()->Area().Centre());
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_EQ(OpenKind(), GamePanelKind::kPicture);
  // Closing it in code also gives the battle's input back, which was held while the picture stood.
  ClosePicturePanel();
  EXPECT_FALSE(OpenKind());
  EXPECT_EQ(GetBattleInputMode(), BattleInputMode::kPlaying);
  EXPECT_TRUE(IsBattleScreenOpen()) << "only an end picture ends the battle";
}

TEST_F(PanelsInBattle, TheOptionsChangeAndKeepASettingAndReturnToTheMenu) {
  PressWithAlt(game, 'o');
  ASSERT_EQ(OpenKind(), GamePanelKind::kTributeOrOptions);
  // The fastest scrolling, button 4 of the first row.
  ClickInPanel({311 + 30, 92 + 8});
  EXPECT_EQ(TheOptions().scrollRate, 5);
  // The buttons stand 61 apart: the first, at 67, gives 1 and the fifth, at 67 + 4 * 61 = 311,
  // gives 5.
  ClickInPanel({67 + 30, 92 + 8});
  EXPECT_EQ(TheOptions().scrollRate, 1);
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_EQ(OpenKind(), GamePanelKind::kGameMenu) << "back to the menu";
  // A third value in memory makes the reload visible: the 1 can then only come from what was
  // stored.
  TheOptions().scrollRate = 3;
  LoadOptionsFromRegistry();
  EXPECT_EQ(TheOptions().scrollRate, 1) << "kept";
}

// In English the label under the pointer lights up in its own font; other languages keep one
// font for every label.
TEST_F(PanelsInBattle, TheOptionsLabelsLightUpUnderThePointerOnlyInEnglish) {
  // The first scrolling button; the pointer stands at its far corner, clear of the word.
  const Rect firstLabel{68, 93, 50, 13};
  // The label covers x 68 to 117 and y 93 to 105, so a pointer whose tip is at 126, 108 lies
  // outside the pixels compared.
  const Point buttonCorner{126, 108};
  // Finds the panel's place anew at each call, since the panel is reopened for each language.
  const auto labelPixels = [&] {
    const std::vector<std::uint16_t> shown = game.Picture();
    const int width = TheDisplay().GetDisplayWidth();
    const Point corner = OpenPanel()->Area().TopLeft() + firstLabel.TopLeft();
    std::vector<std::uint16_t> pixels;
    for (int y = corner.y; y < corner.y + firstLabel.height; ++y) {
      for (int x = corner.x; x < corner.x + firstLabel.width; ++x) {
        pixels.push_back(shown[static_cast<std::size_t>(y) * width + x]);
      }
    }
    return pixels;
  };
  for (const bool english : {true, false}) {
    ChooseLanguage(english ? "" : "french");
    PressWithAlt(game, 'o');
    ASSERT_EQ(OpenKind(), GamePanelKind::kTributeOrOptions);
    game.MoveTo(InOpenPanel({217, 40}));  // Over the title, clear of every button.
    game.Pass(100);
    const std::vector<std::uint16_t> resting = labelPixels();
    game.MoveTo(InOpenPanel(buttonCorner));
    game.Pass(100);
    EXPECT_EQ(labelPixels() != resting, english) << (english ? "English" : "French");
    TheMapView().CloseMapViewPanel();
    game.Pass(60);
  }
  ChooseLanguage("");
}

TEST_F(PanelsInBattle, AVolumeChosenWhilePausedIsKeptAndComesBackOnResuming) {
  TheOptions().overallVolume = 120;
  PressWithAlt(game, 'g');
  ClickInPanel({193, 173});
  ASSERT_EQ(GetGameSpeed(), GameSpeed::kPaused);
  ASSERT_EQ(TheOptions().overallVolume, 0) << "the pause silences the battle";
  PressWithAlt(game, 'o');
  ClickInPanel({128 + 30, 154 + 8});  // 30
  // The first Esc goes from the options to the menu, the second from the menu to the battle.
  game.Press(Key::kEscape);
  game.Pass(60);
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_EQ(TheOptions().overallVolume, 0) << "still paused";
  TheOptions().overallVolume = 77;
  LoadOptionsFromRegistry();
  EXPECT_EQ(TheOptions().overallVolume, 30) << "stored as chosen, not as the silence";
  // The reload put 30 into the live option; the silence is set again, so that the 30 after
  // resuming is the resume's doing.
  TheOptions().overallVolume = 0;
  PressWithAlt(game, 'g');
  ClickInPanel({193, 173});
  EXPECT_EQ(TheOptions().overallVolume, 30);
}

TEST_F(PanelsInBattle, ThePanelHandedOverWhileAnotherIsOpenGoesAtOnce) {
  PressWithAlt(game, 'g');
  ASSERT_EQ(OpenKind(), GamePanelKind::kGameMenu);
  // Taken with the menu already open, so that a change can only come from the second panel.
  const GameSpeed speed = GetGameSpeed();
  // The load panel pauses as it is made, and must give the pause back when it is dropped.
  TheMapView().OpenMapViewPanel(CreateLoadGamePanel());
  EXPECT_EQ(OpenKind(), GamePanelKind::kGameMenu);
  EXPECT_EQ(GetGameSpeed(), speed);
}

TEST_F(PanelsInBattle, TheGoalBoxClosesOnAClickInsideButLetsAClickOutsidePass) {
  const std::array<std::string, 3> lines{"Hold the ford", "and destroy every enemy keep.", ""};
  TheMapView().OpenMapViewPanel(CreateWidePromptPanel("Your Goal", lines));
  ASSERT_EQ(OpenKind(), GamePanelKind::kMessageBox);
  const Rect area = OpenPanel()->Area();
  // A point just outside the box: 5 to its left, or 5 to its right when the box stands too close
  // to the screen's left edge.
  game.Click(Point{area.x - 5 > 0 ? area.x - 5 : area.Right() + 5, area.y + 10});
  game.Pass(60);
  EXPECT_EQ(OpenKind(), GamePanelKind::kMessageBox);
  ClickInPanel({40, 40});
  EXPECT_FALSE(OpenKind());
}

TEST_F(PanelsInBattle, TheListClosesWhenItsBuildingIsGone) {
  // A second keep, so that the side lives on without the first.
  RequestCreateBuilding(kFirstKeep, TileToWorldPixelCentre({20, 40}), {.owner = GetLocalPlayer()});
  ProcessCreationQueues();
  const BuildingLogicObject* keep = OpenKeepList();
  ASSERT_NE(keep, nullptr);
  // The id is kept because the pointer must not be used once the keep has been deleted.
  const ObjectId id = keep->GetObjectId();
  // OpenKeepList has left the keep selected, so it is the one this removes.
  DeleteSelectedObjects();
  ProcessCreationQueues();
  game.Pass(3000);
  ASSERT_EQ(FindObjectById(id), nullptr) << "the keep was sent away";
  EXPECT_FALSE(OpenKind());
}

// A click that opens a building's list puts it in place of another building's list, and opens
// nothing over a panel of another kind.
TEST_F(PanelsInBattle, AClickedKeepsListTakesThePlaceOfAnotherKeepsList) {
  RequestCreateBuilding(kFirstKeep, TileToWorldPixelCentre({20, 40}), {.owner = GetLocalPlayer()});
  ProcessCreationQueues();
  const BuildingLogicObject* first = OpenKeepList();
  ASSERT_NE(first, nullptr);
  BuildingLogicObject* second = nullptr;
  for (BuildingLogicObject& building : BuildingsOf(GetLocalPlayer())) {
    if (&building != first && IsKeep(building.GetObjectCode())) second = &building;
  }
  ASSERT_NE(second, nullptr);

  // Given as a command, without a click on the building. A production list was open before as
  // well, so the panel's kind alone would show no change; the selection of the second keep does.
  ExecuteGameCommand({.kind = CommandKind::kOpenProduction, .object = second});
  game.Pass(1100);  // Long enough for a list that is not the selection's to close itself.
  EXPECT_TRUE(second->IsObjectSelected());
  EXPECT_EQ(OpenKind(), GamePanelKind::kProduction);

  TheMapView().CloseMapViewPanel();
  const std::array<std::string, 3> lines{"Hold the ford", "", ""};
  TheMapView().OpenMapViewPanel(CreateWidePromptPanel("Your Goal", lines));
  ExecuteGameCommand({.kind = CommandKind::kOpenProduction, .object = second});
  game.Pass(60);
  EXPECT_EQ(OpenKind(), GamePanelKind::kMessageBox);
}

TEST_F(PanelsInBattle, AHallTakesARallyPointAndWhatItTrainsWalksThere) {
  AddSideResources(GetLocalPlayer(), {.gold = 500, .metal = 500, .crystal = 500, .stone = 500});
  BuildingLogicObject* keep = LocalKeep();
  ASSERT_NE(keep, nullptr);
  Select(*keep);
  EXPECT_EQ(FindCommandPanel()->Slots()[2].icon, CommandIcon::kRallyPoint);

  // A right press on open ground beside the hall.
  const Cell rally{keep->GetObjectCell().x + 7, keep->GetObjectCell().y + 2};
  // The view starts 10 tiles left of and above the rally point, so the point is on the screen and,
  // as asserted below, not behind the command panel.
  TheMapView().SetViewOrigin({rally.x - 10, rally.y - 10});
  game.Pass(60);
  const Point onScreen = TileToWorldPixelCentre(rally) - TheMapView().GetViewOriginPixels() +
                         TheMapView().GetViewRect().TopLeft();
  ASSERT_LT(onScreen.y, game.Shown().height - kCommandPanelHeight);
  game.Click(onScreen, MouseButton::kRight);
  game.Pass(60);
  ASSERT_EQ(GetBuildingRallyPoint(*keep), rally);

  game.MoveTo(Point{400, 200});
  ASSERT_EQ(OpenKeepList(), keep);
  game.Pass(1100);
  ClickInPanel({95 + 50, 58 + 50});
  ASSERT_EQ(keep->record.production.code, kPeasant);
  game.Press(Key::kEscape);
  const auto peasants = [] {
    std::vector<UnitLogicObject*> found;
    for (UnitLogicObject& unit : UnitsOf(GetLocalPlayer())) {
      if (unit.GetObjectCode() == kPeasant) found.push_back(&unit);
    }
    return found;
  };
  // Goes on for at most 60 steps of a second and stops as soon as the peasant is there.
  for (int second = 0; second < 60 && peasants().empty(); ++second) game.Pass(1000);
  ASSERT_EQ(peasants().size(), 1U) << "the peasant was trained";
  game.Pass(10000);
  const Cell at = peasants().front()->GetObjectCell();
  // Close is enough: one tile off in both directions adds up to 2 and passes, three tiles off in
  // one direction fails.
  EXPECT_LE(std::abs(at.x - rally.x) + std::abs(at.y - rally.y), 2)
      << "the peasant stands at " << at.x << ", " << at.y;
}

TEST_F(PanelsInBattle, EveryBehaviourInTheListHasAPictureDrawnWithoutItsBackground) {
  BuildingLogicObject* keep = LocalKeep();
  ASSERT_NE(keep, nullptr);
  Select(*keep);
  ASSERT_TRUE(PressCommandSlotByIcon(CommandIcon::kBehaviour));
  game.Pass(100);
  ASSERT_EQ(OpenKind(), GamePanelKind::kAiProfileList);

  // Each icon of the sheet is a picture, not an empty cell of the transparent colour.
  const UnitAiProfileStore& store = GetUnitAiProfileStore();
  // Packed in the display's own format, since the sheet's pixels are compared as raw values.
  const Pixel key =
      TheDisplay().IsDisplay555() ? PackColor555From8(255, 0, 255) : PackColor565From8(255, 0, 255);
  for (int profile = 0; profile < store.GetUnitAiProfileCount(); ++profile) {
    const int icon = store.GetUnitAiProfileIconIndex(profile);
    int drawn = 0;
    for (int y = 40; y < 56; ++y) {
      // Icons are 16 wide and begin at 80: icon 3 covers x 128 to 143.
      for (int x = 80 + 16 * icon; x < 96 + 16 * icon; ++x) {
        drawn += TestDisplay::PixelAt(SurfaceId{321}, {x, y}) != key ? 1 : 0;
      }
    }
    // Each cell has 16 * 16 = 256 pixels, of which at least 24 must differ from the background.
    EXPECT_GE(drawn, 24) << store.GetUnitAiProfileName(profile) << " has no picture";
  }

  // And the list shows none of that colour.
  const std::vector<std::uint16_t> picture = game.Picture();
  const Rect area = OpenPanel()->Area();
  int magenta = 0;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + 200; ++x) {
      // The pixel is unpacked before it is compared, so the check holds for either screen format;
      // at() throws for a point beyond the picture instead of reading past it.
      const Pixel pixel = picture.at(static_cast<std::size_t>(y) * game.Shown().width + x);
      magenta += UnpackColour(ThePlatform().ScreenFormat(), pixel) == kMagenta ? 1 : 0;
    }
  }
  EXPECT_EQ(magenta, 0);
}

// Research and upgrades are drawn from the local race's sheets by their place in its list: the
// battle loads that race's own, and every race's sheets reach as far as its list.
TEST_F(PanelsInBattle, EachRacesPowerUpSheetsHaveAPlaceForEveryEntryOfItsList) {
  DisplaySystem& display = TheDisplay();
  const auto width = [&](SurfaceId sheet) {
    return display.UseSurface(sheet).value().Bounds().width;
  };
  const auto places = [](Race race) { return static_cast<int>(GetRaceUpgradeList(race).size()); };
  const Race local = GetSideRace(GetLocalPlayer());
  // A sheet is a strip with one place for each entry of the race's list, 90 wide or 32 on the
  // small sheet: a list of 10 needs 900 and 320.
  EXPECT_EQ(width(kPowerUpSheet), 90 * places(local));
  EXPECT_EQ(width(kSmallPowerUpSheet), 32 * places(local));

  for (const Race race : kAllRaces) {
    // Names the sheets for one race after another, so that the sizes read next are those of that
    // race and not of the one loaded at the start.
    NamePowerUpSheets(display, race);
    ASSERT_GT(places(race), 0);
    const Rect big = display.UseSurface(kPowerUpSheet).value().Bounds();
    const Rect small = display.UseSurface(kSmallPowerUpSheet).value().Bounds();
    EXPECT_EQ(big.Extent(), (Size{90 * places(race), 180})) << ToIndex(race);
    EXPECT_EQ(small.Extent(), (Size{32 * places(race), 50})) << ToIndex(race);
  }
  // The sheets go back to the local race, whose battle is still running.
  NamePowerUpSheets(display, local);
}

TEST_F(PanelsInBattle, AResearchOrderedFromTheListIsPaidRunsAndIsHeld) {
  constexpr FourCc kStoneKeep = "BKK1"_cc;
  constexpr FourCc kSquires = "PCR0"_cc;  // Needs the stone keep, which the hall offers beside it.
  RequestCreateBuilding(kStoneKeep, TileToWorldPixelCentre({20, 40}), {.owner = GetLocalPlayer()});
  ProcessCreationQueues();
  game.Pass(100);
  BuildingLogicObject* keep = nullptr;
  // Searched by code, as LocalKeep could give the keep the battle began with.
  for (BuildingLogicObject& building : BuildingsOf(GetLocalPlayer())) {
    if (building.GetObjectCode() == kStoneKeep) keep = &building;
  }
  ASSERT_NE(keep, nullptr);
  AddSideResources(GetLocalPlayer(), {.gold = 5000, .metal = 5000, .crystal = 5000, .stone = 5000});
  Select(*keep);
  game.Click(SlotCentre(kProductionSlot));
  game.Pass(1100);
  ASSERT_EQ(OpenKind(), GamePanelKind::kProduction);
  const BuildMenuList list = GetUnitTypeCommands(*keep);
  // Empty entries are passed over before the code is read, as each place in the list is optional.
  const auto slot = std::ranges::find_if(
      list.entries, [&](const auto& entry) { return entry && entry->code == kSquires; });
  ASSERT_NE(slot, list.entries.end());
  const int index = static_cast<int>(slot - list.entries.begin());
  const ResourceAmounts before = GetSideSlot(GetLocalPlayer()).stock;
  // The cells stand four to a row, 107 apart: entry 5 is column 1, row 1, and is clicked at 95 +
  // 107 + 50 = 252 and 58 + 107 + 50 = 215.
  ClickInPanel({95 + 107 * (index % 4) + 50, 58 + 107 * (index / 4) + 50});
  EXPECT_EQ(keep->record.production.code, kSquires);
  const ResourceAmounts after = GetSideSlot(GetLocalPlayer()).stock;
  // The iterator points into the local list, read before the click, so it still holds the price
  // from before the order.
  EXPECT_EQ(after.gold, before.gold - (*slot)->cost.gold);
  EXPECT_EQ(after.crystal, before.crystal - (*slot)->cost.crystal);

  game.Press(Key::kEscape);
  // Ends as soon as the level is no longer 0, or after 300 steps of a second, so that research
  // that never finishes fails the check below instead of running on.
  for (int second = 0; second < 300 && GetPlayerResearchLevel(GetLocalPlayer(), kSquires) == 0;
       ++second) {
    game.Pass(1000);
  }
  EXPECT_EQ(GetPlayerResearchLevel(GetLocalPlayer(), kSquires), 1);
  EXPECT_FALSE(keep->record.production.code) << "the keep is free again";
}

TEST_F(PanelsInBattle, AHintCalloutIsMeasuredFromItsTextAndPointsFromItsCorner) {
  BuildingLogicObject* keep = OpenKeepList();
  ASSERT_NE(keep, nullptr);
  const Point corner = OpenPanel()->Area().TopLeft();
  const int width = TheDisplay().GetDisplayWidth();
  // Points are given from the panel's corner and read from a picture already taken, so several
  // checks share one picture.
  const auto pixel = [&](const std::vector<std::uint16_t>& picture, Point at) {
    const Point p = corner + at;
    return picture[static_cast<std::size_t>(p.y) * width + p.x];
  };
  constexpr std::uint16_t kGreen = 0x07E0;

  // One line of text: a box of 160 by 28, and the line from its lower right corner.
  OpenPanel()->ShowPanelHintCallout(R"(At(10,20) Corner(3) To(300,40) "Train here")");
  std::vector<std::uint16_t> picture = game.Picture();
  // A box of 160 by 28 at 10, 20 ends at 10 + 159 = 169 and 20 + 27 = 47, which is why its last
  // corner is looked for there.
  EXPECT_EQ(pixel(picture, {10, 20}), kGreen);
  EXPECT_EQ(pixel(picture, {169, 47}), kGreen);
  EXPECT_EQ(pixel(picture, {300, 40}), kGreen);
  EXPECT_EQ(pixel(picture, {80, 21}), 0) << "filled black";
  EXPECT_NE(pixel(picture, {170, 30}), 0) << "no wider than 160";

  // A second one replaces it; one that misses the pattern keeps zeros and draws no text.
  OpenPanel()->ShowPanelHintCallout("no pattern at all");
  picture = game.Picture();
  EXPECT_NE(pixel(picture, {80, 21}), 0) << "the first is gone";
  // With zeros for its place, the new box starts in the panel's own corner.
  EXPECT_EQ(pixel(picture, {0, 0}), kGreen);
}

TEST_F(PanelsInBattle, TheHoveredEntrysTextGoesWhenThePointerLeavesTheList) {
  ASSERT_NE(OpenKeepList(), nullptr);
  const Rect area = OpenPanel()->Area();
  const int width = TheDisplay().GetDisplayWidth();
  // The title and the help lines under the entries.
  const Rect words = Rect::At(area.TopLeft() + Point{212, 278}, {280, 60});
  // Cuts the area out of a given picture, so that the pictures before, during and after the hover
  // can be compared pixel by pixel.
  const auto wordsOf = [&](const std::vector<std::uint16_t>& picture) {
    std::vector<std::uint16_t> part;
    for (int y = words.y; y < words.y + words.height; ++y) {
      for (int x = words.x; x < words.x + words.width; ++x) {
        part.push_back(picture[static_cast<std::size_t>(y) * width + x]);
      }
    }
    return part;
  };
  // Inside the list but over no entry, which gives the state to return to.
  game.MoveTo(area.TopLeft() + Point{20, 20});
  game.Pass(200);
  const std::vector<std::uint16_t> plain = wordsOf(game.Picture());

  game.MoveTo(InOpenPanel({95 + 50, 58 + 50}));
  game.Pass(200);
  ASSERT_NE(wordsOf(game.Picture()), plain) << "the first entry's name is shown";

  // 20 past the right edge. Nothing in the list has been clicked, so it stays open and only its
  // text has to go.
  game.MoveTo(area.TopLeft() + Point{area.width + 20, 30});
  game.Pass(200);
  EXPECT_EQ(wordsOf(game.Picture()), plain);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST(NetworkPlayersPanelBar, ShortensForLossAndDelayAndColoursByLength) {
  struct Case {
    int percent, roundTripMs, length;
    Rgb colour;
  };
  // At 100 ms one percent lost shortens the bar by 5, from 65 to 60, and without loss 1000 ms
  // shorten it by 25, to 40. 90 percent at 1200 ms still leaves 5.
  for (const Case& test : {Case{100, 100, 65, {0, 255, 0}}, Case{100, 1000, 40, {255, 200, 0}},
                           Case{99, 100, 60, {100, 255, 0}}, Case{90, 1200, 5, {100, 0, 0}},
                           Case{97, 250, 50, {200, 255, 0}}}) {
    const int length = QualityBarLength(test.percent, test.roundTripMs);
    EXPECT_EQ(length, test.length) << test.percent << " " << test.roundTripMs;
    // The colour is taken from the length just worked out: green at 65, towards yellow at 60 and
    // 50, orange at 40 and dark red at 5.
    EXPECT_EQ(QualityBarColour(length), test.colour) << length;
  }
}

TEST_F(PanelsInBattle, TheNetworkPlayersPanelListsEveryMachineAndClosesOnAClickThatGoesNoFurther) {
  FakeNetwork network(kHostMachine);
  TheMapView().OpenMapViewPanel(CreateNetworkStatsPanel());
  game.Pass(100);
  ASSERT_EQ(OpenKind(), GamePanelKind::kNetworkPlayers);
  // 25 for each of the three machines and 45 besides make 120; a fourth machine below brings it to
  // 145.
  EXPECT_EQ(OpenPanel()->Area().Extent().height, 25 * 3 + 45);
  if (const char* folder = std::getenv("KV_SHOTS")) {
    game.SavePng(std::filesystem::path(folder) / "network_players.png");
  }

  network.Peer().players.push_back(PeerId{13});
  game.Pass(100);
  EXPECT_EQ(OpenPanel()->Area().Extent().height, 25 * 4 + 45) << "follows the machines";

  game.Press(Key::kA);
  game.Pass(60);
  EXPECT_EQ(OpenKind(), GamePanelKind::kNetworkPlayers) << "keys are swallowed";

  // Counted before the click: had it reached the map, the number of selected objects could change.
  const std::size_t selected = std::ranges::distance(SelectedObjects());
  game.Click(Point{400, 300});
  game.Pass(60);
  EXPECT_EQ(OpenKind(), std::nullopt);
  EXPECT_EQ(std::ranges::distance(SelectedObjects()), selected);
}

}  // namespace
}  // namespace kv
