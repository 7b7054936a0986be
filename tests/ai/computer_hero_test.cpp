/*
 * Checks which spells a hero knows through its school skills, and which of them fill a computer
 * player's slots. Both sides get a hero unit, but only one is computer-led. Tests write skills
 * into the hero rows first, then InitComputerHeroSpells chooses from them. Rows and hero units
 * outlive the fixture, so its destructor clears them.
 */
#include <gtest/gtest.h>

#include "ai/computer_hero.h"
#include "battle/battle_state.h"
#include "heroes/hero_rows.h"
#include "support/bare_world.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;
constexpr PlayerId kComputer = 1;

class HeroSpells : public ::testing::Test {
 protected:
  HeroSpells() {
    SetComputerPlayer(kComputer, true);
    for (const PlayerId side : {kPerson, kComputer}) {
      SetHeroUnit(side, &world_.Add<UnitLogicObject>({}, side));
    }
  }
  ~HeroSpells() override {
    // The hero pointers lead into world_, which is destroyed after this body, so they are dropped
    // first.
    ClearHeroUnits();
    ClearPlayerHeroRows();
  }

  static void Teach(PlayerId side, int skillEntry, BonusType school, int level) {
    EditPlayerHeroRow(side).skills[skillEntry] = {.type = school, .level = level};
  }

  BareWorld world_;
};

TEST_F(HeroSpells, KnownByTheSchoolsSkill) {
  Teach(kComputer, 4, BonusType::kSummoningMagic, 9);
  struct Case {
    int spell;
    bool known;
  };
  // Level 9 falls just short of spell 19, which level 10 brings into slot 8 in the next test.
  for (const auto& [spell, known] : {Case{10, true}, Case{18, true}, Case{19, false},
                                     Case{8, false}, Case{130, false}, Case{-1, false}}) {
    EXPECT_EQ(HeroKnowsSpell(kComputer, SpellId{static_cast<std::int16_t>(spell)}), known) << spell;
  }
  EXPECT_FALSE(HeroKnowsSpell(kNeutralPlayer, SpellId{10}));
}

TEST_F(HeroSpells, EachSlotTakesTheMostPreferredSpellKnown) {
  Teach(kComputer, 0, BonusType::kSummoningMagic, 10);
  InitComputerHeroSpells();
  const ComputerHeroSpellRecord* record = GetComputerHeroSpellRecord(kComputer);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->enabled);
  EXPECT_EQ(record->SpellIn(2), SpellId{18});  // Banish, the least of its list.
  EXPECT_EQ(record->SpellIn(8), SpellId{19});
  EXPECT_EQ(record->SpellIn(9), SpellId{14});
  EXPECT_EQ(record->SpellIn(10), kNoSpell);
  EXPECT_EQ(record->manaTarget, -1);

  Teach(kComputer, 1, BonusType::kPyromancy, 10);
  // Entry 0 still holds the summoning skill, so both schools compete for slot 2. The earlier
  // record pointer must show the new choice.
  InitComputerHeroSpells();
  EXPECT_EQ(record->SpellIn(2), SpellId{59});  // Armageddon overrides it.
  EXPECT_EQ(record->SpellIn(3), SpellId{54});
  EXPECT_EQ(record->SpellIn(13), SpellId{53});
}

TEST_F(HeroSpells, APersonsHeroIsLeftAlone) {
  Teach(kPerson, 0, BonusType::kSummoningMagic, 10);
  InitComputerHeroSpells();
  ASSERT_NE(GetComputerHeroSpellRecord(kPerson), nullptr);
  EXPECT_FALSE(GetComputerHeroSpellRecord(kPerson)->enabled);
  EXPECT_EQ(GetComputerHeroSpellRecord(kPerson)->SpellIn(2), kNoSpell);
  EXPECT_EQ(GetComputerHeroSpellRecord(kNeutralPlayer), nullptr);
}

}  // namespace
}  // namespace kv
