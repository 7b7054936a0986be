#include "content/art/effect_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/art/sprite_coder.h"
#include "sprites/graphics/ani_file.h"
#include "sprites/graphics/rle_sheet.h"

namespace kv::content::art {
namespace {

constexpr Camera kEffectCamera{};

float Random(int seed, int a, int b) {
  std::uint32_t h = static_cast<std::uint32_t>(seed) * 0x27d4eb2du ^
                    static_cast<std::uint32_t>(a) * 0x9e3779b1u ^
                    static_cast<std::uint32_t>(b) * 0x85ebca77u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

Part Ball(vec3 at, vec3 size, int material, float blend) {
  Part part;
  part.kind = PartKind::kEllipsoid;
  part.a = at;
  part.size = size;
  part.material = material;
  part.blend = blend;
  return part;
}

// Fire cools from white through yellow and orange to the red of embers.
vec3 FireColour(float heat) {
  constexpr std::array<vec3, 4> kRamp{
      {{0.55f, 0.12f, 0.04f}, {0.95f, 0.42f, 0.08f}, {1.0f, 0.78f, 0.25f}, {1.0f, 0.97f, 0.8f}}};
  const float at = std::clamp(heat, 0.0f, 1.0f) * (kRamp.size() - 1);
  const int low = std::min(static_cast<int>(at), static_cast<int>(kRamp.size()) - 2);
  return glm::mix(kRamp[low], kRamp[low + 1], at - low);
}

struct Frame {
  std::vector<Part> parts;
  std::vector<Material> materials;
};

int Add(Frame& frame, Material material) {
  frame.materials.push_back(material);
  return static_cast<int>(frame.materials.size()) - 1;
}

// A ball of fire that swells and cools into a cloud of smoke that rises.
Frame Explosion(const EffectRecipe& recipe, float t) {
  Frame frame;
  const float heat = 1 - t;
  const int fire = Add(frame, {.colour = FireColour(heat * 0.85f), .glow = 1});
  const int hot = Add(frame, {.colour = FireColour(heat * 1.15f), .glow = 1});
  const int smoke = Add(frame, {.colour = vec3(0.3f, 0.27f, 0.25f) * (0.7f + 0.3f * t)});
  const float r = recipe.size;
  for (int i = 0; i < 9; ++i) {
    const float spread = 0.3f + 0.9f * std::sqrt(t);
    const vec3 out(Random(recipe.seed, i, 1) - 0.5f, Random(recipe.seed, i, 2) - 0.5f,
                   Random(recipe.seed, i, 3) * 0.8f);
    const vec3 at = out * r * 1.4f * spread + vec3(0, 0, r * (0.5f + 0.9f * t));
    const float size = r * (0.35f + 0.25f * Random(recipe.seed, i, 4)) * (0.5f + 0.8f * spread);
    const bool smoky = Random(recipe.seed, i, 5) < t * 1.3f;
    frame.parts.push_back(Ball(at, vec3(size), smoky ? smoke : (i % 3 == 0 ? hot : fire), 3));
  }
  // Sparks and bits thrown out early.
  if (t < 0.6f) {
    for (int i = 0; i < 6; ++i) {
      const float angle = 6.283f * Random(recipe.seed, i, 6);
      const float reach = r * (0.6f + 1.6f * t) * (0.7f + 0.5f * Random(recipe.seed, i, 7));
      const vec3 at(std::cos(angle) * reach, std::sin(angle) * reach * 0.6f,
                    r * (0.3f + 1.8f * t * (1 - t) * 2) * Random(recipe.seed, i, 8) + 2);
      frame.parts.push_back(Ball(at, vec3(1.3f), hot, 0));
    }
  }
  return frame;
}

// Tongues of flame that lick upwards, each at its own pace, so that the loop does not show.
Frame Fire(const EffectRecipe& recipe, float t) {
  Frame frame;
  const int core = Add(frame, {.colour = FireColour(1), .glow = 1});
  const int flame = Add(frame, {.colour = FireColour(0.65f), .glow = 1});
  const int tip = Add(frame, {.colour = FireColour(0.3f), .glow = 1});
  const int smoke = Add(frame, {.colour = vec3(0.34f, 0.32f, 0.3f)});
  const float h = static_cast<float>(recipe.height);
  // Most of the cell's height is smoke: the flames fill its lower half.
  const float flames = h * 0.42f;
  for (int i = 0; i < 9; ++i) {
    const float phase = t + Random(recipe.seed, i, 1);
    const float lick = 0.75f + 0.25f * std::sin(6.283f * phase);
    const float x = (Random(recipe.seed, i, 2) - 0.5f) * 16;
    const float top = flames * (0.45f + 0.55f * Random(recipe.seed, i, 3)) * lick;
    const float sway = 3 * std::sin(6.283f * (phase * 2));
    Part tongue;
    tongue.kind = PartKind::kCone;
    tongue.a = vec3(x, 0, 0);
    tongue.b = vec3(x + sway, 0, top / 0.85f);
    tongue.radii = vec2(3.5f + 2 * Random(recipe.seed, i, 4), 0.3f);
    tongue.material = i < 3 ? core : (i < 6 ? flame : tip);
    tongue.blend = 3;
    frame.parts.push_back(tongue);
  }
  for (int i = 0; i < 8; ++i) {
    // Puffs rise through the loop and come round again.
    const float rise = std::fmod(t + i / 8.0f, 1.0f);
    const float size = 4 + 8 * rise;
    const float z = (flames * 0.8f + (h - flames * 0.8f - 2 * size) * rise) / 0.85f;
    const vec3 at((Random(recipe.seed, i, 5) - 0.5f) * 8 + 6 * rise, 0, z);
    frame.parts.push_back(Ball(at, vec3(size), smoke, 4));
  }
  return frame;
}

// A heap of stone and beams under a cloud of dust that settles.
Frame Rubble(const EffectRecipe& recipe, float t) {
  Frame frame;
  const int stone = Add(frame, {.colour = vec3(0.55f, 0.52f, 0.48f)});
  const int dark = Add(frame, {.colour = vec3(0.36f, 0.33f, 0.3f)});
  const int beam = Add(frame, {.colour = vec3(0.2f, 0.14f, 0.1f)});
  const int dust = Add(frame, {.colour = vec3(0.56f, 0.5f, 0.42f)});
  const float r = recipe.size;
  const int stones = static_cast<int>(r * 1.2f);
  for (int i = 0; i < stones; ++i) {
    const float angle = 6.283f * Random(recipe.seed, i, 1);
    const float reach = r * std::sqrt(Random(recipe.seed, i, 2));
    Part block;
    block.kind = PartKind::kBox;
    block.a = vec3(std::cos(angle) * reach, std::sin(angle) * reach,
                   (r - reach) * 0.5f + Random(recipe.seed, i, 3) * 2);
    block.size = vec3(1.5f + 2.5f * Random(recipe.seed, i, 4), 1.2f + 2 * Random(recipe.seed, i, 5),
                      1 + 1.5f * Random(recipe.seed, i, 6));
    block.radii = vec2(0.5f);
    block.axes =
        Yaw(360 * Random(recipe.seed, i, 7)) * Roll(40 * (Random(recipe.seed, i, 8) - 0.5f));
    block.material = i % 3 == 0 ? dark : stone;
    block.pattern = Pattern::kBricks;
    block.stain = 0.7f;
    frame.parts.push_back(block);
  }
  for (int i = 0; i < 3; ++i) {
    const float angle = 6.283f * Random(recipe.seed, i, 9);
    const vec3 along(std::cos(angle) * r * 0.7f, std::sin(angle) * r * 0.5f, r * 0.2f);
    Part timber;
    timber.kind = PartKind::kCapsule;
    timber.a = -along + vec3(0, 0, r * 0.3f);
    timber.b = along;
    timber.radii = vec2(1.2f);
    timber.material = beam;
    frame.parts.push_back(timber);
  }
  // The dust thins out with every frame and is gone from the last.
  const float thick = 1 - t;
  if (thick > 0.05f) {
    for (int i = 0; i < 5; ++i) {
      const float angle = 6.283f * i / 5 + Random(recipe.seed, i, 10);
      const vec3 at(std::cos(angle) * r * 0.8f, std::sin(angle) * r * 0.5f, r * (0.3f + 0.3f * t));
      frame.parts.push_back(Ball(at, vec3(r * 0.3f * thick + 2), dust, 4));
    }
  }
  return frame;
}

IndexedPicture Light(const EffectRecipe& recipe, Size cell) {
  IndexedPicture sheet{{cell.width * recipe.frames, cell.height}, {}};
  sheet.codes.assign(static_cast<std::size_t>(sheet.size.width) * sheet.size.height,
                     sprite_code::kTransparent);
  const vec2 middle(cell.width / 2.0f, cell.height / 2.0f);
  constexpr int kLevels = sprite_code::kFirstBlendModeLevel - sprite_code::kFirstShadowModeLevel;
  for (int frame = 0; frame < recipe.frames; ++frame) {
    // Brighter from frame to frame, and a little wider.
    const float strength = static_cast<float>(frame + 1) / recipe.frames;
    const float radius = recipe.size * (0.6f + 0.4f * strength);
    for (int y = 0; y < cell.height; ++y) {
      for (int x = 0; x < cell.width; ++x) {
        // A pool of light on the ground, squashed as the ground is seen.
        const vec2 d = (vec2(x + 0.5f, y + 0.5f) - middle) / vec2(1, 0.75f);
        const float fall = 1 - glm::length(d) / radius;
        if (fall <= 0) continue;
        const float light = strength * glm::smoothstep(0.0f, 1.0f, fall);
        const int level = static_cast<int>(std::lround(light * (kLevels - 1)));
        if (level <= 0) continue;
        // The first code is the strongest.
        sheet.codes[static_cast<std::size_t>(y) * sheet.size.width + frame * cell.width + x] =
            static_cast<std::uint8_t>(sprite_code::kFirstShadowModeLevel + kLevels - level);
      }
    }
  }
  return sheet;
}

}  // namespace

EffectRecipe ReadEffectRecipe(const Source& source) {
  source.AllowOnly({"tag", "kind", "frames", "size", "height", "seed"});
  EffectRecipe recipe;
  recipe.tag = FourCc::FromText(source["tag"].Text(4));
  constexpr std::array<std::pair<std::string_view, EffectKind>, 4> kKinds{
      {{"explosion", EffectKind::kExplosion},
       {"fire", EffectKind::kFire},
       {"rubble", EffectKind::kRubble},
       {"light", EffectKind::kLight}}};
  const std::string kind = source["kind"].Text();
  const auto found =
      std::ranges::find(kKinds, kind, &std::pair<std::string_view, EffectKind>::first);
  if (found == kKinds.end()) {
    source["kind"].Complain("an effect is an explosion, fire, rubble or light");
  } else {
    recipe.kind = found->second;
  }
  // Every effect needs two frames at least, or it never ends.
  recipe.frames = std::clamp(source["frames"].Int(8), 2, 44);
  recipe.size = std::clamp(source["size"].Real(20), 2.0f, 200.0f);
  recipe.height = std::clamp(source["height"].Int(120), 16, 400);
  recipe.seed = source["seed"].Int(0);
  return recipe;
}

std::vector<Product> MakeEffectSprites(const EffectRecipe& recipe, const std::string& archive) {
  AniActionEntry header{.present = true, .frameCount = recipe.frames};
  IndexedPicture sheet;
  LightingPalettes palettes{};
  if (recipe.kind == EffectKind::kLight) {
    const int across = static_cast<int>(std::ceil(recipe.size)) * 2 + 2;
    const Size cell{across, static_cast<int>(std::ceil(across * 0.75f))};
    sheet = Light(recipe, cell);
    std::array<Rgb, kPaletteSize> day{};
    day.fill(kBlack);
    palettes = MakeLightingPalettes(day);
    header.hotspot = {cell.width / 2, cell.height / 2};
    header.frameSize = cell;
  } else {
    std::vector<Frame> frames;
    for (int i = 0; i < recipe.frames; ++i) {
      // A fire loops; the others run from start to end.
      const float t = recipe.kind == EffectKind::kFire
                          ? static_cast<float>(i) / recipe.frames
                          : static_cast<float>(i) / (recipe.frames - 1);
      switch (recipe.kind) {
        case EffectKind::kExplosion: frames.push_back(Explosion(recipe, t)); break;
        case EffectKind::kFire: frames.push_back(Fire(recipe, t)); break;
        default: frames.push_back(Rubble(recipe, t)); break;
      }
    }
    Rect extent;
    for (const Frame& frame : frames)
      extent = extent.Union(ScreenExtent(frame.parts, kEffectCamera));
    if (recipe.kind == EffectKind::kFire) {
      // The game reckons a fire's height from its code, so its cell is exactly that high.
      extent = {-32, -recipe.height + 8, 64, recipe.height};
    }
    const Size cell = extent.Extent();
    const Point hotspot{-extent.x, -extent.y};
    std::vector<Shot> shots;
    for (const Frame& frame : frames) {
      Scene scene{frame.parts, frame.materials, recipe.size * 2};
      // Fire and smoke throw no shadow; a heap of rubble does.
      scene.shadow = recipe.kind == EffectKind::kRubble;
      shots.push_back(Render(scene, kEffectCamera, cell, hotspot));
    }
    std::vector<const Shot*> all;
    for (const Shot& shot : shots) all.push_back(&shot);
    SpriteCoder coder(all);
    palettes = coder.Palettes();
    sheet = {{cell.width * recipe.frames, cell.height}, {}};
    sheet.codes.assign(static_cast<std::size_t>(sheet.size.width) * sheet.size.height,
                       sprite_code::kTransparent);
    for (int frame = 0; frame < recipe.frames; ++frame) {
      for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
          sheet.codes[static_cast<std::size_t>(y) * sheet.size.width + frame * cell.width + x] =
              coder.Code(shots[frame].At(x, y));
        }
      }
    }
    header.blendMode = EffectMode::kShadow;
    header.shadowMode = EffectMode::kNone;
    header.hotspot = hotspot;
    header.frameSize = cell;
  }
  AniFile ani;
  ani.actions[SpriteAction::kStand] = header;
  const auto bytes = WriteRecord(ani);
  return {Product::Entry(archive, SheetEntryStem(recipe.tag, SpriteAction::kStand) + ".RLE",
                         EncodeRleSheet(sheet, palettes)),
          Product::Entry(archive, AniEntryName(recipe.tag), Bytes(bytes.begin(), bytes.end()))};
}

}  // namespace kv::content::art
