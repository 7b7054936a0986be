// How each kind of missile flies, and the path that is worked out for it at its launch.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/enums.h"
#include "core/four_cc.h"
#include "core/geometry.h"

namespace kv {

enum class MissileFlag : std::uint16_t {
  kNoLead = 0x0001,  // It is aimed at where a moving target is now.
  kFast = 0x0002,    // A step takes 25 milliseconds rather than 50.
  kDense = 0x0004,   // 6, 12 or 15 points in four tiles, rather than 4.
  kDenser = 0x0008,
  kDensest = 0x0010,
  kFixedFacing = 0x0020,
  kLowArc = 0x0040,
  kMediumArc = 0x0080,
  kHighArc = 0x0100,
  kPiercing = 0x0200,  // It passes through what it strikes, on to its full range.
  kSplash = 0x0400,
  kAimedAtGround = 0x0800,
  kAimedAtFlyer = 0x1000,
  kLightning = 0x2000,
  kThrownUnit = 0x4000,  // Drawn with the alternate action of a unit's graphic.
};

// What a missile does besides its damage, with a value whose meaning depends on the kind.
enum class MissileCriticalKind : std::uint8_t {
  kNone,
  kStun,
  kPetrify = 3,  // This and the next need a kill.
  kCrystallize = 5,
  kFrost,
  kMagic,  // A lucky magic bolt is marked so, and does nothing more than its damage.
  kCrushing,
  kElectric,
  kPiercing,  // Ignores a unit's armour.
  kSlashing,
  kExperienceLoss,
  kArmourLoss = 14,
};

struct MissileCritical {
  MissileCriticalKind kind = MissileCriticalKind::kNone;
  int value = 0;
};

struct MissileFlight {
  Flags<MissileFlag> flags;
  int trailImages = 0;  // They follow the flight's frames in the sheet.
  int frameCount = 1;
  int facingCount = 16;
  bool spinning = false;
  bool breath = false;
  MissileCritical critical;
};

// A code that is not listed flies straight, with no flags, one frame and sixteen facings.
MissileFlight GetMissileFlight(FourCc flightCode);

// The points of a flight over so many tiles, and how many of them it travels.
int GetFlightPointCount(const MissileFlight& flight, int distance);
int GetFlightPathLength(const MissileFlight& flight, int pointCount);
int GetFlightStepTime(const MissileFlight& flight);  // In game milliseconds.

// One tile towards each of the eight directions, north first and clockwise.
inline constexpr std::array<Cell, 8> kCompassSteps{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// A place in both of the map's measures.
struct MissileSpot {
  Cell tile;
  Point pixel;
};

struct MissilePathPoint : MissileSpot {
  bool newTile = false;
  int heightClass = 0;  // Up to 1 is low, up to 4 is high, and more is above everything.
  int facingRow = 0;
};

inline constexpr int kMaxMissilePathPoints = 80;

struct MissileCourse {
  MissileSpot start;
  MissileSpot target;        // After the lead, the miss and the range.
  int distance = 1;          // In tiles.
  bool highShooter = false;  // A building or a flyer.
  int breathFacing = 0;      // 0 to 7.
};

// Never empty. The last point is the target.
std::vector<MissilePathPoint> BuildMissilePath(const MissileFlight& flight,
                                               const MissileCourse& course);

// Rows 0 to 7 are the eight directions; 8 to 15 lie between them, from north-north-east on.
int GetFacing16(Point from, Point to);

}  // namespace kv
