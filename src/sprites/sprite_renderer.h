// Draws one cell of a graphic of the sprite bank, in a side's colour and with its blends:
//
//   DrawSprite({.sprite = sprite, .row = facing, .position = at, .clip = clip, .ramp = colour});
#pragma once

#include <optional>

#include "core/content_ids.h"
#include "core/geometry.h"
#include "sprites/graphics/effect_mode.h"
#include "sprites/graphics/palettes.h"
#include "sprites/graphics/sprite_index.h"
#include "sprites/sprite_action.h"

namespace kv {

inline constexpr int kNoColourRamp = -1;

struct SpriteDraw {
  SpriteIndex sprite = kNoSprite;
  SpriteAction action = SpriteAction::kStand;
  int row = 0;
  int frame = 0;
  Point position;            // Of the hotspot.
  std::optional<Rect> clip;  // None: the map view, or the screen while the menus have the bank.
  int ramp = kNoColourRamp;  // A side's colour.

  // None: the action's own, unless the options have switched it off.
  std::optional<EffectMode> blendMode;
  std::optional<EffectMode> shadowMode;

  std::optional<LightingPalette> palette;  // None: the bank's present light.
  int fadeOffset = 0;                      // For EffectMode::kFade.
  SpriteGlow glow;
  SurfaceId surface{};  // The screen, unless a drawing callback was given another.
};

// Whatever is missing or out of range is left undrawn. The surface must not be locked.
void DrawSprite(const SpriteDraw& draw);

}  // namespace kv
