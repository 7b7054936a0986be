// The number by which an object is known across frames, files and machines.
#pragma once

#include <cstdint>

#include "core/enums.h"
#include "data/players.h"

namespace kv {

enum class ObjectId : std::int32_t {};

inline constexpr ObjectId kNoObject{-1};

// Each player numbers its objects from a range of its own, and no id is used twice in a battle.
inline constexpr int kObjectIdsPerPlayer = 2000;
inline constexpr int kObjectIdCount = kObjectIdsPerPlayer * kPlayerCount;

// Scenery is not registered, and takes the ids above this range.
constexpr bool IsRegistryId(ObjectId id) {
  return ToIndex(id) >= 0 && ToIndex(id) < kObjectIdCount;
}

}  // namespace kv
