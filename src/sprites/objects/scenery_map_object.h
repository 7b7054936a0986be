// The picture of a tree, a rock, a ruin or another feature of the map.
#pragma once

#include "sprites/objects/frame_cycle.h"
#include "sprites/objects/map_object.h"

namespace kv {

class SceneryMapObject final : public MapObjectBase {
 public:
  static constexpr MapObjectKind kKind = MapObjectKind::kScenery;

  SceneryMapObject() : MapObjectBase(kKind) {}

  void Init(const MapObjectStart& start) override;
  bool Update(int now) override;
  void UpdateSound() override;
  void Draw(const Rect& clip) override;
  int DepthKey() override;

  [[nodiscard]] bool WriteScenarioRecord(BinaryFile& file) const override;
  [[nodiscard]] bool WriteSaveRecord(BinaryFile& file) const override;

  bool thinned = false;  // It stands in a thicket, and casts no shadow.

 private:
  FrameCycle cycle_;
  int cyclePause_ = 0;  // In milliseconds, after each round of frames.
  bool hiddenInBattle_ = false;
  bool fogged_ = false;  // Its tile is out of sight, and it stands still.
};

}  // namespace kv
