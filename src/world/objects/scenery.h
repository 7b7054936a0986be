// Trees, rocks, ruins and items on the ground: they take up room, and can be selected alone.
#pragma once

#include "world/objects/logic_object.h"
#include "world/placed_item_data.h"

namespace kv {

struct SceneryType;

class InertLogicObject : public LogicObjectBase {
 public:
  bool Select(Voice voice) override;
  void Deselect() override;

 protected:
  using LogicObjectBase::LogicObjectBase;
};

class SceneryLogicObject final : public InertLogicObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::kScenery;

  SceneryLogicObject() : InertLogicObject(kKind) {}
  void InitFromRecord(PlayerId owner, MapObjectBase& displayObject);

  void MarkFootprint() override;

  const SceneryType& GetType() const;
  int GetSceneryTypeIndex() const { return typeIndex_; }
  int GetSightHeight() const { return sightHeight_; }  // Added to the ground's in lines of sight.
  bool TestFeatureTypeFlags() const;                   // It is flat, and can be walked over.

 private:
  void SetScenerySightHeight();

  int typeIndex_ = 0;
  int sightHeight_ = 0;
};

// It belongs to the neutral player.
class PlacedItemLogicObject final : public InertLogicObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::kPlacedItem;

  PlacedItemLogicObject() : InertLogicObject(kKind) {}
  // A chest of the battle is registered under its id; one without an id (in the editor) is not.
  [[nodiscard]] bool InitFromRecord(const PlacedItemData& item, MapObjectBase& displayObject,
                                    ObjectId id);

  void MarkFootprint() override;

  PlacedItemData CopyPlacedItemData() const { return data; }

  PlacedItemData data;
};

}  // namespace kv
