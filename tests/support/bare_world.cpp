/*
 * Sets up the least world that rules can run in, with two sides, a path grid and an object
 * manager, and takes it down in reverse. Terrain comes from SetTerrain and objects from Enter,
 * which gives them owner, id and cells; Show then adds a picture if a test needs one, and Lift
 * frees the cells.
 */
#include "support/bare_world.h"

#include "battle/battle_state.h"
#include "core/component.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/objects/map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "world/cell_geometry.h"
#include "world/paths/sector_graph.h"

namespace kv {
namespace {

class Marker final : public MapObjectBase {
 public:
  Marker(Cell at, FourCc shownCode) : MapObjectBase(MapObjectKind::kDecoration) {
    tile = at;
    code = shownCode;
  }
  void Draw(const Rect&) override {}
};

// Pairs the halves as the pools do, through the base class's own initialiser.
class Pairing : public LogicObjectBase {
 public:
  static void Pair(LogicObjectBase& object, MapObjectBase& picture) {
    // The type written out fixes the signature of Init, and as a pointer to a base member it can
    // be called on an object that is no Pairing.
    void (LogicObjectBase::*init)(PlayerId, MapObjectBase&, ObjectId) = &Pairing::Init;
    (object.*init)(object.GetObjectOwner(), picture, object.GetObjectId());
  }
};

}  // namespace

BareWorld::BareWorld(int mapSize) {
  BattleLineUp lineUp;
  lineUp.sides[0].present = lineUp.sides[1].present = true;
  SetBattleLineUp(lineUp);
  RebuildRelationsTable();
  Component<PathGrid>::Create(Size{mapSize, mapSize});
  Component<ObjectManager>::Create();
}

BareWorld::~BareWorld() {
  Component<ObjectManager>::Destroy();
  Component<PathGrid>::Destroy();
  SetBattleLineUp({});
}

void BareWorld::SetTerrain(const CellRect& area, int terrainKind) {
  ForEachCell(area, [&](Cell cell) { ThePathGrid().SetTerrain(cell, terrainKind, true); });
  // Blocks are marked once the terrain is set, and the sectors of the area are rebuilt last.
  ThePathGrid().MarkTerrainBlocks();
  RebuildSectorsInRect(area);
}

void BareWorld::Enter(LogicObjectBase& object, const CellRect& area, PlayerId owner) {
  object.SetObjectOwner(owner);
  // The id is drawn for this owner and must be set before the object is registered under it.
  object.SetObjectId(TheObjectManager().AllocateObjectId(owner));
  TheObjectManager().RegisterObjectId(object);
  object.AddToOwnerList();
  ForEachCell(area, [&](Cell cell) { ThePathGrid().Occupy(cell, object); });
  // Units leave the sectors as they are; other objects have them rebuilt around their cells.
  if (!AsUnit(&object)) RebuildSectorsInRect(area);
}

namespace {

// A unit or building gets a picture of its own class, unloaded, since the rules may ask for that
// class.
std::unique_ptr<MapObjectBase> MakePicture(const LogicObjectBase& object, Cell tile, FourCc code) {
  std::unique_ptr<MapObjectBase> picture;
  if (AsUnit(&object)) {
    picture = std::make_unique<UnitMapObject>();
  } else if (AsBuilding(&object)) {
    picture = std::make_unique<BuildingMapObject>();
  } else {
    return std::make_unique<Marker>(tile, code);
  }
  picture->tile = tile;
  picture->code = code;
  return picture;
}

}  // namespace

void BareWorld::Show(LogicObjectBase& object, Cell tile, FourCc code) {
  pictures_.push_back(MakePicture(object, tile, code));
  pictures_.back()->logic = &object;
  // This links the object to its picture, as the line above does the reverse. It passes on the
  // owner and id that the object has, so Enter belongs before Show.
  Pairing::Pair(object, *pictures_.back());
}

void BareWorld::Lift(LogicObjectBase& object, const CellRect& area) {
  // Just the cells are given back: the object keeps its id and its place in the owner's list.
  ForEachCell(area, [&](Cell cell) { ThePathGrid().Vacate(cell, object); });
  if (!AsUnit(&object)) RebuildSectorsInRect(area);
}

}  // namespace kv
