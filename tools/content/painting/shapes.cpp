/*
 * Makes shapes out of an area and a function that measures the distance to the outline. Box,
 * Polygon and Stroke measure directly, while Rim, Grown and Turned ask the shape they wrap. The
 * functions hold copies of what they need, so a shape can outlive its arguments. The area has to
 * contain the whole inside, because a relief looks no further than a little beyond it. Lettering
 * has no formula to measure by, so it draws the text into a mask and stores the distances.
 */
#include "content/painting/shapes.h"

#include <memory>
#include <numbers>

#include "display/fonts/font_face.h"

namespace kv::content {
namespace {

// Larger than any distance in a picture, yet its square still fits a float, which DepthWithin
// relies on.
constexpr float kFar = 1e6f;

Area BoundsOf(const std::vector<vec2>& points) {
  Area bounds{vec2(kFar), vec2(-kFar)};
  for (const vec2 point : points)
    bounds = {glm::min(bounds.low, point), glm::max(bounds.high, point)};
  return bounds;
}

float DistanceToSegment(vec2 point, vec2 from, vec2 to) {
  const vec2 along = to - from;
  // The lower limit keeps a segment whose ends coincide from dividing by zero; the distance is
  // then that to the point.
  const float share = glm::dot(point - from, along) / std::max(glm::dot(along, along), 1e-6f);
  return glm::distance(point, from + along * glm::clamp(share, 0.0f, 1.0f));
}

// For every cell, how far the nearest one is that is not `inside`. Two sweeps hand on the way to
// it.
Grid<float> DepthWithin(const Grid<char>& mask, bool inside) {
  Grid<vec2> way(mask.Extent());
  // Holds vectors rather than lengths, so that the result is the straight distance: a way of 3
  // across and 4 down gives 5, not 7 steps.
  ForEachPoint(mask.Bounds(), [&](Point at) { way[at] = vec2(mask[at] == inside ? kFar : 0); });
  const auto [width, height] = mask.Extent();
  for (const int sweep : {1, -1}) {
    ForEachPoint(mask.Bounds(), [&, last = Point{width - 1, height - 1}](Point at) {
      if (sweep < 0) at = last - at;
      // These four have already been visited in this sweep; the second sweep runs backwards and
      // mirrors them.
      for (const Point step : {Point{-1, 0}, Point{-1, -1}, Point{0, -1}, Point{1, -1}}) {
        const Point neighbour{step.x * sweep, step.y * sweep};
        // Grid would answer for a place outside with a border cell, and the way through it would
        // be false.
        if (!mask.Bounds().Contains(at + neighbour)) continue;
        const vec2 through = way[at + neighbour] + vec2(neighbour.x, neighbour.y);
        if (glm::dot(through, through) < glm::dot(way[at], way[at])) way[at] = through;
      }
    });
  }
  Grid<float> depth(mask.Extent());
  ForEachPoint(mask.Bounds(), [&](Point at) { depth[at] = glm::length(way[at]); });
  return depth;
}

}  // namespace

Shape Box(Area area, float cornerRadius) {
  return {area, [=](vec2 point) {
            const vec2 beyond =
                glm::abs(point - area.Centre()) - area.Extent() / 2.0f + cornerRadius;
            // The first term measures outside the corner centres, the second inside. At the middle
            // of a 10 by 10 box with radius 2, `beyond` is -3 and the distance -3 - 2 = -5.
            return glm::length(glm::max(beyond, 0.0f)) +
                   std::min(std::max(beyond.x, beyond.y), 0.0f) - cornerRadius;
          }};
}

Shape Disc(vec2 centre, float radius) { return Box({centre - radius, centre + radius}, radius); }

Shape Polygon(std::vector<vec2> corners) {
  return {BoundsOf(corners), [corners](vec2 point) {
            float nearest = kFar;
            bool inside = false;
            for (std::size_t i = 0; i < corners.size(); ++i) {
              const vec2 a = corners[i];
              const vec2 b = corners[(i + 1) % corners.size()];
              nearest = std::min(nearest, DistanceToSegment(point, a, b));
              // Counting only one end of an edge lets a corner at exactly this height count once.
              // It also skips level edges, so the division below is never by zero.
              if ((a.y > point.y) != (b.y > point.y)) {
                // Each edge to the right of the point flips the answer, so where an outline
                // overlaps itself twice counts as outside.
                inside ^= point.x < glm::mix(a.x, b.x, (point.y - a.y) / (b.y - a.y));
              }
            }
            return inside ? -nearest : nearest;
          }};
}

// Needs two points or more; with fewer there is no segment, `nearest` stays at kFar and nothing is
// drawn.
Shape Stroke(std::vector<vec2> points, float width) {
  return {BoundsOf(points).Inset(-width / 2), [points, width](vec2 point) {
            float nearest = kFar;
            for (std::size_t i = 1; i < points.size(); ++i) {
              nearest = std::min(nearest, DistanceToSegment(point, points[i - 1], points[i]));
            }
            return nearest - width / 2;
          }};
}

Shape Rim(Shape shape, float width) {
  // For a width of 4, distances of 0 and -4 both become 0, and -2, the middle of the band, becomes
  // -2.
  return {shape.bounds,
          [=](vec2 point) { return std::abs(shape.distance(point) + width / 2) - width / 2; }};
}

Shape Grown(Shape shape, float by) {
  return {shape.bounds.Inset(-by), [=](vec2 point) { return shape.distance(point) - by; }};
}

Shape Turned(Shape shape, vec2 pivot, float turns) {
  const float angle = 2 * std::numbers::pi_v<float> * turns;
  // The point is turned back instead of the shape being turned forward, so this is the inverse
  // rotation. glm takes the values column by column.
  const glm::mat2 back(std::cos(angle), -std::sin(angle), std::sin(angle), std::cos(angle));
  // A radius around the pivot that holds the old area at any angle, so it may be wider than
  // needed.
  const float reach =
      glm::distance(pivot, shape.bounds.Centre()) + glm::length(shape.bounds.Extent()) / 2;
  return {{pivot - reach, pivot + reach},
          [=](vec2 point) { return shape.distance(pivot + back * (point - pivot)); }};
}

Shape Lettering(FontFace& face, std::string_view text, vec2 anchor, int pixelSize, float tracking) {
  // Drawn large, so that the distances are smooth at the size that is wanted.
  constexpr int kFineness = 6;
  const int fineSize = pixelSize * kFineness;
  std::vector<std::pair<int, Glyph>> placed;
  int pen = 0;
  for (const char letter : text) {
    placed.emplace_back(pen, face.Render(letter, fineSize).value_or(Glyph()));
    pen += placed.back().second.advance + static_cast<int>(tracking * kFineness);
  }

  // Room around the letters: at 20 pixels, 5 on either side, 20 above the baseline and 10 below
  // it.
  const Point origin{fineSize / 4, fineSize};
  Grid<char> mask({pen + 2 * origin.x, fineSize * 3 / 2});
  for (const auto& [left, glyph] : placed) {
    const Point corner = origin + Point{left + glyph.bearing.x, -glyph.bearing.y};
    ForEachPoint(Rect::At({}, glyph.size), [&, &letter = glyph](Point at) {
      if (letter.coverage[at.y * letter.size.width + at.x] >= 128) mask[corner + at] = true;
    });
  }

  // Shared, because copying a shape copies its function, and the two grids would go with it. The
  // first grid is above zero outside the letters, the second inside them.
  const auto depths = std::make_shared<std::pair<Grid<float>, Grid<float>>>(
      DepthWithin(mask, false), DepthWithin(mask, true));
  // Places the mask so that the middle of the baseline falls on `anchor`.
  const vec2 low = anchor - vec2(origin.x + pen / 2, origin.y) / float{kFineness};
  const vec2 extent = vec2(mask.Extent().width, mask.Extent().height) / float{kFineness};
  return {{low, low + extent}, [=](vec2 point) {
            const glm::ivec2 cell((point - low) * float{kFineness});
            float sum = 0;
            ForEachPoint({cell.x - 1, cell.y - 1, 3, 3},
                         [&](Point at) { sum += depths->first[at] - depths->second[at]; });
            // The mean of nine cells smooths the mask's steps, and kFineness turns cells back into
            // pixels.
            return sum / (9 * kFineness);
          }};
}

}  // namespace kv::content
