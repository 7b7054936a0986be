// Asking another machine of a network set-up for its hero: who may ask, who may answer, and
// what the answer carries.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "frontend/game_setup.h"
#include "frontend/hero_summary.h"
#include "frontend/setup_protocol.h"
#include "frontend/setup_session.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/dispatch.h"
#include "net/send.h"
#include "support/fake_peer.h"

namespace kv {
namespace {

constexpr int kHostPosition = 0;
constexpr int kThirdPosition = 2;

template <GameMessage Message>
void Arrive(const Message& message, PeerId from) {
  // The sender goes in beside the framed message, not inside it, so a test can make the two
  // disagree about who is speaking.
  ReceiveSessionMessage(FrameMessage(message), from);
}

// Builds an equal record at each call, so a test can compare an answer with a fresh copy. Skills 0
// and 3 are filled with a gap between them: an answer that moved the skills together would no
// longer be equal.
HeroRecord Brannoc() {
  HeroRecord hero;
  hero.name = "Brannoc";
  hero.race = Race::kDwarf;
  hero.heroClass = HeroClass{3};
  hero.level = 14;
  hero.portrait = 7;
  hero.unitCode = "HDWF"_cc;
  hero.attributes = {31, 12, 9, 17};
  hero.skills[0] = {.type = BonusType{5}, .openingLevel = 1, .level = 4};
  hero.skills[3] = {.type = BonusType{40}, .openingLevel = 8, .level = 2};
  return hero;
}

// The second machine of three, on the set-up screen.
class HeroSummaryQuestions : public testing::Test {
 protected:
  HeroSummaryQuestions() : network(kSecondMachine) {
    SetGameMode(GameMode::kMultiplayer);
    ClearGameSetup();
    TheNetSetup().stage = SetupStage::kInSetup;
    // The current hero belongs to the whole program, so it is kept before Brannoc takes its place
    // and put back in the destructor.
    saved = GetCurrentHero();
    SetCurrentHero(Brannoc());
  }
  // The members are destroyed after this body has run, so the fake network and the saved hero are
  // still there while the set-up is closed.
  ~HeroSummaryQuestions() override {
    CloseHeroSummary();
    SetCurrentHero(saved);
    FinishNetworkSetup();
    ClearGameSetup();
    SetGameMode(GameMode::kNone);
  }

  HeroRecord saved;
  FakeNetwork network;
};

TEST_F(HeroSummaryQuestions, AnswersTheAskerAloneWithTheWholeSummary) {
  Arrive(PlayerInfoRequest{.asker = kThirdMachine}, kThirdMachine);
  const std::vector<PlayerInfoMessage> answers = network.Peer().Sent<PlayerInfoMessage>();
  ASSERT_EQ(answers.size(), 1u);
  // Looks at the last message sent; as one answer went out, this is where that answer was
  // addressed.
  EXPECT_EQ(network.Peer().sent.back().to, kThirdMachine);
  const PlayerInfoMessage& answer = answers[0];
  const HeroRecord hero = Brannoc();
  // This machine sits second, so it answers with position 1; the request itself names no position.
  EXPECT_EQ(answer.position, 1);
  EXPECT_EQ(answer.name, "Brannoc");
  EXPECT_EQ(answer.race, hero.race);
  EXPECT_EQ(answer.heroClass, hero.heroClass);
  EXPECT_EQ(answer.level, 14);
  EXPECT_EQ(answer.portrait, 7);
  EXPECT_EQ(answer.figure, hero.unitCode);
  EXPECT_EQ(answer.attributes, hero.attributes);
  EXPECT_EQ(answer.skills, hero.skills);
}

// A request that names another machine as the asker would send the answer to someone who did
// not ask; outside the set-up there is nothing to answer.
TEST_F(HeroSummaryQuestions, IgnoresForgedAndUntimelyRequests) {
  Arrive(PlayerInfoRequest{.asker = kThirdMachine}, kHostMachine);
  EXPECT_TRUE(network.Peer().Sent<PlayerInfoMessage>().empty());
  TheNetSetup().stage = SetupStage::kJoining;
  // Asker and sender agree this time, so the stage is what holds the answer back.
  Arrive(PlayerInfoRequest{.asker = kThirdMachine}, kThirdMachine);
  EXPECT_TRUE(network.Peer().Sent<PlayerInfoMessage>().empty());
}

TEST_F(HeroSummaryQuestions, AsksTheMachineAtThePositionAndTakesOnlyItsAnswer) {
  // Position 2 is the third machine's. The question goes to that machine with this one as the
  // asker, and stays open until an answer is accepted.
  AskForPlayerHero(kThirdPosition);
  const std::vector<PlayerInfoRequest> asked = network.Peer().Sent<PlayerInfoRequest>();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].asker, kSecondMachine);
  EXPECT_EQ(network.Peer().sent.back().to, kThirdMachine);
  EXPECT_EQ(GetAskedHeroPosition(), kThirdPosition);

  // The host may not speak for the third machine's hero.
  Arrive(PlayerInfoMessage{.position = kThirdPosition, .name = "Forged"}, kHostMachine);
  EXPECT_FALSE(GetPlayerHeroSummary(kThirdPosition));
  // A refused answer leaves the question open, so the true one below can still close it.
  EXPECT_EQ(GetAskedHeroPosition(), kThirdPosition);

  Arrive(PlayerInfoMessage{.position = kThirdPosition, .name = "Ysolde", .level = 3},
         kThirdMachine);
  ASSERT_TRUE(GetPlayerHeroSummary(kThirdPosition));
  EXPECT_EQ(GetPlayerHeroSummary(kThirdPosition)->name, "Ysolde");
  // With the answer taken, no question is open, which is told as -1.
  EXPECT_EQ(GetAskedHeroPosition(), -1);
}

TEST_F(HeroSummaryQuestions, NeverAsksItself) {
  // Position 1 is this machine's own. Neither call may send a request or leave a question open, or
  // the set-up would wait for an answer that cannot come.
  AskForPlayerHero(1);
  AskForPlayerHero(5);  // Nobody sits there.
  EXPECT_TRUE(network.Peer().Sent<PlayerInfoRequest>().empty());
  EXPECT_EQ(GetAskedHeroPosition(), -1);
}

TEST_F(HeroSummaryQuestions, DropsSummariesOutOfRange) {
  // Each message spoils one field and leaves the others at their defaults. All come from the host
  // about the host's own position, so the sender is no reason to drop them.
  PlayerInfoMessage race{.position = kHostPosition, .race = Race{40}};
  PlayerInfoMessage level{.position = kHostPosition, .level = 5000};
  PlayerInfoMessage heroClass{.position = kHostPosition, .heroClass = HeroClass{99}};
  PlayerInfoMessage attribute{.position = kHostPosition};
  attribute.attributes[HeroAttribute::kCharisma] = -4;
  PlayerInfoMessage skill{.position = kHostPosition};
  skill.skills[9].type = BonusType{900};
  for (const PlayerInfoMessage& message : {race, level, heroClass, attribute, skill}) {
    Arrive(message, kHostMachine);
    EXPECT_FALSE(GetPlayerHeroSummary(kHostPosition));
  }
  // The same kind of message with a level of 20 is kept, which shows that the refusals above were
  // due to the spoilt fields.
  Arrive(PlayerInfoMessage{.position = kHostPosition, .level = 20}, kHostMachine);
  EXPECT_TRUE(GetPlayerHeroSummary(kHostPosition));
}

// After a departure the positions move up: a summary kept from before would name the wrong hero.
TEST_F(HeroSummaryQuestions, ForgetsTheHeroesWhenAMachineLeaves) {
  // This summary was not asked for, yet it is kept, since it comes from the machine at that
  // position.
  Arrive(PlayerInfoMessage{.position = kThirdPosition, .name = "Ysolde"}, kThirdMachine);
  ASSERT_TRUE(GetPlayerHeroSummary(kThirdPosition));
  AskForPlayerHero(kHostPosition);
  // It is position 0 that is cleared, but the summary of position 2 and the open question go as
  // well.
  ClearRemoteSlotAnswers(kHostPosition);
  EXPECT_FALSE(GetPlayerHeroSummary(kThirdPosition));
  EXPECT_EQ(GetAskedHeroPosition(), -1);
}

}  // namespace
}  // namespace kv
