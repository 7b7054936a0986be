#include "content/frame/shared_work.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <set>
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
