// The common effects of a battle, each made from a few numbers: explosions, fires, the rubble of
// a fallen building and the light that a flash throws on the ground, each in one row of frames;
// and the missiles: arrows and bolts, a row for each of sixteen ways they fly, and the spears and
// boulders that tumble as they fly, a row for each quarter of a turn.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/parts.h"
#include "content/frame/workshop.h"
#include "core/four_cc.h"

namespace kv::content::art {

enum class EffectKind {
  kExplosion,
  kFire,
  kRubble,
  kLight,
  // Painted flat on the ground rather than rendered.
  kFootprints,   // A row of prints for each facing, and a last row of scorch marks.
  kBlood,        // A row of splashes for each kind of blood.
  kFoundation,   // Trodden ground and flagstones under a building, one tile a frame.
  kMarker,       // The ring under a unit: pulsing, or pointing in each facing.
  kStatusIcons,  // The eight small signs above a unit, one a frame.
  // Missiles: in each of their rows the missile, then the five fading images of its trail.
  kArrow,
  kBolt,     // A ball of light in the recipe's colour.
  kSpear,    // Thrown: it turns end over end.
  kBoulder,  // A rough rock that tumbles, with its shadow.
};

constexpr bool IsMissile(EffectKind kind) { return kind >= EffectKind::kArrow; }
// Sixteen rows for the ways it flies, or four for the quarters of its turn.
constexpr bool IsTumbling(EffectKind kind) { return kind >= EffectKind::kSpear; }

struct EffectRecipe {
  FourCc tag;
  EffectKind kind = EffectKind::kExplosion;
  int frames = 8;
  float size = 20;        // The fireball's or heap's radius, or the light's, in pixels.
  int height = 0;         // Of a fire's cell.
  int seed = 0;           // So that effects of one kind differ.
  vec3 colour{0.5f};      // Of a marker, a foundation, the first kind of blood or a bolt.
  bool pointing = false;  // A marker with a frame for each facing.
};

// The kind that a recipe names, if there is one of that name.
std::optional<EffectKind> FindEffectKind(std::string_view name);

EffectRecipe ReadEffectRecipe(const Source& source);

std::vector<Product> MakeEffectSprites(const EffectRecipe& recipe, const std::string& archive);

}  // namespace kv::content::art
