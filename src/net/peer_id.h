// The number by which a machine is known in a session.
#pragma once

#include <cstdint>

namespace kv {

enum class PeerId : std::uint32_t {};

// As addresses. In a network session no machine has either as its own id.
inline constexpr PeerId kEveryPeer{0};
inline constexpr PeerId kHostPeer{1};

// Each machine also has a position, from 0 in the order of joining, on which all of them agree.
inline constexpr int kMaxSessionPlayers = 8;

constexpr bool IsSessionPosition(int position) {
  return position >= 0 && position < kMaxSessionPlayers;
}

}  // namespace kv
