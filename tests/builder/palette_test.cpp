#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "content/art/palette.h"

namespace kv::content::art {
namespace {

// The fit done the slow way: every colour against every centre, the lower centre winning a tie,
// from the same start and for as many rounds.
std::vector<vec3> FitEveryCentre(std::vector<vec3> sample, int count, int rounds) {
  const auto brightness = [](vec3 c) { return glm::dot(c, vec3(0.3f, 0.55f, 0.15f)); };
  const auto apart = [](vec3 a, vec3 b) {
    const vec3 d = a - b;
    return 0.3f * d.x * d.x + 0.55f * d.y * d.y + 0.15f * d.z * d.z;
  };
  std::ranges::sort(sample, {}, brightness);
  std::vector<vec3> centres;
  for (int i = 0; i < count; ++i)
    centres.push_back(sample[(2 * i + 1) * sample.size() / (2 * count)]);
  std::vector<int> owner(sample.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < sample.size(); ++i) {
      float best = std::numeric_limits<float>::max();
      for (int c = 0; c < count; ++c) {
        if (apart(sample[i], centres[c]) < best) best = apart(sample[i], centres[c]), owner[i] = c;
      }
    }
    std::vector<vec3> sums(count, vec3(0));
    std::vector<int> members(count, 0);
    for (std::size_t i = 0; i < sample.size(); ++i)
      sums[owner[i]] += sample[i], ++members[owner[i]];
    for (int c = 0; c < count; ++c) {
      if (members[c] > 0) centres[c] = sums[c] / static_cast<float>(members[c]);
    }
  }
  return centres;
}

// Greys are the hard case for a search that stops on brightness: two greys are exactly as far
// apart as their brightness, so rounding decides. The quick fit must find what the slow one does.
TEST(Palette, TheFitFindsTheSameCentresAsASearchOfThemAll) {
  std::mt19937 dice(7);
  std::uniform_real_distribution<float> unit(0, 1);
  std::uniform_int_distribution<int> level(0, 255);
  std::vector<vec3> colours;
  for (int i = 0; i < 6000; ++i) {
    const float grey = static_cast<float>(level(dice)) / 255;
    colours.push_back(i % 3 != 0 ? vec3(grey) : vec3(unit(dice), unit(dice), unit(dice)));
  }
  const std::vector<vec3> fitted = FitPalette(colours, 200);
  const std::vector<vec3> slow = FitEveryCentre(colours, 200, 12);
  ASSERT_EQ(fitted.size(), slow.size());
  for (std::size_t c = 0; c < slow.size(); ++c) {
    EXPECT_EQ(fitted[c], slow[c]) << c;
  }
}

}  // namespace
}  // namespace kv::content::art
