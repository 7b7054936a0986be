/*
 * Draws a turning arc of blended dots around each chosen unit, straight onto the screen, and takes
 * it off again from saved pixels. The constructor prepares the dot offsets and colours,
 * SetRangeCircleUnits picks the units, and then RestoreRangeCircles and DrawRangeCircles
 * alternate. The restore works out the dots' places again from phase_, the view's origin and what
 * each circle recorded, so it has to run before the next draw moves the phase or the view scrolls.
 */
#include "battleview/overlays/range_circles.h"

#include <algorithm>
#include <cmath>

#include "battleview/map_view.h"
#include "display/display_system.h"
#include "sprites/objects/map_object.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// The circles' own value of pi, a little off the true one; the arcs were always drawn with it.
constexpr double kCirclePi = 3.1418;
// There are three points to a degree, so a full turn of 1080 points takes 24 draws.
constexpr int kArcStep = 45;  // 15 degrees a frame.
constexpr int kRefreshFrames = 40;
constexpr int kPresentsAfterHiding = 5;
// Kept for heroes: RefreshRangeCircleUnits takes a ramp of 0 on any other unit to mean no circle.
constexpr int kHeroRamp = 0;

struct RampEnds {
  int r0, g0, b0, r1, g1, b1;
};
constexpr std::array<RampEnds, RangeCircles::kRampCount> kRampEnds{{
    {31, 31, 31, 1, 12, 31},
    {31, 31, 31, 1, 1, 16},
    {1, 1, 1, 31, 1, 1},
    {1, 1, 1, 16, 1, 1},
    {31, 31, 31, 1, 31, 31},
}};

// Mode 1 takes a quarter of the ramp, mode 2 a half. Green has six bits in 565, and the ramp's
// five are doubled to meet them.
Pixel BlendDot(Pixel pixel, int r, int g, int b, bool half, bool is555) {
  const int greenShift = 5;
  const int redShift = is555 ? 10 : 11;
  const int greenMask = is555 ? 31 : 63;
  const int pr = (pixel >> redShift) & 31;
  const int pg = (pixel >> greenShift) & greenMask;
  const int pb = pixel & 31;
  if (!is555) g *= 2;
  // With 31 over 11, a half gives 21 and a quarter gives 16.
  auto mix = [half](int ramp, int under) {
    return half ? (ramp + under) / 2 : (ramp + 3 * under) / 4;
  };
  return static_cast<Pixel>(mix(r, pr) << redShift | mix(g, pg) << greenShift | mix(b, pb));
}

}  // namespace

RangeCircles::RangeCircles() {
  BuildRangeCircleTables();
  BuildRangeCircleRamps();
}

void RangeCircles::BuildRangeCircleTables() {
  tables_.resize(kMaxRadius + 1);
  for (int radius = 0; radius <= kMaxRadius; ++radius) {
    for (int point = 0; point < kArcPoints; ++point) {
      // Offsets are 32 pixels a tile across and 24 down, which makes an ellipse, and the casts cut
      // toward zero. At radius 5, point 0 is (160, 0) and point 270 is (0, 119), as the angle just
      // misses a right angle.
      const double angle = point / 3.0 * kCirclePi / 180;
      tables_[radius][point] = {static_cast<int>(std::cos(angle) * 32 * radius),
                                static_cast<int>(std::sin(angle) * 24 * radius)};
    }
  }
}

void RangeCircles::BuildRangeCircleRamps() {
  for (int ramp = 0; ramp < kRampCount; ++ramp) {
    const RampEnds& e = kRampEnds[ramp];
    for (int step = 0; step < kDrawnPoints; ++step) {
      auto channel = [step](int c0, int c1) {
        // Dividing by 601 stops just short of the second colour: from 31 to 1, the last step, 599,
        // gives -29 + 31 = 2.
        return static_cast<std::uint8_t>(step * (c1 - c0) / 601 + c0);
      };
      ramps_[ramp][step] = {channel(e.r0, e.r1), channel(e.g0, e.g1), channel(e.b0, e.b1)};
    }
  }
}

void RangeCircles::SetRangeCircleUnits(std::span<const RangeCircleUnit> units) {
  on_ = true;
  // Entries that were drawn keep their place until the restore has put their pixels back.
  const std::size_t count = std::min<std::size_t>(units.size(), kMaxRangeCircles);
  if (circles_.size() < count) circles_.resize(count);
  for (std::size_t index = 0; index < count; ++index) {
    circles_[index].unit = units[index];
    circles_[index].valid = false;
  }
  // Spare entries lose their unit, so a refresh passes over them, but keep their drawn flag and
  // saved pixels for the restore.
  for (std::size_t index = count; index < circles_.size(); ++index) {
    circles_[index].valid = false;
    circles_[index].unit = {};
  }
  RefreshRangeCircleUnits();
  presentsOwed_ = 0;
  framesSinceRefresh_ = 0;
  phase_ = 0;
}

void RangeCircles::HideRangeCircles() {
  on_ = false;
  presentsOwed_ = kPresentsAfterHiding;
}

bool RangeCircles::RangeCirclesNeedFullPresent() {
  // Each call uses up one owed present, so asking more than once per frame would shorten the
  // countdown.
  if (presentsOwed_ > 0) {
    --presentsOwed_;
    return true;
  }
  return on_;
}

// Looks the unit up by id each time instead of holding a pointer, so one that is gone gives null.
// So does one that has changed owner since it was chosen.
const UnitLogicObject* RangeCircles::FindCircleUnit(const Circle& circle) const {
  const UnitLogicObject* unit = AsUnit(FindObjectById(circle.unit.id));
  if (!unit || unit->GetObjectOwner() != circle.unit.player || !unit->HasDisplayObject()) {
    return nullptr;
  }
  return unit;
}

// A hero shows its command; another unit its own circle, when it has one that can be drawn.
void RangeCircles::RefreshRangeCircleUnits() {
  for (Circle& circle : circles_) {
    circle.valid = false;
    if (circle.unit.id == kNoObject) continue;
    const UnitLogicObject* unit = FindCircleUnit(circle);
    if (!unit || unit->IsDying() || unit->IsObjectStowed()) continue;
    if (unit->IsHero()) {
      circle.ramp = kHeroRamp;
      // The radius indexes tables_, which ends at kMaxRadius, so a larger command is drawn at 19.
      circle.radius = std::clamp(GetUnitCommand(*unit), 0, kMaxRadius);
      circle.valid = true;
      continue;
    }
    // Its own circle lies in the values of its special attack, kind and level.
    const int ramp = static_cast<int>(unit->record.special.kind);
    const int radius = unit->record.special.level & 0xFF;
    // Unlike a hero's command, a radius that is too large is not cut down; the circle is left out.
    if (ramp == 0 || ramp >= kRampCount || radius > kMaxRadius) continue;
    circle.ramp = ramp;
    circle.radius = radius;
    circle.valid = true;
  }
}

void RangeCircles::DrawCircle(Circle& circle, PixelView view, Point origin, bool is555) {
  const Ramp& ramp = ramps_[circle.ramp];
  const Size size = view.Bounds().Extent();
  // Zero marks a pixel that was not touched, which works because DrawCircle never blends over a
  // pixel that is 0.
  circle.saved.assign(static_cast<std::size_t>(kDrawnPoints) * 4, 0);
  for (int step = 0; step < kDrawnPoints; ++step) {
    const int point = (phase_ + step) % kArcPoints;
    const Point at = tables_[circle.radius][point] + circle.centreDrawn - origin - Point{2, 2};
    // A rough test that still lets through dots partly or just past the right and bottom edges;
    // the check on each pixel below catches those.
    if (at.x < 0 || at.y < 0 || at.x - 3 >= size.width || at.y - 3 >= size.height) continue;
    const Rgb5 colour = ramp[step];
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 2; ++column) {
        const Point pixelAt = at + Point{column, row};
        if (pixelAt.x >= size.width || pixelAt.y >= size.height) continue;
        Pixel& pixel = view[pixelAt];
        if (pixel == 0) continue;
        circle.saved[static_cast<std::size_t>(step * 4 + row * 2 + column)] = pixel;
        // The two pixels on one diagonal of the dot take half of the ramp's colour, the other two
        // a quarter.
        pixel = BlendDot(pixel, colour.r, colour.g, colour.b, row != column, is555);
      }
    }
    circle.drawn = true;
  }
}

void RangeCircles::DrawRangeCircles() {
  if (!on_ || !HasMapView()) return;
  const SurfaceLock screen{TheDisplay(), kScreen};
  if (!screen) return;
  if (++framesSinceRefresh_ >= kRefreshFrames) {
    RefreshRangeCircleUnits();
    framesSinceRefresh_ = 0;
  }
  // Moved before drawing and then left alone, so the restore finds the same points.
  phase_ = (phase_ + kArcStep) % kArcPoints;
  const PixelView view = screen.Pixels().Part(TheMapView().GetViewRect());
  const Point origin = TheMapView().GetViewOriginPixels();
  const bool is555 = TheDisplay().IsDisplay555();
  for (Circle& circle : circles_) {
    if (!circle.valid) continue;
    // A refresh may change radius before the restore, which needs the one that was drawn.
    circle.radiusDrawn = circle.radius;
    const UnitLogicObject* unit = FindCircleUnit(circle);
    if (!unit) {
      circle.valid = false;
      circle.drawn = false;
      continue;
    }
    circle.centreDrawn = unit->GetDisplayObject().position;
    DrawCircle(circle, view, origin, is555);
  }
  anyDrawn_ = true;
}

// The last circle drawn comes off first, and each arc from its tail, so that where dots overlap
// the oldest pixels return. A unit that has gone since is restored at the place it was drawn.
void RangeCircles::RestoreRangeCircles() {
  // Tests anyDrawn_ and not on_, so circles hidden since the last draw still come off.
  if (!anyDrawn_ || !HasMapView()) return;
  const SurfaceLock screen{TheDisplay(), kScreen};
  if (!screen) return;
  const PixelView view = screen.Pixels().Part(TheMapView().GetViewRect());
  const Point origin = TheMapView().GetViewOriginPixels();
  const Size size = view.Bounds().Extent();
  for (auto circle = circles_.rbegin(); circle != circles_.rend(); ++circle) {
    if (!circle->drawn) continue;
    circle->drawn = false;
    if (!FindCircleUnit(*circle)) circle->valid = false;
    // Goes through steps, rows and columns in exactly the reverse of DrawCircle's order. Where
    // dots overlap, the later one saved an already blended pixel, and the earlier one's value has
    // to be written last.
    for (int step = kDrawnPoints - 1; step >= 0; --step) {
      const int point = (phase_ + step) % kArcPoints;
      const Point at =
          tables_[circle->radiusDrawn][point] + circle->centreDrawn - origin - Point{2, 2};
      for (int row = 1; row >= 0; --row) {
        for (int column = 1; column >= 0; --column) {
          const Point pixelAt = at + Point{column, row};
          if (pixelAt.x < 0 || pixelAt.y < 0 || pixelAt.x >= size.width ||
              pixelAt.y >= size.height) {
            continue;
          }
          Pixel& pixel = view[pixelAt];
          const Pixel saved = circle->saved[static_cast<std::size_t>(step * 4 + row * 2 + column)];
          if (pixel != 0 && saved != 0) pixel = saved;
        }
      }
    }
  }
  anyDrawn_ = false;
}

}  // namespace kv
