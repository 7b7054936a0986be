// How the pick list of behaviour profiles lays itself out; CreateAiProfileListPanel opens it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry.h"

namespace kv {

inline constexpr int kMaxAiProfileRows = 24;

struct AiProfileEntry {
  std::string name;
  std::int16_t profile = 0;
  std::int16_t icon = 0;
};

// Near the point, kept inside the view; a negative coordinate asks for the usual place.
Point PlaceAiProfileList(Point near, int height, Size view);
// Counted from every profile, even those beyond the rows that are listed.
int AiProfileListHeight(int profileCount);
void SortAiProfileEntries(std::vector<AiProfileEntry>& entries);

}  // namespace kv
