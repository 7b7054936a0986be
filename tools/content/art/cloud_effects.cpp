// Explosions, fires and the rubble of a fallen building: each a model rendered in one row of
// frames, from a few numbers of its recipe.
#include <algorithm>
#include <array>
#include <cmath>

#include "content/art/effect_sprites_internal.h"

namespace kv::content::art {
namespace {

// Fire cools from white through yellow and orange to the red of embers.
vec3 FireColour(float heat) {
  constexpr std::array<vec3, 4> kRamp{
      {{0.55f, 0.12f, 0.04f}, {0.95f, 0.42f, 0.08f}, {1.0f, 0.78f, 0.25f}, {1.0f, 0.97f, 0.8f}}};
  const float at = std::clamp(heat, 0.0f, 1.0f) * (kRamp.size() - 1);
  const int low = std::min(static_cast<int>(at), static_cast<int>(kRamp.size()) - 2);
  return glm::mix(kRamp[low], kRamp[low + 1], at - low);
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

std::vector<Frame> CloudFrames(const EffectRecipe& recipe) {
  std::vector<Frame> frames;
  for (int i = 0; i < recipe.frames; ++i) {
    // A fire loops; the others run from start to end.
    const float t = recipe.kind == EffectKind::kFire ? static_cast<float>(i) / recipe.frames
                                                     : static_cast<float>(i) / (recipe.frames - 1);
    switch (recipe.kind) {
      case EffectKind::kExplosion: frames.push_back(Explosion(recipe, t)); break;
      case EffectKind::kFire: frames.push_back(Fire(recipe, t)); break;
      default: frames.push_back(Rubble(recipe, t)); break;
    }
  }
  return frames;
}

}  // namespace

void MakeCloudSheet(const EffectRecipe& recipe, EffectSheet& made) {
  const std::vector<Frame> frames = CloudFrames(recipe);
  Rect extent;
  for (const Frame& frame : frames) extent = extent.Union(ScreenExtent(frame.parts, kEffectCamera));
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
  CodeShots(shots, cell, 1, hotspot, made);
}

}  // namespace kv::content::art
