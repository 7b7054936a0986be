// Heroes with the installation's own words and its empty hero archive.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "heroes/attribute_formulas.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_bonuses.h"
#include "support/game_driver.h"

namespace kv {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Starts a game for each test and checks the texts that its hero code builds. The first test
// sweeps the bonus types, attributes and classes for blank or unfilled lines, the second pins
// exact figures, and the third asks which names are taken once a hero is saved. A failed start in
// SetUp keeps the test body from running.
class HeroWordsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game_.Start()); }

  GameDriver game_;
};

TEST_F(HeroWordsTest, EverySkillAndAttributeHasWordsThatTakeItsFigures) {
  std::vector<std::string> lines;
  for (int type = 1; type <= kBonusTypeCount; ++type) {
    lines.push_back(GetBonusTypeName(BonusType{type}));
    lines.push_back(FormatBonusDescription(BonusType{type}, 3));
  }
  for (const HeroAttribute attribute : kAllHeroAttributes) {
    const AttributeTooltip tooltip = BuildAttributeTooltip(attribute, 4);
    EXPECT_GT(tooltip.width, 0);
    lines.insert(lines.end(), tooltip.lines.begin(), tooltip.lines.end());
  }
  for (const HeroClass heroClass : kAllHeroClasses) lines.push_back(GetClassName(heroClass));
  // Fails on an empty line or on a format mark left unfilled, such as %d, %+d or %.2f; a plain
  // percent sign, as in "20.00%", passes.
  for (const std::string& line : lines) EXPECT_THAT(line, Not(ContainsRegex("^$|%[+.d]")));
}

TEST_F(HeroWordsTest, SomeSkillsShowMoreThanTheirValue) {
  // Alchemy 13 reads as 10 + 3: ten spells at level 1, the first three of them at level 2. The
  // space that ends "+30 " keeps "+300" from matching.
  const std::vector<std::tuple<BonusType, int, std::string>> cases{
      {BonusType::kAlchemy, 0, "No spells"},
      {BonusType::kAlchemy, 10, "All 10 spells are cast at level 1"},
      {BonusType::kTimeMagic, 11, "(1 of 10) is cast at level 2"},
      {BonusType::kAlchemy, 13, "first 3 spells are cast at level 2"},
      {BonusType::kDiscount, 25, "20.00%"},
      {BonusType::kMetalIncome, 2, "+30 "},
      {BonusType::kTrade, 3, "56%"},
      {BonusType::kAgainstSmall, 1, "???"},
      {BonusType::kAgainstSmall, -1, "No bonus"}};
  for (const auto& [type, level, words] : cases) {
    EXPECT_THAT(FormatBonusDescription(type, level), HasSubstr(words));
  }
  EXPECT_THAT(BuildBonusTooltip(BonusType::kCombat, 0).lines,
              ElementsAre("Swordplay +1", "+3 Combat", "", ""));
  EXPECT_EQ(FormatAttributeLines(HeroAttribute::kCharisma, 0)[1],
            "-5 Bargaining (prices 5.26% higher)");
}

TEST_F(HeroWordsTest, ANameIsTakenWhenItIsReservedOrWouldShareFiles) {
  ASSERT_TRUE(SaveHero({.name = "St. Ada"}));
  // Case is ignored and a dot matches an underscore, but a mere part of a saved name, such as
  // "Ada", stays free.
  EXPECT_TRUE(HeroNameExists("st_ ADA"));
  EXPECT_TRUE(HeroNameExists("Auto save"));
  EXPECT_FALSE(HeroNameExists("Ada"));
}

}  // namespace
}  // namespace kv
