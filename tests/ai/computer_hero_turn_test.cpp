/*
 * Runs single turns of a computer hero against a hand-filled spell record, and checks the quests
 * made from site reward rolls. The hero tests put spells in slots, place enemies around the hero,
 * run a turn, then read its result and what it wrote back to the record: a slot's wait or the mana
 * target. The reward test stands apart and needs no world, since it compares the quest's terms
 * with the rolls passed in.
 */
#include <gtest/gtest.h>

#include "ai/ability_world.h"
#include "ai/automatic_abilities.h"
#include "ai/computer_hero.h"
#include "data/quests/quest_definition.h"
#include "heroes/hero_rows.h"

namespace kv {
namespace {

constexpr int kNow = 10'000;
constexpr int kMana = 1000;
constexpr int kMostMana = 2000;

class HeroTurn : public AbilityWorld {
 protected:
  HeroTurn() {
    UnitRecord record = FreshRecord();
    // The hero flag has to be in the record before the unit is placed from it.
    record.isHero = true;
    hero_ = PlaceNewUnit(
        {.id = kAllocateId, .owner = kComputer, .code = kFootman, .record = record}, {20, 20});
    SetHeroUnit(kComputer, hero_);
    PlayerHeroRow& row = EditPlayerHeroRow(kComputer);
    // Enough for any spell of the book, so that no choice here turns on its price.
    row.mana = kMana;
    row.maxMana = kMostMana;
    // This points at the side's own record, not a copy, so what a test enters is what the turn
    // reads. It is reset because it outlives the test.
    record_ = EditComputerHeroSpellRecord(kComputer);
    *record_ = {};
    record_->spells.fill(kNoSpell);
    // Each wait ends at 9,999, just before kNow, so no slot starts out held back.
    record_->waitUntil.fill(kNow - 1);
    record_->enabled = true;
  }
  ~HeroTurn() override {
    ClearHeroUnits();
    ClearPlayerHeroRows();
  }

  // Slots are numbered from kFirstHeroSpellSlot but the array from 0, so a slot below that first
  // number would index outside it.
  void Enter(int slot, SpellId spell) { record_->spells[slot - kFirstHeroSpellSlot] = spell; }
  int WaitOf(int slot) const { return record_->waitUntil[slot - kFirstHeroSpellSlot]; }
  // Each enemy of 100 hit points weighs 4.
  void SurroundWith(int weight) {
    // Enemies fill rows of three beside the hero at {20, 20}: the first stands at {21, 18}, the
    // fourth at {21, 19}.
    for (int i = 0; i < weight; ++i) Add({21 + i % 3, 18 + i / 3}, kPerson, kFootman, 20);
  }

  UnitLogicObject* hero_ = nullptr;
  ComputerHeroSpellRecord* record_ = nullptr;
};

// A turn that tries a cast is done; a cast that starts makes its slot wait.
TEST_F(HeroTurn, AttackSpellsNeedCompanyAndATryEndsTheTurn) {
  Enter(2, SpellId::kArmageddon);
  struct Case {
    int enemies;
    bool tries;
  };
  for (const auto& [enemies, tries] : {Case{0, false}, Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(enemies);
    // Enemies of earlier rounds stay in the world, so their hit points are zeroed to leave only
    // this round's to count.
    for (UnitLogicObject& enemy : UnitsOf(kPerson)) enemy.record.hitPoints = 0;
    SurroundWith(enemies);
    EXPECT_EQ(RunComputerHeroTurn(*hero_), false);  // Slot 2 alone wants four around.
    Enter(3, SpellId::kRingOfFire);
    EXPECT_EQ(RunComputerHeroTurn(*hero_), tries);
    // Slot 3 is emptied again so that the next round's first turn tests slot 2 alone.
    Enter(3, kNoSpell);
  }
  // The last round's two enemies keep their hit points, so these four come on top of them.
  SurroundWith(4);
  EXPECT_TRUE(RunComputerHeroTurn(*hero_));
  EXPECT_GT(WaitOf(2), kNow);
}

TEST_F(HeroTurn, ALastingSpellWaitsUntilItsEffectRunsOut) {
  Enter(5, SpellId::kStoneskin);  // Its effects carry the number 73.
  SurroundWith(2);
  hero_->spellEffects.AddSpellEffect(
      {.record = {.kind = EffectKind::kCombat, .amount = 1}, .expiry = 70'000, .effectNumber = 73});
  EXPECT_FALSE(RunComputerHeroTurn(*hero_));
  // The slot takes over the expiry of the effect already on the hero, though nothing was cast.
  EXPECT_EQ(WaitOf(5), 70'000);

  // Once it has run out, the hero casts it again.
  hero_->spellEffects.ClearSpellEffects();
  // The wait of 70,000 would still hold the slot back after the effect is gone, so it is set back
  // too.
  record_->waitUntil.fill(kNow - 1);
  EXPECT_TRUE(RunComputerHeroTurn(*hero_));
  hero_->spellEffects.ClearSpellEffects();
}

TEST_F(HeroTurn, AManaTargetOfNoneOrNothingIsRolledBetweenTheManaAndItsMaximum) {
  Enter(6, SpellId::kDig);
  // Both values count as no target; -1 is also what InitComputerHeroSpells leaves in a fresh
  // record.
  for (const int target : {-1, 0}) {
    record_->manaTarget = target;
    (void)RunComputerHeroTurn(*hero_);
    EXPECT_GE(record_->manaTarget, kMana);
    EXPECT_LE(record_->manaTarget, kMostMana);
  }
  // The target of 1,500 lies above the hero's 1,000 mana.
  record_->manaTarget = kMana + 500;  // Not reached: it stays.
  (void)RunComputerHeroTurn(*hero_);
  EXPECT_EQ(record_->manaTarget, kMana + 500);
}

TEST_F(HeroTurn, OnlyAnEnabledRecordCasts) {
  Enter(3, SpellId::kRingOfFire);
  SurroundWith(2);
  record_->enabled = false;
  EXPECT_FALSE(RunComputerHeroTurn(*hero_));
  record_->enabled = true;
  // A stowed hero casts nothing even with its record enabled. Neither refused turn may make the
  // slot wait, or the last check would fail.
  hero_->Stow();
  EXPECT_FALSE(RunComputerHeroTurn(*hero_));
  hero_->Unstow();
  EXPECT_TRUE(UseAutomaticAbility(*hero_));  // The dispatcher hands heroes to their turn.
}

TEST(SiteReward, TheFirstRollChoosesTheKindAndTheThirdTheUnits) {
  struct Case {
    int kind;
    bool research;
    bool single;
    bool group;
  };
  // The kinds sit on both sides of each change: 9 gives research, 10 and 59 a group, 60 and 89 a
  // single unit, and 90 both a unit and a group.
  for (const auto& [kind, research, single, group] :
       {Case{9, true, false, false}, Case{10, false, false, true}, Case{59, false, false, true},
        Case{60, false, true, false}, Case{89, false, true, false}, Case{90, false, true, true}}) {
    SCOPED_TRACE(kind);
    const QuestDefinition quest = MakeSiteRewardQuest({.kind = kind,
                                                       .research = 3,
                                                       .units = 6,
                                                       .groupSize = 7,
                                                       .unitExperience = 40,
                                                       .groupExperience = 20});
    EXPECT_EQ(quest.terms.kind, QuestKind::kAnswer);
    EXPECT_EQ(quest.setting.coolDown, 240);
    EXPECT_EQ(quest.terms.givesResearch, research);
    EXPECT_EQ(quest.terms.givesNamedUnit, single);
    EXPECT_EQ(quest.terms.givesTroop, group);
    if (research) {
      EXPECT_EQ(quest.terms.researchCode.View(), "PRG2");
    }
    if (single) {
      EXPECT_EQ(quest.terms.namedUnitCode.View(), "AUGX");
      EXPECT_EQ(quest.terms.namedUnitExperience, 40);
    }
    if (group) {
      EXPECT_EQ(quest.terms.troopCode.View(), "AUKX");
      EXPECT_EQ(quest.terms.troopCount, 7);
      EXPECT_EQ(quest.terms.troopExperience, 20);
    }
  }
  // The group size is not always the troop count: 7 gives seven units for roll 6 above, but three
  // for roll 14.
  const QuestDefinition healers = MakeSiteRewardQuest({.kind = 30, .units = 14, .groupSize = 7});
  EXPECT_EQ(healers.terms.troopCode.View(), "AHGW");
  EXPECT_EQ(healers.terms.troopCount, 3);
}

}  // namespace
}  // namespace kv
