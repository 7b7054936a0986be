// Every display object on the map, in one list for each row, sorted by column. The objects near the
// view are updated and drawn in every frame, and those on the active list wherever they are.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/component.h"
#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/players.h"
#include "sprites/object_picks.h"
#include "sprites/objects/map_object.h"

namespace kv {

class BinaryFile;
class BuildingMapObject;
class FloatingText;
class UnitMapObject;

struct PlayerUnitQuery {
  int maximum = 256;             // Cut to 1..256.
  std::optional<Cell> near;      // None: the middle of the view.
  std::optional<CellRect> area;  // None: the whole map.
  FourCc code;                   // None: any.
};

// Which of the enemy buildings in a radius a search takes.
enum class BuildingSearch : std::uint8_t {
  kAny,          // Every one in reach: a strike or a threat looks for these.
  kMinesOnly,    // Only the mines: those that yield something.
  kConvertible,  // Only those a conversion may win over.
};

class ObjectGrid {
 public:
  // Two for every tile of the widest view (1600 pixels across, 50 x 44 tiles): a dense wood seen on
  // the largest screen must not lose its lower rows.
  static constexpr int kMaxDrawnObjects = 2 * 50 * 44;

  // Also starts the numbering of display objects, and the world's sounds, afresh.
  explicit ObjectGrid(int rows);
  ObjectGrid(const ObjectGrid&) = delete;
  ~ObjectGrid();

  // Silences and empties it. Call it while the grid is still in place.
  void ShutdownObjectGrid();
  void ClearObjectGrid();  // Gives every display object back to its pool.

  // The lists. Inserting brings the object's tile onto the map, and puts it before those of the
  // same column. Adding twice, or removing what is not listed, does no harm.
  void InsertObjectInGridRow(MapObjectBase& object);
  void UnlinkObjectFromGridRow(MapObjectBase& object);
  void AddObjectToActiveList(MapObjectBase& object);
  void RemoveObjectFromActiveList(MapObjectBase& object);
  // Makes missiles, carriers and sounds forget an object that is leaving.
  void DetachObjectReferences(MapObjectBase& departing);

  int GetObjectGridRowCount() const { return static_cast<int>(rows_.size()); }
  MapObjectBase* GetObjectGridRowHead(int row) const {
    return row >= 0 && row < GetObjectGridRowCount() ? rows_[row].head : nullptr;
  }

  // From west to east and from north to south. The visitor may remove the object that it is given.
  void ForEachObjectInRow(int row, auto visit) const {
    for (MapObjectBase* next = GetObjectGridRowHead(row); next != nullptr;) {
      MapObjectBase& object = *next;
      next = object.GetNextMapObjectInCell();
      visit(object);
    }
  }
  void ForEachObject(auto visit) const {
    for (int row = 0; row < GetObjectGridRowCount(); ++row) ForEachObjectInRow(row, visit);
  }
  // Stops at the first object for which the test is false.
  bool AllObjects(auto test) const {
    for (int row = 0; row < GetObjectGridRowCount(); ++row) {
      for (MapObjectBase* next = GetObjectGridRowHead(row); next != nullptr;) {
        const MapObjectBase& object = *next;
        next = object.GetNextMapObjectInCell();
        if (!test(object)) return false;
      }
    }
    return true;
  }

  // The frame. Clip rectangles are in view pixels; an empty one is the whole view. The update
  // comes first, and also has the local hero look for chests beside him on every 11th frame.
  void UpdateObjectGrid();
  void DrawObjectGridRows(const Rect& clip);
  int GetFrameCounter() const { return frameCounter_; }
  void ResetFrameCounter() { frameCounter_ = 0; }
  bool StartIdleActionsInView();  // At most one.

  void AddFloatingTextToGrid(FloatingText& text);
  void RemoveFloatingTextFromGrid(FloatingText& text);
  void UpdateFloatingTexts();
  void DrawFloatingTexts(const Rect& clip) const;

  // The fog of war.
  void RevealVisionForObjects();                     // Where ground is only explored.
  void RevealVisionForObjectsWide();                 // Where it also falls out of sight.
  void RefreshObjectFogFlags(const CellRect& area);  // Acts on every fourth call.
  void MarkAllGridObjectsVisible();

  // Picks, in view pixels. With a maximum of 1 they give the object nearest to the middle.
  MapObjectBase* FindObjectUnderScreenPoint(Point point) const;
  std::vector<MapObjectBase*> PickObjectsInScreenRect(const Rect& area, PickFlags flags,
                                                      int maximum) const;
  std::vector<MapObjectBase*> FindObjectsAtScreenPoint(Point point, PickFlags flags,
                                                       int maximum) const;

  // Searches, in tiles.
  MapObjectBase* FindObjectAtTile(Cell cell) const;
  MapObjectBase* FindNearestObjectWithCode(FourCc code, Cell centre,
                                           std::optional<int> radius = {}) const;
  // A person is also given the buildings of allies; a computer player is not.
  std::vector<BuildingMapObject*> FindEnemyBuildingsInRadius(Cell centre, int radius,
                                                             PlayerId asker, int maximum,
                                                             BuildingSearch search) const;
  // The living units on the map, the nearest first.
  std::vector<UnitMapObject*> ListObjectsForPlayer(PlayerId player,
                                                   const PlayerUnitQuery& query = {}) const;

  void RefreshTileOccupants() const;  // Gives resting units their cells of the path grid back.
  void ThinDenseScenery();            // Once, after a scenario has been read.

  [[nodiscard]] bool WriteGridScenarioRecords(BinaryFile& file) const;
  [[nodiscard]] bool WriteGridSaveRecords(BinaryFile& file) const;

 private:
  struct Row {
    MapObjectBase* head = nullptr;
    MapObjectBase* tail = nullptr;
  };

  Cell ClampToMap(Cell tile) const;
  // The tiles whose objects are updated and can be picked.
  CellRect ViewWindow() const;

  // The parts of a frame's update.
  void CheckHeroSiteVisit() const;
  void SweepEffects(int now);
  void UpdateActiveList(int now);
  void LeaveThroughActiveList(MapObjectBase& object);
  void UpdateAroundView(int now);

  std::vector<Row> rows_;
  MapObjectBase* activeHead_ = nullptr;
  std::vector<MapObjectBase*> drawList_;
  std::vector<int> drawKeys_;                 // Of the draw list, as it is sorted.
  std::vector<FloatingText*> floatingTexts_;  // The newest first.

  int frameCounter_ = 1000;
  int visionPhase_ = 0;
  int visionCycle_ = 0;
  int sweepCounter_ = 0;
  int fogFlagPhase_ = 0;
};

inline bool HasObjectGrid() { return Component<ObjectGrid>::Exists(); }
inline ObjectGrid& TheObjectGrid() { return Component<ObjectGrid>::Get(); }

}  // namespace kv
