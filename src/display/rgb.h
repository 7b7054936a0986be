// A colour of three 8-bit channels, before it is packed for the screen.
#pragma once

#include <cstdint>

namespace kv {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  constexpr bool operator==(const Rgb&) const = default;
  constexpr void Fields(auto& io) { io(red, green, blue); }
};

inline constexpr Rgb kBlack{0, 0, 0};

// Transparent in keyed pictures, and "none" wherever a colour is optional.
inline constexpr Rgb kMagenta{255, 0, 255};

}  // namespace kv
