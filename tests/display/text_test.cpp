/*
 * Tests text from measuring and wrapping to the pixels drawn. The fixture sets up block fonts and
 * then a TrueType font from a configuration file; a test draws on the canvas, and TakeInk()
 * returns the box around the ink and clears the canvas for the next drawing. The parameter runs
 * the Text tests in both pixel formats.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "core/text/language.h"
#include "display/fonts/bitmap_text.h"
#include "display/fonts/font_system.h"
#include "display/fonts/word_wrap.h"
#include "platform/files.h"
#include "support/test_display.h"

namespace kv {
namespace {

constexpr SurfaceId kGlyphSheet{1};
constexpr SurfaceId kCanvas{2};
constexpr FontId kTrueType{1};
constexpr FontId kBlocks{2};

// Every glyph is a white block of 4 x 6 on the baseline, with one pixel after it.
TestDisplaySetup BlockFonts(PixelFormat format = PixelFormat::k565) {
  BitmapFontDefinition font{.surface = kGlyphSheet, .baseline = 6, .spaceWidth = 4, .spacing = 1};
  // A line of n characters is 5n - 1 pixels wide, because the spacing after the last one is not
  // counted; a space is as wide as a letter.
  font.glyphs.fill({.source = {0, 0, 4, 6}, .ascent = 6, .advance = 4});
  return {.surfaces = {{kGlyphSheet, {4, 6}}, {kCanvas, {120, 60}}},
          .bitmapFonts = {font, font},
          .format = format};
}

class Text : public testing::TestWithParam<PixelFormat> {
 protected:
  Text() {
    display.FillRectRgb(kGlyphSheet, {0, 0, 4, 6}, {255, 255, 255});
    ChooseLanguage("");
    bench.home.Write(
        "English\\Book.ttf",
        ReadWholeFile("/usr/share/fonts/truetype/gentium-basic/GenBkBasB.ttf").value());
    bench.home.Write(
        "Font.ini",
        "[FontSystem]\nNumFonts=1\n[Font.1]\nFile=Book.ttf\nPointSize=90\nBaseline=55\n"
        "ColorRed=255\nKeyBlue=255\nStyle=KeyLine\n");
    EXPECT_TRUE(Component<FontSystem>::Create().InitFontSystem("Font.ini"));
  }
  // This body runs before the members are destroyed, so the font system goes while the bench still
  // stands.
  ~Text() override { Component<FontSystem>::Destroy(); }

  // The box around all that is not black; the surface is then cleared.
  Rect TakeInk(SurfaceId surface = kCanvas) {
    Rect ink;
    const PixelView pixels = display.UseSurface(surface)->pixels;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 120; ++x) {
        // The mask drops the top bit, which carries no colour in 5-5-5.
        if ((std::exchange(pixels[{x, y}], 0) & 0x7FFF) != 0) ink = ink.Union({x, y, 1, 1});
      }
    }
    return ink;
  }

  DisplayBench bench{BlockFonts(GetParam())};
  DisplaySystem& display = TheDisplay();
};

INSTANTIATE_TEST_SUITE_P(, Text, testing::Values(PixelFormat::k565, PixelFormat::k555));

TEST_P(Text, BitmapTextIsAlignedBrokenAndCurved) {
  using enum TextAlignment;
  const auto draw = [&](std::string_view text, TextAlignment alignment, TextCurve curve = {}) {
    EXPECT_TRUE(display.DrawTextAligned(kBlocks, kCanvas, {50, 20}, text, alignment, curve));
    return TakeInk();
  };
  EXPECT_EQ(draw("a b", kRight), (Rect{36, 20, 14, 6}));
  // The literal \n and the CR LF both end a line, and \p ends the page: three lines of 6 pixels,
  // of which ab is the widest with 9.
  EXPECT_EQ(draw("ab\\nc\r\nd\\pnever", kCentre), (Rect{50, 20, 9, 18}));
  EXPECT_EQ(draw("abc", kLeft, TextCurve::kArchUp), (Rect{50, 16, 14, 10}));
  EXPECT_EQ(display.MeasureTextWidth(kBlocks, "a\nbbb"), 14);
  EXPECT_EQ(display.MeasureTextHeight(kBlocks, "a\nbbb"), 12);
  EXPECT_EQ(display.MeasureTextWidth(FontId{3}, "a"), -1);
  EXPECT_EQ(display.GetDisplayLastError(), DisplayError::kBadFontNumber);
}

TEST_P(Text, ALargeTrueTypeGlyphLandsOnTheGivenSurfaceInsideTheClip) {
  display.SetDrawClipRect({20, 10, 30, 30});
  display.DrawTextLeftOnSurface(kTrueType, kCanvas, {0, 0}, "W");
  EXPECT_EQ(TakeInk(), (Rect{20, 10, 30, 30}));
  EXPECT_TRUE(TakeInk(kScreen).IsEmpty());

  display.SetDrawClipRect({});
  for (const FontId font : {kTrueType, kBlocks}) {
    for (const int far : {INT_MIN, -900, 900, INT_MAX}) {
      display.DrawTextCentredOnSurface(font, kCanvas, {far, 0}, "WW");
      display.DrawTextLeftOnSurface(font, kCanvas, {0, far}, "W\nW");
    }
  }
  TheFonts().SelectFontBlitter(15);
  display.DrawTextLeftOnSurface(kTrueType, kCanvas, {0, 0}, "W");
  // The canvas has not been cleared since the far positions were drawn, so this also shows that
  // none of them wrapped round into view.
  EXPECT_TRUE(TakeInk().IsEmpty());

  const int width = display.MeasureTextWidth(kTrueType, "abc");
  TheFonts().SetFontSpacing(2);
  EXPECT_EQ(display.MeasureTextWidth(kTrueType, "abc"), width + 6);
}

TEST_P(Text, WrapsIntoPages) {
  const WrappedText wrapped = display.WrapTextToPages(kBlocks, "aa bbb cccccccc d", 26, 12);
  // 26 pixels hold five characters (24) and 12 hold two lines. With six characters, aa bbb breaks
  // at its space; the eight c's are cut after five.
  EXPECT_EQ(wrapped.text, "aa\\nbbb\\pccccc\\nccc d");
  EXPECT_EQ(wrapped.pageCount, 2);
  EXPECT_EQ(TextPainter::GetTextPage(1, wrapped.text), "ccccc\\nccc d");
  EXPECT_EQ(TextPainter::GetTextPage(2, wrapped.text), "");
}

TEST_P(Text, WrapsAtWords) {
  const WrappedLines lines =
      FormatWrappedText({"a b", "c  d e"}, kBlocks, 14, 8, LinePlacement::kCentred);
  // Three lines in a space of eight leave (8 - 3) / 2 = 2 empty ones above.
  EXPECT_THAT(std::span(lines).first(6), testing::ElementsAre("", "", "a b", "c d", "e", ""));
  EXPECT_EQ(WrapTextToLines(kBlocks, "a " + std::string(99, 'x') + " b", 14),
            "a\\n" + std::string(63, 'x') + "\\nb");
  // The leading blank takes no width and the double one counts once, so a b just fills 14 pixels;
  // end is the index after b.
  EXPECT_EQ(WrapTextToWidth(kBlocks, " a  b c", 14).end, 5u);
}

TEST(TextCurves, EveryArchStartsLevelAndPeaksNoLowerThanTheOneBefore) {
  int lastPeak = 0;
  for (int length = 1; length <= 32; ++length) {
    EXPECT_EQ(CurveOffset(TextCurve::kArchDown, length - 1, length), 0);
    const int peak = CurveOffset(TextCurve::kArchDown, length / 2, length);
    EXPECT_GE(peak, std::exchange(lastPeak, peak)) << length;
  }
  EXPECT_EQ(CurveOffset(TextCurve::kArchDown, 12, 24), 24);
  // The curves end at 32 letters: the middle of 33 is expected not to move.
  EXPECT_EQ(CurveOffset(TextCurve::kArchDown, 16, 33), 0);
}

}  // namespace
}  // namespace kv
