/*
 * Measures signed distances from points to solid parts and colours the surfaces that rays find. A
 * ray marcher asks CutDistanceTo how far a point lies from a part; that goes through DistanceTo,
 * which picks the formula for the part's kind, and then trims the result at the part's top.
 * BoundsOf gives a sphere used beforehand to pass over parts that a ray cannot meet, so it must
 * never be smaller than the shape. Once a surface is found, PatternTint turns its position and
 * normal into a factor for the material's colour, with Scatter supplying the variation. Nothing is
 * remembered between calls, so equal arguments give equal pictures.
 */
#include "content/art/parts.h"

#include <algorithm>
#include <cmath>

namespace kv::content::art {
namespace {

float Square(vec3 v) { return glm::dot(v, v); }

float Sign(float value) { return value < 0 ? -1.0f : 1.0f; }

// A capsule whose two ends differ in size.
float TaperedCapsule(vec3 p, vec3 a, vec3 b, float r1, float r2) {
  // Works on squares scaled by the squared length, so that each branch below needs a single square
  // root; multiplying by `il2` brings the result back to pixels.
  const vec3 ba = b - a;
  const float l2 = glm::dot(ba, ba);
  // Ends that coincide leave a sphere of the larger radius, and the division by `l2` below is
  // never reached.
  if (l2 < 1e-6f) return glm::length(p - a) - std::max(r1, r2);
  const float rr = r1 - r2;
  const float a2 = l2 - rr * rr;
  const float il2 = 1 / l2;
  const vec3 pa = p - a;
  const float y = glm::dot(pa, ba);
  const float z = y - l2;
  const float x2 = Square(pa * l2 - ba * y);
  const float y2 = y * y * l2;
  const float z2 = z * z * l2;
  const float k = Sign(rr) * rr * rr * x2;
  // The nearest surface is the ball at `b`, the ball at `a`, or the slanted side between them, in
  // that order of testing.
  if (Sign(z) * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - r2;
  if (Sign(y) * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - r1;
  return (std::sqrt(std::max(x2 * a2 * il2, 0.0f)) + y * rr) * il2 - r1;
}

float Cone(vec3 p, vec3 a, vec3 b, float ra, float rb) {
  const float rba = rb - ra;
  const float baba = std::max(Square(b - a), 1e-6f);
  const float papa = Square(p - a);
  const float paba = glm::dot(p - a, b - a) / baba;
  const float x = std::sqrt(std::max(papa - paba * paba * baba, 0.0f));
  // The first candidate is the nearer flat end, the second (`cbx`, `cby`) the slanted side. `cay`
  // and `cby` are fractions of the axis, hence the factor `baba` when they are squared. With radii
  // 4 and 2 over a height of 10, a point 6 from the axis at the base gets 2 from both.
  const float cax = std::max(0.0f, x - (paba < 0.5f ? ra : rb));
  const float cay = std::abs(paba - 0.5f) - 0.5f;
  const float k = rba * rba + baba;
  const float f = std::clamp((rba * (x - ra) + paba * baba) / k, 0.0f, 1.0f);
  const float cbx = x - ra - f * rba;
  const float cby = paba - f;
  const float s = cbx < 0 && cay < 0 ? -1.0f : 1.0f;
  return s * std::sqrt(std::min(cax * cax + cay * cay * baba, cbx * cbx + cby * cby * baba));
}

// Exact along an axis, an estimate elsewhere: with radii 4, 2, 2, a point 6 along x gives 1.5 *
// 0.5 / 0.375 = 2. At the centre the quotient would be 0 / 0, so the smallest radius answers
// there. No radius may be zero.
float Ellipsoid(vec3 q, vec3 radii) {
  const float k0 = glm::length(q / radii);
  const float k1 = glm::length(q / (radii * radii));
  return k1 < 1e-6f ? -std::min({radii.x, radii.y, radii.z}) : k0 * (k0 - 1) / k1;
}

float Box(vec3 q, vec3 half, float rounding) {
  // The box is shrunk by the rounding and swollen again at the end, so rounded edges do not make
  // it larger than `half`.
  const vec3 d = glm::abs(q) - half + rounding;
  return glm::length(glm::max(d, 0.0f)) + std::min(std::max({d.x, d.y, d.z}), 0.0f) - rounding;
}

// The greatest of the distances to the slopes, the floor and the gables. `size.x` and `size.y` are
// half measures from the middle, while `size.z` is the full height above the floor.
float Roof(vec3 q, vec3 size) {
  const vec2 across(std::abs(q.x), q.z);
  const vec2 slope = glm::normalize(vec2(size.z, size.x));
  const float face = glm::dot(across, slope) - size.x * slope.x;
  return std::max({face, -q.z, std::abs(q.y) - size.y});
}

float Torus(vec3 q, vec2 radii) {
  return glm::length(vec2(glm::length(vec2(q.x, q.y)) - radii.x, q.z)) - radii.y;
}

// Gives the squared distance, so that Triangle takes one root after choosing the nearest of three
// edges.
float Edge(vec3 edge, vec3 from) {
  return Square(edge * std::clamp(glm::dot(edge, from) / Square(edge), 0.0f, 1.0f) - from);
}

float Triangle(vec3 p, vec3 a, vec3 b, vec3 c) {
  const vec3 ba = b - a, pa = p - a, cb = c - b, pb = p - b, ac = a - c, pc = p - c;
  const vec3 normal = glm::cross(ba, ac);
  // Three signs add up to 3 when the point lies over the face and to 1 or less when it is beyond
  // an edge.
  const bool outside = Sign(glm::dot(glm::cross(ba, normal), pa)) +
                           Sign(glm::dot(glm::cross(cb, normal), pb)) +
                           Sign(glm::dot(glm::cross(ac, normal), pc)) <
                       2;
  if (outside) return std::sqrt(std::min({Edge(ba, pa), Edge(cb, pb), Edge(ac, pc)}));
  const float across = glm::dot(normal, pa);
  return std::sqrt(across * across / std::max(Square(normal), 1e-9f));
}

float Radians(float degrees) { return degrees * 3.14159265f / 180; }

}  // namespace

mat3 Pitch(float degrees) {
  const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  return mat3(vec3(1, 0, 0), vec3(0, c, s), vec3(0, -s, c));
}

mat3 Yaw(float degrees) {
  const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  return mat3(vec3(c, s, 0), vec3(-s, c, 0), vec3(0, 0, 1));
}

mat3 Roll(float degrees) {
  const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  return mat3(vec3(c, 0, -s), vec3(0, 1, 0), vec3(s, 0, c));
}

float DistanceTo(const Part& part, vec3 point) {
  // The axes are a pure rotation, so the transpose undoes them. Shapes given by their end points
  // or corners are measured in the model's space and ignore the axes.
  const auto local = [&] { return glm::transpose(part.axes) * (point - part.a); };
  switch (part.kind) {
    case PartKind::kCapsule:
      return TaperedCapsule(point, part.a, part.b, part.radii.x, part.radii.y);
    case PartKind::kEllipsoid: return Ellipsoid(local(), part.size);
    case PartKind::kBox: return Box(local(), part.size, part.radii.x);
    case PartKind::kCone: return Cone(point, part.a, part.b, part.radii.x, part.radii.y);
    case PartKind::kRoof: return Roof(local(), part.size);
    case PartKind::kTorus: return Torus(local(), part.radii);
    // Triangle itself is flat and never negative; taking off the radius gives it an inside,
    // reaching `radii.x` to either side.
    case PartKind::kTriangle: return Triangle(point, part.a, part.b, part.c) - part.radii.x;
  }
  return 1e9f;
}

void ScaleParts(std::vector<Part>& parts, float scale) {
  for (Part& part : parts) {
    part.a *= scale;
    part.b *= scale;
    part.c *= scale;
    part.size *= scale;
    part.radii *= scale;
    // The blend is a length too, so melted seams keep their proportions.
    part.blend *= scale;
  }
}

Bounds BoundsOf(const Part& part) {
  switch (part.kind) {
    case PartKind::kCapsule:
    case PartKind::kCone:
      return {(part.a + part.b) / 2.0f,
              glm::length(part.b - part.a) / 2 + std::max(part.radii.x, part.radii.y)};
    case PartKind::kEllipsoid: return {part.a, std::max({part.size.x, part.size.y, part.size.z})};
    case PartKind::kBox:
    case PartKind::kRoof:
      // A roof stands on `a` rather than around it, so its sphere is centred half its height up.
      return {part.a + part.axes[2] * (part.kind == PartKind::kRoof ? part.size.z / 2 : 0.0f),
              glm::length(part.size)};
    case PartKind::kTorus: return {part.a, part.radii.x + part.radii.y};
    case PartKind::kTriangle: {
      const vec3 middle = (part.a + part.b + part.c) / 3.0f;
      return {middle, std::sqrt(std::max({Square(part.a - middle), Square(part.b - middle),
                                          Square(part.c - middle)})) +
                          part.radii.x};
    }
  }
  return {};
}

}  // namespace kv::content::art

namespace kv::content::art {

float Scatter(int a, int b, int c) {
  // Unsigned arithmetic wraps, so negative cells and large products are well defined.
  std::uint32_t h = static_cast<std::uint32_t>(a) * 0x8da6b343u ^
                    static_cast<std::uint32_t>(b) * 0xd8163841u ^
                    static_cast<std::uint32_t>(c) * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

namespace {

// Smooth noise from 0 to 1, for the grime that gathers on walls.
float Noise(vec3 point) {
  const glm::ivec3 cell(glm::floor(point));
  // The fade is level at both ends of a cell, so no creases show where cells meet.
  const vec3 f = glm::smoothstep(vec3(0), vec3(1), point - glm::floor(point));
  const auto at = [&](int x, int y, int z) { return Scatter(cell.x + x, cell.y + y, cell.z + z); };
  const float bottom = glm::mix(glm::mix(at(0, 0, 0), at(1, 0, 0), f.x),
                                glm::mix(at(0, 1, 0), at(1, 1, 0), f.x), f.y);
  const float top = glm::mix(glm::mix(at(0, 0, 1), at(1, 0, 1), f.x),
                             glm::mix(at(0, 1, 1), at(1, 1, 1), f.x), f.y);
  return glm::mix(bottom, top, f.z);
}

// Courses of `high` units, each unit `long` along the wall and set half a unit over on every
// other course. Gives the unit's own tint, and how near the point lies to a joint, 0 on it.
vec3 Courses(vec3 point, float along, float high, float length, float spread, float& joint) {
  // At height 12 with courses of 5, this is course 2, 2 units up. Rounding down rather than
  // towards zero keeps courses even below the ground.
  const int course = static_cast<int>(std::floor(point.z / high));
  const float shifted = along / length + ((course & 1) != 0 ? 0.5f : 0.0f);
  const int unit = static_cast<int>(std::floor(shifted));
  const float acrossUnit = (shifted - std::floor(shifted)) * length;
  const float upUnit = point.z - course * high;
  joint = std::min({acrossUnit, length - acrossUnit, upUnit, high - upUnit});
  const float shade = (Scatter(unit, course, 7) - 0.5f) * spread;
  // Raises red as much as it lowers blue, drawn apart from the shade so that the two vary
  // independently.
  const float warm = (Scatter(unit, course, 11) - 0.5f) * spread * 0.5f;
  return vec3(1 + shade + warm, 1 + shade, 1 + shade - warm);
}

// A grid of flagstones on a face that looks up, of `size` each way.
vec3 Flags(vec3 point, float size, float& joint) {
  const vec2 at = vec2(point) / size;
  const glm::ivec2 cell(glm::floor(at));
  const vec2 inside = (at - glm::floor(at)) * size;
  joint = std::min({inside.x, inside.y, size - inside.x, size - inside.y});
  // Somewhat darker than the walls, which the light strikes less squarely.
  return vec3(0.82f + (Scatter(cell.x, cell.y, 13) - 0.5f) * 0.25f);
}

}  // namespace

float CutDistanceTo(const Part& part, vec3 point) {
  const float distance = DistanceTo(part, point);
  // Keeps what lies both in the part and below the top, measured along the model's z however the
  // part is turned.
  return part.top < 1e8f ? std::max(distance, point.z - part.top) : distance;
}

vec3 PatternTint(const Part& part, vec3 point, vec3 normal) {
  // How far along its face the point lies: round a tower, or along a straight wall, with the
  // seam of a round part at its back.
  float along = std::abs(normal.x) > std::abs(normal.y) ? point.y : point.x;
  if (part.kind == PartKind::kCone || part.kind == PartKind::kCapsule) {
    // Angle times radius gives the length round the part, 0 at the front. The radius at `a` serves
    // for every height, so bricks narrow with a tapering tower instead of changing in number.
    along = std::atan2(point.x - part.a.x, part.a.y - point.y) * std::max(part.radii.x, 4.0f);
  }
  const bool up = normal.z > 0.75f;
  vec3 tint(1);
  float joint = 1e9f;
  switch (part.pattern) {
    case Pattern::kPlain: break;
    case Pattern::kBricks:
      // The cut top of a brick wall faces up as well, and so is paved with flagstones.
      tint = up ? Flags(point, 9, joint) : Courses(point, along, 5, 11, 0.28f, joint);
      if (joint < 0.55f) tint *= 0.7f;  // Mortar.
      break;
    case Pattern::kTiles: {
      tint = Courses(point, along, 3.5f, 5, 0.3f, joint);
      // Each row overlaps the one below, so its lower edge lies in shadow.
      const float up = point.z - std::floor(point.z / 3.5f) * 3.5f;
      // The lowest 1.6 units of a row climb out of the shadow: 0.8 up, the factor is 0.825.
      tint *= glm::mix(0.6f, 1.05f, std::min(up / 1.6f, 1.0f));
      break;
    }
    case Pattern::kPlanks: {
      // Height plays no part, so planks on a wall stand upright.
      const float across = along / 4.5f;
      const int plank = static_cast<int>(std::floor(across));
      tint = vec3(1 + (Scatter(plank, 3, 5) - 0.5f) * 0.3f);
      if (across - std::floor(across) < 0.12f) tint *= 0.55f;
      break;
    }
  }
  if (part.stain > 0) {
    // Broad patches are broken up by finer ones. Grime under 0.35 leaves the colour alone, and a
    // stain of 1 darkens it by half at most.
    const float grime = Noise(point / 9.0f) * 0.6f + Noise(point / 3.0f) * 0.4f;
    tint *= 1 - part.stain * glm::smoothstep(0.35f, 0.85f, grime) * 0.5f;
  }
  return tint;
}

}  // namespace kv::content::art
