#include "content/art/effect_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/art/sprite_coder.h"
#include "sprites/graphics/ani_file.h"
#include "sprites/graphics/rle_sheet.h"

namespace kv::content::art {
namespace {

constexpr Camera kEffectCamera{};

Part Ball(vec3 at, vec3 size, int material, float blend) {
  Part part;
  part.kind = PartKind::kEllipsoid;
  part.a = at;
  part.size = size;
  part.material = material;
  part.blend = blend;
  return part;
}

// Fire cools from white through yellow and orange to the red of embers.
vec3 FireColour(float heat) {
  constexpr std::array<vec3, 4> kRamp{
      {{0.55f, 0.12f, 0.04f}, {0.95f, 0.42f, 0.08f}, {1.0f, 0.78f, 0.25f}, {1.0f, 0.97f, 0.8f}}};
  const float at = std::clamp(heat, 0.0f, 1.0f) * (kRamp.size() - 1);
  const int low = std::min(static_cast<int>(at), static_cast<int>(kRamp.size()) - 2);
  return glm::mix(kRamp[low], kRamp[low + 1], at - low);
}

struct Frame {
  std::vector<Part> parts;
  std::vector<Material> materials;
};

int Add(Frame& frame, Material material) {
  frame.materials.push_back(material);
  return static_cast<int>(frame.materials.size()) - 1;
}

// A ball of fire that swells and cools into a cloud of smoke that rises. Many smaller balls
// run together into a billowing cloud: a few large ones look like blobs of clay.
Frame Explosion(const EffectRecipe& recipe, float t) {
  Frame frame;
  const float heat = 1 - t;
  const int fire = Add(frame, {.colour = FireColour(heat * 0.85f), .glow = 1});
  const int hot = Add(frame, {.colour = FireColour(heat * 1.15f), .glow = 1});
  const int smoke = Add(frame, {.colour = vec3(0.3f, 0.27f, 0.25f) * (0.7f + 0.3f * t)});
  const float r = recipe.size;
  constexpr int kBalls = 22, kSparks = 14;
  for (int i = 0; i < kBalls; ++i) {
    const float spread = 0.3f + 0.9f * std::sqrt(t);
    const vec3 out(Scatter(recipe.seed, i, 1) - 0.5f, Scatter(recipe.seed, i, 2) - 0.5f,
                   Scatter(recipe.seed, i, 3) * 0.8f);
    const vec3 at = out * r * 1.5f * spread + vec3(0, 0, r * (0.5f + 0.9f * t));
    const float size = r * (0.22f + 0.18f * Scatter(recipe.seed, i, 4)) * (0.5f + 0.8f * spread);
    const bool smoky = Scatter(recipe.seed, i, 5) < t * 1.3f;
    frame.parts.push_back(Ball(at, vec3(size), smoky ? smoke : (i % 3 == 0 ? hot : fire), 3));
  }
  // Sparks and bits thrown out early, each a short streak along its flight.
  if (t < 0.6f) {
    for (int i = 0; i < kSparks; ++i) {
      const float angle = 6.283f * Scatter(recipe.seed, i, 6);
      const vec3 way(std::cos(angle), std::sin(angle) * 0.6f, 0.5f * Scatter(recipe.seed, i, 8));
      const float reach = r * (0.6f + 1.6f * t) * (0.7f + 0.5f * Scatter(recipe.seed, i, 7));
      const vec3 at = way * reach + vec3(0, 0, r * 0.4f + 2);
      Part spark;
      spark.a = at - way * 3.0f;
      spark.b = at;
      spark.radii = vec2(0.35f, 0.8f);
      spark.material = hot;
      frame.parts.push_back(spark);
    }
  }
  return frame;
}

// Tongues of flame that lick upwards, each at its own pace, so that the loop does not show.
Frame Fire(const EffectRecipe& recipe, float t) {
  Frame frame;
  const int core = Add(frame, {.colour = FireColour(1), .glow = 1});
  const int flame = Add(frame, {.colour = FireColour(0.65f), .glow = 1});
  const int tip = Add(frame, {.colour = FireColour(0.3f), .glow = 1});
  const int soot = Add(frame, {.colour = vec3(0.22f, 0.2f, 0.19f)});
  const int smoke = Add(frame, {.colour = vec3(0.42f, 0.41f, 0.4f)});
  const float h = static_cast<float>(recipe.height);
  // Most of the cell's height is smoke: the flames fill its lower half.
  const float flames = h * 0.42f;
  for (int i = 0; i < 9; ++i) {
    const float phase = t + Scatter(recipe.seed, i, 1);
    const float lick = 0.75f + 0.25f * std::sin(6.283f * phase);
    const float x = (Scatter(recipe.seed, i, 2) - 0.5f) * 16;
    const float top = flames * (0.45f + 0.55f * Scatter(recipe.seed, i, 3)) * lick;
    const float sway = 3 * std::sin(6.283f * (phase * 2));
    Part tongue;
    tongue.kind = PartKind::kCone;
    tongue.a = vec3(x, 0, 0);
    tongue.b = vec3(x + sway, 0, top / 0.85f);
    tongue.radii = vec2(3.5f + 2 * Scatter(recipe.seed, i, 4), 0.3f);
    tongue.material = i < 3 ? core : (i < 6 ? flame : tip);
    tongue.blend = 3;
    frame.parts.push_back(tongue);
  }
  // Puffs rise through the loop and come round again, close enough to run together into one
  // plume that widens, pales and leans with the wind as it climbs, rather than a string of beads.
  constexpr int kPuffs = 16;
  for (int i = 0; i < kPuffs; ++i) {
    const float rise = std::fmod(t + static_cast<float>(i) / kPuffs, 1.0f);
    const float size = 3 + 7 * rise;
    const float z = (flames * 0.8f + (h - flames * 0.8f - 1.6f * size) * rise) / 0.85f;
    const float wobble = (Scatter(recipe.seed, i, 5) - 0.5f) * (3 + 8 * rise);
    const vec3 at(wobble + 9 * rise * rise, (Scatter(recipe.seed, i, 6) - 0.5f) * 4, z);
    const vec3 puff = vec3(size * 1.15f, size, size * 0.8f);
    frame.parts.push_back(Ball(at, puff, rise < 0.3f ? soot : smoke, 5));
  }
  return frame;
}

// A heap of stone and beams under a cloud of dust that settles.
Frame Rubble(const EffectRecipe& recipe, float t) {
  Frame frame;
  const int stone = Add(frame, {.colour = vec3(0.55f, 0.52f, 0.48f)});
  const int dark = Add(frame, {.colour = vec3(0.36f, 0.33f, 0.3f)});
  const int beam = Add(frame, {.colour = vec3(0.2f, 0.14f, 0.1f)});
  const int dust = Add(frame, {.colour = vec3(0.47f, 0.44f, 0.39f)});
  const float r = recipe.size;
  const int stones = static_cast<int>(r * 1.2f);
  for (int i = 0; i < stones; ++i) {
    const float angle = 6.283f * Scatter(recipe.seed, i, 1);
    const float reach = r * std::sqrt(Scatter(recipe.seed, i, 2));
    Part block;
    block.kind = PartKind::kBox;
    block.a = vec3(std::cos(angle) * reach, std::sin(angle) * reach,
                   (r - reach) * 0.5f + Scatter(recipe.seed, i, 3) * 2);
    block.size = vec3(1.5f + 2.5f * Scatter(recipe.seed, i, 4),
                      1.2f + 2 * Scatter(recipe.seed, i, 5), 1 + 1.5f * Scatter(recipe.seed, i, 6));
    block.radii = vec2(0.5f);
    block.axes =
        Yaw(360 * Scatter(recipe.seed, i, 7)) * Roll(40 * (Scatter(recipe.seed, i, 8) - 0.5f));
    block.material = i % 3 == 0 ? dark : stone;
    block.pattern = Pattern::kBricks;
    block.stain = 0.7f;
    frame.parts.push_back(block);
  }
  for (int i = 0; i < 3; ++i) {
    const float angle = 6.283f * Scatter(recipe.seed, i, 9);
    const vec3 along(std::cos(angle) * r * 0.7f, std::sin(angle) * r * 0.5f, r * 0.2f);
    Part timber;
    timber.kind = PartKind::kCapsule;
    timber.a = -along + vec3(0, 0, r * 0.3f);
    timber.b = along;
    timber.radii = vec2(1.2f);
    timber.material = beam;
    frame.parts.push_back(timber);
  }
  // The dust rolls out low over the heap as a cloud of many small puffs run together, which
  // thins out with every frame and is gone from the last: a few large balls read as boulders.
  const float thick = 1 - t;
  if (thick > 0.05f) {
    constexpr int kPuffs = 14;
    for (int i = 0; i < kPuffs; ++i) {
      const float angle = 6.283f * i / kPuffs + Scatter(recipe.seed, i, 10);
      const float reach = r * (0.5f + 0.5f * Scatter(recipe.seed, i, 11)) * (0.8f + 0.4f * t);
      const vec3 at(std::cos(angle) * reach, std::sin(angle) * reach * 0.7f,
                    r * (0.15f + 0.25f * t) + 2 * Scatter(recipe.seed, i, 12));
      const float size = r * 0.16f * thick + 1.5f;
      frame.parts.push_back(Ball(at, vec3(size * 1.4f, size * 1.4f, size * 0.8f), dust, 5));
    }
  }
  return frame;
}

// The sixteen rows of a missile: the eight facings clockwise from north, then the eight halfway
// between each and the next. Its heading lies on the ground so that it shows on the screen in
// that direction, and as long whichever way it goes.
constexpr int kMissileRows = 16;
constexpr int kTrailImages = 5;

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

IndexedPicture Light(const EffectRecipe& recipe, Size cell) {
  IndexedPicture sheet{{cell.width * recipe.frames, cell.height}, {}};
  sheet.codes.assign(static_cast<std::size_t>(sheet.size.width) * sheet.size.height,
                     sprite_code::kTransparent);
  const vec2 middle(cell.width / 2.0f, cell.height / 2.0f);
  constexpr int kLevels = sprite_code::kFirstBlendModeLevel - sprite_code::kFirstShadowModeLevel;
  for (int frame = 0; frame < recipe.frames; ++frame) {
    // Brighter from frame to frame, and a little wider.
    const float strength = static_cast<float>(frame + 1) / recipe.frames;
    const float radius = recipe.size * (0.6f + 0.4f * strength);
    for (int y = 0; y < cell.height; ++y) {
      for (int x = 0; x < cell.width; ++x) {
        // A pool of light on the ground, squashed as the ground is seen.
        const vec2 d = (vec2(x + 0.5f, y + 0.5f) - middle) / vec2(1, 0.75f);
        const float fall = 1 - glm::length(d) / radius;
        if (fall <= 0) continue;
        const float light = strength * glm::smoothstep(0.0f, 1.0f, fall);
        const int level = static_cast<int>(std::lround(light * kLevels));
        if (level <= 0) continue;
        // The game lights the ground more with each code, from the first, which is the faintest.
        sheet.codes[static_cast<std::size_t>(y) * sheet.size.width + frame * cell.width + x] =
            static_cast<std::uint8_t>(sprite_code::kFirstShadowModeLevel + level - 1);
      }
    }
  }
  return sheet;
}

// Flat marks are painted straight into pictures, a row of frames after another.
struct Painting {
  Size cell;
  int rows = 1;
  Point hotspot;
  std::vector<Shot> shots;  // Row after row.
};

// An uneven blot about `middle`: its edge wobbles by `ragged` of its radii.
bool InBlot(vec2 point, vec2 middle, vec2 radii, float ragged, int seed) {
  const vec2 d = (point - middle) / radii;
  const float angle = std::atan2(d.y, d.x);
  float edge = 1;
  for (int k = 1; k <= 3; ++k) {
    edge += ragged / k * std::sin(k * 2 * angle + 6.283f * Scatter(seed, k, 77));
  }
  return glm::length(d) < edge;
}

// Ground seen from the camera: a facing clockwise from north, as the screen shows it.
vec2 FacingOnScreen(int facing) {
  const float angle = glm::radians(45.0f * facing);
  return {std::sin(angle), -std::cos(angle) * 0.75f};
}

Shot PaintFootprints(const EffectRecipe& recipe, Size cell, int row, int variant) {
  Shot shot{cell, std::vector<ShotPixel>(static_cast<std::size_t>(cell.width) * cell.height)};
  const int seed = recipe.seed * 97 + row * 11 + variant;
  const vec2 middle(cell.width / 2.0f + (Scatter(seed, 1, 1) - 0.5f) * 6,
                    cell.height / 2.0f + (Scatter(seed, 1, 2) - 0.5f) * 4);
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      const vec2 at(x + 0.5f, y + 0.5f);
      ShotPixel& pixel = shot.At(x, y);
      if (row == 8) {
        // A scorch mark: black at the heart, fading out to its ragged edge.
        const vec2 d = (at - middle) / vec2(13, 9.5f);
        if (InBlot(at, middle, vec2(13, 9.5f), 0.25f, seed)) {
          pixel.kind = ShotPixel::kShadow;
          pixel.shade = std::clamp(1.15f - glm::length(d) * 0.7f, 0.3f, 1.0f);
        }
        continue;
      }
      // Two prints, left and right of the way the unit walked.
      const vec2 ahead = FacingOnScreen(row);
      const vec2 side(-ahead.y, ahead.x);
      for (int foot = 0; foot < 2; ++foot) {
        const vec2 print = middle + side * (foot == 0 ? -2.5f : 2.5f) +
                           glm::normalize(ahead) * (foot == 0 ? -3.0f : 3.0f);
        const vec2 d = at - print;
        const vec2 along = glm::normalize(ahead);
        const vec2 local(glm::dot(d, vec2(-along.y, along.x)), glm::dot(d, along));
        if (glm::length(local / vec2(1.3f, 2.4f)) < 1) {
          pixel.kind = ShotPixel::kShadow;
          pixel.shade = 0.45f;
        }
      }
    }
  }
  return shot;
}

Shot PaintBlood(const EffectRecipe& recipe, Size cell, int row, int variant) {
  Shot shot{cell, std::vector<ShotPixel>(static_cast<std::size_t>(cell.width) * cell.height)};
  const int seed = recipe.seed * 131 + row * 17 + variant;
  const vec3 colour = row == 0 ? recipe.colour : vec3(0.25f, 0.32f, 0.08f);  // Or ichor.
  const vec2 middle(cell.width / 2.0f, cell.height / 2.0f);
  const vec2 pool(5 + 4 * Scatter(seed, 2, 1), 3.5f + 3 * Scatter(seed, 2, 2));
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      const vec2 at(x + 0.5f, y + 0.5f);
      bool wet = InBlot(at, middle, pool, 0.3f, seed);
      for (int drop = 0; drop < 5 && !wet; ++drop) {
        const vec2 spot = middle + vec2((Scatter(seed, drop, 3) - 0.5f) * 24,
                                        (Scatter(seed, drop, 4) - 0.5f) * 16);
        wet = glm::length(at - spot) < 0.8f + 1.2f * Scatter(seed, drop, 5);
      }
      if (!wet) continue;
      ShotPixel& pixel = shot.At(x, y);
      pixel.kind = ShotPixel::kColour;
      const float depth = 0.75f + 0.35f * Scatter(x + 40 * y, seed, 6);
      pixel.colour = glm::clamp(colour * depth, 0.0f, 1.0f);
    }
  }
  return shot;
}

// Fills the tile, so that buildings stand on their own ground rather than on the grass.
Shot PaintFoundation(const EffectRecipe& recipe, Size cell, int variant) {
  Shot shot{cell, std::vector<ShotPixel>(static_cast<std::size_t>(cell.width) * cell.height)};
  const int seed = recipe.seed * 53 + variant;
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      // Worn away a little at the corners, so that a footprint's edge is not a ruled line.
      const float cornerX = std::min(x, cell.width - 1 - x),
                  cornerY = std::min(y, cell.height - 1 - y);
      if (cornerX + cornerY < 2 + 2 * Scatter(seed, x, y)) continue;
      // Flagstones, and trodden earth between them.
      const int stoneX = (x + (y / 6 % 2) * 4) / 8, stoneY = y / 6;
      const bool joint = (x + (y / 6 % 2) * 4) % 8 == 0 || y % 6 == 0;
      const bool earth = Scatter(seed, stoneX, stoneY + 100) < 0.25f;
      float shade = 0.9f + 0.2f * Scatter(seed, stoneX, stoneY);
      if (joint || earth) shade *= 0.72f;
      shade *= 0.93f + 0.1f * Scatter(seed * 7, x, y);
      ShotPixel& pixel = shot.At(x, y);
      pixel.kind = ShotPixel::kColour;
      pixel.colour = glm::clamp(
          recipe.colour * (earth ? vec3(0.85f, 0.78f, 0.68f) : vec3(1)) * shade, 0.0f, 1.0f);
    }
  }
  return shot;
}

// A ring on the ground round the unit's feet, lit from the upper left.
Shot PaintMarker(const EffectRecipe& recipe, Size cell, int frame) {
  Shot shot{cell, std::vector<ShotPixel>(static_cast<std::size_t>(cell.width) * cell.height)};
  const vec2 middle(cell.width / 2.0f, cell.height / 2.0f);
  const float pulse = recipe.pointing ? 1.0f : 1 - 0.12f * std::sin(6.283f * frame / recipe.frames);
  const vec2 radii = vec2(recipe.size, recipe.size * 0.75f) * pulse;
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      const vec2 d = (vec2(x + 0.5f, y + 0.5f) - middle) / radii;
      const float r = glm::length(d);
      float width = 0.16f;
      if (recipe.pointing) {
        // Thicker where the unit looks.
        const vec2 ahead = FacingOnScreen(frame) / vec2(1, 0.75f);
        const float toward = glm::dot(d / std::max(r, 0.01f), glm::normalize(ahead));
        width += 0.2f * std::max(toward * toward * toward, 0.0f) * (toward > 0 ? 1.0f : 0.0f);
      }
      if (std::abs(r - 1) > width) continue;
      ShotPixel& pixel = shot.At(x, y);
      pixel.kind = ShotPixel::kColour;
      const float light = 0.8f + 0.35f * glm::dot(-d / std::max(r, 0.01f), vec2(0.7f, 0.7f));
      pixel.colour = glm::clamp(recipe.colour * light, 0.0f, 1.0f);
    }
  }
  return shot;
}

// The signs of a unit's state, each a shape measured by its distance within a square from -1 to
// 1, and a colour: a star for the mark, stances in the colours of their temper, a sickly blot for
// disease and a green drop for poison.
float Sign(int frame, vec2 p) {
  const auto box = [](vec2 q, vec2 half) {
    const vec2 d = glm::abs(q) - half;
    return glm::length(glm::max(d, vec2(0))) + std::min(std::max(d.x, d.y), 0.0f);
  };
  switch (frame) {
    case 0: {  // A five-pointed star.
      const float angle = std::atan2(p.x, -p.y);
      const float spike = std::cos(5 * angle) * 0.5f + 0.5f;
      return glm::length(p) - (0.42f + 0.45f * std::pow(spike, 3.0f));
    }
    case 1:  // A blade, point up.
      return std::min(box(p - vec2(0, 0.05f), vec2(0.16f, 0.7f)),
                      box(p - vec2(0, 0.45f), vec2(0.5f, 0.12f)));
    case 2: {  // A shield, flat across the top and pointed below.
      const float taper = std::abs(p.x) - 0.65f * (1 + std::min(p.y, 0.0f) / 0.75f);
      return std::max(box(p - vec2(0, 0.05f), vec2(0.65f, 0.7f)), taper * 0.8f);
    }
    case 3: return box(p, vec2(0.62f)) - 0.1f;               // Holding ground: a block.
    case 4: return std::abs(glm::length(p) - 0.55f) - 0.2f;  // A ring.
    case 5: {                                                // A blot with spots.
      float d = glm::length(p) - 0.5f;
      for (int i = 0; i < 4; ++i) {
        const float angle = 1.57f * i + 0.6f;
        d = std::min(d, glm::length(p - 0.72f * vec2(std::cos(angle), std::sin(angle))) - 0.2f);
      }
      return d;
    }
    case 6: {  // A drop.
      const float round = glm::length(p - vec2(0, 0.25f)) - 0.55f;
      const vec2 q(std::abs(p.x), p.y + 0.9f);
      const float cone = glm::dot(q, glm::normalize(vec2(0.9f, -0.45f)));
      return p.y < 0.1f ? std::max(cone, -q.y) : round;
    }
    default: {  // A diamond.
      return (std::abs(p.x) + std::abs(p.y)) * 0.7071f - 0.55f;
    }
  }
}

Shot PaintStatusIcon(Size cell, int frame) {
  constexpr std::array<vec3, 8> kColours{{{0.95f, 0.78f, 0.25f},
                                          {0.85f, 0.25f, 0.2f},
                                          {0.3f, 0.5f, 0.9f},
                                          {0.85f, 0.85f, 0.8f},
                                          {0.95f, 0.85f, 0.3f},
                                          {0.65f, 0.7f, 0.2f},
                                          {0.3f, 0.8f, 0.25f},
                                          {0.7f, 0.35f, 0.85f}}};
  Shot shot{cell, std::vector<ShotPixel>(static_cast<std::size_t>(cell.width) * cell.height)};
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      // Screen y runs down; the signs are measured upwards.
      const vec2 p((x + 0.5f) / cell.width * 2 - 1, 1 - (y + 0.5f) / cell.height * 2);
      const float d = Sign(frame, p * 1.1f);
      if (d > 0.16f) continue;
      ShotPixel& pixel = shot.At(x, y);
      pixel.kind = ShotPixel::kColour;
      // A dark rim, and the face lighter towards the upper left.
      pixel.colour =
          d > 0 ? vec3(0.08f, 0.06f, 0.05f)
                : glm::clamp(kColours[frame] * (1.05f - 0.3f * (p.x - p.y) * 0.5f), 0.0f, 1.0f);
    }
  }
  return shot;
}

// Marks that lie on a tile, drawn from its corner: `rows` of the recipe's frames.
Painting OnTiles(const EffectRecipe& recipe, int rows, auto paint) {
  constexpr Size kTileCell{32, 24};
  Painting painting{kTileCell, rows, {0, 0}, {}};
  for (int row = 0; row < rows; ++row) {
    for (int i = 0; i < recipe.frames; ++i)
      painting.shots.push_back(paint(recipe, kTileCell, row, i));
  }
  return painting;
}

Painting Paint(const EffectRecipe& recipe) {
  Painting painting;
  switch (recipe.kind) {
    case EffectKind::kFootprints: return OnTiles(recipe, 9, PaintFootprints);
    case EffectKind::kBlood: return OnTiles(recipe, 2, PaintBlood);
    case EffectKind::kFoundation:
      return OnTiles(recipe, 1, [](const EffectRecipe& recipe, Size cell, int, int variant) {
        return PaintFoundation(recipe, cell, variant);
      });
    case EffectKind::kStatusIcons: {
      const int side = static_cast<int>(std::lround(recipe.size));
      painting = {{side, side}, 1, {0, 0}, {}};
      for (int i = 0; i < 8; ++i) painting.shots.push_back(PaintStatusIcon({side, side}, i));
      break;
    }
    default: {
      const int across = static_cast<int>(std::ceil(recipe.size * 1.3f)) * 2 + 2;
      const Size cell{across, static_cast<int>(std::ceil(across * 0.75f))};
      painting = {cell, 1, {cell.width / 2, cell.height / 2}, {}};
      for (int i = 0; i < recipe.frames; ++i)
        painting.shots.push_back(PaintMarker(recipe, cell, i));
      break;
    }
  }
  return painting;
}

}  // namespace

std::optional<EffectKind> FindEffectKind(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, EffectKind>, 13> kKinds{
      {{"explosion", EffectKind::kExplosion},
       {"fire", EffectKind::kFire},
       {"rubble", EffectKind::kRubble},
       {"light", EffectKind::kLight},
       {"footprints", EffectKind::kFootprints},
       {"blood", EffectKind::kBlood},
       {"foundation", EffectKind::kFoundation},
       {"marker", EffectKind::kMarker},
       {"status icons", EffectKind::kStatusIcons},
       {"arrow", EffectKind::kArrow},
       {"bolt", EffectKind::kBolt},
       {"spear", EffectKind::kSpear},
       {"boulder", EffectKind::kBoulder}}};
  const auto found =
      std::ranges::find(kKinds, name, &std::pair<std::string_view, EffectKind>::first);
  if (found == kKinds.end()) return std::nullopt;
  return found->second;
}

EffectRecipe ReadEffectRecipe(const Source& source) {
  source.AllowOnly({"tag", "kind", "frames", "size", "height", "seed", "colour", "pointing"});
  EffectRecipe recipe;
  recipe.tag = FourCc::FromText(source["tag"].Text(4));
  if (const auto kind = FindEffectKind(source["kind"].Text())) {
    recipe.kind = *kind;
  } else {
    source["kind"].Complain(
        "an effect is an explosion, fire, rubble, light, footprints, blood, foundation, marker, "
        "status icons, arrow, bolt, spear or boulder");
  }
  // Every effect needs two frames at least, or it never ends; a mark on the ground may have one.
  const bool flat = recipe.kind >= EffectKind::kFootprints && !IsMissile(recipe.kind);
  recipe.frames = std::clamp(source["frames"].Int(8), flat ? 1 : 2, 44);
  const Rgb colour = source["colour"].Colour(Rgb{128, 128, 128});
  recipe.colour = vec3(colour.red, colour.green, colour.blue) / 255.0f;
  recipe.pointing = source["pointing"].Flag();
  if (recipe.kind == EffectKind::kStatusIcons) recipe.frames = 8;
  if (IsMissile(recipe.kind)) recipe.frames = 1 + kTrailImages;
  recipe.size = std::clamp(source["size"].Real(20), 2.0f, 200.0f);
  recipe.height = std::clamp(source["height"].Int(120), 16, 400);
  recipe.seed = source["seed"].Int(0);
  return recipe;
}

std::vector<Product> MakeEffectSprites(const EffectRecipe& recipe, const std::string& archive) {
  AniActionEntry header{.present = true, .frameCount = recipe.frames};
  IndexedPicture sheet;
  LightingPalettes palettes{};
  if (recipe.kind == EffectKind::kLight) {
    const int across = static_cast<int>(std::ceil(recipe.size)) * 2 + 2;
    const Size cell{across, static_cast<int>(std::ceil(across * 0.75f))};
    sheet = Light(recipe, cell);
    std::array<Rgb, kPaletteSize> day{};
    day.fill(kBlack);
    palettes = MakeLightingPalettes(day);
    header.hotspot = {cell.width / 2, cell.height / 2};
    header.frameSize = cell;
  } else if (IsMissile(recipe.kind)) {
    const int rows = IsTumbling(recipe.kind) ? kTumbleRows : kMissileRows;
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
    Rect extent;
    for (const Frame& frame : frames) {
      extent = extent.Union(ScreenExtent(frame.parts, kEffectCamera));
    }
    // Centred on the point of its flight, whichever way it faces. A boulder's point is the middle
    // of the rock, above the ground on which its shadow falls.
    const bool shadowed = recipe.kind == EffectKind::kBoulder;
    const int lift =
        shadowed ? static_cast<int>(std::lround(recipe.size * 1.6f * kEffectCamera.heightScale))
                 : 0;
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
    std::vector<const Shot*> all;
    for (const Shot& shot : shots) all.push_back(&shot);
    SpriteCoder coder(all);
    palettes = coder.Palettes();
    sheet = CodeSheet(all, cell, rows, coder);
    header.blendMode = EffectMode::kShadow;
    header.shadowMode = EffectMode::kNone;
    header.hotspot = hotspot;
    header.frameSize = cell;
  } else if (recipe.kind >= EffectKind::kFootprints) {
    const Painting painting = Paint(recipe);
    std::vector<const Shot*> all;
    for (const Shot& shot : painting.shots) all.push_back(&shot);
    SpriteCoder coder(all);
    palettes = coder.Palettes();
    sheet = CodeSheet(all, painting.cell, painting.rows, coder);
    const Size cell = painting.cell;
    header.blendMode = EffectMode::kShadow;
    header.shadowMode = EffectMode::kNone;
    header.hotspot = painting.hotspot;
    header.frameSize = cell;
  } else {
    std::vector<Frame> frames;
    for (int i = 0; i < recipe.frames; ++i) {
      // A fire loops; the others run from start to end.
      const float t = recipe.kind == EffectKind::kFire
                          ? static_cast<float>(i) / recipe.frames
                          : static_cast<float>(i) / (recipe.frames - 1);
      switch (recipe.kind) {
        case EffectKind::kExplosion: frames.push_back(Explosion(recipe, t)); break;
        case EffectKind::kFire: frames.push_back(Fire(recipe, t)); break;
        default: frames.push_back(Rubble(recipe, t)); break;
      }
    }
    Rect extent;
    for (const Frame& frame : frames)
      extent = extent.Union(ScreenExtent(frame.parts, kEffectCamera));
    if (recipe.kind == EffectKind::kFire) {
      // The game reckons a fire's height from its code, so its cell is exactly that high.
      extent = {-32, -recipe.height + 8, 64, recipe.height};
    }
    const Size cell = extent.Extent();
    const Point hotspot{-extent.x, -extent.y};
    std::vector<Shot> shots;
    for (const Frame& frame : frames) {
      Scene scene{frame.parts, frame.materials, recipe.size * 2};
      // Fire and smoke throw no shadow; a heap of rubble does.
      scene.shadow = recipe.kind == EffectKind::kRubble;
      shots.push_back(Render(scene, kEffectCamera, cell, hotspot));
    }
    std::vector<const Shot*> all;
    for (const Shot& shot : shots) all.push_back(&shot);
    SpriteCoder coder(all);
    palettes = coder.Palettes();
    sheet = CodeSheet(all, cell, 1, coder);
    header.blendMode = EffectMode::kShadow;
    header.shadowMode = EffectMode::kNone;
    header.hotspot = hotspot;
    header.frameSize = cell;
  }
  AniFile ani;
  ani.actions[SpriteAction::kStand] = header;
  const auto bytes = WriteRecord(ani);
  return {Product::Entry(archive, SheetEntryStem(recipe.tag, SpriteAction::kStand) + ".RLE",
                         EncodeRleSheet(sheet, palettes)),
          Product::Entry(archive, AniEntryName(recipe.tag), Bytes(bytes.begin(), bytes.end()))};
}

}  // namespace kv::content::art
