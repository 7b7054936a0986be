/*
 * Builds the starting state of a hero from fixed tables, one row for each race and one for each
 * class. Attributes are the sum of both rows and a base, and skills are the two rows merged and
 * then sorted. Applying a race or a class stores the choice first and then works both out anew
 * from the pair, so the two can be chosen in either order. The creation screen's choices go the
 * same way, on one record that lives as long as the program.
 */
#include "heroes/hero_creation.h"

#include <array>

#include "data/experience.h"
#include "heroes/hero_looks.h"

namespace kv {
namespace {

using Modifiers = int[kHeroAttributeCount];

// Each row adds up to nothing, so that every new hero has the same number of points.
constexpr Modifiers kRaceModifiers[kRaceCount]{
    {0, -1, 0, 1}, {2, -2, 0, 0}, {0, 0, 2, -2},  {1, 1, -1, -1}, {3, -1, -1, -1}, {1, 0, -1, 0},
    {-2, 0, 1, 1}, {-1, 1, 0, 0}, {-1, 0, 1, 0},  {-3, 1, 1, 1},  {1, 0, 0, -1},   {2, -1, 0, -1},
    {0, 0, 0, 0},  {0, 1, 0, -1}, {0, 2, -1, -1}, {-1, 0, 3, -2},
};

// Rows follow the order of HeroClass and columns that of HeroAttribute. These rows add up to
// nothing as well, which a changed row must keep.
constexpr Modifiers kClassModifiers[kHeroClassCount]{
    {2, 0, -2, 0},  {2, 1, -3, 0},  {2, 1, -1, -2}, {2, -1, 1, -2}, {2, -2, 0, 0},  {2, -2, 1, -1},
    {-1, 2, 0, -1}, {1, 2, 0, -3},  {-2, 2, -1, 1}, {-2, 2, 0, 0},  {-1, -1, 1, 1}, {0, 0, 0, 0},
    {1, -2, -1, 2}, {-2, -1, 1, 2}, {-2, 1, -1, 2}, {1, -3, 0, 2},  {-1, -1, 0, 2}, {0, -2, 0, 2},
    {-1, 1, 2, -2}, {-2, 0, 2, 0},  {0, 0, 2, -2},  {1, -2, 2, -1}, {-1, 0, 2, -1}, {0, -1, 2, -1},
    {-2, 1, 2, -1}, {-1, -1, 2, 0}, {1, 0, 2, -3},  {-2, -1, 2, 1}, {0, 1, 0, -1},
};
// Four times this is the sum of 20 that every new hero has. The harshest pairing, -3 from a race
// and -2 from a class in strength, still leaves 0; a lower base would make that negative.
constexpr int kBaseAttribute = 5;

// Skill, the level from which it can be raised, and the points it starts with.
struct StartingSkill {
  // The number of a BonusType. 0 leaves the entry out.
  int type = 0;
  int openingLevel = 0;
  int level = 0;
};
using StartingSkills = StartingSkill[5];

// Rows follow the order of Race. The first two skills are open with a point each, and the others
// open at levels 10, 20 and 30 without points.
constexpr StartingSkills kRaceSkills[kRaceCount]{
    {{67, 1, 1}, {23, 1, 1}, {33, 10, 0}, {8, 20, 0}, {21, 30, 0}},
    {{68, 1, 1}, {2, 1, 1}, {23, 10, 0}, {17, 20, 0}, {87, 30, 0}},
    {{69, 1, 1}, {24, 1, 1}, {14, 10, 0}, {93, 20, 0}, {53, 30, 0}},
    {{45, 1, 1}, {70, 1, 1}, {4, 10, 0}, {18, 20, 0}, {56, 30, 0}},
    {{71, 1, 1}, {1, 1, 1}, {32, 10, 0}, {34, 20, 0}, {15, 30, 0}},
    {{40, 1, 1}, {72, 1, 1}, {1, 10, 0}, {19, 20, 0}, {46, 30, 0}},
    {{73, 1, 1}, {5, 1, 1}, {61, 10, 0}, {10, 20, 0}, {65, 30, 0}},
    {{74, 1, 1}, {5, 1, 1}, {62, 10, 0}, {12, 20, 0}, {63, 30, 0}},
    {{75, 1, 1}, {5, 1, 1}, {64, 10, 0}, {11, 20, 0}, {51, 30, 0}},
    {{76, 1, 1}, {24, 1, 1}, {13, 10, 0}, {25, 20, 0}, {58, 30, 0}},
    {{77, 1, 1}, {2, 1, 1}, {66, 10, 0}, {19, 20, 0}, {99, 30, 0}},
    {{78, 1, 1}, {1, 1, 1}, {3, 10, 0}, {15, 20, 0}, {31, 30, 0}},
    {{79, 1, 1}, {47, 1, 1}, {59, 10, 0}, {16, 20, 0}, {55, 30, 0}},
    {{82, 1, 1}, {4, 1, 1}, {30, 10, 0}, {20, 20, 0}, {96, 30, 0}},
    {{81, 1, 1}, {2, 1, 1}, {35, 10, 0}, {20, 20, 0}, {42, 30, 0}},
    {{80, 1, 1}, {24, 1, 1}, {101, 10, 0}, {11, 20, 0}, {52, 30, 0}},
};

// Rows follow the order of HeroClass. With the five entries of a race, a hero can end up with ten
// skills at most, and hero.skills must have room for them.
constexpr StartingSkills kClassSkills[kHeroClassCount]{
    {{1, 1, 3}, {2, 1, 0}, {3, 5, 0}, {33, 15, 0}, {42, 25, 0}},
    {{1, 1, 1}, {48, 1, 1}, {8, 5, 0}, {83, 15, 0}, {34, 25, 0}},
    {{41, 1, 1}, {4, 1, 1}, {12, 5, 0}, {100, 15, 0}, {84, 25, 0}},
    {{1, 1, 1}, {35, 1, 1}, {19, 5, 0}, {14, 15, 0}, {43, 25, 0}},
    {{37, 1, 1}, {1, 1, 1}, {27, 5, 0}, {28, 15, 0}, {96, 25, 0}},
    {{38, 1, 1}, {1, 1, 1}, {24, 5, 0}, {57, 15, 0}, {11, 25, 0}},
    {{105, 1, 3}, {4, 1, 0}, {24, 5, 0}, {25, 15, 0}, {13, 25, 0}},
    {{51, 1, 3}, {0, 1, 0}, {54, 5, 0}, {55, 15, 0}, {42, 25, 0}},
    {{8, 1, 3}, {106, 1, 0}, {55, 5, 0}, {21, 15, 0}, {26, 25, 0}},
    {{9, 1, 3}, {0, 1, 0}, {55, 5, 0}, {59, 15, 0}, {58, 25, 0}},
    {{10, 1, 1}, {7, 1, 1}, {21, 5, 0}, {5, 15, 0}, {104, 30, 0}},
    {{66, 1, 3}, {0, 1, 0}, {16, 5, 0}, {57, 15, 0}, {56, 25, 0}},
    {{36, 1, 1}, {1, 1, 1}, {10, 5, 0}, {88, 15, 0}, {44, 25, 0}},
    {{10, 1, 3}, {7, 1, 0}, {60, 5, 0}, {24, 15, 0}, {22, 30, 0}},
    {{12, 1, 3}, {7, 1, 0}, {89, 5, 0}, {91, 15, 0}, {22, 30, 0}},
    {{17, 1, 3}, {7, 1, 0}, {90, 5, 0}, {56, 15, 0}, {104, 30, 0}},
    {{19, 1, 3}, {7, 1, 0}, {24, 5, 0}, {25, 15, 0}, {22, 30, 0}},
    {{15, 1, 1}, {18, 1, 1}, {17, 5, 0}, {5, 15, 0}, {26, 25, 0}},
    {{20, 1, 3}, {7, 1, 0}, {98, 5, 0}, {97, 15, 0}, {22, 30, 0}},
    {{11, 1, 1}, {16, 1, 1}, {21, 5, 0}, {13, 15, 0}, {25, 25, 0}},
    {{14, 1, 3}, {7, 1, 0}, {93, 5, 0}, {85, 15, 0}, {22, 30, 0}},
    {{15, 1, 3}, {7, 1, 0}, {27, 5, 0}, {103, 15, 0}, {22, 30, 0}},
    {{11, 1, 3}, {7, 1, 0}, {40, 5, 0}, {94, 15, 0}, {104, 30, 0}},
    {{16, 1, 3}, {7, 1, 0}, {95, 5, 0}, {6, 15, 0}, {22, 30, 0}},
    {{13, 1, 3}, {7, 1, 0}, {8, 5, 0}, {25, 15, 0}, {22, 30, 0}},
    {{18, 1, 3}, {7, 1, 0}, {28, 5, 0}, {58, 15, 0}, {22, 30, 0}},
    {{14, 1, 1}, {20, 1, 1}, {35, 5, 0}, {54, 15, 0}, {40, 25, 0}},
    {{21, 1, 3}, {7, 1, 0}, {92, 5, 0}, {6, 15, 0}, {104, 30, 0}},
    {{34, 1, 3}, {26, 1, 0}, {25, 5, 0}, {102, 15, 0}, {1, 25, 0}},
};

// A skill that race and class share gains two levels besides both tables' own. Which table came
// second decides its opening level, which is how the tables have always been read.
constexpr int kSharedSkillBonus = 2;

constexpr FourCc kBlightfolkHero = "AHH1"_cc;  // That race borrows a knight's figure.
// In the order of Race. These are codes for the figure; the voice has its own code, which can
// differ.
constexpr PerRace<FourCc> kRaceHeroCodes{{
    "AHHX"_cc,
    "ADHX"_cc,
    "AUHX"_cc,
    "AMHX"_cc,
    "ABHX"_cc,
    "AOHX"_cc,
    "AEHX"_cc,
    "AWHX"_cc,
    "AKHX"_cc,
    "AFHX"_cc,
    "AAHX"_cc,
    "AVHX"_cc,
    "APHX"_cc,
    "ALHX"_cc,
    "ARHX"_cc,
    kBlightfolkHero,
}};

// Shared by everyone who calls GetCreatedHeroRecord. A new choice of race or class changes it in
// place and leaves the fields it does not set, such as the other choice.
HeroRecord createdHero;

// Records from files are checked when read; these fall back for any that slips through.
Race KnownRace(Race race) { return IsRace(race) ? race : Race::kKnight; }
HeroClass KnownClass(HeroClass heroClass) {
  return IsHeroClass(heroClass) ? heroClass : HeroClass::kWarrior;
}

// Two cases show the merging. The fifth race has skill 1 with 1 point and the Warrior has it with
// 3; the race's entry comes second, so it opens at 1 with 3 + 1 + 2 = 6 points. The first race and
// the Warrior share skill 33 without points; the class comes second, so it opens at 0 with 2
// points.
void AddStartingSkill(HeroRecord& hero, int& used, const StartingSkill& skill, bool fromRace) {
  if (skill.type == 0) return;
  const auto type = static_cast<BonusType>(skill.type);
  for (int n = 0; n < used; ++n) {
    HeroSkill& shared = hero.skills[n];
    if (shared.type != type) continue;
    shared.openingLevel = fromRace ? 1 : 0;
    shared.level += skill.level + kSharedSkillBonus;
    return;
  }
  // Slots fill from the front without gaps, so used is both the count and the next free slot.
  hero.skills[used++] = {type, skill.openingLevel, skill.level};
}

// By opening level, then the more points first; a stable sort keeps the tables' order otherwise.
void SortSkills(std::span<HeroSkill> skills) {
  // Both comparisons are strict, so equal skills never pass each other.
  const auto before = [](const HeroSkill& a, const HeroSkill& b) {
    return a.openingLevel < b.openingLevel ||
           (a.openingLevel == b.openingLevel && a.level > b.level);
  };
  for (std::size_t i = 1; i < skills.size(); ++i) {
    // A copy is needed, because the shifting below overwrites this slot.
    const HeroSkill moving = skills[i];
    std::size_t j = i;
    for (; j > 0 && before(moving, skills[j - 1]); --j) skills[j] = skills[j - 1];
    skills[j] = moving;
  }
}

}  // namespace

HeroRecord& GetCreatedHeroRecord() { return createdHero; }

FourCc GetRaceHeroCode(Race race) { return kRaceHeroCodes[KnownRace(race)]; }

// For the first race and the Warrior this gives 7, 4, 3 and 6, which is 20 in all. It overwrites
// the attributes, so points already spent on them are gone.
void ComputeBaseAttributes(HeroRecord& hero) {
  const Modifiers& race = kRaceModifiers[ToIndex(KnownRace(hero.race))];
  const Modifiers& calling = kClassModifiers[ToIndex(KnownClass(hero.heroClass))];
  for (const HeroAttribute attribute : kAllHeroAttributes) {
    const int k = ToIndex(attribute);
    hero.attributes[attribute] = race[k] + calling[k] + kBaseAttribute;
  }
}

void BuildStartingSkills(HeroRecord& hero) {
  // The merged list may be shorter than the old one, whose last skills would otherwise stay
  // behind.
  hero.skills = {};
  int used = 0;
  const StartingSkills& race = kRaceSkills[ToIndex(KnownRace(hero.race))];
  const StartingSkills& calling = kClassSkills[ToIndex(KnownClass(hero.heroClass))];
  // Race and class take turns, race first. This order decides which entry of a shared skill comes
  // second, and also how ties stand after sorting.
  for (std::size_t i = 0; i < std::size(race); ++i) {
    AddStartingSkill(hero, used, race[i], true);
    AddStartingSkill(hero, used, calling[i], false);
  }
  // Only the filled slots are sorted, which keeps the blank ones at the end.
  SortSkills(std::span(hero.skills).first(used));
}

// The race is stored before anything else, since the looks, attributes and skills below are read
// from hero.race. The class stays as it is.
void ApplyRaceToHeroRecord(Race race, HeroRecord& hero) {
  hero.race = KnownRace(race);
  hero.portrait = GetRaceDefaultPortrait(hero.race);
  hero.unitCode = GetRaceHeroCode(hero.race);
  hero.voiceCode = GetRaceDefaultHeroCode(hero.race);
  hero.level = 1;
  hero.experience = 0;
  // The experience at which level 2 is reached.
  hero.nextLevelExperience = GetHeroLevelExperience(2);
  hero.attributePoints = 0;
  hero.skillPoints = 0;
  hero.levelUpPending = false;
  ComputeBaseAttributes(hero);
  BuildStartingSkills(hero);
}

// Unlike a change of race, this keeps level, experience, unspent points and looks, but attributes
// and skills start over.
void ApplyClassToHeroRecord(HeroClass heroClass, HeroRecord& hero) {
  hero.heroClass = KnownClass(heroClass);
  ComputeBaseAttributes(hero);
  BuildStartingSkills(hero);
}

void ApplyHeroRaceChoice(Race race) { ApplyRaceToHeroRecord(race, createdHero); }
void SetCreatedHeroClass(HeroClass heroClass) { ApplyClassToHeroRecord(heroClass, createdHero); }

}  // namespace kv
