// 16-bit pixels from and to 8-bit channels. Low bits are dropped, never rounded.
#pragma once

#include <cstdint>

namespace kv {

using Pixel = std::uint16_t;

// The top bit, which holds no colour, is set.
constexpr Pixel PackColor555From8(int red, int green, int blue) {
  return static_cast<Pixel>(0x8000 | (red & 0xF8) << 7 | (green & 0xF8) << 2 | (blue & 0xF8) >> 3);
}
constexpr Pixel PackColor565From8(int red, int green, int blue) {
  return static_cast<Pixel>((red & 0xF8) << 8 | (green & 0xFC) << 3 | (blue & 0xF8) >> 3);
}

constexpr std::uint8_t UnpackRed565(Pixel pixel) { return (pixel >> 11 & 0x1F) << 3; }
constexpr std::uint8_t UnpackGreen565(Pixel pixel) { return (pixel >> 5 & 0x3F) << 2; }
constexpr std::uint8_t UnpackRed555(Pixel pixel) { return (pixel >> 10 & 0x1F) << 3; }
constexpr std::uint8_t UnpackGreen555(Pixel pixel) { return (pixel >> 5 & 0x1F) << 3; }
constexpr std::uint8_t UnpackBlue5(Pixel pixel) { return (pixel & 0x1F) << 3; }

}  // namespace kv
