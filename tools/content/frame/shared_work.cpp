/*
 * Spreads the numbered calls of a share over the threads of a build and, if asked, measures their
 * processor time. ShareWork finds the build through a global pointer that WorkSharing sets while
 * it lives. Share opens a batch, works on it itself and waits for the pieces that threads in
 * HelpUntilClosed took; one mutex guards the counters of the batches.
 */
#include "content/frame/shared_work.h"

#include <time.h>

#include <algorithm>
#include <atomic>

namespace kv::content {
namespace {

// One build runs at a time.
std::atomic<WorkSharing*> running = nullptr;

thread_local JobTimes* timed = nullptr;
thread_local double timedSince = 0;

void RunShare(std::size_t count, const std::function<void(std::size_t)>& work) {
  if (WorkSharing* sharing = running.load()) {
    sharing->Share(count, work);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) work(i);
}

}  // namespace

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void TimeSharesOnThisThread(JobTimes* times) {
  if (timed != nullptr) timed->alone.push_back(ThreadSeconds() - timedSince);
  timed = times;
  timedSince = ThreadSeconds();
}

void ShareWork(std::size_t count, const std::function<void(std::size_t)>& work) {
  JobTimes* const times = timed;
  if (times == nullptr) {
    RunShare(count, work);
    return;
  }
  std::vector<double> pieces(count);
  double ownPieces = 0;
  const double started = ThreadSeconds();
  RunShare(count, [&](std::size_t i) {
    const double before = ThreadSeconds();
    work(i);
    pieces[i] = ThreadSeconds() - before;
    // `timed` is separate for each thread, so only the thread that began the share adds here and
    // the sum needs no lock.
    if (timed == times) ownPieces += pieces[i];
  });
  // What this thread did in the share beyond its own pieces, such as waiting, counts as its own.
  times->alone.push_back(started - timedSince);
  times->shared.push_back(std::move(pieces));
  // Say the stretch began at 1.0 s, the share at 3.0, and own pieces took 1.5: 2.0 is recorded and
  // the next stretch counts from 4.5.
  timedSince = started + ownPieces;
}

WorkSharing::WorkSharing() { running = this; }

WorkSharing::~WorkSharing() { running = nullptr; }

std::size_t WorkSharing::Claim(Batch& batch) {
  const std::size_t piece = batch.next++;
  if (batch.next == batch.count) std::erase(open_, &batch);
  return piece;
}

void WorkSharing::Share(std::size_t count, const std::function<void(std::size_t)>& work) {
  if (count == 0) return;
  // The batch lives on this stack while helpers hold its address, so Share must not return before
  // the last piece is done.
  Batch batch{&work, count};
  std::unique_lock lock(mutex_);
  open_.push_back(&batch);
  changed_.notify_all();
  while (batch.next < batch.count) {
    const std::size_t piece = Claim(batch);
    lock.unlock();
    work(piece);
    lock.lock();
    ++batch.done;
  }
  changed_.wait(lock, [&batch] { return batch.done == batch.count; });
}

void WorkSharing::HelpUntilClosed() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return !open_.empty() || closed_; });
    if (open_.empty()) return;
    Batch& batch = *open_.front();
    const std::size_t piece = Claim(batch);
    lock.unlock();
    (*batch.work)(piece);
    lock.lock();
    // The batch may be gone once the lock is released after the last piece. All are woken, because
    // idle helpers and waiting owners share one condition variable.
    if (++batch.done == batch.count) changed_.notify_all();
  }
}

void WorkSharing::Close() {
  const std::scoped_lock lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

}  // namespace kv::content
