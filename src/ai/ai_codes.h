// What a computer player reads from the letters of a code, and how it measures distance.
#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/four_cc.h"
#include "core/geometry.h"

namespace kv {

constexpr bool IsDigitLetter(char letter) { return letter >= '0' && letter <= '9'; }

// One level of a family above the first, which ends in "0".
constexpr bool IsLevelledCode(FourCc code) { return code[3] >= '1' && code[3] <= '9'; }
constexpr int CodeDigit(FourCc code) { return IsDigitLetter(code[3]) ? code[3] - '0' : 0; }

// By its letters: any building of the wall family that is no watch tower, more than IsWall lists.
constexpr bool IsAiWallCode(FourCc code) { return code[1] == 'W' && code[2] != 'T'; }
constexpr bool IsUniqueUnitCode(FourCc code) {
  return code[0] == 'A' && code[1] == 'T' && code[3] == 'X';
}

// Same first three letters, and either the same last one, or both digits with b's the lower.
constexpr bool SameFamilyAtOrBelow(FourCc a, FourCc b) {
  if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) return false;
  if (a[3] == b[3]) return true;
  return IsDigitLetter(a[3]) && IsDigitLetter(b[3]) && b[3] < a[3];
}

// The code one level up, or no code at the top.
constexpr FourCc NextLevelCode(FourCc code) {
  if (!IsDigitLetter(code[3]) || code[3] == '9') return {};
  return code.With(3, static_cast<char>(code[3] + 1));
}

// The elves' worker, and what four of them become.
inline constexpr FourCc kElfWorker = "AEBX"_cc;
inline constexpr FourCc kElfMergedWorker = "AEAX"_cc;

// The later units of the Undead chain are made from earlier ones, and all of them come at last
// from the skeleton, so whatever makes skeletons makes the whole chain.
inline constexpr FourCc kUndeadChainSource = "AUIX"_cc;
inline constexpr std::array kUndeadChainProducts{"AUJX"_cc, "AUKX"_cc, "AUXX"_cc,
                                                 "AUMX"_cc, "AULX"_cc, "AUAX"_cc};

// In tiles: the larger of the two differences.
inline int AxisDistance(Cell a, Cell b) {
  return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// The square of that radius around the cell, cut to the map.
CellRect ClipSquareToMap(Cell centre, int radius);

}  // namespace kv
