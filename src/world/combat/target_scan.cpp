// How units and towers choose by themselves what to attack, heal from, or drain. The scan reads the
// path grid cell by cell, so the first of equally rated targets is the one nearest the top left.

#include "world/combat/target_scan.h"

#include <algorithm>
#include <cstdlib>

#include "battle/battle_state.h"
#include "battleview/fog_of_war.h"
#include "core/game_mode.h"
#include "data/types/type_tables.h"
#include "heroes/hero_rows.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/towers.h"
#include "world/paths/path_grid.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// A hostile target rates 50, plus up to 11 for being near, plus 30 if it is attacking our side,
// less 40 if it has a target but cannot hurt it. The lowest result is 10, so a harmless enemy
// within range still counts as a target. A neutral fort at 21 comes before most harmless enemies
// and after the ordinary ones.
constexpr int kBasePriority = 50;
constexpr int kFarthestRated = 26;  // In tiles; beyond it nothing is rated.
constexpr int kNearBonusReach = 11;
constexpr int kDefendsOurOwn = 30;
constexpr int kHarmless = 40;
constexpr int kNeutralFortPriority = 21;
constexpr int kHighestSupport = 200;
constexpr int kFullManaBar = 7;

// Healers and drainers look at the animals of the map as well as at the enemy.
constexpr FourCc kSupportScanners[] = {"AMIX"_cc, "ABHX"_cc, "AMGX"_cc, "AMMX"_cc,
                                       "AMNX"_cc, "ASCA"_cc, "AOMX"_cc, "AADE"_cc,
                                       "AVGX"_cc, "AVJX"_cc, "AVHX"_cc};
constexpr FourCc kHealingCritters[] = {"ACSH"_cc, "ACCO"_cc, "ACCA"_cc,
                                       "ACPE"_cc, "ACSE"_cc, "ACTU"_cc};
constexpr FourCc kGoat = "ACGO"_cc;
constexpr FourCc kSheep = "ACSH"_cc;
constexpr FourCc kCow = "ACCO"_cc;
constexpr FourCc kSoul = "ACSO"_cc;
constexpr FourCc kManaDrainers[] = {"AADE"_cc, "AVGX"_cc, "AVHX"_cc, "AVJX"_cc};
constexpr FourCc kGreatHealers[] = {"AMNX"_cc, "AMGX"_cc, "AMMX"_cc};
// Heroes of this people heal from animals as the great healers do.
constexpr Race kHealingHeroRace = Race::kMinotaur;

// The local player's units leave walls and gates alone unless told.
constexpr FourCc kWallCodes[] = {"BWRA"_cc, "BWIC"_cc, "BWBR"_cc, "BWG0"_cc, "BWG1"_cc, "BWG2"_cc,
                                 "BWN0"_cc, "BWN1"_cc, "BWN2"_cc, "BWE0"_cc, "BWE1"_cc, "BWE2"_cc};
constexpr FourCc kFlagPole = "BMFL"_cc;

bool IsOneOf(FourCc code, std::span<const FourCc> codes) {
  return std::ranges::find(codes, code) != codes.end();
}

FourCc CodeOf(const LogicObjectBase& object) {
  // The order matters: a unit is named by its own code even when it is displayed, and a building
  // without a display object falls back on its type. Anything else without a display object gets
  // an empty code.
  if (const UnitLogicObject* unit = AsUnit(&object)) return GetUnitCode(*unit);
  if (object.HasDisplayObject()) return object.GetObjectCode();
  if (const auto* building = ObjectAs<BuildingLogicObject>(&object))
    return building->GetType().code;
  return {};
}

Cell TileOf(const LogicObjectBase& object, Cell fallback) {
  return object.HasDisplayObject() ? object.GetObjectCell() : fallback;
}

// A diagonal step counts as one, so the larger of the two differences is the distance: from (0, 0)
// to (3, 5) it is 5.
int StepsBetween(Cell a, Cell b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

bool IsCritter(const LogicObjectBase& object) {
  const UnitLogicObject* unit = AsUnit(&object);
  return unit && IsCritterUnit(*unit);
}

AttackTargets TargetsOf(const LogicObjectBase& scanner) {
  if (const UnitLogicObject* unit = AsUnit(&scanner))
    return GetArmyTypeAt(unit->tableIndex).targets;
  if (const auto* building = ObjectAs<BuildingLogicObject>(&scanner)) {
    return building->GetType().targets;
  }
  return AttackTargets::kNone;
}

bool IsFriendlyOrInert(PlayerId player, const LogicObjectBase& object) {
  const bool unit = object.GetKind() == ObjectKind::kUnit;
  const bool building = object.GetKind() == ObjectKind::kBuilding;
  // What is neither unit nor building can never be a target. Neutral buildings are turned away
  // here as well, which leaves them to the separate branch for forts in TargetScan::Visit.
  if (!unit && !building) return true;
  const PlayerId owner = object.GetObjectOwner();
  if (building && owner == kNeutralPlayer) return true;
  return IsCritter(object) || owner == player || object.IsDying() || AreAllied(player, owner);
}

int HealingPriority(const UnitLogicObject& scanner, FourCc critter, bool goatsToo) {
  const int missing = scanner.GetStat(StatKind::kEffective) - scanner.GetHitPoints();
  if (missing <= 0) return 0;
  if (!IsOneOf(critter, kHealingCritters) && !(goatsToo && critter == kGoat)) return 0;
  // The worse the wound, the higher the rating: 3 points missing give 1, 100 give 26, and 800 or
  // more give 201. From 200 missing points on, an animal at 51 outweighs an ordinary enemy that is
  // 11 or more steps away.
  return std::min(missing / 4, kHighestSupport) + 1;
}

// What an animal is worth to a healer or a drainer; 0 for nothing.
int SupportPriority(const UnitLogicObject& scanner, FourCc scannerCode, FourCc critter) {
  // The caller has already checked that the scanner's code is in kSupportScanners, so a hero of
  // the healing race gets this far only if its code is listed there too. The first matching rule
  // decides.
  if (scannerCode == "AMIX"_cc) return HealingPriority(scanner, critter, false);
  if (IsOneOf(scannerCode, kGreatHealers)) return HealingPriority(scanner, critter, true);
  if (scanner.IsHero() && GetPlayerHeroRow(scanner.GetObjectOwner()).race == kHealingHeroRace) {
    return HealingPriority(scanner, critter, true);
  }
  // A fixed rating of 1 loses to any hostile target within range, so these units turn to their
  // animal only when there is nothing to fight.
  if (scannerCode == "AOMX"_cc) return critter == kSheep ? 1 : 0;
  if (scannerCode == "ASCA"_cc) return critter == kCow ? 1 : 0;
  if (IsOneOf(scannerCode, kManaDrainers) && critter == kSoul) {
    const int bar = GetUnitManaBarLevel(scanner);
    // The emptier the bar, the higher the rating: level 0 gives 29, level 6 gives 5, and a full
    // bar gives nothing. Even 29 stays below an ordinary enemy's 50. A negative level gives
    // nothing either.
    if (bar >= 0 && bar < kFullManaBar) {
      return std::min(4 * (kFullManaBar - bar), kHighestSupport) + 1;
    }
  }
  return 0;
}

bool IsSeenBy(PlayerId player, Cell tile) {
  // Computer players are not held back by the fog; for others the tile must be revealed.
  if (IsComputerPlayer(player) || !HasFogOfWar()) return true;
  return TheFogOfWar().IsFogTileRevealed(tile);
}

int RateHostileAt(const LogicObjectBase& scanner, Cell scannerTile,
                  const LogicObjectBase& candidate, Cell candidateTile) {
  const FourCc code = CodeOf(candidate);
  if (candidate.GetKind() == ObjectKind::kBuilding) {
    // The flag pole is spared only in capture the flag. Buildings whose code has R, L or S as its
    // second letter are spared in every mode.
    const bool flagInCapture =
        code == kFlagPole && GetBattleOptions().gameType == GameType::kCaptureTheFlag;
    if (flagInCapture || code[1] == 'R' || code[1] == 'L' || code[1] == 'S') return 0;
  }
  const int steps = StepsBetween(scannerTile, candidateTile);
  // The last rated distance is 25 steps. At 4 steps the rating below starts at 50 + 7 = 57, and
  // from 11 steps on it is a plain 50.
  if (steps >= kFarthestRated) return 0;
  int priority = kBasePriority + std::max(0, kNearBonusReach - steps);

  const PlayerId scannerOwner = scanner.GetObjectOwner();
  if (const UnitLogicObject* unit = AsUnit(&candidate)) {
    // An enemy without a target keeps its rating, even if it can do no damage. For a unit it is
    // enough that its victim belongs to an ally of the scanner's owner; a tower must be aiming at
    // something the scanner's owner holds.
    if (const LogicObjectBase* target = unit->currentTarget) {
      if (AreAllied(target->GetObjectOwner(), scannerOwner)) priority += kDefendsOurOwn;
      if (unit->GetAttackValues(StatKind::kEffective).damage < 1) priority -= kHarmless;
    }
  } else if (const auto* building = ObjectAs<BuildingLogicObject>(&candidate)) {
    if (const LogicObjectBase* target = GetTowerTarget(*building)) {
      if (target->GetObjectOwner() == scannerOwner) priority += kDefendsOurOwn;
      if (!BuildingCanAttack(*building)) priority -= kHarmless;
    }
  }
  return priority;
}

// Keeps the best target found so far while FindBestTarget feeds it the occupied cells one at a
// time. It holds a reference to the scanner, which must outlive it.
class TargetScan {
 public:
  TargetScan(PlayerId player, const LogicObjectBase& scanner)
      : player_(player),
        scanner_(scanner),
        scannerUnit_(AsUnit(&scanner)),
        scannerCode_(CodeOf(scanner)),
        support_(scannerUnit_ && IsOneOf(scannerCode_, kSupportScanners)),
        local_(IsLocalPlayer(scanner.GetObjectOwner())) {}

  void Visit(const LogicObjectBase& object, Cell cell, Layer layer, bool airOnly) {
    const bool building = object.GetKind() == ObjectKind::kBuilding;
    // A scanner that strikes only the air passes over units on the ground, but buildings stay in
    // the running.
    if (layer == Layer::kGround && airOnly && !building) return;
    if (local_ && building) {
      // Towers of the local player never pick a building. Its units leave out a displayed building
      // that is not visible while any fog is enabled.
      if (scanner_.GetKind() == ObjectKind::kBuilding) return;
      if (HasFogOfWar() && TheFogOfWar().IsAnyFogEnabled() && object.HasDisplayObject() &&
          !object.GetDisplayObject().visible) {
        return;
      }
    }
    if (!IsFriendlyOrInert(player_, object)) {
      VisitHostile(object, cell);
    } else if (support_ && IsCritter(object)) {
      // Critters count as inert, so this branch is where healers and drainers get to see them.
      Offer(object, SupportPriority(*scannerUnit_, scannerCode_, CodeOf(object)));
    } else if (building && object.GetObjectOwner() == kNeutralPlayer && player_ != kNeutralPlayer &&
               !object.IsDying() && GetGameMode() != GameMode::kTutorial &&
               static_cast<const BuildingLogicObject&>(object).GetType().attack.damage > 0) {
      if (!best_.object || best_.priority < kNeutralFortPriority) {
        best_ = {const_cast<LogicObjectBase*>(&object), kNeutralFortPriority};
      }
    }
  }

  RatedTarget Best() const { return best_; }

 private:
  void VisitHostile(const LogicObjectBase& object, Cell cell) {
    const Cell tile = TileOf(object, cell);
    if (!IsSeenBy(player_, tile)) return;
    if (const UnitLogicObject* unit = AsUnit(&object)) {
      if (unit->IsObjectStowed() || unit->concealment.active) return;
    } else if (local_) {
      // Only units and buildings get past IsFriendlyOrInert, so what is not a unit here must be a
      // building and the cast holds.
      const auto& building = static_cast<const BuildingLogicObject&>(object);
      if (building.conversionMark || IsOneOf(CodeOf(object), kWallCodes)) return;
    }
    // A scanner without a display object is given the target's own tile. The distance is then 0,
    // which means the full bonus of 11 and no limit of range.
    Offer(object, RateHostileAt(scanner_, TileOf(scanner_, tile), object, tile));
  }

  void Offer(const LogicObjectBase& object, int priority) {
    // The comparison is strict, so the first of equals stays and a large building met again in its
    // next cell changes nothing. A rating of 0 is never taken, even when there is no target yet.
    if (priority > 0 && (!best_.object || priority > best_.priority)) {
      best_ = {const_cast<LogicObjectBase*>(&object), priority};
    }
  }

  // Members are initialised in the order of declaration, and support_ reads scannerUnit_ and
  // scannerCode_, so it must stay after them.
  PlayerId player_;
  const LogicObjectBase& scanner_;
  const UnitLogicObject* scannerUnit_;
  FourCc scannerCode_;
  bool support_;
  bool local_;
  RatedTarget best_;
};

}  // namespace

RatedTarget FindBestTarget(PlayerId player, const CellRect& area, const LogicObjectBase& scanner) {
  // A scanner without damage finds nothing, not even an animal, since this test comes before the
  // kind of target is looked at.
  if (!HasPathGrid() || scanner.GetAttackValues(StatKind::kEffective).damage < 1) return {};
  const AttackTargets targets = TargetsOf(scanner);
  if (targets != AttackTargets::kGround && targets != AttackTargets::kAir &&
      targets != AttackTargets::kBoth) {
    return {};
  }
  // The ground layer is read even for a scanner that strikes only the air, because buildings are
  // found there.
  const bool bothLayers = targets != AttackTargets::kGround;
  const bool airOnly = targets == AttackTargets::kAir;

  const PathGrid& grid = ThePathGrid();
  const CellRect map = grid.GetBounds();
  // The right and bottom edges are exclusive. An area wholly off the map leaves an empty range,
  // and the result has no object.
  const int left = std::max(area.x, map.x);
  const int right = std::min(area.Right(), map.Right());
  const int top = std::max(area.y, map.y);
  const int bottom = std::min(area.Bottom(), map.Bottom());
  TargetScan scan(player, scanner);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      for (const Layer layer : {Layer::kGround, Layer::kAir}) {
        if (layer == Layer::kAir && !bothLayers) break;
        const PathCell& cell = grid.GetPathCell({x, y}, layer);
        if (cell.occupied && cell.occupant) scan.Visit(*cell.occupant, {x, y}, layer, airOnly);
      }
    }
  }
  return scan.Best();
}

int RateHostileTarget(const LogicObjectBase& scanner, const LogicObjectBase& candidate) {
  if (!scanner.HasDisplayObject() || !candidate.HasDisplayObject()) return 0;
  return RateHostileAt(scanner, scanner.GetObjectCell(), candidate, candidate.GetObjectCell());
}

int DistanceToFootprint(const UnitLogicObject& unit, const LogicObjectBase& target) {
  if (!HasPathGrid() || !unit.HasDisplayObject() || !target.HasDisplayObject()) return kOutOfReach;
  const Cell from = unit.GetObjectCell();
  const Cell tile = target.GetObjectCell();
  CellRect footprint;
  Layer layer = Layer::kGround;
  if (const auto* building = ObjectAs<BuildingLogicObject>(&target)) {
    const TypeFootprint& size = building->GetType().footprint;
    // The object's tile is the top row of a building but the bottom row of a unit: a unit 2 high
    // at y = 5 covers rows 4 and 5. Widths are centred, and an even one reaches further right: 3
    // wide at x = 10 covers 9 to 11, 2 wide covers 10 and 11.
    footprint = {tile.x - (size.width - 1) / 2, tile.y, size.width, size.height};
  } else if (const UnitLogicObject* other = AsUnit(&target)) {
    const ArmyType& type = GetArmyTypeAt(other->tableIndex);
    footprint = {tile.x - (type.footprint.width - 1) / 2, tile.y + 1 - type.footprint.height,
                 type.footprint.width, type.footprint.height};
    // A flying unit holds its cells in the air layer; on the ground layer the search would meet
    // only what is beneath it.
    if (type.movement == MovementKind::kFlying) layer = Layer::kAir;
  } else {
    return kOutOfReach;
  }
  int nearest = kOutOfReach;
  int heldByOthers = kOutOfReach;
  const PathGrid& grid = ThePathGrid();
  for (int y = footprint.y; y < footprint.Bottom(); ++y) {
    for (int x = footprint.x; x < footprint.Right(); ++x) {
      const LogicObjectBase* occupant = grid.GetPathCell({x, y}, layer).occupant;
      if (occupant == &target) {
        nearest = std::min(nearest, StepsBetween(from, {x, y}));
      } else if (occupant != nullptr) {
        heldByOthers = std::min(heldByOthers, StepsBetween(from, {x, y}));
      }
    }
  }
  // Two machines can walk their units onto one tile in the same moment; the one that got there
  // first here keeps the cell, and the other stands on it without a cell of its own. It is still
  // there to be struck, or the two would stand together for good with no blow between them.
  const UnitLogicObject* standing = AsUnit(&target);
  if (nearest == kOutOfReach && standing != nullptr && standing->IsObjectAlive() &&
      !standing->IsObjectStowed() && !standing->IsDying()) {
    return heldByOthers;
  }
  return nearest;
}

}  // namespace kv
