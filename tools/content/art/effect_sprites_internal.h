// What the files that make the battle's effect sprites share: the camera they are rendered with,
// the parts of a rendered frame, and the sheet each kind of effect is coded into.
#pragma once

#include <vector>

#include "content/art/effect_sprites.h"
#include "content/art/renderer.h"
#include "sprites/graphics/ani_file.h"
#include "sprites/graphics/indexed_picture.h"

namespace kv::content::art {

inline constexpr Camera kEffectCamera{};

// Each missile's row holds the missile, then the fading images of its trail.
inline constexpr int kTrailImages = 5;
// The signs above a unit, one a frame.
inline constexpr int kStatusIconCount = 8;

// One rendered frame of an effect: its parts and the materials they name by index.
struct Frame {
  std::vector<Part> parts;
  std::vector<Material> materials;
};

inline int Add(Frame& frame, Material material) {
  frame.materials.push_back(material);
  return static_cast<int>(frame.materials.size()) - 1;
}

inline Part Ball(vec3 at, vec3 size, int material, float blend) {
  Part part;
  part.kind = PartKind::kEllipsoid;
  part.a = at;
  part.size = size;
  part.material = material;
  part.blend = blend;
  return part;
}

// A sheet of an effect's sprites: its codes, its palettes and the header of its one action.
struct EffectSheet {
  IndexedPicture sheet;
  LightingPalettes palettes{};
  AniActionEntry header;
};

// Codes rendered or painted pictures, `rows` of them, into a sheet that the game blends as it
// blends a shadow.
void CodeShots(const std::vector<Shot>& shots, Size cell, int rows, Point hotspot,
               EffectSheet& made);

// Each fills `made`, whose header already holds the count of frames.
void MakeCloudSheet(const EffectRecipe& recipe, EffectSheet& made);    // Explosion, fire, rubble.
void MakeMissileSheet(const EffectRecipe& recipe, EffectSheet& made);  // Every missile.
void MakeLightSheet(const EffectRecipe& recipe, EffectSheet& made);
void MakeGroundMarkSheet(const EffectRecipe& recipe, EffectSheet& made);  // The flat kinds.

}  // namespace kv::content::art
