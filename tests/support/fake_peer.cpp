/*
 * Hands the global session a scripted peer and three ordered players, and initialises it again
 * without that peer at the end.
 */
#include "support/fake_peer.h"

#include "core/safe_point.h"
#include "net/messages/session.h"
#include "net/session/net_session.h"

namespace kv {

FakeNetwork::FakeNetwork(PeerId self) {
  auto peer = std::make_unique<FakePeer>();
  peer_ = peer.get();
  peer->self = self;
  peer->host = kHostMachine;
  peer->players = {kHostMachine, kSecondMachine, kThirdMachine};

  NetSession& session = TheNetSession();
  // The move gives the peer away, which is why the raw pointer was taken first.
  session.InitNetSession(std::move(peer));
  session.ApplyPlayerOrderList({{kHostMachine, kSecondMachine, kThirdMachine}, 3});
  for (int position = 0; position < 3; ++position) session.SetSideAtPosition(position, position);
}

FakeNetwork::~FakeNetwork() {
  TheNetSession().InitNetSession();
  ReachSafePoint();
}

}  // namespace kv
