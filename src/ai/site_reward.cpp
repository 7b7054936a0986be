// A site gives a computer side's hero its reward at once, as a quest that is fulfilled as soon as
// it is taken.

#include <algorithm>
#include <array>

#include "ai/computer_hero.h"
#include "core/dice.h"
#include "data/quests/quest_definition.h"
#include "data/quests/quests.h"
#include "world/buildings/building.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Rolls a reward for a computer side's hero, writes it down as quest terms and runs that quest
// from start to finish in one call. MakeSiteRewardQuest has no dice of its own, so the same rolls
// give the same quest. TakeSiteReward makes the rolls and clears the side's quest slot first.
constexpr int kSiteCoolDown = 240;  // Seconds.

constexpr std::array<FourCc, 10> kResearchRewards{"PFLA"_cc, "PME2"_cc, "PRG2"_cc, "PMR2"_cc,
                                                  "PSIE"_cc, "PMAS"_cc, "PMO2"_cc, "PMIT"_cc,
                                                  "PHOC"_cc, "PRE1"_cc};
// AAAR and AADE stand here twice, which doubles their chance.
constexpr std::array<FourCc, 15> kSingleRewards{
    "AAAR"_cc, "AADE"_cc, "AAEA"_cc, "AAEF"_cc, "AAEE"_cc, "AUGX"_cc, "AOGX"_cc, "AEGX"_cc,
    "AVGX"_cc, "AHGR"_cc, "AONX"_cc, "AWGX"_cc, "AEAX"_cc, "AAAR"_cc, "AADE"_cc};
constexpr std::array<FourCc, 15> kGroupRewards{
    "AKCX"_cc, "AAHA"_cc, "AASP"_cc, "AAIM"_cc, "ADMX"_cc, "AUKX"_cc, "AOIX"_cc, "AEMX"_cc,
    "AMIX"_cc, "AHMX"_cc, "AOSX"_cc, "AEXX"_cc, "AEBX"_cc, "AHGW"_cc, "AAIM"_cc};
constexpr FourCc kHalvedGroup = "AHGW"_cc;  // Healers come in smaller bands.

template <std::size_t N>
FourCc Pick(const std::array<FourCc, N>& codes, int roll) {
  // Rolls count from 1, and one outside the table takes the nearest end.
  return codes[static_cast<std::size_t>(std::clamp(roll, 1, static_cast<int>(N)) - 1)];
}

}  // namespace

// A kind below 10 gives research, 10 to 59 a troop, 60 to 89 a named unit, and 90 or more both
// unit and troop. Both share one units roll: kind 95 with units 3 gives AAEA and a band of AASP.
QuestDefinition MakeSiteRewardQuest(const SiteRewardRolls& rolls) {
  QuestDefinition quest;
  quest.setting.coolDown = kSiteCoolDown;
  QuestTerms& terms = quest.terms;
  terms.kind = QuestKind::kAnswer;  // Asks nothing.
  terms.amount = 1;
  terms.givesResearch = rolls.kind < 10;
  terms.givesTroop = rolls.kind >= 10 && (rolls.kind < 60 || rolls.kind >= 90);
  terms.givesNamedUnit = rolls.kind >= 60;
  if (terms.givesResearch) terms.researchCode = Pick(kResearchRewards, rolls.research).Text();
  if (terms.givesNamedUnit) {
    terms.namedUnitCode = Pick(kSingleRewards, rolls.units).Text();
    terms.namedUnitExperience = rolls.unitExperience;
  }
  if (terms.givesTroop) {
    const FourCc code = Pick(kGroupRewards, rolls.units);
    terms.troopCode = code.Text();
    // Whole-number division: a group size of 7 becomes 3.
    terms.troopCount = code == kHalvedGroup ? rolls.groupSize / 2 : rolls.groupSize;
    terms.troopExperience = rolls.groupExperience;
  }
  return quest;
}

void TakeSiteReward(UnitLogicObject& hero, BuildingLogicObject& site) {
  const SiteRewardRolls rolls{.kind = RollDice(1, 100),
                              .research = RollDice(1, 10),
                              .units = RollDice(1, 15),
                              .groupSize = RollDice(2, 4, 2),
                              .unitExperience = RollDice(4, 20),
                              .groupExperience = RollDice(4, 8)};
  const QuestDefinition quest = MakeSiteRewardQuest(rolls);
  // The reward replaces whatever quest the side had under way.
  if (GetSideQuest(hero.GetObjectOwner()).active) CancelSideQuest(hero.GetObjectOwner());
  // CompleteQuest is given only the hero, so the quest must have been started for that side
  // before.
  StartSideQuest(hero, quest, site);
  CompleteQuest(hero);
}

}  // namespace kv
