// Distances between cells, and walks over blocks of them.
#pragma once

#include <algorithm>
#include <array>

#include "core/geometry.h"

namespace kv {

// The cells two steps out, without the four corners: how far a splash or a burst reaches beyond
// the neighbours of its centre, clockwise from the top.
inline constexpr std::array<Cell, 12> kOuterRing{{{-1, -2},
                                                  {0, -2},
                                                  {1, -2},
                                                  {2, -1},
                                                  {2, 0},
                                                  {2, 1},
                                                  {1, 2},
                                                  {0, 2},
                                                  {-1, 2},
                                                  {-2, 1},
                                                  {-2, 0},
                                                  {-2, -1}}};

// The number of steps from one cell to another over open ground: the longer of the two sides.
constexpr int StepsBetween(Cell one, Cell other) {
  return std::max({one.x - other.x, other.x - one.x, one.y - other.y, other.y - one.y});
}

// The shorter of the two sides.
constexpr int MinorSteps(Cell one, Cell other) {
  return std::min(std::max(one.x - other.x, other.x - one.x),
                  std::max(one.y - other.y, other.y - one.y));
}

// The cells within a number of steps of the centre.
constexpr CellRect SquareAround(Cell centre, int steps) {
  return {centre.x - steps, centre.y - steps, 2 * steps + 1, 2 * steps + 1};
}

constexpr CellRect Overlap(const CellRect& one, const CellRect& other) {
  const int left = std::max(one.x, other.x);
  const int top = std::max(one.y, other.y);
  return {left, top, std::max(std::min(one.Right(), other.Right()) - left, 0),
          std::max(std::min(one.Bottom(), other.Bottom()) - top, 0)};
}

// In reading order.
constexpr void ForEachCell(const CellRect& area, auto visit) {
  for (int y = area.y; y < area.Bottom(); ++y) {
    for (int x = area.x; x < area.Right(); ++x) visit(Cell{x, y});
  }
}

// Walks outwards from a cell: one step east, one south, two west, two north, three east and so on.
class SquareSpiral {
 public:
  constexpr explicit SquareSpiral(Cell centre) : cell_(centre) {}

  constexpr Cell Current() const { return cell_; }
  constexpr void Advance() {
    cell_ += heading_;
    if (++stepsInRun_ <= turns_ / 2) return;
    stepsInRun_ = 0;
    ++turns_;
    heading_ = {-heading_.y, heading_.x};
  }

 private:
  Cell cell_;
  Cell heading_{1, 0};
  int turns_ = 0;
  int stepsInRun_ = 0;
};

inline constexpr int kDistanceTableSize = 20;

// The whole part of the straight distance across these sides, or -1 beyond the table.
int GetTableDistance(int across, int down);

}  // namespace kv
