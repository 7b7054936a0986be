// The layout of text in a bitmap font: its markup, its measures and its wrapping.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "display/fonts/text_painter.h"
#include "display/surfaces/graphics_config.h"

namespace kv {

inline constexpr std::string_view kLineBreak = "\\n";
inline constexpr std::string_view kPageBreak = "\\p";

// A text up to its first page break.
struct FirstPage {
  explicit FirstPage(std::string_view text);

  std::vector<std::string_view> lines;
  bool endsInPageBreak = false;

  bool HasBreaks() const { return lines.size() > 1 || endsInPageBreak; }
};

// Follows the pen along one line, and how far right the ink reaches.
class LineMeasure {
 public:
  explicit LineMeasure(const BitmapFontDefinition& font, std::string_view start = {});

  void Add(char letter);
  int Pen() const { return pen_; }
  int Extent() const { return extent_; }  // With the spacing after the last character.
  int Width() const { return extent_ - font_->spacing; }

  // Goes on after a wrap, on a line that so far reaches to `extent` and ends in this letter.
  void Resume(int extent, char letter);

 private:
  const BitmapFontDefinition* font_;
  int pen_ = 0;
  int extent_ = 0;
  int lastAdvance_ = 0;
  int lastWidth_ = 0;
};

int BitmapTextWidth(const BitmapFontDefinition& font, std::string_view text);
int BitmapTextHeight(const BitmapFontDefinition& font, std::string_view text);
int BitmapLineHeight(const BitmapFontDefinition& font, std::string_view text);

// How far below the straight line a character of a curved text lies.
int CurveOffset(TextCurve curve, int index, int length);

}  // namespace kv
