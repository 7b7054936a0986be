// The trigger actions that change the battle's world: damage, resources, new units, spells and
// scenery.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "battleview/minimap/minimap.h"
#include "core/game_mode.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/placement.h"
#include "data/types/type_tables.h"
#include "heroes/spells/spell_cast.h"
#include "net/creation.h"
#include "net/messages/sides.h"
#include "net/messages/triggers.h"
#include "net/send.h"
#include "scenario/triggers/trigger_firing.h"
#include "scenario/victory.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/combat/attack_resolution.h"
#include "world/objects/object_manager.h"
#include "world/objects/player_passes.h"
#include "world/units/unit.h"
#include "world/units/unit_life.h"

namespace kv {
namespace {

constexpr int kMostAreaDamageTargets = 1000;
constexpr int kFarthestScenery = 10'000;  // In tiles; anything as far is not taken.

// Does nothing if there is no free spot near the cell. The finished record travels with the
// request, so it has to be complete before the last line.
void CreateUnitAt(PlayerId side, FourCc code, Cell near, std::string_view name = {}) {
  const std::optional<Cell> spot = FindFreeMapSpot(near);
  if (!spot) return;
  UnitRecord record = InitUnitFromType(side, code);
  if (!name.empty()) {
    record.name = name;
    // Set only along with a name; an unnamed unit keeps what InitUnitFromType gave it.
    record.ownValues = true;
  }
  record.owner = side;
  RequestCreateUnit(code, TileToWorldPixelCentre(*spot), record);
}

struct EffectPreset {
  int spell;
  int sound;
  FourCc casterEffect;
  bool onePoint;  // A target of owner 0; otherwise living enemies about the point.
};

constexpr std::array<EffectPreset, 6> kEffectPresets{{
    {27, 47, "EZ06"_cc, false},
    {21, 23, "EZ07"_cc, false},
    {39, 9, "EZ09"_cc, false},
    {63, 2, "EZ00"_cc, true},
    {63, 9, "EZ11"_cc, true},
    {63, 2, "EZ02"_cc, true},
}};

// Straight-line distance with the fraction dropped: 3 across and 4 down give 5, while 1 and 1 give
// 1, the same as a direct neighbour.
int TileDistance(Cell from, Cell to) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

bool SameNameIgnoringCase(std::string_view one, std::string_view other) {
  return std::ranges::equal(one, other, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

// Works in two passes, first collecting ids inside the square and then striking them. A reach of
// zero or less, or an unknown damage type, ends it before anything is touched.
void AreaDamage(TriggerFiring& firing) {
  const int reach = firing.B();
  if (reach <= 0 || !HasObjectManager()) return;
  const DamageType type{static_cast<std::int16_t>(firing.C())};
  if (!IsDamageType(type)) return;
  // The corner stops at the map's edge: tile 1 with reach 3 starts at 0, not at -2.
  const Cell corner{std::max(0, firing.action.tile.x - reach),
                    std::max(0, firing.action.tile.y - reach)};
  const CellRect square{corner.x, corner.y, 2 * reach + 1, 2 * reach};

  // Listed first: a blow can end an object's life, and with it its place in the lists.
  std::vector<ObjectId> struck;
  for (const PlayerId side : TargetSides(firing.action)) {
    for (const LogicObjectBase& object : ObjectsOf(side)) {
      // The limit is for all the target sides together. The break leaves only the inner loop, but
      // each later side then stops at its first object, so sides that come early fill the list
      // first.
      if (struck.size() == kMostAreaDamageTargets) break;
      if (object.GetKind() != ObjectKind::kUnit && object.GetKind() != ObjectKind::kBuilding) {
        continue;
      }
      if (square.Contains(object.GetObjectCell())) struck.push_back(object.GetObjectId());
    }
  }
  for (const ObjectId id : struck) {
    // Looked up again by id because an earlier blow in this loop may have removed the object; a
    // kept pointer could be stale.
    LogicObjectBase* object = FindObjectById(id);
    if (!object) continue;
    // Worked out afresh for each object from its effective combat values, so the same blow can
    // cost two objects different amounts.
    const int damage = ScaleDamageByHitTier(firing.A(), HitTier::kNormal, type,
                                            object->GetCombatRecord(StatKind::kEffective));
    object->SetHitPoints(object->GetHitPoints() - damage, nullptr);
  }
}

void GiveResources(TriggerFiring& firing) {
  // The number becomes an index into the amounts below, so it has to be in range first.
  if (firing.C() < 0 || firing.C() >= kResourceCount) return;
  ResourceAmounts amounts;
  amounts[static_cast<Resource>(firing.C())] = static_cast<std::int16_t>(firing.A());
  for (const PlayerId side : TargetSides(firing.action)) {
    SendGameMessage(AddResourcesMessage{.side = side, .amounts = amounts});
  }
}

// The number is for each side: 3 units for two target sides in play make six requests. Every unit
// looks for its own free spot near the same tile.
void CreateUnits(TriggerFiring& firing) {
  const FourCc code = firing.action.ParameterCode();
  for (const PlayerId side : TargetSides(firing.action)) {
    if (!IsSideInPlay(side)) continue;
    for (int n = 0; n < firing.A(); ++n) CreateUnitAt(side, code, firing.action.tile);
  }
  if (HasMapView()) TheMapView().InvalidateMapView();
}

// Makes a single unit for the action's target side itself. The target mode is not read, unlike in
// CreateUnits.
void CreateNamedUnit(TriggerFiring& firing) {
  if (!IsSide(firing.action.targetSide)) return;
  CreateUnitAt(firing.action.targetSide, firing.action.ParameterCode(), firing.action.tile,
               firing.action.name.View());
}

void CastEffect(TriggerFiring& firing) {
  if (firing.C() < 0 || firing.C() >= static_cast<int>(kEffectPresets.size())) return;
  const EffectPreset& preset = kEffectPresets[firing.C()];
  SpellCastRequest request;
  // No unit on the map casts this, so the firing side is named as the owner instead.
  request.caster = kNoObject;
  request.casterOwner = firing.side;
  request.unresolved = true;
  request.effectNumber = preset.spell;
  request.sound = preset.sound;
  request.casterEffect = preset.casterEffect;
  request.point = firing.action.tile;
  // One form names a single target in the request. The other lists none and sets the filters that
  // describe who may be hit.
  if (preset.onePoint) {
    request.targetCount = 1;
    request.targets[0].owner = 0;
  } else {
    request.sideFilter = SideFilter::kOthers;
    request.healthFilter = HealthFilter::kLiving;
  }
  SendGameMessage(request, kToHost);
}

void PlaceScenery(TriggerFiring& firing) {
  const std::optional<int> type = FindSceneryTypeIndex(firing.action.ParameterCode());
  // A code with no scenery type is ignored.
  if (!type) return;
  const CreateSceneryMessage message{.typeIndex = *type, .cell = firing.action.tile};
  if (message.IsValid()) SendGameMessage(message);
}

// Only in a game on one machine, since nothing tells the others.
void RemoveScenery(TriggerFiring& firing) {
  if (GetGameMode() == GameMode::kMultiplayer || !HasObjectGrid()) return;
  const FourCc code = firing.action.ParameterCode();
  MapObjectBase* nearest = nullptr;
  int nearestDistance = kFarthestScenery;
  TheObjectGrid().ForEachObject([&](MapObjectBase& object) {
    if (object.kind != MapObjectKind::kScenery || object.code != code) return;
    const int distance = TileDistance(firing.action.tile, object.tile);
    // Between equally near pieces the first one visited stays, since the comparison is strict.
    if (distance < nearestDistance) {
      nearest = &object;
      nearestDistance = distance;
    }
  });
  if (!nearest) return;
  // The removal waits until the walk is over, so the grid is not changed while it is being read.
  // The footprints are marked again only after the piece is unlinked; done earlier, its own would
  // be marked too.
  if (nearest->logic) nearest->logic->RemoveFromOwnerList();
  TheObjectGrid().UnlinkObjectFromGridRow(*nearest);
  RemarkAllFootprints();
  // Without a map view the piece is still gone; only the redrawing is left out.
  if (!HasMapView()) return;
  TheMapView().InvalidateMapView();
  std::ignore = DrawMinimapSiteIcons();
  RefreshMinimapOnScreen();
}

void GiveHeroMana(TriggerFiring& firing) {
  for (const PlayerId side : TargetSides(firing.action)) {
    // A side without a hero unit is passed over and no message is sent for it.
    if (GetHeroUnit(side)) SendGameMessage(AddManaMessage{.side = side, .amount = firing.A()});
  }
}

// Takes the unit out of the battle, not just out of the selection. Heroes and dead units are
// passed over, and capitals in the name do not matter.
void DeselectNamedUnit(TriggerFiring& firing) {
  if (!HasObjectManager()) return;
  for (PlayerId side = 0; side < kPlayerCount; ++side) {
    for (UnitLogicObject& unit : UnitsOf(side)) {
      if (unit.record.name.IsEmpty() || unit.GetObjectOwner() != side || unit.IsHero() ||
          !unit.IsObjectAlive() || !SameNameIgnoringCase(unit.record.name, firing.action.name)) {
        continue;
      }
      RemoveUnitFromBattle(unit, RetinueLoss::kNone);
      // Only the first match goes. Leaving at once also matters because the removal may change the
      // list this loop is walking.
      return;
    }
  }
}

}  // namespace kv
