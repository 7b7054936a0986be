// A particle effect at a fixed place on the map. It stands still while it is out of view.
#pragma once

#include <vector>

#include "sprites/objects/map_object.h"
#include "sprites/particles/particle_definitions.h"

namespace kv {

class ParticleSystemMapObject final : public MapObjectBase {
 public:
  static constexpr MapObjectKind kKind = MapObjectKind::kParticleSystem;

  ParticleSystemMapObject() : MapObjectBase(kKind) {}

  // Also puts it into the grid.
  void InitParticleSystem(Point worldPixel, const ParticleDefinition& definition,
                          int displayId = kNextDisplayId);
  void Destroy() override;
  bool Update(int now) override;
  void Draw(const Rect& clip) override;
  int DepthKey() override;

  [[nodiscard]] bool WriteScenarioRecord(BinaryFile& file) const override;
  [[nodiscard]] bool WriteSaveRecord(BinaryFile& file) const override;

 private:
  void AgeParticles(int dt);
  void MoveParticles(bool moveStep, bool forceStep);
  void ReleaseParticles();

  struct ParticleSlot {
    bool alive = false;
    ParticleLook look;
    bool red = false;
    bool green = false;
    bool blue = false;
    Point offset;  // From the system's position.
    Point speed;
    Point force;
    int age = 0;
  };

  const ParticleDefinition* definition_ = nullptr;
  std::vector<ParticleSlot> particles_;  // As many as may be alive at once.
  int usedSlots_ = 0;                    // One past the last that has ever been alive.
  int liveCount_ = 0;
  int releasedCount_ = 0;

  ParticleSpread emitter_;
  ParticleSpread velocity_;
  Point force_;

  int lastTime_ = 0;
  int elapsed_ = 0;  // The next three are on this clock.
  int nextRelease_ = 0;
  int nextForceStep_ = 0;
  int nextMoveStep_ = 0;
  int viewMargin_ = 0;  // In tiles: how far out of view it still moves.
};

}  // namespace kv
