/*
 * Draws, measures and wraps text, with a TrueType font where the number has one and otherwise with
 * the glyph pictures of a bitmap font. The drawing methods all come down to DrawTextAligned, which
 * finds the starting point and leaves bitmap text to DrawBitmapText. The measuring methods take
 * the TrueType answer unless it is 0, and then the bitmap record's. Wrapping writes breaks into a
 * copy of the text, and GetTextPage later cuts a single page out of that copy.
 */
#include "display/fonts/text_painter.h"

#include "core/enums.h"
#include "display/drawing/painter.h"
#include "display/fonts/bitmap_text.h"
#include "display/fonts/font_system.h"

namespace kv {
namespace {

constexpr int kNoSuchFont = -1;

// The font's index among the TrueType fonts, if it is one.
std::optional<int> TrueTypeIndex(FontId font) {
  // Font number 1 has index 0. The font system may not exist at all, so that is asked before
  // TheFonts() is used.
  const int index = ToIndex(font) - 1;
  if (Component<FontSystem>::Exists() && TheFonts().HasFont(index)) return index;
  return std::nullopt;
}

// A height of 0 stands for "not a TrueType font" and sends the callers to the bitmap record.
int TrueTypeHeight(FontId font) {
  const auto index = TrueTypeIndex(font);
  return index ? TheFonts().MeasureFontHeight(*index) : 0;
}

Point AlignedStart(Point at, int width, TextAlignment alignment) {
  if (alignment == TextAlignment::kLeft) return at;
  // Half of an odd width rounds down: from x = 100, a width of 31 starts at 85 when centred and at
  // 69 when right-aligned.
  const int back = alignment == TextAlignment::kCentre ? width / 2 : width;
  return {ToCoordinate(std::int64_t{at.x} - back), at.y};
}

// Writes a text out again with breaks wherever a line or a page is full.
class PageWrapper {
 public:
  PageWrapper(TextPainter& painter, FontId font, const BitmapFontDefinition& record, int maxWidth,
              int linesPerPage)
      : painter_(painter),
        font_(font),
        record_(record),
        maxWidth_(maxWidth),
        linesPerPage_(linesPerPage),
        line_(record) {}

  WrappedText Wrap(std::string_view text) {
    for (const char letter : text) Add(letter);
    // pages_ starts at 1 for the page being written, so an empty text needs its own answer of 0.
    return {output_, text.empty() ? 0 : pages_};
  }

 private:
  void Add(char letter) {
    // The letter is measured before it is written, so Extent() already counts it below. An extent
    // equal to maxWidth_ is too wide.
    line_.Add(letter);
    if (line_.Extent() < maxWidth_) {
      if (letter == ' ') lastSpace_ = output_.size();
      output_ += letter;
    } else if (letter == ' ') {
      // The break takes the place of the blank, which is not written.
      Break();
    } else if (lastSpace_ == std::string::npos) {
      // There is no blank on this line to break at, so the word is split and this letter opens the
      // next line. Break() resets line_, so the letter has to be entered there again.
      Break();
      output_ += letter;
      line_.Resume(record_.Glyph(letter).source.width, letter);
    } else {
      CarryOverWord(letter);
    }
  }

  // Moves the unfinished word to a new line. With "ab c" written and 'd' too wide, the word is
  // "cd", the output shrinks to "ab", and the break replaces the blank between them.
  void CarryOverWord(char letter) {
    const std::string word = output_.substr(lastSpace_ + 1) + letter;
    output_.resize(lastSpace_);
    Break();
    output_ += word;
    line_.Resume(painter_.MeasureTextWidth(font_, word), letter);
    // The word may fill the new line by itself; what follows it then starts on another.
    if (line_.Extent() >= maxWidth_) Break();
  }

  void Break() {
    // linesOnPage_ includes the line being written. With 2 lines to a page, the first break raises
    // it to 2 and only ends the line; the second raises it to 3 and ends the page. With 0 or 1,
    // each break ends a page.
    const bool pageIsFull = ++linesOnPage_ > linesPerPage_;
    output_ += pageIsFull ? kPageBreak : kLineBreak;
    if (pageIsFull) {
      linesOnPage_ = 1;
      ++pages_;
    }
    line_ = LineMeasure(record_);
    // The position counts from the start of the whole output, so a blank from before the break
    // must not be used again.
    lastSpace_ = std::string::npos;
  }

  TextPainter& painter_;
  FontId font_;
  const BitmapFontDefinition& record_;
  int maxWidth_;
  int linesPerPage_;
  LineMeasure line_;
  std::string output_;
  std::size_t lastSpace_ = std::string::npos;
  int linesOnPage_ = 1;
  int pages_ = 1;
};

}  // namespace

// Null means that the error is already recorded in status_, so callers only have to return.
const BitmapFontDefinition* TextPainter::RequireFont(FontId font) {
  const BitmapFontDefinition* const record = surfaces_.GetGraphicsConfig().FindBitmapFont(font);
  if (record == nullptr) status_.Fail(DisplayError::kBadFontNumber);
  return record;
}

bool TextPainter::DrawTextAligned(FontId font, SurfaceId surface, Point at, std::string_view text,
                                  TextAlignment alignment, TextCurve curve) {
  // Numbers below 1 draw nothing and count as success. Testing them before RequireFont keeps them
  // from being recorded as a bad font.
  if (ToIndex(font) < 1) return true;
  const BitmapFontDefinition* const record = RequireFont(font);
  if (record == nullptr) return false;

  // TrueType text is drawn without the curve.
  if (const auto index = TrueTypeIndex(font)) {
    const int width = TheFonts().MeasureFontTextWidth(*index, text);
    return TheFonts().DrawFontText(*index, text, surface, AlignedStart(at, width, alignment));
  }
  // Only a single line can be aligned.
  if (alignment != TextAlignment::kLeft && FirstPage(text).HasBreaks()) {
    return DrawBitmapText(*record, surface, at, text, TextCurve::kStraight);
  }
  const Point start = AlignedStart(at, LineMeasure(*record, text).Width(), alignment);
  return DrawBitmapText(*record, surface, start, text, curve);
}

// Draws the first page only. `at` is the top left corner of the text, already aligned by the
// caller.
bool TextPainter::DrawBitmapText(const BitmapFontDefinition& font, SurfaceId surface, Point at,
                                 std::string_view text, TextCurve curve) {
  const FirstPage page(text);
  const int lineHeight = BitmapLineHeight(font, text);
  std::int64_t baseline = std::int64_t{at.y} + font.baseline;
  int drawn = 0;
  for (const std::string_view line : page.lines) {
    LineMeasure measure(font);
    for (const char letter : line) {
      const BitmapGlyph& glyph = font.Glyph(letter);
      // The count runs on over blanks and from line to line, so a curve spans the whole text
      // instead of starting again on each line.
      const int bend = CurveOffset(curve, drawn++, static_cast<int>(text.size()));
      // Pen() is read before Add() counts this letter, so it is where the letter starts. With the
      // baseline at 32, an ascent of 9 and no bend, the glyph's top lies at 23.
      const Point corner{ToCoordinate(std::int64_t{at.x} + measure.Pen() - glyph.overhang),
                         ToCoordinate(baseline + bend - glyph.ascent)};
      // A blank only moves the pen. The first glyph that cannot be drawn ends the work, and the
      // letters before it stay on the surface.
      if (letter != ' ' &&
          !painter_.BlitSurfaceKeyed(font.surface, glyph.source, surface, corner)) {
        return status_.Fail(DisplayError::kBadImage);
      }
      measure.Add(letter);
    }
    baseline += lineHeight;
  }
  return true;
}

bool TextPainter::DrawTextLeft(FontId font, Point at, std::string_view text) {
  return DrawTextLeftOnSurface(font, kScreen, at, text);
}

bool TextPainter::DrawTextCentred(FontId font, Point at, std::string_view text) {
  return DrawTextCentredOnSurface(font, kScreen, at, text);
}

bool TextPainter::DrawTextRight(FontId font, Point at, std::string_view text) {
  return DrawTextRightOnSurface(font, kScreen, at, text);
}

bool TextPainter::DrawTextLeftOnSurface(FontId font, SurfaceId surface, Point at,
                                        std::string_view text) {
  return DrawTextAligned(font, surface, at, text, TextAlignment::kLeft);
}

bool TextPainter::DrawTextCentredOnSurface(FontId font, SurfaceId surface, Point at,
                                           std::string_view text) {
  return DrawTextAligned(font, surface, at, text, TextAlignment::kCentre);
}

bool TextPainter::DrawTextRightOnSurface(FontId font, SurfaceId surface, Point at,
                                         std::string_view text) {
  return DrawTextAligned(font, surface, at, text, TextAlignment::kRight);
}

// Where a TrueType font measures nothing, its bitmap record answers instead.
int TextPainter::MeasureTextWidth(FontId font, std::string_view text) {
  const BitmapFontDefinition* const record = RequireFont(font);
  if (record == nullptr) return kNoSuchFont;
  const auto index = TrueTypeIndex(font);
  const int width = index ? TheFonts().MeasureFontTextWidth(*index, text) : 0;
  return width != 0 ? width : BitmapTextWidth(*record, text);
}

// For a TrueType font the text plays no part: the answer is the height of the font. Only the
// bitmap record looks at the text.
int TextPainter::MeasureTextHeight(FontId font, std::string_view text) {
  const BitmapFontDefinition* const record = RequireFont(font);
  if (record == nullptr) return kNoSuchFont;
  const int height = TrueTypeHeight(font);
  return height != 0 ? height : BitmapTextHeight(*record, text);
}

int TextPainter::MeasureTextLineHeight(FontId font, std::string_view text) {
  const BitmapFontDefinition* const record = RequireFont(font);
  if (record == nullptr) return kNoSuchFont;
  const int height = TrueTypeHeight(font);
  return height != 0 ? height : BitmapLineHeight(*record, text);
}

WrappedText TextPainter::WrapTextToPages(FontId font, std::string_view text, int maxWidth,
                                         std::optional<int> maxHeight) {
  const BitmapFontDefinition* const record = RequireFont(font);
  if (record == nullptr) return {};
  const int lineHeight = MeasureTextHeight(font, text);
  // A height of 100 with lines of 16 gives 6 lines to a page, and 4 pixels stay unused. A line
  // height of 0 is never divided by; it means no page limit, like a missing maxHeight.
  const int linesPerPage =
      maxHeight && lineHeight > 0 ? *maxHeight / lineHeight : std::numeric_limits<int>::max();
  return PageWrapper(*this, font, *record, maxWidth, linesPerPage).Wrap(text);
}

// Drops everything up to and including a page break, `page` times. A page past the end gives an
// empty text, and so does a negative number, since the loop then runs until no break is left.
std::string TextPainter::GetTextPage(int page, std::string_view wrappedText) {
  for (; page != 0; --page) {
    const std::size_t end = wrappedText.find(kPageBreak);
    if (end == std::string_view::npos) return {};
    wrappedText.remove_prefix(end + kPageBreak.size());
  }
  // The last page has no break after it; the search then gives npos, and substr takes all that
  // remains.
  return std::string(wrappedText.substr(0, wrappedText.find(kPageBreak)));
}

}  // namespace kv
