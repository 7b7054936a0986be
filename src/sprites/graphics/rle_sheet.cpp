/*
 * Writes a picture as header, offset table and code streams. The streams are gathered first,
 * because each table entry depends on the length of those before it.
 */
#include "sprites/graphics/rle_sheet.h"

#include <algorithm>
#include <vector>

namespace kv {
namespace {

ByteSpan WithoutTransparentEnd(ByteSpan row) {
  while (!row.empty() && row.back() == sprite_code::kTransparent) row = row.first(row.size() - 1);
  return row;
}

// A strip of 7 7 255 255 255 becomes 7 7 255 3. A count is at most the strip's 128 columns, so it
// can never be read as kEndOfRow.
void EncodeStrip(ByteSpan strip, RleKind kind, Bytes& stream) {
  for (auto next = strip.begin(); next != strip.end();) {
    const auto first = next++;
    stream.push_back(*first);
    if (!IsRunCode(*first, kind)) continue;
    next = std::find_if(next, strip.end(), [first](std::uint8_t code) { return code != *first; });
    stream.push_back(static_cast<std::uint8_t>(next - first));
  }
}

}  // namespace

Bytes EncodeRleSheet(const IndexedPicture& picture, const LightingPalettes& palettes565,
                     RleKind kind) {
  const auto [width, height] = picture.size;
  std::vector<std::uint32_t> table(static_cast<std::size_t>(StripCount(width)) * height);
  const std::size_t tableBytes = table.size() * sizeof(std::uint32_t);

  Bytes streams;
  for (int y = 0; y < height; ++y) {
    // Strips beyond the row's last pixel all start at its end mark.
    ByteSpan rest = WithoutTransparentEnd(picture.Row(y));
    for (int strip = 0; strip < StripCount(width); ++strip) {
      // Rows are visited one by one, but the table runs strip by strip: with 100 rows, strip 2 of
      // row 5 has entry 205.
      table[strip * height + y] = static_cast<std::uint32_t>(tableBytes + streams.size());
      const std::size_t length = std::min<std::size_t>(rest.size(), kStripWidth);
      EncodeStrip(rest.first(length), kind, streams);
      rest = rest.subspan(length);
    }
    // One mark ends the whole row. The strips need none between them, as a reader stops at each
    // strip's last column.
    streams.push_back(sprite_code::kTransparent);
    streams.push_back(kEndOfRow);
  }

  ByteWriter writer;
  const auto dataSize = static_cast<std::int32_t>(tableBytes + streams.size());
  writer.Write(RleSpriteSheet{kind, dataSize, picture.size, palettes565});
  for (const std::uint32_t offset : table) writer.Write(offset);
  writer.Append(streams);
  return writer.Written();
}

}  // namespace kv
