// The battle's keys: the language's key map, the control-group keys and the command keys.
#include "battle/input/keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/input/control_groups.h"
#include "battle/input/selection_keys.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "core/text/language.h"
#include "display/interface/interface_event.h"
#include "heroes/hero_rows.h"
#include "heroes/player_hero_row.h"
#include "heroes/spells/spell_id.h"
#include "scenario/victory.h"
#include "support/scratch_home.h"
#include "world/objects/selection.h"
#include "world/orders/unit_order.h"
#include "world/unit_world.h"

namespace kv {
namespace {

// Checks how the key map is read from the language folder and what the bound keys then do in a
// battle. The map's first 62 lines bind the commands and the lines after them the hotkeys, so a
// line's position alone decides what it binds. An entry that the file leaves out keeps its
// default. Keys reach the code either as an interface event through the battle screen or by a
// direct call to HandleBattleKey, whose result tells whether the key was used. Mode, speed, groups
// and options are shared state, so the tests set what they depend on first.
constexpr int kCommandLines = 62;
// Counted from 0, so this is also the number of lines that must come before it in a key map. Its
// default key is '='.
constexpr int kFasterEntry = 35;
constexpr int kEventJumpEntry = 58;
constexpr InterfaceKeyCode kAltZ{kAltKeyOffset + 'Z'};

// The constructor brings the shared battle state to a running skirmish at normal speed with the
// default keys. The destructor switches input off and clears the selection and the groups, so that
// nothing carries over into the next test.
class BattleKeys : public UnitWorld {
 protected:
  BattleKeys() {
    SetGameMode(GameMode::kSkirmish);
    SetBattleDecided(false);
    SetGameSpeed(GameSpeed::kNormal);
    SetBattleInputEnabled(true);
    SetBattleInputMode(BattleInputMode::kPlaying);
    SetDefaultKeyMap();
  }
  ~BattleKeys() override {
    DeselectAll();
    ResetControlGroups();
    SetBattleInputEnabled(false);
    SetBattleInputMode(BattleInputMode::kHeld);
    SetGameMode(GameMode::kNone);
  }

  // The key map as the language folder holds it, read as a new battle screen reads it.
  static void UseKeyMap(const std::string& text) {
    ScratchHome::Write(LanguageFolder() + "KeyMap.txt", text);
    // The map is read from the file at this call, so the text has to be written before it.
    SetDefaultKeyMap();
  }

  // Lines that bind nothing of note, up to the given command entry.
  static std::string Filler(int lines) {
    // Each line takes up one entry, so after Filler(35) the next line lands on entry 35. The
    // skipped entries are bound to '~'.
    std::string text;
    for (int line = 0; line < lines; ++line) text += "~\n";
    return text;
  }

  // As the battle screen receives a key from the interface.
  static void Press(InterfaceKeyCode key) {
    // The key code travels as the event's control id. This path gives the test no result, so tests
    // that need to know whether a key was used call HandleBattleKey instead.
    HandleBattleScreenEvent({.kind = InterfaceEventKind::kEventKey,
                             .control = ControlId{static_cast<std::int32_t>(key)}});
  }

  static void SelectOnly(std::initializer_list<UnitLogicObject*> units) {
    DeselectAll();
    // Toggling selects a unit only because the selection has just been emptied.
    for (UnitLogicObject* unit : units) unit->ToggleSelected(Voice::kSilent);
  }
};

TEST_F(BattleKeys, WithoutAFileTheDefaultsHold) {
  EXPECT_EQ(GetKeyMapKey(0), CharacterKey('f'));
  EXPECT_EQ(GetKeyMapKey(29), InterfaceKeyCode{kAltKeyOffset + 'S'});
  EXPECT_EQ(GetKeyMapKey(39), InterfaceKeyCode{3});  // Ctrl + C
  EXPECT_EQ(GetKeyMapKey(43), FunctionKey(12));
  EXPECT_EQ(GetKeyMapKey(kEventJumpEntry), InterfaceKeyCode::kPageUp);
  EXPECT_EQ(GetKeyMapKey(61), CharacterKey('t'));
  EXPECT_EQ(GetHotkeyMapKey(0), CharacterKey('H'));
  EXPECT_EQ(GetHotkeyMapKey(47), CharacterKey('C'));
  EXPECT_EQ(GetKeyMapKey(-1), InterfaceKeyCode::kNone);
  // The last entry is 61, so -1 and 62 are both outside the map and give kNone instead of reading
  // past it.
  EXPECT_EQ(GetKeyMapKey(kCommandLines), InterfaceKeyCode::kNone);
}

TEST_F(BattleKeys, EachLineOfTheFileGivesOneKey) {
  struct Case {
    std::string line;
    InterfaceKeyCode command;
    InterfaceKeyCode hotkey;
  };
  // The two columns differ only for the page keys: a command line knows them by name, while a
  // hotkey line takes just the first letter, 'P'. Ctrl gives the letter's place in the alphabet,
  // so x becomes 24.
  const Case cases[] = {
      {"ctrl x", InterfaceKeyCode{24}, InterfaceKeyCode{24}},
      {"Alt q", InterfaceKeyCode{481}, InterfaceKeyCode{481}},
      {"f12", FunctionKey(12), FunctionKey(12)},
      {"F11", FunctionKey(11), FunctionKey(11)},
      {"space", InterfaceKeyCode::kSpace, InterfaceKeyCode::kSpace},
      {"PageUp", InterfaceKeyCode::kPageUp, CharacterKey('P')},
      {"PAGEDOWN", InterfaceKeyCode::kPageDown, CharacterKey('P')},
      {"", InterfaceKeyCode{'\n'}, InterfaceKeyCode{'\n'}},
      {"CTRL ", CharacterKey('C'), CharacterKey('C')},  // Nothing after the blank.
      {"ALT", CharacterKey('A'), CharacterKey('A')},
      {"q and more", CharacterKey('q'), CharacterKey('q')},
      {"\xe9", InterfaceKeyCode{0xe9}, InterfaceKeyCode{0xe9}},  // Never a negative code.
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    UseKeyMap(c.line + "\r\n" + Filler(kCommandLines - 1) + c.line + "\n");
    EXPECT_EQ(GetKeyMapKey(0), c.command);
    EXPECT_EQ(GetHotkeyMapKey(0), c.hotkey);
    EXPECT_EQ(GetHotkeyMapKey(1), CharacterKey('L'));  // Beyond the end of the file.
  }
}

TEST_F(BattleKeys, ADamagedFileIsReadSafely) {
  // A short file keeps the defaults of what it leaves out; 62 lines keep every hotkey.
  UseKeyMap("x\ny\n");
  EXPECT_EQ(GetKeyMapKey(1), CharacterKey('y'));
  EXPECT_EQ(GetKeyMapKey(2), CharacterKey('h'));
  UseKeyMap(Filler(kCommandLines));
  // The 62 lines fill entries 0 to 61 exactly, and none is left over for a hotkey.
  EXPECT_EQ(GetKeyMapKey(kCommandLines - 1), CharacterKey('~'));
  EXPECT_EQ(GetHotkeyMapKey(0), CharacterKey('H'));

  // A long line is taken in pieces of 78, each a line of its own.
  UseKeyMap(std::string(78, 'a') + std::string(10, 'b') + "\nc\n");
  EXPECT_EQ(GetKeyMapKey(0), CharacterKey('a'));
  // The 78 a's use up entry 0 and the ten b's spill into entry 1, which pushes "c" to entry 2.
  // Entry 3 is not reached and keeps its default.
  EXPECT_EQ(GetKeyMapKey(1), CharacterKey('b'));
  EXPECT_EQ(GetKeyMapKey(2), CharacterKey('c'));
  EXPECT_EQ(GetKeyMapKey(3), CharacterKey('s'));

  // Nul bytes, no final line end, and far too many lines.
  std::string junk(1, '\0');
  // The nul byte was put in by count, because a plain literal would end at it. The z has no line
  // end and must still be read as a line.
  junk += "\nz";
  UseKeyMap(junk);
  EXPECT_EQ(GetKeyMapKey(0), InterfaceKeyCode::kNone);
  EXPECT_EQ(GetKeyMapKey(1), CharacterKey('z'));
  // In pieces of 78 the long line makes 1283 lines, more than there are hotkeys, so the last
  // hotkey is a 'W' and the 5000 lines behind it are never used.
  UseKeyMap(Filler(kCommandLines) + std::string(100'000, 'W') + "\n" + Filler(5000));
  EXPECT_EQ(GetHotkeyMapKey(kHotkeyActionCount - 1), CharacterKey('W'));

  // A map bound to nothing but line ends still leaves the keys harmless.
  UseKeyMap(std::string(200, '\n'));
  EXPECT_EQ(GetKeyMapKey(kFasterEntry), InterfaceKeyCode{'\n'});
  // Every entry is now '\n', so '=' finds no command and the speed stays as it was.
  EXPECT_FALSE(HandleBattleKey(CharacterKey('=')));
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kNormal);
}

TEST_F(BattleKeys, CtrlAndADigitMakeAGroupThatTheDigitRecalls) {
  UnitLogicObject* a = Create({5, 5});
  UnitLogicObject* b = Create({8, 5});
  UnitLogicObject* c = Create({11, 5});
  SelectOnly({a, b});
  // Ctrl and a digit have consecutive codes, so adding 4 gives the key for group 4.
  Press(InterfaceKeyCode::kCtrl0 + 4);
  SelectOnly({c});
  Press(CharacterKey('4'));
  EXPECT_TRUE(a->IsObjectSelected());
  EXPECT_TRUE(b->IsObjectSelected());
  EXPECT_FALSE(c->IsObjectSelected());

  // A second press of the same digit looks at the group.
  TheMapView().SetViewOrigin({40, 40});
  Press(CharacterKey('4'));
  EXPECT_NE(TheMapView().GetMapViewScrollTarget(), (Cell{40, 40}));
  // Looking at the group must leave its two units selected.
  EXPECT_EQ(CountSelectedObjects(), 2);

  // Nothing happens while the input is off.
  SetBattleInputEnabled(false);
  SelectOnly({c});
  // Were the digit still handled, group 4 would replace c in the selection.
  EXPECT_FALSE(HandleBattleKey(CharacterKey('4')));
  EXPECT_TRUE(c->IsObjectSelected());
}

TEST_F(BattleKeys, TheSpeedKeysStepWithinTheirBounds) {
  struct Case {
    GameSpeed before;
    char key;
    GameSpeed after;
  };
  // Both '=' and '+' go one step up and '-' one step down. At kDouble and kHalf the speed stays at
  // its bound, and a paused game stays paused. The key counts as used in each case, even when
  // nothing changes.
  const Case cases[] = {
      {GameSpeed::kNormal, '=', GameSpeed::kFast},
      {GameSpeed::kNormal, '+', GameSpeed::kFast},
      {GameSpeed::kDouble, '=', GameSpeed::kDouble},
      {GameSpeed::kNormal, '-', GameSpeed::kThreeQuarters},
      {GameSpeed::kHalf, '-', GameSpeed::kHalf},
      {GameSpeed::kPaused, '=', GameSpeed::kPaused},
      {GameSpeed::kPaused, '-', GameSpeed::kPaused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SetGameSpeed(c.before);
    EXPECT_TRUE(HandleBattleKey(CharacterKey(c.key)));
    EXPECT_EQ(GetGameSpeed(), c.after);
  }
  SetGameMode(GameMode::kMultiplayer);
  SetGameSpeed(GameSpeed::kNormal);
  // In multiplayer the key is still taken, but the speed must not move.
  EXPECT_TRUE(HandleBattleKey(CharacterKey('=')));
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kNormal);
}

TEST_F(BattleKeys, AReboundKeyRunsItsCommandAndTheOldOneNoLonger) {
  // The 35 filler lines put ALT Z on the faster entry, which replaces '=' there.
  UseKeyMap(Filler(kFasterEntry) + "ALT Z\n");
  Press(kAltZ);
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kFast);
  EXPECT_TRUE(HandleBattleKey(CharacterKey('+')));  // The second faster key keeps its default.
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kDouble);
  SetGameSpeed(GameSpeed::kNormal);
  EXPECT_FALSE(HandleBattleKey(CharacterKey('=')));
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kNormal);
}

TEST_F(BattleKeys, EndAndShiftEscEditTheQueuedOrders) {
  UnitLogicObject* queued = Create({5, 5});
  UnitLogicObject* single = Create({9, 5});
  // This unit has three orders, at x 6, 7 and 8, against one for the other, so only it has
  // something to undo.
  for (int x : {6, 7, 8}) queued->orders.AppendOrder({.kind = OrderKind::kMove, .cell = {x, 9}});
  single->orders.AppendOrder({.kind = OrderKind::kMove, .cell = {9, 9}});
  SelectOnly({queued, single});

  EXPECT_TRUE(UndoLastQueuedOrder());
  ASSERT_EQ(queued->orders.Count(), 2);
  // Each undo takes the newest order away: first x 8, leaving 7 at the tail, then x 7 by the End
  // key, leaving 6. A unit's last remaining order is kept, which is why the other unit still has
  // its one.
  EXPECT_EQ(queued->orders.GetOrderQueueTail()->cell, (Cell{7, 9}));
  EXPECT_TRUE(HandleBattleKey(InterfaceKeyCode::kEnd));
  ASSERT_EQ(queued->orders.Count(), 1);
  EXPECT_EQ(queued->orders.GetOrderQueueHead()->cell, (Cell{6, 9}));
  EXPECT_EQ(single->orders.Count(), 1);

  // With nothing queued End finds no use, as it has no place in the default map.
  EXPECT_FALSE(DropQueuedOrdersOfSelection());
  EXPECT_FALSE(UndoLastQueuedOrder());
  EXPECT_FALSE(HandleBattleKey(InterfaceKeyCode::kEnd));
}

TEST_F(BattleKeys, SpaceJumpsToTheLatestEventUnlessItPauses) {
  // The event lies far from the view origin used below, so a jump can be told from no movement.
  RecordEventLocation({50, 50});
  TheOptions().spacebarPauses = false;
  TheMapView().SetViewOrigin({5, 5});
  EXPECT_TRUE(HandleBattleKey(InterfaceKeyCode::kSpace));
  const Cell jumped = TheMapView().GetMapViewScrollTarget();
  EXPECT_NE(jumped, (Cell{5, 5}));

  TheOptions().spacebarPauses = true;
  TheMapView().SetViewOrigin({5, 5});
  EXPECT_TRUE(HandleBattleKey(InterfaceKeyCode::kSpace));
  // Space was used for the pause, so the view has to stay where it was put.
  EXPECT_EQ(TheMapView().GetMapViewScrollTarget(), (Cell{5, 5}));
  EXPECT_TRUE(HandleBattleKey(InterfaceKeyCode::kPageUp));  // The jump's own key.
  EXPECT_EQ(TheMapView().GetMapViewScrollTarget(), jumped);
}

TEST_F(BattleKeys, UnboundKeysAreNotUsed) {
  for (InterfaceKeyCode key :
       {InterfaceKeyCode::kKeypad0, FunctionKey(1), CharacterKey('y'), InterfaceKeyCode::kInsert}) {
    // The code is printed on failure, since the loop alone would not show which key was taken.
    EXPECT_FALSE(HandleBattleKey(key)) << static_cast<int>(key);
  }
  // v and x are held back by the defaults, and so are used without an order.
  EXPECT_TRUE(HandleBattleKey(CharacterKey('v')));
  EXPECT_TRUE(HandleBattleKey(CharacterKey('x')));
}

TEST_F(BattleKeys, HDrinksAHealingPotionAndMAManaPotion) {
  UnitLogicObject* hero = Create({5, 5});
  hero->record.isHero = true;
  // The unit has to be registered as the local player's hero, while the potions and mana are kept
  // in the player's hero row.
  SetHeroUnit(GetLocalPlayer(), hero);
  PlayerHeroRow& row = EditPlayerHeroRow(GetLocalPlayer());
  // The row is a reference to shared state, so old values are wiped before the test's own are
  // filled in.
  row = {};
  row.maxMana = 60;
  row.mana = 20;
  row.manaPotions = 2;
  row.healingPotions = 3;

  EXPECT_TRUE(HandleBattleKey(CharacterKey('m')));
  // Only the mana potions go down, from 2 to 1, and the healing potions stay at 3; the h key below
  // does the reverse.
  EXPECT_EQ(row.manaPotions, 1);
  EXPECT_EQ(row.healingPotions, 3);
  EXPECT_GT(row.mana, 20);

  EXPECT_TRUE(HandleBattleKey(CharacterKey('h')));
  EXPECT_EQ(row.healingPotions, 2);
  EXPECT_EQ(row.manaPotions, 1);

  // The hero entry and the row are not part of the fixture, so they are cleared before the unit
  // goes away with the test world.
  ClearHeroUnits();
  row = {};
}

TEST_F(BattleKeys, ASpellKeyCastsOnlyASpellTheHeroKnows) {
  UnitLogicObject* hero = Create({5, 5});
  hero->record.isHero = true;
  SetHeroUnit(GetLocalPlayer(), hero);
  // Hotkey group 0 answers to F1, so the groups count from 0 and the function keys from 1.
  AssignHotkeyGroup(0, SpellId::kCure);
  PlayerHeroRow& row = EditPlayerHeroRow(GetLocalPlayer());
  // At school level 0 the hero does not know the spell and F1 is left unused; at level 2 the same
  // key is taken.
  for (const auto& [skill, used] : {std::pair{0, false}, {2, true}}) {
    // Wiping the row on each round leaves the school level as the only difference between the two
    // cases.
    row = {};
    row.schoolLevels[SpellSchool::kHealing] = skill;
    EXPECT_EQ(HandleBattleKey(FunctionKey(1)), used) << skill;
  }
  ClearHeroUnits();
  row = {};
}

}  // namespace
}  // namespace kv
