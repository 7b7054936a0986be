// The parts of a building's state, as it holds them and as saved games do. Times are game time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/stored_record.h"
#include "data/players.h"
#include "world/object_id.h"

namespace kv {

struct Construction {
  static constexpr std::size_t kStoredSize = 28;

  bool active = false;
  int percent = 0;
  int start = 0;
  int end = 0;

  // These three are stored apart from the rest.
  ObjectId builder = kNoObject;  // It is stowed inside. Without one the site decays.
  int decayTime = 0;             // When it next loses a hit point.
  bool soundPlayed = false;      // The one that announces the completion.

  constexpr void Fields(auto& io) {
    io(active, Padding<3>(), As<std::int16_t>(percent), Padding<6>(), start, end, Padding<8>());
  }
};
static_assert(HasStoredSize<Construction>());

struct Repair {
  static constexpr std::size_t kStoredSize = 24;

  bool active = false;
  int mode = 0;  // Which of the repair panel's offers.
  int seconds = 0;
  int amount = 0;  // Of hit points.
  int repaired = 0;
  int start = 0;
  int end = 0;
  int percent = 0;

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(active, Padding<1>(), As<int16_t>(mode), As<int16_t>(seconds), As<int16_t>(amount));
    io(As<int16_t>(repaired), Padding<2>(), start, end, percent);
  }
};
static_assert(HasStoredSize<Repair>());

inline constexpr int kMaxGarrison = 4;
inline constexpr int kMaxMineWorkers = 8;

struct Garrison {
  static constexpr int kNoPlaces = -1;

  int count = 0;  // For a mine, its workers, who have no ids any more. Or kNoPlaces.
  std::array<ObjectId, kMaxGarrison> ids{kNoObject, kNoObject, kNoObject, kNoObject};
};

// A fallen tower or mine, until it stands again.
struct Ruin {
  bool active = false;
  int end = 0;

  constexpr void Fields(auto& io) { io(active, Padding<3>(), end); }
};

struct QuestSite {
  bool isSite = false;
  bool onOffer = false;
  bool coolingDown = false;
  int offerTime = 0;

  constexpr void Fields(auto& io) { io(isSite, onOffer, coolingDown, Padding<1>(), offerTime); }
};

struct TowerTarget {
  static constexpr std::size_t kStoredSize = 24;

  bool active = false;
  PlayerId owner = kNoPlayer;
  ObjectId id = kNoObject;
  bool pinned = false;   // The player chose it.
  int nextShotTime = 0;  // 0: at once.
  int priority = 0;

  constexpr void Fields(auto& io) {
    io(active, Padding<3>(), As<std::int8_t>(owner), Padding<3>(), id, pinned, Padding<3>());
    io(nextShotTime, priority);
  }
};
static_assert(HasStoredSize<TowerTarget>());

// The behaviour that the building's recruits start with.
struct RecruitBehaviour {
  bool chosen = false;
  int profile = -1;
  ObjectId target = kNoObject;

  constexpr void Fields(auto& io) {
    io(chosen, As<std::int16_t>(profile), As<std::int16_t>(target));
  }
};

}  // namespace kv
