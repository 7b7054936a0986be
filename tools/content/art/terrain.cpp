#include "content/art/terrain.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "battleview/terrain/terrain_records.h"
#include "content/art/ground_detail.h"
#include "content/art/palette.h"
#include "content/painting/noise.h"
#include "core/text/format.h"
#include "sprites/graphics/indexed_picture.h"

namespace kv::content::art {
namespace {

constexpr int kWidth = kTerrainCellPixels.width;
constexpr int kHeight = kTerrainCellPixels.height;
constexpr int kWaterFrames = 4;  // Played back and forth by the shared cycle.
constexpr float kPi = 3.14159265f;
constexpr int kNeighbourCount = 8;
constexpr std::array<glm::ivec2, kNeighbourCount> kNeighbours{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// Kinds of ground, as the rules know them.
constexpr std::uint8_t kPlainGround = 0;
constexpr std::uint8_t kWaterGround = 3;
constexpr std::uint8_t kShallowGround = 6;
constexpr float kDeep = 0.56f;     // Of the shore's water, where a tile is too deep to walk.
constexpr float kShallow = 0.47f;  // Where the sand ends.
// Open water is a block of this many pieces each way, and each piece keeps a band this wide
// along its edges like every other.
constexpr int kOpenWaterSpan = kOpenWaterBlock;
constexpr float kOpenWaterEdge = 24;

// Thousands of short strokes, each lighter at its tip, laid over the cell and round its edges.
struct GrassBlades {
  std::vector<float> light;  // How much lighter than the ground, by pixel; negative is darker.

  explicit GrassBlades(int count) : light(static_cast<std::size_t>(kWidth) * kHeight, 0) {
    for (int i = 0; i < count; ++i) {
      Blade(static_cast<int>(Hash(i, 1) * kWidth), static_cast<int>(Hash(i, 2) * kHeight), i, 0);
    }
    // Tufts: a fan of longer blades from one root, with a dark pool of shadow at its foot, so
    // that the grass has clumps to catch the eye and not only a grain.
    for (int tuft = 0; tuft < count / kBladesPerTuft; ++tuft) {
      const int x = static_cast<int>(Hash(tuft, 11) * kWidth);
      const int y = static_cast<int>(Hash(tuft, 12) * kHeight);
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
          float& at = light[Wrap(y + dy, kHeight) * kWidth + Wrap(x + dx, kWidth)];
          at = std::min(at, -0.2f + 0.04f * static_cast<float>(std::abs(dx)));
        }
      }
      const int blades = 5 + static_cast<int>(Hash(tuft, 13) * 4);
      for (int blade = 0; blade < blades; ++blade) {
        const int seed = count + tuft * 16 + blade;
        const float spread = (static_cast<float>(blade) / (blades - 1) - 0.5f) * 2.4f;
        Blade(x + static_cast<int>(std::lround(spread)), y, seed, spread);
      }
    }
  }

 private:
  static constexpr int kBladesPerTuft = 14;

  // One stroke up from its root, leaning, darker at the root and lighter at its tip.
  void Blade(int x, int y, int seed, float fan) {
    const int length = 2 + static_cast<int>(Hash(seed, 3) * 4) + (fan != 0 ? 2 : 0);
    const float lean = (Hash(seed, 4) - 0.5f) * 1.6f * (fan != 0 ? 0.4f : 1.0f) + fan * 0.45f;
    const float tip = 0.12f + 0.22f * Hash(seed, 5);
    for (int step = 0; step <= length; ++step) {
      const float through = static_cast<float>(step) / length;
      const int px = Wrap(x + static_cast<int>(std::lround(lean * step)), kWidth);
      const int py = Wrap(y - step, kHeight);
      light[py * kWidth + px] = glm::mix(-0.14f, tip, through);
    }
  }
};

// How much of a pixel is water, from the neighbours that are: full at their edge, none beyond the
// shore's reach. Each neighbour counts by its distance, which both sides of an edge agree on.
float WaterAt(vec2 pixel, unsigned neighbours, float reach) {
  float water = 0;
  for (int i = 0; i < kNeighbourCount; ++i) {
    if (!(neighbours & 1U << i)) continue;
    const vec2 low = vec2(kNeighbours[i]) * vec2(kWidth, kHeight);
    const vec2 nearest = glm::clamp(pixel, low, low + vec2(kWidth, kHeight));
    const float through = std::clamp(1 - glm::length(pixel - nearest) / reach, 0.0f, 1.0f);
    water = std::max(water, through * through * (3 - 2 * through));
  }
  return water;
}

// The shore's own line: the water of the neighbours, moved in and out by noise that wraps.
float Wobble(vec2 pixel) { return WrappingClouds(pixel, {4, 3}, 4, 60) - 0.5f; }
float ShoreWater(vec2 pixel, unsigned neighbours, float reach) {
  return WaterAt(pixel, neighbours, reach) + Wobble(pixel) * 0.7f;
}

class TerrainPainter {
 public:
  explicit TerrainPainter(const TerrainRecipe& recipe) : recipe_(recipe), blades_(recipe.blades) {}

  vec3 Land(vec2 pixel, int variant) const {
    vec3 colour = Style(pixel, 0);
    if (variant == 0) return colour;
    // Away from its edges, where it must meet the others, each variant lays its patches, drifts
    // and stones anew, so that a stretch of plain ground does not show the piece repeating.
    const float window = VariantWindow(pixel);
    if (window > 0) colour = glm::mix(colour, Style(pixel, variant * kVariantSeedStep), window);
    return Variation(pixel, variant, colour);
  }

  // Ripples drift with the frames; the noise is shifted, not changed, so it still wraps.
  vec3 Water(vec2 pixel, int frame, float depth, int openPiece = -1) const {
    if (recipe_.molten) return Lava(pixel, frame, depth, openPiece);
    const vec2 drift = vec2(7, 3) * static_cast<float>(frame);
    const float ripple = std::pow(
        Crest(OpenWater(pixel, openPiece,
                        [&](vec2 at, int span) {
                          return WrappingClouds(at + drift, glm::ivec2(10, 8) * span, 3, 30, span);
                        })),
        3.0f);
    const float swell = OpenWater(pixel, openPiece, [&](vec2 at, int span) {
      return WrappingClouds(at - drift * 0.5f, glm::ivec2(4, 3) * span, 3, 40, span);
    });
    vec3 colour = glm::mix(recipe_.shallowWater, recipe_.deepWater,
                           std::clamp(depth * 0.85f + swell * 0.3f - 0.1f, 0.0f, 1.0f));
    colour *= 0.93f + 0.14f * ripple;
    if (ripple > 0.85f) colour = glm::mix(colour, recipe_.foam, (ripple - 0.85f) * 1.2f);
    if (recipe_.iceFloes) colour = Floes(pixel, frame, depth, colour);
    return colour;
  }

  // A noise of the water, `noise(at, span)` wrapping round `span` pieces each way. Open water,
  // away from the shores, is one of a block of pieces whose noise wraps round the block rather
  // than round each piece, so that a lake shows no grid; only a band along each edge, where it
  // meets shores and the other pieces, is the same on all of them.
  template <class Noise>
  static float OpenWater(vec2 pixel, int openPiece, const Noise& noise) {
    const float own = noise(pixel, 1);
    if (openPiece < 0) return own;
    const vec2 inBlock =
        pixel + vec2(openPiece % kOpenWaterSpan * kWidth, openPiece / kOpenWaterSpan * kHeight);
    const vec2 inside = glm::min(pixel, vec2(kWidth, kHeight) - pixel) / kOpenWaterEdge;
    const float share = glm::smoothstep(0.0f, 1.0f, std::min({inside.x, inside.y, 1.0f}));
    return share <= 0 ? own : glm::mix(own, noise(inBlock, kOpenWaterSpan), share);
  }

  vec3 Shore(vec2 pixel, unsigned neighbours, int frame) const {
    const float wobble = Wobble(pixel);
    const float water = ShoreWater(pixel, neighbours, recipe_.shoreReach);
    const vec3 land = Land(pixel, 0);
    if (water < 0.3f) return land;
    if (water < 0.47f) {
      // A strip of sand, darker where it is wet.
      const float along = (water - 0.3f) / 0.17f;
      const vec3 sand = recipe_.sand * (0.92f + 0.12f * WrappingNoise(pixel, {80, 60}, 70));
      const vec3 dry = glm::mix(land, sand, glm::smoothstep(0.0f, 0.35f, along));
      return glm::mix(dry, sand * 0.72f, glm::smoothstep(0.6f, 1.0f, along));
    }
    const float lap = 0.5f + 0.025f * std::sin(frame * kPi / 3 + wobble * 20);
    if (water < lap) return recipe_.foam * 0.9f;
    return Water(pixel, frame, std::clamp((water - 0.47f) * 2.2f, 0.0f, 1.0f));
  }

  // Land by the corners of its cell: a darker stretch of ground that fades towards the corners
  // that hold no shade, and over it bare earth where feet and wheels have worn it, in clearings
  // round the corners that hold one and along tracks between corners that hold either.
  vec3 Worn(vec2 pixel, unsigned corners) const {
    vec3 land = Land(pixel, 0);
    if (const float shade = Shade(pixel, corners); shade > 0) {
      const vec3 deep = glm::mix(recipe_.grassDark * 0.78f, land * 0.72f, 0.5f);
      land = glm::mix(land, deep, shade);
    }
    float earth = Earth(pixel, corners);
    if (earth <= 0) return land;
    const vec3 bare = Bare(pixel, corners);
    // Trodden snow is snow still: its drifts show through, and its edge fades out into the
    // drifts without the dark rim of earth.
    const bool snow = recipe_.ground == GroundStyle::kSnow;
    if (snow) earth = glm::smoothstep(0.0f, 1.0f, earth) * 0.8f;
    // The rim of the worn ground is darker, where grass and trodden soil mix.
    const float rim = (1 - std::abs(earth * 2 - 1)) * (snow ? 0.25f : 1.0f);
    vec3 mixed = glm::mix(land, bare, glm::smoothstep(0.0f, 1.0f, earth));
    // Islands of the ground as it was hold out in the worn stretch: tufts of grass in the earth,
    // lumps of snow in the slush.
    const float kept =
        glm::smoothstep(0.64f, 0.74f, PairedClouds(pixel, {14, 10}, 2, 880, corners));
    mixed = glm::mix(mixed, land, kept * 0.75f * earth);
    return mixed * (1 - 0.12f * rim);
  }

 private:
  // The corners of a cell, in pixels, from the north-west clockwise.
  static vec2 CornerAt(int corner) {
    constexpr std::array<vec2, kCellCorners> kAt{
        {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}}};
    return kAt[static_cast<std::size_t>(corner)];
  }

  // How far a pixel lies from a point or a segment, in tiles, so that the shapes keep their
  // proportions on the squashed ground.
  static float TileDistance(vec2 pixel, vec2 from, vec2 to) {
    const vec2 scale(1.0f / kTileSize.width, 1.0f / kTileSize.height);
    const vec2 a = from * scale, b = to * scale, p = pixel * scale;
    const vec2 along = b - a;
    const float length = glm::dot(along, along);
    const float t = length > 0 ? std::clamp(glm::dot(p - a, along) / length, 0.0f, 1.0f) : 0;
    return glm::length(p - (a + along * t));
  }

  // How much of a pixel is worn bare: the clearings and tracks, their edges frayed by noise that
  // wraps like the rest, and the tracks swaying a little away from the corners.
  float Earth(vec2 pixel, unsigned corners) const {
    // Radii, in tiles. A track's joint is fatter than the track, so that a track across a cell
    // reaches its neighbours only inside the joint, which they paint too.
    constexpr float kClearing = 5.0f, kTrack = 1.25f, kJoint = 2.0f;
    const float fray = (PairedClouds(pixel, {10, 8}, 3, 800, corners) - 0.5f) * 1.6f +
                       (PairedClouds(pixel, {4, 3}, 2, 805, corners) - 0.5f) * 2.2f +
                       (WrappingClouds(pixel, {40, 30}, 1, 810) - 0.5f) * 0.5f;
    float nearestCorner = 1e9f;
    for (int corner = 0; corner < kCellCorners; ++corner) {
      nearestCorner =
          std::min(nearestCorner, TileDistance(pixel, CornerAt(corner), CornerAt(corner)));
    }
    const vec2 sway = vec2(PairedClouds(pixel, {3, 2}, 2, 820, corners) - 0.5f,
                           PairedClouds(pixel, {3, 2}, 2, 830, corners) - 0.5f) *
                      vec2(kTileSize.width, kTileSize.height) * 3.0f *
                      glm::smoothstep(1.5f, 4.0f, nearestCorner);
    // Across the cell a track sways only well inside it, where no neighbour paints.
    const vec2 fromEdge =
        glm::min(pixel, vec2(kWidth, kHeight) - pixel) / vec2(kTileSize.width, kTileSize.height);
    const vec2 inner = sway * glm::smoothstep(2.5f, 4.5f, std::min(fromEdge.x, fromEdge.y));
    float reach = -1e9f;  // How far inside the nearest worn shape, in tiles.
    const auto worn = [&](int corner) {
      const Corner kind = CornerOf(corners, corner);
      return kind == Corner::kTrack || kind == Corner::kClearing;
    };
    for (int corner = 0; corner < kCellCorners; ++corner) {
      const Corner kind = CornerOf(corners, corner);
      if (!worn(corner)) continue;
      const float radius = kind == Corner::kClearing ? kClearing : kJoint;
      const vec2 at = CornerAt(corner);
      reach = std::max(reach, radius - TileDistance(pixel, at, at));
      // Tracks run along the cell's edges to the next corner, and across it between opposite
      // corners when the other two are grass.
      const int next = (corner + 1) % kCellCorners;
      if (worn(next)) {
        reach = std::max(reach, kTrack - TileDistance(pixel + sway, at, CornerAt(next)));
      }
      const int opposite = (corner + 2) % kCellCorners;
      if (corner < 2 && worn(opposite) && !worn(next) && !worn((corner + 3) % kCellCorners)) {
        reach = std::max(reach, kTrack - TileDistance(pixel + inner, at, CornerAt(opposite)));
      }
    }
    return std::clamp((reach + fray) * 2.2f, 0.0f, 1.0f);
  }

  // How dark a stretch of shaded ground is: eased between the corners, frayed by noise.
  float Shade(vec2 pixel, unsigned corners) const {
    const vec2 at = glm::smoothstep(0.0f, 1.0f, pixel / vec2(kWidth, kHeight));
    const auto weight = [&](int corner) {
      return CornerOf(corners, corner) == Corner::kShade ? 1.0f : 0.0f;
    };
    const float top = glm::mix(weight(0), weight(1), at.x);
    const float bottom = glm::mix(weight(3), weight(2), at.x);
    const float share = glm::mix(top, bottom, at.y);
    if (share <= 0) return 0;
    const float patches = PairedClouds(pixel, {6, 5}, 4, 840, corners) - 0.5f;
    return glm::smoothstep(0.15f, 0.85f, share + patches * 0.9f) * 0.42f;
  }

  // Trodden soil: pale where it is dry and packed, darker in its ruts, with pebbles.
  vec3 Bare(vec2 pixel, unsigned corners) const {
    const float dry = PairedClouds(pixel, {8, 6}, 3, 850, corners);
    const vec3 soil = recipe_.worn.value_or(recipe_.soil);
    // Packed snow is smoother than earth: its ruts are shallow and it is all of one tone.
    const float rough = recipe_.ground == GroundStyle::kSnow ? 0.4f : 1.0f;
    vec3 colour =
        glm::mix(soil * (1 - 0.18f * rough), glm::mix(soil, recipe_.sand, 0.35f * rough), dry);
    colour *= 1 + rough * 0.2f * (WrappingClouds(pixel, {48, 36}, 2, 860) - 0.5f);
    const float grain = Grain(pixel, 870);
    if (grain > 0.992f) colour = glm::mix(colour, recipe_.sand * 1.1f, 0.6f);
    // Grit in earth and sand; trodden snow has none.
    if (grain < 0.01f && recipe_.ground != GroundStyle::kSnow) colour *= 0.65f;
    return colour;
  }

  vec3 Grass(vec2 pixel, int shift) const {
    // The first piece is laid over whole stretches, round a random battle's starts most of all,
    // so its patches at the scale of the piece are faint, lest they show its repeats; the grain,
    // the clumps and the blades carry its look. The variants lay bolder patches, with straw,
    // inside their edges.
    const float bold = Bold(shift) * 0.8f;
    const float patches = WrappingClouds(pixel, {4, 3}, 4, 1 + shift);
    const float tufts = WrappingClouds(pixel, {12, 9}, 2, 5 + shift);
    const float fine = WrappingClouds(pixel, {32, 24}, 2, 9 + shift);
    vec3 colour = glm::mix(recipe_.grassDark, recipe_.grassLight,
                           0.36f + (patches - 0.5f) * 0.4f * bold + tufts * 0.3f + fine * 0.25f);
    // Clumps of grass, lit on their sides towards the upper left and dark in the hollows
    // between them, as the sun catches a sward.
    const auto clumps = [shift](vec2 at) {
      return WrappingClouds(at, {32, 24}, 2, 30 + shift) +
             WrappingClouds(at, {64, 48}, 1, 35 + shift) * 0.5f;
    };
    const float relief = std::clamp(Facing(pixel, clumps) * 6, -0.6f, 0.6f);
    const float hollow = glm::smoothstep(0.5f, 0.2f, clumps(pixel) / 1.5f);
    colour *= (1 + relief * 0.25f) * (1 - hollow * 0.18f);
    // Sun-dried straw in the lightest patches.
    const float straw = glm::smoothstep(0.62f, 0.8f, tufts * 0.6f + patches * 0.4f) * bold;
    colour = glm::mix(colour, glm::mix(recipe_.grassLight, recipe_.sand, 0.45f), straw * 0.3f);
    const float bare = glm::smoothstep(0.62f, 0.8f, WrappingClouds(pixel, {16, 12}, 3, 20 + shift));
    colour = glm::mix(colour, recipe_.soil, bare * 0.35f);
    colour *= 1 + Blade(pixel) * 1.5f * (1 - bare * 0.5f);
    return colour;
  }

  // Drifts laid by the wind, long across the view and sharp along their crests, lit from the
  // upper left, with glints of frost.
  vec3 Snow(vec2 pixel, int shift) const {
    const auto drift = [shift](vec2 at) {
      const float crest = Crest(WrappingClouds(at, {5, 11}, 2, 310 + shift));
      return WrappingClouds(at, {4, 7}, 3, 300 + shift) * 0.5f + crest * crest * 0.5f;
    };
    const float light = std::clamp(0.62f + Facing(pixel, drift) * 4.5f * Bold(shift), 0.0f, 1.0f);
    const float fine = WrappingClouds(pixel, {40, 30}, 2, 320 + shift);
    vec3 colour = glm::mix(recipe_.grassDark, recipe_.grassLight, light * 0.8f + fine * 0.2f);
    if (Grain(pixel, 340) > 0.994f) colour = glm::mix(colour, vec3(1), 0.7f);  // Frost glints.
    // Rocks break through where the drifts are thin, capped with the snow that settled on them.
    const float thin = glm::smoothstep(0.45f, 0.7f, WrappingClouds(pixel, {5, 4}, 2, 350 + shift));
    const Stone rock = Strewn(pixel, 0.015f + 0.07f * thin, 2.5f, 5.5f, 360 + shift);
    colour *= 1 - rock.shadow * 0.22f;
    if (rock.cover > 0) {
      const vec3 stone = recipe_.soil * (1.0f + 0.45f * rock.light);
      const vec3 capped =
          glm::mix(stone, recipe_.grassLight, glm::smoothstep(0.35f, 0.7f, rock.top));
      colour = glm::mix(colour, capped, rock.cover);
    }
    return colour;
  }

  // Broad dunes, and over them ripples that the wind combed in one direction, bent by noise.
  // The ripples run a whole number of times across the piece, so that they wrap with it.
  vec3 Sand(vec2 pixel, int shift) const {
    const auto dune = [shift](vec2 at) { return WrappingClouds(at, {3, 2}, 3, 400 + shift); };
    const float slope = Facing(pixel, dune);
    const float bend = WrappingClouds(pixel, {4, 3}, 2, 410 + shift) +
                       WrappingClouds(pixel, {9, 7}, 1, 415 + shift);
    const float phase = 2 * kPi * (pixel.x * 19 / kWidth + pixel.y * 27 / kHeight) + bend * 12;
    // A gentle rise towards the wind and a sharp lip in the lee.
    const float ripple = std::sin(phase) + 0.35f * std::sin(2 * phase);
    const float calm = glm::smoothstep(0.35f, 0.7f, WrappingClouds(pixel, {6, 4}, 2, 420 + shift));
    const float fine = WrappingClouds(pixel, {40, 30}, 2, 430 + shift);
    const float tone =
        0.45f + slope * 11 * Bold(shift) + ripple * 0.13f * (1 - calm * 0.6f) + fine * 0.12f;
    vec3 colour = glm::mix(recipe_.grassDark, recipe_.grassLight, std::clamp(tone, 0.0f, 1.0f));
    colour *= 0.96f + 0.08f * Grain(pixel, 450);
    // Pebbles lie in the troughs and the calm stretches, where the wind left them.
    const Stone pebble = Strewn(pixel, 0.02f + 0.07f * calm, 1.5f, 3.0f, 460 + shift);
    colour *= 1 - pebble.shadow * 0.18f;
    if (pebble.cover > 0) {
      const vec3 stone = recipe_.otherSpeck * (0.8f + 0.3f * pebble.light);
      colour = glm::mix(colour, stone, pebble.cover);
    }
    return colour;
  }

  // Ash and cinders, dark and dull, heaped in low drifts.
  vec3 Ash(vec2 pixel, int shift) const {
    const auto heap = [shift](vec2 at) { return WrappingClouds(at, {5, 4}, 3, 500 + shift); };
    const float light = std::clamp(0.5f + Facing(pixel, heap) * 10 * Bold(shift), 0.0f, 1.0f);
    const float fine = WrappingClouds(pixel, {40, 30}, 2, 510 + shift);
    vec3 colour = glm::mix(recipe_.grassDark, recipe_.grassLight, light * 0.7f + fine * 0.3f);
    const float cinders =
        glm::smoothstep(0.66f, 0.8f, WrappingClouds(pixel, {16, 12}, 3, 520 + shift));
    colour = glm::mix(colour, recipe_.soil, cinders * 0.6f);
    // The crust is broken into plates, darker along their cracks, whose lines wander.
    const vec2 wander = vec2(WrappingClouds(pixel, {8, 6}, 2, 540 + shift),
                             WrappingClouds(pixel, {8, 6}, 2, 545 + shift));
    const float crack = CrackAt(pixel + (wander - 0.5f) * 14.0f, 550 + shift);
    const float crusted =
        glm::smoothstep(0.42f, 0.62f, WrappingClouds(pixel, {3, 2}, 2, 570 + shift));
    colour *= 1 - crack * crusted * 0.32f * (1 - cinders * 0.5f);
    // Rubble: stones of every size, more of them among the cinders.
    const Stone rubble = Strewn(pixel, 0.04f + 0.14f * cinders, 1.5f, 3.6f, 560 + shift);
    colour *= 1 - rubble.shadow * 0.3f;
    if (rubble.cover > 0) {
      const vec3 stone =
          glm::mix(recipe_.grassLight, recipe_.otherSpeck, 0.5f) * (0.75f + 0.45f * rubble.light);
      colour = glm::mix(colour, stone, rubble.cover);
    }
    return colour * (0.9f + 0.2f * Grain(pixel, 530));
  }

  // Plates of ice, each with a darker rim where it sits in the water. They drift more slowly
  // than the ripples.
  vec3 Floes(vec2 pixel, int frame, float depth, vec3 colour) const {
    const vec2 drift = vec2(2, 1) * static_cast<float>(frame);
    // Thick near the shore, where the lake has frozen, thinning out into loose plates; the open
    // water has none, since a plate there would come back on every piece of it, in a grid.
    const float plate =
        WrappingClouds(pixel + drift, {9, 7}, 3, 600) + (1 - depth) * 0.5f - depth * 0.3f;
    if (plate < 0.8f) return colour;
    const float edge = glm::smoothstep(0.8f, 0.83f, plate);
    // Loose plates are thin and let the dark water through; the shore's ice is thick and white.
    const float thick = glm::smoothstep(0.0f, 0.6f, 1 - depth);
    const vec3 ice =
        glm::mix(glm::mix(recipe_.shallowWater, recipe_.foam, 0.55f), recipe_.foam, thick) *
        (0.88f + 0.12f * WrappingClouds(pixel, {24, 18}, 2, 610));
    return glm::mix(colour * 0.8f, ice, edge);
  }

  // Lava: a black crust broken into plates, glowing along its cracks, the glow breathing from
  // frame to frame.
  vec3 Lava(vec2 pixel, int frame, float depth, int openPiece) const {
    const vec2 drift = vec2(2, 1) * static_cast<float>(frame);
    const float crack = Crest(OpenWater(pixel, openPiece, [&](vec2 at, int span) {
      return WrappingClouds(at + drift, glm::ivec2(7, 5) * span, 3, 700, span);
    }));
    const float swell = OpenWater(pixel, openPiece, [&](vec2 at, int span) {
      return WrappingClouds(at - drift * 0.5f, glm::ivec2(4, 3) * span, 3, 710, span);
    });
    const float pulse = 0.8f + 0.2f * std::sin(frame * kPi / 2 + swell * 6);
    // Near the bank the crust is thin and the flow shows through.
    const float thin = (1 - depth) * 0.35f;
    const float heat =
        std::clamp(glm::smoothstep(0.86f, 0.98f, crack + thin * 0.3f) * pulse + thin, 0.f, 1.f);
    const vec3 crust = recipe_.deepWater *
                       (0.7f + 0.5f * OpenWater(pixel, openPiece, [](vec2 at, int span) {
                                 return WrappingClouds(at, glm::ivec2(30, 22) * span, 2, 720, span);
                               }));
    const vec3 glow =
        glm::mix(recipe_.shallowWater, recipe_.foam, glm::smoothstep(0.75f, 1.f, heat));
    return glm::mix(crust, glow, glm::smoothstep(0.15f, 0.6f, heat));
  }

  // How much the ground faces the light of the upper left, from the slope of its height.
  template <class Height>
  static float Facing(vec2 pixel, const Height& height) {
    constexpr float kStep = 2;
    const float dx = height(pixel + vec2(kStep, 0)) - height(pixel - vec2(kStep, 0));
    const float dy = height(pixel + vec2(0, kStep)) - height(pixel - vec2(0, kStep));
    return (dx + dy) * 0.5f;  // Rising away from the light, the ground turns towards it.
  }

  // Each pixel's own grain, the same across every piece.
  static float Grain(vec2 pixel, int seed) {
    return Hash(Wrap(static_cast<int>(pixel.x), kWidth) + seed * 1000,
                Wrap(static_cast<int>(pixel.y), kHeight) + seed);
  }

  float Blade(vec2 pixel) const {
    const int x = Wrap(static_cast<int>(pixel.x), kWidth),
              y = Wrap(static_cast<int>(pixel.y), kHeight);
    return blades_.light[y * kWidth + x];
  }

  static constexpr int kVariantSeedStep = 1009;

  // How strongly a ground's features at the scale of a whole piece show: faintly in the first
  // piece, which is laid over whole stretches and would show its repeats, in full inside the
  // variants.
  static float Bold(int shift) { return shift < kVariantSeedStep ? 0.5f : 1.0f; }

  // Stones catch the eye, so that the same few in every piece would show the grid of the pieces:
  // they lie only inside the variants after the first, whose seeds are moved on by the step, and
  // each of those lays its own.
  static Stone Strewn(vec2 pixel, float share, float smallest, float largest, int seed) {
    constexpr float kClearOfEdges = 64;
    if (seed < kVariantSeedStep) return {};
    return StoneAt(pixel, share, smallest, largest, seed, kClearOfEdges);
  }

  vec3 Style(vec2 pixel, int shift) const {
    switch (recipe_.ground) {
      case GroundStyle::kGrass: return Grass(pixel, shift);
      case GroundStyle::kSnow: return Snow(pixel, shift);
      case GroundStyle::kSand: return Sand(pixel, shift);
      case GroundStyle::kAsh: return Ash(pixel, shift);
    }
    return Grass(pixel, shift);
  }

  // 0 at the edges of a piece, rising to 1 a fifth of the way in.
  static float VariantWindow(vec2 pixel) {
    const vec2 inside = glm::min(pixel, vec2(kWidth, kHeight) - pixel) / 60.0f;
    return glm::smoothstep(0.0f, 1.0f, std::min({inside.x, inside.y, 1.0f}));
  }

  // Each variant has its own lighter and darker stretches and a few flowers, all away from the
  // edges, so that the plain pieces stay alike where they meet.
  vec3 Variation(vec2 pixel, int variant, vec3 colour) const {
    const float window = VariantWindow(pixel);
    if (window <= 0) return colour;
    const float tone = WrappingClouds(pixel, {3, 2}, 3, 100 + variant) - 0.5f;
    colour *= 1 + tone * 0.5f * window;
    const glm::ivec2 cell(glm::floor(pixel / 6.0f));
    if (window < 1 || Hash(cell.x + variant * 1000, cell.y) > 0.02f) return colour;
    if (glm::length(pixel - (vec2(cell) + 0.5f) * 6.0f) > 1.2f) return colour;
    return Hash(cell.x, cell.y + variant) < 0.5f ? recipe_.speck : recipe_.otherSpeck;
  }

  const TerrainRecipe& recipe_;
  GrassBlades blades_;
};

vec3 PaintPixel(const TerrainPainter& painter, const TerrainPieceKind& kind, vec2 pixel,
                int frame) {
  if (kind.water) return painter.Water(pixel, frame, 1, kind.variant);
  if (kind.corners != 0) return painter.Worn(pixel, kind.corners);
  if (kind.neighbours != 0) return painter.Shore(pixel, kind.neighbours, frame);
  return painter.Land(pixel, kind.variant);
}

bool IsAnimated(const TerrainPieceKind& kind) { return kind.water || kind.neighbours != 0; }

TerrainPiece PieceRecord(const TerrainRecipe& recipe, const TerrainPieceKind& kind) {
  TerrainPiece piece{.tag = FourCc::FromText(kind.tag)};
  if (IsAnimated(kind)) {
    piece.animated = true;
    piece.frameCount = TerrainPiece::kSharedCycle;
  }
  for (int x = 0; x < TerrainPiece::kTiles; ++x) {
    for (int y = 0; y < TerrainPiece::kTiles; ++y) {
      const vec2 middle((x % kTerrainCellTiles + 0.5f) * kTileSize.width,
                        (y % kTerrainCellTiles + 0.5f) * kTileSize.height);
      const float water = kind.water ? 1 : ShoreWater(middle, kind.neighbours, recipe.shoreReach);
      // Beside deep water the shallows can be waded, with a splash; nobody wades in lava.
      const float deep = recipe.molten ? kShallow : kDeep;
      const std::uint8_t ground = water > deep       ? kWaterGround
                                  : water > kShallow ? kShallowGround
                                                     : kPlainGround;
      piece.tiles[x][y] = {0, ground, static_cast<std::int8_t>(ground != kWaterGround)};
    }
  }
  return piece;
}

}  // namespace

bool IsCornerCode(unsigned code) {
  return (code & ~(kOddColumn | kOddRow)) < 1U << (2 * kCellCorners);
}

// A corner counts only when neither side beside it is water: a side's shore covers the corner.
unsigned CanonicalShore(unsigned neighbours) {
  for (int corner = 1; corner < kNeighbourCount; corner += 2) {
    const unsigned sides = 1U << (corner - 1) | 1U << ((corner + 1) % kNeighbourCount);
    if (neighbours & sides) neighbours &= ~(1U << corner);
  }
  return neighbours;
}

TerrainRecipe ReadTerrainRecipe(const Source& source) {
  source.AllowOnly({"family", "prefix", "letter", "types", "ground", "ice_floes", "molten",
                    "colours", "blades", "shore_reach", "variants"});
  TerrainRecipe recipe;
  recipe.family = source["family"].Text();
  recipe.letter = source["letter"].Text(1).empty() ? 'G' : source["letter"].Text(1)[0];
  if (const Source prefix = source["prefix"]; prefix && !prefix.Text(1).empty()) {
    recipe.prefix = prefix.Text(1)[0];
  }
  const Source types = source["types"];
  recipe.group = types["group"].Int(recipe.group);
  recipe.land = types["land"].Int(recipe.land);
  recipe.water = types["water"].Int(recipe.water);
  constexpr std::array<Named<GroundStyle>, 4> kGrounds{{
      {"grass", GroundStyle::kGrass},
      {"snow", GroundStyle::kSnow},
      {"sand", GroundStyle::kSand},
      {"ash", GroundStyle::kAsh},
  }};
  if (const Source ground = source["ground"]) recipe.ground = ground.OneOf(kGrounds).value;
  recipe.iceFloes = source["ice_floes"].Flag();
  recipe.molten = source["molten"].Flag();
  // The ground's two tones are the grass's in a green family.
  constexpr std::array<std::pair<std::string_view, vec3 TerrainRecipe::*>, 11> kColours{{
      {"grass_dark", &TerrainRecipe::grassDark},
      {"grass_light", &TerrainRecipe::grassLight},
      {"ground_dark", &TerrainRecipe::grassDark},
      {"ground_light", &TerrainRecipe::grassLight},
      {"speck", &TerrainRecipe::speck},
      {"other_speck", &TerrainRecipe::otherSpeck},
      {"soil", &TerrainRecipe::soil},
      {"sand", &TerrainRecipe::sand},
      {"deep_water", &TerrainRecipe::deepWater},
      {"shallow_water", &TerrainRecipe::shallowWater},
      {"foam", &TerrainRecipe::foam},
  }};
  for (const auto& [name, field] : kColours) {
    if (const Source given = source["colours"][name]) {
      const Rgb rgb = given.Colour();
      recipe.*field = vec3(rgb.red, rgb.green, rgb.blue) / 255.0f;
    }
  }
  if (const Source worn = source["colours"]["worn"]) {
    const Rgb rgb = worn.Colour();
    recipe.worn = vec3(rgb.red, rgb.green, rgb.blue) / 255.0f;
  }
  recipe.blades = source["blades"].Int(recipe.blades);
  recipe.shoreReach = source["shore_reach"].Real(recipe.shoreReach);
  recipe.variants = std::clamp(source["variants"].Int(recipe.variants), 1, 10);
  return recipe;
}

std::vector<TerrainPieceKind> ListTerrainPieces(const TerrainRecipe& recipe) {
  const std::string letter(1, recipe.letter);
  const std::string tags = std::string(1, recipe.prefix) + letter;
  std::vector<TerrainPieceKind> kinds;
  for (int variant = 0; variant < recipe.variants; ++variant) {
    const std::string tag = Format("%sX%d", tags, variant);
    kinds.push_back({tag, tag, false, variant, 0});
  }
  for (int piece = 0; piece < kOpenWaterBlock * kOpenWaterBlock; ++piece) {
    const std::string water = Format("%sW%d", tags, piece);
    kinds.push_back({water, water, true, piece, 0});
  }
  // One piece for each way of lying that looks different. Listing every way would take 255 of
  // the game's 1024 slots for pieces, and not even four families would fit.
  for (unsigned neighbours = 1; neighbours < 1U << kNeighbourCount; ++neighbours) {
    if (CanonicalShore(neighbours) != neighbours) continue;
    kinds.push_back({Format("S%s%02X", letter, neighbours), Format("%s%02X", tags, neighbours),
                     false, 0, neighbours});
  }
  // Worn and shaded land, each named by its corners in letters that no other piece takes.
  for (unsigned code = 1; code < 1U << (2 * kCellCorners); ++code) {
    if (!IsCornerCode(code)) continue;
    // An odd row moves the family's first letter on by one, an odd column takes letters for the
    // last place instead of a hex digit.
    for (const unsigned place : {0U, kOddColumn, kOddRow, kOddColumn | kOddRow}) {
      const char first = static_cast<char>(recipe.prefix + ((place & kOddRow) != 0 ? 1 : 0));
      const char last = (place & kOddColumn) == 0 ? Format("%X", code % kCornerLetterSpan)[0]
                                                  : kCornerLetters[code % kCornerLetterSpan];
      const std::string tag =
          Format("%c%s%c%c", first, letter, kCornerLetters[code / kCornerLetterSpan], last);
      kinds.push_back({tag, tag, false, 0, 0, code | place});
    }
  }
  return kinds;
}

std::array<Rgb, kPaletteSize> FitTerrainPalette(const TerrainRecipe& recipe) {
  // A coarse look at the pieces that hold every kind of ground.
  const TerrainPainter painter(recipe);
  constexpr int kStep = 3;
  std::vector<vec3> colours;
  for (const unsigned neighbours : {0x00U, 0x01U, 0x11U, 0x55U, 0x1CU, 0x02U}) {
    for (int frame = 0; frame < kWaterFrames; frame += 2) {
      const TerrainPieceKind kind{"", "", false, 1, neighbours};
      for (int y = frame; y < kHeight; y += kStep) {
        for (int x = frame; x < kWidth; x += kStep) {
          colours.push_back(
              glm::clamp(PaintPixel(painter, kind, vec2(x, y) + 0.5f, frame), 0.0f, 1.0f));
        }
      }
    }
  }
  for (int y = 0; y < kHeight; y += kStep) {
    for (int x = 0; x < kWidth; x += kStep) {
      colours.push_back(glm::clamp(painter.Water(vec2(x, y) + 0.5f, 1, 1), 0.0f, 1.0f));
    }
  }
  // Worn and shaded land, in about the share of the ground that the maps give them.
  constexpr auto kWorn =
      CornerCode({Corner::kClearing, Corner::kTrack, Corner::kGrass, Corner::kTrack});
  constexpr auto kShaded =
      CornerCode({Corner::kShade, Corner::kShade, Corner::kGrass, Corner::kShade});
  for (const unsigned corners : {kWorn, kWorn | kOddColumn | kOddRow, kShaded}) {
    const TerrainPieceKind kind{"", "", false, 0, 0, corners};
    for (int y = 1; y < kHeight; y += kStep) {
      for (int x = 1; x < kWidth; x += kStep) {
        colours.push_back(glm::clamp(PaintPixel(painter, kind, vec2(x, y) + 0.5f, 0), 0.0f, 1.0f));
      }
    }
  }
  std::array<Rgb, kPaletteSize> palette{};
  const std::vector<vec3> fitted = FitPalette(colours, kPaletteSize);
  for (int i = 0; i < std::ssize(fitted); ++i) palette[i] = ToRgb(fitted[i]);
  return palette;
}

std::vector<Product> MakeTerrainPiece(const TerrainRecipe& recipe, const TerrainPieceKind& kind,
                                      const std::array<Rgb, kPaletteSize>& palette,
                                      bool withPicture) {
  const std::string archive = "Assets/Terrain/" + recipe.family + ".xcr";
  const auto record = WriteRecord(PieceRecord(recipe, kind));
  std::vector<Product> products{
      Product::Entry(archive, kind.id + ".ter", Bytes(record.begin(), record.end()))};
  if (!withPicture) return products;

  const TerrainPainter painter(recipe);
  std::vector<vec3> colours;
  for (const Rgb& rgb : palette) colours.push_back(vec3(rgb.red, rgb.green, rgb.blue) / 255.0f);
  NearestColour nearest(colours);
  const int frames = IsAnimated(kind) ? kWaterFrames : 1;
  IndexedBitmap bitmap{{{kWidth, kHeight * frames}, {}}, palette};
  bitmap.picture.codes.reserve(static_cast<std::size_t>(kWidth) * kHeight * frames);
  for (int frame = 0; frame < frames; ++frame) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const vec3 colour = PaintPixel(painter, kind, vec2(x, y) + 0.5f, frame);
        bitmap.picture.codes.push_back(
            static_cast<std::uint8_t>(nearest(glm::clamp(colour, 0.0f, 1.0f))));
      }
    }
  }
  products.push_back(Product::Entry(archive, kind.tag + ".BMP", EncodeIndexedBitmap(bitmap)));
  return products;
}

Product TerrainList(const TerrainRecipe& recipe, const std::vector<TerrainPieceKind>& kinds) {
  std::string text = "<Terrain>\n";
  text += Format("  <Group type=\"%d\" name=\"%s\"/>\n", recipe.group, recipe.family);
  const auto edges = [&](const TerrainPieceKind& kind) {
    std::string list;
    for (int i = 0; i < kNeighbourCount; ++i) {
      const bool water = kind.water || (kind.neighbours & 1U << i);
      list += Format(i == 0 ? "%d" : ",%d", water ? recipe.water : recipe.land);
    }
    return list;
  };
  const auto tile = [&](const TerrainPieceKind& kind, const std::string& name, bool smooth,
                        bool useInSmooth) {
    text += Format(
        "    <Tile id=\"%s\" name=\"%s\" palette=\"default\" edge=\"%s\" smooth=\"%s\" "
        "useinsmooth=\"%s\"/>\n",
        kind.id, name, edges(kind), smooth ? "yes" : "no", useInSmooth ? "yes" : "no");
  };
  text += Format("  <SubGroup type=\"%d\" name=\"Land\"/>\n", recipe.land);
  // A worn or shaded piece fits only beside the corners it was painted for, so a smoothing of
  // the ground never picks one.
  for (const TerrainPieceKind& kind : kinds) {
    if (kind.water) continue;
    if (kind.corners != 0) {
      tile(kind, "Worn", true, false);
    } else {
      tile(kind, kind.neighbours == 0 ? "Land" : "Shore", true, true);
    }
  }
  text += Format("  <SubGroup type=\"%d\" name=\"Water\"/>\n", recipe.water);
  for (const TerrainPieceKind& kind : kinds) {
    if (kind.water) tile(kind, "Water", false, false);
  }
  text += "</Terrain>\n";
  return Product::TextFile("Assets/Terrain/" + recipe.family + ".en", text);
}

}  // namespace kv::content::art
