// A random map's piece: 30 x 30 tiles of terrain in nine blocks, the codes of its four edges, and
// the scenery that stands on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/four_cc.h"
#include "core/stored_record.h"
#include "scenario/side_slot.h"

namespace kv {

inline constexpr int kTemplateTiles = 30;
inline constexpr int kTemplateBlocks = 3;  // Each way, of ten tiles.
inline constexpr int kTemplateBlockCount = kTemplateBlocks * kTemplateBlocks;
inline constexpr std::string_view kRandomMapArchive = "RandomData.xcr";

// The terrain families of the set-up, in its order: the base of each template's name, and how many
// numbers the family has. Template 0 of each is never placed.
struct TemplateFamily {
  std::string_view base;
  int count = 0;
  bool restricted = false;  // Its corner, first row and first column take only templates from 7.
};
inline constexpr std::array<TemplateFamily, 10> kTemplateFamilies{{
    {"clear", 61},
    {"grass", 81},
    {"HighGrass", 81},
    {"oasis", 61},
    {"lava", 41, true},
    {"sand", 68},
    {"cavern", 34, true},
    {"snow", 61},
    {"water", 55, true},
    {"jungle", 73},
}};

enum class TemplateEdge { kTop, kRight, kBottom, kLeft };

struct MapTemplateHeader {
  static constexpr std::size_t kStoredSize = 68;
  static constexpr std::int16_t kUsable = 123;
  static constexpr std::int16_t kMissing = -1;

  std::int16_t marker = kMissing;
  std::array<FourCc, kTemplateBlockCount> pieces{};
  // 0 where a piece is painted; otherwise the block lies under a larger piece from elsewhere.
  std::array<std::int16_t, kTemplateBlockCount> variants{};
  std::array<std::int16_t, 4> edges{};  // By TemplateEdge.

  constexpr std::int16_t Edge(TemplateEdge edge) const {
    return edges[static_cast<std::size_t>(edge)];
  }
  constexpr void Fields(auto& io) {
    io(marker, Padding<2>(), pieces, variants, edges, Padding<2>());
  }
};
static_assert(HasStoredSize<MapTemplateHeader>());

// The header, and the sides of the map that the template was cut from, which nothing reads. The
// scenery chunks follow.
struct MapTemplateOpening {
  static constexpr std::size_t kStoredSize = 376;

  MapTemplateHeader header;
  SideSlotTable sides{};

  constexpr void Fields(auto& io) { io(header, sides); }
};
static_assert(HasStoredSize<MapTemplateOpening>());

}  // namespace kv
