#include "content/art/unit_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/art/interface_pictures.h"
#include "content/art/renderer.h"
#include "content/art/sprite_coder.h"
#include "sprites/graphics/ani_file.h"
#include "sprites/graphics/rle_sheet.h"

namespace kv::content::art {
namespace {

constexpr int kFacings = 8;  // Clockwise from north, 45 degrees apart.
constexpr float kFacingStep = 45;
constexpr Camera kUnitCamera{};  // 35 degrees above the ground.

struct Take {
  SpriteAction action;
  const char* animation;
};
constexpr std::array<Take, 4> kTakes{{{SpriteAction::kStand, "stand"},
                                      {SpriteAction::kWalk, "walk"},
                                      {SpriteAction::kAttack, "attack"},
                                      {SpriteAction::kDeath, "death"}}};

struct Rendered {
  SpriteAction action;
  const Animation* animation;
  std::vector<Shot> shots;  // Facing after facing, each with all its frames.
};

std::vector<Part> PartsIn(const Model& model, const Animation& animation, int frame, int facing) {
  std::vector<Part> parts = PlaceParts(
      model.parts, PoseSkeleton(model.rig->skeleton, animation.At(frame)), kFacingStep * facing);
  for (Part& part : parts) {
    part.a *= model.scale;
    part.b *= model.scale;
    part.c *= model.scale;
    part.size *= model.scale;
    part.radii *= model.scale;
    part.blend *= model.scale;
  }
  return parts;
}

IndexedPicture SheetOf(const Rendered& take, SpriteCoder& coder, Size cell) {
  std::vector<const Shot*> shots;
  for (const Shot& shot : take.shots) shots.push_back(&shot);
  return CodeSheet(shots, cell, kFacings, coder);
}

AniActionEntry HeaderOf(const Rendered& take, Size cell, Point hotspot, const Model& model) {
  const int middle =
      static_cast<int>(std::lround(model.height * model.scale * kUnitCamera.heightScale / 2));
  constexpr Size kSmallestBracket{44, 33};
  return {.present = true,
          .frameCount = take.animation->Frames(),
          .blendMode = EffectMode::kShadow,
          .shadowMode = EffectMode::kNone,
          .hotspot = hotspot,
          .frameSize = cell,
          .centreOffset = {0, middle},
          .selectionOffset = {kSmallestBracket.width / 2, kSmallestBracket.height / 2 + middle},
          .selectionSize = 0,
          .variety = 0,
          .timing = take.action == SpriteAction::kAttack ? take.animation->HitFrame() : 0};
}

}  // namespace

std::vector<Product> MakeUnitSprites(const Model& model, const std::string& archive) {
  std::vector<Rendered> takes;
  Rect extent;
  for (const Take& take : kTakes) {
    const Animation* animation = model.FindAnimation(take.animation);
    if (animation == nullptr) continue;
    takes.push_back({take.action, animation, {}});
    for (int row = 0; row < kFacings; ++row) {
      for (int frame = 0; frame < animation->Frames(); ++frame) {
        extent = extent.Union(ScreenExtent(PartsIn(model, *animation, frame, row), kUnitCamera));
      }
    }
  }
  const Size cell = extent.Extent();
  const Point hotspot{-extent.x, -extent.y};
  for (Rendered& take : takes) {
    for (int row = 0; row < kFacings; ++row) {
      for (int frame = 0; frame < take.animation->Frames(); ++frame) {
        const Scene scene{PartsIn(model, *take.animation, frame, row), model.materials,
                          model.height * model.scale};
        take.shots.push_back(Render(scene, kUnitCamera, cell, hotspot));
      }
    }
  }

  std::vector<const Shot*> shots;
  for (const Rendered& take : takes) {
    for (const Shot& shot : take.shots) shots.push_back(&shot);
  }
  SpriteCoder coder(shots);
  const LightingPalettes palettes = coder.Palettes();
  AniFile ani;
  std::vector<Product> products;
  for (const Rendered& take : takes) {
    ani.actions[take.action] = HeaderOf(take, cell, hotspot, model);
    products.push_back(Product::Entry(archive, SheetEntryStem(model.tag, take.action) + ".RLE",
                                      EncodeRleSheet(SheetOf(take, coder, cell), palettes)));
  }
  const Animation* stand = model.FindAnimation("stand");
  if (stand != nullptr) {
    constexpr int kStandingFacing = 3;  // Turned a little towards the viewer.
    const Scene standing{PartsIn(model, *stand, 0, kStandingFacing), model.materials,
                         model.height * model.scale};
    InterfacePictures pictures =
        MakeInterfacePictures(standing, kUnitCamera, Portrait::kHeadAndShoulders, 0);
    ani.actions[SpriteAction::kInterface] = pictures.header;
    products.push_back(Product::Entry(
        archive, SheetEntryStem(model.tag, SpriteAction::kInterface) + ".RLE", pictures.sheet));
  }
  const auto header = WriteRecord(ani);
  products.push_back(
      Product::Entry(archive, AniEntryName(model.tag), Bytes(header.begin(), header.end())));
  return products;
}

}  // namespace kv::content::art
