// A landscape at dusk: clouds, ranges of mountains, a citadel on its crag and a lake.
#pragma once

#include <vector>

#include "content/painting/finishes.h"

namespace kv::content {

// In pixels. Without a roof it has battlements.
struct Tower {
  float x = 0;
  float width = 0;
  float top = 0;
  float roof = 0;
};

struct VistaPlan {
  vec2 size{};
  vec2 sun{};
  float shore = 0;  // Where the land meets the lake.
  vec2 crag{};      // The middle of its top.
  float cragWidth = 0;
  std::vector<Tower> towers;  // From the back to the front.
};

Finish Vista(VistaPlan plan);

}  // namespace kv::content
