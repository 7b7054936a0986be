#include "content/art/unit_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/art/interface_pictures.h"
#include "content/art/renderer.h"
#include "content/art/sprite_coder.h"
#include "content/frame/shared_work.h"
#include "content/rules/walk_steps.h"
#include "core/geometry.h"
#include "sprites/graphics/ani_file.h"
#include "sprites/graphics/rle_sheet.h"

namespace kv::content::art {
namespace {

constexpr int kFacings = kUnitFacings;
constexpr float kPortraitTurn = 225;  // Towards the lower left, into the light.

struct Take {
  SpriteAction action;
  const char* animation;
};
// A cast is drawn only for a unit that names its animation: the others never cast. Nor are the
// others thrown: a unit that the game flings as a missile tumbles through the air in its
// alternate action.
constexpr std::array<Take, 6> kTakes{{{SpriteAction::kStand, "stand"},
                                      {SpriteAction::kWalk, "walk"},
                                      {SpriteAction::kAttack, "attack"},
                                      {SpriteAction::kDeath, "death"},
                                      {SpriteAction::kCast, "cast"},
                                      {SpriteAction::kAlternate, "thrown"}}};

// How much higher up its ramp a unit's cloth of its owner's colour is shaded than the light alone
// would put it, and how dark the ring round a figure is against what it was.
constexpr float kOwnersColourLift = 1.3f;
constexpr float kEdgeDarkening = 0.8f;

bool IsFigure(const ShotPixel& pixel) {
  return pixel.kind == ShotPixel::kColour || pixel.kind == ShotPixel::kSide;
}

bool IsDrawnOnlyWhenNamed(SpriteAction action) {
  return action == SpriteAction::kCast || action == SpriteAction::kAlternate;
}

struct Rendered {
  SpriteAction action;
  const Animation* animation;
  std::vector<Shot> shots;  // Facing after facing, each with all its frames.
};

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
          .timing = take.action == SpriteAction::kAttack || take.action == SpriteAction::kCast
                        ? take.animation->HitFrame()
                        : 0};
}

}  // namespace

std::vector<Part> PartsPosed(const Model& model, const Pose& pose, float facing) {
  std::vector<Part> parts = PlaceParts(model.parts, model.rig->Posed(pose), facing, pose.rolled);
  ScaleParts(parts, model.scale);
  return parts;
}

Pose PoseInRow(const Model& model, const Animation& animation, int frame, int row, bool walks) {
  // Only the walk keeps pace with the ground; the other actions step on the spot.
  const float stride = walks ? HeadingOf(row).stride : 1.0f;
  Pose pose = animation.At(frame, model.stride * stride);
  if (stride <= 1) return pose;
  // Only what the longer stride asks of the legs: a beast that lets its legs hang in the air
  // keeps its height.
  const Pose own = animation.At(frame, model.stride);
  const Rig& rig = *model.rig;
  const auto more = [&](const auto& skeleton) {
    return std::max(ReachDrop(skeleton, pose) - ReachDrop(skeleton, own), 0.0f);
  };
  if (rig.beast) pose.body.z -= more(*rig.beast);
  if (!rig.beast || !rig.beast->seat) pose.pelvis.z -= more(rig.skeleton);
  return pose;
}

Heading HeadingOf(int row) {
  // Tiles towards the east and the north that a unit crosses in one step of each row.
  static constexpr std::array<glm::ivec2, kFacings> kTowards{
      {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}};
  const glm::ivec2 towards = kTowards[static_cast<std::size_t>(row) % kFacings];
  const vec2 ground(static_cast<float>(towards.x * kTileSize.width),
                    static_cast<float>(towards.y * kTileSize.height) / kUnitCamera.groundScale);
  const bool diagonal = towards.x != 0 && towards.y != 0;
  const float frames = diagonal ? static_cast<float>(kDiagonalStep.numerator) /
                                      static_cast<float>(kDiagonalStep.denominator)
                                : 1.0f;
  return {.facing = glm::degrees(std::atan2(ground.x, ground.y)),
          .stride = glm::length(ground) / frames / static_cast<float>(kTileSize.width)};
}

void ReadyForTheField(Shot& shot) {
  const Shot before = shot;
  const auto isEdge = [&](int x, int y) {
    constexpr std::array<Point, 4> kBeside{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    return std::ranges::any_of(kBeside, [&](Point step) {
      const int nx = x + step.x, ny = y + step.y;
      return nx < 0 || ny < 0 || nx >= shot.size.width || ny >= shot.size.height ||
             !IsFigure(before.At(nx, ny));
    });
  };
  for (int y = 0; y < shot.size.height; ++y) {
    for (int x = 0; x < shot.size.width; ++x) {
      ShotPixel& pixel = shot.At(x, y);
      if (!IsFigure(pixel)) continue;
      if (pixel.kind == ShotPixel::kSide)
        pixel.shade = std::min(pixel.shade * kOwnersColourLift, 1.0f);
      if (isEdge(x, y)) {
        pixel.colour *= kEdgeDarkening;
        pixel.shade *= kEdgeDarkening;
      }
    }
  }
}

std::vector<Product> MakeUnitSprites(const Model& model, const std::string& archive,
                                     CostColumn costs, int badgeSize) {
  // Every picture stands alone, so they are shared out among the threads that are free, with the
  // close-ups of the panels. A pose that is shown twice, as by an attack that ends as it began, is
  // rendered once.
  struct Cell {
    Rendered* take;
    std::size_t shot;
    std::vector<Part> parts;
    const Cell* same = nullptr;  // An earlier cell with the same parts.
  };
  std::vector<Rendered> takes;
  takes.reserve(kTakes.size());
  std::vector<Cell> cells;
  Rect extent;
  for (const Take& take : kTakes) {
    if (IsDrawnOnlyWhenNamed(take.action) && !model.animations.contains(take.animation)) continue;
    const Animation* animation = model.FindAnimation(take.animation);
    if (animation == nullptr) continue;
    Rendered& rendered = takes.emplace_back(take.action, animation);
    rendered.shots.resize(static_cast<std::size_t>(kFacings) * animation->Frames());
    for (int row = 0; row < kFacings; ++row) {
      for (int frame = 0; frame < animation->Frames(); ++frame) {
        const Pose pose =
            PoseInRow(model, *animation, frame, row, take.action == SpriteAction::kWalk);
        Cell& cell = cells.emplace_back(&rendered,
                                        static_cast<std::size_t>(row) * animation->Frames() + frame,
                                        PartsPosed(model, pose, HeadingOf(row).facing));
        extent = extent.Union(ScreenExtent(cell.parts, kUnitCamera));
      }
    }
  }
  std::vector<std::size_t> distinct;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (std::size_t j : distinct) {
      if (cells[j].parts == cells[i].parts) {
        cells[i].same = &cells[j];
        break;
      }
    }
    if (cells[i].same == nullptr) distinct.push_back(i);
  }
  const Size cell = extent.Extent();
  const Point hotspot{-extent.x, -extent.y};
  const InterfaceSubject subject{
      model.tag,
      PartsPosed(model, model.FindAnimation("stand")->At(0, model.stride), kPortraitTurn),
      model.materials,
      model.height * model.scale,
      kUnitCamera,
      costs,
      badgeSize};
  std::array<Shot, kInterfaceShots> closeUps;
  // The close-ups first: each takes about as long as two cells.
  ShareWork(kInterfaceShots + distinct.size(), [&](std::size_t i) {
    if (i < kInterfaceShots) {
      closeUps[i] = RenderInterfaceShot(subject, static_cast<int>(i));
      return;
    }
    const Cell& shown = cells[distinct[i - kInterfaceShots]];
    const Scene scene{shown.parts, model.materials, model.height * model.scale};
    Shot& shot = shown.take->shots[shown.shot];
    shot = Render(scene, kUnitCamera, cell, hotspot);
    ReadyForTheField(shot);
  });
  for (const Cell& shown : cells) {
    if (shown.same != nullptr)
      shown.take->shots[shown.shot] = shown.same->take->shots[shown.same->shot];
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
  InterfaceSheet pictures = MakeInterfacePictures(subject, closeUps, archive);
  ani.actions[SpriteAction::kInterface] = pictures.header;
  products.push_back(std::move(pictures.sheet));
  const auto header = WriteRecord(ani);
  products.push_back(
      Product::Entry(archive, AniEntryName(model.tag), Bytes(header.begin(), header.end())));
  return products;
}

}  // namespace kv::content::art
