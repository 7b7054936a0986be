// A player who clicks and types at random: mostly on whatever control is under the pointer, now
// and then on the map or on nothing, with both buttons, drags, the wheel and keys, from the main
// menu into whatever screens, battles and campaign that leads to. The game must never crash or
// stop answering; when a click on Quit ends it, it is started again. Each run is a process of its
// own in a network namespace of its own, so that a game that it hosts or looks for reaches nobody.

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <iostream>
#include <optional>
#include <random>

#include "battle/battle_screen.h"
#include "campaign/campaign_map_view.h"
#include "display/interface/control_item.h"
#include "display/interface/interface_system.h"
#include "platform/window_event.h"
#include "soak_length.h"
#include "support/child_runs.h"
#include "support/game_driver.h"

namespace kv {
namespace {

constexpr int kShortRunEvents = 3000;
// Seconds that one event and the time after it may take before the game counts as hung.
constexpr unsigned kHungAfterSeconds = 120;
constexpr int kTriesForAControl = 40;

struct ClickResult {
  bool isolated = false;  // In a network namespace of its own.
  std::int32_t events = 0;
  std::int32_t starts = 0;
  std::int32_t battles = 0;  // Times that a battle came on screen.
  std::int32_t campaignMaps = 0;
};

class RandomPlayer {
 public:
  RandomPlayer(GameDriver& game, std::uint32_t seed) : game_(game), dice_(seed) {}

  void Act() {
    const int roll = Roll(100);
    if (roll < 45) {
      game_.Click(SomeControl());
    } else if (roll < 60) {
      game_.Click(SomePoint());
    } else if (roll < 70) {
      game_.Click(SomePoint(), MouseButton::kRight);
    } else if (roll < 77) {
      game_.MoveTo(SomePoint());
      game_.Hold();
      game_.MoveTo(SomePoint());
      game_.Release();
    } else if (roll < 80) {
      game_.MoveTo(SomePoint());
      game_.Wheel(Roll(5) - 2);
    } else if (roll < 95) {
      game_.Press(SomeKey());
    } else {
      game_.Type(Roll(2) ? "Ysolde" : "7");
    }
    // Mostly a moment, now and then long enough for a battle to move on.
    game_.Pass(Roll(20) == 0 ? 3000 : 20 + Roll(300));
  }

 private:
  int Roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(dice_); }

  Point SomePoint() {
    const auto& window = game_.Shown();
    return {Roll(std::max(window.width, 1)), Roll(std::max(window.height, 1))};
  }

  // A point on a control that answers the pointer, if one is found soon.
  Point SomeControl() {
    for (int tries = 0; tries < kTriesForAControl; ++tries) {
      const Point point = SomePoint();
      const XciControlItem* control = TheInterface().FindInterfaceControlAt(point);
      if (control != nullptr && control->shown && control->active &&
          control->state != ControlState::kInactive) {
        return point;
      }
    }
    return SomePoint();
  }

  Key SomeKey() {
    static constexpr std::array kKeys{Key::kEscape,    Key::kEnter,  Key::kSpace, Key::kTab,
                                      Key::kBackspace, Key::kUp,     Key::kDown,  Key::kLeft,
                                      Key::kRight,     Key::kPageUp, Key::kPause, Key::kDelete};
    const int roll = Roll(4);
    if (roll == 0) return kKeys[static_cast<std::size_t>(Roll(std::ssize(kKeys)))];
    if (roll == 1) return Key::kF1 + Roll(12);
    if (roll == 2) return Key::kDigit0 + Roll(10);
    return Key::kA + Roll(26);
  }

  GameDriver& game_;
  std::mt19937 dice_;
};

ClickResult PlayAtRandom(std::uint32_t seed, int events) {
  ClickResult result;
  if (unshare(CLONE_NEWNET) != 0) return result;
  result.isolated = true;
  GameDriver game;
  RandomPlayer player(game, seed);
  bool wasInBattle = false;
  bool wasOnCampaignMap = false;
  for (; result.events < events; ++result.events) {
    if (!game.IsRunning()) {
      if (!game.Start()) return result;
      ++result.starts;
    }
    alarm(kHungAfterSeconds);  // Its signal ends the process, and the run counts as hung.
    player.Act();
    const bool inBattle = game.IsRunning() && IsBattleScreenOpen();
    const bool onCampaignMap = game.IsRunning() && IsCampaignMapOpen();
    result.battles += inBattle && !wasInBattle;
    result.campaignMaps += onCampaignMap && !wasOnCampaignMap;
    wasInBattle = inBattle;
    wasOnCampaignMap = onCampaignMap;
  }
  alarm(0);
  return result;
}

TEST(ClickSoak, RandomClicksAndKeysNeverCrashOrHangTheGame) {
  const int runs = SoakJobs();
  const int events = SoakEvents(kShortRunEvents);
  const auto results =
      RunInChildren<ClickResult>(static_cast<std::size_t>(runs), runs, [&](std::size_t run) {
        return PlayAtRandom(9100u + static_cast<std::uint32_t>(run), events / runs);
      });
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run) + ", seed " + std::to_string(9100 + run));
    ASSERT_TRUE(results[static_cast<std::size_t>(run)].has_value()) << "the game crashed or hung";
    const ClickResult& result = *results[static_cast<std::size_t>(run)];
    if (!result.isolated) GTEST_SKIP() << "no network namespace could be made";
    EXPECT_EQ(result.events, events / runs) << "the game did not start again";
    std::cout << "run " << run << ": " << result.events << " events, " << result.starts
              << " starts of the game, " << result.battles << " battles, " << result.campaignMaps
              << " visits to the campaign map\n";
  }
}

}  // namespace
}  // namespace kv
