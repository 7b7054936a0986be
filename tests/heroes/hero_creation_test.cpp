/*
 * Checks how the tables of races and classes combine into a new hero record. Made applies the race
 * first and the class second, and that order shows in the result, since the second table settles
 * the opening level of a shared skill. Expected skills are compared in slot order, except where
 * only their number or uniqueness matters. The later tests cover the shared record that the
 * creation choices edit and the stepping through a race's looks.
 */
#include "heroes/hero_creation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "data/experience.h"
#include "heroes/hero_looks.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// A plain copy of a hero's skill with the type as a number, so expected lists can be written out
// and compared by value.
struct Skill {
  int type;
  int opening;
  int level;
  bool operator==(const Skill&) const = default;
};

std::vector<Skill> SkillsOf(const HeroRecord& hero) {
  std::vector<Skill> skills;
  for (const HeroSkill& skill : hero.skills) {
    // Empty slots are skipped, so a gap between skills would not show in the list.
    if (skill.type != BonusType::kNone) {
      skills.push_back({static_cast<int>(skill.type), skill.openingLevel, skill.level});
    }
  }
  return skills;
}

HeroRecord Made(Race race, HeroClass heroClass) {
  HeroRecord hero;
  ApplyRaceToHeroRecord(race, hero);
  ApplyClassToHeroRecord(heroClass, hero);
  return hero;
}

TEST(HeroCreation, RaceAndClassGiveAttributesAndMergedSkills) {
  const HeroRecord knight = Made(Race::kKnight, HeroClass::kWarrior);
  EXPECT_THAT(knight.attributes.rows, ElementsAre(7, 4, 3, 6));
  // The shared skill 33 takes the class's place in the order, and two levels besides.
  EXPECT_THAT(SkillsOf(knight), ElementsAre(Skill{33, 0, 2}, Skill{1, 1, 3}, Skill{67, 1, 1},
                                            Skill{23, 1, 1}, Skill{2, 1, 0}, Skill{3, 5, 0},
                                            Skill{8, 20, 0}, Skill{42, 25, 0}, Skill{21, 30, 0}));
  // Nine skills fill slots 0 to 8, so slot 9 must be the first empty one.
  EXPECT_EQ(knight.skills[9].type, BonusType::kNone);

  const HeroRecord fey = Made(Race::kFey, HeroClass::kAssassin);
  EXPECT_THAT(fey.attributes.rows, ElementsAre(3, 8, 6, 3));
  EXPECT_EQ(SkillsOf(fey).size(), 9u) << "the assassin's empty entry adds nothing";

  // Skill 1 from both tables: one entry, with the opening level of the table that came second.
  const std::vector<Skill> minotaur = SkillsOf(Made(Race::kMinotaur, HeroClass::kWarrior));
  EXPECT_EQ(std::ranges::count(minotaur, 1, &Skill::type), 1);
  // The levels of the two tables, 3 and 1, are added, and a shared skill gets two more: 6 in all.
  EXPECT_EQ(minotaur.front(), (Skill{1, 1, 3 + 1 + 2}));
}

TEST(HeroCreation, EveryRaceAndClassMakesASoundHero) {
  for (const Race race : kAllRaces) {
    for (const HeroClass heroClass : kAllHeroClasses) {
      const HeroRecord hero = Made(race, heroClass);
      int sum = 0;
      for (const int value : hero.attributes) sum += value;
      EXPECT_EQ(sum, 20) << ToIndex(race) << " " << ToIndex(heroClass);
      std::set<int> types;
      for (const Skill& skill : SkillsOf(hero)) types.insert(skill.type);
      // A set drops duplicates, so equal sizes mean that no skill type occurs twice, whichever
      // tables were merged.
      EXPECT_EQ(types.size(), SkillsOf(hero).size());
      EXPECT_TRUE(hero.IsValid());
    }
  }
}

TEST(HeroCreation, AClassChangeKeepsWhatTheRaceGave) {
  const ScratchHome home;
  // A reference to the one record that the choice functions below edit. It is cleared first, so
  // nothing from earlier use counts.
  HeroRecord& hero = GetCreatedHeroRecord();
  hero = {};
  ApplyHeroRaceChoice(Race::kBlightfolk);
  EXPECT_EQ(hero.unitCode, "AHH1"_cc);
  EXPECT_EQ(hero.portrait, 15);
  EXPECT_EQ(hero.voiceCode, GetHeroVoice(17).code);
  EXPECT_EQ(hero.level, 1);
  EXPECT_EQ(hero.nextLevelExperience, GetHeroLevelExperience(2));
  // A value that only this line sets, so finding it after the class change shows that the record
  // was not built anew.
  hero.experience = 40;
  SetCreatedHeroClass(HeroClass::kMonk);
  EXPECT_EQ(hero.race, Race::kBlightfolk);
  EXPECT_EQ(hero.unitCode, "AHH1"_cc);
  EXPECT_EQ(hero.experience, 40);
  // Equal to a hero made as a monk from the start: no skill of an earlier class lingers.
  EXPECT_EQ(SkillsOf(hero), SkillsOf(Made(Race::kBlightfolk, HeroClass::kMonk)));
}

TEST(HeroLooks, ChoicesStepRoundTheRacesList) {
  // Stepping wraps at both ends: back from 27 gives 74, on from 74 gives 27. A current value that
  // is not in the list, such as 99, leads to the first choice.
  const std::array choices{27, 46, 74};
  for (const auto& [current, step, next] :
       {std::tuple{27, -1, 74}, {74, 1, 27}, {46, 1, 74}, {99, 1, 27}}) {
    EXPECT_EQ(StepLooksChoice(choices, current, step), next) << current << " " << step;
  }
  EXPECT_EQ(GetRaceDefaultPortrait(Race::kEmpire), 27);
}

}  // namespace
}  // namespace kv
