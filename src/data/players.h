// The player slots of a battle: six sides and the neutral owner.
#pragma once

#include <array>

namespace kv {

// A slot number. Slots index many tables and are counted through, so it is a plain integer.
using PlayerId = int;

inline constexpr int kSideCount = 6;
inline constexpr int kPlayerCount = 7;
inline constexpr PlayerId kNeutralPlayer = 6;
inline constexpr PlayerId kNoPlayer = -1;

constexpr bool IsPlayer(PlayerId player) { return player >= 0 && player < kPlayerCount; }
constexpr bool IsSide(PlayerId player) { return player >= 0 && player < kSideCount; }

template <class T>
using PerPlayer = std::array<T, kPlayerCount>;

}  // namespace kv
