#include "sprites/graphics/brush.h"

#include <array>
#include <optional>

#include "sprites/graphics/pixel_blends.h"

namespace kv {
namespace {

using Stroke = Brush::Stroke;
using enum EffectMode;

// Strong, half and faint.
constexpr std::array kTranslucentWeights{11, 8, 5};

constexpr bool IsBetween(EffectMode mode, EffectMode first, EffectMode last) {
  return mode >= first && mode <= last;
}

constexpr int TranslucentWeight(EffectMode mode, EffectMode strongest) {
  return kTranslucentWeights[ToIndex(mode) - ToIndex(strongest)];
}

// The three plain translucencies go before the dissolves, and the blend mode before the other.
std::optional<int> WholeSpriteWeight(const BrushSettings& settings) {
  const std::array modes{settings.blendMode, settings.shadowMode};
  for (const EffectMode mode : modes) {
    if (IsBetween(mode, kSpriteStrong, kSpriteFaint)) return TranslucentWeight(mode, kSpriteStrong);
  }
  for (const EffectMode mode : modes) {
    if (IsBetween(mode, kFirstDissolve, kLastDissolve)) {
      return kFullWeight - (ToIndex(mode) - ToIndex(kGlow));
    }
  }
  return std::nullopt;
}

// Both ranges count their levels from 1, and one follows the other.
constexpr int LevelOf(int code) {
  return (code - sprite_code::kFirstShadowModeLevel) % kEffectLevels + 1;
}

// The loop around a rule that gives a pixel's new colour.
template <auto Rule>
void PaintRun(const BrushSettings& settings, int weight, ByteSpan codes, std::span<Pixel> target) {
  auto pixel = target.begin();
  for (const int code : codes) {
    *pixel = Rule(settings, weight, code, *pixel);
    ++pixel;
  }
}

void SkipRun(const BrushSettings&, int, ByteSpan, std::span<Pixel>) {}

Pixel Opaque(const BrushSettings& settings, int, int code, Pixel) { return settings.palette[code]; }

template <class Codec>
class StrokeChooser {
 public:
  static Brush::Strokes Choose(const BrushSettings& settings) {
    const std::optional<int> weight = WholeSpriteWeight(settings);
    const Stroke whole = weight ? Translucent(*weight) : Stroke{PaintRun<Opaque>};
    // A glow yields to translucency in the plain colours, but not in the effect ranges.
    const Stroke levels = settings.blendMode == kGlow ? Stroke{PaintRun<Glow>} : whole;

    Brush::Strokes strokes;
    strokes[RunKind::kColours] = weight ? whole : levels;
    strokes[RunKind::kShadowModeLevels] = ForRange(settings.shadowMode).value_or(levels);
    strokes[RunKind::kBlendModeLevels] = ForRange(settings.blendMode).value_or(levels);
    strokes[RunKind::kShadowRun] = ForShadowRuns(settings);
    return strokes;
  }

 private:
  // A shadow or a tint is mostly one level across many pixels, so the level is found once for each
  // stretch of equal codes, and the loop over that stretch is a tight one.
  template <Pixel (*Operation)(Codec, Pixel, int)>
  static void AtLevel(const BrushSettings&, int, ByteSpan codes, std::span<Pixel> target) {
    for (std::size_t first = 0; first < codes.size();) {
      const std::uint8_t code = codes[first];
      std::size_t end = first + 1;
      while (end < codes.size() && codes[end] == code) ++end;
      const int level = LevelOf(code);
      for (std::size_t x = first; x < end; ++x) target[x] = Operation({}, target[x], level);
      first = end;
    }
  }
  static Pixel Mix(const BrushSettings& settings, int weight, int code, Pixel under) {
    return BlendPixel(Codec{}, settings.palette[code], under, weight);
  }
  static Pixel Fade(const BrushSettings& settings, int, int code, Pixel under) {
    return FadePixel(Codec{}, settings.palette[code], under, code + settings.fadeOffset);
  }
  static Pixel Glow(const BrushSettings& settings, int, int code, Pixel under) {
    return GlowPixel(Codec{}, settings.palette[code], under, settings.glow);
  }
  static Pixel Halve(const BrushSettings&, int, int, Pixel under) { return Codec::Halve(under); }

  static Stroke Translucent(int weight) { return {PaintRun<Mix>, weight}; }

  // Nothing for a mode that does not single out its range.
  static std::optional<Stroke> ForRange(EffectMode mode) {
    constexpr std::array<Brush::Loop, 7> kLevelLoops{
        AtLevel<DarkenPixel<Codec>>,    AtLevel<LightenPixel<Codec>>,
        AtLevel<TintPixelRed<Codec>>,   AtLevel<TintPixelGreen<Codec>>,
        AtLevel<TintPixelBlue<Codec>>,  AtLevel<TintPixelPurple<Codec>>,
        AtLevel<TintPixelYellow<Codec>>};
    if (IsBetween(mode, kShadow, kYellowTint)) {
      return Stroke{kLevelLoops[ToIndex(mode) - ToIndex(kShadow)]};
    }
    if (IsBetween(mode, kRangeStrong, kRangeFaint)) {
      return Translucent(TranslucentWeight(mode, kRangeStrong));
    }
    if (mode == kHidden) return Stroke{SkipRun};
    if (mode == kFade) return Stroke{PaintRun<Fade>};
    return std::nullopt;
  }

  static Stroke ForShadowRuns(const BrushSettings& settings) {
    if (settings.blendMode == kShadow) return {PaintRun<Halve>};
    if (settings.blendMode == kNone && settings.shadowMode == kNone) return {PaintRun<Opaque>};
    return {SkipRun};
  }
};

}  // namespace

Brush::Brush(PixelFormat format, const BrushSettings& settings)
    : settings_(settings), strokes_(WithPixelFormat(format, [&settings](auto codec) {
        return StrokeChooser<decltype(codec)>::Choose(settings);
      })) {}

}  // namespace kv
