#include "content/art/building_ruin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

namespace kv::content::art {
namespace {

constexpr float kWallThickness = 2.5f;
constexpr float kHollowWidest = 2 * kWallThickness + 1;  // Narrower blocks stay solid.
constexpr float kGround = 1.5f;  // Paving and patches of earth below this stay as they were.
constexpr int kRemainsKinds = 6;

int Index(Remains remains) { return static_cast<int>(remains); }

// Roughly how low a part reaches, whatever its turn.
float LowestOf(const Part& part) {
  switch (part.kind) {
    case PartKind::kBox:
    case PartKind::kEllipsoid: return part.a.z - part.size.z;
    case PartKind::kCapsule:
      return std::min(part.a.z, part.b.z) - std::max(part.radii.x, part.radii.y);
    case PartKind::kCone: return std::min(part.a.z, part.b.z);
    case PartKind::kTorus: return part.a.z - part.radii.x;
    case PartKind::kTriangle: return std::min({part.a.z, part.b.z, part.c.z});
    case PartKind::kRoof: return part.a.z;
  }
  return 0;
}

// A post stands on the ground and is much taller than it is thick: burnt, it stays standing.
bool IsPost(const Part& part) {
  constexpr float kThickest = 3.2f;
  const bool upright = glm::length(vec2(part.b - part.a)) < 0.2f * std::abs(part.b.z - part.a.z);
  const float low = std::min(part.a.z, part.b.z), high = std::max(part.a.z, part.b.z);
  switch (part.kind) {
    case PartKind::kCapsule:
    case PartKind::kCone:
      return upright && low < kGround + 1 && std::max(part.radii.x, part.radii.y) < kThickest &&
             high - low > 4 * part.radii.x;
    case PartKind::kBox:
      return IsUpright(part) && part.a.z - part.size.z < kGround + 1 &&
             std::max(part.size.x, part.size.y) < kThickest / 2 + 0.5f &&
             part.size.z > 3 * std::max(part.size.x, part.size.y);
    default: return false;
  }
}

// A platform, a floor or the stump of a wide wall or tower: broad enough for what fell to lie on.
// A post, a pillar or a shard would have been knocked over by it rather than hold it up.
bool HoldsWhatFell(const Part& part) {
  constexpr float kNarrowest = 4;  // Half the width.
  switch (part.kind) {
    case PartKind::kBox:
    case PartKind::kEllipsoid: return std::min(part.size.x, part.size.y) >= kNarrowest;
    case PartKind::kCone:
      return IsUpright(part) && std::min(part.radii.x, part.radii.y) >= kNarrowest;
    default: return false;
  }
}

// How far up a part of each kind of material still stands: `chance` picks within the range.
float CutFor(const Part& part, Remains remains, float height, float chance) {
  switch (remains) {
    case Remains::kMasonry: return height * (0.06f + 0.22f * chance);
    case Remains::kTimber: {
      // A floor or wall of boards burns through and falls; only what stands on the ground stays.
      const float base = LowestOf(part);
      if (!IsPost(part) && base > kGround + 1) return 0;
      if (!IsPost(part)) return height * (0.03f + 0.1f * chance);
      const float top = std::max(part.a.z, part.b.z);
      return std::min(top * (0.35f + 0.4f * chance), height * 0.45f);
    }
    case Remains::kCloth: return height * (0.015f + 0.035f * chance);
    case Remains::kBone: return height * (0.05f + 0.2f * chance);
    case Remains::kCrystal: return height * (0.08f + 0.3f * chance);
    case Remains::kFlesh: return height * (0.04f + 0.12f * chance);
  }
  return 0;
}

// Each material burnt out and weathered after its kind: wood and felt go black, bone stays pale,
// crystal loses its light. The side's colour stays, so that one still sees whose it was.
int AddCharredMaterials(std::vector<Material>& materials, int count) {
  constexpr std::array<float, kRemainsKinds> kDarker{0.55f, 0.3f, 0.4f, 0.8f, 0.7f, 0.5f};
  const int first = static_cast<int>(materials.size());
  for (int i = 0; i < count; ++i) {
    Material charred = materials[i];
    const float darker = kDarker[Index(charred.remains)];
    if (charred.side == 0) charred.colour *= darker;
    charred.shine *= darker;
    charred.glow = charred.remains == Remains::kCrystal ? charred.glow * 0.3f : 0;
    materials.push_back(charred);
  }
  return first;
}

// The share of the fallen building of each kind, and the largest material of each: what its
// heaps are made of and where they lie.
struct Fallen {
  std::array<float, kRemainsKinds> weight{};
  std::array<int, kRemainsKinds> material{};
  std::array<std::vector<vec2>, kRemainsKinds> places;
};

// Roughly how much of the building a part is, and how high it reaches; enough to weigh the heaps.
float BulkOf(const Part& part) {
  constexpr float kPi = 3.14159265f;
  const float r = (part.radii.x + part.radii.y) / 2;
  switch (part.kind) {
    case PartKind::kCapsule: return kPi * r * r * (glm::length(part.b - part.a) + 2 * r);
    case PartKind::kCone: return kPi * r * r * glm::length(part.b - part.a);
    case PartKind::kEllipsoid: return 4 * part.size.x * part.size.y * part.size.z;
    case PartKind::kBox: return 8 * part.size.x * part.size.y * part.size.z;
    case PartKind::kRoof: return part.size.x * part.size.y * part.size.z;
    case PartKind::kTorus: return 2 * kPi * kPi * part.radii.x * part.radii.y * part.radii.y;
    case PartKind::kTriangle:
      return glm::length(glm::cross(part.b - part.a, part.c - part.a)) * part.radii.x;
  }
  return 0;
}

float ReachOf(const Part& part) {
  switch (part.kind) {
    case PartKind::kEllipsoid: return part.a.z + glm::length(part.axes * vec3(0, 0, part.size.z));
    case PartKind::kBox:
      return part.a.z + std::abs(part.axes[0].z) * part.size.x +
             std::abs(part.axes[1].z) * part.size.y + std::abs(part.axes[2].z) * part.size.z;
    case PartKind::kCapsule:
    case PartKind::kCone:
      return std::max(part.a.z, part.b.z) + std::max(part.radii.x, part.radii.y);
    default: {
      const Bounds bounds = BoundsOf(part);
      return bounds.centre.z + bounds.radius;
    }
  }
}

Fallen WhatFell(const std::vector<Part>& finished, const std::vector<Material>& materials,
                int own) {
  Fallen fallen;
  std::vector<std::array<float, kRemainsKinds>> byMaterial(own);
  for (const Part& part : finished) {
    // Neither the ground it stood on nor the owner's trim is what it was built of.
    if (part.material >= own || materials[part.material].side > 0) continue;
    if (ReachOf(part) < kGround + 1) continue;
    const Bounds bounds = BoundsOf(part);
    const int kind = Index(materials[part.material].remains);
    const float bulk = BulkOf(part);
    fallen.weight[kind] += bulk;
    byMaterial[part.material][kind] += bulk;
    fallen.places[kind].push_back(vec2(bounds.centre));
  }
  for (int kind = 0; kind < kRemainsKinds; ++kind) {
    float most = -1;
    for (int m = 0; m < own; ++m) {
      if (byMaterial[m][kind] > most) most = byMaterial[m][kind], fallen.material[kind] = m;
    }
  }
  float total = 0;
  for (const float weight : fallen.weight) total += weight;
  if (total <= 0) fallen.weight[Index(Remains::kMasonry)] = total = 1;
  for (float& weight : fallen.weight) weight /= total;
  return fallen;
}

class RuinBuilder {
 public:
  // `lying` lifts a place on the ground onto whatever stands there.
  RuinBuilder(const RuinSite& site, std::vector<Part>& parts, std::function<vec3(vec3)> lying)
      : site_(site), parts_(parts), lying_(std::move(lying)) {}

  // Somewhere near what fell, inside the footprint, `z` over what it lies on.
  vec3 Near(const std::vector<vec2>& places, int i, int salt, float z) const {
    return lying_(OnTheGround(places, i, salt, z));
  }

  // The same place on the ground itself, for a pole still planted where it stood.
  vec3 OnTheGround(const std::vector<vec2>& places, int i, int salt, float z) const {
    const vec2 from =
        places.empty()
            ? vec2(site_.middle)
            : places[static_cast<std::size_t>(Scatter(i, salt, 1) * places.size()) % places.size()];
    const vec2 spread = site_.half * 0.6f;
    vec2 at = from + vec2(Scatter(i, salt, 2) - 0.5f, Scatter(i, salt, 3) - 0.5f) * spread;
    const vec2 middle(site_.middle);
    at = glm::clamp(at, middle - site_.half * 0.9f, middle + site_.half * 0.9f);
    return vec3(at, z);
  }

  void Block(vec3 at, int i, int material) {
    Part block;
    block.kind = PartKind::kBox;
    block.a = at;
    block.size =
        vec3(3.5f + 3 * Scatter(i, 5, 0), 2.5f + 2 * Scatter(i, 6, 0), 2 + 1.5f * Scatter(i, 7, 0));
    block.radii = vec2(0.5f);
    block.axes = Yaw(360 * Scatter(i, 8, 0)) * Roll(30 * (Scatter(i, 9, 0) - 0.5f));
    block.material = material;
    block.stain = 0.9f;
    parts_.push_back(block);
  }

  // A beam fallen flat, or with one end propped on the heap.
  void Beam(vec3 at, int i, float length, float radius, int material) {
    const vec3 along = Yaw(360 * Scatter(i, 12, 0)) * vec3(0, length / 2, 0);
    Part beam;
    beam.a = at - along + vec3(0, 0, radius);
    beam.b = at + along + vec3(0, 0, radius + 5 * Scatter(i, 14, 0));
    beam.radii = vec2(radius);
    beam.material = material;
    beam.stain = 0.8f;
    parts_.push_back(beam);
  }

  // A pole left leaning where it stood.
  void Pole(vec3 at, int i, int material) {
    const vec3 lean = Yaw(360 * Scatter(i, 15, 0)) * vec3(0, 3 + 4 * Scatter(i, 16, 0), 0);
    Part pole;
    pole.a = at;
    pole.b = at + lean + vec3(0, 0, 7 + 6 * Scatter(i, 17, 0));
    pole.radii = vec2(0.7f, 0.45f);
    pole.material = material;
    parts_.push_back(pole);
  }

  // A torn scrap of felt or hide lying crumpled on the ground.
  void Scrap(vec3 at, int i, int material) {
    const mat3 turn = Yaw(360 * Scatter(i, 18, 0));
    const float size = 3 + 3 * Scatter(i, 19, 0);
    Part scrap;
    scrap.kind = PartKind::kTriangle;
    scrap.a = at + turn * vec3(-size, -size * 0.4f, 0.2f);
    scrap.b = at + turn * vec3(size * 0.9f, -size * 0.6f, 0.5f);
    scrap.c = at + turn * vec3(size * 0.2f, size, 0.6f + 0.6f * Scatter(i, 20, 0));
    scrap.radii = vec2(0.2f);
    scrap.material = material;
    scrap.stain = 0.9f;
    parts_.push_back(scrap);
  }

  void Ember(vec3 at, int i, int material) {
    Part ember;
    ember.kind = PartKind::kEllipsoid;
    ember.a = at + vec3(0, 0, 0.5f);
    ember.size = vec3(0.6f + 0.5f * Scatter(i, 21, 0));
    ember.material = material;
    parts_.push_back(ember);
  }

  void Bone(vec3 at, int i, int material) {
    const vec3 along = Yaw(360 * Scatter(i, 22, 0)) * vec3(0, 2 + 2 * Scatter(i, 23, 0), 0);
    Part bone;
    bone.a = at - along + vec3(0, 0, 0.7f);
    bone.b = at + along + vec3(0, 0, 0.7f + Scatter(i, 24, 0));
    bone.radii = vec2(0.6f, 0.45f);
    bone.material = material;
    parts_.push_back(bone);
    for (const vec3& end : {bone.a, bone.b}) {
      Part knob;
      knob.kind = PartKind::kEllipsoid;
      knob.a = end;
      knob.size = vec3(0.9f);
      knob.material = material;
      parts_.push_back(knob);
    }
  }

  // A shard of crystal broken off, its point in the air.
  void Shard(vec3 at, int i, int material) {
    const vec3 tip = Yaw(360 * Scatter(i, 25, 0)) * vec3(0, 2 + 3 * Scatter(i, 26, 0), 0);
    Part shard;
    shard.kind = PartKind::kCone;
    shard.a = at;
    shard.b = at + tip + vec3(0, 0, 3 + 4 * Scatter(i, 27, 0));
    shard.radii = vec2(1.1f + Scatter(i, 28, 0), 0.1f);
    shard.material = material;
    parts_.push_back(shard);
  }

  void Mound(vec3 at, int i, int material) {
    Part mound;
    mound.kind = PartKind::kEllipsoid;
    mound.a = at;
    mound.size =
        vec3(4 + 3 * Scatter(i, 29, 0), 3 + 3 * Scatter(i, 30, 0), 1.5f + 1.5f * Scatter(i, 31, 0));
    mound.axes = Yaw(360 * Scatter(i, 32, 0));
    mound.blend = 1.5f;
    mound.material = material;
    mound.stain = 0.9f;
    parts_.push_back(mound);
  }

 private:
  const RuinSite& site_;
  std::vector<Part>& parts_;
  std::function<vec3(vec3)> lying_;
};

}  // namespace

float TopOf(const std::vector<Part>& parts) {
  float top = 0;
  for (const Part& part : parts) {
    const Bounds bounds = BoundsOf(part);
    top = std::max(top, bounds.centre.z + bounds.radius);
  }
  return top;
}

bool IsUpright(const Part& part) {
  constexpr float kLeaning = 0.02f;
  if (part.kind == PartKind::kBox) return glm::length(part.axes[2] - vec3(0, 0, 1)) < kLeaning;
  return part.kind == PartKind::kCone && part.b.z > part.a.z &&
         glm::length(vec2(part.b - part.a)) < kLeaning * (part.b.z - part.a.z);
}

bool IsCap(const Part& part) {
  constexpr float kPointed = 0.5f;  // Its top no wider than this share of its base.
  if (part.kind == PartKind::kRoof) return true;
  return part.kind == PartKind::kCone && part.b.z > part.a.z &&
         part.radii.y < kPointed * part.radii.x;
}

std::optional<Part> HollowOf(const Part& part, float cut, int inside) {
  constexpr float kBelow = 0.5f, kAbove = 0.4f;
  if (!IsUpright(part)) return std::nullopt;
  Part floor;
  floor.material = inside;
  floor.top = cut + kAbove;
  if (part.kind == PartKind::kBox && part.size.x > kHollowWidest && part.size.y > kHollowWidest &&
      part.a.z - part.size.z < cut && part.a.z + part.size.z > cut) {
    floor.kind = PartKind::kBox;
    floor.axes = part.axes;
    floor.a = vec3(part.a.x, part.a.y, cut);
    floor.size = vec3(part.size.x - kWallThickness, part.size.y - kWallThickness, kBelow);
    floor.radii = vec2(0);
    return floor;
  }
  if (part.kind != PartKind::kCone || part.a.z >= cut || part.b.z <= cut) return std::nullopt;
  const float through = (cut - part.a.z) / (part.b.z - part.a.z);
  const float radius = glm::mix(part.radii.x, part.radii.y, through) - kWallThickness;
  if (radius < 1) return std::nullopt;
  floor.kind = PartKind::kCone;
  floor.a = vec3(part.a.x, part.a.y, cut - kBelow);
  floor.b = vec3(part.a.x, part.a.y, cut + kAbove);
  floor.radii = vec2(radius);
  return floor;
}

std::vector<Part> MakeRuin(const std::vector<Part>& finished, const RuinSite& site, int own,
                           std::vector<Material>& materials) {
  const float height = TopOf(finished);
  const Fallen fallen = WhatFell(finished, materials, own);
  const int firstCharred = AddCharredMaterials(materials, own);
  materials.push_back({.colour = vec3(0.16f, 0.12f, 0.1f)});
  const int soot = static_cast<int>(materials.size()) - 1;
  materials.push_back({.colour = vec3(1.0f, 0.45f, 0.12f), .glow = 0.9f});
  const int ember = static_cast<int>(materials.size()) - 1;

  // What still stands of each part: stumps of uneven height, hollow where they enclosed a room.
  // Roofs and spires fell in whole, rather than stand cut off as flat lids.
  std::vector<Part> ruin;
  // The stumps, platforms and floors that what fell can lie on.
  std::vector<Part> beneath;
  float highest = 0;
  for (int i = 0; i < std::ssize(finished); ++i) {
    Part part = finished[i];
    const Remains remains =
        part.material < own ? materials[part.material].remains : Remains::kMasonry;
    const float standing = CutFor(part, remains, height, Scatter(i, 1, 0));
    if (standing <= 0) continue;
    const float cut = std::max(standing, kGround);
    const Bounds bounds = BoundsOf(part);
    if (bounds.centre.z - bounds.radius > cut) continue;
    if (IsCap(part) && bounds.centre.z + bounds.radius > cut) continue;
    part.top = std::min(part.top, cut);
    part.stain = 1;  // Soot and dust.
    if (part.material < own) part.material += firstCharred;
    ruin.push_back(part);
    if (HoldsWhatFell(part)) beneath.push_back(part), highest = std::max(highest, cut);
    if (const auto floor = HollowOf(part, cut, soot)) ruin.push_back(*floor);
  }

  // What fell, in heaps of each kind as much as the building was made of it, each lying on
  // whatever still stands where it fell rather than buried inside a platform or a stump.
  RuinBuilder heaps(site, ruin, [&](vec3 at) {
    const auto inside = [&](float z) {
      return std::ranges::any_of(
          beneath, [&](const Part& part) { return CutDistanceTo(part, vec3(at.x, at.y, z)) < 0; });
    };
    for (float z = std::ceil(highest); z > 0; z -= 1) {
      if (!inside(z)) continue;
      float below = z, above = z + 1;
      for (int step = 0; step < 6; ++step) {
        const float mid = (below + above) / 2;
        (inside(mid) ? below : above) = mid;
      }
      // Up there a block lies half sunk in the broken top; only on the ground round what still
      // stands does rubble pile up.
      constexpr float kSunk = 0.5f;
      return vec3(at.x, at.y, above + std::min(at.z, kSunk));
    }
    return at;
  });
  // How many heaps a tile holds of a building made wholly of each kind: a block of stone, a beam,
  // a scrap of felt, a bone, a shard or a mound each.
  constexpr std::array<float, kRemainsKinds> kHeapsPerTile{6, 3, 4, 4, 6, 3};
  constexpr float kTileArea = 32 * 32;
  const float tiles = 4 * site.half.x * site.half.y / kTileArea;
  const auto count = [&](Remains remains) {
    const int kind = Index(remains);
    return static_cast<int>(std::lround(fallen.weight[kind] * tiles * kHeapsPerTile[kind]));
  };
  const auto charred = [&](Remains remains) {
    return fallen.material[Index(remains)] + firstCharred;
  };
  const auto& places = fallen.places;
  const int timber = fallen.weight[Index(Remains::kTimber)] > 0 ? charred(Remains::kTimber) : soot;
  for (int i = 0; i < count(Remains::kMasonry); ++i) {
    const int kind = Index(Remains::kMasonry);
    heaps.Block(heaps.Near(places[kind], i, 2, 3 + 6 * Scatter(i, 4, 0)), i,
                charred(Remains::kMasonry));
  }
  for (int i = 0; i < count(Remains::kTimber); ++i) {
    heaps.Beam(heaps.Near(places[Index(Remains::kTimber)], i, 33, 0), i, 10 + 8 * Scatter(i, 13, 0),
               1.0f + 0.5f * Scatter(i, 34, 0), charred(Remains::kTimber));
    if (i % 2 == 0) heaps.Ember(heaps.Near(places[Index(Remains::kTimber)], i, 35, 0), i, ember);
  }
  for (int i = 0; i < count(Remains::kCloth); ++i) {
    const std::vector<vec2>& where = places[Index(Remains::kCloth)];
    // Some scraps only scorched, some burnt black.
    heaps.Scrap(heaps.Near(where, i, 36, 0), i, i % 3 == 0 ? soot : charred(Remains::kCloth));
    if (i % 2 == 0) heaps.Pole(heaps.OnTheGround(where, i, 37, 0), i, timber);
    heaps.Ember(heaps.Near(where, i, 38, 0), i, ember);
  }
  for (int i = 0; i < count(Remains::kBone); ++i) {
    heaps.Bone(heaps.Near(places[Index(Remains::kBone)], i, 39, 0), i, charred(Remains::kBone));
  }
  for (int i = 0; i < count(Remains::kCrystal); ++i) {
    heaps.Shard(heaps.Near(places[Index(Remains::kCrystal)], i, 40, 0), i,
                charred(Remains::kCrystal));
  }
  for (int i = 0; i < count(Remains::kFlesh); ++i) {
    heaps.Mound(heaps.Near(places[Index(Remains::kFlesh)], i, 41, 0), i, charred(Remains::kFlesh));
  }
  return ruin;
}

}  // namespace kv::content::art
