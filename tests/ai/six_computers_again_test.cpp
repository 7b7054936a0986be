// Six computer players on the largest map, twice in one process with the same dice and the same
// hero: the second match must come to the same end as the first. State that one battle leaves
// behind for the next shows here, as the two part.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/dice.h"
#include "core/stored_record.h"
#include "data/race.h"
#include "heroes/current_hero.h"
#include "heroes/hero_creation.h"
#include "heroes/hero_record.h"
#include "scenario/scenario_preview.h"
#include "scenario/statistics.h"
#include "support/game_driver.h"

namespace kv {
namespace {

constexpr std::string_view kMap = "Sixfold Crown";
// The first matches of this map part after ten game minutes when a battle leaves something behind.
constexpr int kMatchMilliseconds = 12 * 60'000;
constexpr int kComputerLevel = 6;

void LineUpSixComputers() {
  const std::optional<ScenarioHeader> header = ReadScenarioFileHeader(kMap);
  ASSERT_TRUE(header.has_value());
  constexpr Race kRaces[] = {Race::kKnight, Race::kOrc,     Race::kDwarf,
                             Race::kUndead, Race::kHighElf, Race::kBarbarian};
  BattleLineUp lineUp;
  for (PlayerId side = 0; side < header->playerCount; ++side) {
    lineUp.sides[side].present = true;
    lineUp.sides[side].race = kRaces[side % std::size(kRaces)];
    lineUp.sides[side].colour = side;
    lineUp.sides[side].computerLevel = kComputerLevel;
    lineUp.computerLed[side] = true;
  }
  lineUp.playerCount = header->playerCount;
  SetBattleLineUp(lineUp);
}

std::string DescribeEnd() {
  std::ostringstream out;
  for (const PlayerId side : GetPresentSides()) {
    const SideStatistics& figures = GetSideStatistics(side);
    out << "side " << int{side} << (IsSideOut(side) ? " out" : " standing") << ": heroes killed "
        << figures.heroesKilled << ", spells " << figures.spellsCast << ", conversions "
        << figures.conversions << ", figures";
    // The figures by kind and by minute, as one number for the side.
    std::uint32_t digest = 2166136261u;
    const auto mix = [&](const auto& bytes) {
      for (const std::uint8_t byte : bytes) digest = (digest ^ byte) * 16777619u;
    };
    mix(WriteRecord(figures.armies));
    mix(WriteRecord(figures.buildings));
    mix(WriteRecord(figures.resources));
    out << ' ' << std::hex << digest << std::dec;
    out << '\n';
  }
  out << "dice " << GetRandomStateLow() << ' ' << GetRandomStateHigh() << '\n';
  return out.str();
}

std::string PlayMatch(GameDriver& game) {
  // The local side's hero learns in every match, and by design keeps what it learnt.
  HeroRecord hero;
  hero.name = hero.fileName = "Ervelin";
  ApplyRaceToHeroRecord(Race::kKnight, hero);
  SetCurrentHero(hero);
  LineUpSixComputers();
  (void)RollDice(1, 2);  // The first roll of a process reseeds; it must be behind us.
  SeedRandom(4417, 90210);
  EXPECT_TRUE(StartScenarioBattle(kMap));
  game.Pass(kMatchMilliseconds);
  EXPECT_TRUE(IsBattleScreenOpen()) << "the match ended early";
  std::string end = DescribeEnd();
  DeleteBattleWorld(SpriteBankFate::kDelete);
  game.Pass(5'000);  // Back in the menus for a moment, as a player between two matches.
  return end;
}

TEST(SixComputersAgain, TheSecondMatchEndsAsTheFirst) {
  const HeroRecord before = GetCurrentHero();  // The tests after this one play with their own.
  GameDriver game;
  ASSERT_TRUE(game.Start());
  const std::string first = PlayMatch(game);
  const std::string second = PlayMatch(game);
  EXPECT_EQ(first, second);
  SetCurrentHero(before);
}

}  // namespace
}  // namespace kv
