#include "content/art/hero_portraits.h"

#include <algorithm>
#include <cmath>

#include "content/art/palette.h"
#include "content/art/renderer.h"
#include "core/text/format.h"
#include "display/surfaces/bmp_image.h"

namespace kv::content::art {
namespace {

constexpr Size kPortraitSize{98, 98};  // The hero portrait's surface and the roster's well.
// Lower than the battle camera, so that a face is seen and not the top of a helmet.
constexpr Camera kPortraitCamera{.groundScale = 0.34f, .heightScale = 0.94f};
constexpr float kShownShare = 0.5f;   // Of the figure's height: the head and the shoulders.
constexpr float kFaceHeight = 0.40f;  // Of the picture, down from its top.

vec3 ReadTint(const Source& source) {
  const Rgb rgb = source.Colour();
  return vec3(rgb.red, rgb.green, rgb.blue) / 255.0f;
}

vec2 OnScreen(vec3 point) {
  return {point.x, point.y * kPortraitCamera.groundScale + point.z * kPortraitCamera.heightScale};
}

std::vector<Part> Posed(const PortraitRecipe& recipe) {
  const Model& model = recipe.model;
  const Animation* stand = model.FindAnimation("stand");
  const BoneMoves moves =
      stand != nullptr ? model.rig->Posed(stand->At(0, model.stride)) : model.rig->Posed(Pose{});
  return PlaceParts(model.parts, moves, recipe.turn);
}

float Median(std::vector<float> values) {
  if (values.empty()) return 0;
  std::ranges::nth_element(values, values.begin() + std::ssize(values) / 2);
  return values[values.size() / 2];
}

// The face a little above the middle, and below it the shoulders, whatever the hero wears on its
// head: the middle of what the head carries stays near the face, where a plume or a horn does not.
Shot CloseUp(const PortraitRecipe& recipe) {
  std::vector<Part> parts = Posed(recipe);
  const int head = static_cast<int>(*FindBone("head"));
  std::vector<float> xs, ys;
  for (const Part& part : parts) {
    if (part.bone != head) continue;
    const vec2 screen = OnScreen(BoundsOf(part).centre);
    xs.push_back(screen.x);
    ys.push_back(screen.y);
  }
  const vec2 face(Median(xs), Median(ys));
  const float scale =
      kPortraitSize.height / (recipe.model.height * kShownShare * kPortraitCamera.heightScale);
  for (Part& part : parts) {
    part.a *= scale;
    part.b *= scale;
    part.c *= scale;
    part.size *= scale;
    part.radii *= scale;
    part.blend *= scale;
  }
  const Point hotspot{
      static_cast<int>(std::lround(kPortraitSize.width / 2.0f - face.x * scale)),
      static_cast<int>(std::lround(kFaceHeight * kPortraitSize.height + face.y * scale))};
  Scene scene{std::move(parts), recipe.model.materials,
              recipe.model.height * recipe.model.scale * scale};
  scene.shadow = false;
  return Render(scene, kPortraitCamera, kPortraitSize, hotspot);
}

// Dusk behind the hero, lighter behind the head, darker towards the corners.
vec3 Backdrop(const PortraitRecipe& recipe, int x, int y) {
  const vec2 at(x / (kPortraitSize.width - 1.0f), y / (kPortraitSize.height - 1.0f));
  vec3 colour = glm::mix(recipe.backdropTop, recipe.backdropBottom, at.y);
  const float glow = std::exp(-glm::dot(at - vec2(0.45f, 0.3f), at - vec2(0.45f, 0.3f)) * 5);
  colour *= 0.7f + 0.6f * glow;
  const float corner = glm::length(at - vec2(0.5f)) * 1.4142f;
  return colour * (1 - 0.45f * corner * corner);
}

vec3 ColourOf(const PortraitRecipe& recipe, const ShotPixel& pixel, int x, int y) {
  switch (pixel.kind) {
    case ShotPixel::kColour: return pixel.colour;
    case ShotPixel::kSide: return recipe.side * (0.25f + 1.1f * pixel.shade);
    case ShotPixel::kEmpty:
    case ShotPixel::kShadow: break;
  }
  return Backdrop(recipe, x, y);
}

}  // namespace

PortraitRecipe ReadPortraitRecipe(const Source& source, const Kit& kit,
                                  const std::map<std::string, std::shared_ptr<const Rig>>& rigs) {
  source.AllowOnly({"number", "turn", "backdrop", "side", "look"});
  PortraitRecipe recipe;
  recipe.number = static_cast<int>(source["number"].Real());
  if (recipe.number < 0 || recipe.number >= kPortraitCount) {
    source["number"].Complain(Format("a portrait's number runs from 0 to %d", kPortraitCount - 1));
  }
  recipe.turn = source["turn"].Real(recipe.turn);
  if (const Source backdrop = source["backdrop"]) {
    if (backdrop.Items().size() != 2) {
      backdrop.Complain("a backdrop is [top colour, bottom colour]");
    } else {
      recipe.backdropTop = ReadTint(backdrop.Items()[0]);
      recipe.backdropBottom = ReadTint(backdrop.Items()[1]);
    }
  }
  if (const Source side = source["side"]) recipe.side = ReadTint(side);
  const Source look = source["look"];
  look.AllowOnly({"rig", "pieces", "colours", "parts", "height"});
  recipe.model = ReadModelParts(look, kit, true);
  recipe.model.height = look["height"].Real(30);
  const auto rig = rigs.find(look["rig"].Text());
  if (rig == rigs.end()) {
    look["rig"].Complain("there is no such rig");
    recipe.model.rig = std::make_shared<Rig>();
  } else {
    recipe.model.rig = rig->second;
  }
  if (recipe.model.parts.empty()) look.Complain("a portrait needs at least one part");
  return recipe;
}

Product MakePortrait(const PortraitRecipe& recipe, const std::string& archive) {
  const Shot shot = CloseUp(recipe);
  std::vector<Rgb> colours;
  colours.reserve(shot.pixels.size());
  for (int y = 0; y < shot.size.height; ++y) {
    for (int x = 0; x < shot.size.width; ++x) {
      vec3 colour = ColourOf(recipe, shot.At(x, y), x, y);
      // A dark rim, for the frame that the screens draw round it to sit on.
      if (x == 0 || y == 0 || x == shot.size.width - 1 || y == shot.size.height - 1) {
        colour *= 0.35f;
      }
      colours.push_back(ToRgb(glm::clamp(colour, 0.0f, 1.0f)));
    }
  }
  return Product::Entry(archive, Format("Portrait%02d.bmp", recipe.number),
                        EncodeBmp(kPortraitSize, colours));
}

}  // namespace kv::content::art
