#include "content/painting/image.h"

#include <array>

#include "display/surfaces/bmp_image.h"

namespace kv::content {
namespace {

constexpr std::array<std::array<int, 4>, 4> kDitherOrder{
    {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};

// The game drops the low bits, so the rounding is done here.
Rgb Dither(vec3 colour, Point at) {
  const float threshold = (kDitherOrder[at.y % 4][at.x % 4] + 0.5f) / 16;
  const auto channel = [&](float value, int bits) {
    const int top = (1 << bits) - 1;
    const int level = static_cast<int>(glm::clamp(value, 0.0f, 1.0f) * top + threshold);
    return static_cast<std::uint8_t>(level * 255 / top);
  };
  Rgb dithered{channel(colour.r, 5), channel(colour.g, 6), channel(colour.b, 5)};
  if (dithered == kMagenta) dithered.green = 8;
  return dithered;
}

}  // namespace

void Paste(const Image& picture, Image& sheet, Point corner) {
  ForEachPoint(picture.Bounds().Moved(corner).Intersection(sheet.Bounds()),
               [&](Point point) { sheet[point] = picture[point - corner]; });
}

Image Stack(const std::vector<Image>& frames) {
  const Size size = frames.front().Extent();
  Image strip({size.width, size.height * static_cast<int>(frames.size())});
  for (int top = 0; const Image& frame : frames) {
    Paste(frame, strip, {0, top});
    top += size.height;
  }
  return strip;
}

Bytes ToBmp(const Image& image) {
  std::vector<Rgb> colours;
  ForEachPoint(image.Bounds(), [&](Point point) {
    colours.push_back(image[point].a < 0.5f ? kMagenta : Dither(image[point], point));
  });
  return EncodeBmp(image.Extent(), colours);
}

}  // namespace kv::content
