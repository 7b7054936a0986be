// ".RLE": one action's sheet, run-length coded. After the header comes a table with the place of
// every row's codes in every strip of 128 columns, strip by strip, and then the codes:
//
//   255 n    n transparent pixels
//   255 255  the rest of the row is transparent
//   250 n    n pixels of shadow, in an "RS" sheet
//   any other byte is one pixel
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/geometry.h"
#include "core/stored_record.h"
#include "sprites/graphics/indexed_picture.h"
#include "sprites/graphics/palettes.h"

namespace kv {

inline constexpr int kStripWidth = 128;
inline constexpr std::uint8_t kEndOfRow = 255;

constexpr int StripCount(int width) { return (width + kStripWidth - 1) / kStripWidth; }

enum class RleKind : std::uint16_t { kPlain = 'R' | 'L' << 8, kWithShadowRuns = 'R' | 'S' << 8 };

// Whether the code is followed by a count.
constexpr bool IsRunCode(std::uint8_t code, RleKind kind) {
  return code == sprite_code::kTransparent ||
         (code == sprite_code::kShadowRun && kind == RleKind::kWithShadowRuns);
}

// The fixed start of a ".RLE" entry. Its data block follows: the strips' offset table, then the
// code streams.
struct RleSpriteSheet {
  static constexpr std::size_t kStoredSize = 4118;

  RleKind kind = RleKind::kPlain;
  std::int32_t dataSize = 0;  // Of the table and the codes. The table counts from its own start.
  Size size;
  LightingPalettes palettes{};  // Always in the 565 format.

  constexpr void Fields(auto& io) {
    io(kind, dataSize, As<std::int16_t>(size.width), As<std::int16_t>(size.height));
    io(At<10>(), palettes, Padding<12>());
  }
};
static_assert(HasStoredSize<RleSpriteSheet>());

// A whole file. Code 255 is transparent and, with shadow runs, code 250 is their shadow.
Bytes EncodeRleSheet(const IndexedPicture& picture, const LightingPalettes& palettes565,
                     RleKind kind = RleKind::kPlain);

}  // namespace kv
