/*
 * Checks how the bonuses of a hero's items are summed from the item table, the slots of the hero's
 * row, the state of the hero's unit and the spells on the units of other sides. The fixture sets
 * up three sides, two of them allied, and each test changes one condition and compares the same
 * pair of sums.
 */
#include "data/items/item_bonuses.h"

#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "core/settings/options.h"
#include "data/items/item_table.h"
#include "heroes/hero_rows.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kWearer = 0;
constexpr PlayerId kAlly = 1;
constexpr PlayerId kEnemy = 2;
constexpr int kSkill = 31;

// The wearer has a set of two, worth 2 + 3 + 100 of combat, and a third item in its bag.
class ItemBonusesTest : public testing::Test {
 protected:
  ItemBonusesTest() {
    using enum EffectKind;
    // Item numbers count from 1. The second set would add 1000, but its item 3 lies in the bag, so
    // a sum that large would mean that the bag was counted.
    SetItemTable({.items = {{.powers = {{{kCombat, 2}, {kCombat, 3}}}},
                            {.powers = {{{kHeroSkill, kSkill, 4}, {kHeroSkill, kSkill + 1, 9}}}},
                            {.powers = {{{kCombat, 50}}}}},
                  .sets = {{.power = {kCombat, 100}, .items = {1, 2}},
                           {.power = {kCombat, 1000}, .items = {1, 3}}}});
    BattleLineUp lineUp;
    for (const PlayerId side : {kWearer, kAlly, kEnemy}) {
      lineUp.sides[side] = {.present = true, .team = side == kEnemy ? 2 : 1};
    }
    SetBattleLineUp(lineUp);
    // The relations follow from the teams, so they are rebuilt after the line-up is set.
    RebuildRelationsTable();
    for (const PlayerId side : {kWearer, kAlly, kEnemy}) {
      heroes_[side].record.hitPoints = 10;
      SetHeroUnit(side, &heroes_[side]);
    }
    auto& slots = EditPlayerHeroRow(kWearer).items;
    slots[0].item = 1;
    // The first and last worn slots and the first bag slot are filled, so both edges of the worn
    // range are tested.
    slots[kWornItemSlots - 1].item = 2;
    slots[kWornItemSlots].item = 3;
  }
  ~ItemBonusesTest() override {
    TheAdvancedOptions().noItems = false;
    // The units registered here are members of the fixture, so they must be unregistered before
    // the array is destroyed.
    ClearHeroUnits();
    ClearPlayerHeroRows();
    SetItemTable({});
  }

  void Enchant(PlayerId side, EffectKind kind) {
    heroes_[side].spellEffects.AddSpellEffect({.record = {kind}, .unit = &heroes_[side]});
  }
  static std::pair<int, int> CombatAndSkill() {
    return {SumPlayerItemBonus(kWearer, EffectKind::kCombat),
            SumPlayerItemBonusPair(kWearer, EffectKind::kHeroSkill, kSkill)};
  }

  std::array<UnitLogicObject, 3> heroes_;
};

TEST_F(ItemBonusesTest, WornItemsAndWholeSetsCountWhileTheHeroLives) {
  // Combat is 2 + 3 + 100 for the complete set. The skill counts only its own 4, not the 9 meant
  // for the next skill.
  EXPECT_EQ(CombatAndSkill(), std::pair(105, 4));
  // At 0 hit points the items still count but the set's 100 is lost; below 0 nothing counts.
  heroes_[kWearer].record.hitPoints = 0;
  EXPECT_EQ(CombatAndSkill(), std::pair(5, 4));
  heroes_[kWearer].record.hitPoints = -1;
  EXPECT_EQ(CombatAndSkill(), std::pair(0, 0));
}

TEST_F(ItemBonusesTest, AnOptionSwitchesThemOff) {
  TheAdvancedOptions().noItems = true;
  EXPECT_EQ(CombatAndSkill(), std::pair(0, 0));
}

TEST_F(ItemBonusesTest, SpellsDoubleAndCancelThem) {
  Enchant(kWearer, EffectKind::kDoubleItems);
  Enchant(kWearer, EffectKind::kCancelEnemyItems);
  // Doubling covers the set as well, so 105 becomes 210 and 4 becomes 8. The wearer's own
  // cancelling spell does not touch its items.
  EXPECT_EQ(CombatAndSkill(), std::pair(210, 8));
  Enchant(kAlly, EffectKind::kCancelEnemyItems);
  // An ally's cancelling spell takes away the skill but leaves combat, whereas the enemy's below
  // removes both.
  EXPECT_EQ(CombatAndSkill(), std::pair(210, 0));
  Enchant(kEnemy, EffectKind::kCancelEnemyItems);
  EXPECT_EQ(CombatAndSkill(), std::pair(0, 0));
}

}  // namespace
}  // namespace kv
