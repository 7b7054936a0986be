// How much hostile strength stands in and around each district of the map, for each player.
// Computer players build, gather and march by it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/geometry.h"
#include "data/players.h"

namespace kv {

class LogicObjectBase;

class DangerMap {
 public:
  static constexpr int kDistrictSize = 16;  // In tiles.

  explicit DangerMap(Size tiles);

  // The neutral player's counts everybody. 0 off the map.
  int GetDangerValue(PlayerId player, Cell cell) const;

  // Counts the world anew, at most once in three real seconds.
  void UpdateDangerMap();

 private:
  using Districts = std::vector<PerPlayer<int>>;

  std::optional<int> DistrictOf(Cell cell) const;
  Districts CountStrength() const;
  void SmoothDangerMap(const Districts& strength);

  Size districts_;
  Districts danger_;
  std::optional<std::uint32_t> lastUpdate_;
};

int GetObjectStrength(const LogicObjectBase& object);

// It lives and dies with the sector graph.
DangerMap& TheDangerMap();

}  // namespace kv
