/*
 * Builds small map signs out of simple shapes and lays them into a relief, and works out points
 * over an area or along a line where such signs can stand. Each maker turns a foot, a size, a
 * colour and a seed into a list of parts; LayMark picks the maker by kind, and LayParts lays the
 * list in order, so later parts cover earlier ones. The point functions touch no relief. Chance
 * comes from Hash and Noise alone, so equal arguments give equal results.
 */
#include "content/painting/marks.h"

#include <algorithm>
#include <numbers>

#include "content/painting/noise.h"

namespace kv::content {
namespace {

const vec3 kInk = Tint(0x2A2118);
const vec3 kBark = Tint(0x5A4028);
const vec3 kPool = Tint(0x3C6470);

// Drawn colour with a little grain, lit as the ground around it is.
Finish Drawn(vec3 colour, float grain) {
  // The factor runs from 1 - grain / 2 to 1 + grain / 2: a grain of 0.16 gives 0.92 to 1.08.
  return [=](vec2 at) { return Grain{colour * (1 - grain / 2 + grain * Noise(at * 0.45f))}; };
}

// `along` must have a length, because normalising a zero vector divides by zero.
vec2 Normal(vec2 along) { return glm::normalize(vec2(-along.y, along.x)); }

// Between -1 and 1.
float Shake(int seed, int index, int salt) { return 2 * Hash(seed * 7919 + index, salt) - 1; }

struct Part {
  Shape shape;
  float rise;
  // Lay divides by this distance, so it must stay above zero.
  float bevel;
  vec3 colour;
  bool rounded = true;
};

// All the ink goes down before the first part, so that the outline of one part cannot cover its
// neighbour and ink shows only around the whole mark.
void LayParts(Relief& relief, const std::vector<Part>& parts, float base, float outline) {
  if (outline > 0) {
    for (const Part& part : parts) relief.Lay(Grown(part.shape, outline), {base, base}, Flat(kInk));
  }
  for (const Part& part : parts) {
    relief.Lay(part.shape, {base, base + part.rise, part.bevel, part.rounded},
               Drawn(part.colour, 0.16f));
  }
}

// The trunk ends at 0.4 of the size, which is inside the crown: the crown's lower edge lies
// between 0.16 and 0.28.
std::vector<Part> TreeParts(vec2 foot, float size, vec3 colour, int seed) {
  const float radius = size * (0.4f + 0.06f * Shake(seed, 0, 1));
  const vec2 crown = foot + vec2(0.05f * size * Shake(seed, 1, 1), -size * 0.62f);
  return {
      {Stroke({foot, foot - vec2(0, size * 0.4f)}, std::max(size * 0.14f, 1.0f)), 0.5f, 1, kBark},
      {Disc(crown, radius), radius * 0.8f, radius, colour * (0.92f + 0.1f * Shake(seed, 2, 1))}};
}

std::vector<Part> PineParts(vec2 foot, float size, vec3 colour, int seed) {
  const float half = size * (0.32f + 0.05f * Shake(seed, 0, 2));
  const vec2 top = foot - vec2(0, size * 1.15f);
  const vec2 low = foot - vec2(0, size * 0.22f);
  return {
      {Stroke({foot, low}, std::max(size * 0.12f, 1.0f)), 0.5f, 1, kBark},
      {Polygon({low - vec2(half, 0), top, low + vec2(half, 0)}), half * 0.9f, half, colour, false}};
}

// Lit on the left and in shade on the right, as a pen would draw it.
std::vector<Part> PeakParts(vec2 foot, float size, vec3 colour, int seed) {
  const float half = size / 2;
  const float height = size * (0.85f + 0.2f * Shake(seed, 0, 3));
  const vec2 apex = foot + vec2(0.14f * size * Shake(seed, 1, 3), -height);
  // Both faces end on `apex` and `ridgeFoot`, so they meet along one ridge without a gap.
  const vec2 ridgeFoot = foot + vec2(0.1f * size * Shake(seed, 2, 3), 0);
  const float rise = height * 0.3f;
  std::vector<Part> parts{
      {Polygon({foot - vec2(half, 0), apex, ridgeFoot}), rise, half * 0.5f, colour * 1.12f, false},
      {Polygon({ridgeFoot, apex, foot + vec2(half, 0)}), rise, half * 0.5f, colour * 0.62f, false}};
  // At size 14 a peak is about 12 pixels high and its snow reaches less than 4 pixels down; on
  // smaller ones it would be a speck.
  if (size >= 14) {
    // Snow on the heights, reaching further down the lit side.
    const vec2 left = glm::mix(apex, foot - vec2(half, 0), 0.3f);
    const vec2 right = glm::mix(apex, foot + vec2(half, 0), 0.22f);
    // Nearer the apex than `left` and `right` are, which cuts a notch into the snow's lower edge
    // at the ridge.
    const vec2 middle = glm::mix(apex, ridgeFoot, 0.2f);
    parts.push_back(
        {Polygon({left, apex, right, middle}), rise * 1.05f, half * 0.3f, Tint(0xECE8E0), false});
  }
  return parts;
}

std::vector<Part> HillParts(vec2 foot, float size, vec3 colour, int seed) {
  const float height = size * (0.38f + 0.06f * Shake(seed, 0, 4));
  std::vector<vec2> arc;
  for (int step = 0; step <= 12; ++step) {
    // From pi to two pi the sine is negative, and y grows downwards, so the arc stands above the
    // foot. Polygon closes it along the ground.
    const float angle = std::numbers::pi_v<float> * (1 + step / 12.0f);
    arc.push_back(foot + vec2(std::cos(angle) * size / 2, std::sin(angle) * height));
  }
  return {{Polygon(arc), height * 0.5f, height, colour}};
}

std::vector<Part> ReedParts(vec2 foot, float size, vec3 colour, int seed) {
  const float width = std::max(size * 0.1f, 0.9f);
  std::vector<Part> parts{
      {Stroke({foot - vec2(size * 0.6f, -1), foot + vec2(size * 0.6f, 1)}, width), 0.2f, 1,
       glm::mix(colour, kPool, 0.75f)}};
  for (int blade = -1; blade <= 1; ++blade) {
    // The indices 0 to 2 sway the tips and 3 to 5 set the lengths, so no two values are linked. At
    // size 10 the middle blade is 7 to 10 pixels tall and the outer ones 6 to 9.
    const vec2 tip =
        foot + vec2(blade * size * 0.3f + 0.1f * size * Shake(seed, blade + 1, 5),
                    -size * (0.85f + 0.15f * Shake(seed, blade + 4, 5) - 0.1f * std::abs(blade)));
    parts.push_back({Stroke({foot, tip}, width), 0.6f, 1, colour});
  }
  return parts;
}

// With a rise of 0 the wave is a line of colour at the height of its foot.
std::vector<Part> WaveParts(vec2 foot, float size, vec3 colour, int seed) {
  const float half = size / 2 * (0.85f + 0.15f * Shake(seed, 0, 6));
  const float lift = size * 0.16f;
  return {{Stroke({foot - vec2(half, 0), foot + vec2(-half / 2, -lift), foot,
                   foot + vec2(half / 2, -lift), foot + vec2(half, 0)},
                  std::max(size * 0.1f, 0.9f)),
           0, 1, colour}};
}

// Two broken walls and a fallen block.
std::vector<Part> RuinParts(vec2 foot, float size, vec3 colour, int seed) {
  // Edges are given in shares of the size, with `top` counted upwards from the foot.
  const auto block = [&](float left, float right, float top) {
    return Box({foot + vec2(left, -top) * size, foot + vec2(right, 0) * size});
  };
  const float first = 0.75f + 0.15f * Shake(seed, 0, 7);
  return {{block(-0.5f, -0.26f, first), size * 0.2f, 1, colour, false},
          {block(-0.26f, 0.08f, first * 0.35f), size * 0.1f, 1, colour * 0.85f, false},
          {block(0.08f, 0.3f, 0.5f), size * 0.16f, 1, colour * 0.9f, false},
          {block(0.36f, 0.56f, 0.14f), size * 0.06f, 1, colour * 0.8f, false}};
}

std::vector<Part> DotParts(vec2 foot, float size, vec3 colour, int) {
  return {{Disc(foot, size / 2), 0.3f, size / 2, colour}};
}

}  // namespace

// Each cell of a square grid offers one point, moved by at most 0.45 of a cell so that it stays in
// its own. With a spacing of 10, column 2 gives an x between 20.5 and 29.5.
std::vector<vec2> ScatterOver(const Shape& shape, float spacing, int seed) {
  // Keeps the divisions below from zero and the number of cells within bounds.
  spacing = std::max(spacing, 1.0f);
  std::vector<vec2> points;
  const glm::ivec2 low(glm::floor(shape.bounds.low / spacing));
  const glm::ivec2 high(glm::ceil(shape.bounds.high / spacing));
  for (int row = low.y; row <= high.y; ++row) {
    for (int column = low.x; column <= high.x; ++column) {
      const vec2 at = (vec2(column, row) + 0.5f +
                       0.45f * vec2(Shake(seed, column, row), Shake(seed + 1, column, row))) *
                      spacing;
      // Leaves a margin of a quarter of the spacing, so that marks do not sit right on the edge.
      if (shape.distance(at) < -spacing * 0.25f) points.push_back(at);
    }
  }
  // Marks laid in this order cover those behind them. A stable sort keeps ties in the same order
  // on every run.
  std::ranges::stable_sort(points, {}, [](vec2 point) { return point.y; });
  return points;
}

std::vector<vec2> SpacedAlong(const std::vector<vec2>& line, float spacing, float sway, int seed) {
  spacing = std::max(spacing, 1.0f);
  std::vector<vec2> points;
  float carried = 0;  // How far into the next segment the next point lies.
  for (std::size_t i = 1; i < line.size(); ++i) {
    const vec2 along = line[i] - line[i - 1];
    const float length = glm::length(along);
    // A repeated point has no direction for Normal to work with.
    if (length <= 0) continue;
    // Steps within a segment vary from 0.8 to 1.2 of the spacing: 8 to 12 pixels for a spacing of
    // 10.
    for (float at = carried; at <= length;
         at += spacing * (0.8f + 0.4f * Hash(seed, points.size()))) {
      const int index = static_cast<int>(points.size());
      points.push_back(line[i - 1] + along * (at / length) +
                       Normal(along) * sway * Shake(seed, index, 8));
      carried = at;
    }
    carried = std::max(carried + spacing - length, 0.0f);
  }
  return points;
}

std::vector<vec2> Meander(const std::vector<vec2>& line, float sway, int seed) {
  if (line.size() < 2 || sway <= 0) return line;
  const float step = std::max(sway * 1.5f, 3.0f);
  std::vector<vec2> wandering{line.front()};
  float travelled = 0;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const vec2 along = line[i] - line[i - 1];
    const float length = glm::length(along);
    // At least one piece, so that a short segment still passes on its end point. A sway of 4 gives
    // a step of 6, and a segment of 20 then has 3 pieces.
    const int pieces = std::max(static_cast<int>(length / step), 1);
    for (int piece = 1; piece <= pieces; ++piece) {
      const float share = static_cast<float>(piece) / pieces;
      const vec2 at = line[i - 1] + along * share;
      const bool last = i + 1 == line.size() && piece == pieces;
      // The noise is read by the distance travelled along the whole line, so the amount of swing
      // carries on smoothly past a corner. One swell spans about 2.5 steps, and the seed picks the
      // row.
      const float swing = 2 * Noise(vec2((travelled + length * share) / (step * 2.5f), seed)) - 1;
      wandering.push_back(last ? at : at + Normal(along) * sway * swing);
    }
    travelled += length;
  }
  return wandering;
}

void LayMark(Relief& relief, const MarkStyle& style, vec2 foot, int seed) {
  using Maker = std::vector<Part> (*)(vec2, float, vec3, int);
  // In the order of MarkKind, whose value is the index here. A new kind needs its maker at the
  // same place, or the lookup picks the wrong one or runs past the end.
  constexpr auto kMakers = std::to_array<Maker>(
      {TreeParts, PineParts, PeakParts, HillParts, ReedParts, WaveParts, RuinParts, DotParts});
  const auto parts =
      kMakers[static_cast<std::size_t>(style.kind)](foot, style.size, style.colour, seed);
  // The height is read once, before anything is laid, so the whole mark stands level even on a
  // slope.
  LayParts(relief, parts, relief.HeightAt(foot), style.outline);
}

void LayRiver(Relief& relief, const std::vector<vec2>& line, vec2 widths, vec3 colour,
              float outline) {
  float total = 0;
  for (std::size_t i = 1; i < line.size(); ++i) total += glm::distance(line[i - 1], line[i]);
  std::vector<std::pair<Shape, float>> reaches;  // And the height of the ground beside them.
  float travelled = 0;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const float middle = travelled + glm::distance(line[i - 1], line[i]) / 2;
    // Taken at the middle of the reach: widths of 2 and 6 over two equal reaches give 3 and 5.
    const float width = glm::mix(widths.x, widths.y, total > 0 ? middle / total : 0.0f);
    // Heights are gathered before any reach is laid. Each reach starts where the last one ends, so
    // reading later would find the sunken water and let the river step down at every point.
    reaches.emplace_back(Stroke({line[i - 1], line[i]}, width), relief.HeightAt(line[i - 1]));
    travelled += glm::distance(line[i - 1], line[i]);
  }
  if (outline > 0) {
    for (const auto& [reach, bank] : reaches)
      relief.Lay(Grown(reach, outline), {bank, bank}, Flat(kInk));
  }
  for (const auto& [reach, bank] : reaches) {
    // The bed sinks 0.6 over the first 1.5 pixels from the bank, so a stream narrower than 3
    // pixels stays shallower.
    relief.Lay(reach, {bank, bank - 0.6f, 1.5f}, Water(colour));
  }
}

}  // namespace kv::content
