// The effects that lie on the ground: the pool of light that a flash throws, and the marks that
// are painted flat rather than rendered: footprints and scorch marks, blood, a building's
// foundation, the ring under a unit and the signs above it.
#include <algorithm>
#include <array>
#include <cmath>

#include "content/art/effect_sprites_internal.h"
#include "content/art/sprite_coder.h"

namespace kv::content::art {
namespace {

// The footprints hold a row for each of the eight facings, and a last row of scorch marks.
constexpr int kScorchRow = 8;
constexpr int kFootprintRows = kScorchRow + 1;
// Red blood, and the ichor of what bleeds green.
constexpr int kBloodKinds = 2;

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
      if (row == kScorchRow) {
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
  constexpr std::array<vec3, kStatusIconCount> kColours{{{0.95f, 0.78f, 0.25f},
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
    case EffectKind::kFootprints: return OnTiles(recipe, kFootprintRows, PaintFootprints);
    case EffectKind::kBlood: return OnTiles(recipe, kBloodKinds, PaintBlood);
    case EffectKind::kFoundation:
      return OnTiles(recipe, 1, [](const EffectRecipe& recipe, Size cell, int, int variant) {
        return PaintFoundation(recipe, cell, variant);
      });
    case EffectKind::kStatusIcons: {
      const int side = static_cast<int>(std::lround(recipe.size));
      painting = {{side, side}, 1, {0, 0}, {}};
      for (int i = 0; i < kStatusIconCount; ++i)
        painting.shots.push_back(PaintStatusIcon({side, side}, i));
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

void MakeLightSheet(const EffectRecipe& recipe, EffectSheet& made) {
  const int across = static_cast<int>(std::ceil(recipe.size)) * 2 + 2;
  const Size cell{across, static_cast<int>(std::ceil(across * 0.75f))};
  made.sheet = Light(recipe, cell);
  std::array<Rgb, kPaletteSize> day{};
  day.fill(kBlack);
  made.palettes = MakeLightingPalettes(day);
  made.header.hotspot = {cell.width / 2, cell.height / 2};
  made.header.frameSize = cell;
}

void MakeGroundMarkSheet(const EffectRecipe& recipe, EffectSheet& made) {
  const Painting painting = Paint(recipe);
  CodeShots(painting.shots, painting.cell, painting.rows, painting.hotspot, made);
}

}  // namespace kv::content::art
