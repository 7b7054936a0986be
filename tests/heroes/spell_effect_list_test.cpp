/*
 * Builds spell effects by hand and checks how a list of them ranks, replaces, expires and removes
 * them, and how one effect comes back from a file. The visuals are plain local objects that the
 * nodes point to, so a test can see afterwards what the list did to them: a visual turned one-shot
 * has lost its effect. The first three tests need nothing but the list, while the last writes to a
 * file and loads into a unit.
 */
#include "heroes/spells/spell_effect_list.h"

#include <gtest/gtest.h>

#include "core/files/binary_file.h"
#include "scenario/chunk.h"
#include "sprites/effects/effect_map_object.h"
#include "support/scratch_home.h"
#include "world/units/unit.h"

namespace kv {
namespace {

SpellEffectNode Armour(int number, int amount, int expiry = 1000,
                       EffectMapObject* visual = nullptr) {
  return {.record = {EffectKind::kArmour, amount},
          .expiry = expiry,
          .visual = visual,
          .effectNumber = number};
}

TEST(SpellEffectList, TheOldestOfTheStrongestCounts) {
  SpellEffectList list;
  for (const SpellEffectNode& node : {Armour(1, 5), Armour(2, 10), Armour(3, 10)})
    list.AddSpellEffect(node);
  // Numbers 2 and 3 tie at 10, and the one added first wins; once it is removed below, number 3
  // takes its place.
  EXPECT_EQ(list.FindStrongestSpellEffectNode(EffectKind::kArmour)->effectNumber, 2);
  EXPECT_FALSE(list.Has(EffectKind::kSpeed));

  list.RemoveSpellEffect(Armour(2, 10));  // A look-alike is not the node.
  EXPECT_EQ(list.Nodes().size(), 3u);
  list.RemoveSpellEffect(*list.FindSpellEffectByNumber(2));
  EXPECT_EQ(list.FindStrongestSpellEffectNode(EffectKind::kArmour)->effectNumber, 3);
}

TEST(SpellEffectList, ARecastReplacesOnlyItsOwnKindEvenWhenWeaker) {
  EffectMapObject glitter;
  SpellEffectList list;
  list.AddSpellEffect({.record = {EffectKind::kSpeed, 2}, .effectNumber = 1});
  list.AddSpellEffect(Armour(1, 10, 1000, &glitter));
  // Both nodes in the list carry number 1, so the number alone does not decide what is replaced:
  // armour drops from 10 to 3 and speed keeps its 2.
  list.AddSpellEffect(Armour(1, 3));
  EXPECT_EQ(list.AmountOf(EffectKind::kArmour), 3);
  EXPECT_EQ(list.AmountOf(EffectKind::kSpeed), 2);
  EXPECT_TRUE(glitter.IsOneShot());
}

TEST(SpellEffectList, VisualsFollowTheirEffects) {
  EffectMapObject due, later;
  SpellEffectList list;
  list.AddSpellEffect(Armour(1, 10, 500, &due));
  list.AddSpellEffect(Armour(2, 4, 501, &later));
  // The limit is inclusive: at 500 the node due at 500 goes, and the one due at 501 stays.
  list.ExpireSpellEffects(500);
  EXPECT_EQ(list.AmountOf(EffectKind::kArmour), 4);
  EXPECT_TRUE(due.IsOneShot());
  EXPECT_FALSE(later.IsOneShot());

  list.HideSpellEffectObjects();
  EXPECT_TRUE(later.hidden);
  list.ShowSpellEffectObjects();
  EXPECT_FALSE(later.hidden);
  list.ClearSpellEffects();
  EXPECT_TRUE(later.IsOneShot());
  EXPECT_TRUE(list.Nodes().empty());
}

TEST(SpellEffectList, ASavedEffectReturnsWithoutItsLostVisualAndAnUnknownKindIsRefused) {
  ScratchHome home;
  EffectMapObject gone;
  SpellEffectNode node = Armour(17, 9, 4321, &gone);
  node.record.extras = {1, 2, 3, 4};
  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("effects", FileMode::kUpdate));
  ASSERT_TRUE(SaveSpellEffectNode(node, file));
  // Pins the size of one saved node, chunk header included.
  EXPECT_EQ(file.Position(), 52);
  ASSERT_TRUE(SaveSpellEffectNode({.record = {EffectKind{9999}}}, file));

  UnitLogicObject unit;
  ASSERT_TRUE(file.Seek(0) && EnterChunk(file, "SSPC"_cc) && LoadSpellEffectNode(unit, file));
  const SpellEffectNode* loaded = unit.spellEffects.FindSpellEffectByNumber(17);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->record, node.record);
  EXPECT_EQ(loaded->expiry, 4321);
  EXPECT_EQ(loaded->unit, &unit);
  EXPECT_EQ(loaded->visual, nullptr);
  ASSERT_TRUE(EnterChunk(file, "SSPC"_cc));
  EXPECT_FALSE(LoadSpellEffectNode(unit, file));
}

}  // namespace
}  // namespace kv
