// Lets a job hand pieces of its own work to the builder's threads that have no job left, so that a
// big model at the end of a build, or the only one that changed, does not keep all but one core
// idle.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace kv::content {

// Calls `work(i)` for every i below `count` and returns when all calls are done. During a build the
// calls are shared with idle threads of the build, and none is ever added; outside one they simply
// run in turn on this thread. The calls must not depend on their order.
void ShareWork(std::size_t count, const std::function<void(std::size_t)>& work);

// Processor time, in seconds, that one job took: its own thread's, before, between and after
// the pieces that it shared, and each piece's, on whichever thread ran it.
struct JobTimes {
  std::vector<double> alone;                // One more than there are shares.
  std::vector<std::vector<double>> shared;  // The pieces of each share, in order.
  double work = 0;                          // All of the work on its own thread.
  double finish = 0;                        // The last step of its stage.
};

// While it is set, this thread's shares are timed into `times`; timing starts as it is set, and
// the time since the last share is added as it is set again, to another or to null.
void TimeSharesOnThisThread(JobTimes* times);
// Processor time that this thread has used, in seconds.
double ThreadSeconds();

// The threads of one build, while it runs.
class WorkSharing {
 public:
  WorkSharing();
  ~WorkSharing();
  WorkSharing(const WorkSharing&) = delete;
  WorkSharing& operator=(const WorkSharing&) = delete;

  void Share(std::size_t count, const std::function<void(std::size_t)>& work);
  // For a thread that has run out of jobs: it helps until `Close`.
  void HelpUntilClosed();
  // When the last job is done; every share has ended with its job.
  void Close();

 private:
  struct Batch {
    const std::function<void(std::size_t)>* work;
    std::size_t count;
    std::size_t next = 0;
    std::size_t done = 0;
  };

  // Under the lock. Takes the batch out of the open ones once its last piece is claimed.
  std::size_t Claim(Batch& batch);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch*> open_;  // With pieces that nobody has claimed yet.
  bool closed_ = false;
};

}  // namespace kv::content
