/*
 * Checks small lookups that the battle rules rely on: seating in a transport, hero abilities,
 * skill heading texts, sight radii and saved game paths. Most build an input, ask one question and
 * compare the answer, with out-of-range values among the inputs. Hero specialities and heading
 * texts outlive a test, so the tests that change them put them back at the end.
 */
#include <array>
#include <vector>

#include "battle/battle_state_block.h"
#include "core/files/folders.h"
#include "core/text/language.h"
#include "data/cargo_slots.h"
#include "data/hero_specialities.h"
#include "data/sight.h"
#include "platform/files.h"
#include "rules_fixture.h"
#include "scenario/saved_games/saved_game_path.h"

namespace kv {
namespace {

using RuleQueriesTest = RulesTest;

TEST_F(RuleQueriesTest, PassengersAreSeatedLargestFirstAndNeverBeyondTheSlots) {
  struct Case {
    std::vector<int> sizes;
    std::array<int, 8> seats;
    int end;
  };
  // The eight seats form two rows of four, each holding a passenger's index or -1. In the first
  // case the size 4 unit takes seats 0, 1, 4 and 5, the size 2 unit takes 2 and 6, and the single
  // ones 3 and 7. A size of 3 gets no seat, and two fours leave no room for the rest.
  for (const auto& [sizes, seats, end] : std::vector<Case>{
           {{1, 2, 4, 1}, {2, 2, 1, 0, 2, 2, 1, 3}, 8},
           {{3, 2}, {1, -1, -1, -1, 1, -1, -1, -1}, 1},
           {{4, 4, 4, 2, 1}, {0, 0, 1, 1, 0, 0, 1, 1}, 4},
       }) {
    std::vector<ObjectId> passengers;
    for (const int size : sizes) {
      auto& unit = world_.Add<UnitLogicObject>();
      unit.record.size = size;
      passengers.push_back(unit.GetObjectId());
    }
    // An empty id in the list must take no seat.
    passengers.push_back(kNoObject);
    const CargoSlots slots = ArrangeCargoSlots(passengers);
    EXPECT_EQ(slots.passengers, seats);
    EXPECT_EQ(slots.end, end);
  }
}

TEST_F(RuleQueriesTest, AnAbilityComesFromAUsedSlotOfALivingHero) {
  // Heading 85 carries kDaemonlord but sits in the unused slot, so that ability is not found. The
  // used slot with 9999, which is no heading, must be passed over without harm to the answer.
  SetHeroSpecialities(kRival, {.used = {false, true, true}, .headings = {85, 44, 9999}});
  EXPECT_TRUE(PlayerHasHeroWithAbility(kRival, HeroAbility::kScouting, false));
  EXPECT_FALSE(PlayerHasHeroWithAbility(kRival, HeroAbility::kScouting));
  AddHero(kRival);
  EXPECT_TRUE(PlayerHasHeroWithAbility(kRival, HeroAbility::kScouting));
  EXPECT_FALSE(PlayerHasHeroWithAbility(kRival, HeroAbility::kDaemonlord));
  SetHeroSpecialities(kRival, {});
}

TEST_F(RuleQueriesTest, SavedSpecialitiesComeBackUnlessAHeadingDoesNotExist) {
  const HeroSpecialities held{.used = {true, true}, .headings = {85, 115}};
  SetHeroSpecialities(kRival, held);
  BattleStateBlock block;
  StoreHeroSpecialities(block);
  SetHeroSpecialities(kRival, {});
  ASSERT_TRUE(RestoreHeroSpecialities(block));
  EXPECT_EQ(GetHeroSpecialities(kRival), held);

  // These are the nearest values outside the valid range, one at either end.
  for (const int heading : {-1, kSkillHeadingCount}) {
    PerPlayer<HeroSpecialities> stored{};
    stored[kRival].headings[7] = heading;  // Even in an unused slot.
    block.Put(block_place::kHeroSpecialities, stored);
    EXPECT_FALSE(RestoreHeroSpecialities(block)) << heading;
    EXPECT_EQ(GetHeroSpecialities(kRival), held) << "a failed load keeps what was there";
  }
  SetHeroSpecialities(kRival, {});
}

TEST_F(RuleQueriesTest, ALanguageReplacesOnlyTheHeadingsTexts) {
  // The 70 letters are cut to 63. Heading 115 is not in the file and keeps its built-in text.
  ScratchHome::Write(LanguageFile("Skills.cfg"), "[SPECL_HEAD_085] " + std::string(70, 'x'));
  LoadSkillHeadings();
  EXPECT_EQ(GetSkillHeading(85).text, std::string(63, 'x'));
  EXPECT_EQ(GetSkillHeading(85).ability, HeroAbility::kDaemonlord);
  EXPECT_EQ(GetSkillHeading(115).text, "Ice Grandmastery");

  // Loading again without the file brings the built-in texts back, also for later tests.
  DeleteFileByName(LanguageFile("Skills.cfg"));
  LoadSkillHeadings();
  EXPECT_EQ(GetSkillHeading(85).text, "Daemonlord");
}

TEST_F(RuleQueriesTest, AnUnlistedSightClassKeepsTheRadius) {
  EXPECT_EQ(GetSightParameters(20, 5).radius, 13);
  EXPECT_EQ(GetSightParameters(48, 5).radius, 16);
  // Class 49 is just past the listed ones, so the radius passed in, 5, comes back unchanged.
  EXPECT_EQ(GetSightParameters(49, 5).radius, 5);
  EXPECT_EQ(GetSightParameters(-1, 5).radius, 5);
}

TEST_F(RuleQueriesTest, AHerosNameCannotLeaveTheSavedGamesFolder) {
  EXPECT_EQ(GetSavedGamePath("Ysolde"), JoinPath(GetSavedGamesFolder(), "Ysolde.KV3"));
  // Both kinds of slash are refused, and the result is then empty instead of a path.
  EXPECT_FALSE(GetSavedGamePath("..\\Ysolde"));
  EXPECT_FALSE(GetSavedGamePath("../Ysolde"));
}

}  // namespace
}  // namespace kv
