// A sprite that plays once or in a loop: an explosion, a fire, rubble, a spell's glitter.
#pragma once

#include <optional>

#include "sprites/effects/effect_emitter_block.h"
#include "sprites/objects/frame_cycle.h"
#include "sprites/objects/map_object.h"

namespace kv {

// Never drawn: an effect or a missile that only carries an emitter.
inline constexpr FourCc kInvisibleEffect = "EDUM"_cc;

// An emitter's count of steps starts so high that its first step emits.
inline constexpr int kEmitAtOnce = 1000;

class EffectMapObject final : public MapObjectBase {
 public:
  static constexpr MapObjectKind kKind = MapObjectKind::kEffect;

  EffectMapObject() : MapObjectBase(kKind) {}

  void InitVisualEffect(const MapObjectStart& start, bool playOnce);
  bool Update(int now) override;
  void Draw(const Rect& clip) override;
  void InvalidateRect() override;
  int DepthKey() override;

  // A loop then ends by itself.
  void MarkEffectFinished() { oneShot_ = true; }
  bool IsOneShot() const { return oneShot_; }

  void SetEffectAnimationBlock(const EffectEmitterBlock& emitter) { emitter_ = emitter; }
  const std::optional<EffectEmitterBlock>& GetEmitter() const { return emitter_; }

  bool fullBright = false;  // Night does not darken it.

 private:
  void Emit(const EffectEmitterBlock& emitter) const;

  FrameCycle cycle_;
  int frameTime_ = 0;
  int endTime_ = 0;  // Ends a one-shot effect that is seldom updated.
  bool oneShot_ = false;
  std::optional<EffectEmitterBlock> emitter_;
  int emitterCounter_ = kEmitAtOnce;
};

}  // namespace kv
