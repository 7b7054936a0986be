// The picture of a chest or a bag that lies on the map.
#pragma once

#include "sprites/objects/map_object.h"

namespace kv {

class PlacedItemMapObject final : public MapObjectBase {
 public:
  static constexpr MapObjectKind kKind = MapObjectKind::kPlacedItem;

  PlacedItemMapObject() : MapObjectBase(kKind) {}

  void Init(const MapObjectStart& start) override;
  void Draw(const Rect& clip) override;  // The editor also shows how many items it holds.

  [[nodiscard]] bool WriteScenarioRecord(BinaryFile& file) const override;
  [[nodiscard]] bool WriteSaveRecord(BinaryFile& file) const override;
};

}  // namespace kv
