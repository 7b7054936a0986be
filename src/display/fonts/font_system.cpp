/*
 * Loads the fonts listed in an ini file, then draws and measures text with them. A font record
 * points to a glyph cache, which renders through a face, and fonts with the same file and size
 * share both. Glyphs are rendered on first use, so measuring fills the caches as drawing does, and
 * both hold the lock meanwhile. Spacing and fade level belong to the whole system, not to one
 * font.
 */
#include "display/fonts/font_system.h"

#include <algorithm>
#include <utility>

#include "core/files/folders.h"
#include "core/files/ini_file.h"
#include "core/text/language.h"
#include "display/display_system.h"
#include "platform/files.h"

namespace kv {
namespace {

// Beyond these a file is damaged, and would only cost time and memory.
constexpr int kMaxFonts = 1000;
constexpr int kMaxPixelSize = 1000;

// Text that starts farther out cannot reach any surface, and its pen might overflow.
constexpr Rect kReachablePositions{-(1 << 24), -(1 << 24), 1 << 25, 1 << 25};

// An unknown or empty style gives no offsets, so the glyph is drawn once, without a shadow or
// outline.
std::vector<Point> KeyOffsets(std::string_view style) {
  if (style == "DropShadow") return {{1, 1}};
  if (style == "KeyLine") return {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  if (style == "DropShadowCenter") return {{0, 1}};
  if (style == "DropShadowLeft") return {{-1, 1}};
  return {};
}

// Unlike the display's other blends, this one keeps all six green bits of a 565 pixel.
template <class Codec>
Pixel BlendInk(Pixel ink, Pixel under, int weight) {
  constexpr std::array<int, 3> kChannels =
      Codec::kIs555 ? std::array{0x7C00, 0x03E0, 0x001F} : std::array{0xF800, 0x07E0, 0x001F};
  // Each channel is blended in place, and the mask drops the fraction that spills into the bits
  // below. Full 565 green over none at weight 8 gives 2016 * 8 / 16 = 1008, masked to 992, which
  // is 31 of 63 steps.
  int blended = Codec::Pack(kBlack);
  for (const int mask : kChannels) {
    blended |=
        ((ink & mask) * weight + (under & mask) * (kFullWeight - weight)) / kFullWeight & mask;
  }
  return static_cast<Pixel>(blended);
}

struct GlyphTarget {
  const Painter& painter;
  PixelView pixels;
  int fadeLevel = 0;
};

// Coverage counts in sixteen levels, weighted a little heavy so that thin strokes stay legible.
// A glyph keeps to the screen and the clip rectangle like any drawing, and to its own surface.
template <class Codec>
void BlitGlyph(const GlyphTarget& target, const Glyph& glyph, Point corner, Rgb colour) {
  const Pixel ink = Codec::Pack(colour);
  // The draw area knows only the screen and the clip rectangle, so the result is cut again to the
  // surface's own size.
  const BlitArea blit = ClipBlitToBounds(
      target.pixels.Bounds(), target.painter.ClipToDrawArea({Rect::At(corner, glyph.size), {}}));
  const BasicPixelView<const std::uint8_t> coverage(glyph.coverage.data(), glyph.size,
                                                    glyph.size.width);
  ForEachPixelPair(coverage.Part(blit.SourceRect()), target.pixels.Part(blit.target),
                   [&](std::uint8_t covered, Pixel& pixel) {
                     // Coverage 200 is level 12; a fade of 5 leaves 7, drawn at weight 9. Coverage
                     // below 16 draws nothing, and a fade of 15 hides even full coverage.
                     const int level = (covered >> 4) - target.fadeLevel;
                     if (level <= 0) return;
                     pixel = BlendInk<Codec>(ink, pixel, std::min(level + 2, kFullWeight));
                   });
}

}  // namespace

const Glyph* GlyphCache::FindCachedGlyph(char letter) {
  const auto code = static_cast<unsigned char>(letter);
  // A failed render is marked as done too, so it is not tried again for each use of the letter.
  // The code is unsigned because a negative char would index before the array.
  if (!rendered_[code]) glyphs_[code] = face_.Render(letter, pixelSize_);
  rendered_[code] = true;
  return glyphs_[code] ? &*glyphs_[code] : nullptr;
}

bool FontSystem::InitFontSystem(std::string_view iniPath) {
  ShutdownFontSystem();
  IniFile ini;
  if (!ini.OpenIniFile(iniPath)) return false;

  const int count = ini.GetIniValueInt("FONTSYSTEM", "NumFonts");
  if (count < 0 || count > kMaxFonts) return false;
  // Sections count from 1, so FONT.1 becomes index 0. One bad font ends the loading, and those
  // read before it stay.
  for (int number = 1; number <= count; ++number) {
    std::optional<FontRecord> font = ReadFont(ini, Format("FONT.%d", number));
    if (!font) return false;
    fonts_.push_back(std::move(*font));
  }
  return true;
}

std::optional<FontRecord> FontSystem::ReadFont(const IniFile& ini, std::string_view section) {
  const auto pixels = [&](std::string_view key) {
    return std::clamp(ini.GetIniValueInt(section, key), -kMaxPixelSize, kMaxPixelSize);
  };
  const auto colour = [&](const std::string& prefix) {
    const auto channel = [&](const char* name) {
      // Only the low byte is kept, so 256 becomes 0.
      return static_cast<std::uint8_t>(ini.GetIniValueInt(section, prefix + name));
    };
    return Rgb{channel("Red"), channel("Green"), channel("Blue")};
  };

  FontFace* const face = OpenFace(ini.GetIniValue(section, "File"));
  if (face == nullptr) return std::nullopt;
  const int size = std::max(pixels("PointSize"), 1);
  // Map nodes do not move when others are added, so the record can keep this pointer until
  // shutdown. The key leaves out colours and style, which do not change the rendered glyphs.
  GlyphCache& glyphs = caches_.try_emplace({face, size}, *face, size).first->second;
  return FontRecord{&glyphs, pixels("Baseline"), colour("Color"), colour("Key"),
                    KeyOffsets(ini.GetIniValue(section, "Style"))};
}

FontFace* FontSystem::OpenFace(std::string_view fileName) {
  std::string path = JoinPath("Fonts", fileName);
  if (!FileExists(path)) path = LanguageFile(fileName);
  std::unique_ptr<FontFace>& face = faces_[path];
  // An unreadable file is opened as empty bytes and gives no face. The null entry stays in the
  // map, but the next request for the path tries again.
  if (!face) face = FontFace::Open(ReadWholeFile(path).value_or(Bytes()));
  return face.get();
}

void FontSystem::ShutdownFontSystem() {
  // Records point to caches and caches refer to faces, so the users go first.
  fonts_.clear();
  caches_.clear();
  faces_.clear();
}

bool FontSystem::DrawFontText(int index, std::string_view text, SurfaceId surface, Point at) {
  if (!HasFont(index)) return false;
  DisplaySystem& display = TheDisplay();
  const auto inUse = display.UseSurface(surface);
  // Only a bad index counts as a failure; a surface that cannot be drawn on, or a start out of
  // reach, is a success that draws nothing.
  if (!inUse || !inUse->IsWritable() || !kReachablePositions.Contains(at)) return true;

  const GlyphTarget target{display, inUse->pixels, fadeLevel_};
  // Finding a glyph may render it and change the cache, and fonts of different sizes can share one
  // FreeType face, which must not be used by two threads at once.
  const std::scoped_lock lock(mutex_);
  const FontRecord& font = fonts_[index];
  WithPixelFormat(display.GetPixelFormat(), [&]<class Codec>(Codec) {
    Point pen{at.x, at.y + font.baseline};
    for (const char letter : text) {
      const Glyph* const glyph = font.glyphs->FindCachedGlyph(letter);
      if (glyph == nullptr) continue;
      // The bearing counts upwards and the screen downwards. With y 100, baseline 20 and a bearing
      // of 15, the glyph's top row is 105.
      const Point corner{pen.x + glyph->bearing.x, pen.y - glyph->bearing.y};
      // The shadow or outline goes first, so that the letter's own ink covers it.
      for (const Point offset : font.keyOffsets) {
        BlitGlyph<Codec>(target, *glyph, corner + offset, font.keyColour);
      }
      BlitGlyph<Codec>(target, *glyph, corner, font.colour);
      pen.x += glyph->advance + spacing_;
    }
  });
  return true;
}

// The spacing after the last letter is included: advances of 10 and 8 with spacing 1 give 20.
int FontSystem::MeasureFontTextWidth(int index, std::string_view text) {
  if (!HasFont(index)) return 0;
  const std::scoped_lock lock(mutex_);
  int width = 0;
  for (const char letter : text) {
    const Glyph* const glyph = fonts_[index].glyphs->FindCachedGlyph(letter);
    width += (glyph != nullptr ? glyph->advance : 0) + spacing_;
  }
  return width;
}

int FontSystem::MeasureFontHeight(int index) {
  if (!HasFont(index)) return 0;
  const std::scoped_lock lock(mutex_);
  // This is the height of the rendered ink, so it leaves out the baseline offset and any shadow.
  const Glyph* const capital = fonts_[index].glyphs->FindCachedGlyph('A');
  return capital != nullptr ? capital->size.height : 0;
}

// A negative value draws the letters closer together. The old value is returned so that the caller
// can put it back.
int FontSystem::SetFontSpacing(int extraPixels) { return std::exchange(spacing_, extraPixels); }

}  // namespace kv
