/*
 * Keeps a grid of texels, each with a material, a height and a cover, and turns it into a picture.
 * Lay, Scorch, Tint and Glint change the texels that are there at the time, so the order of these
 * calls matters. Light changes nothing: for each texel Shade works out slope, shadow and hollows
 * from the heights around it, and the results are averaged into pixels. Shapes and finishes are
 * asked in pixels, while the grid is indexed in texels.
 */
#include "content/painting/relief.h"

#include "content/painting/noise.h"

namespace kv::content {
namespace {

constexpr int kFineness = 2;  // Texels along a pixel's side.

// Points from the surface to the light: left, up the picture and out towards the viewer.
const vec3 kToLight = glm::normalize(vec3(-0.55f, -0.7f, 0.75f));
// On level ground in full light this and the fill add up to about 0.99 in each channel, for red
// 0.36 + 0.98 * 0.64, so a matt material shows its own colour.
const vec3 kKeyLight{0.98f, 0.92f, 0.82f};
const vec3 kFillLight{0.36f, 0.39f, 0.46f};

// Metal looks like metal because it mirrors something: here a bright sky over dark ground.
float FalseSky(vec3 normal) {
  const float up = -normal.y - 0.45f * normal.x;
  const float groundLight = 0.28f * glm::smoothstep(0.55f, 0.95f, -up);
  // A level surface gets about 0.7, one turned well upwards 1.17 and one turned straight down 0.5.
  return 0.22f + 0.95f * glm::smoothstep(-0.45f, 0.45f, up) + groundLight;
}

}  // namespace

Relief::Relief(Size size)
    : size_(size), texels_({size.width * kFineness, size.height * kFineness}) {}

void Relief::ForEachTexelIn(const Area& area, auto visit) {
  const glm::ivec2 low((area.low - 1.0f) * float{kFineness});
  const glm::ivec2 high((area.high + 1.0f) * float{kFineness});
  // Grid answers points beyond its edge with the nearest cell, so without this clipping a shape
  // that sticks out would be laid on the border texels again and again. The visitor gets the
  // texel's centre: texel 3 lies at 1.75.
  ForEachPoint(Rect::FromEdges(low.x, low.y, high.x, high.y).Intersection(texels_.Bounds()),
               [&](Point at) { visit((vec2(at.x, at.y) + 0.5f) / float{kFineness}, texels_[at]); });
}

void Relief::Lay(const Shape& shape, Moulding moulding, const Finish& finish) {
  ForEachTexelIn(shape.bounds, [&](vec2 at, Texel& texel) {
    const float depth = -shape.distance(at);
    // The edge fades over one texel: a depth of -0.25 pixels gives 0, the edge itself 0.5 and a
    // depth of 0.25 gives 1.
    const float share = glm::clamp(depth * kFineness + 0.5f, 0.0f, 1.0f);
    if (share == 0) return;

    float climb = glm::clamp(depth / moulding.bevel, 0.0f, 1.0f);
    // A quarter circle, steep at the edge and level at the top: halfway in, it has climbed 0.87.
    if (moulding.rounded) climb = std::sqrt(climb * (2 - climb));
    Grain grain = finish(at);
    const float height = glm::mix(moulding.edge, moulding.top, climb) + grain.bump;
    // A bare texel has no colour worth mixing in, so it takes the new one whole and only its cover
    // records the soft edge.
    const float blend = texel.cover > 0 ? share : 1;
    const vec3 colour = glm::mix(texel.grain.colour, grain.colour, blend);
    // Only colour and height are blended; the rest of the material comes whole from whichever side
    // has the larger share.
    if (blend < 0.5f) grain = texel.grain;
    grain.colour = colour;
    texel = {grain, glm::mix(texel.height, height, blend), std::max(texel.cover, share)};
  });
}

void Relief::Scorch(const Shape& shape, float reach, vec3 tint) {
  ForEachTexelIn(shape.bounds, [&](vec2 at, Texel& texel) {
    const float depth = -shape.distance(at);
    // The full tint at the edge, and 37% of the way to it at a depth of `reach`.
    if (depth >= 0) texel.grain.colour *= glm::mix(vec3(1), tint, std::exp(-depth / reach));
  });
}

void Relief::Tint(const Shape& shape, vec3 tint, float strength, float softness, float ragged,
                  float above) {
  const auto luma = [](vec3 colour) { return glm::dot(colour, vec3(0.3f, 0.55f, 0.15f)); };
  // The floor keeps a black tint from dividing by zero.
  const float tintLuma = std::max(luma(tint), 0.05f);
  ForEachTexelIn(shape.bounds.Inset(-softness - ragged), [&](vec2 at, Texel& texel) {
    if (texel.height <= above) return;
    const float depth = -shape.distance(at) + ragged * (2 * Clouds(at / 28.0f, 4) - 1);
    const float share = strength * glm::smoothstep(-softness, softness, depth);
    if (share <= 0) return;
    // With a tint of luma 0.5, a texel of luma 0.25 is drawn towards 0.7 of the tint.
    const vec3 target = glm::mix(tint, tint * (luma(texel.grain.colour) / tintLuma), 0.6f);
    texel.grain.colour = glm::mix(texel.grain.colour, target, share);
  });
}

float Relief::HeightAt(vec2 at) const {
  const glm::ivec2 texel(at * float{kFineness});
  return texels_[Point{texel.x, texel.y}].height;
}

void Relief::Glint(float position) {
  ForEachTexelIn(Bounds(), [&](vec2 at, Texel& texel) {
    const float off = ((at.x + at.y) / (size_.width + size_.height) - position) / 0.06f;
    // Added to the stored colour, so the streak stays, and a second call adds another.
    texel.grain.colour += vec3(0.55f * texel.grain.metal * std::exp(-off * off));
  });
}

// 1 in full light. The farther away the thing that is in the way, the softer its shadow.
float Relief::Shadow(Point at) const {
  const vec2 direction = glm::normalize(vec2(kToLight));
  const float slope = kToLight.z / glm::length(vec2(kToLight));
  float light = 1;
  for (const float distance : {1.0f, 2.0f, 3.0f, 4.5f, 6.0f}) {
    const glm::ivec2 step(glm::round(direction * distance * float{kFineness}));
    const float above = texels_[at + Point{step.x, step.y}].height - texels_[at].height;
    // The ray to the light climbs 0.84 per pixel. At a distance of 2, light starts to fade when
    // something stands 0.88 higher and is gone at 2.88; dividing by the distance widens that span
    // farther out.
    light = std::min(light, glm::clamp(0.6f - (above - slope * distance) / distance, 0.0f, 1.0f));
  }
  return light;
}

// Less than 1 in hollows.
float Relief::Openness(Point at) const {
  float walls = 0;
  for (const Point step : {Point{5, 1}, Point{-1, 5}, Point{-5, -1}, Point{1, -5}, Point{2, 2},
                           Point{-2, 2}, Point{2, -2}, Point{-2, -2}}) {
    // Steps of up to 0.3 do not count, so fine grain does not darken a surface. Eight full walls
    // leave 1 - 16 / 22, about 0.27.
    walls += glm::clamp(texels_[at + step].height - texels_[at].height - 0.3f, 0.0f, 2.0f);
  }
  return 1 - walls / 22;
}

vec3 Relief::Shade(Point at) const {
  const Grain& grain = texels_[at].grain;
  const auto rise = [&](Point step) {
    // The two neighbours are two texels apart, so this gives the rise per pixel, the unit heights
    // are in.
    return (texels_[at + step].height - texels_[at - step].height) * kFineness / 2;
  };
  const vec3 normal = glm::normalize(vec3(-rise({1, 0}), -rise({0, 1}), 1));
  const float shadow = Shadow(at);

  const vec3 matt = kFillLight + kKeyLight * std::max(glm::dot(normal, kToLight), 0.0f) * shadow;
  const vec3 mirrored = vec3(FalseSky(normal) * (0.6f + 0.4f * shadow));
  // Glow is mixed in last and ignores the normal: at 1 only the shadow still changes the light,
  // between 0.45 and 1.
  const vec3 light =
      glm::mix(glm::mix(matt, mirrored, grain.metal), vec3(0.45f + 0.55f * shadow), grain.glow);
  const float facing = std::max(glm::dot(normal, glm::normalize(kToLight + vec3(0, 0, 1))), 0.0f);
  const vec3 highlight = kKeyLight * (0.5f * grain.gloss * std::pow(facing, 48.0f) * shadow);
  return (grain.colour * light + highlight) * Openness(at);
}

Image Relief::Light() const {
  Image image(size_);
  ForEachPoint(image.Bounds(), [&](Point pixel) {
    vec4 sum(0);
    ForEachPoint({pixel.x * kFineness, pixel.y * kFineness, kFineness, kFineness},
                 [&](Point at) { sum += vec4(Shade(at), 1) * texels_[at].cover; });
    // Weighting by cover keeps bare texels from darkening an edge: with two of four texels
    // covered, the colour is the mean of those two and the alpha 0.5.
    if (sum.a > 0) image[pixel] = {vec3(sum) / sum.a, sum.a / (kFineness * kFineness)};
  });
  return image;
}

}  // namespace kv::content
