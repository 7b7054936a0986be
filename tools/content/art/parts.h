// The shapes that models are made of, each measured by its distance: negative inside, positive
// outside. Lengths are pixels of the finished sprite, with z up and the model looking towards -y.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace kv::content::art {

using glm::mat3;
using glm::vec2;
using glm::vec3;

enum class PartKind {
  kCapsule,    // From `a` to `b`, its radius going from `radii.x` to `radii.y`.
  kEllipsoid,  // About `a`, with the radii `size`.
  kBox,        // About `a`, with the half sides `size` and edges rounded by `radii.x`.
  kCone,       // From a base about `a` of radius `radii.x` to `b`, where it is `radii.y` wide.
  kRoof,   // A ridge above `a`: half as wide as `size.x`, half as long as `size.y`, `size.z` high.
  kTorus,  // A ring about `a` in its own xy plane, radius `radii.x`, as thick as `radii.y`.
  kTriangle,  // The corners `a`, `b` and `c`, `radii.x` thick.
};

// What is left of a material when its building has been burnt or pulled down.
enum class Remains : std::uint8_t {
  kMasonry,  // Stumps of wall and heaps of broken stone.
  kTimber,   // Blackened posts and fallen beams.
  kCloth,    // Felt, hide and canvas: burnt away but for scraps, with embers among the poles.
  kBone,     // Scattered bones.
  kCrystal,  // Broken shards.
  kFlesh,    // Grown walls slumped into mounds.
};

// How a surface takes the light. Side colour is replaced by the owner's when the sprite is drawn.
struct Material {
  vec3 colour{0.5f};
  float metal = 0;  // Mirrors the sky.
  float side = 0;
  float shine = 0;
  float glow = 0;  // Shines by its own light, as fire does, whatever falls on it.
  Remains remains = Remains::kMasonry;
};

// A pattern drawn on a part's colour, each brick, tile or plank a little unlike the next.
enum class Pattern : std::uint8_t { kPlain, kBricks, kTiles, kPlanks };

struct Part {
  PartKind kind = PartKind::kCapsule;
  vec3 a{0}, b{0}, c{0};
  vec3 size{1};
  vec2 radii{1};
  mat3 axes{1};      // Its own x, y and z, for the shapes that have them.
  float blend = 0;   // How far it melts into what it touches.
  int material = 0;  // In the model's list.
  int bone = 0;      // What moves it.
  float stain = 0;   // Mottles its colour, so that large faces are not flat.
  Pattern pattern = Pattern::kPlain;
  float top = 1e9f;  // Nothing of it shows above this height: a wall half built or fallen.
  // A part of a wheel turns about the wheel's `hub`, round the x axis, as far as a rim of this
  // radius rolls over the ground; 0 for what does not turn.
  float wheel = 0;
  vec3 hub{0};

  bool operator==(const Part&) const = default;
};

// Its distance, cut off at its top.
float CutDistanceTo(const Part& part, vec3 point);

// How its pattern and stains change the colour of its material at this point of its surface.
vec3 PatternTint(const Part& part, vec3 point, vec3 normal);

// Turns by degrees. Pitch tips the top forwards, towards -y; yaw turns the front, -y, towards +x;
// roll tips the top towards +x.
mat3 Pitch(float degrees);
mat3 Yaw(float degrees);
mat3 Roll(float degrees);

float DistanceTo(const Part& part, vec3 point);

// A sphere that holds the part, for sorting parts into cells.
struct Bounds {
  vec3 centre{0};
  float radius = 0;
};
Bounds BoundsOf(const Part& part);
// Makes every part larger or smaller about the origin, evenly in every way.
void ScaleParts(std::vector<Part>& parts, float scale);

// A number from 0 to 1 that depends only on its three arguments, for scattering things about.
float Scatter(int a, int b, int c);

// A blend of two distances that rounds the seam between them; `share` is how much of the first.
// Every ray asks it of every part near it, so it is here to be inlined.
inline float SmoothMin(float first, float second, float reach, float& share) {
  if (reach <= 0) {
    share = first < second ? 1.0f : 0.0f;
    return first < second ? first : second;
  }
  share = glm::clamp(0.5f + 0.5f * (second - first) / reach, 0.0f, 1.0f);
  return glm::mix(second, first, share) - reach * share * (1 - share);
}

}  // namespace kv::content::art
