#include "content/art/interface_pictures.h"

#include <algorithm>
#include <vector>

#include "content/art/sprite_coder.h"
#include "sprites/graphics/palettes.h"
#include "sprites/graphics/rle_sheet.h"

namespace kv::content::art {
namespace {

constexpr Size kPortraitCell{90, 90};
constexpr Size kIcon{32, 50};
constexpr Size kPicture{90, 90};
constexpr Size kBadges[] = {{22, 19}, {22, 47}, {50, 47}};
constexpr int kMargin = 3;
// How much of a figure's height its head and shoulders take.
constexpr float kBustShare = 0.55f;

std::vector<Part> Scaled(std::vector<Part> parts, float by) {
  for (Part& part : parts) {
    part.a *= by;
    part.b *= by;
    part.c *= by;
    part.size *= by;
    part.radii *= by;
    part.blend *= by;
    if (part.top < 1e8f) part.top *= by;
  }
  return parts;
}

// The figure as large as the box allows, in its middle; a bust fills the box with its upper part.
Shot Picture(const Scene& scene, const Camera& camera, Size box, bool bust) {
  const Rect whole = ScreenExtent(scene.parts, camera);
  const float roomX = static_cast<float>(box.width - 2 * kMargin);
  const float roomY = static_cast<float>(box.height - 2 * kMargin);
  float scale =
      std::min(roomX / static_cast<float>(whole.width), roomY / static_cast<float>(whole.height));
  if (bust)
    scale = std::min(roomX / static_cast<float>(whole.width) * 1.6f,
                     roomY / (static_cast<float>(whole.height) * kBustShare));
  Scene zoomed{Scaled(scene.parts, scale), scene.materials, scene.height * scale, false};
  const Rect seen = ScreenExtent(zoomed.parts, camera);
  Point hotspot{(box.width - seen.width) / 2 - seen.x, (box.height - seen.height) / 2 - seen.y};
  if (bust) hotspot.y = kMargin - seen.y;
  return Render(zoomed, camera, box, hotspot);
}

// What cannot be had, or is out of sight: grey and darker, side colour included.
Shot Greyed(Shot shot) {
  for (ShotPixel& pixel : shot.pixels) {
    if (pixel.kind == ShotPixel::kColour) {
      const float grey = 0.3f * pixel.colour.r + 0.55f * pixel.colour.g + 0.15f * pixel.colour.b;
      pixel.colour = vec3(grey * 0.6f + 0.05f);
    } else if (pixel.kind == ShotPixel::kSide) {
      pixel.kind = ShotPixel::kColour;
      pixel.colour = vec3(pixel.shade * 0.45f + 0.05f);
    }
  }
  return shot;
}

void Paste(IndexedPicture& sheet, const Shot& shot, Point at, SpriteCoder& coder) {
  for (int y = 0; y < shot.size.height; ++y) {
    for (int x = 0; x < shot.size.width; ++x) {
      sheet.codes[static_cast<std::size_t>(at.y + y) * sheet.size.width + at.x + x] =
          coder.Code(shot.At(x, y));
    }
  }
}

}  // namespace

InterfacePictures MakeInterfacePictures(const Scene& scene, const Camera& camera, Portrait portrait,
                                        int badgeSize) {
  const Size badge = kBadges[std::clamp(badgeSize, 0, 2)];
  const Shot face = Picture(scene, camera, kPortraitCell, portrait == Portrait::kHeadAndShoulders);
  const Shot icon = Picture(scene, camera, kIcon, false);
  const Shot picture = Picture(scene, camera, kPicture, false);
  const Shot small = Picture(scene, camera, badge, portrait == Portrait::kHeadAndShoulders);
  const Shot greyIcon = Greyed(icon);
  const Shot greyPicture = Greyed(picture);
  SpriteCoder coder({&face, &icon, &greyIcon, &picture, &greyPicture, &small});

  // The portrait's cell on top, then the icons side by side, then the two pictures one above the
  // other with the badge beside the first.
  const int iconsTop = kPortraitCell.height;
  const int picturesTop = iconsTop + kIcon.height;
  IndexedPicture sheet{{kPicture.width + kBadges[2].width, picturesTop + 2 * kPicture.height}, {}};
  sheet.codes.assign(static_cast<std::size_t>(sheet.size.width) * sheet.size.height,
                     sprite_code::kTransparent);
  Paste(sheet, face, {0, 0}, coder);
  Paste(sheet, icon, {0, iconsTop}, coder);
  Paste(sheet, greyIcon, {kIcon.width + 1, iconsTop}, coder);
  Paste(sheet, picture, {0, picturesTop}, coder);
  Paste(sheet, greyPicture, {0, picturesTop + kPicture.height}, coder);
  Paste(sheet, small, {kPicture.width, picturesTop}, coder);

  return {.header = {.present = true,
                     .frameCount = 1,
                     .hotspot = {kPortraitCell.width / 2, kPortraitCell.height / 2},
                     .frameSize = kPortraitCell,
                     .variety = std::clamp(badgeSize, 0, 2)},
          .sheet = EncodeRleSheet(sheet, coder.Palettes())};
}

}  // namespace kv::content::art
