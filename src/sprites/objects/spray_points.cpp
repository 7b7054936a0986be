#include "sprites/objects/spray_points.h"

#include <algorithm>

#include "battleview/map_view.h"
#include "display/display_system.h"
#include "display/pixel_format.h"
#include "display/surfaces/surface_table.h"
#include "sprites/picture_turns.h"

namespace kv {
namespace {

constexpr int kJitterCount = 19;
constexpr std::array<int, kJitterCount> kJitterX{0,  6,  -4, 9,  -2, 5,  -8, -9, 3, 8,
                                                 -4, -2, 3,  -8, 0,  -1, -7, 6,  5};
constexpr std::array<int, kJitterCount> kJitterY{2, -1, -9, 6,  4, 5, -8, -9, 3, 9,
                                                 0, -3, 6,  -4, 9, 7, -2, -4, -8};
constexpr int kBaseLife = 40;
constexpr Rgb kFoam{200, 255, 255};
constexpr int kSolidLevel = 6;  // Above it the speck is drawn in the full colour.

// Eighths of the foam's colour at each level of life; the rest is what lies beneath.
constexpr std::array<int, kSolidLevel + 1> kFoamEighths{1, 2, 3, 4, 5, 6, 7};

Pixel Blend(Pixel foam, Pixel under, int eighths, PixelFormat format) {
  const bool is565 = format == PixelFormat::k565;
  const int greenShift = is565 ? 6 : 5;
  const int redShift = is565 ? 11 : 10;
  const auto channel = [&](int shift) {
    const int a = foam >> shift & 0x1F;
    const int b = under >> shift & 0x1F;
    return (a * eighths + b * (8 - eighths)) / 8 << shift;
  };
  const Pixel mixed = static_cast<Pixel>(channel(redShift) | channel(greenShift) | channel(0));
  // In 5-6-5 the lowest bit of green is left as it was.
  return is565 ? static_cast<Pixel>(mixed | (under & 0x20)) : mixed;
}

}  // namespace

void SprayPoints::AddSprayPoint(Point nearWorldPixel) {
  if (liveCount_ >= kMaxPoints) return;
  const auto free = std::ranges::find(specks_, 0, &Speck::life);
  if (free == specks_.end()) return;
  // The turn is shared by all units, so that neighbours do not throw the same pattern.
  PictureTurns& turns = ThePictureTurns();
  free->position = nearWorldPixel + Point{kJitterX[turns.sprayX], kJitterY[turns.sprayY]};
  turns.sprayX = (turns.sprayX + 5) % kJitterCount;
  turns.sprayY = (turns.sprayY + 4) % kJitterCount;
  free->life = kJitterX[turns.sprayX] + kBaseLife;
  ++liveCount_;
}

void SprayPoints::AgeSprayPoints() {
  for (Speck& speck : specks_) {
    if (speck.life > 0 && --speck.life == 0) --liveCount_;
  }
}

void SprayPoints::DrawSprayPoints(const Rect& clip) const {
  if (!HasMapView()) return;
  const SurfaceLock screen{TheDisplay(), kScreen};
  if (!screen) return;
  const PixelView pixels = screen.Pixels();
  const PixelFormat format = TheDisplay().GetPixelFormat();
  const Pixel foam = PackColour(format, kFoam);
  const Rect area = clip.Intersection(pixels.Bounds());
  const Point origin = TheMapView().GetViewOriginPixels();
  for (const Speck& speck : specks_) {
    if (speck.life <= 0) continue;
    const Point at = speck.position - origin;
    if (!area.Contains(at)) continue;
    Pixel& pixel = pixels.Row(at.y)[at.x];
    const int level = speck.life / 4;
    pixel = level > kSolidLevel ? foam : Blend(foam, pixel, kFoamEighths[level], format);
  }
}

}  // namespace kv
