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

// Where the parts reach on the screen, up from the ground point; their shadows do not count.
struct Reach {
  vec2 low{1e9f}, high{-1e9f};
};

Reach ReachOf(const std::vector<Part>& parts, const Camera& camera) {
  Reach reach;
  for (const Part& part : parts) {
    const Bounds sphere = BoundsOf(part);
    const vec2 screen(sphere.centre.x,
                      sphere.centre.y * camera.groundScale + sphere.centre.z * camera.heightScale);
    // A sphere overstates how far a long part reaches; most of it lies inside the others.
    const float radius = std::min(sphere.radius + part.blend, 6.0f + 0.3f * sphere.radius);
    reach.low = glm::min(reach.low, screen - radius);
    reach.high = glm::max(reach.high, screen + radius);
  }
  return reach;
}

// The model enlarged or shrunk to fill `size`, or only its top `share` enlarged to fill it, as a
// portrait shows the head and shoulders.
Shot CloseUp(const InterfaceSubject& subject, Size size, float share) {
  const Reach reach = ReachOf(subject.parts, subject.camera);
  const vec2 extent = reach.high - reach.low;
  const vec2 room(size.width - 2 * kMargin, size.height - 2 * kMargin);
  const float scale = std::min(room.x / extent.x, room.y / (extent.y * share));
  std::vector<Part> parts = subject.parts;
  for (Part& part : parts) {
    part.a *= scale;
    part.b *= scale;
    part.c *= scale;
    part.size *= scale;
    part.radii *= scale;
    part.blend *= scale;
  }
  // The middle of what shows, at the middle of the picture.
  const vec2 middle =
      vec2((reach.low.x + reach.high.x) / 2, reach.high.y - extent.y * share / 2) * scale;
  const Point hotspot{static_cast<int>(std::lround(size.width / 2.0f - middle.x)),
                      static_cast<int>(std::lround(size.height / 2.0f + middle.y))};
  Scene scene{std::move(parts), subject.materials, subject.height * scale};
  scene.shadow = false;
  return Render(scene, subject.camera, size, hotspot);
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
    case 2: return CloseUp(subject, kPicture, 1);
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
