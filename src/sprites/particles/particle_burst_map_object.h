// A short spray of particles from one point: sparks, dust, blood, a puff of smoke.
#pragma once

#include <array>

#include "core/colour_packing.h"
#include "sprites/effects/effect_emitter_block.h"
#include "sprites/objects/map_object.h"
#include "sprites/particles/burst_shapes.h"

namespace kv {

class ParticleBurstMapObject final : public MapObjectBase {
 public:
  static constexpr MapObjectKind kKind = MapObjectKind::kParticleBurst;
  static constexpr int kMaxParticles = 32;

  ParticleBurstMapObject() : MapObjectBase(kKind) {}

  // Also puts it into the grid. Settings out of range are brought within it.
  void InitParticleBurst(Point worldPixel, const BurstSettings& settings,
                         int displayId = kNextDisplayId);
  bool Update(int now) override;
  void Draw(const Rect& clip) override;
  void InvalidateRect() override;
  int DepthKey() override;

 private:
  static constexpr int kEachOwnFrame = -1;  // Particle i shows frame i mod 4.

  struct Particle {
    int age = 0;  // Its step along its path.
    int path = 0;
    Pixel colour = 0;
    bool finished = false;
  };

  void DrawParticleBurstPixels(const Rect& clip);
  void DrawParticleBurstSprites(const Rect& clip);
  int TintLevel(const BurstStep& step) const;
  int ParticleFrame(const BurstStep& step, int particle);  // Also keeps a moving frame.

  BurstSettings settings_;
  std::array<Particle, kMaxParticles> particles_{};
  int liveCount_ = 0;
  int firstPath_ = 0;
  int nextStepTime_ = 0;
};

}  // namespace kv
