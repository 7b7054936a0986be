// What the pieces of the weather share: the light shown, the dice they draw with, and the sizes
// of rain.
#pragma once

#include "battleview/overlays/weather_state.h"

namespace kv {

constexpr int kHoursPerDay = 24;

constexpr int kMaxDrops = 600;
constexpr int kLightRainDrops = 80;
constexpr int kMediumRainDrops = 150;
constexpr int kHeavyRainDrops = 512;

// The flip step must not show a frame drawn half in one light and half in another.
void ShowLightingPalette(LightingPalette palette);
void RedrawMapView();

// Drops and lightning are drawn frame by frame, so they roll the pictures' dice.
int RollWeatherDice(int sides);

}  // namespace kv
