// The company's logo as a short video: a ring of light is drawn round a star, flares and fades.
#pragma once

#include <vector>

#include "content/sound/encoding.h"
#include "content/sound/synthesis.h"
#include "display/rgb.h"

namespace kv::content::sound {

struct LogoRecipe {
  double seconds = 4;
  std::vector<Rgb> colours;  // The ground, the ring, the light.
};

VideoRecipe MakeLogoVideo(const LogoRecipe& logo, const Recipe& sound);

}  // namespace kv::content::sound
