// The particle effects that a map can hold, each described by an XML file. Times are game
// milliseconds, and places and speeds are in pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "core/geometry.h"

namespace kv {

class ParticleSystemMapObject;

inline constexpr int kMaxParticleDefinitions = 256;

// A value that moves in a straight line to `target` during a span of time. An end of 0 is none.
template <class T>
struct ParticleTrack {
  T initial{};
  T target{};
  int start = 0;
  int end = 0;

  bool IsMovingAt(std::int64_t time) const { return end != 0 && start < time && time <= end; }
};

// Each particle rolls its own value, up to `variation` either way.
struct ParticleSpread {
  Point mean;
  Point variation;
};

struct ParticleLook {
  int frame = 0;
  int alphaLevel = 0;  // The glow's bias: 0 is brightest, and 15 dark.
};

struct ParticleDefinition {
  FixedText<32> name;
  FixedText<20> id;
  FourCc graphic;
  int sizeClass = 0;  // 0 to 4.
  bool temporary = false;
  int lifetime = 0;  // Of a temporary system.

  int total = 0;  // Particles in all; 0 has no limit.
  int maxAlive = 0;
  int perRelease = 0;
  int releaseInterval = 0;
  int particleLife = 0;

  int redChance = 0;  // In percent: that a particle glows in this channel.
  int greenChance = 0;
  int blueChance = 0;

  // By the game clock.
  ParticleTrack<ParticleSpread> emitter;
  ParticleTrack<ParticleSpread> velocity;
  ParticleTrack<Point> force;

  // By the particle's age.
  ParticleTrack<ParticleLook> look;
  ParticleTrack<Point> particleForce;
};

// A definition stays where it is until the next load.
void LoadParticleDefinitions();

// Null for an unknown id, or when the pool refuses.
ParticleSystemMapObject* SpawnParticleSystemByName(Point worldPixel, std::string_view id);

// Those that the editor offers.
int CountPermanentParticleDefs();
const ParticleDefinition* GetNthPermanentParticleDef(int n);

}  // namespace kv
