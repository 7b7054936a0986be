// How much hostile strength stands in and around each district of the map, for each player.
// Computer players build, gather and march by it.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/geometry.h"
#include "data/players.h"
#include "world/rate_limiter.h"

namespace kv {

class LogicObjectBase;

class DangerMap {
 public:
  static constexpr int kDistrictSize = 16;  // In tiles.

  struct Threat {
    Cell cell;
    PlayerId owner = 0;
    int strength = 0;
  };

  explicit DangerMap(Size tiles);

  // 0 off the map, and for a player who takes no part.
  int GetDangerValue(PlayerId player, Cell cell) const;

  // Counts the world anew, at most once in three real seconds.
  void UpdateDangerMap();
  void Survey(std::span<const Threat> threats);

 private:
  using Districts = std::vector<PerPlayer<int>>;

  std::optional<int> DistrictOf(Cell cell) const;
  void SmoothDangerMap(const Districts& strength);

  Size districts_;
  Districts danger_;
  RateLimiter updates_{3000};
};

int GetObjectStrength(const LogicObjectBase& object);

// It lives and dies with the sector graph.
DangerMap& TheDangerMap();

}  // namespace kv
