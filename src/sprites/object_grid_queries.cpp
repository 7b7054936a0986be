// Searches of the grid's rows, and the passes that keep the objects' flags up to date. None of them
// changes the lists; each walks only the rows and columns of its box, and leaves a row at the first
// object beyond it, as the rows are sorted by column.

#include <algorithm>
#include <cstdlib>

#include "battle/battle_state.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "data/types/building_type.h"
#include "data/types/type_tables.h"
#include "sprites/object_grid.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/combat/unit_statistics.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// A pick of one compares only the first 128 objects that pass its filters; later ones are ignored,
// even if nearer.
constexpr int kMaxSinglePickCandidates = 128;
constexpr int kMaxListedUnits = 256;
// Stands in for a missing radius. Its square, 1,000,000, still fits an int.
constexpr int kWholeMapRadius = 1000;
// In squared tiles, and so the real limit of a search without a radius: 447 tiles give 199,809 and
// can win, 448 give 200,704 and cannot.
constexpr int kFarthest = 200'000;
// A building is listed on its lowest row, and reaches this far up and to either side.
constexpr int kBuildingReachUp = 16;
constexpr int kBuildingReachAcross = 8;

constexpr PickFlags kAllKinds{Pick::kAnyKind};
constexpr PickFlags kAllOwners{Pick::kAnyOwner};

// All seven kind bits together mean that there is no kind filter. That switches off KindBit and
// also changes how PassesOwnerTest finds the owner, so a mask of six kinds behaves differently
// from the full one.
bool HasAllKinds(PickFlags flags) { return flags.HasAll(kAllKinds); }

std::optional<Pick> KindBit(MapObjectKind kind) {
  switch (kind) {
    case MapObjectKind::kUnit: return Pick::kUnits;
    case MapObjectKind::kBuilding: return Pick::kBuildings;
    case MapObjectKind::kScenery: return Pick::kScenery;
    case MapObjectKind::kPlacedItem: return Pick::kPlacedItems;
    case MapObjectKind::kDecoration: return Pick::kDecorations;
    case MapObjectKind::kEffect: return Pick::kEffects;
    case MapObjectKind::kMissile: return Pick::kMissiles;
    default: return std::nullopt;  // Particles and lights are never picked one by one.
  }
}

// With a kind filter, only units and buildings need an owner bit, and the rest pass at once.
// Without one, every object is judged as neutral unless all three owner bits are set, so kAnyKind
// with kNotOwn takes even the local player's units, as long as the neutral side is not the local
// player.
bool PassesOwnerTest(const MapObjectBase& object, PickFlags flags) {
  const bool owned = object.kind == MapObjectKind::kUnit || object.kind == MapObjectKind::kBuilding;
  if (!owned && !HasAllKinds(flags)) return true;
  if (flags.HasAll(kAllOwners)) return true;
  // Without a kind filter everything counts as the neutral side's.
  const PlayerId owner = !HasAllKinds(flags) && object.logic != nullptr
                             ? object.logic->GetObjectOwner()
                             : kNeutralPlayer;
  if (flags.Has(Pick::kOwn) && IsLocalPlayer(owner)) return true;
  // The local player is left out here, so a caller who wants own and allied objects must set both
  // bits.
  if (flags.Has(Pick::kAllied) && !IsLocalPlayer(owner) && AreAllied(GetLocalPlayer(), owner)) {
    return true;
  }
  // Allies count as not own: kNotOwn alone takes them along with enemies and neutrals.
  return flags.Has(Pick::kNotOwn) && !IsLocalPlayer(owner);
}

bool PassesKindTests(const MapObjectBase& object, PickFlags flags) {
  if (!HasAllKinds(flags)) {
    const std::optional<Pick> bit = KindBit(object.kind);
    if (!bit || !flags.Has(*bit)) return false;
  }
  // An object without logic counts as alive. The flag is tested only for buildings and units, so a
  // placed item passes kAlive whatever its state.
  const bool alive = object.logic == nullptr || object.logic->IsObjectAlive();
  if (object.kind == MapObjectKind::kBuilding && flags.Has(Pick::kAlive) && !alive) return false;
  // The flying and concealment flags bind units alone. A pick for kUnits, kBuildings and kFlying
  // therefore still takes buildings.
  if (const UnitLogicObject* unit =
          object.kind == MapObjectKind::kUnit ? AsUnit(object.logic) : nullptr) {
    if (flags.Has(Pick::kAlive) && !alive) return false;
    if (flags.Has(Pick::kFlying) && !unit->IsFlying()) return false;
    if (flags.Has(Pick::kNotFlying) && unit->IsFlying()) return false;
    // The owner is not looked at, so the local player's own concealed units are refused as well,
    // unless the hero has the trait.
    if (flags.Has(Pick::kNotConcealed) && unit->concealment.active &&
        !HeroHasTrait(GetLocalPlayer())) {
      return false;
    }
  }
  return true;
}

// The tests that the two picks share; the rectangle adds one more.
bool PassesPickFilters(const MapObjectBase& object, PickFlags flags) {
  if (object.logic != nullptr && object.logic->IsObjectStowed()) return false;
  if (flags.Has(Pick::kSeen) && !object.shownRegardlessOfFog) return false;
  return PassesKindTests(object, flags) && PassesOwnerTest(object, flags);
}

// The larger of the two axis gaps: (0, 0) and (3, -5) are 5 apart.
int Chebyshev(Point a, Point b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Large pictures are taken only where they are painted.
bool NeedsPixelHit(const MapObjectBase& object) {
  // The limits are exclusive: a unit 110 pixels wide is taken anywhere in its bounds, while one of
  // 111 must pass HitTest. Effects and missiles need the hit at any width.
  const int width = object.bounds.width;
  switch (object.kind) {
    case MapObjectKind::kUnit: return width > 110;
    case MapObjectKind::kScenery:
    case MapObjectKind::kBuilding: return width > 100;
    case MapObjectKind::kPlacedItem: return width > 50;
    case MapObjectKind::kEffect:
    case MapObjectKind::kMissile: return true;
    default: return false;
  }
}

bool BoundsContain(const Rect& bounds, Point point) {
  // Both edges belong to the rectangle, so x = 10 with width 5 covers 10..14. A width or height of
  // zero contains no point.
  return bounds.x <= point.x && point.x <= bounds.x + bounds.width - 1 && bounds.y <= point.y &&
         point.y <= bounds.y + bounds.height - 1;
}

// Collects what a pick takes, and chooses the nearest when only one is wanted.
class PickCollector {
 public:
  PickCollector(int maximum, Point centre) : maximum_(maximum), centre_(centre) {}

  // False when no more are wanted.
  bool Take(MapObjectBase& object) {
    // A pick of one cannot stop early, because a nearer object may still come, so Take keeps
    // returning true until the walk ends by itself.
    if (maximum_ == 1) {
      if (candidates_ < kMaxSinglePickCandidates) {
        const int distance = Chebyshev(object.bounds.Centre(), centre_);
        // The strict comparison keeps the first of equals. Both picks walk from the bottom row
        // upwards, so a tie goes to the object on the lower row.
        if (nearest_ == nullptr || distance < nearestDistance_) {
          nearest_ = &object;
          nearestDistance_ = distance;
        }
        ++candidates_;
      }
      return true;
    }
    taken_.push_back(&object);
    // The object is stored before the count is tested: with a maximum of 3 the third call returns
    // false, and the caller must then stop.
    return std::ssize(taken_) < maximum_;
  }

  std::vector<MapObjectBase*> Result() {
    // The nearest object joins the list only here. The list is a member, so it has to be moved out
    // explicitly to avoid a copy, and Result should be called once, at the end.
    if (maximum_ == 1 && nearest_ != nullptr) taken_.push_back(nearest_);
    return std::move(taken_);
  }

 private:
  int maximum_;
  Point centre_;
  std::vector<MapObjectBase*> taken_;
  MapObjectBase* nearest_ = nullptr;
  int nearestDistance_ = 0;
  int candidates_ = 0;
};

}  // namespace

MapObjectBase* ObjectGrid::FindObjectAtTile(Cell cell) const {
  // Besides refusing tiles off the map, this keeps a negative row from being used as an index. The
  // grid may have fewer rows than the map, hence the second test.
  if (!HasMapView() || !TheMapView().GetMapTiles().Contains(cell)) return nullptr;
  if (cell.y >= GetObjectGridRowCount()) return nullptr;
  for (MapObjectBase* object = rows_[cell.y].head; object; object = object->rowLinks_.next) {
    // Any kind of object will do, and where several share the tile the first in the row's list is
    // returned.
    if (object->tile.x == cell.x) return object;
  }
  return nullptr;
}

MapObjectBase* ObjectGrid::FindObjectUnderScreenPoint(Point point) const {
  if (!HasMapView()) return nullptr;
  // Bounds are kept in world pixels, so the screen point is shifted by the view's origin before it
  // is compared.
  const Point world = point + TheMapView().GetViewOriginPixels();
  const CellRect window = ViewWindow();
  // Going from the bottom row up lets the object on the lower row win where pictures overlap. Fog,
  // kind and owner play no part here.
  for (int row = window.Bottom() - 1; row >= window.y; --row) {
    for (MapObjectBase* object = rows_[row].head; object; object = object->rowLinks_.next) {
      if (object->tile.x < window.x || object->tile.x >= window.Right()) continue;
      if (BoundsContain(object->bounds, world)) return object;
    }
  }
  return nullptr;
}

std::vector<MapObjectBase*> ObjectGrid::PickObjectsInScreenRect(const Rect& area, PickFlags flags,
                                                                int maximum) const {
  if (!HasMapView() || maximum <= 0) return {};
  const Rect world = area.Moved(TheMapView().GetViewOriginPixels());
  // When one object is wanted, it is the one whose picture centre lies nearest to the middle of
  // the rectangle.
  PickCollector collector(maximum, world.Centre());
  const CellRect window = ViewWindow();
  for (int row = window.Bottom() - 1; row >= window.y; --row) {
    for (MapObjectBase* object = rows_[row].head; object; object = object->rowLinks_.next) {
      if (object->tile.x >= window.Right()) break;
      if (object->tile.x < window.x) continue;
      const Rect& b = object->bounds;
      // The two overlap unless one lies wholly to the side of, above or below the other, so a
      // picture need not be fully inside the rectangle.
      const bool touches = b.x <= world.Right() && world.x <= b.Right() && b.y <= world.Bottom() &&
                           world.y <= b.Bottom();
      if (!touches || !PassesPickFilters(*object, flags)) continue;
      if (flags.Has(Pick::kSeenInRect) && !object->shownRegardlessOfFog) continue;
      if (!collector.Take(*object)) return collector.Result();
    }
  }
  return collector.Result();
}

std::vector<MapObjectBase*> ObjectGrid::FindObjectsAtScreenPoint(Point point, PickFlags flags,
                                                                 int maximum) const {
  if (!HasMapView() || maximum <= 0) return {};
  const Point world = point + TheMapView().GetViewOriginPixels();
  PickCollector collector(maximum, world);
  const CellRect window = ViewWindow();
  for (int row = window.Bottom() - 1; row >= window.y; --row) {
    for (MapObjectBase* object = rows_[row].head; object; object = object->rowLinks_.next) {
      if (object->tile.x >= window.Right()) break;
      // Unlike the rectangle pick, a pick at a point passes over objects without logic.
      if (object->tile.x < window.x || object->logic == nullptr) continue;
      if (!BoundsContain(object->bounds, world) || !PassesPickFilters(*object, flags)) continue;
      // The pixel test comes last, after the cheaper filters, and takes the point relative to the
      // picture's top left corner.
      if (NeedsPixelHit(*object) && !object->HitTest(world - object->bounds.TopLeft())) continue;
      if (!collector.Take(*object)) return collector.Result();
    }
  }
  return collector.Result();
}

std::vector<BuildingMapObject*> ObjectGrid::FindEnemyBuildingsInRadius(
    Cell centre, int radius, PlayerId asker, int maximum, BuildingSearch search) const {
  // Filled from the lowest row upwards and not by distance, so with a small maximum the result
  // need not hold the nearest buildings.
  std::vector<BuildingMapObject*> found;
  if (!HasMapView() || maximum <= 0) return found;
  const bool person = !IsComputerPlayer(asker);
  // Neutral buildings are targets for everyone; the asker's own, and those of a side that is no
  // player, are not.
  const auto isTarget = [&](PlayerId side) {
    if (side == kNeutralPlayer) return true;
    if (side == asker || !IsPlayer(side)) return false;
    // Kept as it always was: a person's searches take in the buildings of allies too.
    return person || !AreAllied(asker, side);
  };
  // A footprint runs from the building's tile towards higher rows, so a building listed well above
  // the circle can still reach into it. With centre (50, 50) and radius 5 the rows searched are
  // 29..55 and the columns 37..63.
  const int firstRow = std::max(centre.y - radius - kBuildingReachUp, 0);
  const int lastRow = std::min({TheMapView().GetMapHeightTiles(), GetObjectGridRowCount()}) - 1;
  const int endRow = std::min(lastRow, centre.y + radius);
  const int firstColumn = std::max(centre.x - radius - kBuildingReachAcross, 0);
  const int lastColumn =
      std::min(TheMapView().GetMapWidthTiles() - 1, centre.x + radius + kBuildingReachAcross);
  for (int row = endRow; row >= firstRow; --row) {
    for (MapObjectBase* object = rows_[row].head; object; object = object->rowLinks_.next) {
      if (object->tile.x > lastColumn) break;
      if (object->tile.x < firstColumn) continue;
      auto* display = MapObjectAs<BuildingMapObject>(object);
      const auto* building = display ? ObjectAs<BuildingLogicObject>(display->logic) : nullptr;
      if (building == nullptr || !isTarget(building->GetObjectOwner())) continue;
      if (search == BuildingSearch::kMinesOnly && !IsResourceBuilding(*building)) continue;
      if (search == BuildingSearch::kConvertible && !IsBuildingConvertible(*building)) continue;
      const BuildingType* type = GetBuildingType(display->code);
      if (type == nullptr) continue;
      const Cell at = display->tile;
      const int halfWidth = type->footprint.width / 2;
      // Finds the point of the footprint nearest to the centre. A building at (10, 10), 4 wide and
      // 3 high, seen from (15, 12) gives nearX = 12 and nearY = 12, so dx is -3, dy is 0 and a
      // radius of 3 reaches it. Measuring from its own tile would give 5 columns.
      const int nearX = at.x < centre.x ? std::min(centre.x, at.x + halfWidth)
                                        : std::max(centre.x, at.x - halfWidth);
      const int nearY = at.y < centre.y ? std::min(centre.y, at.y + type->footprint.height) : at.y;
      const int dx = nearX - centre.x;
      const int dy = nearY - centre.y;
      if (dx * dx + dy * dy > radius * radius) continue;
      found.push_back(display);
      if (std::ssize(found) >= maximum) return found;
    }
  }
  return found;
}

MapObjectBase* ObjectGrid::FindNearestObjectWithCode(FourCc code, Cell centre,
                                                     std::optional<int> radius) const {
  if (!HasMapView()) return nullptr;
  // A missing radius and a negative one both mean the whole map, while a radius of 0 searches the
  // centre tile alone.
  const int reach = radius.value_or(-1) < 0 ? kWholeMapRadius : *radius;
  const int firstRow = std::max(centre.y - reach, 0);
  const int lastRow = std::min(GetObjectGridRowCount() - 1, centre.y + reach);
  const int firstColumn = std::max(centre.x - reach, 0);
  const int lastColumn = std::min(TheMapView().GetMapWidthTiles() - 1, centre.x + reach);
  MapObjectBase* best = nullptr;
  int bestDistance = kFarthest;
  for (int row = lastRow; row >= firstRow; --row) {
    for (MapObjectBase* object = rows_[row].head; object; object = object->rowLinks_.next) {
      if (object->tile.x > lastColumn) break;
      if (object->tile.x < firstColumn || object->code != code) continue;
      const int dx = object->tile.x - centre.x;
      const int dy = object->tile.y - centre.y;
      const int distance = dx * dx + dy * dy;
      // The box above is square, so its corners are cut off here. On a tie the first one found
      // stays, which is the one on the lower row. Owner, fog and life are not looked at.
      if (distance <= reach * reach && distance < bestDistance) {
        best = object;
        bestDistance = distance;
      }
    }
  }
  return best;
}

std::vector<UnitMapObject*> ObjectGrid::ListObjectsForPlayer(PlayerId player,
                                                             const PlayerUnitQuery& query) const {
  std::vector<UnitMapObject*> listed;
  if (!HasMapView()) return listed;
  const MapView& view = TheMapView();
  // A maximum of 0 or less still lists one unit, and none above 256 is honoured.
  const int maximum = std::clamp(query.maximum, 1, kMaxListedUnits);
  const Cell near = query.near.value_or(view.GetViewCentreTile());
  const CellRect area = query.area.value_or(view.GetMapTiles());
  const int lastRow = std::min(area.Bottom(), GetObjectGridRowCount()) - 1;
  // Column and row gaps are added up, unlike the straight-line distance of the searches above: (3,
  // 4) away counts as 7.
  const auto distance = [&](const UnitMapObject* unit) {
    return std::abs(near.x - unit->tile.x) + std::abs(near.y - unit->tile.y);
  };
  for (int row = std::max(area.y, 0); row <= lastRow; ++row) {
    for (MapObjectBase* object = rows_[row].head; object; object = object->rowLinks_.next) {
      if (object->tile.x >= area.Right()) break;
      if (object->tile.x < area.x) continue;
      auto* unit = MapObjectAs<UnitMapObject>(object);
      const LogicObjectBase* logic = unit ? unit->logic : nullptr;
      if (logic == nullptr || !logic->IsObjectAlive() || logic->IsObjectStowed()) continue;
      if (logic->GetObjectOwner() != player || (query.code && unit->code != query.code)) continue;
      const int d = distance(unit);
      // The list stays sorted with the nearest first, so its last entry is the farthest. Once it
      // is full, a newcomer must be strictly nearer than that entry and replaces it.
      if (std::ssize(listed) < maximum) {
        listed.push_back(unit);
      } else if (d < distance(listed.back())) {
        listed.back() = unit;
      } else {
        continue;
      }
      // Among equals the one found later comes first.
      for (auto i = listed.size() - 1; i > 0 && distance(listed[i - 1]) >= d; --i) {
        // Moves the newcomer forward past every entry at the same distance or farther. With 2, 4,
        // 7 listed, a new 4 ends up second, ahead of the older 4.
        std::swap(listed[i], listed[i - 1]);
      }
    }
  }
  return listed;
}

}  // namespace kv
