/*
 * Checks the start barrier, which holds a machine at the wait screen until the sides have reported
 * each start stage in turn. Showing the screen sends this machine's first stage; reports that
 * arrive from the others then release the second and third. Stages are fed in as framed session
 * messages and progress is read by counting what the fake peer has sent. The barrier's state is
 * global, so the line-up must be set and the barrier reset before the screen is shown.
 */
#include "net/session/start_barrier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "net/dispatch.h"
#include "net/messages/session.h"
#include "support/fake_peer.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

constexpr PlayerId kComputerSide = 3;

// Three machines play sides 0 to 2 and a computer side 3; this is the second machine.
class StartBarrierTest : public testing::Test {
 protected:
  StartBarrierTest() {
    BattleLineUp lineUp{.localPlayer = 1};
    for (PlayerId side = 0; side <= kComputerSide; ++side) lineUp.sides[side].present = true;
    lineUp.computerLed[kComputerSide] = true;
    SetBattleLineUp(lineUp);
    ResetStartBarrier();
  }
  ~StartBarrierTest() override {
    CloseWaitScreen();
    SetBattleLineUp({});
  }

  // The side in the message and the machine it comes from are given separately, so a test can let
  // a machine speak for a side that it does not play.
  template <class Message>
  void Arrive(PlayerId side, PeerId from) {
    ReceiveSessionMessage(FrameMessage(Message{.side = side}), from);
  }
  // Nothing clears the record during a test, so this is the total since the fixture was built, not
  // the number sent since the last step.
  template <class Message>
  std::size_t Sent() {
    return network.Peer().Sent<Message>().size();
  }

  ScratchHome home;
  FakeNetwork network{kSecondMachine};
};

TEST_F(StartBarrierTest, EachStageIsSentOnceWhenEverySideHasReachedTheOneBefore) {
  ShowWaitForPlayers();
  EXPECT_TRUE(IsWaitScreenOpen());
  ASSERT_EQ(Sent<StartStage1Message>(), 1u);
  EXPECT_EQ(network.Peer().Sent<StartStage1Message>()[0].side, 1);

  // The same report comes twice on purpose: if arrivals were counted instead of sides, the second
  // one would stand in for side 2 and release the next stage too early.
  Arrive<StartStage1Message>(0, kHostMachine);
  Arrive<StartStage1Message>(0, kHostMachine);
  EXPECT_EQ(Sent<StartStage2Message>(), 0u) << "side 2 has not loaded";
  Arrive<StartStage1Message>(2, kThirdMachine);
  Arrive<StartStage1Message>(2, kThirdMachine);
  EXPECT_EQ(Sent<StartStage2Message>(), 1u) << "the computer side waits for nobody";

  Arrive<StartStage2Message>(0, kHostMachine);
  EXPECT_EQ(Sent<StartStage3Message>(), 0u);
  Arrive<StartStage2Message>(2, kThirdMachine);
  EXPECT_EQ(Sent<StartStage3Message>(), 1u);
  EXPECT_TRUE(IsWaitScreenOpen()) << "until every side has said go";
}

TEST_F(StartBarrierTest, NobodyCanReportAStageForASideThatItDoesNotPlay) {
  ShowWaitForPlayers();
  // The third machine plays side 2, so its word for side 0 does not count and the second report
  // alone leaves side 0 outstanding.
  Arrive<StartStage1Message>(0, kThirdMachine);
  Arrive<StartStage1Message>(2, kThirdMachine);
  EXPECT_EQ(Sent<StartStage2Message>(), 0u);
}

TEST_F(StartBarrierTest, APlayerWhoLeavesPassesEveryStage) {
  ShowWaitForPlayers();
  Arrive<StartStage1Message>(0, kHostMachine);
  // Side 2 is released here without having reported anything. From now on side 0 is the only one
  // waited for, in this stage and the next.
  CompleteSlotHandshake(2);
  EXPECT_EQ(Sent<StartStage2Message>(), 1u);
  Arrive<StartStage2Message>(0, kHostMachine);
  EXPECT_EQ(Sent<StartStage3Message>(), 1u);
}

TEST_F(StartBarrierTest, ARetinueFromTheWireIsCheckedAtTheDoor) {
  ShowWaitForPlayers();
  StartStage2Message message{.side = 0};
  // The army type index 5000 is out of range, so the whole message is dropped and side 0 does not
  // count as having reached stage two.
  message.recruits[3] = {.armyTypeIndex = 5000, .count = 3};
  Arrive<StartStage1Message>(0, kHostMachine);
  CompleteSlotHandshake(2);
  ReceiveSessionMessage(FrameMessage(message), kHostMachine);
  EXPECT_EQ(Sent<StartStage3Message>(), 0u);
  // The same message with index 5 is accepted, which shows that the earlier refusal came from the
  // index and does not bar a later good report.
  message.recruits[3] = {.armyTypeIndex = 5, .count = 3};
  ReceiveSessionMessage(FrameMessage(message), kHostMachine);
  EXPECT_EQ(Sent<StartStage3Message>(), 1u);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The first machine's stage came here before this machine had begun its own start, its start
// having been lost on the way and sent again, and the start forgot it. The first machine says it
// again each second while it waits, and so does this one.
TEST_F(StartBarrierTest, AStageForgottenByALateStartIsHeardWhenItIsSaidAgain) {
  Arrive<StartStage1Message>(0, kHostMachine);
  ResetStartBarrier();
  ShowWaitForPlayers();
  Arrive<StartStage1Message>(2, kThirdMachine);
  EXPECT_EQ(Sent<StartStage2Message>(), 0u) << "the first machine's stage was forgotten";
  Arrive<StartStage1Message>(0, kHostMachine);
  EXPECT_EQ(Sent<StartStage2Message>(), 1u);
  Arrive<StartStage1Message>(0, kHostMachine);
  EXPECT_EQ(Sent<StartStage2Message>(), 1u) << "a repeat that is heard again sends nothing new";

  RepeatStartStagesIfDue();
  EXPECT_EQ(Sent<StartStage1Message>(), 1u) << "not yet due";
  // The repeat is timed by the scratch machine's clock, so the test moves it on by 1000 instead of
  // waiting. Stages one and two then go from one sending to two, while stage three stays at zero.
  home.Machine().AdvanceClock(1000);
  RepeatStartStagesIfDue();
  EXPECT_EQ(Sent<StartStage1Message>(), 2u);
  EXPECT_EQ(Sent<StartStage2Message>(), 2u);
  EXPECT_EQ(Sent<StartStage3Message>(), 0u) << "only what has been reached is said again";
}

}  // namespace
}  // namespace kv
