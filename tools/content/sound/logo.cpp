/*
 * Describes a short logo video whose pictures are computed pixel by pixel from the time alone, so
 * any frame can be painted without the ones before it. MakeLogoVideo works out the star's lines
 * once and hands them to the painting function, while the sound is synthesised at once. Each
 * picture adds ring, star and flare light to a darkened ground and fades the sum.
 */
#include "content/sound/logo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv::content::sound {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFramesPerSecond = 25;
constexpr double kRingRadius = 150;
constexpr int kStarPoints = 8;
constexpr int kStarStep = 3;  // Each point joined to the third one on.

// Rises from 0 to 1 with a level start and end, and holds outside the range. From 0 to 0.8, x =
// 0.2 gives t = 0.25 and a result of about 0.156. The two bounds must differ.
double SmoothStep(double from, double to, double x) {
  const double t = std::clamp((x - from) / (to - from), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  // The nearest point's share of the way along the segment, held to its ends. The ends must
  // differ, as the squared length divides.
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

struct Segment {
  double ax, ay, bx, by;
};

std::vector<Segment> StarSegments() {
  std::vector<Segment> segments;
  const double radius = kRingRadius * 0.78;
  const auto point = [&](int i) {
    // The quarter turn back puts point 0 at the top, since y grows downwards.
    const double angle = 2 * std::numbers::pi * i / kStarPoints - std::numbers::pi / 2;
    return std::pair{kWidth / 2 + radius * std::cos(angle), kHeight / 2 + radius * std::sin(angle)};
  };
  for (int i = 0; i < kStarPoints; ++i) {
    const auto [ax, ay] = point(i);
    // Indices past 7 come round again through the angle, so point 10 is point 2. As 3 and 8 share
    // no factor, the lines form one closed star.
    const auto [bx, by] = point(i + kStarStep);
    segments.push_back({ax, ay, bx, by});
  }
  return segments;
}

VideoFrame Paint(const LogoRecipe& logo, const std::vector<Segment>& star, double t) {
  VideoFrame frame{kWidth, kHeight,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight * 3)};
  // With four seconds, light comes up until 0.8 and goes down from 3.1.
  const double fade = SmoothStep(0, 0.8, t) * (1 - SmoothStep(logo.seconds - 0.9, logo.seconds, t));
  const double drawn = SmoothStep(0.3, 1.8, t) * 2 * std::numbers::pi;  // How much of the ring.
  const double starShown = SmoothStep(1.4, 2.2, t);
  // Peaks at 2.2 seconds, just as the star is fully shown.
  const double flare = std::exp(-std::pow((t - 2.2) / 0.35, 2));
  // The recipe must hold at least these three colours.
  const Rgb ground = logo.colours[0], ring = logo.colours[1], light = logo.colours[2];
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double dx = x - kWidth / 2.0, dy = y - kHeight / 2.0;
      const double r = std::hypot(dx, dy);
      // Clockwise from the top, 0 to a full turn, the way the ring is drawn.
      const double angle =
          std::fmod(std::atan2(dx, -dy) + 2 * std::numbers::pi, 2 * std::numbers::pi);
      const double vignette = 1 - 0.6 * SmoothStep(100, 420, r);
      // The line is drawn round with a soft tip; its glow swells with it everywhere at once.
      const bool closed = drawn >= 2 * std::numbers::pi - 1e-6;
      // The soft tip lies in the last 0.12 radians before the drawn end; without the closed case a
      // finished ring would keep a dim gap left of the top.
      const double line = closed ? 1 : 1 - SmoothStep(drawn - 0.12, drawn, angle);
      double ringLight = line * std::exp(-std::pow((r - kRingRadius) / 3.5, 2));
      ringLight +=
          drawn / (2 * std::numbers::pi) * 0.35 * std::exp(-std::pow((r - kRingRadius) / 14, 2));
      double starLight = 0;
      // The star ends 33 pixels inside the ring, where its wide glow is below one percent, so
      // skipping the costly distances beyond it hardly shows.
      if (starShown > 0 && r < kRingRadius) {
        double nearest = 1e9;
        for (const Segment& s : star)
          nearest = std::min(nearest, DistanceToSegment(x, y, s.ax, s.ay, s.bx, s.by));
        starLight =
            starShown * (std::exp(-std::pow(nearest / 2.2, 2)) + 0.25 * std::exp(-nearest / 10));
      }
      const double glow = flare * std::exp(-r * r / (2 * 90.0 * 90.0)) * 1.2;
      const auto channel = [&](std::uint8_t g, std::uint8_t rg, std::uint8_t l) {
        const double value = g * vignette + rg * ringLight + l * (starLight + glow);
        // Overlapping lights can add up to more than 255, hence the clamp.
        return static_cast<std::uint8_t>(std::clamp(value * fade, 0.0, 255.0));
      };
      std::uint8_t* const pixel = &frame.rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
      pixel[0] = channel(ground.red, ring.red, light.red);
      pixel[1] = channel(ground.green, ring.green, light.green);
      pixel[2] = channel(ground.blue, ring.blue, light.blue);
    }
  }
  return frame;
}

}  // namespace

VideoRecipe MakeLogoVideo(const LogoRecipe& logo, const Recipe& sound) {
  VideoRecipe video;
  video.width = kWidth;
  video.height = kHeight;
  video.framesPerSecond = kFramesPerSecond;
  video.frames = static_cast<int>(std::lround(logo.seconds * kFramesPerSecond));
  // Both are captured by value, so the recipe can outlive the arguments.
  video.paint = [logo, star = StarSegments()](int frame) {
    return Paint(logo, star, static_cast<double>(frame) / kFramesPerSecond);
  };
  Recipe played = sound;
  // The encoder is set to 44100, and the sound must last as long as the pictures, whatever the
  // given recipe says.
  played.rate = 44100;
  played.length = logo.seconds;
  video.sound = ToStereo(Synthesize(played));
  return video;
}

}  // namespace kv::content::sound
