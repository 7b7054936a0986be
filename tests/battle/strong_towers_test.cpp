// The rule of strong towers, as a battle on the installed map loads its types with it and without.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "data/types/building_table.h"
#include "data/types/type_tables.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "support/game_driver.h"

namespace kv {
namespace {

// The sixteen races' own towers. The neutral "BWTP" is not among them.
constexpr std::array kRaceTowers{"BWTC"_cc, "BWTD"_cc, "BWTU"_cc, "BWTB"_cc, "BWTR"_cc, "BWTO"_cc,
                                 "BWTM"_cc, "BWTW"_cc, "BWTK"_cc, "BWTF"_cc, "BWTA"_cc, "BWTV"_cc,
                                 "BWTH"_cc, "BWTG"_cc, "BWTL"_cc, "BWTE"_cc};

bool IsRaceTower(FourCc code) { return std::ranges::find(kRaceTowers, code) != kRaceTowers.end(); }

// The defaulted comparison covers every field, which lets the test compare single entries and
// whole maps with one check.
struct Strength {
  int damage, range, combat, hitPoints, attackSpeed;

  bool operator==(const Strength&) const = default;
};

// The values must follow the order of the fields in Strength. All of them are ints, so a swapped
// pair would still compile.
Strength StrengthOf(const BuildingType& type) {
  return {type.attack.damage, type.attack.range, type.combat, type.hitPoints, type.attackSpeed};
}

// Every building that can shoot.
std::map<FourCc, Strength> Shooters() {
  // Keyed by code rather than by row, so that the same building can be looked up in the snapshot
  // of another battle.
  std::map<FourCc, Strength> shooters;
  for (int row = 0; row < GetBuildingCount(); ++row) {
    const BuildingType& type = GetBuildingTypeAt(row);
    if (type.attack.damage > 0) shooters[GetBuildingCode(row)] = StrengthOf(type);
  }
  return shooters;
}

class StrongTowers : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    game.Press(Key::kEscape);  // The tip of the day.
  }
  // SetUp can stop before any battle exists, hence the check.
  void TearDown() override {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  // Starts a battle with just this rule chosen and returns the strengths its types were loaded
  // with. The options have to be set before the start, and a battle left from an earlier call is
  // deleted first, so one test can call this repeatedly.
  std::map<FourCc, Strength> StartBattle(bool strongTowers) {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
    if (TheInterface().IsInterfaceScreenOpen(screen::kMainMenu)) {
      TheInterface().CloseInterfaceScreen(screen::kMainMenu);
    }
    GameOptionsBlock options = GetBattleOptions();
    options.armyPoints = 0;
    options.rules = {};
    options.rules[BattleRule::kStrongTowers] = strongTowers;
    SetBattleOptions(options);
    // An ASSERT cannot be used here because it needs a function that returns void.
    EXPECT_TRUE(StartScenarioBattle("Twin Fords"));
    return Shooters();
  }

  GameDriver game;
};

// Only the races' towers are strengthened; every other building that shoots stays as it was.
TEST_F(StrongTowers, EveryRacesTowerHitsThreeTimesAsHardAndReachesFurther) {
  const std::map<FourCc, Strength> plain = StartBattle(false);
  const std::map<FourCc, Strength> strong = StartBattle(true);
  // Equal sizes matter because the loop walks only the codes in plain; a shooter found in strong
  // alone would otherwise go unnoticed.
  ASSERT_EQ(plain.size(), strong.size());
  int towers = 0;
  for (const auto& [code, was] : plain) {
    if (!IsRaceTower(code)) {
      EXPECT_EQ(strong.at(code), was) << code.Text();
      continue;
    }
    ++towers;
    // These are whole numbers, multiplied before they are divided: a combat value of 5 becomes 15
    // / 2 = 7, whereas 3 / 2 taken first would leave it at 5. A tower already at the fastest
    // attack speed stays there.
    const Strength expected{was.damage * 3, was.range + 4, was.combat * 3 / 2,
                            was.hitPoints * 3 / 2,
                            std::min(was.attackSpeed + 1, BuildingType::kFastestAttackSpeed)};
    EXPECT_EQ(strong.at(code), expected) << code.Text();
  }
  // Without this count the loop would also pass if some tower were absent from the snapshot, since
  // it checks only what it finds.
  EXPECT_EQ(towers, std::ssize(kRaceTowers)) << "every race has its tower in the table";
  EXPECT_LT(towers, std::ssize(plain)) << "and other buildings shoot as well";
  EXPECT_EQ(StartBattle(false), plain) << "the next battle loads its types afresh";
}

}  // namespace
}  // namespace kv
