// The graphics configuration file (.xcg): every surface, cursor, bitmap font and animation.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "core/content_ids.h"
#include "core/fixed_text.h"
#include "core/geometry.h"
#include "core/stored_record.h"

namespace kv {

enum class AnimationId : std::int32_t {};  // Numbered from 1.

struct XcgHeader {
  static constexpr std::size_t kStoredSize = 84;
  static constexpr std::string_view kMagic = "xcg File 1.00";

  FixedText<28> magic = kMagic;
  int surfaceCount = 0;
  int cursorCount = 0;
  int bitmapFontCount = 0;
  int animationCount = 0;

  constexpr void Fields(auto& io) {
    io(magic, surfaceCount, cursorCount, bitmapFontCount, animationCount, Padding<40>());
  }
};
static_assert(HasStoredSize<XcgHeader>());

// The cache gives up surfaces of lower priority sooner.
enum class SurfacePriority : std::int32_t { kLowest, kLow, kNormal, kHigh, kHighest };

// A wish that the file records. All surfaces live in ordinary memory.
enum class SurfaceMemoryKind : std::uint8_t {
  kAny,
  kPreferSystem,
  kSystemOnly,
  kPreferVideo,
  kVideoOnly,
};

struct SurfaceDefinition {
  static constexpr std::size_t kStoredSize = 132;

  int identifier = 0;
  FixedText<32> name;
  FixedText<40> archiveName;
  FixedText<40> imageFile;  // Empty for a blank surface.
  Size size;                // Loading an image replaces it with the image's own.
  SurfacePriority priority = SurfacePriority::kNormal;
  bool keyed = false;  // Magenta is transparent.
  bool evictable = false;
  std::uint8_t unusedFlag = 0;
  SurfaceMemoryKind memoryKind = SurfaceMemoryKind::kAny;

  constexpr void Fields(auto& io) {
    io(identifier, name, archiveName, imageFile, At<116>(), size, priority, keyed, evictable,
       unusedFlag, memoryKind);
  }
};
static_assert(HasStoredSize<SurfaceDefinition>());

// One picture of a cursor or an animation.
struct TimedFrame {
  Point source;
  int durationMs = 0;

  constexpr void Fields(auto& io) { io(source, durationMs); }
};

inline constexpr int kMaxTimedFrames = 16;

struct CursorDefinition {
  static constexpr std::size_t kStoredSize = 284;

  int identifier = 0;
  FixedText<32> name;
  SurfaceId surface{};
  FixedText<32> surfaceName;
  Size size;
  int frameCount = 0;  // A cursor without frames cannot be selected.
  Point hotSpot;
  std::array<TimedFrame, kMaxTimedFrames> frames{};  // A frame without a duration stays.

  constexpr void Fields(auto& io) {
    io(identifier, name, surface, surfaceName, At<72>(), size, frameCount, hotSpot, frames);
  }
};
static_assert(HasStoredSize<CursorDefinition>());

struct BitmapGlyph {
  int code = 0;
  Rect source;     // In the font's surface.
  int ascent = 0;  // Rows from the glyph's top to the baseline.
  int advance = 0;
  int overhang = 0;  // Drawn this far left of the pen, and taken off the advance.

  constexpr int Descent() const { return source.height - ascent; }
  constexpr void Fields(auto& io) { io(code, source, ascent, advance, overhang); }
};

struct BitmapFontDefinition {
  static constexpr std::size_t kStoredSize = 8276;

  int identifier = 0;
  FixedText<32> name;
  SurfaceId surface{};
  FixedText<32> surfaceName;
  int baseline = 0;  // From the top of a line.
  int spaceWidth = 0;
  int spacing = 0;  // Added after every character.
  std::array<BitmapGlyph, 256> glyphs{};

  constexpr const BitmapGlyph& Glyph(char letter) const {
    return glyphs[static_cast<unsigned char>(letter)];
  }
  constexpr void Fields(auto& io) {
    io(identifier, name, surface, surfaceName, At<72>(), baseline, spaceWidth, spacing, glyphs);
  }
};
static_assert(HasStoredSize<BitmapFontDefinition>());

struct AnimationDefinition {
  static constexpr std::size_t kStoredSize = 280;

  int identifier = 0;
  FixedText<32> name;
  SurfaceId surface{};
  FixedText<32> surfaceName;
  bool keyed = false;
  int frameCount = 0;
  Size frameSize;
  std::array<TimedFrame, kMaxTimedFrames> frames{};

  constexpr void Fields(auto& io) {
    io(identifier, name, surface, surfaceName, keyed, Padding<3>(), At<76>(), frameCount, frameSize,
       frames);
  }
};
static_assert(HasStoredSize<AnimationDefinition>());

// A record's number is its position: number 1 is the first element of its list.
struct XcgGraphicsConfig {
  std::vector<SurfaceDefinition> surfaces;
  std::vector<CursorDefinition> cursors;
  std::vector<BitmapFontDefinition> bitmapFonts;
  std::vector<AnimationDefinition> animations;

  // Null for a number that has no record.
  const CursorDefinition* FindCursor(CursorId cursor) const;
  const BitmapFontDefinition* FindBitmapFont(FontId font) const;
  const AnimationDefinition* FindAnimation(AnimationId animation) const;
};

enum class ConfigSection { kHeader = -1, kSurfaces, kCursors, kBitmapFonts, kAnimations };

// The configuration, or the section in which the file is damaged.
std::variant<XcgGraphicsConfig, ConfigSection> DecodeGraphicsConfig(ByteSpan file);
Bytes EncodeGraphicsConfig(const XcgGraphicsConfig& config);

}  // namespace kv
