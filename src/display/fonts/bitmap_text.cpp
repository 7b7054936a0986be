/*
 * Measures text set in a bitmap font and bends short texts into arches. A text is first cut at its
 * page break and split into lines. Each line then runs letter by letter through a pen that tracks
 * how far the ink reaches, and the lines are joined into one width or height. The lines are views
 * into the caller's text, which must outlive them.
 */
#include "display/fonts/bitmap_text.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

int LargestDescent(const BitmapFontDefinition& font, std::string_view text) {
  int descent = 0;
  for (const char letter : text) {
    if (letter != ' ') descent = std::max(descent, font.Glyph(letter).Descent());
  }
  return descent;
}

constexpr int kLongestCurvedText = 32;

// The first half of each arch, for texts of 1 to 8 characters and for the longest.
constexpr std::array<std::array<int, 4>, 8> kShortArches{
    {{0}, {0}, {0, 4}, {0, 4}, {0, 4, 5}, {0, 4, 7}, {0, 4, 7, 8}, {0, 5, 9, 12}}};
constexpr std::array kArchOf16{0, 5, 8, 11, 14, 16, 18, 19};
constexpr std::array kArchOf32{0, 3, 6, 9, 12, 14, 16, 18, 20, 22, 23, 24, 25, 26, 27, 27};

// The index is mirrored, so both halves rise alike. The length must be 1 to 32 and the index below
// it. For length 12 and index 2 the peak is 12 + 7 * 4 / 8 = 15, rise(2) is 18 and rise(5) is 30,
// which gives (15 * 18 + 15) / 30 = 9.
int ArchHeight(int index, int length) {
  const int fromEnd = std::min(index, length - 1 - index);
  if (length <= 8) return kShortArches[length - 1][fromEnd];
  if (length == 16) return kArchOf16[fromEnd];
  if (length == 32) return kArchOf32[fromEnd];

  // The lengths between get a parabola, whose peak grows from one fixed arch to the next.
  constexpr std::array kPeakEveryEighth{0, 12, 19, 24, 27};
  // Length 32 has to return before this, as its next peak would lie past the end of the table.
  const int below = kPeakEveryEighth[length / 8];
  const int peak = below + (kPeakEveryEighth[length / 8 + 1] - below) * (length % 8) / 8;
  const int middle = (length - 1) / 2;
  const auto rise = [&](int i) { return i * (length - 1 - i); };
  return (peak * rise(fromEnd) + rise(middle) / 2) / rise(middle);
}

}  // namespace

FirstPage::FirstPage(std::string_view text) {
  const std::size_t pageEnd = text.find(kPageBreak);
  endsInPageBreak = pageEnd != std::string_view::npos;
  text = text.substr(0, pageEnd);
  for (;;) {
    // A missing break gives npos, the largest value, so the minimum is whichever break comes
    // first.
    const std::size_t end = std::min(text.find(kLineBreak), text.find_first_of("\r\n"));
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return;
    text.remove_prefix(end);
    text.remove_prefix(text.starts_with(kLineBreak) || text.starts_with("\r\n") ? 2 : 1);
  }
}

LineMeasure::LineMeasure(const BitmapFontDefinition& font, std::string_view start) : font_(&font) {
  for (const char letter : start) Add(letter);
}

void LineMeasure::Add(char letter) {
  const BitmapGlyph& glyph = font_->Glyph(letter);
  const bool isSpace = letter == ' ';
  const int width = isSpace ? font_->spaceWidth : glyph.source.width;
  const int advance = isSpace ? font_->spaceWidth : glyph.advance;
  const int gap = font_->spacing - (isSpace ? 0 : glyph.overhang);

  // A space starts where the ink of the letter before it ends.
  const int newPen = pen_ + advance + gap + (isSpace ? lastWidth_ - lastAdvance_ : 0);
  // This needs the old pen, so it comes before the pen moves. With spacing 1, no overhang and
  // glyphs 10 wide that advance 8, two letters leave the pen at 18 and the extent at 20.
  extent_ = (newPen >= extent_ ? pen_ : extent_) + width + gap;
  pen_ = newPen;
  lastAdvance_ = advance;
  lastWidth_ = width;
}

// The pen goes where this letter would leave it if its ink ended at the extent: 30 with width 10
// and advance 8 gives 28.
void LineMeasure::Resume(int extent, char letter) {
  lastAdvance_ = font_->Glyph(letter).advance;
  lastWidth_ = font_->Glyph(letter).source.width;
  extent_ = extent;
  pen_ = extent - lastWidth_ + lastAdvance_;
}

int BitmapTextWidth(const BitmapFontDefinition& font, std::string_view text) {
  const FirstPage page(text);
  int extent = 0;
  for (const std::string_view line : page.lines) {
    extent = std::max(extent, LineMeasure(font, line).Extent());
  }
  return page.endsInPageBreak ? extent : extent - font.spacing;
}

int BitmapTextHeight(const BitmapFontDefinition& font, std::string_view text) {
  const FirstPage page(text);
  int height = 0;
  for (const std::string_view line : page.lines)
    height += font.baseline + LargestDescent(font, line);
  return height;
}

int BitmapLineHeight(const BitmapFontDefinition& font, std::string_view text) {
  const std::size_t pageEnd = text.find(kPageBreak);
  const int leading = pageEnd == std::string_view::npos ? 1 : 0;
  return font.baseline + LargestDescent(font, text.substr(0, pageEnd)) + leading;
}

int CurveOffset(TextCurve curve, int index, int length) {
  // Longer texts stay straight, because the arches end at this length.
  if (length > kLongestCurvedText) return 0;
  switch (curve) {
    case TextCurve::kArchUp:
    case TextCurve::kSecondArchUp: return -ArchHeight(index, length);
    case TextCurve::kArchDown: return ArchHeight(index, length);
    case TextCurve::kDeepArchDown: return 2 * ArchHeight(index, length);
    default: return 0;
  }
}

}  // namespace kv
