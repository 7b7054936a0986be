// The groups and spell hotkeys that the keys keep, and how a saved game stores them.
#include "battle/input/control_groups.h"

#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "core/files/binary_file.h"
#include "data/object_removal.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "scenario/chunk.h"
#include "world/objects/selection.h"
#include "world/unit_world.h"

namespace kv {
namespace {

// Drives the control-group functions with units in a test world and reads the outcome back from
// the selection, the map view's scroll target and a chunk on disk. The groups live outside the
// fixture, so the constructor resets them before a test starts and the destructor clears the
// selection. A group takes its members from whatever is selected at that moment, which is why the
// tests select, assign, change the selection and only then recall.
class ControlGroups : public UnitWorld {
 protected:
  ControlGroups() { ResetControlGroups(); }
  ~ControlGroups() override { DeselectAll(); }

  // The selection is emptied first. The first unit then starts it with Select and the later ones
  // are added with ToggleSelected.
  void SelectAll(std::initializer_list<UnitLogicObject*> units) {
    DeselectAll();
    bool first = true;
    for (UnitLogicObject* unit : units) {
      if (first) {
        unit->Select(Voice::kSilent);
      } else {
        unit->ToggleSelected(Voice::kSilent);
      }
      first = false;
    }
  }
};

TEST_F(ControlGroups, AGroupIsRecalledAndThenItsViewIsCentred) {
  UnitLogicObject* a = Create({5, 5});
  UnitLogicObject* b = Create({8, 5});
  UnitLogicObject* c = Create({11, 5});
  SelectAll({a, b});
  AssignControlGroup(3);
  EXPECT_EQ(FindControlGroupOf(a->GetObjectId()), 3);
  EXPECT_EQ(FindControlGroupOf(c->GetObjectId()), std::nullopt);

  // With c alone selected, group 3 is not the current selection, so the next call has to recall it
  // instead of moving the view.
  SelectAll({c});
  EXPECT_FALSE(IsControlGroupSelected(3));
  SelectOrCentreControlGroup(3);
  EXPECT_TRUE(a->IsObjectSelected());
  EXPECT_TRUE(b->IsObjectSelected());
  EXPECT_FALSE(c->IsObjectSelected());
  EXPECT_TRUE(IsControlGroupSelected(3));

  // The second press looks at the group instead.
  TheMapView().SetViewOrigin({30, 30});
  SelectOrCentreControlGroup(3);
  EXPECT_NE(TheMapView().GetMapViewScrollTarget(), (Cell{30, 30}));
  EXPECT_TRUE(a->IsObjectSelected());
}

TEST_F(ControlGroups, AnEnemySelectionOrAnEmptyGroupChangesNothing) {
  UnitLogicObject* own = Create({5, 5});
  UnitLogicObject* enemy = Create({8, 5}, 1);
  SelectAll({own});
  AssignControlGroup(1);
  SelectAll({enemy});
  AssignControlGroup(1);  // Not the player's own: the group stays as it was.
  // The enemy is selected at this point, so seeing the own unit afterwards proves both that the
  // group kept it and that a recall replaces the selection.
  RecallControlGroup(1);
  EXPECT_TRUE(own->IsObjectSelected());
  EXPECT_FALSE(enemy->IsObjectSelected());

  RecallControlGroup(2);  // Never assigned.
  EXPECT_TRUE(own->IsObjectSelected());
}

TEST_F(ControlGroups, AGroupForgetsItsDeadAndFollowsANewId) {
  UnitLogicObject* a = Create({5, 5});
  UnitLogicObject* b = Create({8, 5});
  SelectAll({a, b});
  AssignControlGroup(0);
  // The id is copied now because the lookup below needs it after b has been removed.
  const ObjectId bId = b->GetObjectId();
  DeselectAll();
  RemoveObjectPair(b, &b->GetDisplayObject());

  RecallControlGroup(0);
  EXPECT_TRUE(a->IsObjectSelected());
  // The group was assigned with two members, but only the survivor counts: one selected unit is
  // enough for it to be reported as selected.
  EXPECT_EQ(CountSelectedObjects(), 1);
  EXPECT_TRUE(IsControlGroupSelected(0));
  EXPECT_EQ(FindControlGroupOf(bId), std::nullopt);

  const ObjectId upgraded{ToIndex(a->GetObjectId()) + 500};
  ReplaceIdInControlGroups(a->GetObjectId(), upgraded);
  EXPECT_EQ(FindControlGroupOf(upgraded), 0);

  // With every member gone the group is no longer in use.
  RemoveObjectPair(a, &a->GetDisplayObject());
  RecallControlGroup(0);
  EXPECT_EQ(FindControlGroupOf(upgraded), std::nullopt);
}

TEST_F(ControlGroups, ASpellHasOneHotkeyAndTheHeroRemembersIt) {
  // The hero is set first because assigning a hotkey also writes into the current hero's
  // spellHotkeys.
  SetCurrentHero(HeroRecord{});
  AssignHotkeyGroup(1, SpellId::kBlessing);
  // The spell moves from group 1 to group 3, and slot 1 falls back to kNoHotkey in both places.
  AssignHotkeyGroup(3, SpellId::kBlessing);
  EXPECT_EQ(FindHotkeyGroup(SpellId::kBlessing), 3);
  EXPECT_EQ(GetHotkeySpell(1), SpellId{HeroRecord::kNoHotkey});
  EXPECT_EQ(GetCurrentHero().spellHotkeys[1], HeroRecord::kNoHotkey);
  EXPECT_EQ(GetCurrentHero().spellHotkeys[3], ToIndex(SpellId::kBlessing));
  EXPECT_EQ(FindHotkeyGroup(SpellId::kCure), std::nullopt);
}

TEST_F(ControlGroups, QuickEventJumpsStepBackAndAPauseStartsAgain) {
  for (int i = 0; i < 9; ++i) RecordEventLocation({10 + i, 20});
  TheMapView().SetViewOrigin({0, 0});
  world.PassRealTime(1000);
  JumpToRecentEvent();
  const Cell newest = TheMapView().GetMapViewScrollTarget();
  // No time passes between the two jumps, so this one steps back to an older event.
  JumpToRecentEvent();
  const Cell older = TheMapView().GetMapViewScrollTarget();
  EXPECT_NE(newest, older);
  // After a pause the jump starts again from the newest.
  world.PassRealTime(2500);
  JumpToRecentEvent();
  EXPECT_EQ(TheMapView().GetMapViewScrollTarget(), newest);
}

TEST_F(ControlGroups, TheChunkKeepsTheGroupsAndHotkeys) {
  UnitLogicObject* a = Create({5, 5});
  SelectAll({a});
  AssignControlGroup(7);
  SetCurrentHero(HeroRecord{});
  AssignHotkeyGroup(2, SpellId::kCure);
  SetRangeCirclesShown(true);

  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("groups", FileMode::kReplace));
  ASSERT_TRUE(SaveControlGroupsChunk(file));
  ASSERT_TRUE(file.CloseBinaryFile());
  // The size pins the stored layout. An unreadable file counts as 0 bytes and fails here too.
  EXPECT_EQ(ReadWholeFile("groups").value_or(Bytes{}).size(), std::size_t{2068});

  ResetControlGroups();
  EXPECT_EQ(FindControlGroupOf(a->GetObjectId()), std::nullopt);
  ASSERT_TRUE(file.OpenBinaryFile("groups", FileMode::kRead));
  // The header is read separately, before the loader takes the block that follows it.
  ASSERT_TRUE(ReadChunkHeader(file));
  ASSERT_TRUE(LoadControlGroupsChunk(file));
  EXPECT_EQ(FindControlGroupOf(a->GetObjectId()), 7);
  EXPECT_EQ(FindHotkeyGroup(SpellId::kCure), 2);
  EXPECT_TRUE(AreRangeCirclesShown());
  ASSERT_TRUE(file.CloseBinaryFile());

  // A block cut short is refused.
  ASSERT_TRUE(file.OpenBinaryFile("groups", FileMode::kRead));
  ResetControlGroups();
  // From position 2000 only 68 of the 2068 bytes are left, too few for the block.
  ASSERT_TRUE(file.Seek(2000));
  EXPECT_FALSE(LoadControlGroupsChunk(file));
}

}  // namespace
}  // namespace kv
