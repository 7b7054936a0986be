/*
 * Checks research and special units by granting four-letter codes and reading back what changed in
 * levels, bonuses, spell schools and unit slots. GrantResearch feeds state shared by the whole
 * process, which the fixture resets around each test. The network tests act as the second machine,
 * count the messages its fake peer was sent, and dispatch framed messages as if from other
 * machines. The save tests write that state into a BattleStateBlock, change the state or the
 * block, and restore.
 */
#include <array>
#include <vector>

#include "battle/battle_state_block.h"
#include "battle/battle_world.h"
#include "data/research/special_units.h"
#include "net/dispatch.h"
#include "net/messages/buildings.h"
#include "net/messages/creation.h"
#include "rules_fixture.h"
#include "support/fake_peer.h"

namespace kv {
namespace {

class ResearchTest : public RulesTest {
 protected:
  // The three types differ in their flags, so a bonus can be seen to suit one and pass over
  // another. The base constructor built the dependencies before PIR0 was added to the tables,
  // hence the second build here.
  ResearchTest() {
    types_.AddArmy(MakeArmyType("AMIX"_cc));
    types_.AddArmy(MakeArmyType("AWMX"_cc), {.flags = ArmyFlag::kMissile});
    types_.AddArmy(MakeArmyType("AUKX"_cc), {.flags = ArmyFlag::kFlying});
    types_.AddDependency({.code = "PIR0"_cc});
    BuildRaceDependencies();
  }

  // Combat, speed, damage and range.
  static std::array<int, 4> Upgrade(FourCc code, PlayerId player = kRival) {
    const ArmyUpgrade upgrade = GetArmyUpgrade(player, FindArmyTypeIndex(code).value());
    return {upgrade.combat, upgrade.speed, upgrade.damage, upgrade.range};
  }

  // Adds up the schools so that a test depends on the total and not on which school a grant
  // raised.
  static int SumOfSchoolBonuses() {
    int sum = 0;
    for (const SpellSchool school : kAllSpellSchools) sum += GetSpellSchoolBonus(kRival, school);
    return sum;
  }
};

TEST_F(ResearchTest, AFamilysLevelIsThatOfItsHighestDigit) {
  // Digit d counts as level d + 1, so PFM3 with PFM1 below makes level 4, not a sum of both. PFM9
  // and the letter ending of PFAR leave their families at 0. Asking for PFM3 itself answers 1, for
  // held, instead of the family's level.
  Grant({"PFMX"_cc, "PFM9"_cc, "PFAR"_cc});
  EXPECT_EQ(GetPlayerResearchLevel(kRival, "PFMX"_cc), 0);
  EXPECT_EQ(GetPlayerResearchLevel(kRival, "PFAX"_cc), 0);
  Grant({"PFM3"_cc, "PFM1"_cc});
  EXPECT_EQ(GetPlayerResearchLevel(kRival, "PFMX"_cc), 4);
  EXPECT_EQ(GetPlayerResearchLevel(kRival, "PFM3"_cc), 1);
  EXPECT_EQ(GetPlayerResearchLevel(kLocal, "PFMX"_cc), 0);
  EXPECT_EQ(GetPlayerResearchLevel(kNoPlayer, "PFMX"_cc), 0);
}

TEST_F(ResearchTest, BonusesAddUpOncePerCodeForTheTypesThatTheySuit) {
  // PIR0 is granted twice, and the second copy must not show in the damage of 25. From one set of
  // codes the plain type gains damage, the missile type damage and range, and the flying type
  // combat and speed.
  Grant({"PIR0"_cc, "PIR0"_cc, "PIR1"_cc, "PWE0"_cc, "PBOM"_cc, "PFP0"_cc, "PRA0"_cc, "PRA1"_cc});
  EXPECT_EQ(Upgrade("AMIX"_cc), (std::array{0, 0, 25, 0}));
  EXPECT_EQ(Upgrade("AWMX"_cc), (std::array{0, 0, 5, 2}));
  EXPECT_EQ(Upgrade("AUKX"_cc), (std::array{2, 2, 0, 0}));
  EXPECT_EQ(Upgrade("AMIX"_cc, kLocal), (std::array{0, 0, 0, 0}));
  EXPECT_EQ(GetPlayerSightBonus(kRival), 3);
  EXPECT_TRUE(MeetsRequirement(kRival, "PIR0"_cc));
}

TEST_F(ResearchTest, AFullListAndAStrangePlayerAreRefused) {
  for (const PlayerId stranger : {-1, 7}) GrantResearch(stranger, "PIR0"_cc);
  // Fifty filler codes fill the list, so PIR0 arrives as the fifty-first. It must be dropped
  // whole: the count stays at 50 and AMIX gains no damage from it.
  for (std::uint32_t code = 1; code <= 50; ++code) Grant({FourCc(code)});
  Grant({"PIR0"_cc});
  EXPECT_EQ(GetPlayerResearchCount(kRival), 50);
  EXPECT_EQ(Upgrade("AMIX"_cc), (std::array{0, 0, 0, 0}));
}

// Unlike the bonuses, a repeated spell code counts again. The first PSPR comes before the rival
// has a hero and teaches nothing, so the hero has to be added before the three grants that bring
// the total to 4.
TEST_F(ResearchTest, SpellsAreLearntAgainAndAgainButOnlyByALivingHero) {
  Grant({"PSPR"_cc});
  EXPECT_EQ(SumOfSchoolBonuses(), 0);
  AddHero(kRival);
  Grant({"PSPR"_cc, "PSPR"_cc, "PARR"_cc});
  EXPECT_EQ(SumOfSchoolBonuses(), 4);
  ResetResearch();
  EXPECT_EQ(SumOfSchoolBonuses(), 0);
}

TEST_F(ResearchTest, OnlyTheBuyersMachineAsksForASummonedUnit) {
  FakeNetwork network(kSecondMachine);
  SetBattleMode(true);
  // The rival becomes this machine's own player, so its purchase sends a message while the one for
  // player 0 does not.
  EditBattle().localPlayer = kRival;
  auto& palace = world_.Add<BuildingLogicObject>({}, kRival);
  palace.record.rallyCell = {9, 8};

  GrantResearch(0, "POMC"_cc, {1, 1});
  GrantResearch(kRival, "POMC"_cc, {3, 4}, palace.GetObjectId());
  const auto sent = network.Peer().Sent<CreateUnitMessage>();
  ASSERT_EQ(sent.size(), 1u);
  // The second letter is left open, as the test sets no race for the rival.
  EXPECT_TRUE(sent[0].code.Matches("A?GX"));
  EXPECT_EQ(sent[0].cell, (Cell{3, 4}));
  EXPECT_EQ(sent[0].rallyCell, (Cell{9, 8}));
  // A summons is not recorded as research, so it takes no place in the list.
  EXPECT_EQ(GetPlayerResearchCount(kRival), 0);
}

TEST_F(ResearchTest, CandidatesComeFromTheOtherSidesRaces) {
  EditSideSlot(kLocal).race = Race::kUndead;
  EditSideSlot(kRival).race = Race::kOrc;
  // The candidates are drawn from the races at the reset, so the slots have to be filled in first.
  // With one other race in play, AAEE and AAEF take the remaining two places.
  ResetResearch();
  EXPECT_EQ(GetSpecialUnitCandidates(), (std::array{"AOGX"_cc, "AOJX"_cc, "AAEE"_cc, "AAEF"_cc}));

  EditSideSlot(2) = EditSideSlot(3) = {.present = true, .race = Race::kDarkElf};
  ResetResearch();
  // Two sides of one race may bring the same unit twice, as AKGX does here.
  EXPECT_EQ(GetSpecialUnitCandidates(), (std::array{"AKGX"_cc, "AKGX"_cc, "AOGX"_cc, "AKOX"_cc}));
}

TEST_F(ResearchTest, TheChoiceCanBeBoughtUntilTheLastSlotIsAtStake) {
  // Choices -1 and 4 are outside the four candidates and are ignored, so two slots are taken, by 3
  // and 0. PQKN bought now is not recorded and stays open to buy; with a third slot taken it is
  // recorded.
  for (const int choice : {-1, 4, 3, 0}) AddChosenUnitCode(kLocal, choice);
  GrantResearch(kLocal, "PQKN"_cc);
  EXPECT_FALSE(HasResearch(kLocal, "PQKN"_cc));
  AddChosenUnitCode(kLocal, 1);
  GrantResearch(kLocal, "PQKN"_cc);
  EXPECT_TRUE(HasResearch(kLocal, "PQKN"_cc));

  for (const int choice : {2, 3}) AddChosenUnitCode(kLocal, choice);
  // Slots keep the order of choosing, not that of the candidates: 3, 0, 1, 2 gives AAEW first and
  // AAEA last. The final choice of 3 finds the slots full and changes nothing.
  EXPECT_EQ(GetSpecialUnits(kLocal), (std::array{"AAEW"_cc, "AAEE"_cc, "AAEF"_cc, "AAEA"_cc}));
}

TEST_F(ResearchTest, AComputerSideTakesTheNextCandidateWithoutBeingAsked) {
  SetComputerPlayer(kRival, true);
  const SpecialUnitSlots offered = GetSpecialUnitCandidates();
  // Each purchase fills the next free slot at once, with candidate 0 and then 1. For a player who
  // is not a computer, the purchase below leaves slot 2 empty, since that slot waits for
  // AddChosenUnitCode.
  for (int bought = 0; bought < 2; ++bought) GrantResearch(kRival, "PQKN"_cc);
  EXPECT_EQ(GetSpecialUnits(kRival), (SpecialUnitSlots{offered[0], offered[1], {}, {}}));
  EXPECT_FALSE(HasResearch(kRival, "PQKN"_cc));

  SetComputerPlayer(kRival, false);
  GrantResearch(kRival, "PQKN"_cc);
  EXPECT_EQ(GetSpecialUnits(kRival)[2], FourCc{});
}

// Each machine leaves its own race out of the candidates, so a choice travels as the unit's code,
// from the machine that runs the side to every machine.
TEST_F(ResearchTest, AChoiceReachesEveryMachineFromTheOneThatRunsTheSide) {
  FakeNetwork network(kSecondMachine);
  SetBattleMode(true);
  EditBattle().localPlayer = kRival;
  EditSideSlot(kLocal).race = Race::kUndead;
  EditSideSlot(kRival).race = Race::kOrc;
  constexpr PlayerId kComputer = 2;
  EditSideSlot(kComputer) = {.present = true, .race = Race::kDarkElf};
  SetComputerPlayer(kComputer, true);
  ResetResearch();
  ASSERT_EQ(GetSpecialUnitCandidates(), (std::array{"AUGX"_cc, "AKGX"_cc, "AUAX"_cc, "AKOX"_cc}));

  // Index 2 means AUAX on this machine alone, so the code is what must be sent. The slot is filled
  // here at once, without waiting for an answer.
  AddChosenUnitCode(kRival, 2);
  const auto told = network.Peer().Sent<SpecialUnitChoiceMessage>();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].side, kRival);
  EXPECT_EQ(told[0].code, "AUAX"_cc);
  EXPECT_EQ(GetSpecialUnits(kRival)[0], "AUAX"_cc);

  // The host runs the computer side; this machine waits for its word.
  GrantResearch(kComputer, "PQKN"_cc);
  EXPECT_EQ(GetSpecialUnits(kComputer)[0], FourCc{});
  EXPECT_EQ(network.Peer().Sent<SpecialUnitChoiceMessage>().size(), 1u);

  struct Case {
    PeerId from;
    SpecialUnitChoiceMessage choice;
    FourCc kept;
  };
  for (const auto& [from, choice, kept] : std::vector<Case>{
           {kHostMachine, {kLocal, "AOGX"_cc}, "AOGX"_cc},     // Not offered here, but there.
           {kThirdMachine, {kLocal, "AOJX"_cc}, {}},           // Not that machine's side.
           {kHostMachine, {kComputer, "AGGX"_cc}, {}},         // No side plays its race.
           {kHostMachine, {kComputer, "AAEF"_cc}, "AAEF"_cc},  // The host runs the computer.
       }) {
    const PlayerId side = choice.side;
    // Slots fill from the front, so with `before` empty ones the next unit lands at index 4 -
    // before. The first case starts with 4 empty, lands in slot 0 and leaves 3. The second then
    // looks at slot 1, which must stay empty.
    const int before = static_cast<int>(std::ranges::count(GetSpecialUnits(side), FourCc{}));
    DispatchGameMessage(FrameMessage(choice), from);
    const SpecialUnitSlots slots = GetSpecialUnits(side);
    EXPECT_EQ(slots[4 - before], kept) << choice.code.Text();
    EXPECT_EQ(std::ranges::count(slots, FourCc{}), kept ? before - 1 : before);
  }
}

TEST_F(ResearchTest, ASavedGameBringsEverythingBackAndRefusesABadCount) {
  Grant({"PIR0"_cc, "PDS0"_cc});
  AddChosenUnitCode(kRival, 2);
  BattleStateBlock block;
  StoreResearch(block);
  // Clearing the research and rebuilding the dependencies makes sure that what is found below came
  // from the block, including the requirement met by PIR0.
  ResetResearch();
  BuildRaceDependencies();

  ASSERT_TRUE(RestoreResearch(block));
  EXPECT_TRUE(HasResearch(kRival, "PDS0"_cc));
  EXPECT_TRUE(MeetsRequirement(kRival, "PIR0"_cc));
  EXPECT_EQ(Upgrade("AMIX"_cc), (std::array{0, 0, 10, 0}));
  EXPECT_EQ(GetPlayerSightBonus(kRival), 2);
  EXPECT_EQ(GetSpecialUnits(kRival)[0], "AAEA"_cc);

  // The lists begin with a 16-bit count, and 51 is one more than a list holds.
  block.Put(block_place::kResearchLists, std::int16_t{51});
  EXPECT_FALSE(RestoreResearch(block));
}

TEST_F(ResearchTest, ASavedSpecialUnitThatCouldNotHaveBeenOfferedFailsTheLoad) {
  // Gives a failed load something to preserve: the rival's slot 0 must still hold offered[2]
  // afterwards, while a good load replaces it with the empty slots stored for the rival.
  AddChosenUnitCode(kRival, 2);
  const SpecialUnitSlots offered = GetSpecialUnitCandidates();
  struct Case {
    SpecialUnitSlots candidates;
    SpecialUnitSlots chosen;
    bool loads;
  };
  for (const auto& [candidates, chosen, loads] : std::vector<Case>{
           {offered, {offered[3], offered[0]}, true},
           {{"AHBX"_cc, offered[1], offered[2], offered[3]}, {}, false},  // Not a candidate.
           {offered, {"AGGX"_cc}, false},                                 // No side plays it.
           {offered, {FourCc{}, offered[1]}, false},                      // After a gap.
       }) {
    BattleStateBlock block;
    // Fills the block with valid values first, so that the special units written over it decide
    // whether the load succeeds.
    StoreResearch(block);
    PerPlayer<SpecialUnitSlots> stored{};
    stored[kLocal] = chosen;
    block.Put(block_place::kSpecialUnits, candidates, stored);
    EXPECT_EQ(RestoreResearch(block), loads) << chosen[0].Text();
    EXPECT_EQ(GetSpecialUnits(kLocal), loads ? chosen : SpecialUnitSlots{});
    EXPECT_EQ(GetSpecialUnits(kRival)[0], loads ? FourCc{} : offered[2]);
    EXPECT_EQ(GetSpecialUnitCandidates(), loads ? candidates : offered);
    // A good load has wiped the rival's choice, so it is made again for the next case.
    ResetSpecialUnits();
    AddChosenUnitCode(kRival, 2);
  }
}

}  // namespace
}  // namespace kv
