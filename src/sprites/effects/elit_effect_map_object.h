// A light: a short flash or glow that tints the ground beneath it.
#pragma once

#include <cstdint>
#include <span>

#include "sprites/graphics/effect_mode.h"
#include "sprites/objects/map_object.h"

namespace kv {

class ElitEffectMapObject final : public MapObjectBase {
 public:
  static constexpr MapObjectKind kKind = MapObjectKind::kLight;

  ElitEffectMapObject() : MapObjectBase(kKind) {}

  // The tint is 0 to 6: dark, white, red, green, blue, purple, yellow. The others are 0 to 2.
  void InitLightObject(int tint, int intensity, int duration, int displayId = kNextDisplayId);
  bool Update(int now) override;
  void Draw(const Rect& clip) override;
  int DepthKey() override;

 private:
  std::span<const std::uint8_t> frames_;  // One for each step.
  int step_ = 0;
  int stepCount_ = 0;
  int nextStepTime_ = 0;
  int endTime_ = 0;
  EffectMode tint_ = EffectMode::kLight;
};

}  // namespace kv
