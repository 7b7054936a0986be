/*
 * Works out four shades of every pixel value in advance, so that greying a pixel takes one lookup.
 */
#include "battleview/fog/fog_grey.h"

#include <limits>

#include "display/pixel_format.h"

namespace kv {
namespace {

FogGreyTable BuildFogGreyTable(auto codec) {
  FogGreyTable table(std::numeric_limits<Pixel>::max() + 1);
  for (std::size_t index = 0; index < table.size(); ++index) {
    const auto pixel = static_cast<Pixel>(index);
    const Rgb colour = codec.Unpack(pixel);
    const int grey = (colour.red + colour.green + colour.blue) / 3;
    const auto withColour = [&](int thirds) {
      const auto mix = [&](int channel) {
        // With red 90 and a grey of 30, thirds of 0, 1 and 2 give 30, 50 and 70.
        return static_cast<std::uint8_t>((thirds * channel + (3 - thirds) * grey) / 3);
      };
      return codec.Pack({mix(colour.red), mix(colour.green), mix(colour.blue)});
    };
    // The last level is the pixel itself, not repacked, so it stays exact.
    table[index] = {withColour(0), withColour(1), withColour(2), pixel};
  }
  return table;
}

}  // namespace

const FogGreyTable& GetFogGreyTable(PixelFormat format) {
  return *WithPixelFormat(format, [](auto codec) {
    // The lambda is instantiated for each codec type, so each has its own static table.
    static const FogGreyTable table = BuildFogGreyTable(codec);
    return &table;
  });
}

}  // namespace kv
