#include "sprites/graphics/brush.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

// Eight or four pixels in 16-bit lanes, with their codes.
using EightPixels = std::uint16_t __attribute__((vector_size(16)));
using EightCodes = std::uint8_t __attribute__((vector_size(8)));
using FourPixels = std::uint16_t __attribute__((vector_size(8)));
using FourCodes = std::uint8_t __attribute__((vector_size(4)));

// The ground shadows of a crowded battle are the busiest loop of its frame, and at their soft
// edges the level changes nearly from pixel to pixel. So pixels are darkened side by side, each by
// its own level, channel by channel in 16-bit lanes. DarkenPixel rounds the deep levels down and
// the light ones up; rounding up is rounding down once 15 sixteenths are added. Left to itself,
// the compiler calls this for every group rather than inlining it.
template <class Codec, class Lanes, class CodeLanes>
[[gnu::always_inline]] inline Lanes DarkenSideBySide(const std::uint8_t* codes, Lanes pixel) {
  constexpr int kRedShift = Codec::kIs555 ? 10 : 11;
  constexpr std::uint16_t kGreenMask = Codec::kIs555 ? 31 : 63;
  constexpr std::uint16_t kRoundUp = kFullWeight - 1;
  constexpr std::uint16_t kFirstCode = sprite_code::kFirstShadowModeLevel;
  constexpr std::uint16_t kLevelBits = kEffectLevels - 1;
  constexpr std::uint16_t kDeepSteps = blend::kLastDeepLevel;
  // The spare top bit of a 555 pixel survives a light shadow, as it does in DarkenPixel.
  constexpr std::uint16_t kSpareBit = Codec::kIs555 ? 0x8000 : 0;
  static_assert(std::ranges::equal(blend::kSixteenthsLeft,
                                   std::array{2, 4, 6, 8, 10, 12, 14, kFullWeight - 1}));

  CodeLanes code;
  std::memcpy(&code, codes, sizeof code);
  // Level 1 to 8 as 0 to 7. Levels leave twice their number in sixteenths, but the faintest 15.
  const Lanes step = (__builtin_convertvector(code, Lanes) - kFirstCode) & kLevelBits;
  const Lanes left = step * 2 + 2 + reinterpret_cast<Lanes>(step == kLevelBits);
  const Lanes light = reinterpret_cast<Lanes>(step >= kDeepSteps);
  const Lanes bias = light & kRoundUp;
  const Lanes red = ((pixel >> kRedShift & 31) * left + bias) >> 4;
  const Lanes green = ((pixel >> 5 & kGreenMask) * left + bias) >> 4;
  const Lanes blue = ((pixel & 31) * left + bias) >> 4;
  return red << kRedShift | green << 5 | blue | (pixel & light & kSpareBit);
}

// The same for one pixel, with its three channels spread over a 32-bit word.
template <class Codec>
Pixel DarkenAlone(std::uint8_t code, Pixel pixel) {
  constexpr int kRedShift = Codec::kIs555 ? 10 : 11;
  constexpr std::uint32_t kRoundUpSpread =
      blend::Spread(Codec{}, static_cast<Pixel>(1 << kRedShift | 1 << 5 | 1)) * (kFullWeight - 1);
  constexpr int kLevelBits = kEffectLevels - 1;
  constexpr Pixel kSpareBit = Codec::kIs555 ? 0x8000 : 0;
  const int step = (code - sprite_code::kFirstShadowModeLevel) & kLevelBits;
  const std::uint32_t left = step * 2 + 2 - (step == kLevelBits ? 1 : 0);
  const bool light = step >= blend::kLastDeepLevel;
  const std::uint32_t spread = blend::Spread(Codec{}, pixel) * left + (light ? kRoundUpSpread : 0);
  return static_cast<Pixel>(blend::GatherSixteenths(Codec{}, spread) |
                            (light ? pixel & kSpareBit : 0));
}

// Runs through a run in groups of lanes. The last group ends with the run and may overlap the one
// before; it is worked out from the pixels as they were before the others changed them, so no
// pixel is changed twice.
template <class Lanes, class Change>
void InGroups(std::span<Pixel> target, Change change) {
  constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(Pixel);
  const std::size_t last = target.size() - kLanes;
  Lanes tail;
  std::memcpy(&tail, &target[last], sizeof tail);
  for (std::size_t x = 0; x < last; x += kLanes) {
    Lanes pixels;
    std::memcpy(&pixels, &target[x], sizeof pixels);
    pixels = change(x, pixels);
    std::memcpy(&target[x], &pixels, sizeof pixels);
  }
  tail = change(last, tail);
  std::memcpy(&target[last], &tail, sizeof tail);
}

// Eight at a time, or four, and fewer one by one.
template <class Codec>
void DarkenLevels(const BrushSettings&, int, ByteSpan codes, std::span<Pixel> target) {
  if (target.size() >= 8) {
    InGroups<EightPixels>(target, [&](std::size_t x, EightPixels pixels) {
      return DarkenSideBySide<Codec, EightPixels, EightCodes>(&codes[x], pixels);
    });
  } else if (target.size() >= 4) {
    InGroups<FourPixels>(target, [&](std::size_t x, FourPixels pixels) {
      return DarkenSideBySide<Codec, FourPixels, FourCodes>(&codes[x], pixels);
    });
  } else {
    for (std::size_t x = 0; x < target.size(); ++x) {
      target[x] = DarkenAlone<Codec>(codes[x], target[x]);
    }
  }
}

// The ground under a unit's own shadow keeps half of each channel: eight pixels side by side, or
// four within one 64-bit word, and fewer one by one.
template <class Codec>
void HalveRun(const BrushSettings&, int, ByteSpan, std::span<Pixel> target) {
  constexpr std::uint64_t kFourMasks = 0x0001000100010001u * Codec::kHalvingMask;
  if (target.size() >= 8) {
    InGroups<EightPixels>(target, [](std::size_t, EightPixels pixels) {
      return (pixels & Codec::kHalvingMask) >> 1;
    });
  } else if (target.size() >= 4) {
    InGroups<std::uint64_t>(
        target, [](std::size_t, std::uint64_t four) { return (four & kFourMasks) >> 1; });
  } else {
    for (Pixel& pixel : target) pixel = Codec::Halve(pixel);
  }
}

void PaintOpaque(const BrushSettings& settings, int, ByteSpan codes, std::span<Pixel> target) {
  PaintColours(settings.palette, codes, target);
}

template <class Codec>
class StrokeChooser {
 public:
  static Brush::Strokes Choose(const BrushSettings& settings) {
    const std::optional<int> weight = WholeSpriteWeight(settings);
    const Stroke whole = weight ? Translucent(*weight) : Stroke{PaintOpaque};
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
  // A light or a tint is mostly one level across many pixels, so the level is found once for each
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

  static Stroke Translucent(int weight) { return {PaintRun<Mix>, weight}; }

  // Nothing for a mode that does not single out its range.
  static std::optional<Stroke> ForRange(EffectMode mode) {
    constexpr std::array<Brush::Loop, 7> kLevelLoops{DarkenLevels<Codec>,
                                                     AtLevel<LightenPixel<Codec>>,
                                                     AtLevel<TintPixelRed<Codec>>,
                                                     AtLevel<TintPixelGreen<Codec>>,
                                                     AtLevel<TintPixelBlue<Codec>>,
                                                     AtLevel<TintPixelPurple<Codec>>,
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
    if (settings.blendMode == kShadow) return {HalveRun<Codec>};
    if (settings.blendMode == kNone && settings.shadowMode == kNone) return {PaintOpaque};
    return {SkipRun};
  }
};

}  // namespace

Brush::Brush(PixelFormat format, const BrushSettings& settings)
    : settings_(settings),
      strokes_(WithPixelFormat(
          format,
          [&settings](auto codec) { return StrokeChooser<decltype(codec)>::Choose(settings); })),
      plainColours_(strokes_[RunKind::kColours].loop == PaintOpaque) {}

}  // namespace kv
