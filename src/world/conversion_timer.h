// A leader's or a keep's hold on the buildings around it, which pass to its side at the end.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/stored_record.h"

namespace kv {

struct ConversionTimer {
  bool running = false;
  int radius = 0;  // In tiles.
  int end = 0;     // Game time.
  int start = 0;

  // At least 1 while it runs, so that 0 can mean that it does not.
  constexpr int Percent(int now) const {
    if (!running) return 0;
    if (end <= start) return 100;
    const std::int64_t done = (std::int64_t{now} - start) * 100 / (std::int64_t{end} - start);
    return static_cast<int>(std::clamp<std::int64_t>(done, 1, 100));
  }

  constexpr void Fields(auto& io) {
    io(running, Padding<1>(), As<std::int16_t>(radius), end, start);
  }
};

}  // namespace kv
