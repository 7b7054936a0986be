// Turns the modes of one draw into a loop for each kind of run, so that no pixel has to ask.
#pragma once

#include <array>
#include <cstring>
#include <span>

#include "core/enums.h"
#include "core/stored_record.h"
#include "sprites/graphics/effect_mode.h"
#include "sprites/graphics/palettes.h"
#include "sprites/graphics/sprite_image.h"

namespace kv {

struct BrushSettings {
  const Palette& palette;
  EffectMode blendMode = EffectMode::kNone;
  EffectMode shadowMode = EffectMode::kNone;
  int fadeOffset = 0;
  SpriteGlow glow;
};

// Opaque colours straight from the palette, most of what a battle draws. Drawing a pixel twice
// gives it the same colour, so a run ends with a group of four that may overlap the one before,
// rather than with a loop over what is left.
inline void PaintColours(const Palette& palette, ByteSpan codes, std::span<Pixel> target) {
  constexpr std::size_t kGroup = 4;
  const std::size_t count = codes.size();
  if (count < kGroup) {
    for (std::size_t x = 0; x < count; ++x) target[x] = palette[codes[x]];
    return;
  }
  const auto group = [&](std::size_t first) {
    const std::array<Pixel, kGroup> colours{palette[codes[first]], palette[codes[first + 1]],
                                            palette[codes[first + 2]], palette[codes[first + 3]]};
    std::memcpy(&target[first], colours.data(), sizeof colours);
  };
  for (std::size_t x = 0; x + kGroup < count; x += kGroup) group(x);
  group(count - kGroup);
}

class Brush {
 public:
  // The weight is that of a translucent stroke, in sixteenths.
  using Loop = void (*)(const BrushSettings&, int weight, ByteSpan codes, std::span<Pixel> target);

  struct Stroke {
    Loop loop = nullptr;
    int weight = 0;
  };
  using Strokes = EnumArray<RunKind, Stroke, kRunKindCount>;

  Brush(PixelFormat format, const BrushSettings& settings);

  // The target has one pixel for each code.
  void Paint(RunKind kind, ByteSpan codes, std::span<Pixel> target) const {
    // The common stroke is drawn here, without a call through the table.
    if (kind == RunKind::kColours && plainColours_) {
      PaintColours(settings_.palette, codes, target);
      return;
    }
    const Stroke& stroke = strokes_[kind];
    stroke.loop(settings_, stroke.weight, codes, target);
  }

 private:
  BrushSettings settings_;
  Strokes strokes_;
  bool plainColours_ = false;  // The colours are opaque.
};

}  // namespace kv
