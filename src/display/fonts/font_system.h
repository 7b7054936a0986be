// The TrueType fonts of "Font.ini". Indexes here count from 0; the display's font numbers from 1.
#pragma once

#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/component.h"
#include "core/content_ids.h"
#include "display/fonts/font_face.h"
#include "display/rgb.h"

namespace kv {

class IniFile;

// The glyphs of one face at one size, each rendered when it is first needed.
class GlyphCache {
 public:
  GlyphCache(FontFace& face, int pixelSize) : face_(face), pixelSize_(pixelSize) {}

  // Null for a letter that cannot be rendered.
  const Glyph* FindCachedGlyph(char letter);

 private:
  FontFace& face_;
  int pixelSize_;
  std::bitset<256> rendered_;
  std::array<std::optional<Glyph>, 256> glyphs_;
};

struct FontRecord {
  GlyphCache* glyphs = nullptr;
  int baseline = 0;  // From the y given to drawing.
  Rgb colour;
  Rgb keyColour;                  // Of the shadow or the outline,
  std::vector<Point> keyOffsets;  // which is the glyph drawn again at these offsets.
};

class FontSystem {
 public:
  [[nodiscard]] bool InitFontSystem(std::string_view iniPath);
  void ShutdownFontSystem();

  bool HasFont(int index) const { return index >= 0 && index < std::ssize(fonts_); }

  // Every byte is a character: TrueType text knows no line breaks. False for a bad index.
  bool DrawFontText(int index, std::string_view text, SurfaceId surface, Point at);
  // Both give 0 for a bad index. The height is that of a capital letter.
  int MeasureFontTextWidth(int index, std::string_view text);
  int MeasureFontHeight(int index);

  // Whoever changes either of these sets it back straight after drawing.
  int SetFontSpacing(int extraPixels);  // Returns the previous spacing.
  void SelectFontBlitter(int fadeLevel) { fadeLevel_ = fadeLevel; }  // From 0 to 15, unseen.

 private:
  std::optional<FontRecord> ReadFont(const IniFile& ini, std::string_view section);
  FontFace* OpenFace(std::string_view fileName);

  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<FontFace>> faces_;
  std::map<std::pair<const FontFace*, int>, GlyphCache> caches_;
  std::vector<FontRecord> fonts_;
  int spacing_ = 0;
  int fadeLevel_ = 0;
};

inline FontSystem& TheFonts() { return Component<FontSystem>::Get(); }

}  // namespace kv
