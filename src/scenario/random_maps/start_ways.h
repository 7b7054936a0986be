// The ways between a random map's starts, for the largest unit that walks. While the host puts
// down the map's buildings and creatures, whatever would stand across one of them is refused.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/geometry.h"

namespace kv {

class StartWays {
 public:
  StartWays() = default;
  // Reads the ground as the path grid has it now, with its terrain and scenery.
  explicit StartWays(std::span<const Cell> starts);

  // Takes the ground for something that will stand there, unless that would part two starts that
  // were joined. A refusal leaves the ground as it was.
  [[nodiscard]] bool Claim(const CellRect& ground);

  // Whether the start can reach the first start.
  bool JoinsFirstStart(Cell start) const;

 private:
  static constexpr std::int16_t kUnreached = -1;

  CellRect Bounds() const { return {0, 0, size_.width, size_.height}; }
  int IndexOf(Cell cell) const { return cell.y * size_.width + cell.x; }
  CellRect WalkersOver(const CellRect& ground) const;
  // Gives every cell that the start reaches the label; the labels must be unreached there.
  void Flood(Cell start, std::int16_t label, std::vector<std::int16_t>& labels) const;
  std::vector<std::int16_t> Label() const;
  bool KeepsWaysRound(const CellRect& walkers, std::span<const int> closed) const;

  Size size_;
  std::vector<Cell> starts_;
  std::vector<std::uint8_t> open_;  // Whether the largest walker could stand on the cell.
  // For each cell, the first of the starts that it reaches. The starts that reach each other at
  // first must go on doing so.
  std::vector<std::int16_t> reachedFrom_;
};

// Claims the ground from the ways of the random map being begun; outside one, every claim holds.
[[nodiscard]] bool ClaimGroundOffStartWays(const CellRect& ground);

}  // namespace kv
