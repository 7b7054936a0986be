// The peer on the platform's transport. What the transport reports is kept in order and handed
// to the session only after the transport's own pump, so that a handler that sends, and so pumps
// again, never runs inside the transport.

#include <charconv>
#include <deque>
#include <variant>

#include "core/safe_point.h"
#include "net/dispatch.h"
#include "net/session/net_peer.h"
#include "net/session/net_session.h"
#include "net/session/send_coalescer.h"
#include "platform/platform.h"

namespace kv {
namespace {

// Carries messages and session events between NetPeer's callers and a NetTransport, with a queue
// in each direction. Outgoing messages wait in queue_ until PumpNetPeer passes them to the
// coalescer, whose callback sends them. The transport's callbacks only append to reports_, and
// DeliverReports later turns the entries into calls on the session, the message dispatcher or the
// search callback. Queued messages and reports therefore stand still until somebody pumps. The
// player list follows the reports as they are delivered, so it can lag behind what the transport
// already knows.
MemberId ToMember(PeerId peer) { return static_cast<MemberId>(peer); }

// Only kBestEffort may be lost; whatever other value Delivery holds goes out guaranteed.
TransportDelivery ToTransport(Delivery delivery) {
  return delivery == Delivery::kBestEffort ? TransportDelivery::kMayBeLost
                                           : TransportDelivery::kGuaranteed;
}

class TransportPeer final : public NetPeer, private TransportListener {
 public:
  explicit TransportPeer(NetPeerSettings settings)
      : settings_(std::move(settings)),
        coalescer_([this](PeerId to, ByteSpan bytes, Delivery delivery) {
          (void)transport_->Send(ToMember(to), bytes, ToTransport(delivery));
        }) {
    coalescer_.ResetMessageCoalescer(Now());
  }
  // A machine leaves right after its last word, a resignation say: that word still goes first.
  ~TransportPeer() override {
    // Messages queued since the last pump have not reached the coalescer yet. Those addressed to
    // this machine are dropped, as no further pump will deliver them.
    for (Outgoing& message : std::exchange(queue_, {})) {
      if (message.to != LocalId()) {
        coalescer_.CoalesceNetMessage(message.to, message.bytes, message.delivery, false);
      }
    }
    // The flush does not ask whether the bundle is due, because no later pump would send it. It
    // has to come before Close, while the transport can still take the bytes.
    coalescer_.FlushMessageBundle();
    transport_->Close();
  }
  TransportPeer(const TransportPeer&) = delete;
  TransportPeer& operator=(const TransportPeer&) = delete;

  bool Host(std::string_view sessionName, int maxPlayers) override {
    Restart();
    return transport_->Host(sessionName, maxPlayers,
                            {.host = settings_.bindHost, .port = settings_.port});
  }

  bool Connect(const HostListEntry& host) override {
    // The address is parsed before Restart, so text that cannot be read leaves the players, queues
    // and reports as they were.
    const std::optional<TransportAddress> address = ParsePeerAddress(host.address);
    if (!address) return false;
    Restart();
    return transport_->Connect(*address, settings_.bindHost);
  }

  bool EnumerateHosts(std::string_view address,
                      std::function<void(const HostListEntry&)> found) override {
    std::optional<TransportAddress> where =
        address.empty() ? TransportAddress{.port = settings_.port} : ParsePeerAddress(address);
    if (!where) return false;
    // A search never goes to kGamePort as such: an address that carries it is searched on the port
    // from the settings, just like an empty address.
    if (where->port == kGamePort) where->port = settings_.port;
    found_ = std::move(found);
    return transport_->StartSearch(*where);
  }

  void CancelEnumeration() override {
    transport_->StopSearch();
    found_ = nullptr;
  }

  void SetLocalName(std::string_view name) override {
    name_ = std::string(name.substr(0, kMaxMemberName));
    transport_->SetLocalName(name_);
  }
  void SetMaxPlayers(int maxPlayers) override { transport_->SetMaxMembers(maxPlayers); }
  std::optional<std::string> GetLocalAddress() const override { return FindLocalAddress(); }
  std::uint16_t ListeningPort() const override { return transport_->LocalPort(); }

  bool IsPeerHost() const override { return transport_->IsHost(); }
  PeerId LocalId() const override { return PeerId{transport_->LocalId()}; }
  PeerId HostId() const override { return PeerId{transport_->HostId()}; }
  int PlayerCount() const override { return static_cast<int>(players_.size()); }
  // Knows only players whose Joined report has been delivered and whose Left report has not yet
  // been fully handled; for others the result is empty.
  std::optional<std::string> PlayerName(PeerId player) const override {
    const auto known = std::ranges::find(players_, ToMember(player), &NetPlayerRecord::id);
    if (known == players_.end()) return std::nullopt;
    return known->name;
  }

  // Copies the bytes, so the caller may reuse its buffer at once. Nothing is sent here; the
  // message waits for the next PumpNetPeer, even when it is addressed to this machine.
  void QueueNetMessage(ByteSpan message, PeerId to, Delivery delivery) override {
    queue_.push_back({Bytes(message.begin(), message.end()), to, delivery});
  }

  // Sends first, then lets the transport work, then hands out what came in. A handler may call
  // this again: the inner call still sends and collects, but leaves the delivery to the outer one.
  void PumpNetPeer() override {
    coalescer_.NoteCoalescerTime(Now());
    for (Outgoing& message : std::exchange(queue_, {})) {
      if (message.to == LocalId()) {
        // A message to this machine skips the transport and joins the reports, behind those
        // already waiting and ahead of what the coming transport pump adds. It is handled in the
        // same order as the rest.
        reports_.push_back(Arrived{LocalId(), std::move(message.bytes)});
      } else {
        coalescer_.CoalesceNetMessage(message.to, message.bytes, message.delivery,
                                      TheNetSession().IsGameInProgress());
      }
    }
    coalescer_.FlushBundleIfDue();
    // Set anew at each pump, so a hosted session stops answering searches once its game is in
    // progress and answers again afterwards, with no separate call at either change.
    transport_->SetOpenToSearches(!TheNetSession().IsGameInProgress());
    transport_->Pump(0);
    DeliverReports();
  }

 private:
  // A machine in the session, as the transport has reported it.
  struct NetPlayerRecord {
    MemberId id;
    std::string name;
  };
  struct Outgoing {
    Bytes bytes;
    PeerId to;
    Delivery delivery;
  };
  struct Arrived {
    PeerId sender;
    Bytes bytes;
  };
  struct Joined {
    MemberId id;
    std::string name;
  };
  struct Left {
    MemberId id;
  };
  struct HostChanged {};
  struct Ended {
    SessionEnd why;
  };
  using Report = std::variant<Arrived, Joined, Left, HostChanged, Ended, HostListEntry>;

  static std::uint32_t Now() { return ThePlatform().Milliseconds(); }

  // A new session starts from nothing.
  void Restart() {
    // The local name, the settings and the search callback outlive a restart. If a handler causes
    // one during delivery, the loop in DeliverReports finds the queue empty and ends.
    players_.clear();
    queue_.clear();
    reports_.clear();
    coalescer_.ResetMessageCoalescer(Now());
  }

  void OnMemberJoined(MemberId member, std::string_view name) override {
    reports_.push_back(Joined{member, std::string(name)});
  }
  void OnMemberLeft(MemberId member) override { reports_.push_back(Left{member}); }
  void OnHostChanged(MemberId) override { reports_.push_back(HostChanged{}); }
  void OnMessage(MemberId sender, std::span<const std::uint8_t> message) override {
    reports_.push_back(Arrived{PeerId{sender}, Bytes(message.begin(), message.end())});
  }
  void OnSessionEnded(SessionEnd why) override { reports_.push_back(Ended{why}); }
  void OnHostFound(const SessionAdvert& advert) override {
    reports_.push_back(HostListEntry{.instance = advert.instance,
                                     .address = FormatPeerAddress(advert.address),
                                     .name = advert.name,
                                     .maxPlayers = advert.maxPlayers,
                                     .currentPlayers = advert.currentPlayers});
  }

  // Only the outermost pump hands reports on. A handler that sends pumps again, and were the newer
  // reports delivered there, they would run ahead of the rest of the bundle in hand: one machine's
  // messages would then be handled out of the order in which it sent them, a step before the
  // creation of its unit, or an older step after the last one.
  void DeliverReports() {
    if (delivering_) return;
    delivering_ = true;
    while (!reports_.empty()) {
      // The report is moved out and popped before its handler runs, because the handler can append
      // reports through a nested pump or clear them through Restart. A reference into the deque
      // would not survive that.
      Report report = std::move(reports_.front());
      reports_.pop_front();
      std::visit([this](auto& r) { Deliver(r); }, report);
    }
    delivering_ = false;
  }

  void Deliver(Arrived& arrived) { ReceiveSessionMessage(arrived.bytes, arrived.sender); }
  void Deliver(Joined& joined) {
    // A member announced twice is told to the session once. The record goes into the list before
    // the call, so that the session can already ask for the name and the count.
    if (std::ranges::find(players_, joined.id, &NetPlayerRecord::id) != players_.end()) return;
    players_.push_back({joined.id, std::move(joined.name)});
    TheNetSession().HandlePlayerCreated(PeerId{joined.id});
  }
  void Deliver(Left& left) {
    if (std::ranges::find(players_, left.id, &NetPlayerRecord::id) == players_.end()) return;
    // The session still asks for the name.
    TheNetSession().HandlePlayerDestroyed(PeerId{left.id});
    // The record is looked up again by its id, since the handler may have changed players_ and
    // left an earlier iterator invalid.
    std::erase_if(players_, [&](const NetPlayerRecord& player) { return player.id == left.id; });
  }
  void Deliver(HostChanged&) { TheNetSession().HandleHostMigrated(); }
  void Deliver(Ended& ended) {
    players_.clear();
    TheNetSession().HandleSessionEnded(ended.why);
  }
  // The search may be cancelled from within its own callback.
  void Deliver(HostListEntry& host) {
    // Calls a copy, because CancelEnumeration clears found_ and would otherwise destroy the
    // function while it is running. A host found before the cancel but delivered after it is
    // dropped here.
    if (const auto found = found_) found(host);
  }

  NetPeerSettings settings_;
  // Declared ahead of coalescer_, whose callback uses it: members are built in this order and
  // destroyed in reverse, so the transport exists for the coalescer's whole life.
  std::unique_ptr<NetTransport> transport_ = CreateNetTransport(*this);
  MessageCoalescer coalescer_;
  std::string name_;
  std::vector<NetPlayerRecord> players_;
  std::vector<Outgoing> queue_;
  std::deque<Report> reports_;
  bool delivering_ = false;
  std::function<void(const HostListEntry&)> found_;
};

}  // namespace

// Splits at the last colon. "lan-box:7000" gives the host "lan-box" and port 7000, while "lan-box"
// keeps the default port of TransportAddress. "lan-box:", "lan-box:0", "lan-box:70x" and
// "lan-box:70000" are all refused; the last does not fit in 16 bits, which from_chars reports as
// an error.
std::optional<TransportAddress> ParsePeerAddress(std::string_view text) {
  TransportAddress address;
  const std::size_t colon = text.rfind(':');
  if (colon != std::string_view::npos) {
    const std::string_view port = text.substr(colon + 1);
    std::uint16_t number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (error != std::errc{} || end != port.data() + port.size() || number == 0) {
      return std::nullopt;
    }
    address.port = number;
    text = text.substr(0, colon);
  }
  // Tested after the port has been cut off, so ":7000" is refused for want of a host, and the port
  // does not count towards the length.
  if (text.empty() || text.size() > 255) return std::nullopt;
  address.host = std::string(text);
  return address;
}

// Writes the form that ParsePeerAddress reads, leaving kGamePort out: port 7000 gives
// "lan-box:7000" if that is not kGamePort, and plain "lan-box" if it is.
std::string FormatPeerAddress(const TransportAddress& address) {
  if (address.port == kGamePort) return address.host;
  return address.host + ":" + std::to_string(address.port);
}

std::unique_ptr<NetPeer> CreateNetPeer(const NetPeerSettings& settings) {
  return std::make_unique<TransportPeer>(settings);
}

}  // namespace kv
