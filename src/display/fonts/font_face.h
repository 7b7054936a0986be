// One TrueType font file. This is the only place that knows FreeType.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/geometry.h"
#include "core/stored_record.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace kv {

struct Glyph {
  Point bearing;  // From the pen on the baseline to the top-left corner; y counts upwards.
  Size size;
  int advance = 0;
  std::vector<std::uint8_t> coverage;  // Row by row from the top, 0 to 255.
};

class FontFace {
 public:
  // Null when the bytes are no font.
  static std::unique_ptr<FontFace> Open(Bytes file);

  FontFace() = default;
  FontFace(const FontFace&) = delete;
  ~FontFace();

  // The letter's byte is its character code; no code page is applied.
  std::optional<Glyph> Render(char letter, int pixelSize);

 private:
  Bytes file_;
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
};

}  // namespace kv
