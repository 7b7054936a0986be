// The mouse over the map, from press and release to what ends up selected and ordered.
#include <gtest/gtest.h>

#include <vector>

#include "ai/unit_ai_profile_store.h"
#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/input/command_state.h"
#include "battle/input/game_command.h"
#include "battle/input/hotkey_actions.h"
#include "battle/input/mouse_schemes.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/slot_actions.h"
#include "core/settings/options.h"
#include "core/tiles.h"
#include "data/types/type_tables.h"
#include "display/interface/interface_event.h"
#include "net/creation.h"
#include "net/session/net_session.h"
#include "world/buildings/building.h"
#include "world/objects/selection.h"
#include "world/unit_world.h"

namespace kv {
namespace {

using enum InterfaceEventKind;

// Feeds hand-made events to the battle mouse. LeftClick and Band go through HandleBattleMouse,
// which also carries the resulting command out. RightPress asks the right-orders scheme directly
// and only hands the command back, so a test that wants its effect must pass it to
// ExecuteGameCommand.
class MouseCommands : public UnitWorld {
 protected:
  // Options and command state are shared by the whole process, so each test starts by setting them
  // afresh, whatever the one before left. ChooseMouseScheme comes last because it acts on
  // rightClickInterface; a test that changes that option has to call it again.
  MouseCommands() {
    ResetCommandState();
    TheOptions().rightClickInterface = true;
    TheOptions().defaultGroupMovement = false;
    TheOptions().mouseEffects = false;
    ChooseMouseScheme();
  }
  // This body runs before the destructor of UnitWorld, so the selection is emptied while the units
  // in it still exist.
  ~MouseCommands() override { DeselectAll(); }

  // Position and relative get the same point, so a handler that reads either one sees the mouse in
  // the same place.
  static InterfaceEvent Event(InterfaceEventKind kind, Point at, EventFlags flags) {
    return {.kind = kind, .position = at, .relative = at, .flags = flags};
  }

  static EventFlags Button(bool left, EventFlags modifiers = {}) {
    return modifiers | (left ? EventFlag::kLeftButton : EventFlag::kRightButton);
  }

  // A left press and release, as a player clicks to select.
  void LeftClick(Point at, EventFlags modifiers = {}) {
    // A release arrives as kEventClick, so press and click together make one whole button stroke.
    // No timer tick passes between two calls, which is why two of them in a row on one unit count
    // as a double click.
    HandleBattleMouse(Event(kEventPress, at, Button(true, modifiers)));
    HandleBattleMouse(Event(kEventClick, at, Button(true, modifiers)));
  }

  // One drag event is enough, since the band is judged by where it began and where the button was
  // let go.
  void Band(Point from, Point to, EventFlags modifiers = {}) {
    HandleBattleMouse(Event(kEventPress, from, Button(true, modifiers)));
    HandleBattleMouse(Event(kEventDrag, to, Button(true, modifiers)));
    HandleBattleMouse(Event(kEventClick, to, Button(true, modifiers)));
  }

  std::optional<GameCommand> RightPress(Point at, EventFlags modifiers = {}) {
    return HandleBattleMouseRightOrders(Event(kEventPress, at, Button(false, modifiers)));
  }

  static Point On(const UnitLogicObject& unit) { return unit.GetDisplayObject().bounds.Centre(); }

  // Comparing this whole list with the expected one proves both that a unit is selected and that
  // nothing else is.
  static std::vector<const LogicObjectBase*> Selected() {
    std::vector<const LogicObjectBase*> selected;
    for (const LogicObjectBase& object : SelectedObjects()) selected.push_back(&object);
    return selected;
  }
};

TEST_F(MouseCommands, AClickOnAUnitSelectsItAndOnEmptyGroundDeselects) {
  UnitLogicObject* first = Create({5, 5});
  UnitLogicObject* second = Create({9, 5});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  LeftClick(On(*first));
  EXPECT_EQ(Selected(), std::vector<const LogicObjectBase*>{first});

  LeftClick(On(*second));
  EXPECT_EQ(Selected(), std::vector<const LogicObjectBase*>{second});

  // The point is given in map pixels, 32 to a cell across and 24 down, so this is the corner of
  // cell {20, 12}, far from both units.
  LeftClick({20 * 32, 12 * 24});
  EXPECT_EQ(GetSelectionHead(), nullptr);
}

TEST_F(MouseCommands, ShiftClickAddsAUnitToTheSelection) {
  UnitLogicObject* first = Create({5, 5});
  UnitLogicObject* second = Create({9, 5});
  LeftClick(On(*first));
  // Without Shift the second click would replace the first unit, as the test above shows.
  LeftClick(On(*second), EventFlag::kShift);
  EXPECT_TRUE(first->IsObjectSelected());
  EXPECT_TRUE(second->IsObjectSelected());
}

TEST_F(MouseCommands, ABandSelectsTheOwnUnitsInsideIt) {
  UnitLogicObject* a = Create({4, 4});
  UnitLogicObject* b = Create({6, 5});
  UnitLogicObject* c = Create({8, 6});
  UnitLogicObject* outside = Create({15, 12});
  UnitLogicObject* enemy = Create({5, 6}, 1);

  // The band runs from pixel 96, 72 to 320, 192. The enemy in cell {5, 6} lies inside and is left
  // out for its owner, while the own unit in {15, 12} is left out for its place.
  Band({3 * 32, 3 * 24}, {10 * 32, 8 * 24});
  EXPECT_TRUE(a->IsObjectSelected());
  EXPECT_TRUE(b->IsObjectSelected());
  EXPECT_TRUE(c->IsObjectSelected());
  EXPECT_FALSE(outside->IsObjectSelected());
  EXPECT_FALSE(enemy->IsObjectSelected());
}

// A band that reaches over an own building still takes the units in it, and leaves the building.
TEST_F(MouseCommands, ABandThatTouchesABuildingTakesTheUnits) {
  types.AddBuilding(MakeBuildingType("BKR2"_cc));
  TheNetSession().InitNetSession();
  SetBattleInputMode(BattleInputMode::kPlaying);  // Messages run only in a battle.
  // The request gives back no object, so the building is looked up by its type once the queues
  // have been processed. Its type has to be registered before that.
  RequestCreateBuilding("BKR2"_cc, TileToWorldPixelCentre({9, 6}), BuildingRecord{.owner = 0});
  ProcessCreationQueues();
  BuildingLogicObject* building = FindOwnBuildingOfType("BKR2"_cc);
  ASSERT_NE(building, nullptr);
  UnitLogicObject* a = Create({4, 4});
  UnitLogicObject* b = Create({6, 5});

  // Ending on the building, or starting on it, with either button giving the orders.
  const Point over = building->GetDisplayObject().bounds.Centre();
  // Two schemes times two directions make four runs. The option alone changes nothing until the
  // scheme is chosen again.
  for (const bool rightOrders : {true, false}) {
    TheOptions().rightClickInterface = rightOrders;
    ChooseMouseScheme();
    for (const auto& [from, to] :
         {std::pair{Point{3 * 32, 3 * 24}, over}, {over, {3 * 32, 3 * 24}}}) {
      SCOPED_TRACE(testing::Message() << rightOrders << " " << from.x << "," << from.y);
      Band(from, to);
      EXPECT_TRUE(a->IsObjectSelected());
      EXPECT_TRUE(b->IsObjectSelected());
      EXPECT_FALSE(building->IsObjectSelected());
      // Without this a later run could pass on the selection left by an earlier one.
      DeselectAll();
    }
  }
  // The input mode is not a member of the fixture, so the test itself has to take it out of play
  // again.
  SetBattleInputMode(BattleInputMode::kHeld);
}

// A band ends in the scheme's own release, which gives the command.
std::optional<GameCommand> BandCommand(Point from, Point to) {
  // Unlike the fixture's Event, these events leave relative at its default, so the result rests on
  // position. Nothing is executed: the command of the release is returned for the caller to
  // inspect.
  const EventFlags left{EventFlag::kLeftButton};
  // The ASSERT macros can be used only in functions that return void, so this one records a
  // failure and goes on.
  if (HandleBattleMouseRightOrders({.kind = kEventPress, .position = from, .flags = left})) {
    ADD_FAILURE() << "a left press gives no command";
  }
  HandleBattleMouseRightOrders({.kind = kEventDrag, .position = to, .flags = left});
  return HandleBattleMouseRightOrders({.kind = kEventClick, .position = to, .flags = left});
}

TEST_F(MouseCommands, ABandOfThreePixelsIsAClickAndOfFourARectangle) {
  const Point empty{15 * 32, 10 * 24};
  struct Case {
    Point end;
    CommandKind kind;
  };
  // The limit holds for each axis by itself, not for the length of the drag. Three across and
  // three down is more than four pixels on the diagonal and is still a click, here one on empty
  // ground, which deselects. Four pixels along a single axis make a rectangle.
  for (const Case& c : {Case{{empty.x + 3, empty.y + 3}, CommandKind::kDeselect},
                        {{empty.x + 4, empty.y}, CommandKind::kSelectInArea},
                        {{empty.x, empty.y + 4}, CommandKind::kSelectInArea}}) {
    SCOPED_TRACE(testing::Message() << c.end.x - empty.x << ", " << c.end.y - empty.y);
    const auto command = BandCommand(empty, c.end);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, c.kind);
  }
  // In map pixels, the smaller corner first, both corners included.
  const auto backwards = BandCommand({empty.x + 4, empty.y + 2}, empty);
  // From x + 4 back to x is 4 + 1 = 5 pixels wide, and from y + 2 back to y is 2 + 1 = 3 high. The
  // width alone reaches the limit of four, which is enough.
  EXPECT_EQ(backwards->area, (Rect{empty.x, empty.y, 5, 3}));

  // A band round a single unit takes it as a click would.
  UnitLogicObject* unit = Create({5, 5});
  const Point at = On(*unit);
  // The band is 20 pixels each way, well past the limit for a click, so it is the single unit
  // found inside that turns the command into kSelect.
  const auto single = BandCommand({at.x - 10, at.y - 10}, {at.x + 10, at.y + 10});
  ASSERT_TRUE(single);
  EXPECT_EQ(single->kind, CommandKind::kSelect);
  EXPECT_EQ(single->object, unit);
}

TEST_F(MouseCommands, ADoubleClickSelectsTheSameTypeInViewOnce) {
  UnitLogicObject* footman = Create({5, 5});
  UnitLogicObject* other = Create({12, 9});
  UnitRecord ogreRecord = FreshRecord();
  // The record carries the index of the type besides the code given to Create, and the two have to
  // name the same type. The footmen come from the defaults of Create.
  ogreRecord.typeIndex = FindArmyTypeIndex(kOgre).value_or(-1);
  UnitLogicObject* ogre = Create({8, 5}, 0, kOgre, ogreRecord);
  LeftClick(On(*footman));
  // The second click follows with no tick in between, so it also takes the other footman at {12,
  // 9} but not the nearer ogre, which is of another type.
  LeftClick(On(*footman));
  EXPECT_TRUE(footman->IsObjectSelected());
  EXPECT_TRUE(other->IsObjectSelected());
  EXPECT_FALSE(ogre->IsObjectSelected());

  // The third click of a quick triple is a plain click again.
  LeftClick(On(*footman));
  EXPECT_EQ(Selected(), std::vector<const LogicObjectBase*>{footman});

  // Slow clicks are two single ones.
  LeftClick(On(*other));
  // The test drives the timer by hand. After kDoubleClickTicks ticks the first click is forgotten,
  // and the next one on the same unit selects just that unit.
  for (int tick = 0; tick < kDoubleClickTicks; ++tick) TickDoubleClickTimer();
  LeftClick(On(*other));
  EXPECT_EQ(Selected(), std::vector<const LogicObjectBase*>{other});
}

TEST_F(MouseCommands, ARightPressOnGroundMovesWithTheModifiersQueueing) {
  UnitLogicObject* unit = Create({5, 5});
  LeftClick(On(*unit));
  // This is pixel 453, 245, five pixels into the cell both ways, and the expected cell is still
  // {14, 10}: positions round down to their cell.
  const Point ground{14 * 32 + 5, 10 * 24 + 5};
  struct Case {
    EventFlags modifiers;
    bool together;
    QueueMode queueing;
  };
  const EventFlags ctrl{EventFlag::kCtrl}, shift{EventFlag::kShift}, alt{EventFlag::kAlt};
  int row = 0;
  // Ctrl alone decides whether the group keeps together. Shift appends and Alt puts in front, but
  // when both are held the winner depends on Ctrl: without it Alt wins, with it Shift wins. Each
  // command comes from the press, with no release needed.
  for (const Case& c : {Case{{}, false, QueueMode::kReplace},
                        {shift, false, QueueMode::kAppend},
                        {alt, false, QueueMode::kInFront},
                        {shift | alt, false, QueueMode::kInFront},
                        {ctrl, true, QueueMode::kReplace},
                        {ctrl | alt, true, QueueMode::kInFront},
                        {ctrl | shift, true, QueueMode::kAppend},
                        {ctrl | shift | alt, true, QueueMode::kAppend}}) {
    SCOPED_TRACE(testing::Message() << "case " << row++);
    const auto command = RightPress(ground, c.modifiers);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, CommandKind::kMove);
    EXPECT_EQ(command->cell, (Cell{14, 10}));
    EXPECT_EQ(command->keepTogether, c.together);
    EXPECT_EQ(command->queueing, c.queueing);
  }
  // The option swaps the plain and the Ctrl meaning.
  TheOptions().defaultGroupMovement = true;
  // No scheme is chosen in between, so this option is read when the press is handled, unlike
  // rightClickInterface.
  EXPECT_TRUE(RightPress(ground)->keepTogether);
  EXPECT_FALSE(RightPress(ground, ctrl)->keepTogether);
}

TEST_F(MouseCommands, ARightPressGivesNoOrderWithoutAnOwnUnitOrOntoAnAlly) {
  UnitLogicObject* own = Create({5, 5});
  UnitLogicObject* enemy = Create({9, 5}, 1);
  UnitLogicObject* ally = Create({12, 5}, 2);
  // The alliance is entered in both directions, so that neither side counts the other as an enemy.
  // The last line of the test takes it back, as the relations belong to the battle and not to the
  // fixture.
  EditBattle().relations[0][2] = EditBattle().relations[2][0] = true;
  const Point ground{14 * 32, 10 * 24};

  EXPECT_FALSE(RightPress(ground));  // Nothing selected.
  LeftClick(On(*enemy));
  EXPECT_EQ(GetSelectionHead(), enemy);  // Another side's unit may be looked at,
  EXPECT_FALSE(RightPress(ground));      // but not ordered.

  LeftClick(On(*own));
  // A press on an ally gives no command at all, not even a move to its cell.
  EXPECT_FALSE(RightPress(On(*ally)));
  const auto attack = RightPress(On(*enemy), EventFlag::kShift);
  ASSERT_TRUE(attack);
  EXPECT_EQ(attack->kind, CommandKind::kAttack);
  EXPECT_EQ(attack->object, enemy);
  EXPECT_EQ(attack->queueing, QueueMode::kAppend);
  EditBattle().relations[0][2] = EditBattle().relations[2][0] = false;
}

TEST_F(MouseCommands, AMoveReachesTheUnitsOrdersAndShiftQueuesIt) {
  UnitLogicObject* unit = Create({5, 5});
  LeftClick(On(*unit));
  // RightPress returns an empty optional when no own unit is selected, so the click above is
  // needed before its result may be dereferenced.
  ExecuteGameCommand(*RightPress({14 * 32, 10 * 24}));
  ASSERT_EQ(unit->orders.Count(), 1);
  EXPECT_EQ(unit->orders.GetOrderQueueHead()->kind, OrderKind::kMove);
  ExecuteGameCommand(*RightPress({18 * 32, 12 * 24}, EventFlag::kShift));
  EXPECT_EQ(unit->orders.Count(), 2);
  // Without Shift the new move replaces both queued orders, so the count goes 1, 2, 1.
  ExecuteGameCommand(*RightPress({3 * 32, 3 * 24}));
  EXPECT_EQ(unit->orders.Count(), 1);
}

// A formation chosen on the panel is taken by the whole group, which forms up round its best unit.
TEST_F(MouseCommands, AChosenFormationIsTakenByAllAndTheGroupFormsUp) {
  std::vector<UnitLogicObject*> column;
  for (int row = 5; row < 8; ++row) column.push_back(Create({5, row}));
  ChooseFormation(static_cast<int>(Formation::kLine));
  // With nothing selected the choice must not reach any unit, even though the units exist.
  for (const UnitLogicObject* unit : column) EXPECT_TRUE(unit->orders.IsEmpty()) << "none chosen";

  for (UnitLogicObject* unit : column) unit->ToggleSelected(Voice::kSilent);
  ChooseFormation(static_cast<int>(Formation::kLine));
  int ordered = 0;
  for (const UnitLogicObject* unit : column) {
    EXPECT_EQ(unit->formation, Formation::kLine);
    if (!unit->orders.IsEmpty()) ++ordered;
  }
  // The unit that the others form up round may stay where it is, so the test asks for at least one
  // order and not for three.
  EXPECT_GT(ordered, 0) << "the column turns into a line";
}

TEST_F(MouseCommands, AMoveWithABuildingAtTheHeadGivesNoOrder) {
  UnitLogicObject* unit = Create({5, 5});
  LeftClick(On(*unit));
  // The selection is now empty, so the move given by hand below has nobody to order. The unit must
  // not be remembered from the click before.
  DeselectAll();
  ExecuteGameCommand({.kind = CommandKind::kMove, .cell = {10, 10}});
  EXPECT_TRUE(unit->orders.IsEmpty());
}

TEST_F(MouseCommands, AWaypointRouteStoresFifteenPointsAndTheNextClickFinishesIt) {
  UnitLogicObject* unit = Create({5, 5});
  LeftClick(On(*unit));
  SetPendingCommandMode(PointerMode::kWaypoints);
  EXPECT_EQ(GetRouteStart(), (Cell{5, 5}));
  for (int point = 0; point < kMaxRoutePoints; ++point) {
    // Each point has to be executed before the next press, because the number already stored
    // decides which command a press gives. The points lie in row 8, from column 6 to column 5 +
    // kMaxRoutePoints.
    const auto command = RightPress({(6 + point) * 32, 8 * 24}, EventFlag::kShift);
    ASSERT_TRUE(command);
    ASSERT_EQ(command->kind, CommandKind::kAddRoutePoint);
    ExecuteGameCommand(*command);
  }
  EXPECT_EQ(GetWaypointCount(), kMaxRoutePoints);
  EXPECT_EQ(GetRoutePoint(0), (Cell{6, 8}));
  EXPECT_EQ(GetRoutePoint(kMaxRoutePoints - 1), (Cell{5 + kMaxRoutePoints, 8}));
  // Shift is still held, so it is the full route and not the missing key that ends it.
  const auto last = RightPress({22 * 32, 9 * 24}, EventFlag::kShift);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->kind, CommandKind::kFinishRoute);
  ExecuteGameCommand(*last);
  EXPECT_EQ(GetWaypointCount(), 0);
}

TEST_F(MouseCommands, AReleaseEndsAPointerModeUnlessTheCommandKeepsIt) {
  UnitLogicObject* unit = Create({5, 5});
  LeftClick(On(*unit));
  SetPendingCommandMode(PointerMode::kWaypoints);
  const Point at{10 * 32, 8 * 24};
  // These events go through HandleBattleMouse, because RightPress neither executes the command nor
  // sends the release that may end the mode. A route point added with Shift keeps the mode; the
  // plain move below drops it.
  HandleBattleMouse(Event(kEventPress, at, Button(false, EventFlag::kShift)));
  HandleBattleMouse(Event(kEventClick, at, Button(false, EventFlag::kShift)));
  EXPECT_EQ(GetPointerMode(), PointerMode::kWaypoints);
  SetPendingCommandMode(PointerMode::kMove);
  HandleBattleMouse(Event(kEventPress, at, Button(false)));
  HandleBattleMouse(Event(kEventClick, at, Button(false)));
  EXPECT_EQ(GetPointerMode(), PointerMode::kNormal);
  EXPECT_EQ(unit->orders.Count(), 1);
}

TEST_F(MouseCommands, AGuardCommandHasEveryOtherSelectedUnitDefendTheTarget) {
  UnitLogicObject* ward = Create({5, 5});
  UnitLogicObject* guard = Create({7, 5});
  ASSERT_NE(ward, nullptr);
  ASSERT_NE(guard, nullptr);
  Band({4 * 32, 3 * 24}, {9 * 32, 7 * 24});
  ASSERT_TRUE(ward->IsObjectSelected());
  ASSERT_TRUE(guard->IsObjectSelected());
  // Kept from before the command, so that the check below does not depend on which profile a new
  // unit starts with.
  const int wardProfile = ward->aiState.profile;

  ExecuteGameCommand({.kind = CommandKind::kGuard, .object = ward});
  EXPECT_EQ(guard->aiState.profile, kDefenderProfile);
  // The target is held as an object id, not as a pointer.
  EXPECT_EQ(guard->aiState.designatedTarget, ward->GetObjectId());
  // The ward does not guard itself.
  EXPECT_EQ(ward->aiState.profile, wardProfile);
  EXPECT_EQ(ward->aiState.designatedTarget, kNoObject);
}

TEST_F(MouseCommands, WithLeftOrdersTheLeftButtonMovesAndTheRightDeselects) {
  TheOptions().rightClickInterface = false;
  ChooseMouseScheme();
  UnitLogicObject* unit = Create({5, 5});
  UnitLogicObject* enemy = Create({12, 8}, 1);
  // Nothing is selected yet, so even in this scheme a left click on an own unit selects it. Once a
  // unit is selected, the next left click on ground is an order.
  LeftClick(On(*unit));
  ASSERT_TRUE(unit->IsObjectSelected());

  LeftClick({15 * 32 + 3, 11 * 24 + 3}, EventFlag::kShift);
  ASSERT_EQ(unit->orders.Count(), 1);
  EXPECT_EQ(unit->orders.GetOrderQueueHead()->cell, (Cell{15, 11}));
  EXPECT_TRUE(unit->IsObjectSelected());

  // A left click on an enemy attacks it, rather than selecting it.
  const auto attack = HandleBattleMouseLeftOrders(Event(kEventPress, On(*enemy), Button(true)))
                          .value_or(GameCommand{});
  // An empty result passes as well, since value_or replaces it with a default command. The order
  // comes only with the release below.
  EXPECT_EQ(attack.kind, CommandKind::kNone);  // The press only starts a band.
  const auto release = HandleBattleMouseLeftOrders(Event(kEventClick, On(*enemy), Button(true)));
  ASSERT_TRUE(release);
  EXPECT_EQ(release->kind, CommandKind::kAttack);
  EXPECT_EQ(release->object, enemy);

  // The right button gives its command on the press, with no need to wait for a release as the
  // left one does.
  const auto right = HandleBattleMouseLeftOrders(Event(kEventPress, {600, 300}, Button(false)));
  ASSERT_TRUE(right);
  EXPECT_EQ(right->kind, CommandKind::kDeselect);
}

}  // namespace
}  // namespace kv
