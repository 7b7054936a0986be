// Casting from the book on a bare world: what goes out to every machine, and what waits.

#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "battle/input/game_command.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/book_casts.h"
#include "heroes/spells/spell_cast.h"
#include "panels/spell_book.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"

namespace kv {
namespace {

// Casts spells straight through the book's functions, with no panel or map, and reads the orders
// that reach a fake network peer. A spell that needs nothing more is sent at once; one that needs
// a place is kept as the pending cast until a map command supplies the cell. The hero, its row and
// the pending cast are global state, so the fixture fills in the first two before each test and
// unregisters the hero afterwards.
constexpr SpellId Spell(int number) { return static_cast<SpellId>(number); }

class SpellCasting : public testing::Test {
 protected:
  SpellCasting() {
    EditBattle().localPlayer = 0;
    hero.record.isHero = true;
    hero.record.hitPoints = 40;
    SetHeroUnit(0, &hero);
    PlayerHeroRow& row = EditPlayerHeroRow(0);
    // The rows outlive a test, so this one is wiped before its values are set; otherwise levels
    // from an earlier test could remain.
    row = {};
    row.mana = row.maxMana = 100;
    row.schoolLevels[SpellSchool::kHealing] = 10;
  }
  // The body runs before the members are destroyed, so the hero is unregistered while the world
  // that holds it still exists.
  ~SpellCasting() override { ClearHeroUnits(); }

  // Returns a new vector of everything sent so far, so the counts in a test add up and an element
  // must be copied to be kept.
  std::vector<SpellCastOrder> Sent() { return network.Peer().Sent<SpellCastOrder>(); }

  BareWorld world;
  FakeNetwork network{kHostMachine};
  UnitLogicObject& hero = world.Add<UnitLogicObject>({5, 5, 1, 1}, 0);
};

TEST_F(SpellCasting, ASpellWithoutATargetGoesOutAtOnceWithItsRolledLevel) {
  // The level is rolled on each cast, so twenty casts give both outcomes a chance to appear.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(CastSpellFromBook(hero, Spell(0)));
  const std::vector<SpellCastOrder> sent = Sent();
  ASSERT_EQ(sent.size(), 20u);
  for (const SpellCastOrder& order : sent) {
    EXPECT_EQ(order.spell, Spell(0));
    EXPECT_EQ(order.player, 0);
    EXPECT_EQ(order.caster, hero.GetObjectId());
    EXPECT_EQ(order.target.kind, SpellTargeting::kDirect);
    // A failed try goes down a level; below the first the cast fails, but still goes out.
    EXPECT_TRUE(order.level == -1 || order.level >= 1) << order.level;
  }
}

TEST_F(SpellCasting, ADeadCasterCastsNothing) {
  hero.record.hitPoints = 0;
  EXPECT_FALSE(CastSpellFromBook(hero, Spell(0)));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(SpellCasting, EachSpellAsksForWhatItNeeds) {
  struct Case {
    int spell;
    int level;
    SpellTargeting kind;
    int value;  // For the kinds whose value is known beforehand.
  };
  // For a placement the value is the code of the object to place, and the level can change it:
  // spell 66 gives BWGC at level 1 but BWGI at level 4. For spell 78 the value is the level
  // itself.
  for (const Case test : {Case{11, 1, SpellTargeting::kPlaceObject, "BMCP"_cc.Value()},
                          Case{66, 1, SpellTargeting::kPlaceObject, "BWGC"_cc.Value()},
                          Case{76, 2, SpellTargeting::kPlaceObject, "BWGS"_cc.Value()},
                          Case{66, 4, SpellTargeting::kPlaceObject, "BWGI"_cc.Value()},
                          Case{28, 1, SpellTargeting::kFirstChoice, 0},
                          Case{78, 3, SpellTargeting::kItemOfLevel, 3}}) {
    SpellTarget target;
    ASSERT_TRUE(
        PrepareSpellCastTarget(Spell(test.spell), target, hero.GetObjectId(), 0, test.level))
        << test.spell;
    EXPECT_EQ(target.kind, test.kind) << test.spell;
    EXPECT_EQ(target.value, test.value) << test.spell;
  }
  SpellTarget target;
  // False means that there is nothing to ask for, which is why spell 0 goes out directly in the
  // first test.
  EXPECT_FALSE(PrepareSpellCastTarget(Spell(0), target, hero.GetObjectId(), 0, 1));

  // Summons reserve an id of the caster's side for what they raise.
  ASSERT_TRUE(PrepareSpellCastTarget(Spell(47), target, hero.GetObjectId(), 0, 1));
  EXPECT_EQ(target.kind, SpellTargeting::kCreateCreature);
  EXPECT_GE(target.value, 0);
  EXPECT_LT(target.value, kObjectIdsPerPlayer);
  EXPECT_EQ(target.cell, Cell{});
  EXPECT_EQ(target.extra, 0);
  // The target still holds the summons' values, so the call has to set the kind itself.
  ASSERT_TRUE(PrepareSpellCastTarget(Spell(29), target, hero.GetObjectId(), 0, 1));
  EXPECT_EQ(target.kind, SpellTargeting::kSecondChoice);
  ASSERT_TRUE(PrepareSpellCastTarget(Spell(49), target, hero.GetObjectId(), 0, 1));
  EXPECT_EQ(target.kind, SpellTargeting::kPortalChoice);
}

TEST_F(SpellCasting, ASummonsGoesOutWithItsReservedIdAndAPlacementWaits) {
  ASSERT_TRUE(CastSpellFromBook(hero, Spell(47)));
  ASSERT_EQ(Sent().size(), 1u);
  const SpellCastOrder summons = Sent()[0];
  // The creature's id is already settled, so the order leaves as a direct cast with the id in its
  // value.
  EXPECT_EQ(summons.target.kind, SpellTargeting::kDirect);
  EXPECT_GE(summons.target.value, 0);

  ASSERT_TRUE(CastSpellFromBook(hero, Spell(11)));
  EXPECT_EQ(Sent().size(), 1u);  // It waits for a place.
  EXPECT_EQ(GetPendingSpellCast().spell, Spell(11));
  EXPECT_EQ(GetPendingSpellCast().target.kind, SpellTargeting::kPlaceObject);
  // The click on the map that places it.
  ExecuteGameCommand({.kind = CommandKind::kCastAtCell, .object = &hero, .cell = {9, 7}});
  // The command adds only the cell; the spell and the object code come from the pending cast.
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Sent()[1].spell, Spell(11));
  EXPECT_EQ(Sent()[1].target.cell, (Cell{9, 7}));
  EXPECT_EQ(Sent()[1].target.value, static_cast<int>("BMCP"_cc.Value()));
}

}  // namespace
}  // namespace kv
