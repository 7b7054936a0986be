/*
 * Matches finished pings to their callers by request number. RequestPing hands the address to the
 * worker and keeps the callback, and a later poll takes the results and runs the callbacks.
 */
#include "net/session/ping_service.h"

#include <algorithm>

#include "core/component.h"
#include "platform/ping_worker.h"
#include "platform/timers.h"

namespace kv {

PingService::PingService() : worker_(PingWorker::Start()) {}

// Defined here because the header only declares PingWorker, and deleting it needs the whole type.
PingService::~PingService() = default;

bool PingService::RequestPing(std::string_view address, Callback callback) {
  if (!worker_ || waiting_.size() >= PingWorker::kMaxWaiting) return false;
  const std::uint32_t number = nextRequest_++;
  if (!worker_->Submit(number, address)) return false;
  // Only a request that the worker accepted is kept; a refused one merely uses up its number.
  waiting_.emplace_back(number, std::move(callback));
  return true;
}

void PingService::PollPingResults(std::uint32_t now) {
  // The first poll runs at once. After one at 1000 the next is due at 1100, so a call at 1050 does
  // nothing.
  if (nextPoll_ && !HasReached(now, *nextPoll_)) return;
  nextPoll_ = now + kPollIntervalMs;
  if (!worker_) return;
  for (const PingResult& result : worker_->TakeResults()) {
    const auto asker =
        std::ranges::find(waiting_, result.request, &decltype(waiting_)::value_type::first);
    if (asker == waiting_.end()) continue;
    // Moved out and erased first, because the callback may request another ping, which changes the
    // list.
    const Callback callback = std::move(asker->second);
    waiting_.erase(asker);
    if (callback) callback(result.roundTripMs);
  }
}

PingService& GetPingService() {
  if (!Component<PingService>::Exists()) Component<PingService>::Create();
  return Component<PingService>::Get();
}

void PollPingResults(std::uint32_t now) { GetPingService().PollPingResults(now); }

}  // namespace kv
