// How the production page writes a price over an entry's picture: a line for each resource that
// it is in, up the left from the bottom, each an icon and the amount's digits. The pictures are
// framed round those lines.
#pragma once

#include <algorithm>
#include <map>

#include "content/frame/workshop.h"
#include "core/four_cc.h"
#include "data/resources.h"

namespace kv::content {

int ResourcesIn(const ResourceAmounts& amounts);

// The costs over a picture of 90 by 90: up to four lines of an icon and up to four digits. Nothing
// of the subject may lie in their column, from its top down.
inline constexpr int kMostCostLines = 4;
inline constexpr int kMostCostDigits = 4;
constexpr int CostColumnTop(int lines) {
  constexpr int kLowestTop = 67, kLineStep = 21;
  return kLowestTop - kLineStep * (std::clamp(lines, 1, kMostCostLines) - 1);
}
constexpr int CostColumnWidth(int digits) {
  constexpr int kFirstDigit = 17, kDigitWidth = 8, kAfterDigits = 1;
  return kFirstDigit + kDigitWidth * std::clamp(digits, 1, kMostCostDigits) + kAfterDigits;
}
inline constexpr int kCostColumnWidth = CostColumnWidth(kMostCostDigits);

// What a price takes of the picture. The game only ever lowers a price, by discounts, so the
// digits of the full price are the most that it writes.
struct CostColumn {
  int lines = kMostCostLines;
  int digits = kMostCostDigits;

  bool operator==(const CostColumn&) const = default;
};

CostColumn CostColumnOf(const ResourceAmounts& price);

// Of each building of the races' rules, from the resources that its price is paid in.
std::map<FourCc, int> ReadBuildingPriceResources(const Workshop& workshop);

// Of each unit and building of the races' rules, from its price.
std::map<FourCc, CostColumn> ReadCostColumns(const Workshop& workshop);

}  // namespace kv::content
