#include "content/frame/shared_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <ranges>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "content/frame/build.h"
#include "core/files/folders.h"
#include "support/scratch_home.h"

namespace kv::content {
namespace {

constexpr int kJobs = 4;
constexpr std::size_t kPieces = 40;
std::array<std::array<std::atomic<int>, kPieces>, kJobs> runs;
std::mutex seenMutex;
std::set<std::thread::id> threadsSeen;

// Jobs that share their pieces, and pieces slow enough that idle threads come to help.
void PlanSharingJobs(Workshop& workshop) {
  for (int job = 0; job < kJobs; ++job) {
    workshop.Add(Job{"sharing " + std::to_string(job), "", [job] {
                       ShareWork(kPieces, [job](std::size_t piece) {
                         std::this_thread::sleep_for(std::chrono::milliseconds(2));
                         ++runs[job][piece];
                         const std::scoped_lock lock(seenMutex);
                         threadsSeen.insert(std::this_thread::get_id());
                       });
                       return std::vector<Product>{};
                     }});
  }
}

TEST(SharedWork, EveryPieceRunsOnceAndIdleThreadsHelp) {
  for (auto& job : runs) {
    for (std::atomic<int>& piece : job) piece = 0;
  }
  ScratchHome home;
  const std::filesystem::path root = GetInstallFolder();
  const std::vector<Stage> stages{{PlanSharingJobs}};
  // More threads than jobs, so that some have nothing to do but help.
  const BuildReport report =
      Build({root, {root / "content"}, root / "out", root / "cache", false, kJobs + 2}, stages);
  EXPECT_EQ(report.jobsRun, kJobs);
  for (const auto& job : runs) {
    for (const std::atomic<int>& piece : job) EXPECT_EQ(piece, 1);
  }
  EXPECT_GT(threadsSeen.size(), static_cast<std::size_t>(kJobs));
}

// Each job that is made has a line, with its name and a time for each of its pieces; none is
// written for a job that the cache holds.
TEST(SharedWork, JobTimesListEachJobThatIsMadeWithItsPieces) {
  ScratchHome home;
  const std::filesystem::path root = GetInstallFolder();
  const std::vector<Stage> stages{{PlanSharingJobs}};
  BuildRequest request{root, {root / "content"}, root / "out", root / "cache", false, 2};
  request.jobTimes = root / "times.tsv";
  const auto linesWritten = [&] {
    EXPECT_TRUE(Build(request, stages).mistakes.empty());
    std::ifstream file(request.jobTimes);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  };
  std::vector<std::string> lines = linesWritten();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kJobs) + 2);
  EXPECT_TRUE(lines[kJobs].starts_with("planning\t"));
  EXPECT_TRUE(lines[kJobs + 1].starts_with("installing\t"));
  lines.resize(kJobs);
  std::ranges::sort(lines);
  for (int job = 0; job < kJobs; ++job) {
    std::istringstream fields(lines[job]);
    std::string number, name;
    std::getline(fields, number, '\t');
    std::getline(fields, name, '\t');
    EXPECT_EQ(number, std::to_string(job));
    EXPECT_EQ(name, "sharing " + std::to_string(job));
    // Beyond the work, the last step, before the share, the share, after it.
    std::vector<std::string> times;
    for (std::string time; std::getline(fields, time, '\t');) times.push_back(time);
    ASSERT_EQ(times.size(), 5u) << lines[job];
    ASSERT_TRUE(times[3].starts_with('[') && times[3].ends_with(']'));
    EXPECT_EQ(std::ranges::count(times[3], ','), static_cast<long>(kPieces) - 1);
    // Each piece sleeps rather than works, so it takes far less processor time than its 2 ms.
    for (const std::string_view piece :
         std::views::split(times[3].substr(1, times[3].size() - 2), ',') |
             std::views::transform(
                 [](auto range) { return std::string_view(range.begin(), range.end()); })) {
      EXPECT_LT(std::stod(std::string(piece)), 0.002);
    }
  }
  EXPECT_EQ(linesWritten().size(), 2u);
}

std::vector<std::string> started;

// Four jobs, of which the last two planned start early.
void PlanJobsThatStartEarly(Workshop& workshop) {
  for (const std::string name : {"a", "b", "long c", "long d"}) {
    Job job{name, "", [name] {
              started.push_back(name);
              return std::vector<Product>{};
            }};
    job.startsEarly = name.starts_with("long");
    workshop.Add(std::move(job));
  }
}

TEST(SharedWork, JobsThatStartEarlyGoFirstAndTheOthersKeepTheirOrder) {
  ScratchHome home;
  const std::filesystem::path root = GetInstallFolder();
  const std::vector<Stage> stages{{PlanJobsThatStartEarly}};
  // One thread, so that the jobs run in the order that they start.
  EXPECT_EQ(
      Build({root, {root / "content"}, root / "out", root / "cache", false, 1}, stages).jobsRun, 4);
  EXPECT_EQ(started, (std::vector<std::string>{"long c", "long d", "a", "b"}));
}

TEST(SharedWork, OutsideABuildThePiecesRunInTurnOnTheCallersThread) {
  std::vector<std::size_t> order;
  const std::thread::id caller = std::this_thread::get_id();
  ShareWork(5, [&](std::size_t piece) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    order.push_back(piece);
  });
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace kv::content
