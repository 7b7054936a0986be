#include "content/art/palette.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display/pixel_format.h"
#include "sprites/graphics/pixel_blends.h"

namespace kv::content::art {
namespace {

constexpr int kRounds = 12;
constexpr int kMostFitted = 60000;  // Beyond this, every so many colours are enough to fit.
constexpr int kLevels = 64;

// Green counts most towards how far apart colours look.
float Apart(vec3 a, vec3 b) {
  const vec3 d = a - b;
  return 0.3f * d.x * d.x + 0.55f * d.y * d.y + 0.15f * d.z * d.z;
}

float Brightness(vec3 colour) { return glm::dot(colour, vec3(0.3f, 0.55f, 0.15f)); }

// Whether colours this far apart in brightness are farther apart than `best`. Greys that differ
// by the same in every channel are exactly as far apart as their brightness says, so the test
// leaves room for rounding: it must never pass over the nearest centre.
bool IsSurelyFarther(float brightnessApart, float best) {
  return brightnessApart * brightnessApart > best * 1.001f + 1e-9f;
}

}  // namespace

std::vector<vec3> FitPalette(const std::vector<vec3>& colours, int count) {
  if (colours.empty()) return {};
  std::vector<vec3> sample;
  const std::size_t stride = std::max<std::size_t>(1, colours.size() / kMostFitted);
  for (std::size_t i = 0; i < colours.size(); i += stride) sample.push_back(colours[i]);
  std::ranges::sort(sample, {}, Brightness);
  count = std::min<int>(count, static_cast<int>(sample.size()));

  // Start from colours spread evenly through the range of brightness.
  std::vector<vec3> centres;
  for (int i = 0; i < count; ++i)
    centres.push_back(sample[(2 * i + 1) * sample.size() / (2 * count)]);
  std::vector<int> owner(sample.size());
  for (int round = 0; round < kRounds; ++round) {
    // Colours that differ in brightness by b are at least b squared apart, so the search for
    // each sample's nearest centre goes out from the centres of its brightness and stops there.
    std::vector<std::pair<float, int>> byBrightness;
    for (int c = 0; c < count; ++c) byBrightness.emplace_back(Brightness(centres[c]), c);
    std::ranges::sort(byBrightness);
    for (std::size_t i = 0; i < sample.size(); ++i) {
      const float brightness = Brightness(sample[i]);
      float best = std::numeric_limits<float>::max();
      const auto consider = [&](int c) {
        const float distance = Apart(sample[i], centres[c]);
        // The lower number wins a tie, as it would in a search of them all in order.
        if (distance < best || (distance == best && c < owner[i])) best = distance, owner[i] = c;
      };
      const auto middle = std::ranges::lower_bound(byBrightness, std::pair(brightness, -1));
      for (auto up = middle; up != byBrightness.end(); ++up) {
        const float apart = up->first - brightness;
        if (IsSurelyFarther(apart, best)) break;
        consider(up->second);
      }
      for (auto down = middle; down != byBrightness.begin();) {
        --down;
        const float apart = brightness - down->first;
        if (IsSurelyFarther(apart, best)) break;
        consider(down->second);
      }
    }
    std::vector<vec3> sums(count, vec3(0));
    std::vector<int> members(count, 0);
    for (std::size_t i = 0; i < sample.size(); ++i) {
      sums[owner[i]] += sample[i];
      ++members[owner[i]];
    }
    for (int c = 0; c < count; ++c) {
      if (members[c] > 0) centres[c] = sums[c] / static_cast<float>(members[c]);
    }
  }
  return centres;
}

NearestColour::NearestColour(std::vector<vec3> palette)
    : palette_(std::move(palette)), known_(kLevels * kLevels * kLevels, -1) {}

int NearestColour::operator()(vec3 colour) {
  const glm::ivec3 level = glm::clamp(glm::ivec3(colour * (kLevels - 0.001f)), 0, kLevels - 1);
  std::int16_t& known = known_[(level.x * kLevels + level.y) * kLevels + level.z];
  if (known >= 0) return known;
  const vec3 middle = (vec3(level) + 0.5f) / static_cast<float>(kLevels);
  float best = std::numeric_limits<float>::max();
  for (int i = 0; i < std::ssize(palette_); ++i) {
    const float distance = Apart(middle, palette_[i]);
    if (distance < best) best = distance, known = static_cast<std::int16_t>(i);
  }
  return std::max<int>(known, 0);
}

Rgb ToRgb(vec3 colour) {
  const glm::ivec3 c = glm::clamp(glm::ivec3(glm::round(colour * 255.0f)), 0, 255);
  return {static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y),
          static_cast<std::uint8_t>(c.z)};
}

LightingPalettes MakeLightingPalettes(const std::array<Rgb, kPaletteSize>& day) {
  constexpr PixelCodec<PixelFormat::k565> codec;
  LightingPalettes palettes{};
  for (int i = 0; i < kPaletteSize; ++i) {
    const Pixel plain = codec.Pack(day[i]);
    const Pixel night = TintPixelBlue(codec, DarkenPixel(codec, plain, 5), 3);
    using enum LightingPalette;
    palettes[kDay][i] = plain;
    palettes[kDim][i] = DarkenPixel(codec, plain, 6);
    palettes[kFlash][i] = LightenPixel(codec, plain, 6);
    palettes[kNight][i] = night;
    palettes[kEarlyDusk][i] = TintPixelRed(codec, DarkenPixel(codec, plain, 7), 3);
    palettes[kLateDusk][i] =
        TintPixelBlue(codec, TintPixelRed(codec, DarkenPixel(codec, plain, 6), 2), 2);
    palettes[kGrey][i] = GreyPixel(codec, plain);
    palettes[kDarkGrey][i] = GreyPixel(codec, night);
  }
  return palettes;
}

}  // namespace kv::content::art
