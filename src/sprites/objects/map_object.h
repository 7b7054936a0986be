// The display half of everything on the map: its picture, its place, and its links in the object
// grid. Objects come from the pools (world/objects/display_pools.h), newly constructed each time.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "audio/object_sounds.h"
#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/sight.h"
#include "sprites/graphics/palettes.h"
#include "sprites/graphics/sprite_index.h"
#include "sprites/objects/map_object_start.h"
#include "world/direction.h"

namespace kv {

class BinaryFile;
class EffectMapObject;
class LogicObjectBase;
struct DisplayMarks;

enum class MapObjectKind : std::uint8_t {
  kUnit = 1,
  kScenery,
  kBuilding,
  kPlacedItem,
  kDecoration,
  kEffect,
  kParticleBurst = 8,
  kMissile,
  kLight,
  kParticleSystem,
};

class MapObjectBase {
 public:
  MapObjectBase(const MapObjectBase&) = delete;
  MapObjectBase& operator=(const MapObjectBase&) = delete;
  virtual ~MapObjectBase() = default;

  // Life. The pools call Init first and Destroy last; destructors touch nothing outside.
  virtual void Init(const MapObjectStart& start);
  virtual void Destroy();
  virtual bool Update(int /*now*/) { return true; }  // False: the grid is to remove it.
  virtual void UpdateSound() {}
  virtual bool IdleAction() { return false; }  // Whether it has begun one.
  virtual void Die() {}
  virtual void StopAnimation();

  // Entering and leaving the grid. Placing does nothing without a grid and a map view. It also
  // lists the logic object with its owner and marks its footprint, as every relisting does,
  // and has the fog look again around the local player's units and buildings.
  virtual void Place(Point worldPixel, LogicObjectBase* partner);
  void PlaceAtPoint(Point worldPixel, LogicObjectBase* partner);  // Also anchors a unit there.
  void PlaceAtTileCentre(Cell cell, LogicObjectBase* partner);
  void PlaceAtOwnTileCentre();
  void RemoveFromWorld();  // Redraws its place and lets its effects run out.
  void RemoveFromWorldRows();

  // Moving.
  void SetDisplayTile(Cell cell);  // Lists it elsewhere, and leaves the picture where it is.
  void SetDisplayPixelPosition(Point worldPixel);
  void MoveDisplayToTile(Cell cell);
  void AbortMapObjectStep() { stepAborted_ = true; }  // An event has moved it in mid-step.

  // Drawing. The clip rectangle is in view pixels, and lies inside the view.
  virtual void Draw(const Rect& clip) = 0;
  virtual void InvalidateRect();
  virtual void ComputeScreenRect();
  virtual int DepthKey() { return position.y; }  // Higher keys are drawn later.
  virtual bool HitTest(Point inBounds) const;
  // A running override that would last longer stays, unless this is none.
  void SetObjectPaletteOverride(std::optional<LightingPalette> palette, int until);
  std::optional<LightingPalette> GetObjectPaletteOverride() const { return paletteOverride_; }

  // Places on the picture, in world pixels.
  Point GetUnitDrawPoint() const { return position - centreOffset; }  // The middle of the body.
  Point GetDisplayCentre() const { return bounds.Centre(); }
  virtual Point GetPosition(Direction) const { return position; }  // Where it leaves its spray.
  // From the corner of `bounds` to where a missile leaves. An x of 0 stands for the centre.
  virtual Point GetLaunchOffset(std::optional<Direction> /*facing*/) const { return {}; }

  // Effects that move with it.
  void AttachEffectToObject(EffectMapObject& effect);
  bool DetachEffectFromObject(const MapObjectBase& effect);
  void MoveAttachedEffects(Cell tiles, Point pixels);
  void SetAttachedEffectsShown(bool shown);
  const std::vector<EffectMapObject*>& AttachedEffects() const { return attachedEffects_; }

  // Each writes whole chunks, and is false when any write falls short.
  [[nodiscard]] virtual bool WriteScenarioRecord(BinaryFile&) const { return true; }
  [[nodiscard]] virtual bool WriteSaveRecord(BinaryFile&) const { return true; }

  // Has the fog look again at all that it can see, and `margin` tiles more.
  void MarkSightPending(int margin) const;

  // Single fields, for the message handlers and the rules. Setters return the object.
  Direction GetMapObjectFacing() const { return static_cast<Direction>(row); }
  MapObjectBase& SetMapObjectFacing(Direction facing) {
    row = static_cast<int>(facing);
    return *this;
  }
  SpriteAction GetMapObjectAnimation() const { return action; }
  int GetMapObjectFrame() const { return frame; }
  MapObjectBase& SetMapObjectFrame(int shown) {
    frame = shown;
    return *this;
  }
  const SightParameters& GetMapObjectLayoutRecord() const { return sight; }
  // Shown, and heard, without asking the fog about its tile.
  MapObjectBase& SetMapObjectVisibleFlag(bool shown) {
    visible = shown;
    return *this;
  }
  bool IsDisplaySelected() const;
  std::uint8_t NextCounter() { return messageCounter_++; }

  bool IsInRowList() const { return listedRow_.has_value(); }
  bool IsInActiveList() const { return inActiveList_; }
  MapObjectBase* GetNextMapObjectInCell() const { return rowLinks_.next; }  // Further east.

  const MapObjectKind kind;
  int id = 0;  // Its own number, which is also its key in a saved game.
  FourCc code;
  int typeIndex = 0;                 // In the type table of its kind.
  LogicObjectBase* logic = nullptr;  // Only units, buildings, scenery and items have one.

  SpriteIndex spriteIndex = kNoSprite;
  SpriteAction action = SpriteAction::kStand;
  int row = 0;  // A unit's facing.
  int frame = 0;
  bool animating = false;  // A unit's script is running.

  // Read these freely, but change them through the operations above, which keep the rows sorted.
  Cell tile;        // Where it is listed. A walking unit's is ahead of its picture.
  Point position;   // Of the hotspot, in world pixels like the next two.
  Rect bounds;      // The present frame.
  Rect screenRect;  // All that it may draw.

  Point centreOffset;
  int bloodKind = 0;
  SightParameters sight{.radius = 10, .cone = 4, .secondRadius = 10};
  ObjectSounds sounds;

  bool visible = false;               // The fog of war shows it.
  bool shownRegardlessOfFog = false;  // It has been seen, and is remembered on map and minimap.
  bool revealedAtPlace = false;       // Buildings and scenery keep here whether they are fogged.
  bool hidden = false;                // An effect whose carrier cannot be seen.

 protected:
  explicit MapObjectBase(MapObjectKind objectKind) : kind(objectKind) {}

  Rect FrameRectAtPosition(SpriteAction shown) const;
  Point ViewPosition() const;
  bool MeetsClip(const Rect& clip) const;  // Touching edges count.
  // Grey while its tile is out of sight, and otherwise the present light.
  std::optional<LightingPalette> FogPalette() const;
  // The key of the lower edge of the tile row so many below its own, fixed when first asked.
  int DepthKeyOfRow(int rowsBelow);

  DisplayMarks GetDisplayMarks() const;
  [[nodiscard]] bool WriteAttachedEffects(BinaryFile& file) const;  // Those that loop.

  std::optional<LightingPalette> paletteOverride_;
  int paletteUntil_ = 0;
  int depthBias_ = 0;  // 0 until it has been worked out.
  bool stepAborted_ = false;
  std::uint8_t messageCounter_ = 0;

 private:
  friend class ObjectGrid;  // Keeps the lists.

  struct Links {
    MapObjectBase* next = nullptr;
    MapObjectBase* previous = nullptr;
  };

  void ListAt(Point worldPixel);

  Links rowLinks_;
  Links activeLinks_;
  std::optional<int> listedRow_;
  bool inActiveList_ = false;
  std::vector<EffectMapObject*> attachedEffects_;  // The newest first.
};

// The object as one of the derived classes, or null when it is missing or of another kind.
template <class T>
T* MapObjectAs(MapObjectBase* object) {
  return object && object->kind == T::kKind ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* MapObjectAs(const MapObjectBase* object) {
  return object && object->kind == T::kKind ? static_cast<const T*>(object) : nullptr;
}

// A new battle numbers its display objects from 0.
void ResetDisplayObjectIds();

}  // namespace kv
