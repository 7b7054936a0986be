/*
 * Sends ICMP echo requests from a background thread, so that callers never wait for the network.
 * Submit puts a request into a bounded queue, the thread takes one at a time and waits for its
 * echo, and TakeResults hands over what has finished. One mutex guards both queues, while the
 * socket is used by the thread alone once it runs. A ping that fails or times out still yields a
 * result, with no time in it.
 */
#include "platform/ping_worker.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace kv {
namespace {

constexpr auto kIdleSleep = std::chrono::milliseconds(50);
constexpr std::size_t kReplySize = 28;  // An ICMP header and a little payload.
// The header's length field has four bits and counts words of four bytes, so 15 * 4 is its limit.
constexpr std::size_t kMaxIpHeader = 60;

// The ones' complement sum of 16-bit words, with carries folded back in. Bytes are paired low
// first, so the result can be stored directly on a little-endian machine. The words 0x0008, 0x0201
// and 0x0100 add up to 0x0309, which gives 0xFCF6.
std::uint16_t Checksum(const std::uint8_t* bytes, std::size_t length) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < length; i += 2) sum += bytes[i] | bytes[i + 1] << 8;
  if (length % 2) sum += bytes[length - 1];
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

// An unprivileged echo socket, where the kernel keeps the identifier and the checksum; where it
// is not allowed, a raw one, which the program fills in itself and which also sees the IP header.
class EchoSocket {
 public:
  EchoSocket() : fd_(socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP)) {
    if (fd_ >= 0) return;
    fd_ = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    raw_ = fd_ >= 0;
  }
  EchoSocket(const EchoSocket&) = delete;
  ~EchoSocket() {
    if (fd_ >= 0) close(fd_);
  }
  bool IsOpen() const { return fd_ >= 0; }

  std::optional<int> Echo(const std::string& address, std::uint16_t sequence) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    if (!Resolve(address, to.sin_addr)) return std::nullopt;
    icmphdr request{};
    request.type = ICMP_ECHO;
    request.un.echo.sequence = htons(sequence);
    if (raw_) {
      request.un.echo.id = htons(Identifier());
      // The checksum field is still zero here, as the sum requires, and the identifier and
      // sequence must already be set.
      request.checksum = Checksum(reinterpret_cast<const std::uint8_t*>(&request), sizeof request);
    }
    const auto start = std::chrono::steady_clock::now();
    if (sendto(fd_, &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to) < 0) {
      return std::nullopt;
    }
    for (;;) {
      const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
      // The time left is worked out anew in each round, so unrelated packets can't prolong the
      // wait.
      const int left = PingWorker::kTimeoutMs - static_cast<int>(waited.count());
      pollfd ready{.fd = fd_, .events = POLLIN};
      if (left <= 0 || poll(&ready, 1, left) <= 0) return std::nullopt;
      std::uint8_t reply[kMaxIpHeader + kReplySize] = {};
      const ssize_t length = recv(fd_, reply, sizeof reply, 0);
      // The low four bits of the first byte give the IP header's length in words: 0x45 means 5 * 4
      // = 20 bytes to skip.
      const std::size_t skip = raw_ && length > 0 ? (reply[0] & 0x0F) * 4u : 0;
      if (length < static_cast<ssize_t>(skip + sizeof(icmphdr))) continue;
      icmphdr answer{};
      std::memcpy(&answer, reply + skip, sizeof answer);
      // A late reply to an earlier request that timed out carries another sequence number and is
      // passed over.
      if (answer.type != ICMP_ECHOREPLY || ntohs(answer.un.echo.sequence) != sequence) continue;
      // A raw socket also receives replies meant for other processes.
      if (raw_ && ntohs(answer.un.echo.id) != Identifier()) continue;
      return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count());
    }
  }

 private:
  static bool Resolve(const std::string& address, in_addr& result) {
    if (inet_pton(AF_INET, address.c_str(), &result) == 1) return true;
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast of the first result below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    result = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
  }

  static std::uint16_t Identifier() { return static_cast<std::uint16_t>(getpid()); }

  int fd_;
  bool raw_ = false;
};

class ThreadedPingWorker final : public PingWorker {
 public:
  explicit ThreadedPingWorker(std::unique_ptr<EchoSocket> socket)
      : socket_(std::move(socket)), thread_([this] { Run(); }) {}
  ~ThreadedPingWorker() override {
    // The thread sees the flag only between rounds, so the join also waits for an echo in
    // progress. Requests still queued are dropped.
    stop_ = true;
    thread_.join();
  }

  bool Submit(std::uint32_t request, std::string_view address) override {
    const std::lock_guard lock(mutex_);
    if (requests_.size() >= kMaxWaiting) return false;
    requests_.push_back({request, std::string(address)});
    return true;
  }

  std::vector<PingResult> TakeResults() override {
    const std::lock_guard lock(mutex_);
    std::vector<PingResult> results(results_.begin(), results_.end());
    results_.clear();
    return results;
  }

 private:
  struct Request {
    std::uint32_t number;
    std::string address;
  };

  void Run() {
    std::uint16_t sequence = 0;
    while (!stop_) {
      std::this_thread::sleep_for(kIdleSleep);
      std::optional<Request> request;
      {
        const std::lock_guard lock(mutex_);
        // While the results are full, requests stay queued; once those are full too, Submit
        // refuses more. Both queues thus stay bounded if nobody takes the results.
        if (requests_.empty() || results_.size() >= kMaxWaiting) continue;
        request = std::move(requests_.front());
        requests_.pop_front();
      }
      // The echo runs without the lock, so Submit and TakeResults don't have to wait for a slow
      // network.
      PingResult result{request->number, request->address,
                        socket_->Echo(request->address, ++sequence)};
      const std::lock_guard lock(mutex_);
      results_.push_back(std::move(result));
    }
  }

  std::unique_ptr<EchoSocket> socket_;
  std::mutex mutex_;
  std::deque<Request> requests_;
  std::deque<PingResult> results_;
  std::atomic<bool> stop_ = false;
  // Declared last, because the thread starts at once and uses the members above, which must be
  // constructed by then.
  std::thread thread_;
};

}  // namespace

std::unique_ptr<PingWorker> PingWorker::Start() {
  auto socket = std::make_unique<EchoSocket>();
  // Null tells the caller that neither kind of socket could be opened.
  if (!socket->IsOpen()) return nullptr;
  return std::make_unique<ThreadedPingWorker>(std::move(socket));
}

}  // namespace kv
