/*
 * Makes materials as functions from a spot to its Grain, each mixing layers of noise at different
 * scales into colour and relief. Each function keeps its own copy of the colour, so it can outlive
 * the call that made it, and the same spot always gets the same grain as long as the noise does.
 */
#include "content/painting/finishes.h"

#include "content/painting/noise.h"

namespace kv::content {

Finish Stone(vec3 colour) {
  return [=](vec2 at) {
    const float swell = Clouds(at / 26.0f, 5);
    const float grit = Noise(at * 0.9f);
    // Cracks follow the crests of a noise, and only where another one lets them.
    const float crack = glm::smoothstep(0.975f, 1.0f, Crest(Clouds(at / 70.0f + 9.0f, 4))) *
                        glm::smoothstep(0.5f, 0.7f, Noise(at / 55.0f + 3.0f));
    const vec3 stain =
        glm::mix(vec3(0.95f, 1.0f, 1.04f), vec3(1.07f, 1.0f, 0.9f), Noise(at / 47.0f));
    // One swell drives both brightness and height, so hollows are dark as well as low, and a crack
    // lowers both further.
    return Grain{colour * stain * (0.72f + 0.45f * swell + 0.1f * grit - 0.3f * crack),
                 2.6f * (swell - 0.5f) + 0.16f * grit - 0.5f * crack};
  };
}

Finish Parchment(vec3 colour) {
  return [=](vec2 at) {
    const float blotch = glm::smoothstep(0.45f, 0.85f, Clouds(at / 60.0f, 5));
    // The noise is squeezed far less across than down, which draws it out into fibres lying
    // crosswise.
    const float fibre = Noise(at * vec2(0.12f, 0.9f));
    return Grain{glm::mix(colour, colour * vec3(0.86f, 0.76f, 0.6f), 0.6f * blotch) *
                     (0.97f + 0.05f * fibre),
                 1.2f * Clouds(at / 30.0f + 5.0f, 3)};
  };
}

Finish Metal(vec3 colour) {
  return [=](vec2 at) {
    const float wear = Clouds(at / 7.0f, 3);
    // The last two values are metal and gloss, both full here.
    return Grain{colour * (0.85f + 0.3f * wear), 0.22f * wear, 1, 1};
  };
}

Finish Enamel(vec3 colour) {
  return [=](vec2 at) {
    const float depth = Clouds(at / vec2(22, 9), 4);
    return Grain{colour * (0.75f + 0.5f * depth), 0.15f * depth, 0.15f, 0.6f};
  };
}

Finish Leather(vec3 colour) {
  return [=](vec2 at) {
    return Grain{colour * (0.8f + 0.4f * Clouds(at / 18.0f, 4)), 0.25f * Noise(at * 0.7f), 0,
                 0.05f};
  };
}

Finish Flat(vec3 colour) {
  // Only colour and glow are set, so the surface has no relief.
  return [=](vec2) { return Grain{.colour = colour, .glow = 1}; };
}

Finish Water(vec3 colour) {
  return [=](vec2 at) {
    const float swell = Clouds(at / vec2(130, 60), 4);
    const float streak = Noise(at * vec2(0.05f, 0.4f));
    return Grain{.colour = colour * (0.8f + 0.34f * swell + 0.05f * streak), .glow = 1};
  };
}

}  // namespace kv::content
