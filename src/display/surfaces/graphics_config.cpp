/*
 * Turns the bytes of a configuration file into four lists of records and back. Decoding reads a
 * header with four counts, then surfaces, cursors, fonts and animations in that order, and stops
 * at the first section that fails, which it returns in place of a configuration. Encoding writes
 * the same sequence with counts taken from the lists, so the order must change in both or in
 * neither.
 */
#include "display/surfaces/graphics_config.h"

#include <algorithm>

#include "core/enums.h"
#include "platform/case_blind.h"

namespace kv {
namespace {

template <class Record>
const Record* FindByNumber(const std::vector<Record>& records, auto id) {
  // With three records, number 3 gives records[2], while 0, 4 and negative numbers give null.
  const int number = ToIndex(id);
  return number >= 1 && number <= std::ssize(records) ? &records[number - 1] : nullptr;
}

template <class Record>
bool ReadSection(ByteReader& reader, int count, std::vector<Record>& records) {
  // The count is tested before the resize, so a damaged one cannot ask for huge memory. Dividing
  // avoids an overflowing product: with 300 bytes left and 132 to a surface, 300 / 132 is 2, and a
  // count of 3 is refused.
  if (count < 0 || reader.Rest().size() / Record::kStoredSize < static_cast<std::size_t>(count)) {
    return false;
  }
  records.resize(count);
  return std::ranges::all_of(records, [&](Record& record) { return reader.Read(record); });
}

// The frames sit in a fixed array of 16, so a larger count would lead its users past the end. Zero
// is accepted.
bool HaveValidFrameCounts(const auto& records) {
  return std::ranges::all_of(records, [](const auto& record) {
    return record.frameCount >= 0 && record.frameCount <= kMaxTimedFrames;
  });
}

}  // namespace

const CursorDefinition* XcgGraphicsConfig::FindCursor(CursorId cursor) const {
  return FindByNumber(cursors, cursor);
}

const BitmapFontDefinition* XcgGraphicsConfig::FindBitmapFont(FontId font) const {
  return FindByNumber(bitmapFonts, font);
}

const AnimationDefinition* XcgGraphicsConfig::FindAnimation(AnimationId animation) const {
  return FindByNumber(animations, animation);
}

std::variant<XcgGraphicsConfig, ConfigSection> DecodeGraphicsConfig(ByteSpan file) {
  ByteReader reader(file);
  XcgHeader header;
  if (!reader.Read(header) || !EqualsNoCase(header.magic, XcgHeader::kMagic)) {
    return ConfigSection::kHeader;
  }

  XcgGraphicsConfig config;
  if (!ReadSection(reader, header.surfaceCount, config.surfaces)) return ConfigSection::kSurfaces;
  if (!ReadSection(reader, header.cursorCount, config.cursors) ||
      !HaveValidFrameCounts(config.cursors)) {
    return ConfigSection::kCursors;
  }
  if (!ReadSection(reader, header.bitmapFontCount, config.bitmapFonts)) {
    return ConfigSection::kBitmapFonts;
  }
  if (!ReadSection(reader, header.animationCount, config.animations) ||
      !HaveValidFrameCounts(config.animations)) {
    return ConfigSection::kAnimations;
  }
  return config;
}

Bytes EncodeGraphicsConfig(const XcgGraphicsConfig& config) {
  ByteWriter writer;
  writer.Write(XcgHeader{.surfaceCount = static_cast<int>(config.surfaces.size()),
                         .cursorCount = static_cast<int>(config.cursors.size()),
                         .bitmapFontCount = static_cast<int>(config.bitmapFonts.size()),
                         .animationCount = static_cast<int>(config.animations.size())});
  for (const auto& surface : config.surfaces) writer.Write(surface);
  for (const auto& cursor : config.cursors) writer.Write(cursor);
  for (const auto& font : config.bitmapFonts) writer.Write(font);
  for (const auto& animation : config.animations) writer.Write(animation);
  return writer.Written();
}

}  // namespace kv
