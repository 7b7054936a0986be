/*
 * Drives the command panel over a small world made by hand and looks at what it shows and sends. A
 * test places units or buildings, selects them, and then either asks the panel for its mode, slots
 * and pages or sends it pointer events and reads the result. Tests of the drawing paint known
 * colours on the source pictures, mark the panel as changed, run a tick, draw, and read single
 * pixels back. Clock, selection, side slots, research and the width setting are shared state, so
 * the fixtures and tests set them up and put them back in a fixed order.
 */
#include "battle/panel/command_panel.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "battle/battle_display.h"
#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/slot_actions.h"
#include "battleview/fog_of_war.h"
#include "core/archives/xcr_manager.h"
#include "core/game_clock.h"
#include "core/text/game_text.h"
#include "core/text/language.h"
#include "data/codes.h"
#include "data/object_cost.h"
#include "data/object_removal.h"
#include "data/research/research.h"
#include "display/interface/interface_event.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/spell_cast.h"
#include "net/messages/buildings.h"
#include "net/messages/creation.h"
#include "net/messages/status_effects.h"
#include "net/session/ready_marks.h"
#include "net/unit_arrival.h"
#include "panels/game_panel.h"
#include "sprites/graphics/ani_file.h"
#include "sprites/object_grid.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/sprite_bank.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"
#include "support/game_driver.h"
#include "support/test_archives.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_types.h"
#include "world/buildings/garrison.h"
#include "world/objects/display_pools.h"
#include "world/objects/selection.h"
#include "world/orders/unit_order.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr FourCc kBarracks = "BBAR"_cc;
constexpr FourCc kHall = "BHAL"_cc;  // Trains soldiers and shelters them.
constexpr FourCc kTower = "BTOW"_cc;
constexpr FourCc kSoldier = "ASOL"_cc;
constexpr FourCc kArcher = "AARC"_cc;
constexpr FourCc kDrill = "PDRL"_cc;
constexpr int kSpriteBudget = 1'000'000;
constexpr int kMapSize = 64;

// Fonts in which every letter is 6 pixels wide, so that tooltips have a size.
TestDisplaySetup PanelDisplay() {
  constexpr SurfaceId kGlyphSheet{900};
  // With no spacing and an advance of 6 for each glyph, a text is 6 pixels wide per letter, spaces
  // included: "Stop" takes 24. The tests of the damage figures work out positions from this.
  BitmapFontDefinition font{.surface = kGlyphSheet, .baseline = 6, .spaceWidth = 6, .spacing = 0};
  font.glyphs.fill({.source = {0, 0, 4, 6}, .ascent = 6, .advance = 6});
  return {.surfaces = {{kGlyphSheet, {4, 6}}, {surface::kLevelUpPortrait, {98, 98}}},
          .bitmapFonts = std::vector(18, font),
          .mode = DisplayMode::k800x600};  // Room for the panel's whole picture.
}

// Members are destroyed in reverse order, so the building goes before the display object that it
// was initialised with.
struct PlacedBuilding {
  BuildingMapObject display;
  BuildingLogicObject building;
};

// A knight's barracks that trains soldiers and teaches a drill, and two kinds of soldier.
class CommandPanelTest : public testing::Test {
 public:
  CommandPanelTest() : CommandPanelTest(PanelDisplay()) {}
  // The display is made in the world's home folder, which works because the world is declared, and
  // so constructed, before the display. Derived fixtures come in here with a setup that has more
  // surfaces.
  explicit CommandPanelTest(const TestDisplaySetup& setup) : display(world.Home(), setup) {
    types.AddArmy(MakeArmyType(kSoldier));
    types.AddArmy(MakeArmyType(kArcher));
    // The barracks is listed as a producer for knights, and the production entry below is for
    // knights too; the tests that place one leave side 0 with that race.
    BuildingTableRow row{.code = kBarracks};
    row.productionRaces[Race::kKnight] = true;
    types.AddBuilding(MakeBuildingType(kBarracks), row);
    ProductionEntry production{.race = Race::kKnight, .building = kBarracks};
    production.slots[0] = {0, kSoldier};
    production.slots[1] = {0, kDrill};
    production.slots[2] = {0, "XNON"_cc};  // Not a thing that can be made.
    types.AddProduction(production);
    // The hall has both a production list and room for a garrison, the tower has just the room.
    // The tests of the building page need the difference.
    types.AddBuilding(MakeBuildingType(kHall), {.code = kHall, .garrisonValue = 1});
    types.AddProduction({.race = Race::kKnight, .building = kHall, .slots = {{{0, kSoldier}}}});
    types.AddBuilding(MakeBuildingType(kTower), {.code = kTower, .garrisonValue = 1});

    BattleLineUp lineUp;
    lineUp.sides[0].present = lineUp.sides[1].present = true;
    lineUp.sides[0].team = 1;
    lineUp.sides[1].team = 2;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    // The clock stands at 100'000, so a production that the tests give an end time of 200'000 is
    // still running.
    SetGameClock(100'000);
    SetBattleInputMode(BattleInputMode::kPlaying);
    // Until the battle counts as started the panel ignores presses and releases, so without this
    // line the clicks in the tests would do nothing.
    MarkBattleStarted();
    Component<SpriteBank>::Create(kSpriteBudget);
    Component<ObjectGrid>::Create(kMapSize);
    // The panel comes last, when the line-up, the sprite bank and the grid are already there.
    CreateCommandPanel();
  }
  ~CommandPanelTest() override {
    DeleteCommandPanel();
    for (PlayerId player = 0; player < kPlayerCount; ++player) {
      // Removing a unit takes it out of the list being walked, so the units are gathered first and
      // removed in a second pass.
      std::vector<UnitLogicObject*> placed;
      for (UnitLogicObject& unit : UnitsOf(player)) placed.push_back(&unit);
      for (UnitLogicObject* unit : placed) RemoveObjectPair(unit, &unit->GetDisplayObject());
    }
    Component<ObjectGrid>::Destroy();
    // The fixture owns the buildings itself. They are cleared here, since waiting for the members'
    // own destruction would let them outlive the sprite bank.
    buildings.clear();
    DestroyDisplayPools();
    Component<SpriteBank>::Destroy();
    SetBattleInputMode(BattleInputMode::kHeld);
    ClearPlayerReadyMarks();
  }

  // Places a building of any registered code, not just a barracks, and always on tile (20, 20).
  // The type must have been added before, because its index is looked up by the code. The
  // reference stays good as more are placed, since the vector holds pointers and the buildings
  // themselves do not move.
  BuildingLogicObject& PlaceBarracks(PlayerId owner = 0, FourCc code = kBarracks) {
    buildings.push_back(std::make_unique<PlacedBuilding>());
    PlacedBuilding& place = *buildings.back();
    place.display.code = code;
    place.display.tile = {20, 20};
    BuildingRecord record;
    record.maxHitPoints = record.hitPoints = 500;
    record.typeIndex = FindBuildingIndex(code);
    EXPECT_TRUE(place.building.InitFromRecord(record, owner, place.display, kAllocateId));
    place.building.AddToOwnerList();
    return place.building;
  }

  // Each unit gets a row of its own in column 10, from row 10 down, so that no two stand on one
  // tile. The first unit of a test is at (10, 10), the second at (10, 11).
  UnitLogicObject& PlaceUnit(FourCc code, PlayerId owner = 0) {
    UnitRecord record;
    record.maxHitPoints = record.hitPoints = 100;
    record.size = 1;
    UnitLogicObject* unit = PlaceNewUnit(
        {.id = kAllocateId, .owner = owner, .code = code, .record = record}, {10, nextRow++});
    EXPECT_NE(unit, nullptr);
    return *unit;
  }

  // Adds to whatever is selected already. A test that wants a fresh selection has to deselect
  // first. The refresh is needed because AddToSelection works on the object manager and not on the
  // panel.
  static void Select(std::initializer_list<LogicObjectBase*> objects) {
    for (LogicObjectBase* object : objects) TheObjectManager().AddToSelection(*object);
    RefreshPanelForSelection(true);
  }

  static const CommandPanel& Panel() { return *FindCommandPanel(); }

  // The icons as plain numbers, in slot order, so that all nine can be compared with a list in one
  // go. An empty slot is 0.
  static std::vector<int> Icons() {
    std::vector<int> icons;
    for (const CommandSlot& slot : Panel().Slots()) icons.push_back(static_cast<int>(slot.icon));
    return icons;
  }

  // Sends an event with the left button and no time. Tests that depend on double clicks or on
  // pages that time out build their events themselves.
  static void Send(InterfaceEventKind kind, Point at) {
    HandleCommandPanelEvent(
        {.kind = kind, .position = at, .flags = EventFlags{EventFlag::kLeftButton}});
  }

  // The slots form a grid of three columns, 45 pixels apart both ways, counted row by row. Slot 5
  // is column 2 of row 1, so its point is 110 right and 65 down from the grid's corner.
  static Point SlotCentre(int slot) {
    const Rect grid = Panel().Layout().slots;
    return {grid.x + (slot % 3) * 45 + 20, grid.y + (slot / 3) * 45 + 20};
  }

  // The order of these members is the order of construction: the display needs the world's home
  // folder, and the constructor's body needs the types.
  BareWorld world;
  TestArchives archives;
  TestDisplay display;
  TestTypes types;
  FakeNetwork network{kHostMachine};  // The side's stock changes only where it is run.
  std::vector<std::unique_ptr<PlacedBuilding>> buildings;
  int nextRow = 10;
};

TEST_F(CommandPanelTest, AnOwnBuildingOffersItsProductionList) {
  BuildingLogicObject& barracks = PlaceBarracks();
  Select({&barracks});

  EXPECT_EQ(Panel().GetMode(), PanelMode::kBuilding);
  EXPECT_EQ(Panel().Slots()[1].icon, CommandIcon::kProduction);
  EXPECT_TRUE(Panel().Slots()[1].enabled);
  EXPECT_EQ(Panel().Slots()[5].icon, CommandIcon::kIdleBuilder) << "it takes no rally point";
  EXPECT_FALSE(Panel().Slots()[0].enabled) << "there is nothing to stop";

  const BuildMenuList list = GetUnitTypeCommands(barracks);
  EXPECT_EQ(list.producer, barracks.GetObjectId());
  ASSERT_TRUE(list.entries[0] && list.entries[1]);
  EXPECT_EQ(list.entries[0]->code, kSoldier);
  EXPECT_EQ(list.entries[0]->kind, BuildEntryKind::kUnit);
  EXPECT_EQ(list.entries[0]->cost, MakeArmyType(kSoldier).cost);
  EXPECT_EQ(list.entries[1]->kind, BuildEntryKind::kResearch);
  // Entry 2 was given a code that names nothing to make, so it comes out as empty as the entries
  // that were never filled.
  for (int i = 2; i < BuildMenuList::kEntryCount; ++i) EXPECT_FALSE(list.entries[i]) << i;
}

// The build level is an option of the battle that gates the whole list: at zero even the soldier
// and the drill, which the barracks otherwise offers, are gone.
TEST_F(CommandPanelTest, NothingCanBeMadeAtBuildLevelZero) {
  GameOptionsBlock options = GetBattleOptions();
  options.buildLevel = 0;
  SetBattleOptions(options);
  const BuildMenuList list = GetUnitTypeCommands(PlaceBarracks());
  for (const auto& entry : list.entries) EXPECT_FALSE(entry);
}

// What each selection shows in the nine slots.
TEST_F(CommandPanelTest, TheSlotsFollowTheSelection) {
  struct Case {
    const char* what;
    // The fixture is passed in because the functions capture nothing and still have to place
    // units.
    std::function<void(CommandPanelTest&)> select;
    std::vector<int> icons;
    PanelMode mode;
  };
  // A side's own selection fills the command slots and a foreign one leaves them empty. A group
  // differs from one unit in slot 1, which changes from 2 to 18, and in slots 6 and 7, which gain
  // 42 and 43.
  const std::vector<Case> cases = {
      {"nothing",
       [](CommandPanelTest&) { RefreshPanelForSelection(true); },
       {0, 0, 0, 0, 0, 28, 0, 0, 0},
       PanelMode::kNoSelection},
      {"an enemy's unit",
       [](CommandPanelTest& t) { Select({&t.PlaceUnit(kSoldier, 1)}); },
       {0, 0, 0, 0, 0, 0, 0, 0, 0},
       PanelMode::kUnit},
      {"an enemy's building",
       [](CommandPanelTest& t) { Select({&t.PlaceBarracks(1)}); },
       {0, 0, 0, 0, 0, 28, 0, 0, 0},
       PanelMode::kBuilding},
      {"one unit",
       [](CommandPanelTest& t) { Select({&t.PlaceUnit(kSoldier)}); },
       {1, 2, 3, 4, 5, 21, 0, 0, 0},
       PanelMode::kUnit},
      {"two kinds of unit",
       [](CommandPanelTest& t) {
         Select({&t.PlaceUnit(kSoldier), &t.PlaceUnit(kArcher)});
       },
       {1, 18, 3, 4, 5, 21, 42, 43, 0},
       PanelMode::kGroup},
  };
  for (const Case& c : cases) {
    // Each removal changes the head, so the loop takes the head again and again until the
    // selection is empty.
    for (LogicObjectBase* object = TheObjectManager().GetSelectionHead(); object;
         object = TheObjectManager().GetSelectionHead()) {
      TheObjectManager().RemoveFromSelection(*object);
    }
    c.select(*this);
    EXPECT_EQ(Panel().GetMode(), c.mode) << c.what;
    EXPECT_EQ(Icons(), c.icons) << c.what;
  }
}

// A click on one unit shows its page, a second with Shift the group's, and clicking it off again
// the one that is left.
TEST_F(CommandPanelTest, TheInformationPageFollowsTheClickedSelection) {
  // The panel keeps the page as the plain value of its information section, which is turned back
  // into the enumeration here.
  const auto page = [] {
    return static_cast<InfoPage>(Panel().GetSectionValue(PanelSection::kInfo));
  };
  UnitLogicObject& first = PlaceUnit(kSoldier);
  UnitLogicObject& second = PlaceUnit(kArcher);
  // Select and ToggleSelected are called without a refresh by the test, so it also shows that a
  // change of selection reaches the panel by itself.
  ASSERT_TRUE(first.Select(Voice::kSilent));
  EXPECT_EQ(page(), InfoPage::kUnit);
  ASSERT_TRUE(second.ToggleSelected(Voice::kSilent));
  EXPECT_EQ(page(), InfoPage::kGroup);
  ASSERT_TRUE(second.ToggleSelected(Voice::kSilent));
  EXPECT_EQ(page(), InfoPage::kUnit);
  DeselectAll();
  EXPECT_EQ(page(), InfoPage::kSideSummary);
}

TEST_F(CommandPanelTest, AnUnchangedModeNeitherRebuildsNorMarks) {
  Select({&PlaceUnit(kSoldier)});
  UpdateCommandPanelTick();  // Hands the marks to the display.
  ASSERT_FALSE(Panel().IsSectionDirty(PanelSection::kSlots));
  // The selection has already put the panel in this mode, so the call changes nothing, and a
  // redraw would be wasted work. The next call does change the mode, fills the slots anew and
  // marks them.
  SetCommandPanelValue(PanelMode::kUnit);
  EXPECT_FALSE(Panel().IsSectionDirty(PanelSection::kSlots));
  SetCommandPanelValue(PanelMode::kFormations);
  EXPECT_TRUE(Panel().IsSectionDirty(PanelSection::kSlots));
  EXPECT_EQ(Icons(), (std::vector<int>{34, 35, 36, 37, 38, 39, 40, 41, 16}));
}

// A slot acts on the release, and only over the slot that was pressed.
TEST_F(CommandPanelTest, AClickOnTheStopButtonEndsTheProduction) {
  BuildingLogicObject& barracks = PlaceBarracks();
  // Written straight into the record, so the barracks has work in hand without an order or a
  // payment. The cost noted here is what a stop has to give back.
  barracks.record.production = {.code = kSoldier, .cost = {.gold = 80}, .endTime = 200'000};
  Select({&barracks});
  ASSERT_TRUE(Panel().Slots()[0].enabled);
  const int goldBefore = GetSideSlot(0).stock.gold;

  // Press on slot 0, drag to slot 1 and let go there: neither the pressed slot nor the one under
  // the pointer may act.
  Send(InterfaceEventKind::kEventPress, SlotCentre(0));
  Send(InterfaceEventKind::kEventPointerMove, SlotCentre(1));
  Send(InterfaceEventKind::kEventClick, SlotCentre(1));
  EXPECT_TRUE(static_cast<bool>(barracks.record.production.code)) << "released elsewhere";

  Send(InterfaceEventKind::kEventPress, SlotCentre(0));
  EXPECT_TRUE(Panel().IsSlotPressed());
  Send(InterfaceEventKind::kEventClick, SlotCentre(0));
  // The release stops the work and the code becomes empty, the whole 80 gold comes back, and with
  // nothing left to stop the button goes grey without a further refresh by the test.
  EXPECT_FALSE(static_cast<bool>(barracks.record.production.code));
  EXPECT_EQ(GetSideSlot(0).stock.gold, goldBefore + 80) << "refunded";
  EXPECT_FALSE(Panel().Slots()[0].enabled);
}

// On a building site the stop button sends the builder away.
TEST_F(CommandPanelTest, TheStopButtonOfASiteSendsItsBuilderAway) {
  BuildingLogicObject& site = PlaceBarracks();
  const UnitLogicObject& builder = PlaceUnit(kSoldier);
  site.construction.active = true;
  // The site knows its builder by object id, and that id is what the message must carry back.
  site.construction.builder = builder.GetObjectId();
  Select({&site});
  ASSERT_TRUE(Panel().Slots()[0].enabled);
  // Messages sent while the scene was set up are dropped, so that what is counted below comes from
  // the press alone.
  network.Peer().sent.clear();
  EXPECT_TRUE(PressCommandSlot(0));
  const std::vector<BuildingWorkMessage> sent = network.Peer().Sent<BuildingWorkMessage>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].building, site.GetObjectId());
  EXPECT_EQ(sent[0].worker, builder.GetObjectId());
  EXPECT_TRUE(sent[0].workerLeaves);
  // The site forgets its builder before the fixture takes the units down.
  site.construction = {};
}

// While a network battle waits for its machines, the panel takes no press, release or key.
TEST_F(CommandPanelTest, NothingIsPressedBeforeTheBattleHasBegun) {
  BuildingLogicObject& barracks = PlaceBarracks();
  barracks.record.production = {.code = kSoldier, .cost = {.gold = 80}, .endTime = 200'000};
  Select({&barracks});
  // Undoes the fixture's MarkBattleStarted, which puts the panel back to waiting. The same press
  // and release work again once the mark is set below, so the waiting is what held them.
  ClearPlayerReadyMarks();
  Send(InterfaceEventKind::kEventPress, SlotCentre(0));
  EXPECT_FALSE(Panel().IsSlotPressed());
  Send(InterfaceEventKind::kEventClick, SlotCentre(0));
  EXPECT_TRUE(static_cast<bool>(barracks.record.production.code));

  MarkBattleStarted();
  Send(InterfaceEventKind::kEventPress, SlotCentre(0));
  Send(InterfaceEventKind::kEventClick, SlotCentre(0));
  EXPECT_FALSE(static_cast<bool>(barracks.record.production.code));
}

// The areas join without a gap: x = 44 still belongs to slot 0, and 45 starts the next column. The
// point (45, 90) is column 1 of row 2, slot 7, which a lone soldier leaves empty, and (90, 45) is
// column 2 of row 1, slot 5. One pixel left of the grid hits nothing.
TEST_F(CommandPanelTest, SlotsAreHitOnTheirWiderGridAndEmptyOnesNotAtAll) {
  Select({&PlaceUnit(kSoldier)});
  const Rect grid = Panel().Layout().slots;
  EXPECT_EQ(Panel().HitTestCommandSlot({grid.x + 44, grid.y}, false), 0);
  EXPECT_EQ(Panel().HitTestCommandSlot({grid.x + 45, grid.y + 90}, false), -1) << "slot 7 is empty";
  EXPECT_EQ(Panel().HitTestCommandSlot({grid.x + 90, grid.y + 45}, false), 5);
  EXPECT_EQ(Panel().HitTestCommandSlot({grid.x - 1, grid.y}, false), -1);
}

TEST_F(CommandPanelTest, AClickOnAQueueEntryTakesItOutAndTheRunningOneIsRefunded) {
  BuildingLogicObject& barracks = PlaceBarracks();
  barracks.record.production = {.code = kSoldier, .cost = {.gold = 80}, .endTime = 200'000};
  // The strip shows the running production as entry 0 and the waiting orders from entry 1 on. With
  // two orders waiting, entries 0 to 2 can be hit and entry 3 cannot.
  barracks.productionQueue.AppendOrder({.kind = OrderKind::kProduce, .code = kArcher});
  barracks.productionQueue.AppendOrder({.kind = OrderKind::kProduce, .code = kSoldier});
  Select({&barracks});
  SetCommandPanelValue(InfoPage::kBuilding);
  const PanelLayout& layout = Panel().Layout();
  const auto entryCentre = [&](int i) { return layout.queueEntries[i].Centre(); };
  EXPECT_EQ(Panel().HitTestInfoArea(entryCentre(3)).code, InfoCode::kNone) << "only three entries";

  // Queue entries act on the press, unlike the command slots, which wait for the release. Entry 1
  // is the archer, so the soldier behind it moves up to the head of the queue.
  Send(InterfaceEventKind::kEventPress, entryCentre(1));
  ASSERT_EQ(barracks.productionQueue.Count(), 1);
  EXPECT_EQ(barracks.productionQueue.GetOrderQueueHead()->code, kSoldier);

  Send(InterfaceEventKind::kEventPress, entryCentre(0));
  // The stock was empty before, so the 80 gold is the refund of the running production; the
  // waiting archer taken out earlier gave nothing back.
  EXPECT_EQ(GetSideSlot(0).stock.gold, 80);

  Send(InterfaceEventKind::kEventPress, layout.queueStrip.Centre());
  EXPECT_TRUE(barracks.repeatProduction) << "the strip over the queue is the repeat switch";
}

// A building that both trains and holds a garrison shows what it makes whenever something is in
// hand or nobody is inside, and its garrison otherwise; a tower only ever shows its garrison.
TEST_F(CommandPanelTest, AHallWithGarrisonRoomStillShowsWhatItTrains) {
  BuildingLogicObject& hall = PlaceBarracks(0, kHall);
  // Makes sure that the hall really has room. Without it the hall would show its production
  // whatever the rule says, and the test would prove nothing.
  ASSERT_GT(GetGarrisonCapacity(hall, false), 0);
  Select({&hall});
  SetCommandPanelValue(InfoPage::kBuilding);
  const PanelLayout& layout = Panel().Layout();
  EXPECT_EQ(ChooseBuildingPage(hall), BuildingPageKind::kProduction) << "empty and idle";

  hall.record.production = {.code = kSoldier, .cost = {.gold = 80}, .endTime = 200'000};
  EXPECT_EQ(ChooseBuildingPage(hall), BuildingPageKind::kProduction);
  EXPECT_EQ(Panel().HitTestInfoArea(layout.queueEntries[0].Centre()).code,
            InfoCode::kFirstQueueEntry);

  // The work in hand outranks the soldier inside, so the page stays on production until the work
  // is taken away below.
  GarrisonUnit(hall, PlaceUnit(kSoldier));
  ASSERT_EQ(hall.garrison.count, 1);
  EXPECT_EQ(ChooseBuildingPage(hall), BuildingPageKind::kProduction) << "training, one inside";

  hall.record.production = {};
  EXPECT_EQ(ChooseBuildingPage(hall), BuildingPageKind::kGarrison) << "idle, one inside";
  const Rect info = layout.Absolute(layout.info);
  // With the garrison page showing, a point inside the information area answers with the first
  // member, and the place of the first queue entry, which was hit before, no longer answers.
  EXPECT_EQ(Panel().HitTestInfoArea({info.x + 125, info.y + 64}).code,
            InfoCode::kFirstGarrisonMember);
  EXPECT_EQ(Panel().HitTestInfoArea(layout.queueEntries[0].Centre()).code, InfoCode::kNone);

  // Neither work in hand nor a garrison is needed for the tower's page, as there is no production
  // list it could show instead. Another side's hall keeps its contents to itself and gets the
  // plain page.
  EXPECT_EQ(ChooseBuildingPage(PlaceBarracks(0, kTower)), BuildingPageKind::kGarrison)
      << "a tower, empty";
  EXPECT_EQ(ChooseBuildingPage(PlaceBarracks(1, kHall)), BuildingPageKind::kPlain)
      << "another player's";
}

// A power building shows its power in slot 7 or 8, pressable once its research is held.
TEST_F(CommandPanelTest, APowerBuildingOffersItsPowerInTheLastSlots) {
  // Slots 7 and 8 are given as icon numbers, with 0 for an empty slot. The icons are there from
  // the start, and the research makes one of them pressable.
  struct Case {
    const char* what;
    FourCc code;
    Race race;
    int slot7;
    int slot8;
    FourCc research;  // Held in the second half of the case.
    int pressable;    // The slot that the research opens.
  };
  const std::vector<Case> cases{
      {"a levy camp calls up", "BPCG"_cc, Race::kOrc, 20, 0, "PSLH"_cc, 7},
      {"a barracks calls up the brood", "BAS1"_cc, Race::kSwarm, 68, 0, "PBRD"_cc, 7},
      {"a market trades", "BPMA"_cc, Race::kKnight, 29, 0, "PTRA"_cc, 7},
      {"a chapel heals", "BPHE"_cc, Race::kWoodElf, 24, 0, "PELC"_cc, 7},
      {"a crypt summons the lesser", "BPAH"_cc, Race::kDarkDwarf, 73, 74, "PAS0"_cc, 7},
      {"and the greater", "BPAH"_cc, Race::kDarkDwarf, 73, 74, "PAS1"_cc, 8},
      {"a cathedral shoots from the second", "BPCA"_cc, Race::kKnight, 9, 51, "PHOL"_cc, 8},
      {"a plague keep", "BKG2"_cc, Race::kBlightfolk, 0, 84, "PCN0"_cc, 8},
  };
  // Leaves room in the army. The call-up cases could not become pressable otherwise, as the full
  // army further down shows.
  SetArmyStrength(0, {.size = 1, .limit = 20});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    types.AddBuilding(MakeBuildingType(c.code));
    EditSideSlot(0).race = c.race;
    // The buildings of earlier cases stay on the map. Deselecting before the new one is picked
    // keeps them out of the selection that the panel judges.
    BuildingLogicObject& building = PlaceBarracks(0, c.code);
    DeselectAll();
    Select({&building});
    EXPECT_EQ(static_cast<int>(Panel().Slots()[7].icon), c.slot7);
    EXPECT_EQ(static_cast<int>(Panel().Slots()[8].icon), c.slot8);
    EXPECT_FALSE(Panel().Slots()[7].enabled);
    EXPECT_FALSE(Panel().Slots()[8].enabled);
    GrantResearch(0, c.research);
    // The research is granted behind the panel's back, so the panel is asked to look at the same
    // selection again before its slots are read.
    RefreshPanelForSelection(false);
    EXPECT_TRUE(Panel().Slots()[c.pressable].enabled);
    // Each case starts with no research held. The crypt's two cases rely on this: one research
    // opens slot 7, the other slot 8, and neither may carry over.
    ResetResearch();
  }

  // A keep of the blight strikes from afar only once the research is held.
  types.AddBuilding(MakeBuildingType("BKR1"_cc));
  EditSideSlot(0).race = Race::kSwarm;
  DeselectAll();
  Select({&PlaceBarracks(0, "BKR1"_cc)});
  // Here the icon itself is missing until the research is held, whereas the powers in the table
  // above show theirs greyed.
  EXPECT_EQ(Panel().Slots()[7].icon, CommandIcon::kEmpty);
  GrantResearch(0, "PFA1"_cc);
  RefreshPanelForSelection(false);
  EXPECT_EQ(Panel().Slots()[7].icon, CommandIcon::kWeakenFromAfar);
  EXPECT_TRUE(Panel().Slots()[7].enabled);
  ResetResearch();

  // A clear sky needs rain or night, which this battle lacks.
  types.AddBuilding(MakeBuildingType("BPMT"_cc));
  EditSideSlot(0).race = Race::kKnight;
  // The research is held before the building is selected, so its lack cannot be what greys the
  // button.
  GrantResearch(0, "PROD"_cc);
  DeselectAll();
  Select({&PlaceBarracks(0, "BPMT"_cc)});
  EXPECT_EQ(Panel().Slots()[7].icon, CommandIcon::kClearSky);
  EXPECT_FALSE(Panel().Slots()[7].enabled);
  ResetResearch();

  // A full army calls up no one, and another side's building offers no power.
  SetArmyStrength(0, {.size = 20, .limit = 20});
  // The research for the call-up is held, so the full army of 20 out of 20 is what keeps the
  // button greyed.
  GrantResearch(0, "PSLH"_cc);
  EditSideSlot(0).race = Race::kOrc;
  DeselectAll();
  Select({&PlaceBarracks(0, "BPCG"_cc)});
  EXPECT_EQ(Panel().Slots()[7].icon, CommandIcon::kCallUp);
  EXPECT_FALSE(Panel().Slots()[7].enabled);
  DeselectAll();
  Select({&PlaceBarracks(1, "BPCG"_cc)});
  EXPECT_EQ(Panel().Slots()[7].icon, CommandIcon::kEmpty);
  ResetResearch();
  // Race and army strength belong to the side's shared slot, so they are put back for whatever
  // runs next.
  EditSideSlot(0).race = Race::kKnight;
  SetArmyStrength(0, {});
}

// Keys reach the buttons by their icons; a command that waits for the map leaves only a way back.
TEST_F(CommandPanelTest, AButtonPressedByItsIconWaitsForItsTarget) {
  Select({&PlaceUnit(kSoldier)});
  // A press by icon searches the slots on show and returns false when none carries that icon, so a
  // key cannot reach a command that the panel does not offer.
  EXPECT_FALSE(PressCommandSlotByIcon(CommandIcon::kFormations)) << "one unit has no formations";
  EXPECT_TRUE(PressCommandSlotByIcon(CommandIcon::kMove));
  EXPECT_EQ(Panel().GetMode(), PanelMode::kAwaitingTarget);
  // Slot 0 holds the way back, which is the cancel icon pressed below, and the other eight are
  // empty.
  EXPECT_EQ(Icons(), (std::vector<int>{16, 0, 0, 0, 0, 0, 0, 0, 0}));

  EXPECT_TRUE(PressCommandSlotByIcon(CommandIcon::kCancel));
  EXPECT_EQ(Panel().GetMode(), PanelMode::kUnit);
  EXPECT_EQ(Panel().Slots()[1].icon, CommandIcon::kMove);
}

TEST_F(CommandPanelTest, ARightClickOnAUnitOpensItsDetailsForNineSeconds) {
  Select({&PlaceUnit(kSoldier)});
  SetCommandPanelValue(InfoPage::kUnit);
  // The layout gives the information area relative to the panel; Absolute turns it into screen
  // coordinates, which the events carry.
  const Point inside = Panel().Layout().Absolute(Panel().Layout().info).TopLeft() + Point{60, 40};
  // Sends one press and returns the page that shows after it. The time comes from the event, so
  // the test decides how far apart the presses are.
  const auto press = [&](EventFlag button, std::uint32_t time) {
    HandleCommandPanelEvent({.kind = InterfaceEventKind::kEventPress,
                             .position = inside,
                             .flags = EventFlags{button},
                             .time = time});
    return static_cast<InfoPage>(Panel().GetSectionValue(PanelSection::kInfo));
  };
  EXPECT_EQ(press(EventFlag::kRightButton, 1000), InfoPage::kCombatDetails);
  EXPECT_EQ(press(EventFlag::kLeftButton, 1100), InfoPage::kUnit) << "a click takes it back";
  EXPECT_EQ(press(EventFlag::kRightButton, 2000), InfoPage::kCombatDetails);
  // The details were opened again at 2000, so the timer event at 11'000 comes exactly nine seconds
  // later, and that is enough to close them.
  HandleCommandPanelEvent({.kind = InterfaceEventKind::kEventTimer, .time = 11'000});
  EXPECT_EQ(Panel().GetSectionValue(PanelSection::kInfo), static_cast<int>(InfoPage::kUnit));
}

TEST_F(CommandPanelTest, BarsOfNoMaximumStayEmpty) {
  struct Case {
    int value, maximum, filled;
  };
  // The filled part is width * value / maximum, held between 0 and the width: 98 * 50 / 100 = 49,
  // and 20 of 10 stops at 98. A maximum of zero or less gives an empty bar and no division. The
  // product for 1500 of 1500 is 147'000, more than 16 bits hold, and must still come out as 98.
  for (const Case& c : {Case{50, 100, 49}, Case{5, 0, 0}, Case{5, -4, 0}, Case{-3, 10, 0},
                        Case{20, 10, 98}, Case{1500, 1500, 98}}) {
    EXPECT_EQ(FilledBarWidth(98, c.value, c.maximum), c.filled) << c.value << "/" << c.maximum;
  }
  // The strips count up as health goes down, from 0 for a full bar to 15 for the last point of
  // 500. More health than the maximum still means strip 0, while health below zero runs off the
  // end and a maximum of zero has no strip at all.
  EXPECT_EQ(SideAreaHealthStrip(500, 500), 0);
  EXPECT_EQ(SideAreaHealthStrip(1, 500), 15);
  EXPECT_EQ(SideAreaHealthStrip(900, 500), 0);
  EXPECT_EQ(SideAreaHealthStrip(-50, 500), std::nullopt) << "beyond the last strip";
  EXPECT_EQ(SideAreaHealthStrip(10, 0), std::nullopt);
}

TEST_F(CommandPanelTest, TheMinimapLayersTakeTurns) {
  // Collects what the minimap section holds after each of 19 ticks, which is one whole round of
  // the sequence. The second call starts at the beginning again, which shows that the first one
  // ended exactly at the round's end.
  const auto cycle = [] {
    std::vector<int> steps;
    for (int tick = 0; tick < 19; ++tick) {
      UpdateCommandPanelTick();
      steps.push_back(Panel().GetSectionValue(PanelSection::kMinimap));
    }
    return steps;
  };
  EXPECT_EQ(cycle(),
            (std::vector<int>{6, 17, 6, 17, 6, 17, 6, 5, 6, 17, 6, 17, 6, 17, 6, 17, 6, 17, 5}))
      << "without shroud or fog";
  GameOptionsBlock options = GetBattleOptions();
  options.fogMode = FogMode::kOn;
  // With the shroud and the fog on, the steps keep their places in the round but have other
  // values: 5 where 6 stood, 7 at the eighth tick and 10 at the last.
  options.hiddenMap = true;
  SetBattleOptions(options);
  EXPECT_EQ(cycle(),
            (std::vector<int>{5, 17, 5, 17, 5, 17, 5, 7, 5, 17, 5, 17, 5, 17, 5, 17, 5, 17, 10}));
}

TEST_F(CommandPanelTest, TheMinimapScalesByTheMapWidth) {
  const Rect minimap = Panel().Layout().minimap;
  // One pixel of the minimap stands for one cell here, and the minimap is 128 pixels across: 127
  // is the last pixel that gives a cell, while 128 lies outside and gives none.
  EXPECT_EQ(MinimapPointToMap({minimap.x + 64, minimap.y + 32}), (Cell{64, 32}));
  EXPECT_EQ(MinimapPointToMap({minimap.x + 127, minimap.y + 127}), (Cell{127, 127}));
  EXPECT_EQ(MinimapPointToMap({minimap.x + 128, minimap.y}), std::nullopt);
}

// Without a living hero, a click turns the hero area's pages, which fall back by themselves.
TEST_F(CommandPanelTest, TheHeroPagesTurnAndFallBack) {
  const Point portrait = Panel().Layout().portrait.Centre();
  // Sends a right press on the portrait and returns the number of the page that shows after it.
  const auto click = [&](std::uint32_t time) {
    HandleCommandPanelEvent({.kind = InterfaceEventKind::kEventPress,
                             .position = portrait,
                             .flags = EventFlags{EventFlag::kRightButton},
                             .time = time});
    return Panel().GetSectionValue(PanelSection::kHero);
  };
  // Three pages in a ring: 0, 1, 2 and back to 0. The last click turns to page 1 at 2000, so the
  // page stands at 10'999 and falls back at 11'000, nine seconds after the click.
  EXPECT_EQ(click(1000), 1);
  EXPECT_EQ(click(1100), 2);
  EXPECT_EQ(click(1200), 0);
  EXPECT_EQ(click(2000), 1);
  HandleCommandPanelEvent({.kind = InterfaceEventKind::kEventTimer, .time = 10'999});
  EXPECT_EQ(Panel().GetSectionValue(PanelSection::kHero), 1);
  HandleCommandPanelEvent({.kind = InterfaceEventKind::kEventTimer, .time = 11'000});
  EXPECT_EQ(Panel().GetSectionValue(PanelSection::kHero), 0);
}

// A living hero's figures pages take the portrait's place on a warm background that reaches
// below it; page 0 brings the portrait back.
TEST_F(CommandPanelTest, TheHerosFiguresPagesDrawOverThePortrait) {
  const int width = GetScreenWidthSetting();
  SetScreenWidthSetting(800);
  // The panel takes its layout from the width at the moment it is created, so a change of the
  // setting needs a new panel.
  DeleteCommandPanel();
  CreateCommandPanel();
  UnitLogicObject& hero = PlaceUnit(kSoldier);
  hero.record.isHero = true;
  SetHeroUnit(0, &hero);
  const Rect portrait = Panel().Layout().portrait;
  // A point 26 pixels under the portrait's lower edge, where the figures pages paint their
  // background and the portrait's page paints nothing.
  const Point below{portrait.x + 1, portrait.y + portrait.height + 26};
  // Makes sure that the point is on the test's screen before a pixel is read from it.
  ASSERT_TRUE(Rect::At({}, TheDisplay().GetDisplaySize()).Contains(below));
  const auto turnAndDraw = [&](std::uint32_t time) {
    HandleCommandPanelEvent({.kind = InterfaceEventKind::kEventPress,
                             .position = portrait.Centre(),
                             .flags = EventFlags{EventFlag::kRightButton},
                             .time = time});
    UpdateCommandPanelTick();
    DrawCommandPanel();
    return UnpackColour(TheDisplay().GetPixelFormat(), TestDisplay::PixelAt(kScreen, below));
  };
  // The clicks at 1000 and 1100 turn to pages 1 and 2, and the one at 1200 further down returns to
  // page 0.
  for (std::uint32_t time : {1000u, 1100u}) {
    const Rgb shown = turnAndDraw(time);
    EXPECT_GT(shown.red, 40) << "page at " << time;
    EXPECT_GT(shown.red, shown.blue);
  }
  // The figures pages have left their colour on this pixel. It is made black, so that it stays
  // black unless page 0 draws there.
  TheDisplay().FillRectRgb(kScreen, Rect::At(below, {1, 1}), Rgb{0, 0, 0});
  EXPECT_EQ(turnAndDraw(1200).red, 0) << "the portrait's page";
  // The side's hero is taken back before the fixture removes the unit that it points to.
  SetHeroUnit(0, nullptr);
  SetScreenWidthSetting(width);
}

// A level waiting to be spent shows its own picture in the portrait's place; once it is spent,
// the portrait comes back.
TEST_F(CommandPanelTest, APendingLevelTakesThePortraitsPlace) {
  const int width = GetScreenWidthSetting();
  SetScreenWidthSetting(800);
  DeleteCommandPanel();
  CreateCommandPanel();
  UnitLogicObject& hero = PlaceUnit(kSoldier);
  hero.record.isHero = true;
  SetHeroUnit(0, &hero);
  const Rect portrait = Panel().Layout().portrait;
  constexpr Rgb kLevelUp{240, 190, 60};
  // The level-up picture becomes one plain colour, strong in red and weak in blue, which the
  // screen can be checked for without a picture file.
  TheDisplay().FillRectRgb(surface::kLevelUpPortrait, {0, 0, 98, 98}, kLevelUp);
  const Point corner{portrait.x + 90, portrait.y + 4};  // Clear of the frame piece and the words.
  // Wipes the portrait's place to black before each drawing, so that the pixel cannot come from
  // the drawing before. The pending mark is read from the current hero, and the panel has to be
  // invalidated because the test changes that record directly.
  const auto drawn = [&](bool pending) {
    EditCurrentHero().levelUpPending = pending;
    TheDisplay().FillRectRgb(kScreen, portrait, Rgb{0, 0, 0});
    InvalidateCommandPanel();
    UpdateCommandPanelTick();
    DrawCommandPanel();
    return UnpackColour(TheDisplay().GetPixelFormat(), TestDisplay::PixelAt(kScreen, corner));
  };
  const Rgb pending = drawn(true);
  EXPECT_GT(pending.red, 200);
  EXPECT_LT(pending.blue, 100);
  EXPECT_LT(drawn(false).red, 40) << "the portrait, which this test has no picture for";
  EditCurrentHero().levelUpPending = false;
  SetHeroUnit(0, nullptr);
  SetScreenWidthSetting(width);
}

// Where the box lands on the minimap, cut by its edges, and how long it stays.
TEST_F(CommandPanelTest, TheEventMarkerIsCutByTheMinimapsEdgesAndRunsItsCourse) {
  struct Case {
    // The box is 64 by 64 and centred on the pixel, and the minimap is 128 wide. For (10, 100) its
    // corner would be (-22, 68): the 22 columns on the left are cut off, which leaves offset 22
    // and width 42, and below row 128 is cut off, which leaves a height of 60.
    Point pixel;
    Point to, offset;
    Size size;
  };
  for (const Case& c :
       {Case{{0, 0}, {0, 0}, {32, 32}, {32, 32}}, Case{{127, 127}, {95, 95}, {0, 0}, {33, 33}},
        Case{{64, 64}, {32, 32}, {0, 0}, {64, 64}}, Case{{10, 100}, {0, 68}, {22, 0}, {42, 60}}}) {
    // A marker that is running refuses a new one, so each case gets a new panel.
    DeleteCommandPanel();
    CreateCommandPanel();
    FindCommandPanel()->StartEventMarker(c.pixel);
    const MinimapEventMarker& marker = Panel().EventMarker();
    EXPECT_EQ(marker.to, c.to) << c.pixel.x << "," << c.pixel.y;
    EXPECT_EQ(marker.offset, c.offset) << c.pixel.x << "," << c.pixel.y;
    EXPECT_EQ(marker.size, c.size) << c.pixel.x << "," << c.pixel.y;
  }
  for (int tick = 0; tick < 50; ++tick) UpdateCommandPanelTick();
  // The marker of the last case is still running here, so its place and its count of 50 must
  // survive the second call.
  FindCommandPanel()->StartEventMarker({0, 0});
  EXPECT_EQ(Panel().EventMarker().to, (Point{0, 68})) << "a running marker is not moved";
  EXPECT_EQ(Panel().EventMarker().counter, 50);
  // With the 50 ticks before, this makes 99, at which the marker still runs.
  for (int tick = 0; tick < 49; ++tick) UpdateCommandPanelTick();
  EXPECT_TRUE(Panel().IsEventMarkerRunning());
  UpdateCommandPanelTick();
  EXPECT_FALSE(Panel().IsEventMarkerRunning()) << "it ends at the hundredth tick";
}

TEST_F(CommandPanelTest, TheTooltipFollowsThePointerAndGoesOnAClick) {
  // Texts 1 and 2 are what the first two slots of a soldier show as their titles, whose icons have
  // the same numbers.
  world.Home().Write("English\\GAME.TXT", "1200\n[0001] Stop\n[0002] Move\n");
  ChooseLanguage("");
  ASSERT_TRUE(LoadGameTexts());
  Select({&PlaceUnit(kSoldier)});
  CommandPanel& panel = *FindCommandPanel();
  Send(InterfaceEventKind::kEventPointerMove, SlotCentre(0));
  ASSERT_TRUE(panel.IsTooltipShown());
  EXPECT_EQ(panel.Tooltip().text.title, "Stop");
  const Rect shown = panel.Tooltip().area;
  // The box is drawn once before the pointer moves on, so that the later steps work on a tooltip
  // that has really been on the screen.
  UpdateCommandPanelTick();
  panel.DrawCommandTooltip(true);

  // Three pixels right and two down is still slot 0, so the box does not follow the pointer inside
  // one button.
  Send(InterfaceEventKind::kEventPointerMove, SlotCentre(0) + Point{3, 2});
  EXPECT_EQ(panel.Tooltip().area, shown) << "the same button keeps its box where it was";

  Send(InterfaceEventKind::kEventPointerMove, SlotCentre(1));
  EXPECT_EQ(panel.Tooltip().text.title, "Move");
  // The press closes the box. The slots must then be marked as changed, since the box had covered
  // part of the panel.
  Send(InterfaceEventKind::kEventPress, SlotCentre(1));
  EXPECT_FALSE(panel.IsTooltipShown());
  EXPECT_TRUE(panel.IsSectionDirty(PanelSection::kSlots)) << "what lay under the box is drawn";
  // The loaded texts are shared by the process and are let go here, so that other tests do not see
  // them.
  FreeGameTexts();
}

// The slots are filled anew under a pointer that rests on one: the box stays with a button that
// stays, and goes with one that goes.
TEST_F(CommandPanelTest, TheTooltipGoesWithItsButton) {
  world.Home().Write("English\\GAME.TXT", "1200\n[0001] Stop\n");
  ChooseLanguage("");
  ASSERT_TRUE(LoadGameTexts());
  UnitLogicObject& soldier = PlaceUnit(kSoldier);
  Select({&soldier});
  CommandPanel& panel = *FindCommandPanel();
  // This is the last pointer event of the test. What happens to the box afterwards comes from the
  // slots being filled again.
  Send(InterfaceEventKind::kEventPointerMove, SlotCentre(0));
  ASSERT_TRUE(panel.IsTooltipShown());
  const Rect shown = panel.Tooltip().area;
  // Slot 0 gets the same button again, so the box neither closes nor moves.
  panel.RebuildCommandSlots();
  ASSERT_TRUE(panel.IsTooltipShown());
  EXPECT_EQ(panel.Tooltip().area, shown);

  // Nothing tells the panel directly here: the unit leaves the selection, the slots are emptied,
  // and the box over slot 0 closes with them.
  soldier.Deselect();
  ASSERT_EQ(Panel().Slots()[0].icon, CommandIcon::kEmpty);
  EXPECT_FALSE(panel.IsTooltipShown()) << "no box is left over an empty slot";
  EXPECT_TRUE(panel.IsSectionDirty(PanelSection::kSlots));
  FreeGameTexts();
}

// A group of two in which one falls shows the one left standing.
TEST_F(CommandPanelTest, AGroupThatLosesAllButOneTurnsIntoItsPage) {
  UnitLogicObject& first = PlaceUnit(kSoldier);
  UnitLogicObject& second = PlaceUnit(kSoldier);
  Select({&first, &second});
  SetCommandPanelValue(InfoPage::kGroup);
  // The first message comes while both units live and must change nothing, so the page turns
  // because of the lost hit points and not because of the message.
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kUnitChanged, 0, second.GetObjectId());
  EXPECT_EQ(Panel().GetSectionValue(PanelSection::kInfo), static_cast<int>(InfoPage::kGroup));
  // The fallen unit is still selected. The panel has to count the living members of the selection
  // to find that one is left.
  second.record.hitPoints = 0;
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kUnitChanged, 0, second.GetObjectId());
  EXPECT_EQ(Panel().GetSectionValue(PanelSection::kInfo), static_cast<int>(InfoPage::kUnit));
  EXPECT_EQ(Panel().GetMode(), PanelMode::kUnit);
}

// Chosen units that leave without a click, into a mine or out of the battle, leave the side's
// summary behind them, and not an empty page.
TEST_F(CommandPanelTest, AGroupThatLeavesWholeTurnsIntoTheSideSummary) {
  // Tried from both pages. With one unit left the page is the unit's, whichever it was before, and
  // with none left it is the side's summary, together with the mode for an empty selection.
  for (const InfoPage page : {InfoPage::kUnit, InfoPage::kGroup}) {
    UnitLogicObject& first = PlaceUnit(kSoldier);
    UnitLogicObject& second = PlaceUnit(kSoldier);
    Select({&first, &second});
    SetCommandPanelValue(page);
    // Deselect takes a unit out without any event reaching the panel's own click handling, as
    // happens when a unit leaves the map.
    first.Deselect();
    EXPECT_EQ(Panel().GetSectionValue(PanelSection::kInfo), static_cast<int>(InfoPage::kUnit));
    second.Deselect();
    EXPECT_EQ(Panel().GetSectionValue(PanelSection::kInfo),
              static_cast<int>(InfoPage::kSideSummary))
        << static_cast<int>(page);
    EXPECT_EQ(Panel().GetMode(), PanelMode::kNoSelection);
  }
}

// Each place of the panel's marks that the one-unit and group pages copy from is painted a colour
// of its own, so that the colour on the screen tells which mark was drawn.
class PageMarksTest : public CommandPanelTest {
 public:
  // The base has already created a panel for the old width, so after the width is set it is
  // deleted and made again.
  PageMarksTest() : CommandPanelTest(WithMarks()), width_(GetScreenWidthSetting()) {
    SetScreenWidthSetting(800);  // The panel as wide as the test's screen.
    DeleteCommandPanel();
    CreateCommandPanel();
    // Magenta is the key colour, so the whole sheet starts out invisible, and only the marks
    // painted after this can show.
    TheDisplay().FillRectRgb(surface::kPanelMarks, {0, 0, 360, 180}, kMagenta);
    for (const auto& [x, colour] : kStatusColours) {
      TheDisplay().FillRectRgb(surface::kPanelMarks, {x, 0, 16, 16}, colour);
    }
    TheDisplay().FillRectRgb(surface::kPanelMarks, {80, 40, 16, 16}, kFirstProfileColour);
  }
  ~PageMarksTest() override { SetScreenWidthSetting(width_); }

  // Static, because it is called to make the argument of the base constructor, before the fixture
  // itself exists.
  static TestDisplaySetup WithMarks() {
    TestDisplaySetup setup = PanelDisplay();
    setup.surfaces.push_back({.id = surface::kPanelMarks, .size = {360, 180}, .keyed = true});
    setup.surfaces.push_back({.id = kCountIcons, .size = {24 * 16, 20}, .keyed = true});
    return setup;
  }

  // Draws the page afresh and reads the middle of a 16-pixel mark drawn at that corner.
  static Rgb MarkAt(Point corner) {
    const Point middle = corner + Point{8, 8};
    // The pixel is made black first, so a mark left by an earlier drawing is not taken for a new
    // one.
    TheDisplay().FillRectRgb(kScreen, Rect::At(middle, {1, 1}), Rgb{0, 0, 0});
    InvalidateCommandPanel();
    UpdateCommandPanelTick();
    DrawCommandPanel();
    return UnpackColour(TheDisplay().GetPixelFormat(), TestDisplay::PixelAt(kScreen, middle));
  }

  Point StatusCorner() const {
    const Rect info = Panel().Layout().Absolute(Panel().Layout().info);
    return {info.x + 10, info.y + 10};
  }

  static constexpr SurfaceId kCountIcons{393};
  static constexpr Rgb kFirstProfileColour{0, 0, 248};
  // The x of each mark on the sheet with its test colour. The channels are 0, 128 or 248, whose
  // low three bits are clear, so packing them into five bits loses nothing and exact comparison
  // works.
  static constexpr std::pair<int, Rgb> kStatusColours[] = {
      {200, {248, 0, 0}},   {216, {0, 248, 0}},   {232, {248, 248, 0}},
      {248, {0, 248, 248}}, {264, {248, 128, 0}}, {280, {128, 0, 248}},
  };
  static Rgb StatusColour(int x) {
    for (const auto& [at, colour] : kStatusColours) {
      if (at == x) return colour;
    }
    return {};
  }

 private:
  int width_;
};

// The corner shows the first state that has a mark, chaos before awe, fear and terror, and poison
// before disease; a unit in none of them shows nothing there.
TEST_F(PageMarksTest, TheOneUnitPageMarksTheFirstStateThatApplies) {
  UnitLogicObject& unit = PlaceUnit(kSoldier);
  Select({&unit});
  SetCommandPanelValue(InfoPage::kUnit);
  EXPECT_EQ(MarkAt(StatusCorner()), (Rgb{0, 0, 0}));

  // The states pile up and none is taken away again, from the weakest to the strongest: disease,
  // poison, terror, fear, awe, chaos. Each step therefore shows that the new state wins over all
  // that are already there.
  unit.ailments.diseased = true;
  EXPECT_EQ(MarkAt(StatusCorner()), StatusColour(264));
  unit.ailments.poisoned = true;
  EXPECT_EQ(MarkAt(StatusCorner()), StatusColour(280));
  struct Step {
    UnitCondition condition;
    int x;
  };
  for (const Step step : {Step{UnitCondition::kTerror, 216}, Step{UnitCondition::kFear, 200},
                          Step{UnitCondition::kAwe, 248}, Step{UnitCondition::kChaos, 232}}) {
    // Terror shows the mark at 216 until fear is set as well and the one at 200 takes over; the
    // order of the steps is the reverse of the panel's order of preference.
    unit.record.conditions.Set(step.condition, true);
    EXPECT_EQ(MarkAt(StatusCorner()), StatusColour(step.x)) << step.x;
  }
}

// A unit's level is shown by badges, a whole five by the upper one; a titan shows none.
TEST_F(PageMarksTest, ATitanShowsNoBadgeOfItsLevel) {
  constexpr Rgb kFiveBadge{248, 248, 248};
  // Paints the second picture in its row, 29 pixels wide, which is the badge for a whole five.
  TheDisplay().FillRectRgb(surface::kPanelMarks, {45 + 29, 142, 29, 16}, kFiveBadge);
  UnitLogicObject& unit = PlaceUnit(kSoldier);
  // Level 6 is one whole five and one more, so the upper badge must be shown.
  unit.record.level = 6;
  Select({&unit});
  SetCommandPanelValue(InfoPage::kUnit);
  const Rect info = Panel().Layout().Absolute(Panel().Layout().info);
  const Point badge{info.x + 10, info.y + 95};
  EXPECT_EQ(MarkAt(badge), kFiveBadge);
  // The level stays at 6 and the selection is unchanged, so this flag alone removes the badge.
  unit.tClass = true;
  EXPECT_EQ(MarkAt(badge), (Rgb{0, 0, 0}));
}

// The damage line gives what a spell adds to the unit's own, and the icon of the kind of damage
// moves along to stay behind it.
TEST_F(PageMarksTest, TheDamageLineShowsWhatASpellAdds) {
  constexpr Rgb kPiercingIcon{248, 0, 128};
  // The sheet is made invisible first and one icon painted on it, so that a hit means piercing
  // damage and no other kind.
  TheDisplay().FillRectRgb(kCountIcons, {0, 0, 24 * 16, 20}, kMagenta);
  TheDisplay().FillRectRgb(kCountIcons, *GetDamageKindIcon(DamageType::kPiercing), kPiercingIcon);
  UnitLogicObject& unit = PlaceUnit(kSoldier);
  Select({&unit});
  SetCommandPanelValue(InfoPage::kUnit);
  const Rect info = Panel().Layout().Absolute(Panel().Layout().info);
  // The figures start 11 pixels right of the labels; every letter of the test's font is 6 wide.
  const int figures = info.x + 213 + 11;
  const int line = info.y + 44 + 3 * 14;  // Below combat, health and speed.
  // MarkAt reads 8 pixels inside the corner it is given, so 8 is taken off both ways and the pixel
  // read is exactly (x, line).
  const auto iconAt = [&](int x) { return MarkAt({x - 8, line - 8}) == kPiercingIcon; };
  // The icon begins 15 pixels behind the text. "0" is one letter of 6 pixels, so its first column
  // is at figures + 21, and the extra 1 steps inside it.
  EXPECT_TRUE(iconAt(figures + 6 + 15 + 1)) << "behind \"0\"";

  SpellEffectRecord sharper{.kind = EffectKind::kAttackChange, .amount = 1};
  sharper.extras = {4, ToIndex(DamageType::kPiercing), -1, 0};
  // The expiry lies 10'000 after the present clock, so the effect is in force while the page is
  // drawn.
  unit.spellEffects.AddSpellEffect({.record = sharper, .expiry = GetGameClock() + 10'000});
  EXPECT_FALSE(iconAt(figures + 6 + 15 + 1));
  // "0 +4" is four letters, the space among them, so the icon moves from figures + 21 to figures +
  // 24 + 15 = figures + 39.
  EXPECT_TRUE(iconAt(figures + 4 * 6 + 15 + 1)) << "behind \"0 +4\"";
}

// A tower shoots with the kind of damage of the archer who leads its garrison, and its page shows
// that kind behind the damage; with nobody shooting from it, no kind is shown.
TEST_F(PageMarksTest, AGarrisonedTowerShowsItsArchersKindOfDamage) {
  constexpr Rgb kFireIcon{248, 128, 0};
  TheDisplay().FillRectRgb(kCountIcons, {0, 0, 24 * 16, 20}, kMagenta);
  TheDisplay().FillRectRgb(kCountIcons, *GetDamageKindIcon(DamageType::kFire), kFireIcon);
  BuildingLogicObject& tower = PlaceBarracks(0, kTower);
  Select({&tower});
  SetCommandPanelValue(InfoPage::kBuilding);
  ASSERT_EQ(ChooseBuildingPage(tower), BuildingPageKind::kGarrison);
  const PanelLayout& layout = Panel().Layout();
  // The damage is the fourth figure, 18 pixels apart, 76 right of where the lines begin.
  const Point title{layout.textAnchors[1].x, layout.panelTop + layout.textAnchors[1].y - 10};
  const Point figure{title.x + 16 + 76, title.y + 20 + 3 * 18};
  // The icon follows the number, so its place depends on how many digits the damage has, at 6
  // pixels each.
  const int digits =
      6 *
      static_cast<int>(std::to_string(tower.GetAttackValues(StatKind::kEffective).damage).size());
  const Point icon{figure.x + digits + 15 + 1, figure.y};
  // The same correction by 8 pixels as MarkAt makes, so that the pixel read is the icon point
  // itself.
  EXPECT_NE(MarkAt(icon - Point{8, 8}), kFireIcon) << "empty";

  UnitLogicObject& archer = PlaceUnit(kArcher);
  // The archer is given missiles and fire damage before it goes in, since the tower takes the kind
  // of damage from the one who shoots from it.
  archer.statusFlags.Set(ArmyFlag::kMissile);
  archer.record.attack.damageType = DamageType::kFire;
  GarrisonUnit(tower, archer);
  ASSERT_EQ(tower.garrison.count, 1);
  // Measured again, because the archer inside may change the tower's damage and with it the number
  // of digits.
  const int shooting =
      6 *
      static_cast<int>(std::to_string(tower.GetAttackValues(StatKind::kEffective).damage).size());
  EXPECT_EQ(MarkAt(Point{figure.x + shooting + 15 + 1, figure.y} - Point{8, 8}), kFireIcon);
}

// The behaviour button shows the profile that the player chose for the unit, or that a whole group
// shares; another side's unit, and a group of mixed behaviours, show none.
TEST_F(PageMarksTest, TheBehaviourButtonShowsTheChosenProfile) {
  UnitLogicObject& own = PlaceUnit(kSoldier);
  Select({&own});
  SetCommandPanelValue(InfoPage::kUnit);
  // A unit that has just been placed has the first profile, whose mark the fixture has painted.
  EXPECT_EQ(MarkAt(Panel().Layout().smallIconA.TopLeft()), kFirstProfileColour);

  DeselectAll();
  UnitLogicObject& enemy = PlaceUnit(kSoldier, 1);
  Select({&enemy});
  SetCommandPanelValue(InfoPage::kUnit);
  EXPECT_EQ(MarkAt(Panel().Layout().smallIconA.TopLeft()), (Rgb{0, 0, 0}));

  DeselectAll();
  UnitLogicObject& other = PlaceUnit(kSoldier);
  Select({&own, &other});
  // The group page has a button of its own, smallIconB, while the page of one unit uses
  // smallIconA.
  SetCommandPanelValue(InfoPage::kGroup);
  EXPECT_EQ(MarkAt(Panel().Layout().smallIconB.TopLeft()), kFirstProfileColour);
  // One member changes its behaviour and the group no longer agrees, so the button goes blank and
  // does not show the profile of either.
  other.SetUnitBehaviourMode(1);
  EXPECT_EQ(MarkAt(Panel().Layout().smallIconB.TopLeft()), (Rgb{0, 0, 0}));
}

// A cell of the group page names its unit, and a click keeps only that one.
TEST_F(CommandPanelTest, AGroupCellPicksOutItsUnit) {
  Select({&PlaceUnit(kSoldier), &PlaceUnit(kArcher)});
  SetCommandPanelValue(InfoPage::kGroup);
  const PanelLayout& layout = Panel().Layout();
  const Point anchor = layout.textAnchors[2];
  // The cells are 29 pixels wide and begin 6 right of the anchor; 14 more reaches the middle of
  // the second one.
  const Point cell{anchor.x + 6 + 29 + 14, layout.panelTop + anchor.y + 14};  // The second.
  const InfoHit hit = Panel().HitTestInfoArea(cell);
  // For a cell of the group page the hit code is the index of the cell itself, counted from 0.
  ASSERT_EQ(static_cast<int>(hit.code), 1);
  // Looked up before the click, because the click changes the selection that the grid is made
  // from.
  LogicObjectBase* member = GetSelectionGridObject(1);
  ASSERT_NE(member, nullptr);

  Send(InterfaceEventKind::kEventPress, cell);
  EXPECT_EQ(CountSelectedObjects(), 1);
  EXPECT_EQ(TheObjectManager().GetSelectionHead(), member);
  EXPECT_EQ(Panel().GetMode(), PanelMode::kUnit);
}

// The pointer names the same object over and over: the side area is drawn again only when what it
// shows changes, and a fallen object is not shown at all.
TEST_F(CommandPanelTest, ASideAreaRedrawsOnlyForAnotherLivingObject) {
  const int width = GetScreenWidthSetting();
  // At 800 the panel has no side areas, so these tests need a wider screen and a new panel made
  // for it.
  SetScreenWidthSetting(1024);
  DeleteCommandPanel();
  CreateCommandPanel();
  CommandPanel& panel = *FindCommandPanel();
  UnitLogicObject& unit = PlaceUnit(kSoldier);
  SetRightSideObject(&unit);
  EXPECT_EQ(panel.GetRightObject(), unit.GetObjectId());
  // The tick clears the mark that the first call set, so that a mark found after the second call
  // could come from that call alone.
  UpdateCommandPanelTick();
  SetRightSideObject(&unit);
  EXPECT_FALSE(panel.IsSectionDirty(PanelSection::kRightArea));

  // The same unit is named again, but with no hit points it counts as nothing: the area lets go of
  // its id and has to be drawn empty.
  unit.record.hitPoints = 0;
  SetRightSideObject(&unit);
  EXPECT_EQ(panel.GetRightObject(), kNoObject);
  EXPECT_TRUE(panel.IsSectionDirty(PanelSection::kRightArea));
  SetScreenWidthSetting(width);
}

// Ground out of sight hides a building in either area, and another side's unit in the left one;
// the wild animals and heroes wear no stars of rank.
TEST_F(CommandPanelTest, ASideAreaHidesWhatTheFogKeepsAndRanksOnlyTrainedUnits) {
  TestMapView view;
  types.AddArmy(MakeArmyType(kSheep));
  BuildingLogicObject& barracks = PlaceBarracks(1);  // At (20, 20).
  UnitLogicObject& own = PlaceUnit(kSoldier);
  UnitLogicObject& enemy = PlaceUnit(kArcher, 1);
  constexpr int kShown = interface_frame::kPicture;
  constexpr int kHidden = interface_frame::kHiddenPicture;
  // Without a FogOfWar component nothing is hidden, not even another side's building.
  EXPECT_EQ(SideAreaPictureFrame(barracks, PanelSection::kRightArea), kShown) << "no fog";

  // Everything is out of sight until something is revealed, so the five answers below come from
  // the fog alone.
  FogOfWar& fog = Component<FogOfWar>::Create(true, true);
  EXPECT_EQ(SideAreaPictureFrame(barracks, PanelSection::kRightArea), kHidden);
  EXPECT_EQ(SideAreaPictureFrame(barracks, PanelSection::kLeftArea), kHidden);
  EXPECT_EQ(SideAreaPictureFrame(enemy, PanelSection::kLeftArea), kHidden);
  // The right area shows the enemy's unit even under the fog, while the left area hides it; a
  // building is hidden in both.
  EXPECT_EQ(SideAreaPictureFrame(enemy, PanelSection::kRightArea), kShown);
  EXPECT_EQ(SideAreaPictureFrame(own, PanelSection::kLeftArea), kShown);
  // Reveals a circle of radius 12 around (15, 15). It takes in the barracks at (20, 20), about 7
  // tiles off, and the enemy at (10, 11), the second unit placed, about 6 tiles off. Shroud and
  // fog are separate layers, and both are brought up to date over the whole map before the
  // pictures are asked for again.
  fog.MarkFogAreaPending({15, 15}, 12);
  fog.RevealSightArea({{15, 15}, 12});
  fog.RevealSightAreaPending({{15, 15}, 12});
  fog.UpdateShroudPieces({0, 0, 64, 64});
  fog.UpdateFogPieces({0, 0, 64, 64});
  EXPECT_EQ(SideAreaPictureFrame(barracks, PanelSection::kRightArea), kShown);
  EXPECT_EQ(SideAreaPictureFrame(enemy, PanelSection::kLeftArea), kShown);
  // The component is shared, so it is destroyed here, and the questions about stars do not involve
  // it.
  Component<FogOfWar>::Destroy();

  EXPECT_TRUE(ShowsSideAreaStars(own));
  EXPECT_FALSE(ShowsSideAreaStars(barracks));
  EXPECT_FALSE(ShowsSideAreaStars(PlaceUnit(kSheep, kNeutralPlayer)));
  UnitLogicObject& hero = PlaceUnit(kSoldier);
  hero.record.isHero = true;
  EXPECT_FALSE(ShowsSideAreaStars(hero));
}

// On a screen wide enough for the side areas, the left one keeps an object for the player to pick
// again; one that is gone empties the area.
TEST_F(CommandPanelTest, TheLeftSideAreaSelectsWhatItKeeps) {
  const int width = GetScreenWidthSetting();
  SetScreenWidthSetting(1024);
  DeleteCommandPanel();
  CreateCommandPanel();
  UnitLogicObject& kept = PlaceUnit(kSoldier);
  UnitLogicObject& other = PlaceUnit(kArcher);
  UnitLogicObject& enemy = PlaceUnit(kArcher, 1);
  const Rect area = Panel().Layout().Absolute(Panel().Layout().leftArea);
  // The time is given with each press, since two presses close together count as a double click.
  const auto press = [&](Point at, EventFlags flags, std::uint32_t time) {
    HandleCommandPanelEvent(
        {.kind = InterfaceEventKind::kEventPress, .position = at, .flags = flags, .time = time});
  };
  const EventFlags left{EventFlag::kLeftButton};
  // Selecting adds to what is there, so the selection is emptied first.
  const auto selectOnly = [&](LogicObjectBase& object) {
    DeselectAll();
    Select({&object});
  };

  SetLeftSideObject(&kept);
  selectOnly(other);
  // The first column of the area does not count as inside, and this press does not count as the
  // first half of a double click either, as the next one carries the same time.
  press({area.x, area.Centre().y}, left, 1000);
  EXPECT_EQ(TheObjectManager().GetSelectionHead(), &other) << "the edge is not inside";
  press(area.Centre(), left, 1000);
  EXPECT_EQ(CountSelectedObjects(), 1);
  EXPECT_EQ(TheObjectManager().GetSelectionHead(), &kept);
  selectOnly(other);
  // 100 milliseconds after the press before it, so this is a double click: it moves the view and
  // leaves the selection as it was.
  press(area.Centre(), left, 1100);
  EXPECT_EQ(TheObjectManager().GetSelectionHead(), &other) << "a double click only goes there";
  // 900 milliseconds later it is a single press again, and Shift puts the kept unit beside the
  // other one.
  press(area.Centre(), left | EventFlag::kShift, 2000);
  EXPECT_EQ(CountSelectedObjects(), 2) << "Shift adds an own unit";

  SetLeftSideObject(&enemy);
  // Shift is ignored for another side's unit: it replaces the two own units and does not join
  // them.
  press(area.Centre(), left | EventFlag::kShift, 3000);
  EXPECT_EQ(CountSelectedObjects(), 1) << "another side's unit is only ever picked alone";
  EXPECT_EQ(TheObjectManager().GetSelectionHead(), &enemy);

  DeselectAll();
  RemoveObjectPair(&enemy, &enemy.GetDisplayObject());
  // The area holds an object id and not a pointer. The press finds that the id leads to nothing
  // any more, empties the area and selects nothing.
  press(area.Centre(), left, 4000);
  EXPECT_EQ(Panel().GetLeftObject(), kNoObject);
  EXPECT_EQ(CountSelectedObjects(), 0);
  SetScreenWidthSetting(width);
}

// A hero takes buildings, and offers its spell book next, before any ability of its type.
TEST_F(CommandPanelTest, AHeroOffersItsActionThenItsSpellBook) {
  UnitLogicObject& hero = PlaceUnit(kSoldier);
  hero.record.isHero = true;
  Select({&hero});
  // The hero's own commands take slots 6 and 7, where the ability buttons of an ordinary unit
  // would be.
  EXPECT_EQ(Icons()[6], static_cast<int>(CommandIcon::kConvert));
  EXPECT_EQ(Icons()[7], static_cast<int>(CommandIcon::kSpellBook));
  EXPECT_FALSE(Panel().Slots()[7].enabled) << "its side knows no spell";
}

// A click on the living hero's portrait picks the hero, alone or, with Shift, beside the rest.
TEST_F(CommandPanelTest, TheHerosPortraitSelectsTheHero) {
  UnitLogicObject& hero = PlaceUnit(kSoldier);
  hero.record.isHero = true;
  SetHeroUnit(0, &hero);
  UnitLogicObject& soldier = PlaceUnit(kSoldier);
  Select({&soldier});
  const Point portrait = Panel().Layout().portrait.Centre();
  const auto click = [&](EventFlags flags, std::uint32_t time) {
    HandleCommandPanelEvent({.kind = InterfaceEventKind::kEventPress,
                             .position = portrait,
                             .flags = flags,
                             .time = time});
  };
  // The left button selects the hero, while the right button is the one that turns the pages when
  // a hero lives.
  click(EventFlags{EventFlag::kLeftButton}, 1000);
  EXPECT_EQ(CountSelectedObjects(), 1);
  EXPECT_EQ(TheObjectManager().GetSelectionHead(), &hero);

  // The selection goes back to the soldier alone, so that a count of two can come only from Shift
  // having added the hero.
  DeselectAll();
  Select({&soldier});
  click(EventFlags{EventFlag::kLeftButton} | EventFlag::kShift, 2000);
  EXPECT_EQ(CountSelectedObjects(), 2);
  EXPECT_EQ(Panel().GetSectionValue(PanelSection::kHero), 0) << "the pages stay";
  SetHeroUnit(0, nullptr);
}

// The hero's inventory button opens the inventory when it is let go over it, and only then.
TEST_F(CommandPanelTest, TheInventoryButtonOpensTheInventoryWhenLetGo) {
  // The inventory opens as a dialog of the map view, so a map view has to exist.
  TestMapView view;
  UnitLogicObject& hero = PlaceUnit(kSoldier);
  hero.record.isHero = true;
  SetHeroUnit(0, &hero);
  const Point button = Panel().Layout().inventoryButton.Centre();
  // The press alone opens nothing; the button acts when it is let go, as the command slots do.
  Send(InterfaceEventKind::kEventPress, button);
  EXPECT_EQ(TheMapView().GetOpenGameDialog(), nullptr);
  Send(InterfaceEventKind::kEventClick, button);
  const GamePanel* open = TheMapView().GetOpenGameDialog();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->GetGameDialogKind(), GamePanelKind::kHeroInventory);
  TheMapView().CloseMapViewPanel();

  // The press starts on the button and the release lands on the portrait, which must cancel it.
  Send(InterfaceEventKind::kEventPress, button);
  Send(InterfaceEventKind::kEventClick, Panel().Layout().portrait.Centre());
  EXPECT_EQ(TheMapView().GetOpenGameDialog(), nullptr) << "let go away from the button";

  // The side still has its hero unit, now without hit points, and the same press and release open
  // nothing.
  hero.record.hitPoints = 0;
  Send(InterfaceEventKind::kEventPress, button);
  Send(InterfaceEventKind::kEventClick, button);
  EXPECT_EQ(TheMapView().GetOpenGameDialog(), nullptr) << "a fallen hero has no inventory here";
  SetHeroUnit(0, nullptr);
}

// The small buttons' sheet with each of its four columns (normal, let go, held, greyed) in a colour
// of its own.
class HeroButtonsTest : public CommandPanelTest {
 public:
  // As in PageMarksTest, the panel is made again for a width of 800 after the base has built one
  // for the old setting.
  HeroButtonsTest() : CommandPanelTest(WithSmallButtons()), width_(GetScreenWidthSetting()) {
    SetScreenWidthSetting(800);  // The panel as wide as the test's screen.
    DeleteCommandPanel();
    CreateCommandPanel();
    for (int column = 0; column < 4; ++column) {
      // A column is 30 pixels wide and runs down the whole sheet, so the colour tells the state of
      // a button whichever row it is copied from.
      TheDisplay().FillRectRgb(surface::kPanelSmallButtons, {column * 30, 0, 30, 120},
                               kColumnColours[column]);
    }
  }
  ~HeroButtonsTest() override { SetScreenWidthSetting(width_); }

  static TestDisplaySetup WithSmallButtons() {
    TestDisplaySetup setup = PanelDisplay();
    setup.surfaces.push_back({.id = surface::kPanelSmallButtons, .size = {120, 120}});
    return setup;
  }

  static Rgb ShownAt(Point point) {
    InvalidateCommandPanel();
    UpdateCommandPanelTick();
    DrawCommandPanel();
    return UnpackColour(TheDisplay().GetPixelFormat(), TestDisplay::PixelAt(kScreen, point));
  }

  static constexpr Rgb kColumnColours[] = {{248, 0, 0}, {0, 248, 0}, {0, 0, 248}, {128, 128, 128}};

 private:
  int width_;
};

// A hero with an empty spell book has its button greyed, and a press on it opens nothing; once
// the hero knows a spell the button is live and opens the book when let go over it.
TEST_F(HeroButtonsTest, TheSpellBookButtonIsGreyedWhileTheHeroKnowsNoSpell) {
  TestMapView view;
  UnitLogicObject& hero = PlaceUnit(kSoldier);
  hero.record.isHero = true;
  SetHeroUnit(0, &hero);
  // A reference into the player's own row, so the changes below are what the panel reads when it
  // decides whether the hero knows a spell.
  PlayerHeroRow& row = EditPlayerHeroRow(GetLocalPlayer());
  const PanelLayout& layout = Panel().Layout();
  const Point button = layout.spellBookButton.Centre();
  const Point drawn = button;
  // With no level in a school the hero knows no spell; a level of 2 in healing is enough to open
  // the book.
  for (const auto& [skill, opens] : {std::pair{0, false}, {2, true}}) {
    row = {};
    row.schoolLevels[SpellSchool::kHealing] = skill;
    // Column 0 is the live button and column 3 the greyed one. The inventory button stays live in
    // both rounds, so the greying belongs to the spell book alone.
    EXPECT_EQ(ShownAt(drawn), kColumnColours[opens ? 0 : 3]) << skill;
    EXPECT_EQ(ShownAt(layout.inventoryButton.Centre()), kColumnColours[0]) << skill;
    Send(InterfaceEventKind::kEventPress, button);
    // A live button shows column 2 while it is held; a greyed one does not change under the press.
    EXPECT_EQ(ShownAt(drawn), kColumnColours[opens ? 2 : 3]) << skill << ": held";
    Send(InterfaceEventKind::kEventClick, button);
    const GamePanel* open = TheMapView().GetOpenGameDialog();
    EXPECT_EQ(open != nullptr, opens) << skill;
    if (open != nullptr) {
      EXPECT_EQ(open->GetGameDialogKind(), GamePanelKind::kSpellBook);
      // The open dialog is closed before the next use of the map view.
      TheMapView().CloseMapViewPanel();
    }
  }
  row = {};
  SetHeroUnit(0, nullptr);
}

// Casters of several abilities, and the elf workers that merge.
class AbilitySlotsTest : public CommandPanelTest {
 public:
  AbilitySlotsTest() {
    for (FourCc code : {kSeer, kShaman, kElfWorker, kMergedElf}) types.AddArmy(MakeArmyType(code));
  }

  // The maximum is the same for all, so a case is decided by the mana in hand.
  UnitLogicObject& PlaceCaster(FourCc code, int mana) {
    UnitLogicObject& unit = PlaceUnit(code);
    unit.mana = {.current = mana, .maximum = 100};
    return unit;
  }
  static std::vector<bool> Enabled() {
    std::vector<bool> enabled;
    for (const CommandSlot& slot : Panel().Slots()) enabled.push_back(slot.enabled);
    return enabled;
  }
  // Taking the head until none is left works whatever is selected, and changes the selection
  // without a refresh of the panel.
  static void DeselectEverything() {
    while (LogicObjectBase* head = TheObjectManager().GetSelectionHead())
      TheObjectManager().RemoveFromSelection(*head);
  }

  static constexpr FourCc kSeer = "AENX"_cc;    // Two abilities, of 25 and 50 mana.
  static constexpr FourCc kShaman = "AKNX"_cc;  // Four, of which three fit.
  static constexpr FourCc kElfWorker = "AEBX"_cc;
  static constexpr FourCc kMergedElf = "AEAX"_cc;
};

TEST_F(AbilitySlotsTest, AnAbilityIsOfferedByTheTypeAndEnabledByTheMana) {
  struct Case {
    const char* what;
    std::vector<std::pair<FourCc, int>> units;
    std::vector<int> icons;
    std::vector<bool> enabled;
  };
  const std::vector<Case> cases = {
      {"a seer with mana for one", {{kSeer, 30}}, {52, 61, 0}, {true, false, false}},
      {"a seer with mana for both", {{kSeer, 60}}, {52, 61, 0}, {true, true, false}},
      {"two seers, one of them full", {{kSeer, 0}, {kSeer, 60}}, {52, 61, 0}, {true, true, false}},
      {"a shaman, whose fourth ability has no room",
       {{kShaman, 100}},
       {65, 66, 67},
       {true, true, true}},
      {"a seer and a shaman turn their formation",
       {{kSeer, 100}, {kShaman, 100}},
       {42, 43, 0},
       {true, true, false}},
  };
  for (const Case& c : cases) {
    DeselectEverything();
    for (auto [code, mana] : c.units) {
      TheObjectManager().AddToSelection(PlaceCaster(code, mana));
    }
    RefreshPanelForSelection(true);
    const std::vector<int> icons = Icons();
    const std::vector<bool> enabled = Enabled();
    // Slots 0 to 5 hold the ordinary unit commands; the abilities start at slot 6.
    EXPECT_EQ(std::vector<int>(icons.begin() + 6, icons.end()), c.icons) << c.what;
    EXPECT_EQ(std::vector<bool>(enabled.begin() + 6, enabled.end()), c.enabled) << c.what;
  }
}

TEST_F(AbilitySlotsTest, MergingTakesWholeFoursAndStopsWhereTheStockEnds) {
  GrantResearch(0, "PWSP"_cc);
  ASSERT_TRUE(HasResearch(0, "PWSP"_cc));
  const std::optional<ObjectCost> price = ComputeObjectCost(kMergedElf, 0, kElfWorker);
  ASSERT_TRUE(price);
  const std::int16_t each = price->amounts.crystal;
  ASSERT_GT(each, 0);
  // One crystal more than a single merge costs, so the first four can be paid for and the second
  // cannot, and the one left over shows that exactly one price was taken.
  EditSideSlot(0).stock.crystal = static_cast<std::int16_t>(each + 1);  // Enough for one four.
  std::vector<UnitLogicObject*> workers;
  // Nine workers make two whole fours and one over, who could not merge even with a full stock.
  for (int i = 0; i < 9; ++i) {
    workers.push_back(&PlaceUnit(kElfWorker));
    TheObjectManager().AddToSelection(*workers.back());
  }
  RefreshPanelForSelection(true);
  EXPECT_EQ(Icons()[6], static_cast<int>(CommandIcon::kMerge));

  MergeSelectedUnits();
  // The selection, in its own order, is cut into fours from its start.
  for (int i = 0; i < 9; ++i) {
    const UnitLogicObject& worker = *AsUnit(GetSelectedByIndex(i));
    // The merge may still head the worker's queue or may have become the step it is on, and either
    // counts.
    const bool merging =
        worker.orders.StartsWith(OrderKind::kMerge) || worker.currentStep.kind == OrderKind::kMerge;
    EXPECT_EQ(merging, i < 4) << "worker " << i;
  }
  const UnitLogicObject& host = *AsUnit(GetSelectedByIndex(0));
  // The first of the four is the host and lists the members by id; index 3 is the fourth worker
  // selected.
  EXPECT_EQ(host.merge.members[3], GetSelectedByIndex(3)->GetObjectId());
  EXPECT_EQ(GetSideSlot(0).stock.crystal, 1) << "the second four was not paid for";
}

// Harvesting bodies and salvaging ruins are the panel's own actions, not hotkey actions.
TEST_F(AbilitySlotsTest, HarvestingAndSalvagingAskForTheirGains) {
  struct Case {
    FourCc code;
    Race race;
    FourCc research;
    CommandIcon icon;
    SpellRequestKind kind;
  };
  for (const Case& c : {Case{"AUBX"_cc, Race::kUndead, "PZOM"_cc, CommandIcon::kHarvestCorpses,
                             SpellRequestKind::kHarvestCorpses},
                        Case{"AAGX"_cc,
                             Race::kKnight,
                             {},
                             CommandIcon::kSalvageRuins,
                             SpellRequestKind::kSalvageWrecks}}) {
    SCOPED_TRACE(static_cast<int>(c.icon));
    types.AddArmy(MakeArmyType(c.code));
    EditSideSlot(0).race = c.race;
    // The second case needs no research and leaves the code empty, which tests as false.
    if (c.research) GrantResearch(0, c.research);
    DeselectEverything();
    Select({&PlaceUnit(c.code)});
    network.Peer().sent.clear();
    EXPECT_TRUE(PressCommandSlotByIcon(c.icon));
    const std::vector<SpellCastRequest> sent = network.Peer().Sent<SpellCastRequest>();
    // Exactly one request goes out for the press, and its kind is what tells harvesting from
    // salvaging.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, c.kind);
    ResetResearch();
  }
  EditSideSlot(0).race = Race::kKnight;
}

TEST_F(AbilitySlotsTest, TransformingSendsEverySelectedUnitIntoAFrenzy) {
  UnitLogicObject& first = PlaceUnit(kSeer);
  UnitLogicObject& second = PlaceUnit(kShaman);
  Select({&first, &second});
  TransformSelection();
  // The whole selection travels in a single message, not in one for each unit.
  const std::vector<StunListMessage> sent = network.Peer().Sent<StunListMessage>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].kind, static_cast<int>(DisablingKind::kFireFrenzy));
  std::vector<ObjectId> units(sent[0].units.begin(), sent[0].units.end());
  // The order inside the message does not matter, so the ids are sorted. The expected list is
  // already in rising order, as the unit placed first has the lower id.
  std::ranges::sort(units);
  EXPECT_EQ(units, (std::vector<ObjectId>{first.GetObjectId(), second.GetObjectId()}));
}

// The first value is the unit's own and the second the one in effect: 5 and 7 give "5 +2", and
// equal values leave the change out.
TEST(InfoPage, AStatShowsItsChangeWithItsOwnSign) {
  EXPECT_EQ(FormatStatWithBonus(5, 5), "5");
  EXPECT_EQ(FormatStatWithBonus(5, 7), "5 +2");
  EXPECT_EQ(FormatStatWithBonus(5, 3), "5 -2");
}

TEST(InfoPage, LargeUnitsTakeTheirCellsFirst) {
  const std::vector<int> sizes{1, 4, 0, 1};
  const std::vector<GroupTile> placed = PlaceGroupTiles(sizes);
  // Each tile gives the member's index, its first cell and its shape. Member 1, of size 4, is
  // placed first and takes cells 0 and 1 of the top row, so the others go on from cell 2 in their
  // own order. Member 2 has size 0 and still gets a cell.
  EXPECT_EQ(placed, (std::vector<GroupTile>{
                        {1, 0, {2, 2}}, {0, 2, {1, 1}}, {2, 3, {1, 1}}, {3, 4, {1, 1}}}));

  // Eight large units fill the page; the ninth, and everyone after, finds no room.
  const std::vector<int> crowd(12, 4);
  // Eight tiles of two by two use up 32 cells, and the four units left over are dropped without an
  // error.
  EXPECT_EQ(PlaceGroupTiles(crowd).size(), 8u);
  const std::vector<GroupTile> tall = PlaceGroupTiles(std::vector<int>{2, 2});
  // A size of 2 is one cell wide and two high, so the second tile starts right beside the first,
  // at cell 1.
  EXPECT_EQ(tall, (std::vector<GroupTile>{{0, 0, {1, 2}}, {1, 1, {1, 2}}}));
}

}  // namespace
}  // namespace kv
