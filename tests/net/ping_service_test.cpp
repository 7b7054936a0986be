/*
 * Runs PingService against real echo requests while feeding it a made-up clock. RequestPing takes
 * a callback, and the answer arrives only inside a later PollPingResults, so the tests sleep for
 * real time and pass their own growing milliseconds. A machine that allows no echo requests skips
 * the tests.
 */
#include "net/session/ping_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kv {
namespace {

TEST(PingService, AnswersFromLoopbackReachTheAskerOnlyThroughPolls) {
  PingService service;
  if (!service.IsReady()) GTEST_SKIP() << "this machine allows no echo requests";
  // The outer optional tells whether the callback has run, the inner one whether it brought a time
  // or a failure.
  std::optional<std::optional<int>> answer;
  ASSERT_TRUE(service.RequestPing("127.0.0.1", [&](std::optional<int> ms) { answer = ms; }));

  std::uint32_t now = 1000;
  const auto start = std::chrono::steady_clock::now();
  while (!answer && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Each round moves the clock on by 100, the least distance at which a poll does its work.
    service.PollPingResults(now += 100);
  }
  ASSERT_TRUE(answer.has_value());
  ASSERT_TRUE(answer->has_value()) << "loopback answers";
  EXPECT_GE(**answer, 0);
}

TEST(PingService, PollsCloserThan100MsApartDoNothing) {
  PingService service;
  if (!service.IsReady()) GTEST_SKIP() << "this machine allows no echo requests";
  int answers = 0;
  ASSERT_TRUE(service.RequestPing("127.0.0.1", [&](std::optional<int>) { ++answers; }));
  service.PollPingResults(1000);
  // Real time for the echo to come back, so that the zero below is due to the 40 ms on the
  // service's clock and not to a slow reply.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  service.PollPingResults(1040);
  EXPECT_EQ(answers, 0);
  service.PollPingResults(1100);
  EXPECT_EQ(answers, 1);
}

TEST(PingService, AnAddressThatCannotBeReadGetsNoAnswer) {
  PingService service;
  if (!service.IsReady()) GTEST_SKIP() << "this machine allows no echo requests";
  std::optional<std::optional<int>> answer;
  // The request itself is accepted; the failure comes later, through the callback, as an empty
  // time.
  ASSERT_TRUE(service.RequestPing("no such host..", [&](std::optional<int> ms) { answer = ms; }));
  std::uint32_t now = 0;
  const auto start = std::chrono::steady_clock::now();
  while (!answer && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    service.PollPingResults(now += 100);
  }
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->has_value());
}

}  // namespace
}  // namespace kv
