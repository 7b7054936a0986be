// A player's standing in "GlobalRankings.txt", which the multiplayer set-up reports to the host.
#pragma once

#include <string_view>

#include "core/fixed_text.h"

namespace kv {

struct GlobalRankingEntry {
  bool ranked = false;
  FixedText<64> firstText;
  FixedText<64> secondText;
};

// The local player's entry; blank until the connection screen loads it.
const GlobalRankingEntry& TheGlobalRankingEntry();

// Fills the entry from the hero's own section, or else from "[System Default]"; blank without
// the file.
const GlobalRankingEntry& LoadGlobalRankings(std::string_view heroName);

}  // namespace kv
