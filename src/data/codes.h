// What the letters of a code say about the thing that it names.
#pragma once

#include <optional>

#include "core/four_cc.h"

namespace kv {

constexpr bool IsArmyCode(FourCc code) { return code[0] == 'A'; }
constexpr bool IsBuildingCode(FourCc code) { return code[0] == 'B'; }
constexpr bool IsResearchCode(FourCc code) { return code[0] == 'P' || code[0] == 'R'; }

// Stands for all the levels of a research, which have a digit in place of the 'X'.
constexpr bool IsResearchFamily(FourCc code) { return code.Matches("P??X"); }

inline constexpr int kHighestBuildingLevel = 4;

// What can be upgraded ends in its level, counted from 0.
constexpr std::optional<int> GetCodeLevel(FourCc code) {
  const int level = code[3] - '0';
  if (level < 0 || level > kHighestBuildingLevel) return std::nullopt;
  return level;
}
constexpr FourCc WithCodeLevel(FourCc code, int level) {
  return code.With(3, static_cast<char>('0' + level));
}

constexpr bool IsKeep(FourCc code) { return code.Matches("BK"); }
constexpr bool IsWatchTower(FourCc code) { return code.Matches("BWT"); }

constexpr bool IsMine(FourCc code) { return code.Matches("BR"); }

// Also the ones that spells raise.
constexpr bool IsWall(FourCc code) {
  return code.IsAnyOf("BWG0"_cc, "BWG1"_cc, "BWG2"_cc, "BWN0"_cc, "BWN1"_cc, "BWN2"_cc, "BWE0"_cc,
                      "BWE1"_cc, "BWE2"_cc, "BWRA"_cc, "BWBR"_cc, "BWIC"_cc);
}

constexpr bool IsTitan(FourCc code) { return code.Matches("AT?X"); }

constexpr bool IsDragon(FourCc code) {
  return code.IsAnyOf("AADB"_cc, "AADC"_cc, "AADG"_cc, "AADR"_cc, "AADU"_cc, "AADW"_cc);
}

inline constexpr FourCc kWolfRider = "AOCX"_cc;
inline constexpr FourCc kSheep = "ACSH"_cc;
inline constexpr FourCc kCow = "ACCO"_cc;

// The harmless neutral animals. Killing one earns nothing.
constexpr bool IsCritter(FourCc code) {
  return code.IsAnyOf(kSheep, kCow, "ACGO"_cc, "ACPE"_cc, "ACCA"_cc, "ACSO"_cc, "ACTU"_cc,
                      "ACSE"_cc);
}

// The effects that the dead and the destroyed leave on the ground.
constexpr bool IsCorpse(FourCc code) { return code.IsAnyOf("EDTH"_cc, "EDT1"_cc, "EDT2"_cc); }
constexpr bool IsWreck(FourCc code) { return code.IsAnyOf("EDB0"_cc, "EDB1"_cc, "EDB2"_cc); }

}  // namespace kv
