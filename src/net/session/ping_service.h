// Measuring the way to other machines. The worker is started on first use; where echo requests
// are not allowed the service exists but is not ready, and finds nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace kv {

class PingWorker;

class PingService {
 public:
  using Callback = std::function<void(std::optional<int> roundTripMs)>;
  static constexpr std::uint32_t kPollIntervalMs = 100;

  PingService();
  ~PingService();

  bool IsReady() const { return worker_ != nullptr; }
  // The callback runs on the main thread, from a later poll. False when not ready or too busy.
  [[nodiscard]] bool RequestPing(std::string_view address, Callback callback);
  // Hands finished pings to whoever asked for them, at most every 100 ms.
  void PollPingResults(std::uint32_t now);

 private:
  std::unique_ptr<PingWorker> worker_;
  std::optional<std::uint32_t> nextPoll_;
  std::uint32_t nextRequest_ = 1;
  std::vector<std::pair<std::uint32_t, Callback>> waiting_;
};

PingService& GetPingService();

// From the main loop's idle step.
void PollPingResults(std::uint32_t now);

}  // namespace kv
