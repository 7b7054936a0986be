// Drawing, measuring and wrapping text. The lowest font numbers are the TrueType fonts and the rest
// are bitmap fonts, but every number needs a bitmap font record.
//
// In bitmap fonts the two characters \n, and CR and LF, break a line, and \p ends a page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/content_ids.h"
#include "core/geometry.h"

namespace kv {

class DisplayStatus;
class Painter;
class SurfaceTable;
struct BitmapFontDefinition;

enum class TextAlignment : std::uint8_t { kLeft, kCentre, kRight };

// Bends a short text in a bitmap font. Any other value is straight.
enum class TextCurve : std::int8_t {
  kDeepArchDown = -2,
  kArchDown = -1,
  kStraight = 0,
  kArchUp = 1,
  kSecondArchUp = 2,  // Drawn like kArchUp.
};

struct WrappedText {
  std::string text;  // With line and page breaks written in.
  int pageCount = 0;
};

class TextPainter {
 public:
  TextPainter(DisplayStatus& status, SurfaceTable& surfaces, Painter& painter)
      : status_(status), surfaces_(surfaces), painter_(painter) {}

  // `at` is the top of the line, at its left end, its middle or its right end.
  bool DrawTextAligned(FontId font, SurfaceId surface, Point at, std::string_view text,
                       TextAlignment alignment, TextCurve curve = TextCurve::kStraight);

  // On the screen.
  bool DrawTextLeft(FontId font, Point at, std::string_view text);
  bool DrawTextCentred(FontId font, Point at, std::string_view text);
  bool DrawTextRight(FontId font, Point at, std::string_view text);

  bool DrawTextLeftOnSurface(FontId font, SurfaceId surface, Point at, std::string_view text);
  bool DrawTextCentredOnSurface(FontId font, SurfaceId surface, Point at, std::string_view text);
  bool DrawTextRightOnSurface(FontId font, SurfaceId surface, Point at, std::string_view text);

  // In pixels; -1 for a font that does not exist.
  int MeasureTextWidth(FontId font, std::string_view text);
  int MeasureTextHeight(FontId font, std::string_view text);
  int MeasureTextLineHeight(FontId font, std::string_view text);

  // Measures with the bitmap font record, also for a TrueType font. Without a height, one page.
  WrappedText WrapTextToPages(FontId font, std::string_view text, int maxWidth,
                              std::optional<int> maxHeight = {});
  // Pages count from 0.
  static std::string GetTextPage(int page, std::string_view wrappedText);

 private:
  const BitmapFontDefinition* RequireFont(FontId font);
  bool DrawBitmapText(const BitmapFontDefinition& font, SurfaceId surface, Point at,
                      std::string_view text, TextCurve curve);

  DisplayStatus& status_;
  SurfaceTable& surfaces_;
  Painter& painter_;
};

}  // namespace kv
