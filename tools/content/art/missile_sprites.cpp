// The missiles of a battle: arrows and bolts in a row for each of sixteen ways they fly, and the
// spears and boulders that tumble, in a row for each quarter of a turn. Each row holds the missile
// and then the fading images of its trail.
#include <algorithm>
#include <cmath>

#include "content/art/effect_sprites_internal.h"

namespace kv::content::art {
namespace {

// The sixteen rows of a missile: the eight facings clockwise from north, then the eight halfway
// between each and the next. Its heading lies on the ground so that it shows on the screen in
// that direction, and as long whichever way it goes.
constexpr int kMissileRows = 16;

vec3 MissileHeading(int row) {
  const float degrees = row < 8 ? row * 45.0f : (row - 8) * 45.0f + 22.5f;
  const float angle = glm::radians(degrees);
  return vec3(std::sin(angle), std::cos(angle) / kEffectCamera.groundScale, 0);
}

// A straight piece of a missile from a to b: a rounded rod, or with a cone a point.
Part Rod(vec3 a, vec3 b, vec2 radii, int material, PartKind kind = PartKind::kCapsule) {
  Part part;
  part.kind = kind;
  part.a = a;
  part.b = b;
  part.radii = radii;
  part.material = material;
  return part;
}

// A trail image of a shafted missile: a streak about where the shaft was, reaching `reach` of its
// length to either side, that shortens and thins to `least` as it fades.
Frame FadingStreak(Material material, vec3 heading, float length, int trail, float reach,
                   float width, float least) {
  Frame frame;
  const int streak = Add(frame, material);
  const float fade = 1 - static_cast<float>(trail) / (kTrailImages + 1);
  frame.parts.push_back(Rod(-heading * length * reach * fade, heading * length * reach * fade,
                            vec2(width * fade + least), streak));
  return frame;
}

// An arrow in flight, or for its trail a pale streak that shortens as it fades.
Frame Arrow(const EffectRecipe& recipe, vec3 heading, int trail) {
  const float length = recipe.size;
  if (trail > 0) {
    return FadingStreak({.colour = vec3(0.85f, 0.82f, 0.74f), .glow = 0.7f}, heading, length, trail,
                        0.25f, 0.35f, 0.15f);
  }
  Frame frame;
  const int wood = Add(frame, {.colour = vec3(0.62f, 0.46f, 0.28f)});
  const int steel = Add(frame, {.colour = vec3(0.7f, 0.72f, 0.76f), .metal = 0.8f, .shine = 0.6f});
  const int feather = Add(frame, {.colour = vec3(0.9f, 0.88f, 0.82f)});
  frame.parts.push_back(Rod(-heading * length * 0.5f, heading * length * 0.4f, vec2(0.45f), wood));
  frame.parts.push_back(Rod(heading * length * 0.38f, heading * length * 0.55f, vec2(1.1f, 0.05f),
                            steel, PartKind::kCone));
  // Fletching both flat and upright, so that it shows whichever way it flies.
  const vec3 across = glm::normalize(glm::cross(glm::normalize(heading), vec3(0, 0, 1)));
  for (const vec3 out : {across, vec3(0, 0, 1)}) {
    Part vane;
    vane.kind = PartKind::kTriangle;
    vane.a = -heading * length * 0.5f + out * 1.3f;
    vane.b = -heading * length * 0.5f - out * 1.3f;
    vane.c = -heading * length * 0.28f;
    vane.radii = vec2(0.2f);
    vane.material = feather;
    frame.parts.push_back(vane);
  }
  return frame;
}

// A ball of light with a tail; its trail is the same light, smaller each image.
Frame Bolt(const EffectRecipe& recipe, vec3 heading, int trail) {
  Frame frame;
  const int core = Add(frame, {.colour = glm::mix(recipe.colour, vec3(1), 0.7f), .glow = 1});
  const int halo = Add(frame, {.colour = recipe.colour, .glow = 0.9f});
  const float r = recipe.size * (1 - static_cast<float>(trail) / (kTrailImages + 2));
  if (trail == 0) {
    Part tail;
    tail.a = -heading * r * 1.6f;
    tail.b = vec3(0);
    tail.radii = vec2(r * 0.35f, r * 0.8f);
    tail.material = halo;
    tail.blend = r * 0.4f;
    frame.parts.push_back(tail);
  }
  // The white-hot heart leads, its glow trailing behind.
  frame.parts.push_back(Ball(-heading * r * 0.3f, vec3(r * 0.9f), halo, r * 0.3f));
  frame.parts.push_back(Ball(heading * r * 0.35f, vec3(r * 0.7f), core, 0));
  return frame;
}

// What tumbles turns a quarter at each point of its flight, in four rows.
constexpr int kTumbleRows = 4;

// The way a tumbling missile points in one row: it turns in the plane that faces the camera, so
// that it shows as long in every row, and never stands straight up or lies flat.
vec3 TumbleHeading(int row) {
  const float angle = glm::radians(90.0f * row + 25.0f);
  return {std::cos(angle), 0, std::sin(angle)};
}

// A long thin shaft with an iron point; its trail is a faded ghost of the shaft, shorter each
// image.
Frame Spear(const EffectRecipe& recipe, vec3 heading, int trail) {
  const float length = recipe.size;
  if (trail > 0) {
    return FadingStreak({.colour = vec3(0.78f, 0.7f, 0.56f), .glow = 0.6f}, heading, length, trail,
                        0.4f, 0.3f, 0.2f);
  }
  Frame frame;
  const int wood = Add(frame, {.colour = vec3(0.5f, 0.36f, 0.22f)});
  const int iron = Add(frame, {.colour = vec3(0.55f, 0.56f, 0.58f), .metal = 0.7f, .shine = 0.5f});
  const int binding = Add(frame, {.colour = vec3(0.3f, 0.2f, 0.14f)});
  frame.parts.push_back(
      Rod(-heading * length * 0.5f, heading * length * 0.34f, vec2(0.55f, 0.5f), wood));
  frame.parts.push_back(Rod(heading * length * 0.32f, heading * length * 0.5f, vec2(1.3f, 0.05f),
                            iron, PartKind::kCone));
  // A hide grip about its middle, where it was held.
  frame.parts.push_back(
      Rod(-heading * length * 0.08f, heading * length * 0.04f, vec2(0.8f), binding));
  return frame;
}

// A lump of rock, knobbly all over, turned a quarter more in each row; its trail is dust that
// thins out. It flies above its own soft shadow.
Frame Boulder(const EffectRecipe& recipe, int row, int trail) {
  Frame frame;
  const float r = recipe.size;
  const vec3 middle(0, 0, r * 1.6f);
  if (trail > 0) {
    const float fade = 1 - static_cast<float>(trail) / (kTrailImages + 1);
    const int dust =
        Add(frame, {.colour = glm::mix(vec3(0.36f, 0.38f, 0.26f), vec3(0.52f, 0.48f, 0.4f), fade)});
    frame.parts.push_back(Ball(middle, vec3(r * 0.45f * fade + 0.5f), dust, r * 0.3f));
    return frame;
  }
  const int stone = Add(frame, {.colour = vec3(0.5f, 0.47f, 0.42f)});
  const int dark = Add(frame, {.colour = vec3(0.34f, 0.31f, 0.28f)});
  const mat3 turn = Pitch(90.0f * row + 15.0f) * Yaw(30);
  frame.parts.push_back(Ball(middle, vec3(r, r * 0.85f, r * 0.8f), stone, r * 0.2f));
  for (int i = 0; i < 7; ++i) {
    // Knobs and flat faces stuck about the core, so that its outline is never round.
    const float around = 6.283f * Scatter(recipe.seed, i, 1);
    const float up = 2 * Scatter(recipe.seed, i, 2) - 1;
    const float flat = std::sqrt(1 - up * up);
    const vec3 out(std::cos(around) * flat, std::sin(around) * flat, up);
    Part knob;
    knob.kind = PartKind::kBox;
    knob.a = middle + turn * (out * r * 0.62f);
    knob.size = vec3(r * (0.3f + 0.25f * Scatter(recipe.seed, i, 3)),
                     r * (0.25f + 0.2f * Scatter(recipe.seed, i, 4)),
                     r * (0.25f + 0.2f * Scatter(recipe.seed, i, 5)));
    knob.radii = vec2(r * 0.12f);
    knob.axes =
        turn * Yaw(360 * Scatter(recipe.seed, i, 6)) * Roll(60 * Scatter(recipe.seed, i, 7));
    knob.material = i % 3 == 0 ? dark : stone;
    knob.blend = r * 0.15f;
    frame.parts.push_back(knob);
  }
  return frame;
}

std::vector<Frame> MissileFrames(const EffectRecipe& recipe, int rows) {
  std::vector<Frame> frames;
  for (int row = 0; row < rows; ++row) {
    for (int i = 0; i < recipe.frames; ++i) {
      switch (recipe.kind) {
        case EffectKind::kArrow: frames.push_back(Arrow(recipe, MissileHeading(row), i)); break;
        case EffectKind::kBolt: frames.push_back(Bolt(recipe, MissileHeading(row), i)); break;
        case EffectKind::kSpear: frames.push_back(Spear(recipe, TumbleHeading(row), i)); break;
        default: frames.push_back(Boulder(recipe, row, i)); break;
      }
    }
  }
  return frames;
}

}  // namespace

void MakeMissileSheet(const EffectRecipe& recipe, EffectSheet& made) {
  const int rows = IsTumbling(recipe.kind) ? kTumbleRows : kMissileRows;
  const std::vector<Frame> frames = MissileFrames(recipe, rows);
  Rect extent;
  for (const Frame& frame : frames) {
    extent = extent.Union(ScreenExtent(frame.parts, kEffectCamera));
  }
  // Centred on the point of its flight, whichever way it faces. A boulder's point is the middle
  // of the rock, above the ground on which its shadow falls.
  const bool shadowed = recipe.kind == EffectKind::kBoulder;
  const int lift =
      shadowed ? static_cast<int>(std::lround(recipe.size * 1.6f * kEffectCamera.heightScale)) : 0;
  const int half = std::max(
      {-extent.x, extent.x + extent.width, -extent.y - lift, extent.y + extent.height + lift});
  const Size cell{2 * half, 2 * half};
  const Point hotspot{half, half};
  const Point ground{half, half + lift};
  std::vector<Shot> shots;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    Scene scene{frames[i].parts, frames[i].materials, recipe.size};
    // The others fly too high for one, and a trail of dust throws none.
    scene.shadow = shadowed && i % recipe.frames == 0;
    shots.push_back(Render(scene, kEffectCamera, cell, ground));
  }
  CodeShots(shots, cell, rows, hotspot, made);
}

}  // namespace kv::content::art
