#include "content/art/hero_portraits.h"

#include <algorithm>
#include <cmath>

#include "content/art/palette.h"
#include "content/art/renderer.h"
#include "content/painting/noise.h"
#include "core/text/format.h"
#include "display/surfaces/bmp_image.h"

namespace kv::content::art {
namespace {

constexpr Size kPortraitSize{98, 98};  // The hero portrait's surface and the roster's well.
// Where the pictures that interface surfaces name by `picture` are looked for.
constexpr const char* kInterfaceArchive = "Assets/Graphics.xcr";
// Nearly level with the face, so that it is seen and not the top of a helmet.
constexpr Camera kPortraitCamera{.groundScale = 0.14f, .heightScale = 0.99f};
constexpr float kShownShare =
    0.33f;  // Of the figure's height: the head and the tops of the shoulders.
constexpr float kFaceHeight = 0.42f;  // Of the picture, down from its top.
// A unit's shoulders stand nearly level with its chin, so that they read from above at playing
// size; seen face to face that makes a hunched bubble of a man. The portrait lowers everything
// below the head by this much of the figure's height, which gives the hero a neck.
constexpr float kNeckShare = 0.06f;
// For the same reason the upper arms stand out from the chest as round balls; the portrait sets
// them lower and nearer the body, so that the shoulders slope from the neck as a man's do.
constexpr float kShoulderDrop = 0.035f;  // Of the figure's height, below the neck's drop.
constexpr float kShoulderIn = 0.88f;     // Of their distance from the middle of the body.
constexpr float kLitDownTo = 0.6f;  // Of the picture, down from its top; below it the light fades,
constexpr float kBottomDarkening = 0.4f;  // to this much darker at the bottom.
// How far the figure is laid in flat planes of tone, and how far its strokes stand out.
constexpr float kInPlanes = 0.7f;
constexpr float kStrokes = 0.08f;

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
  std::vector<Part> parts = PlaceParts(model.parts, moves, recipe.turn);
  const int head = static_cast<int>(*FindBone("head"));
  const int arms[] = {static_cast<int>(*FindBone("upper_arm_l")),
                      static_cast<int>(*FindBone("upper_arm_r"))};
  for (Part& part : parts) {
    if (part.bone == head) continue;
    const bool shoulder = part.bone == arms[0] || part.bone == arms[1];
    const float drop = (kNeckShare + (shoulder ? kShoulderDrop : 0)) * model.height;
    const auto moved = [&](vec3 point) {
      if (shoulder) point = vec3(point.x * kShoulderIn, point.y * kShoulderIn, point.z);
      return point - vec3(0, 0, drop);
    };
    part.a = moved(part.a);
    part.b = moved(part.b);
    part.c = moved(part.c);
    part.hub = moved(part.hub);
    part.top -= drop;
  }
  return parts;
}

float Median(std::vector<float> values) {
  if (values.empty()) return 0;
  std::ranges::nth_element(values, values.begin() + std::ssize(values) / 2);
  return values[values.size() / 2];
}

// The face a little above the middle, and below it the shoulders, whatever the hero wears on its
// head: the middle of what the head carries stays near the face, where a plume or a horn does not.
Shot CloseUp(const PortraitRecipe& recipe, Size size) {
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
  // The width sets the scale, so that a taller picture shows more of the shoulders below.
  const float scale =
      size.width / (recipe.model.height * kShownShare * kPortraitCamera.heightScale);
  ScaleParts(parts, scale);
  const Point hotspot{static_cast<int>(std::lround(size.width / 2.0f - face.x * scale)),
                      static_cast<int>(std::lround(kFaceHeight * size.width + face.y * scale))};
  Scene scene{std::move(parts), recipe.model.materials,
              recipe.model.height * recipe.model.scale * scale};
  scene.shadow = false;
  return Render(scene, kPortraitCamera, size, hotspot);
}

// Dusk behind the hero, lighter behind the head, darker towards the corners.
vec3 Backdrop(const PortraitRecipe& recipe, Size size, int x, int y) {
  const vec2 at(x / (size.width - 1.0f), y / (size.height - 1.0f));
  vec3 colour = glm::mix(recipe.backdropTop, recipe.backdropBottom, at.y);
  const float glow = std::exp(-glm::dot(at - vec2(0.45f, 0.3f), at - vec2(0.45f, 0.3f)) * 5);
  colour *= 0.7f + 0.6f * glow;
  const float corner = glm::length(at - vec2(0.5f)) * 1.4142f;
  return colour * (1 - 0.45f * corner * corner);
}

vec3 ColourOf(const PortraitRecipe& recipe, const Shot& shot, int x, int y) {
  const ShotPixel& pixel = shot.At(x, y);
  switch (pixel.kind) {
    case ShotPixel::kColour: return pixel.colour;
    case ShotPixel::kSide: return recipe.side * (0.25f + 1.1f * pixel.shade);
    case ShotPixel::kEmpty:
    case ShotPixel::kShadow: break;
  }
  return Backdrop(recipe, shot.size, x, y);
}

bool IsFigure(const Shot& shot, int x, int y) {
  if (x < 0 || y < 0 || x >= shot.size.width || y >= shot.size.height) return false;
  const ShotPixel::Kind kind = shot.At(x, y).kind;
  return kind == ShotPixel::kColour || kind == ShotPixel::kSide;
}

// The backdrop just outside the hero is darkened, as a painter sets a figure off from what lies
// behind it.
bool IsBesideFigure(const Shot& shot, int x, int y) {
  if (IsFigure(shot, x, y)) return false;
  return IsFigure(shot, x - 1, y) || IsFigure(shot, x + 1, y) || IsFigure(shot, x, y - 1) ||
         IsFigure(shot, x, y + 1);
}

float Luminance(vec3 colour) { return glm::dot(colour, vec3(0.3f, 0.55f, 0.15f)); }

// Light in the rendered figure is smooth, as a model's is; a painter lays each plane of the face
// as one stroke of one tone. Of the four squares that meet at a pixel, the one that is most even
// in tone gives it its colour, so that planes flatten and the edges between them stay sharp.
std::vector<vec3> InPlanes(const Shot& shot, const std::vector<vec3>& figure) {
  constexpr int kReach = 1;
  const Size size = shot.size;
  std::vector<vec3> planes = figure;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      if (!IsFigure(shot, x, y)) continue;
      float evenest = 1e9f;
      for (const glm::ivec2 corner :
           {glm::ivec2(-1, -1), glm::ivec2(1, -1), glm::ivec2(-1, 1), glm::ivec2(1, 1)}) {
        vec3 sum(0);
        float sumSquares = 0;
        int count = 0;
        for (int dy = 0; dy <= kReach; ++dy) {
          for (int dx = 0; dx <= kReach; ++dx) {
            const int u = x + corner.x * dx, v = y + corner.y * dy;
            if (!IsFigure(shot, u, v)) continue;
            const vec3 colour = figure[static_cast<std::size_t>(v) * size.width + u];
            sum += colour;
            sumSquares += Luminance(colour) * Luminance(colour);
            ++count;
          }
        }
        const vec3 mean = sum / static_cast<float>(count);
        const float spread = sumSquares / count - Luminance(mean) * Luminance(mean);
        if (count > 2 && spread < evenest) {
          evenest = spread;
          planes[static_cast<std::size_t>(y) * size.width + x] = mean;
        }
      }
    }
  }
  return planes;
}

// Strokes of the brush, laid slanting down from the upper left: each a few pixels long and a pixel
// wide, a little lighter or darker than its neighbours.
float Stroke(int x, int y) {
  constexpr int kLength = 4;
  const int across = x - y;
  const int along = x + y + static_cast<int>(Hash(across, 7) * kLength);
  return Hash(across, along / kLength) - 0.5f;
}

// Lit from the left: the lit side warm and a little brighter, the far side and the shadows cool.
vec3 SideLit(vec3 colour, float across) {
  const float light = glm::mix(1.1f, 0.84f, across);
  const float tone = glm::smoothstep(0.12f, 0.6f, Luminance(colour) * light);
  const vec3 warm(1.06f, 1.0f, 0.88f), cool(0.86f, 0.93f, 1.1f);
  return colour * light * glm::mix(cool, warm, tone);
}

// The hero with a dark rim, for the frame that the screens draw round it to sit on.
std::vector<Rgb> Painted(const PortraitRecipe& recipe, Size size) {
  const Shot shot = CloseUp(recipe, size);
  std::vector<vec3> figure;
  figure.reserve(shot.pixels.size());
  int left = size.width, right = 0;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      figure.push_back(ColourOf(recipe, shot, x, y));
      if (IsFigure(shot, x, y)) left = std::min(left, x), right = std::max(right, x);
    }
  }
  const std::vector<vec3> planes = InPlanes(shot, figure);
  std::vector<Rgb> colours;
  colours.reserve(shot.pixels.size());
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * size.width + x;
      vec3 colour = glm::mix(figure[at], planes[at], kInPlanes);
      if (IsFigure(shot, x, y)) {
        const float across = (x - left) / std::max(1.0f, static_cast<float>(right - left));
        colour = SideLit(colour, across) * (1 + kStrokes * Stroke(x, y));
      }
      if (IsBesideFigure(shot, x, y)) colour *= 0.55f;
      // The light falls on the face; what is worn below it sinks into the dusk.
      const float below = std::max(0.0f, y / (size.height - 1.0f) - kLitDownTo);
      colour *= 1 - kBottomDarkening * below / (1 - kLitDownTo);
      if (x == 0 || y == 0 || x == size.width - 1 || y == size.height - 1) colour *= 0.35f;
      colours.push_back(ToRgb(glm::clamp(colour, 0.0f, 1.0f)));
    }
  }
  return colours;
}

// An iron frame, lit from the upper left, round a bust of the strip.
Rgb FrameColour(Point at, Size cell) {
  const int edge = std::min({at.x, at.y, cell.width - 1 - at.x, cell.height - 1 - at.y});
  if (edge == 0) return {20, 18, 16};
  const bool lit = at.x + at.y < cell.width + cell.height - at.x - at.y - 2;
  return edge == 1 ? (lit ? Rgb{132, 126, 116} : Rgb{58, 54, 50}) : Rgb{88, 84, 78};
}

}  // namespace

PortraitRecipe ReadPortraitRecipe(const Source& source, const Kit& kit,
                                  const std::map<std::string, std::shared_ptr<const Rig>>& rigs,
                                  bool inStrip) {
  PortraitRecipe recipe;
  if (inStrip) {
    source.AllowOnly({"turn", "backdrop", "side", "look"});
  } else {
    source.AllowOnly({"number", "picture", "turn", "backdrop", "side", "look"});
    if (const Source picture = source["picture"]) {
      recipe.picture = picture.Text();
      if (source["number"]) source["number"].Complain("a picture of the interface has no number");
    } else if (recipe.number = static_cast<int>(source["number"].Real());
               recipe.number < 0 || recipe.number >= kPortraitCount) {
      source["number"].Complain(
          Format("a portrait's number runs from 0 to %d", kPortraitCount - 1));
    }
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
  const bool numbered = recipe.picture.empty();
  return Product::Entry(numbered ? archive : kInterfaceArchive,
                        numbered ? Format("Portrait%02d.bmp", recipe.number) : recipe.picture,
                        EncodeBmp(kPortraitSize, Painted(recipe, kPortraitSize)));
}

Product MakeRaceBusts(const std::vector<const PortraitRecipe*>& busts, const std::string& entry,
                      Size cell) {
  constexpr int kFrame = 3;
  const Size inner{cell.width - 2 * kFrame, cell.height - 2 * kFrame};
  const Size strip{cell.width * static_cast<int>(busts.size()), cell.height};
  std::vector<Rgb> colours(static_cast<std::size_t>(strip.width) * strip.height);
  for (int i = 0; i < std::ssize(busts); ++i) {
    const std::vector<Rgb> bust = Painted(*busts[i], inner);
    for (int y = 0; y < cell.height; ++y) {
      for (int x = 0; x < cell.width; ++x) {
        const Point in{x - kFrame, y - kFrame};
        const bool framed = in.x < 0 || in.y < 0 || in.x >= inner.width || in.y >= inner.height;
        colours[static_cast<std::size_t>(y) * strip.width + i * cell.width + x] =
            framed ? FrameColour({x, y}, cell)
                   : bust[static_cast<std::size_t>(in.y) * inner.width + in.x];
      }
    }
  }
  return Product::Entry(kInterfaceArchive, entry, EncodeBmp(strip, colours));
}

}  // namespace kv::content::art
