// The draw by which items and mercenaries are picked.
#pragma once

#include <algorithm>
#include <vector>

#include "core/dice.h"

namespace kv {

// The number, from 1, of an entry drawn by its weight among those that are allowed. The first
// entry's when there is none; the die is rolled either way.
template <class Entry>
int DrawByWeight(const std::vector<Entry>& entries, const auto& isAllowed) {
  const auto weightOf = [&](const Entry& entry) {
    return isAllowed(entry) ? std::max(entry.weight, 0) : 0;
  };
  int total = 0;
  for (const Entry& entry : entries) total += weightOf(entry);

  int rest = RollDice(1, total);
  for (int index = 0; index < std::ssize(entries); ++index) {
    const int weight = weightOf(entries[index]);
    rest -= weight;
    if (weight > 0 && rest <= 0) return index + 1;
  }
  return 1;
}

}  // namespace kv
