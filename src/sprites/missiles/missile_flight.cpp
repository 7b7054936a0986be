/*
 * Looks up how a missile flies by its code and works out its whole path at once, as points with a
 * tile, a pixel, a height class and a facing. BuildMissilePath lays a straight line, lets ApplyArc
 * bend it, then lets ApplyFacings turn the picture along it; the order matters, because facings
 * are measured between the bent points. Breath skips all this and stays where it starts. Nothing
 * here keeps state between calls.
 */
#include "sprites/missiles/missile_flight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/tiles.h"

namespace kv {
namespace {

using enum MissileFlag;

constexpr int kLightningPoints = 20;
constexpr int kShortFlightPoints = 8;  // Lightning and breath last this many steps.
constexpr int kTilesPerDensity = 4;
// At 324 the division by 4 would give 81, one more than kMaxMissilePathPoints.
constexpr int kLongFlight = 324;  // Density times distance from which a flight has every point.

// The codes are held in the row itself: a list that only refers to them lost them after the
// table was built under one of our compilers. Unused places hold the empty code.
struct FlightRow {
  std::array<FourCc, 3> codes;
  MissileFlight flight;
};

// The table writes flags as sums of MissileFlag values: 0x82 is kMediumArc and kFast, 0x510 is
// kSplash, kHighArc and kDensest.
constexpr auto Bits(std::uint16_t bits) { return Flags<MissileFlag>::FromBits(bits); }

constexpr MissileFlight Trailed(std::uint16_t bits, int frames = 1, int facings = 16) {
  return {.flags = Bits(bits), .trailImages = 5, .frameCount = frames, .facingCount = facings};
}
constexpr MissileFlight Plain(std::uint16_t bits, int frames = 1, int facings = 16) {
  return {.flags = Bits(bits), .frameCount = frames, .facingCount = facings};
}
constexpr MissileFlight Spinning(std::uint16_t bits) {
  MissileFlight flight = Trailed(bits, 1, 4);
  flight.spinning = true;
  return flight;
}
// The bits are kNoLead and kFixedFacing; it is the breath member that shortens the flight and
// holds it still.
constexpr MissileFlight Breath(MissileCriticalKind kind, int value) {
  MissileFlight flight = Plain(0x21);
  flight.breath = true;
  flight.critical = {kind, value};
  return flight;
}

const std::array kFlightTable = {
    FlightRow{{"EMA0"_cc, "EMA1"_cc, "EMAP"_cc}, Trailed(0x82)},
    FlightRow{{"EMA2"_cc, "EMFP"_cc}, Trailed(0x82, 3)},
    FlightRow{{"EMA5"_cc}, Trailed(0x42)},
    FlightRow{{"EMC0"_cc}, Spinning(0x44)},
    FlightRow{{"EMC1"_cc}, Spinning(0x510)},
    FlightRow{{"EMF0"_cc, "EMM0"_cc, "EMM5"_cc}, Trailed(0x24)},
    FlightRow{{"EMTF"_cc, "EMTM"_cc}, Trailed(0x110)},
    FlightRow{{"EMA3"_cc}, Plain(0x224)},
    FlightRow{{"EMA4"_cc, "EMA6"_cc, "EMS0"_cc}, Plain(0x222)},
    FlightRow{{"EMM3"_cc}, Plain(0x22)},
    FlightRow{{"EMIS"_cc}, Plain(0x22, 8, 1)},
    FlightRow{{"EMIF"_cc}, Plain(0x224, 8, 1)},
    FlightRow{{"ACSH"_cc}, Plain(0x4484, 8, 8)},
    FlightRow{{"ACCO"_cc}, Plain(0x4510, 8, 8)},
    FlightRow{{"AOSX"_cc}, Plain(0x4508, 8, 8)},
    FlightRow{{"EMM1"_cc, "EMM2"_cc, "EMM4"_cc}, Plain(0x2021)},
    FlightRow{{"EMF1"_cc}, Breath(MissileCriticalKind::kStun, 0)},
    FlightRow{{"EMF2"_cc}, Breath(MissileCriticalKind::kFrost, 5)},
    FlightRow{{"EMF3"_cc}, Breath(MissileCriticalKind::kArmourLoss, 2)},
    FlightRow{{"EMF4"_cc}, Breath(MissileCriticalKind::kExperienceLoss, 10)},
    FlightRow{{"EMF5"_cc}, Breath(MissileCriticalKind::kCrystallize, 10)},
    FlightRow{{"EMF6"_cc}, Breath(MissileCriticalKind::kElectric, 40)},
};

int Density(Flags<MissileFlag> flags) {
  if (flags.Has(kDense)) return 6;
  if (flags.Has(kDenser)) return 12;
  if (flags.Has(kDensest)) return 15;
  return kTilesPerDensity;
}

// The arcs rise and fall by parts of a flight: how the offset changes in each, in eighths of the
// arc's measure, and the height class of its points.
struct ArcPart {
  int change;  // In eighths; the shifts of the smaller ones round down, as the game always has.
  int height;
};

// The measure is not negative, and the shift is done before the sign, so equal rises and falls
// cancel: for 7, -4 gives -3 and 4 gives 3.
int ArcStep(int measure, int eighths) {
  switch (eighths) {
    case -16: return -2 * measure;
    case -8: return -measure;
    case -4: return -(measure >> 1);
    case -2: return -(measure >> 2);
    case -1: return -(measure >> 3);
    case 1: return measure >> 3;
    case 2: return measure >> 2;
    case 4: return measure >> 1;
    case 8: return measure;
    case 16: return 2 * measure;
    default: return 0;
  }
}

// Adds a running offset to the pixels and leaves the tiles alone. Screen y grows downwards, so
// negative changes lift the missile. With 20 points of a medium arc and a measure of 8, each part
// has four points: the offset goes to -16, then -24, stays there, comes back to -16 and ends at 0.
void ApplyArc(const MissileFlight& flight, bool highShooter, std::vector<MissilePathPoint>& path,
              const MissileCourse& course) {
  const int n = static_cast<int>(path.size());
  const bool flyer = flight.flags.Has(kAimedAtFlyer);
  const int high = highShooter ? 1 : 0;
  const int up = flyer ? 1 : 0;
  std::vector<ArcPart> parts;
  if (flight.flags.Has(kLowArc)) {
    parts = {{-2, highShooter ? 2 : 0},
             {-1, high + 1},
             {0, highShooter || flyer ? 2 : 1},
             {1, up + 1},
             {2, flyer ? 2 : 0}};
  } else if (flight.flags.Has(kMediumArc)) {
    parts = {{-4, high + 1}, {-2, 2}, {0, 3}, {2, 2}, {4, up + 1}};
  } else if (flight.flags.Has(kHighArc)) {
    parts = {{-16, 2}, {-8, 4}, {-4, 5}, {0, 6}, {4, 5}, {8, 4}, {16, 2}};
  }
  // Flights of four points or fewer stay straight.
  if (!parts.empty() && n > 4) {
    const Point delta = course.target.pixel - course.start.pixel;
    const int measure = std::abs((delta.x + delta.y / 2) / n);
    const int partCount = static_cast<int>(parts.size());
    int offset = 0;
    for (int j = 0; j < n; ++j) {
      // On a short path a part may get no points, so the search can step over several: with 5
      // points and seven parts, the first part ends at 5 / 7 = 0.
      int part = 0;
      while (part < partCount - 1 && j >= (part + 1) * n / partCount) ++part;
      offset += ArcStep(measure, parts[part].change);
      path[j].pixel.y += offset;
      path[j].heightClass = parts[part].height;
    }
  }
  if (flight.flags.Has(kHighArc)) path.back().heightClass = 1;
}

// Three ways are tried in turn: one facing for the whole flight, from the first point to the last;
// a new row at each step for a spinning missile; or the direction from the point before.
void ApplyFacings(const MissileFlight& flight, std::vector<MissilePathPoint>& path) {
  const int n = static_cast<int>(path.size());
  if (flight.flags.Has(kFixedFacing) && flight.facingCount > 1) {
    const int facing = GetFacing16(path.front().pixel, path.back().pixel);
    for (MissilePathPoint& point : path) point.facingRow = facing;
  } else if (flight.spinning) {
    for (int j = 0; j < n; ++j) path[j].facingRow = j % std::max(flight.facingCount, 1);
  } else if (flight.facingCount > 1) {
    for (int j = 1; j < n; ++j) {
      const int facing = GetFacing16(path[j - 1].pixel, path[j].pixel);
      // With eight facings the directions in between fold onto the eight: 9 becomes 1.
      path[j].facingRow = flight.facingCount < 16 ? facing % flight.facingCount : facing;
    }
    if (n > 1) path[0].facingRow = path[1].facingRow;
  }
}

}  // namespace

MissileFlight GetMissileFlight(FourCc flightCode) {
  // Unused places in the table hold the empty code, so without this test an empty code would match
  // a row.
  if (flightCode == FourCc{}) return {};
  for (const FlightRow& row : kFlightTable) {
    if (std::ranges::find(row.codes, flightCode) != row.codes.end()) return row.flight;
  }
  return {};
}

// Lightning lays out 20 points but lasts 8 steps; StrikeWithLightning reads its aim from the path
// itself.
int GetFlightPathLength(const MissileFlight& flight, int pointCount) {
  if (flight.flags.Has(kLightning) || flight.breath) return kShortFlightPoints;
  return pointCount;
}

// For kDense over 10 tiles, 6 * 10 = 60 gives 15 points. A flight of one tile with no density flag
// gives 4 / 4 = 1, which is raised to 2.
int GetFlightPointCount(const MissileFlight& flight, int distance) {
  if (flight.breath) return kShortFlightPoints;
  if (flight.flags.Has(kLightning)) return kLightningPoints;
  const int span = Density(flight.flags) * distance;
  const int count = span < kLongFlight ? span / kTilesPerDensity : kMaxMissilePathPoints;
  return std::clamp(count, 2, kMaxMissilePathPoints);
}

int GetFlightStepTime(const MissileFlight& flight) { return flight.flags.Has(kFast) ? 25 : 50; }

std::vector<MissilePathPoint> BuildMissilePath(const MissileFlight& flight,
                                               const MissileCourse& course) {
  if (flight.breath) {
    MissilePathPoint still;
    still.tile = course.start.tile;
    still.pixel = course.start.pixel;
    still.heightClass = 1;
    still.facingRow = course.breathFacing;
    return std::vector<MissilePathPoint>(kShortFlightPoints, still);
  }

  const int n = GetFlightPointCount(flight, std::max(course.distance, 1));
  const bool flyer = flight.flags.Has(kAimedAtFlyer);
  const Cell tiles = course.target.tile - course.start.tile;
  const Point pixels = course.target.pixel - course.start.pixel;
  std::vector<MissilePathPoint> path(n);
  for (int j = 0; j < n; ++j) {
    // Counted from 1, so that the straight line ends exactly on the target and its first point is
    // already a step from the start.
    const int t = j + 1;
    MissilePathPoint& point = path[j];
    point.tile = course.start.tile + Cell{tiles.x * t / n, tiles.y * t / n};
    point.pixel = course.start.pixel + Point{t * pixels.x / n, t * pixels.y / n};
    point.newTile = j > 0 && point.tile != path[j - 1].tile;
    // From a high shooter the missile is high for the first half of the way, and against a flyer
    // for all of it.
    point.heightClass = (course.highShooter && j < n / 2) || flyer ? 2 : 0;
  }
  ApplyArc(flight, course.highShooter, path, course);
  ApplyFacings(flight, path);
  // The loop leaves this false, since the first point has none before it to compare with.
  path.front().newTile = true;
  return path;
}

// Due east is an angle of 0, so (pi + pi/16) / (pi/8) = 8.5, which is index 8 and row 2. West lies
// at both ends of the range of atan2, so the table begins and ends with 6. Two equal points give
// east as well.
int GetFacing16(Point from, Point to) {
  // The sixteen sectors from west round through north, each centred on its direction.
  static constexpr std::array kSectors{6, 14, 7, 15, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6};
  const double angle = std::atan2(to.y - from.y, to.x - from.x);
  const double sector = std::numbers::pi / 16;
  const int index =
      static_cast<int>(std::floor((angle + std::numbers::pi + sector) / (2 * sector)));
  return kSectors[std::clamp(index, 0, static_cast<int>(kSectors.size()) - 1)];
}

}  // namespace kv
