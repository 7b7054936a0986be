// Turns the modes of one draw into a loop for each kind of run, so that no pixel has to ask.
#pragma once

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
    const Stroke& stroke = strokes_[kind];
    stroke.loop(settings_, stroke.weight, codes, target);
  }

 private:
  BrushSettings settings_;
  Strokes strokes_;
};

}  // namespace kv
