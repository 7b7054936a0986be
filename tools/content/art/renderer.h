// Renders a model of parts as a sprite: a camera that looks down at a slant, a warm light from the
// upper left with a cool fill and a light from behind, soft shadows, occlusion in the creases, and
// the shadow on the ground kept apart from the figure, for the game to darken what lies beneath.
#pragma once

#include <cstdint>
#include <vector>

#include "content/art/parts.h"
#include "core/geometry.h"

namespace kv::content::art {

struct Scene {
  std::vector<Part> parts;
  std::vector<Material> materials;
  float height = 30;   // Of the figure; it darkens towards its feet.
  bool shadow = true;  // Casts a shadow on the ground.
};

// Screen y is `groundScale` of a distance on the ground plus `heightScale` of one upwards. A true
// camera at elevation e has sin e and cos e; buildings are squashed to sit on the tiles.
struct Camera {
  float groundScale = 0.5736f;
  float heightScale = 0.8192f;
};

struct ShotPixel {
  enum Kind : std::uint8_t { kEmpty, kColour, kSide, kShadow };

  Kind kind = kEmpty;
  vec3 colour{0};
  float shade = 0;  // Of side colour, or how dark the ground shadow is, from 0 to 1.
};

// A finished picture, a pixel for each of the frame's, with the ground point at `hotspot`.
struct Shot {
  Size size;
  std::vector<ShotPixel> pixels;

  ShotPixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * size.width + x]; }
  const ShotPixel& At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * size.width + x];
  }
};

Shot Render(const Scene& scene, const Camera& camera, Size size, Point hotspot);

// Where the parts reach on the screen, from the ground point, with their shadows.
Rect ScreenExtent(const std::vector<Part>& parts, const Camera& camera);

}  // namespace kv::content::art
