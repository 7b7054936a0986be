// Echo requests ("pings") to other machines, sent by a worker thread so that the game never waits
// for an answer. The main thread hands in requests and collects the results.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct PingResult {
  std::uint32_t request = 0;
  std::string address;
  std::optional<int> roundTripMs;  // None when no answer came in time.
};

class PingWorker {
 public:
  static constexpr std::size_t kMaxWaiting = 48;  // Requests, and results, at once.
  static constexpr int kTimeoutMs = 2000;

  virtual ~PingWorker() = default;

  // Null where this machine may not send echo requests; then there is no thread either.
  static std::unique_ptr<PingWorker> Start();

  // False while the queue is full. The number comes back with the result.
  [[nodiscard]] virtual bool Submit(std::uint32_t request, std::string_view address) = 0;
  // What has finished since the last call, oldest first.
  virtual std::vector<PingResult> TakeResults() = 0;
};

}  // namespace kv
