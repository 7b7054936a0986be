#include "support/bare_world.h"

#include "battle/battle_state.h"
#include "core/component.h"
#include "world/cell_geometry.h"
#include "world/paths/sector_graph.h"

namespace kv {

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
  ThePathGrid().MarkTerrainBlocks();
  RebuildSectorsInRect(area);
}

void BareWorld::Enter(LogicObjectBase& object, const CellRect& area, PlayerId owner) {
  object.SetObjectOwner(owner);
  object.SetObjectId(TheObjectManager().AllocateObjectId(owner));
  TheObjectManager().RegisterObjectId(object);
  object.AddToOwnerList();
  ForEachCell(area, [&](Cell cell) { ThePathGrid().Occupy(cell, object); });
  if (!AsUnit(&object)) RebuildSectorsInRect(area);
}

void BareWorld::Lift(LogicObjectBase& object, const CellRect& area) {
  ForEachCell(area, [&](Cell cell) { ThePathGrid().Vacate(cell, object); });
  if (!AsUnit(&object)) RebuildSectorsInRect(area);
}

}  // namespace kv
