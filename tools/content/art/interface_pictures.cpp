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
constexpr int kMargin = 3;  // Kept clear round a picture, for its outline.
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

// The badge of each size, as the sheet's layout gives it room.
Size BadgeSize(int badgeSize) {
  const AniActionEntry header{.frameSize = kPortrait, .variety = badgeSize};
  return InterfacePictureRect(header, interface_frame::kBadge)->Extent();
}

// How much of the figure, from its top down, each size of badge shows: a small one the head and
// shoulders, a tall one a rider and the neck of his mount, a large one the fore half of a beast.
constexpr std::array kBadgeShares{0.42f, 0.8f, 0.62f};

// A badge is too small for a whole figure, so it shows what a player knows a unit by: its head and
// shoulders, the top share of the model filling the height about the middle of what stands there.
// What reaches out further, a lance or a wing, is cut off at the sides.
Framing HeadAndShoulders(const std::vector<Spot>& spots, Size size, float share) {
  constexpr float kWidest = 1.6f;  // How much wider than the badge the upper part may be drawn.
  const Reach reach = ReachOf(spots);
  const float shown = (reach.high.y - reach.low.y) * share;
  Reach upper;
  for (const Spot& spot : spots) {
    if (spot.centre.y < reach.high.y - shown) continue;
    upper.low = glm::min(upper.low, spot.centre - spot.radius);
    upper.high = glm::max(upper.high, spot.centre + spot.radius);
  }
  const vec2 room(size.width - 2, size.height - 2);
  const float width = std::max(upper.high.x - upper.low.x, 1.0f);
  const float scale = std::min(room.y / shown, kWidest * room.x / width);
  // From the top of the figure down as far as the badge reaches, which is more than the share
  // when the width is what limits the scale.
  const float reached = room.y / scale;
  const vec2 middle = vec2((upper.low.x + upper.high.x) / 2, reach.high.y - reached / 2) * scale;
  return {scale,
          {static_cast<int>(std::lround(size.width / 2.0f - middle.x)),
           static_cast<int>(std::lround(size.height / 2.0f + middle.y))}};
}

Shot CloseUp(const InterfaceSubject& subject, Size size, const Framing& framing) {
  const float scale = framing.scale;
  std::vector<Part> parts = subject.parts;
  ScaleParts(parts, scale);
  Scene scene{std::move(parts), subject.materials, subject.height * scale};
  scene.shadow = false;
  return Render(scene, subject.camera, size, framing.hotspot);
}

Shot CloseUp(const InterfaceSubject& subject, Size size, float share) {
  return CloseUp(subject, size, Fill(ReachOf(SpotsOf(subject.parts, subject.camera)), size, share));
}

// What the subject covers of the shot; empty when nothing of it shows.
Rect Covered(const Shot& shot) {
  int left = shot.size.width, top = shot.size.height, right = 0, bottom = 0;
  for (int y = 0; y < shot.size.height; ++y) {
    for (int x = 0; x < shot.size.width; ++x) {
      if (shot.At(x, y).kind == ShotPixel::kEmpty) continue;
      left = std::min(left, x), right = std::max(right, x + 1);
      top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
  }
  return right > left ? Rect{left, top, right - left, bottom - top} : Rect{};
}

bool Holds(Rect area, Rect inner) {
  return inner.x >= area.x && inner.y >= area.y && inner.x + inner.width <= area.x + area.width &&
         inner.y + inner.height <= area.y + area.height;
}

// The room of a production picture that the costs leave: the strip beside their column, full
// height, or the strip above it. The well round the picture is drawn just outside it, so the
// subject keeps a little more clear of the edges than the other pictures do.
constexpr int kCostGap = 2;        // Between the costs and the subject.
constexpr int kPictureMargin = 4;  // Between the subject and the gold of the well.
std::array<Rect, 2> RoomsBeside(Size size, CostColumn costs) {
  const int besideX = CostColumnWidth(costs.digits) + kCostGap;
  const int aboveBottom = CostColumnTop(costs.lines) - kCostGap;
  return {{{besideX, kPictureMargin, size.width - kPictureMargin - besideX,
            size.height - 2 * kPictureMargin},
           {kPictureMargin, kPictureMargin, size.width - 2 * kPictureMargin,
            aboveBottom - kPictureMargin}}};
}

// The picture on the production button, as large as the room beside the costs lets it be and
// centred in that room. The strip beside them is taken unless the one above shows the subject
// much larger: standing in the middle of the full height, the pictures of a page line up, and a
// greyed one still looks placed when its costs are not written. Where the subject reaches is
// measured on a render with room to spare all round; the renderer's outline does not grow with
// the model, so the final render is checked and the model shrinks a little while it still spills
// out.
constexpr float kAboveMustGain = 1.25f;
Shot PictureBeside(const InterfaceSubject& subject, Size size, CostColumn costs) {
  const Framing guess = Fill(ReachOf(SpotsOf(subject.parts, subject.camera)), size, 1);
  const Size canvas{size.width * 2, size.height * 2};
  const Point offset{size.width / 2, size.height / 2};
  const Rect measured = Covered(CloseUp(subject, canvas, {guess.scale, guess.hotspot + offset}));
  if (measured.width == 0) return CloseUp(subject, size, guess);
  // Where the subject reaches from its ground point, per unit of scale.
  const vec2 low =
      vec2(measured.x - guess.hotspot.x - offset.x, measured.y - guess.hotspot.y - offset.y) /
      guess.scale;
  const vec2 extent = vec2(measured.width, measured.height) / guess.scale;
  const auto fits = [&extent](const Rect& room) {
    return std::min(room.width / extent.x, room.height / extent.y);
  };
  const auto [beside, above] = RoomsBeside(size, costs);
  const bool upAbove = fits(above) > fits(beside) * kAboveMustGain;
  const Rect room = upAbove ? above : beside;
  float scale = fits(room);
  constexpr int kMostShrinks = 12;
  constexpr float kShrink = 0.97f;
  const vec2 middle(room.x + room.width / 2.0f, room.y + room.height / 2.0f);
  for (int shrinks = 0;; ++shrinks, scale *= kShrink) {
    const vec2 hotspot = middle - (low + extent / 2.0f) * scale;
    Shot shot = CloseUp(
        subject, size,
        {scale,
         {static_cast<int>(std::lround(hotspot.x)), static_cast<int>(std::lround(hotspot.y))}});
    if (shrinks == kMostShrinks || Holds(room, Covered(shot))) return shot;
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
    case 2: return PictureBeside(subject, kPicture, subject.costs);
    default: {
      const int badgeSize = std::clamp<int>(subject.badgeSize, 0, kBadgeShares.size() - 1);
      const Size badge = BadgeSize(badgeSize);
      return CloseUp(
          subject, badge,
          HeadAndShoulders(SpotsOf(subject.parts, subject.camera), badge, kBadgeShares[badgeSize]));
    }
  }
}

int BadgeSizeForArmySize(int armySize) {
  if (armySize >= 4) return 2;
  return armySize >= 2 ? 1 : 0;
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
                        .variety = subject.badgeSize};
  IndexedPicture sheet{{kPicture.width + BadgeSize(subject.badgeSize).width, 0}, {}};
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
