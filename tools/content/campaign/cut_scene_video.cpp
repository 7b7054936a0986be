/*
 * Plans a video for each cut scene source and paints its frames pixel by pixel, with a synthesized
 * soundtrack of the same length. The planning step takes the length from the campaign's caption
 * times and wraps the work in a job, which builds a recipe whose callback paints a frame on
 * request. A frame depends only on the look and its index, with no state carried over from the one
 * before. Each pixel is land, sky or sea with glows added; ash and the fade are then applied to
 * the whole frame.
 */
#include "content/campaign/cut_scene_video.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>

#include "content/campaign/campaign_stage.h"
#include "content/sound/dsp.h"
#include "content/sound/sound_reading.h"

namespace kv::content {
namespace {

// The game shows cut scenes at 0, 80 of a 640 x 480 screen and writes the captions from y 408, so
// the picture keeps above them.
constexpr int kWidth = 640;
// The picture starts at 80, and 80 + 328 = 408, the row where the captions begin.
constexpr int kHeight = 328;
constexpr int kFramesPerSecond = 25;
constexpr double kFadeSeconds = 1.5;
constexpr double kTailSeconds = 2;  // After the last caption has had its time.

constexpr double kHorizon = 212;
constexpr double kTowerX = 512;
constexpr double kCragWidth = 150;
constexpr double kCragHeight = 118;  // Above the horizon.
constexpr double kCragFoot = 14;     // Below it, where the rock meets the water.
constexpr double kTowerWidth = 22;
constexpr double kTowerHeight = 54;

// Far beacons along the coast across the water, from the nearest to the farthest.
constexpr std::array<double, 6> kCoastBeacons{340, 275, 210, 148, 88, 32};
constexpr int kAshFlakes = 140;

struct Colour {
  double r, g, b;
};

Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Rises from 0 at `from` to 1 at `to`, level at both ends, and stays at those values outside. A
// quarter of the way gives 0.0625 * 2.5, about 0.16. The two bounds must differ, since their
// difference is the divisor.
double SmoothStep(double from, double to, double x) {
  const double t = std::clamp((x - from) / (to - from), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// A fixed scatter for stars and flakes, the same in every frame.
double Hash(std::uint32_t n) {
  n = (n ^ 61U) ^ (n >> 16U);
  n *= 9U;
  n ^= n >> 4U;
  n *= 0x27d4eb2dU;
  n ^= n >> 15U;
  // Keeps the low 24 bits and divides by 2 to the 24th, so the result is at least 0 and always
  // below 1.
  return static_cast<double>(n & 0xffffffU) / static_cast<double>(0x1000000U);
}

// Gives the y of the rock's surface at x, with y growing downwards. At the tower `bump` is 1, so
// the top lies at 212 + 14 - 132 = 94, give or take 5 for the roughness; towards the foot it sinks
// to 226. The early return also keeps the base of pow positive, as a negative one would give NaN
// with this exponent.
double CragTop(double x) {
  const double u = (x - kTowerX) / kCragWidth;
  if (std::abs(u) >= 1) return kHeight;  // Open water beyond the crag's foot.
  const double bump = std::pow(1 - u * u, 1.3);
  const double rough = 3 * std::sin(x * 0.21) + 2 * std::sin(x * 0.57 + 1);
  return kHorizon + kCragFoot - (kCragHeight + kCragFoot) * bump + rough * bump;
}

double TowerTop() { return CragTop(kTowerX) - kTowerHeight; }

struct Scene {
  CutSceneLook look;
  double t = 0;

  // How much the beacon burns: a cold ember that breathes, or a fire that flickers.
  double Fire() const {
    // Swings between 0.07 and 0.17, so a cold beacon still throws a trace of light on water and
    // rock.
    if (!look.lit) return 0.12 + 0.05 * std::sin(t * 2.1);
    const double kindled = SmoothStep(0.5, 3, t);
    // Nothing burns for the first half second, the fire is full at 3 seconds, and the two waves
    // then move it between 0.8 and 1.2.
    return kindled * (1 + 0.12 * std::sin(t * 13) + 0.08 * std::sin(t * 29 + 1.3));
  }
  // The finale's sky turns towards dawn as the beacons wake.
  double Dawn() const { return look.lit ? 0.55 * SmoothStep(0.3, 1, t / look.seconds) : 0; }
  // The beacons wake in order of `n`, nearest first. In a scene of 20 seconds the first starts at
  // 0.22 * 20 = 4.4 seconds and the sixth at 0.77 * 20 = 15.4, each taking 1.2 seconds to kindle.
  double CoastBeacon(std::size_t n) const {
    if (!look.lit) return 0;
    const double starts = look.seconds * (0.22 + 0.11 * static_cast<double>(n));
    return SmoothStep(starts, starts + 1.2, t) *
           (1 + 0.2 * std::sin(t * 17 + static_cast<double>(n)));
  }
};

Colour Sky(const Scene& scene, int x, int y) {
  // Despite its name this grows downwards: 0 at the top row, 1 at the horizon.
  const double height = std::clamp(y / kHorizon, 0.0, 1.0);
  const double dawn = scene.Dawn();
  const Colour top = Mix({6, 8, 22}, {40, 48, 92}, dawn);
  const Colour low = Mix({26, 34, 62}, {190, 112, 70}, dawn);
  Colour sky = Mix(top, low, std::pow(height, 1.6));
  const double star = Hash(static_cast<std::uint32_t>(y * kWidth + x));
  // The hash of the pixel's position picks about one pixel in 400 as a star, and its value also
  // shifts the twinkle so that stars do not pulse together. Dawn reaches at most 0.55, which
  // leaves 1 - 0.88 = 0.12 of the shine, so it never turns negative.
  if (star > 0.9975) {
    const double twinkle = 0.6 + 0.4 * std::sin(scene.t * 3 + star * 1000);
    const double shine = (1 - dawn * 1.6) * (1 - height) * 160 * twinkle;
    sky = {sky.r + shine, sky.g + shine, sky.b + shine * 0.9};
  }
  return sky;
}

Colour Sea(const Scene& scene, int x, int y) {
  const double depth = (y - kHorizon) / (kHeight - kHorizon);
  Colour sea = Mix(Mix({20, 30, 52}, {120, 80, 64}, scene.Dawn() * 0.6), {4, 9, 18}, depth);
  const double ripple = std::sin(x * 0.045 + scene.t * 1.3 + y * 0.35) *
                        std::sin(x * 0.013 - scene.t * 0.7 + y * 0.11);
  sea = {sea.r + 6 * ripple, sea.g + 8 * ripple, sea.b + 12 * ripple};
  // The beacon's light lies on the water as a broken column below it.
  const double wobble = 10 * std::sin(y * 0.4 + scene.t * 2.5);
  // The column of light widens towards the viewer, from 18 at the horizon to nearly 58 at the
  // bottom row.
  const double column = std::exp(-std::pow((x - kTowerX - wobble) / (18 + depth * 40), 2));
  const double glints = 0.5 + 0.5 * std::sin(y * 1.7 + scene.t * 4 + x * 0.1);
  const double light = scene.Fire() * column * glints * (1 - depth * 0.5) * 110;
  return {sea.r + light, sea.g + light * 0.6, sea.b + light * 0.25};
}

Colour Land(const Scene& scene, int x, int y) {
  // The crag and its tower stand dark against the sky; the fire lights their near edges.
  const double top = TowerTop() - 6;
  const double distance = std::hypot(x - kTowerX, y - top);
  const double rim = scene.Fire() * std::exp(-distance / 60) * 70;
  return {8 + rim, 8 + rim * 0.55, 12 + rim * 0.25};
}

// The crag is tested first, then the tower, 11 pixels to either side of its middle, then the
// brazier, 15 to either side and 5 rows high on top of it.
bool IsLand(int x, int y) {
  if (y >= CragTop(x)) return true;
  const bool tower = std::abs(x - kTowerX) <= kTowerWidth / 2 && y >= TowerTop();
  const bool brazier =
      std::abs(x - kTowerX) <= kTowerWidth / 2 + 4 && y >= TowerTop() - 5 && y <= TowerTop();
  return tower || brazier;
}

// Adds light that falls off as a bell curve, with about 61 % left at one radius. The sum may pass
// 255; Paint clamps it once all the glows are in.
void AddGlow(Colour& pixel, double distance, double radius, double strength, Colour tint) {
  const double glow = strength * std::exp(-distance * distance / (2 * radius * radius));
  pixel = {pixel.r + tint.r * glow, pixel.g + tint.g * glow, pixel.b + tint.b * glow};
}

Colour Pixel(const Scene& scene, int x, int y) {
  Colour pixel;
  if (IsLand(x, y)) {
    pixel = Land(scene, x, y);
  } else if (y < kHorizon) {
    pixel = Sky(scene, x, y);
  } else {
    pixel = Sea(scene, x, y);
  }
  const double fire = scene.Fire();
  const double flameX = kTowerX + 2 * std::sin(scene.t * 9);
  const double flameY = TowerTop() - 12;
  // Stretching the horizontal distance makes the flame's glow taller than wide. The coast beacons
  // below stretch the vertical one instead, which flattens theirs along the water.
  const double distance = std::hypot((x - flameX) * 1.4, y - flameY);
  AddGlow(pixel, distance, 9, fire * 1.4, {255, 210, 120});
  AddGlow(pixel, distance, 60, fire * 0.45, {255, 120, 40});
  if (!scene.look.lit) AddGlow(pixel, distance, 3, 0.9, {200, 40, 20});
  for (std::size_t n = 0; n < kCoastBeacons.size(); ++n) {
    const double lit = scene.CoastBeacon(n);
    if (lit <= 0) continue;
    const double far = std::hypot(x - kCoastBeacons[n], (y - (kHorizon - 4)) * 1.5);
    AddGlow(pixel, far, 2.5, lit * 1.2, {255, 200, 110});
    AddGlow(pixel, far, 14, lit * 0.3, {255, 120, 50});
  }
  return pixel;
}

// Grey flakes drift down over the cold scene, each a small soft disc.
void DrawAsh(const Scene& scene, sound::VideoFrame& frame) {
  for (int n = 0; n < kAshFlakes; ++n) {
    const auto id = static_cast<std::uint32_t>(n);
    const double speed = 8 + 14 * Hash(id * 3 + 1);
    // Position, speed and size come from the flake's number alone, so a flake keeps its course
    // from frame to frame. fmod brings one that sinks past the bottom back in at the top.
    const double cx = std::fmod(Hash(id * 3) * kWidth + 14 * std::sin(scene.t * 0.6 + n), kWidth);
    const double cy = std::fmod(Hash(id * 3 + 2) * kHeight + scene.t * speed, kHeight);
    const double size = 0.8 + 1.2 * Hash(id * 7 + 5);
    for (int y = static_cast<int>(cy - 3); y <= static_cast<int>(cy + 3); ++y) {
      for (int x = static_cast<int>(cx - 3); x <= static_cast<int>(cx + 3); ++x) {
        // Flakes near an edge reach beyond the picture, and this check keeps the index inside the
        // buffer.
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        const double cover = 0.7 * std::exp(-std::pow(std::hypot(x - cx, y - cy) / size, 2));
        std::uint8_t* const pixel = &frame.rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
        for (int c = 0; c < 3; ++c) {
          pixel[c] = static_cast<std::uint8_t>(pixel[c] + (150 - pixel[c]) * cover);
        }
      }
    }
  }
}

sound::VideoFrame Paint(const CutSceneLook& look, int index) {
  const Scene scene{look, static_cast<double>(index) / kFramesPerSecond};
  // Fades in over the first 1.5 seconds and out over the last 1.5. Multiplying the two still works
  // when a short scene makes them overlap.
  const double fade = SmoothStep(0, kFadeSeconds, scene.t) *
                      (1 - SmoothStep(look.seconds - kFadeSeconds, look.seconds, scene.t));
  sound::VideoFrame frame{
      kWidth, kHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight * 3)};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Colour colour = Pixel(scene, x, y);
      std::uint8_t* const pixel = &frame.rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
      // The clamp has to come before the cast, since converting a double outside the range of the
      // byte is undefined.
      pixel[0] = static_cast<std::uint8_t>(std::clamp(colour.r, 0.0, 255.0));
      pixel[1] = static_cast<std::uint8_t>(std::clamp(colour.g, 0.0, 255.0));
      pixel[2] = static_cast<std::uint8_t>(std::clamp(colour.b, 0.0, 255.0));
    }
  }
  // Ash blends into finished bytes, so it follows the pixel loop, and it precedes the fade so that
  // the flakes darken with the scene.
  if (!look.lit) DrawAsh(scene, frame);
  for (std::uint8_t& channel : frame.rgb) {
    channel = static_cast<std::uint8_t>(channel * fade);
  }
  return frame;
}

// A cut scene lasts as long as its captions, and a little more.
double SceneSeconds(const Workshop& workshop, const std::string& video) {
  double seconds = 0;
  for (const Source& file : workshop.ReadSources("campaign")) {
    for (const Source& scene : file["cut_scene"].Items()) {
      if (scene["video"].Text() != video) continue;
      for (const Source& caption : scene["captions"].Items()) seconds += caption["time"].Int(0);
    }
  }
  // Captions of 4000 and 6000 make 10 seconds. A video that no cut scene names gives 0, which
  // PlanCutSceneVideos reports.
  return seconds / 1000;
}

}  // namespace

sound::VideoRecipe MakeCutSceneVideo(const CutSceneLook& look, const sound::Recipe& sound) {
  sound::VideoRecipe video;
  video.width = kWidth;
  video.height = kHeight;
  video.framesPerSecond = kFramesPerSecond;
  video.frames = static_cast<int>(std::lround(look.seconds * kFramesPerSecond));
  // The callback holds its own copy of the look, because it is called after this function has
  // returned.
  video.paint = [look](int frame) { return Paint(look, frame); };
  sound::Recipe played = sound;
  // The rate and length of the given recipe are overridden in a copy, so the sound lasts as long
  // as the picture.
  played.rate = 44100;
  played.length = look.seconds;
  video.sound = sound::ToStereo(sound::Synthesize(played));
  return video;
}

void PlanCutSceneVideos(Workshop& workshop) {
  for (const Source& file : workshop.ReadSources("cut_scenes")) {
    file.AllowOnly({"file", "beacon", "sound"});
    const std::string name = file["file"].Text();
    CutSceneLook look;
    look.lit = file["beacon"].Text() == "lit";
    if (!look.lit && file["beacon"].Text() != "cold") file["beacon"].Complain("is cold or lit");
    const double captions = SceneSeconds(workshop, name);
    if (captions <= 0) {
      file["file"].Complain("has no cut scene with captions in the campaign");
      continue;
    }
    look.seconds = captions + kTailSeconds;
    const sound::Recipe sound = sound::ReadRecipe(file["sound"]);
    // The length is joined to the fingerprint because it comes from the campaign's captions: a
    // changed caption time alters this string even when the cut scene's own file stays the same.
    Job job{"video " + name, file.Fingerprint() + std::to_string(look.seconds),
            [look, sound, name] {
              std::string failure;
              Bytes video = sound::EncodeVideo(MakeCutSceneVideo(look, sound), failure);
              // An empty result means that encoding failed. The reason goes to the error stream
              // and the job yields no product.
              if (video.empty()) {
                std::cerr << "Video/" << name << " is not made: " << failure << '\n';
                return std::vector<Product>{};
              }
              return std::vector<Product>{Product::File("Video/" + name, std::move(video))};
            }};
    // The longest job of all, and it has nothing to share.
    job.startsEarly = true;
    workshop.Add(std::move(job));
  }
}

}  // namespace kv::content
