#include "content/art/interface_pictures.h"

#include <algorithm>
#include <array>

#include "content/art/sprite_coder.h"
#include "sprites/graphics/rle_sheet.h"

namespace kv::content::art {
namespace {

constexpr Size kPortrait{90, 90};  // Also the interface action's frame size.
constexpr Size kIcon{32, 50};
constexpr Size kPicture{90, 90};
constexpr Size kBadge{22, 19};  // The smallest of the badges, which a header's variety of 0 asks.
constexpr int kMargin = 3;      // Kept clear round a picture, for its outline.
// The production page writes an entry's costs over its picture, and the subject keeps out of them.
Rect CostColumn(int lines) {
  const int top = CostColumnTop(lines);
  return {0, top, kCostColumnWidth, kPicture.height - top};
}

// Where a part reaches on the screen, up from the ground point, as a disc; shadows do not count.
struct Spot {
  vec2 centre;
  float radius;
};

std::vector<Spot> SpotsOf(const std::vector<Part>& parts, const Camera& camera) {
  std::vector<Spot> spots;
  for (const Part& part : parts) {
    const Bounds sphere = BoundsOf(part);
    const vec2 screen(sphere.centre.x,
                      sphere.centre.y * camera.groundScale + sphere.centre.z * camera.heightScale);
    // A sphere overstates how far a long part reaches; most of it lies inside the others.
    spots.push_back({screen, std::min(sphere.radius + part.blend, 6.0f + 0.3f * sphere.radius)});
  }
  return spots;
}

struct Reach {
  vec2 low{1e9f}, high{-1e9f};
};

Reach ReachOf(const std::vector<Spot>& spots) {
  Reach reach;
  for (const Spot& spot : spots) {
    reach.low = glm::min(reach.low, spot.centre - spot.radius);
    reach.high = glm::max(reach.high, spot.centre + spot.radius);
  }
  return reach;
}

// How large the model is drawn and where its ground point lies in the picture.
struct Framing {
  float scale;
  Point hotspot;
};

// The model enlarged or shrunk to fill `size`, or only its top `share` enlarged to fill it, as a
// portrait shows the head and shoulders; the middle of what shows at the middle of the picture.
Framing Fill(const Reach& reach, Size size, float share) {
  const vec2 extent = reach.high - reach.low;
  const vec2 room(size.width - 2 * kMargin, size.height - 2 * kMargin);
  const float scale = std::min(room.x / extent.x, room.y / (extent.y * share));
  const vec2 middle =
      vec2((reach.low.x + reach.high.x) / 2, reach.high.y - extent.y * share / 2) * scale;
  return {scale,
          {static_cast<int>(std::lround(size.width / 2.0f - middle.x)),
           static_cast<int>(std::lround(size.height / 2.0f + middle.y))}};
}

Shot CloseUp(const InterfaceSubject& subject, Size size, const Framing& framing) {
  const float scale = framing.scale;
  std::vector<Part> parts = subject.parts;
  for (Part& part : parts) {
    part.a *= scale;
    part.b *= scale;
    part.c *= scale;
    part.size *= scale;
    part.radii *= scale;
    part.blend *= scale;
  }
  Scene scene{std::move(parts), subject.materials, subject.height * scale};
  scene.shadow = false;
  return Render(scene, subject.camera, size, framing.hotspot);
}

Shot CloseUp(const InterfaceSubject& subject, Size size, float share) {
  return CloseUp(subject, size, Fill(ReachOf(SpotsOf(subject.parts, subject.camera)), size, share));
}

// Whether anything of the shot shows inside `area`.
bool Reaches(const Shot& shot, Rect area) {
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, shot.size.height); ++y) {
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, shot.size.width); ++x) {
      if (shot.At(x, y).kind != ShotPixel::kEmpty) return true;
    }
  }
  return false;
}

// The picture on the production button, as large as it can be without reaching into `clear`, the
// column down the left: standing on the bottom in the middle of the room beside it, or in the
// middle of the room above it when that leaves it larger. The discs only estimate where the
// parts reach, so the render has the last word, and the model shrinks until it keeps out.
Shot PictureBeside(const InterfaceSubject& subject, Size size, Rect clear) {
  const std::vector<Spot> spots = SpotsOf(subject.parts, subject.camera);
  const Reach reach = ReachOf(spots);
  const vec2 middle = (reach.low + reach.high) / 2.0f;
  const auto at = [&](float scale, bool standing) -> Point {
    // Never past the right or the top margin.
    const float right = size.width - kMargin - reach.high.x * scale;
    const float top = kMargin + reach.high.y * scale;
    const float beside = (clear.x + clear.width + size.width - kMargin) / 2.0f;
    const float x = standing ? std::min(right, beside - middle.x * scale)
                             : std::min(right, size.width / 2.0f - middle.x * scale);
    const float y = standing ? size.height - kMargin + reach.low.y * scale
                             : std::max(top, clear.y / 2.0f + middle.y * scale);
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
  };
  const auto fits = [&](float scale, bool standing) {
    const Point hotspot = at(scale, standing);
    return std::ranges::none_of(spots, [&](const Spot& spot) {
      const vec2 pixel(hotspot.x + spot.centre.x * scale, hotspot.y - spot.centre.y * scale);
      const vec2 nearest = glm::clamp(pixel, vec2(clear.x, clear.y),
                                      vec2(clear.x + clear.width, clear.y + clear.height));
      return glm::length(pixel - nearest) < spot.radius * scale;
    });
  };
  const float whole = Fill(reach, size, 1).scale;
  float scale = 0;
  bool standing = true;
  for (const bool stands : {true, false}) {
    float low = 0, high = whole;
    if (fits(high, stands)) low = high;
    for (int step = 0; step < 20 && low < high; ++step) {
      const float middle = (low + high) / 2;
      (fits(middle, stands) ? low : high) = middle;
    }
    if (low > scale) scale = low, standing = stands;
  }
  constexpr int kMostShrinks = 12;
  constexpr float kShrink = 0.92f;
  for (int shrinks = 0;; ++shrinks, scale *= kShrink) {
    Shot shot = CloseUp(subject, size, {scale, at(scale, standing)});
    if (shrinks == kMostShrinks || !Reaches(shot, clear)) return shot;
  }
}

// Dimmed and without colour, for a button that cannot be pressed.
Shot Greyed(Shot shot) {
  for (ShotPixel& pixel : shot.pixels) {
    if (pixel.kind == ShotPixel::kEmpty || pixel.kind == ShotPixel::kShadow) continue;
    const float grey = glm::dot(pixel.kind == ShotPixel::kSide ? vec3(pixel.shade) : pixel.colour,
                                vec3(0.3f, 0.55f, 0.15f));
    pixel.kind = ShotPixel::kColour;
    pixel.colour = vec3(grey * 0.55f + 0.04f);
  }
  return shot;
}

void Place(IndexedPicture& sheet, const Shot& shot, Point at, SpriteCoder& coder) {
  for (int y = 0; y < shot.size.height; ++y) {
    for (int x = 0; x < shot.size.width; ++x) {
      sheet.codes[static_cast<std::size_t>(at.y + y) * sheet.size.width + at.x + x] =
          coder.Code(shot.At(x, y));
    }
  }
}

}  // namespace

Shot RenderInterfaceShot(const InterfaceSubject& subject, int shot) {
  switch (shot) {
    case 0: return CloseUp(subject, kPortrait, 0.5f);
    case 1: return CloseUp(subject, kIcon, 1);
    case 2: return PictureBeside(subject, kPicture, CostColumn(subject.costLines));
    default: return CloseUp(subject, kBadge, 1);
  }
}

InterfaceSheet MakeInterfacePictures(const InterfaceSubject& subject,
                                     const std::array<Shot, kInterfaceShots>& shots,
                                     const std::string& archive) {
  const auto& [portrait, icon, picture, badge] = shots;
  const Shot greyed = Greyed(picture);
  SpriteCoder coder({&portrait, &icon, &picture, &greyed, &badge});

  AniActionEntry header{.present = true,
                        .frameCount = 1,
                        .blendMode = EffectMode::kShadow,
                        .shadowMode = EffectMode::kNone,
                        .hotspot = {kPortrait.width / 2, kPortrait.height / 2},
                        .frameSize = kPortrait,
                        .variety = 0};
  IndexedPicture sheet{{kPicture.width + kBadge.width, 0}, {}};
  for (int frame = interface_frame::kPortrait; frame <= interface_frame::kBadge; ++frame) {
    const Rect at = frame == interface_frame::kPortrait
                        ? Rect::At({0, 0}, kPortrait)
                        : InterfacePictureRect(header, frame).value();
    sheet.size.width = std::max(sheet.size.width, at.x + at.width);
    sheet.size.height = std::max(sheet.size.height, at.y + at.height);
  }
  sheet.codes.assign(static_cast<std::size_t>(sheet.size.width) * sheet.size.height,
                     sprite_code::kTransparent);
  Place(sheet, portrait, {0, 0}, coder);
  const std::array<std::pair<int, const Shot*>, 5> parts{
      {{interface_frame::kFirstIcon, &icon},
       {interface_frame::kSecondIcon, &icon},
       {interface_frame::kPicture, &picture},
       {interface_frame::kHiddenPicture, &greyed},
       {interface_frame::kBadge, &badge}}};
  for (const auto& [frame, shot] : parts) {
    Place(sheet, *shot, InterfacePictureRect(header, frame)->TopLeft(), coder);
  }
  return {Product::Entry(archive, SheetEntryStem(subject.tag, SpriteAction::kInterface) + ".RLE",
                         EncodeRleSheet(sheet, coder.Palettes())),
          header};
}

}  // namespace kv::content::art
