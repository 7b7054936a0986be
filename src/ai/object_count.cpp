/*
 * Sums the weights of map objects in a square of tiles around a centre, so that callers can ask
 * how much of a given kind stands there. CountObjectsAround clips the square to the map, works out
 * once which owners count, then walks the object grid row by row. Each picture in the square goes
 * either to the unit and building tests or to the effect test, and a weight of zero means it is
 * passed over. The two queries at the end reduce this sum to a yes or no about enemy units nearby.
 */
#include "ai/object_count.h"

#include <algorithm>

#include "ai/ai_players.h"
#include "battle/battle_state.h"
#include "data/codes.h"
#include "heroes/hero_rows.h"
#include "sprites/object_grid.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/paths/path_grid.h"
#include "world/units/mana.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kCasterMana = 20;
constexpr int kHeroCasterMana = 8;
constexpr int kHurtMargin = 40;  // Below its maximum by more than this.
constexpr int kNearUnitRadius = 14;

// Without a path grid the map is taken as a square with the battle's map size as its side.
CellRect MapRect() {
  if (HasPathGrid()) {
    const PathGrid& grid = ThePathGrid();
    return {0, 0, grid.GetPathGridWidth(), grid.GetPathGridHeight()};
  }
  return {0, 0, TheBattle().mapSize, TheBattle().mapSize};
}

PerPlayer<bool> CountedOwners(PlayerId player, CountSide side) {
  PerPlayer<bool> counted{};
  for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
    // The player is tested apart from the alliances, so their own objects count as friendly
    // whatever AreAllied says of a player and themselves. Whoever is not friendly counts as an
    // enemy, and kAll passes both groups.
    const bool friendly = owner == player || AreAllied(player, owner);
    counted[owner] = friendly ? side != CountSide::kEnemies : side != CountSide::kFriends;
  }
  return counted;
}

bool PassesHealth(const LogicObjectBase& object, CountHealth health) {
  const int hitPoints = object.GetHitPoints();
  switch (health) {
    case CountHealth::kDead: return hitPoints <= 0;
    // Hurt and unhurt leave a gap between them: with a maximum of 100, hit points 1 to 59 are
    // hurt, 100 is unhurt, and 60 to 99 are neither.
    case CountHealth::kHurt:
      return hitPoints > 0 && hitPoints < object.GetMaxHitPoints() - kHurtMargin;
    case CountHealth::kUnhurt: return hitPoints >= object.GetMaxHitPoints();
    case CountHealth::kAlive: return hitPoints > 0;
    case CountHealth::kAny: return true;
  }
  return true;
}

bool PassesUnitFilter(const UnitLogicObject& unit, CountFilter filter) {
  switch (filter) {
    case CountFilter::kCasters:
      // A hero's mana is read from the owner's hero row rather than from the unit, and has its
      // own, lower limit.
      return unit.IsHero() ? GetPlayerHeroRow(unit.GetObjectOwner()).mana >= kHeroCasterMana
                           : UnitHasMana(unit, kCasterMana);
    case CountFilter::kAfflicted: return unit.ailments.poisoned || unit.ailments.diseased;
    case CountFilter::kEvil: return unit.statusFlags.Has(ArmyFlag::kEvil);
    case CountFilter::kFireAttack: return unit.record.attack.damageType == DamageType::kFire;
    case CountFilter::kUnstanced: return unit.record.conditions.IsEmpty();
    case CountFilter::kOtherworldly: return unit.statusFlags.Has(ArmyFlag::kOtherworldly);
    case CountFilter::kSites: return false;
    default: return true;
  }
}

bool PassesBuildingFilter(const BuildingLogicObject& building, CountFilter filter) {
  switch (filter) {
    case CountFilter::kCasters:
    case CountFilter::kAfflicted:
    case CountFilter::kEvil:
    case CountFilter::kFireAttack:
    case CountFilter::kOtherworldly: return false;
    // A quest site counts only while it is free: neither cooling down nor already holding a quest.
    case CountFilter::kSites:
      return IsBuildingQuestSite(building) && !building.questSite.coolingDown && !building.quest;
    default: return true;
  }
}

// What a unit or building adds; 0 when it does not count.
int WeighObject(const MapObjectBase& picture, const ObjectCount& count,
                const PerPlayer<bool>& counted) {
  const LogicObjectBase* object = picture.logic;
  // A picture with no logic object has no owner or health to test, so it can only count as a
  // corpse, with weight 1.
  if (object == nullptr) return count.filter == CountFilter::kCorpses && IsCorpse(picture.code);
  const UnitLogicObject* unit = AsUnit(object);
  const BuildingLogicObject* building = AsBuilding(object);
  if (building != nullptr && picture.code[1] == 'R') return 0;
  // This comes before the side test, so a player's own concealed units are left out as well.
  if (unit != nullptr && unit->concealment.active) return 0;
  if (unit != nullptr && count.kind == CountKind::kBuildings) return 0;
  if (building != nullptr && count.kind == CountKind::kUnits) return 0;
  if (building != nullptr && object->GetObjectOwner() == kNeutralPlayer &&
      !count.neutralBuildings) {
    return 0;
  }
  // The owner must be a valid player before it may index the table.
  if (!IsPlayer(object->GetObjectOwner()) || !counted[object->GetObjectOwner()]) return 0;
  if (object->IsObjectStowed() || !PassesHealth(*object, count.health)) return 0;
  // Whatever is not a unit must be a building here, since the other branch dereferences it. A
  // maximum of 100 hit points gives 100 / 32 = 3, plus 1, so a weight of 4.
  const bool passes = unit != nullptr ? PassesUnitFilter(*unit, count.filter)
                                      : PassesBuildingFilter(*building, count.filter);
  // An arithmetic shift: a negative maximum still weighs something.
  return passes ? (object->GetMaxHitPoints() >> 5) + 1 : 0;
}

int WeighEffect(const MapObjectBase& picture, CountFilter filter) {
  if (picture.kind != MapObjectKind::kEffect) return 0;
  if (filter == CountFilter::kCorpses) return IsCorpse(picture.code);
  if (filter == CountFilter::kWrecks) return IsWreck(picture.code);
  return 0;
}

}  // namespace

int CountObjectsAround(const ObjectCount& count, MapObjectBase** last) {
  const CellRect map = MapRect();
  // Both ends are inclusive: centre 5 with radius 14 gives columns 0 to 19. Clipping the rows also
  // keeps the grid lookup below within the map.
  const int left = std::max(count.centre.x - count.radius, 0);
  const int right = std::min(count.centre.x + count.radius, map.width - 1);
  const int top = std::max(count.centre.y - count.radius, 0);
  const int bottom = std::min(count.centre.y + count.radius, map.height - 1);
  const PerPlayer<bool> counted = CountedOwners(count.player, count.side);
  const ObjectGrid& grid = TheObjectGrid();

  int total = 0;
  for (int row = top; row <= bottom; ++row) {
    for (MapObjectBase* picture = grid.GetObjectGridRowHead(row); picture != nullptr;
         picture = picture->GetNextMapObjectInCell()) {
      // The list holds a whole row, so the columns have to be tested for each picture.
      if (picture->tile.x < left || picture->tile.x > right) continue;
      const bool body =
          picture->kind == MapObjectKind::kUnit || picture->kind == MapObjectKind::kBuilding;
      // Under kEffectsOnly a unit or building falls through to WeighEffect, which gives it 0
      // because of its kind.
      if (body && count.kind != CountKind::kEffectsOnly) {
        const int weight = WeighObject(*picture, count, counted);
        if (weight == 0) continue;
        total += weight;
        // Written only when something counts, so the caller's pointer keeps its old value if
        // nothing does.
        if (last != nullptr) *last = picture;
        if (total >= count.threshold) return total;
      } else if (const int weight = WeighEffect(*picture, count.filter); weight != 0) {
        if (total >= count.threshold) return total;
        total += weight;
        if (last != nullptr) *last = picture;
      }
    }
  }
  return total;
}

namespace {

bool IsEnemyNear(const LogicObjectBase& object, CountFilter filter) {
  if (!object.HasDisplayObject()) return false;
  // The asking object never finds itself, because its own owner is not among the enemies. With a
  // threshold of 1, the first match that weighs anything ends the search.
  return CountObjectsAround({.centre = object.GetObjectCell(),
                             .radius = kNearUnitRadius,
                             .player = object.GetObjectOwner(),
                             .side = CountSide::kEnemies,
                             .kind = CountKind::kUnits,
                             .health = CountHealth::kAlive,
                             .filter = filter,
                             .threshold = 1}) > 0;
}

}  // namespace

bool IsEvilEnemyNearUnit(const LogicObjectBase& object) {
  return IsEnemyNear(object, CountFilter::kEvil);
}
bool IsEnemyUnitNearUnit(const LogicObjectBase& object) {
  return IsEnemyNear(object, CountFilter::kNone);
}

}  // namespace kv
