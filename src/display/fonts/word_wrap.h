// Wrapping text at its blanks, measured in the font that will draw it. A word that is wider than
// the line stands on a line of its own.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/content_ids.h"

namespace kv {

struct WrappedLine {
  std::string text;
  std::size_t end = 0;  // Where the rest starts in the given text; 0 when that was blank.
};

// As many whole words from the start as fit, joined by single blanks.
WrappedLine WrapTextToWidth(FontId font, std::string_view text, int width);

inline constexpr int kMaxWrappedLines = 16;
inline constexpr std::size_t kMaxWrappedLineLength = 63;
using WrappedLines = std::array<std::string, kMaxWrappedLines>;

enum class LinePlacement { kFromTop, kCentred };

// Joins the parts with blanks and fills at most `lineCount` lines; the rest is dropped.
WrappedLines FormatWrappedText(std::initializer_list<std::string_view> parts, FontId font,
                               int width, int lineCount = kMaxWrappedLines,
                               LinePlacement placement = LinePlacement::kFromTop);

// The same lines as one text, with the two characters \n between them.
std::string WrapTextToLines(FontId font, std::string_view text, int width);

}  // namespace kv
