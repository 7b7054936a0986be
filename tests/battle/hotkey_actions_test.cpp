// Hotkeys that find their caster in the selection or in view, and pay its mana.
#include <gtest/gtest.h>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/input/hotkey_actions.h"
#include "battle/input/keyboard.h"
#include "core/tiles.h"
#include "data/research/research.h"
#include "net/creation.h"
#include "net/session/net_session.h"
#include "world/objects/selection.h"
#include "world/unit_world.h"

namespace kv {
namespace {

// Sets up casters with a chosen amount of mana, runs a hotkey action by its number and checks who
// paid. A selected caster is tried first, and without one the search turns to the local player's
// own units in view. The result of HotkeyAction says whether the key was used up, not whether
// anything happened: lightning from selected casters and the building power both take their price
// and still return false. Input is switched on for each test and off again afterwards, because no
// action runs without it.
class Hotkeys : public UnitWorld {
 protected:
  Hotkeys() {
    for (const FourCc code : {"AENX"_cc, "AWJX"_cc, "AWKX"_cc, "ASWM"_cc, "AKGX"_cc, "AKNX"_cc})
      types.AddArmy(WalkingType(code));
    SetBattleInputEnabled(true);
  }
  ~Hotkeys() override {
    DeselectAll();
    SetBattleInputEnabled(false);
  }

  // A caster with a pool of mana; a maximum of 0 leaves it without one.
  UnitLogicObject& Caster(Cell cell, FourCc code, int mana, PlayerId owner = 0, int maximum = 100) {
    UnitLogicObject* unit = Create(cell, owner, code);
    EXPECT_NE(unit, nullptr);
    // Mana is written after creation, so the test's numbers replace whatever the unit started
    // with.
    unit->mana.current = mana;
    unit->mana.maximum = maximum;
    return *unit;
  }

  // Adds to the selection without clearing it, so repeated calls build up several selected
  // casters.
  static void Select(LogicObjectBase& object) { TheObjectManager().AddToSelection(object); }
};

TEST_F(Hotkeys, AnActionPaysWithTheFirstCasterThatHasTheMana) {
  UnitLogicObject& poor = Caster({4, 4}, "AENX"_cc, 10);
  UnitLogicObject& rich = Caster({6, 4}, "AENX"_cc, 30);
  // The first caster's 10 is below the price and is passed over untouched; the second pays 30 - 25
  // = 5.
  EXPECT_TRUE(HotkeyAction(8));  // 25 mana.
  EXPECT_EQ(poor.mana.current, 10);
  EXPECT_EQ(rich.mana.current, 5);
  EXPECT_FALSE(HotkeyAction(8));  // Nobody has 25 left.
  EXPECT_EQ(rich.mana.current, 5);
}

TEST_F(Hotkeys, ASelectedCasterComesFirstWhoeverOwnsIt) {
  UnitLogicObject& mine = Caster({4, 4}, "AENX"_cc, 60);
  UnitLogicObject& theirs = Caster({50, 50}, "AENX"_cc, 60, 1);  // Far outside the view.
  Select(theirs);
  EXPECT_TRUE(HotkeyAction(8));
  EXPECT_EQ(theirs.mana.current, 35);
  EXPECT_EQ(mine.mana.current, 60);

  // In view, only the local player's own answer.
  DeselectAll();
  UnitLogicObject& near = Caster({8, 4}, "AENX"_cc, 60, 1);
  // With the own caster empty, only the other side's unit in view could pay, and it must not.
  mine.mana.current = 0;
  EXPECT_FALSE(HotkeyAction(8));
  EXPECT_EQ(near.mana.current, 60);
}

TEST_F(Hotkeys, OutsideTheViewOrWithoutAPoolNoCasterIsFound) {
  UnitLogicObject& far = Caster({50, 50}, "AENX"_cc, 60);
  // This one stands in view with 60 mana, but its maximum of 0 keeps the search from finding it.
  UnitLogicObject& dry = Caster({4, 4}, "AENX"_cc, 60, 0, 0);
  EXPECT_EQ(FindOwnUnitOfType("AENX"_cc, 0, false), nullptr);
  EXPECT_FALSE(HotkeyAction(8));
  EXPECT_EQ(far.mana.current, 60);
  Select(dry);
  EXPECT_EQ(FindOwnUnitOfType("AENX"_cc, 0, false), &dry);  // Selected, it needs no pool.
}

TEST_F(Hotkeys, EntangleTakesASelectedShamanThenTheOthersInView) {
  UnitLogicObject& viewJ = Caster({4, 4}, "AWJX"_cc, 100);
  UnitLogicObject& viewK = Caster({6, 4}, "AWKX"_cc, 100);
  UnitLogicObject& chosen = Caster({8, 4}, "AWJX"_cc, 100);
  Select(chosen);
  EXPECT_TRUE(HotkeyAction(12));
  EXPECT_EQ(chosen.mana.current, 80);
  DeselectAll();
  EXPECT_TRUE(HotkeyAction(12));
  // In view the AWKX is asked before the AWJX, although the AWJX was created first. Only when it
  // is empty does the other pay, 100 - 20 = 80.
  EXPECT_EQ(viewK.mana.current, 80);
  EXPECT_EQ(viewJ.mana.current, 100);
  viewK.mana.current = 0;
  EXPECT_TRUE(HotkeyAction(12));
  EXPECT_EQ(viewJ.mana.current, 80);
}

TEST_F(Hotkeys, EverySelectedCasterCallsLightningAndLeavesTheKeyFree) {
  UnitLogicObject* selected[] = {&Caster({4, 4}, "ASWM"_cc, 40), &Caster({6, 4}, "ASWM"_cc, 35),
                                 &Caster({8, 4}, "ASWM"_cc, 50)};
  UnitLogicObject& weak = Caster({10, 4}, "ASWM"_cc, 20);
  for (UnitLogicObject* unit : selected) Select(*unit);
  Select(weak);
  // Each selected caster with at least 35 pays for itself: 40 leaves 5, 35 leaves 0 and 50 leaves
  // 15, while 20 is too little.
  EXPECT_FALSE(HotkeyAction(13));
  EXPECT_EQ(selected[0]->mana.current, 5);
  EXPECT_EQ(selected[1]->mana.current, 0);
  EXPECT_EQ(selected[2]->mana.current, 15);
  EXPECT_EQ(weak.mana.current, 20);

  // Without a selected caster, one in view casts and uses the key.
  DeselectAll();
  // The earlier casters have at most 20 left, so this unit of another type is the only one able to
  // pay.
  UnitLogicObject& inView = Caster({12, 4}, "AKGX"_cc, 35);
  EXPECT_TRUE(HotkeyAction(13));
  EXPECT_EQ(inView.mana.current, 0);
}

TEST_F(Hotkeys, NothingRunsWhileInputIsOffOrForAnUnknownAction) {
  UnitLogicObject& caster = Caster({4, 4}, "AENX"_cc, 60);
  SetBattleInputEnabled(false);
  EXPECT_FALSE(HotkeyAction(8));
  SetBattleInputEnabled(true);
  EXPECT_FALSE(HotkeyAction(-1));
  EXPECT_FALSE(HotkeyAction(kHotkeyActionCount));
  // 16 lies below the count, yet no action runs for it. The caster's 60 mana shows that nothing
  // was charged.
  EXPECT_FALSE(HotkeyAction(16));
  EXPECT_EQ(caster.mana.current, 60);
}

TEST_F(Hotkeys, ABuildingPowerNeedsItsResearchAndItsPriceAndLeavesTheKeyFree) {
  types.AddBuilding(MakeBuildingType("BKR2"_cc));
  TheNetSession().InitNetSession();
  SetBattleInputMode(BattleInputMode::kPlaying);  // Messages run only in a battle.
  RequestCreateBuilding("BKR2"_cc, TileToWorldPixelCentre({30, 30}), BuildingRecord{.owner = 0});
  // The request only queues the building; it exists once the queues have been processed.
  ProcessCreationQueues();
  ASSERT_NE(FindOwnBuildingOfType("BKR2"_cc), nullptr);
  ResourceAmounts& stock = EditSideSlot(0).stock;
  stock.crystal = 500;
  // The stock already covers the price, so only the missing research can refuse it.
  EXPECT_FALSE(HotkeyAction(42));  // Without the research.
  EXPECT_EQ(stock.crystal, 500);

  GrantResearch(0, "PFA1"_cc);
  ASSERT_NE(GetPlayerResearchLevel(0, "PFAX"_cc), 0);
  stock.crystal = 499;
  EXPECT_FALSE(HotkeyAction(42));
  EXPECT_EQ(stock.crystal, 499);  // Too little: the announcement only.
  stock.crystal = 500;
  EXPECT_FALSE(HotkeyAction(42));  // The nearest keep of the family that the side has.
  // The result is false here as well, so the emptied stock is the proof that the power ran.
  EXPECT_EQ(stock.crystal, 0);
  // The research and the input mode outlive the fixture, so they are put back by hand.
  ResetResearch();
  SetBattleInputMode(BattleInputMode::kHeld);
}

}  // namespace
}  // namespace kv
