// The host's half of a spell: it finds the targets around the caster, rolls every die, creates
// and removes what the spell creates and removes, deals the direct damage, and then sends the
// completed request to every machine.

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "battle/battle_state.h"
#include "battleview/game_view_overlays.h"
#include "core/dice.h"
#include "data/items/item_bonuses.h"
#include "data/placement.h"
#include "data/research/research.h"
#include "data/types/building_type.h"
#include "data/types/type_tables.h"
#include "heroes/spells/spell_cast.h"
#include "net/handlers/combat.h"
#include "net/handlers/spell_effects.h"
#include "net/messages/buildings.h"
#include "net/messages/combat.h"
#include "net/messages/creation.h"
#include "net/messages/status_effects.h"
#include "net/messages/transformations.h"
#include "net/send.h"
#include "sprites/object_grid.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/mines.h"
#include "world/combat/attack_resolution.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/object_manager.h"
#include "world/paths/placement.h"
#include "world/units/conditions.h"
#include "world/units/experience.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

using Kind = SpellRequestKind;
// The cap bounds the entry lists that are indexed by target: request.targets, Resolution::found
// and the number of creatures in one summon. A loop that fills one of them must stop here.
constexpr int kMaxTargets = SpellCastRequest::kMaxTargets;

// RollSummonOwner puts this in place of the request's own impact effect when another side wins the
// creature.
constexpr FourCc kStolenSummonEffect = "ECHW"_cc;
constexpr FourCc kRaisedUndead = "AUIX"_cc;
// A side that holds this research loses no unit to InstantDeath, whatever the unit's level.
constexpr FourCc kInstantDeathWard = "PBIN"_cc;
constexpr int kSacrificeEffect = 129;  // Gives up the caster's cheating of death, and the caster.
// For this effect number the fifth value may limit how many targets are hurt; see DamagedCount.
constexpr int kPartialDamageEffect = 39;
constexpr int kMaxSabotageCandidates = 256;
// The floor of the chance that RollResistance works out for the spell to take hold, so that even a
// very resistant unit can still be struck.
constexpr int kLowestResistChance = 15;
// The two topmost bits of the status flags. PetrifiedForm asks whether either of them is set.
constexpr ArmyFlags::Bits kCrystalBits = 0xC000'0000;

// What the morph turns units into, by its first value.
constexpr std::array<FourCc, SpellCastRequest::kMorphFormCount> kMorphForms{
    "AOSX"_cc, "AKIX"_cc, "AHIX"_cc, "AEIX"_cc, "AOIX"_cc, "ABIX"_cc, "AUJX"_cc,
    "AHMX"_cc, "AMIX"_cc, "AULX"_cc, "ADJX"_cc, "AUMX"_cc, "AHGW"_cc, "AKNX"_cc,
    "ABGX"_cc, "AMMX"_cc, "AHGR"_cc, "AEGX"_cc, "AWGX"_cc, "ADGX"_cc, "AGGX"_cc};

// These effects are flagged as played at the cell of the new unit. The answer goes into
// effectAtCell of each creation message built here, so a new effect of this sort has to be added
// to the list.
bool IsGroundEffect(FourCc code) {
  return code.IsAnyOf("EZ18"_cc, "EZ14"_cc, "EZ08"_cc, "EZ35"_cc, "EZ34"_cc, "EZ40"_cc);
}

// SummonMovement asks this before it looks at the type table, so a code listed here is given water
// whatever movement its type names.
bool IsWaterSummon(FourCc code) {
  return code.IsAnyOf("ASWC"_cc, "ASFC"_cc, "ASFM"_cc, "ASWP"_cc, "ASFP"_cc, "ASWM"_cc);
}

// What the area scan found, for the kinds that roll over it. Empty when the sender listed the
// targets itself.
using HostObjects = std::array<LogicObjectBase*, kMaxTargets>;

// A host step answers false when the request is to be dropped.
struct Resolution {
  // A reference, not a copy: what a step writes here is what ResolveSpellEffectTargets sends at
  // the end.
  SpellCastRequest& request;
  // Null when the request's id names no object. That alone stops only a request that needs an area
  // scan; the other steps go on without a caster.
  LogicObjectBase* caster = nullptr;
  // Entry i belongs to request.targets[i]. With a radius of 0 no scan runs and the entries stay
  // null, so the steps that read this list have no unit to work on.
  HostObjects found{};

  // V reads the same slots that Value writes. Several steps use the slots first as parameters and
  // then as marks for each target, so a parameter has to be read before its slot is written.
  int V(int k) const { return request.values[static_cast<std::size_t>(k)]; }
  std::int16_t& Value(int k) { return request.values[static_cast<std::size_t>(k)]; }
  int Count() const { return request.targetCount; }
  // Looks the object up anew by its id, which works for scanned and for listed targets alike. The
  // answer can be null, and the steps check it.
  LogicObjectBase* TargetObject(int i) const { return FindObjectById(request.targets[i].id); }
};

// Decides whether the scan may take an object. The general filters come first, then exceptions of
// single kinds. An object refused here uses up none of the limited target entries, which is why
// units that the spell could not change are sorted out this early.
bool PassesFilters(const SpellCastRequest& request, const LogicObjectBase& caster,
                   const LogicObjectBase& object) {
  const UnitLogicObject* unit = AsUnit(&object);
  const BuildingLogicObject* building = AsBuilding(&object);
  if (unit == nullptr && building == nullptr) return false;
  if (unit != nullptr && request.classFilter == ClassFilter::kBuildings) return false;
  if (building != nullptr && request.classFilter == ClassFilter::kUnits) return false;
  const PlayerId owner = object.GetObjectOwner();
  // Allies count as friends, and so does the caster's own side.
  const bool friendly = owner == request.casterOwner || AreAllied(request.casterOwner, owner);
  if (friendly && request.sideFilter == SideFilter::kOthers) return false;
  if (!friendly && request.sideFilter == SideFilter::kFriends) return false;
  if (object.IsObjectStowed()) return false;
  if (unit != nullptr) {
    // An empty set asks for nothing. Otherwise one matching flag is enough, both to satisfy the
    // required set and to fall under the excluded one. Buildings are not tested against either.
    if (!request.requiredStatus.IsEmpty() && !unit->statusFlags.HasAny(request.requiredStatus))
      return false;
    if (!request.excludedStatus.IsEmpty() && unit->statusFlags.HasAny(request.excludedStatus))
      return false;
  }
  if (&object == &caster && !request.includeCaster) return false;
  const int hp = object.GetHitPoints();
  const int max = object.GetMaxHitPoints();
  switch (request.healthFilter) {
    case HealthFilter::kDead:
      if (hp > 0) return false;
      break;
    case HealthFilter::kWounded:
      // With a maximum of 200, hit points from 1 to 199 count as wounded; 0 is dead and 200 is
      // unhurt.
      if (hp < 1 || hp >= max) return false;
      break;
    case HealthFilter::kUnhurt:
      if (hp < max) return false;
      break;
    case HealthFilter::kLiving:
      if (hp < 1) return false;
      break;
    default: break;
  }
  switch (request.kind) {
    case Kind::kDispel:
      // A unit without conditions and without spell effects has nothing to lose to a dispel.
      if (unit != nullptr && unit->record.conditions.IsEmpty() &&
          unit->spellEffects.Nodes().empty())
        return false;
      break;
    case Kind::kMorph:
      // What came with the hero into the battle goes back with it in its own shape.
      if (unit != nullptr && unit->retinue.member) return false;
      break;
    case Kind::kRecordsOnly:
      // Heroes are spared a drain of experience. Only the first record is looked at, so the drain
      // has to stand first for this to apply.
      if (unit != nullptr && unit->IsHero() && request.recordCount > 0 &&
          request.records[0].kind == EffectKind::kExperienceDrain)
        return false;
      break;
    case Kind::kChangeStat:
      // A building without an attack is passed over whichever value is to change, while a unit
      // without one is passed over only for a change of damage. ChangeStat clamps its result to at
      // least 1, so an unarmed unit let through here would come out with an attack.
      if (building != nullptr && building->GetType().attack.damage <= 0) return false;
      if (unit != nullptr && request.values[0] == static_cast<int>(ChangedStat::kDamage) &&
          unit->record.attack.damage <= 0)
        return false;
      break;
    default: break;
  }
  return true;
}

// Row by row from the top, and within a row from west to east; the first 24 that qualify.
bool ScanArea(Resolution& resolution) {
  // Answers false only when there is no place to scan from. A scan that finds nobody is a success
  // with a count of 0, and the request still goes on. Whatever list the sender gave is written
  // over from the first entry.
  SpellCastRequest& request = resolution.request;
  LogicObjectBase* caster = resolution.caster;
  if (caster == nullptr || !caster->HasDisplayObject() || !HasObjectGrid()) return false;
  const Cell centre = caster->GetObjectCell();
  const int r = request.radius;
  const ObjectGrid& grid = TheObjectGrid();
  // The rows are cut to the grid, so a caster near the upper or lower edge scans fewer of them. In
  // row 2 with a radius of 5 the scan begins at row 0 instead of -3.
  const int last = std::min(grid.GetObjectGridRowCount() - 1, centre.y + r);
  int count = 0;
  for (int row = std::max(0, centre.y - r); row <= last && count < kMaxTargets; ++row) {
    grid.ForEachObjectInRow(row, [&](MapObjectBase& picture) {
      // The row loop checks the count only between rows. Within a row the visits go on after the
      // list is full, and without this test the next hit would be written past its end.
      if (count >= kMaxTargets || picture.logic == nullptr) return;
      if (picture.kind != MapObjectKind::kUnit && picture.kind != MapObjectKind::kBuilding) return;
      const int dx = picture.tile.x - centre.x;
      const int dy = picture.tile.y - centre.y;
      // The area is a circle measured between tiles, and its rim belongs to it. With a radius of
      // 3, an offset of 2 and 2 gives 8 against 9 and is inside; 3 and 1 gives 10 and is outside.
      if (dx * dx + dy * dy > r * r || !PassesFilters(request, *caster, *picture.logic)) return;
      request.targets[count] = {.owner = picture.logic->GetObjectOwner(),
                                .id = picture.logic->GetObjectId(),
                                .cell = picture.tile};
      resolution.found[count] = picture.logic;
      ++count;
    });
  }
  request.targetCount = count;
  return true;
}

// Can answer kNoObject, which callers must test before they put the id into a message.
ObjectId AllocateFor(PlayerId player) { return TheObjectManager().AllocateObjectId(player); }

// Tells the search for a free spot what ground the newcomer needs. An unknown type, or one that
// neither flies nor is listed as a water summon, is placed as a ground unit.
MovementKind SummonMovement(FourCc code) {
  if (IsWaterSummon(code)) return MovementKind::kWater;
  const ArmyType* type = GetArmyType(code);
  return type != nullptr && type->movement == MovementKind::kFlying ? MovementKind::kFlying
                                                                    : MovementKind::kGround;
}

// Turns the amount of the heal into final hit points for each target, so that the machines set a
// value instead of adding one. A target with 180 of 200 and a heal of 50 gets 200; one with 100
// gets 150. A target that is gone gets 0, which HealToHostValues skips.
void HealAmounts(Resolution& resolution) {
  const int amount = resolution.V(0);  // Read before the list writes over it.
  for (int i = 0; i < resolution.Count(); ++i) {
    const LogicObjectBase* object = resolution.TargetObject(i);
    resolution.Value(i) = object == nullptr
                              ? 0
                              : static_cast<std::int16_t>(std::min(
                                    object->GetMaxHitPoints(), object->GetHitPoints() + amount));
  }
  // HealToHostValues offers this stamp to each unit or building and leaves the hit points alone
  // when it is not accepted.
  resolution.request.stamp = NextMessageStamp();
}

// Creates a new unit of the caster's side for each body that the scan found, with the old code and
// experience. That the targets are dead is left to the request's health filter; it is not tested
// again here.
bool RaiseDead(Resolution& resolution) {
  SpellCastRequest& request = resolution.request;
  const PlayerId player = request.casterOwner;
  for (int i = 0; i < resolution.Count(); ++i) {
    const UnitLogicObject* dead = AsUnit(resolution.found[i]);
    // Illusions and units with a limited lifetime do not come back. Their slot is set to 0 and the
    // loop goes on to the next body.
    if (dead == nullptr || !dead->HasDisplayObject() || dead->IsUnitIllusion() ||
        dead->GetUnitLifetimeEnd() != 0) {
      resolution.Value(i) = 0;
      continue;
    }
    // With no room left in the army the later bodies stay where they are, but the request itself
    // still goes out.
    if (GetArmyStrength(player).Room() <= 0) break;
    const ObjectId id = AllocateFor(player);
    if (id == kNoObject) return false;
    const std::optional<Cell> spot = FindFreeMapSpot(dead->GetObjectCell());
    if (!spot) continue;
    CreateUnitMessage created{.id = id,
                              .owner = player,
                              .code = dead->GetObjectCode(),
                              .cell = *spot,
                              .experience = GetUnitExperience(*dead),
                              .arrivalEffect = request.impactEffect,
                              .summoned = true};
    if (dead->IsHero() || !dead->record.name.IsEmpty()) created.name = dead->record.name.View();
    SendGameMessage(created);
  }
  return true;
}

// Another side may take the creature over, by the strength of its hero's and items' power.
PlayerId RollSummonOwner(SpellCastRequest& request) {
  for (PlayerId p = 0; p < kSideCount; ++p) {
    if (p == request.casterOwner || !IsSideInPlay(p) || GetArmyStrength(p).Room() <= 0) continue;
    UnitLogicObject* hero = GetHeroUnit(p);
    if (hero == nullptr || hero->GetHitPoints() <= 0) continue;
    // The hero's own effects and the items of its side add up to one percentage. At 25 a roll of 1
    // to 25 wins; at 0 no roll can. Sides are asked in the order of their numbers and the first to
    // win takes the creature, so a later side gets its roll only if the earlier ones failed.
    const int chance = hero->spellEffects.AmountOf(EffectKind::kStealSummons) +
                       SumPlayerItemBonus(p, EffectKind::kStealSummons);
    if (RollDice(1, 100) <= chance) {
      request.impactEffect = kStolenSummonEffect;
      return p;
    }
  }
  return request.casterOwner;
}

// The first value holds the number of creatures in its low byte, the second their experience, and
// the third goes to the search for a spot, raised to at least 1. Creature k is placed near the
// cell of entry k, and the loop does not look at targetCount.
bool Summon(Resolution& resolution) {
  SpellCastRequest& request = resolution.request;
  const int n = resolution.V(0) & 0xFF;
  const FourCc code = request.objectCode;
  for (int k = 0; k < n && k < kMaxTargets; ++k) {
    // Rolled anew for each creature, so one spell can end up divided between several sides.
    const PlayerId owner = RollSummonOwner(request);
    const ObjectId id = AllocateFor(request.casterOwner);
    if (id == kNoObject) return false;
    const std::optional<Cell> spot = FindFreeMapSpot(request.targets[k].cell, SummonMovement(code),
                                                     std::max(1, resolution.V(2)));
    // A creature that finds no spot is left out; the remaining ones are still tried.
    if (!spot) continue;
    CreateUnitMessage created{.id = id,
                              .owner = owner,
                              .code = code,
                              .cell = *spot,
                              .experience = resolution.V(1),
                              .effectAtCell = IsGroundEffect(request.impactEffect),
                              .arrivalEffect = request.impactEffect,
                              .lifetime = request.duration,
                              .summoned = true};
    // This name is the one thing in the creation message that sets an illusion apart from a
    // summoned creature.
    if (request.kind == Kind::kIllusions) created.name = CreateUnitMessage::kIllusionName;
    SendGameMessage(created);
  }
  return true;
}

// Sends a single building to the given cell as it stands, without a search for a free spot nearby.
bool PlaceObject(Resolution& resolution) {
  SpellCastRequest& request = resolution.request;
  const ObjectId id = AllocateFor(request.casterOwner);
  if (id == kNoObject) return false;
  // Some senders give the place as the point of the effect rather than as the first entry.
  const bool listed = request.targetCount > 0 || request.targets[0].cell != Cell{};
  SendGameMessage(BuildingSpawnMessage{.building = id,
                                       .owner = request.casterOwner,
                                       .code = request.objectCode,
                                       .cell = listed ? request.targets[0].cell : request.point,
                                       .effect = request.impactEffect,
                                       .lifetime = request.duration});
  return true;
}

// Sets unit even when the answer is false, so callers may rely on it only after a true one.
bool IsLivingUnitTarget(const LogicObjectBase* object, const UnitLogicObject*& unit) {
  unit = AsUnit(const_cast<LogicObjectBase*>(object));
  return unit != nullptr && unit->GetHitPoints() > 0;
}

void RollResistance(Resolution& resolution) {
  for (int i = 0; i < resolution.Count(); ++i) {
    const UnitLogicObject* unit = nullptr;
    if (!IsLivingUnitTarget(resolution.found[i], unit) || unit->IsHero()) continue;
    const int resistance = GetUnitResistance(*unit, StatKind::kEffective);
    // At a resistance equal to the second value the chance is 55, and each point above it takes 5
    // away: 4 points above give 35, and from 8 points on the floor of 15 holds. The roll must be
    // below the chance, so 35 means 34 rolls in 100.
    const int chance = std::max(kLowestResistChance, 55 - 5 * (resistance - resolution.V(1)));
    // The per-target list overlaps the single values: a win writes over a later target's slot
    // only, and the values were read above.
    if (RollDice(1, 100) < chance) resolution.Value(2 + i) = 1;
  }
}

// Replaces the cell of each entry with a free one that suits the way the unit moves. Teleport
// later reads its destination from that same entry. If no free cell is found, the entry keeps the
// cell it had.
void FindTeleportCells(Resolution& resolution) {
  SpellCastRequest& request = resolution.request;
  for (int i = 0; i < resolution.Count(); ++i) {
    UnitLogicObject* unit = AsUnit(resolution.TargetObject(i));
    if (unit == nullptr || unit->GetHitPoints() <= 0) continue;
    if (const std::optional<Cell> cell =
            FindFreeCellNear(request.targets[i].cell, {.mover = GetUnitMover(*unit)}))
      request.targets[i].cell = *cell;
  }
}

// The targets that a damage of this request reaches: with one effect only the first few.
int DamagedCount(const Resolution& resolution) {
  const int limit = resolution.V(4);
  // With the fifth value at 3 and 8 targets, the first 3 are hurt; at 0, or with another effect
  // number, it is 8. The request still lists the full 8.
  if (resolution.request.effectNumber == kPartialDamageEffect && limit > 0)
    return std::min(limit, resolution.Count());
  return resolution.Count();
}

void DealDamage(Resolution& resolution) {
  SpellCastRequest& request = resolution.request;
  // The first value is the damage, the low byte of the second the blow's tier and the third its
  // type. A tier beyond the glancing blow hits as a normal one.
  const int base = resolution.V(0);
  // Only the low byte counts: 0x0101 is read as tier 1.
  const int tierValue = resolution.V(1) & 0xFF;
  const HitTier tier =
      tierValue <= ToIndex(HitTier::kGlancing) ? static_cast<HitTier>(tierValue) : HitTier::kNormal;
  const auto type = static_cast<DamageType>(resolution.V(2));
  UnitLogicObject* casterUnit = AsUnit(resolution.caster);
  // The spell effects are cleared before the damage is dealt, because a caster that still cheated
  // death could survive its own sacrifice. The request goes out without a caster id, while
  // resolution.caster is kept and still passed on as the source of the damage.
  if (request.effectNumber == kSacrificeEffect && casterUnit != nullptr &&
      casterUnit->spellEffects.Has(EffectKind::kCheatDeath)) {
    casterUnit->spellEffects.ClearSpellEffects();
    request.caster = kNoObject;
  }
  for (int i = 0; i < DamagedCount(resolution); ++i) {
    LogicObjectBase* object = resolution.TargetObject(i);
    if (object == nullptr) continue;
    // The record is fetched for each target, since the same base damage is scaled by the values of
    // the one it strikes. A type that is not a known damage type counts as magic.
    const CombatRecord record = object->GetCombatRecord(StatKind::kEffective);
    const int damage =
        ScaleDamageByHitTier(base, tier, IsDamageType(type) ? type : DamageType::kMagic, record);
    object->SetHitPoints(object->GetHitPoints() - damage, resolution.caster);
  }
}

void InstantDeath(Resolution& resolution) {
  for (int i = 0; i < resolution.Count(); ++i) {
    UnitLogicObject* unit = AsUnit(resolution.TargetObject(i));
    if (unit == nullptr) continue;
    // Death needs both a side without the ward and a level below the first value. With a value of
    // 5 a unit of level 4 dies and one of level 5 resists.
    if (!HasResearch(unit->GetObjectOwner(), kInstantDeathWard) &&
        GetUnitLevel(*unit) < resolution.V(0)) {
      unit->SetHitPoints(0, resolution.caster);
    } else {
      SendResistedNotice(unit->GetObjectId());
    }
  }
}

// Used by Replace, where the old unit makes way for another instead of falling in battle.
void RemoveQuietly(const UnitLogicObject& unit) {
  HostRemoveObject({.object = unit.GetObjectId(),
                    .owner = unit.GetObjectOwner(),
                    .quietly = true,
                    .hostDecides = true,
                    .lostToRetinue = true});
}

// The petrified and the raised stand where the old unit stood, as its replacement.
bool Replace(Resolution& resolution, int i, UnitLogicObject& unit, PlayerId owner, FourCc code,
             bool replaces) {
  SpellCastRequest& request = resolution.request;
  // The cell is read before the removal because the unit is not touched after it. For the same
  // reason the callers work out the new owner and code beforehand, as arguments.
  const Cell tile = unit.GetObjectCell();
  RemoveQuietly(unit);
  const ObjectId id = AllocateFor(owner);
  if (id == kNoObject) return false;
  resolution.Value(i) = 0;
  request.targets[i].cell = tile;
  const std::optional<Cell> spot = FindFreeMapSpot(tile);
  // Without a spot no new unit is made, but true keeps the loop going for the remaining targets.
  if (!spot) return true;
  CreateUnitMessage created{.id = id,
                            .owner = owner,
                            .code = code,
                            .cell = *spot,
                            .effectAtCell = IsGroundEffect(request.impactEffect),
                            .arrivalEffect = request.impactEffect,
                            .replacesUnit = replaces};
  SendGameMessage(created);
  return true;
}

// Flying units share one form. The others alternate by their place in the target list, so entries
// 0 and 2 look alike and entry 1 differs; units with a crystal bit have a pair of forms of their
// own.
FourCc PetrifiedForm(const UnitLogicObject& unit, int index) {
  if (unit.IsFlying()) return "ACGO"_cc;
  const bool even = index % 2 == 0;
  if ((unit.statusFlags.ToBits() & kCrystalBits) != 0) return even ? "ACCA"_cc : "ACCO"_cc;
  return even ? "ACSH"_cc : "ACPE"_cc;
}

// The limit is exclusive: with 6, a unit of level 5 can be replaced and one of level 6 cannot.
// Heroes and critters are exempt at any level.
bool CanBeReplaced(const UnitLogicObject& unit, int levelLimit) {
  return GetUnitLevel(unit) < levelLimit && !unit.IsHero() && !IsCritterUnit(unit);
}

// Passes over targets that are gone, dead or no units. The callback gets the index too, so that it
// can reach the slot and the entry of its target. When it answers false the walk stops and the
// whole step fails; to skip one unit it must answer true.
template <class Change>
bool ForEachLivingUnitTarget(Resolution& resolution, Change change) {
  for (int i = 0; i < resolution.Count(); ++i) {
    UnitLogicObject* unit = AsUnit(resolution.TargetObject(i));
    if (unit == nullptr || unit->GetHitPoints() <= 0) continue;
    if (!change(i, *unit)) return false;
  }
  return true;
}

// The level limit is read once: the per-target marks are written over it.
bool Petrify(Resolution& resolution) {
  const int limit = resolution.V(0);
  return ForEachLivingUnitTarget(resolution, [&](int i, UnitLogicObject& unit) {
    if (!CanBeReplaced(unit, limit)) {
      resolution.Value(i) = 0;
      SendResistedNotice(unit.GetObjectId());
      return true;
    }
    return Replace(resolution, i, unit, kNeutralPlayer, PetrifiedForm(unit, i), true);
  });
}

// Unlike Petrify, it leaves the new unit with its former owner, uses one form for each target and
// does not mark the newcomer as a replacement. The limit is read first here as well, since the
// marks overwrite it.
bool RaiseUndead(Resolution& resolution) {
  const int limit = resolution.V(0);
  return ForEachLivingUnitTarget(resolution, [&](int i, UnitLogicObject& unit) {
    if (!CanBeReplaced(unit, limit)) {
      resolution.Value(i) = 0;
      SendResistedNotice(unit.GetObjectId());
      return true;
    }
    return Replace(resolution, i, unit, unit.GetObjectOwner(), kRaisedUndead, false);
  });
}

void Morph(Resolution& resolution) {
  SpellCastRequest& request = resolution.request;
  // The second value limits how many targets are changed. A value of -1 becomes 255 through the
  // mask and so leaves the list at its full length, while 0 empties it.
  const int limit = std::min(30, resolution.V(1)) & 0xFF;
  request.targetCount = std::min(request.targetCount, limit);
  const FourCc form = kMorphForms[static_cast<std::size_t>(resolution.V(0))];
  ForEachLivingUnitTarget(resolution, [&](int, UnitLogicObject& unit) {
    // Illusions, critters and heroes keep their shape, without a notice that they resisted. They
    // still count towards the limit, which was applied to the list beforehand.
    if (unit.IsUnitIllusion() || IsCritterUnit(unit) || unit.IsHero()) return true;
    TransformMessage morph{.oldUnit = unit.GetObjectId(),
                           .owner = unit.GetObjectOwner(),
                           .newCode = form,
                           .cell = unit.GetObjectCell()};
    morph.newUnit = AllocateFor(morph.owner);
    // A unit for which no id can be had stays as it is, and the rest are still changed.
    if (morph.newUnit != kNoObject) SendGameMessage(morph);
    return true;
  });
}

// A side gives up only its own: whatever else the request names is struck from its list, and a
// request that names nothing of the caster's side gives nothing.
bool Sacrifice(Resolution& resolution) {
  SpellCastRequest& request = resolution.request;
  int kept = 0;
  for (int i = 0; i < resolution.Count(); ++i) {
    const LogicObjectBase* object = resolution.TargetObject(i);
    if (object == nullptr || object->GetObjectOwner() != request.casterOwner) continue;
    // The kept entries move up within the same list. As kept never exceeds i, no unread entry is
    // overwritten: own, foreign, own leaves entries 0 and 2 in places 0 and 1. The count is
    // shortened only after the loop, which still runs by it.
    request.targets[kept++] = request.targets[i];
    HostRemoveObject({.object = object->GetObjectId(),
                      .owner = object->GetObjectOwner(),
                      .hostDecides = true,
                      .lostToRetinue = true});
  }
  request.targetCount = kept;
  if (kept == 0) return false;
  // The second value tells whether the sacrifice brings a creature in return. With 0 the victims
  // are simply given up.
  if (resolution.V(1) == 0) return true;
  const ObjectId id = AllocateFor(request.casterOwner);
  if (id == kNoObject) return false;
  const std::optional<Cell> spot =
      FindFreeMapSpot(request.targets[0].cell, SummonMovement(request.objectCode));
  if (spot) {
    SendGameMessage(CreateUnitMessage{.id = id,
                                      .owner = request.casterOwner,
                                      .code = request.objectCode,
                                      .cell = *spot,
                                      .effectAtCell = IsGroundEffect(request.impactEffect),
                                      .arrivalEffect = request.impactEffect});
  }
  return true;
}

// The first value is the share that remains, not the share that is lost: at 70, a target with 250
// hit points is left with 175. The division drops the fraction, so 1 hit point becomes 0.
void PercentDamage(Resolution& resolution) {
  for (int i = 0; i < resolution.Count(); ++i) {
    LogicObjectBase* object = resolution.TargetObject(i);
    if (object != nullptr)
      object->SetHitPoints(object->GetHitPoints() * resolution.V(0) / 100, resolution.caster);
  }
}

// A mine of an enemy that still has something to give.
bool ChooseSabotageTarget(SpellCastRequest& request) {
  std::vector<const BuildingLogicObject*> candidates;
  for (PlayerId p = 0; p < kPlayerCount; ++p) {
    // The caster's own side, its allies and sides out of play offer no targets.
    if (p == request.casterOwner || !IsSideInPlay(p) || AreAllied(p, request.casterOwner)) continue;
    for (LogicObjectBase& object : ObjectsOf(p)) {
      const BuildingLogicObject* building = AsBuilding(&object);
      if (building == nullptr || building->GetObjectCode()[1] != 'R') continue;
      if (building->IsBuildingDisarmed()) continue;  // Worked out.
      candidates.push_back(building);
      if (static_cast<int>(candidates.size()) >= kMaxSabotageCandidates) break;
    }
  }
  if (candidates.empty()) return false;
  const BuildingLogicObject* chosen =
      candidates[RollDice(1, static_cast<int>(candidates.size()), -1)];
  request.targets[0] = {.owner = chosen->GetObjectOwner(),
                        .id = chosen->GetObjectId(),
                        .cell = chosen->GetObjectCell()};
  request.targetCount = 1;
  return true;
}

// A poisoned unit falls to an eighth of its maximum, so one with 400 drops to 50, and one already
// at or below 50 is left alone. A diseased unit gets the higher of its effective combat and speed
// as its condition byte. A unit with both suffers both.
void WorsenAfflictions(Resolution& resolution) {
  ForEachLivingUnitTarget(resolution, [&](int, UnitLogicObject& unit) {
    const bool afflicted = unit.ailments.poisoned || unit.ailments.diseased;
    if (GetUnitLevel(unit) >= resolution.V(0)) {
      // A unit that is neither poisoned nor diseased had nothing to resist, so no word appears
      // over it.
      if (afflicted) SendResistedNotice(unit.GetObjectId());
      return true;
    }
    const int eighth = unit.GetMaxHitPoints() / 8;
    if (unit.ailments.poisoned && unit.GetHitPoints() > eighth) unit.SetHitPoints(eighth, nullptr);
    if (unit.ailments.diseased) {
      SetUnitConditionByte(unit, std::max(GetUnitCombat(unit, StatKind::kEffective),
                                          GetUnitSpeed(unit, StatKind::kEffective)));
    }
    return true;
  });
}

// Sends a message of its own for each unit, ahead of the request itself, with the low byte of the
// first value. Buildings are passed over.
void SendCrushes(Resolution& resolution) {
  for (int i = 0; i < resolution.Count(); ++i) {
    const UnitLogicObject* unit = AsUnit(resolution.TargetObject(i));
    if (unit == nullptr) continue;
    SendGameMessage(CrushCriticalMessage{.unit = unit->GetObjectId(),
                                         .owner = unit->GetObjectOwner(),
                                         .value = resolution.V(0) & 0xFF});
  }
}

void RollSlaying(Resolution& resolution) {
  for (int i = 0; i < resolution.Count(); ++i) {
    const UnitLogicObject* unit = nullptr;
    if (!IsLivingUnitTarget(resolution.found[i], unit) || unit->IsHero()) continue;
    // Two rolls in three succeed, and the level limit is inclusive here, unlike in InstantDeath.
    // The mark goes one slot further than the target's index, which keeps the limit in the first
    // slot intact for the targets still to come.
    if (RollDice(1, 3) < 3 && GetUnitLevel(*unit) <= resolution.V(0)) resolution.Value(1 + i) = 1;
  }
}

// Picks the step by the kind. Steps that can fail hand their answer on; the others always let the
// request go out.
bool RunHostStep(Resolution& resolution) {
  SpellCastRequest& request = resolution.request;
  switch (request.kind) {
    case Kind::kHeal:
    case Kind::kHealAndCure: HealAmounts(resolution); return true;
    case Kind::kWeather:  // A second change of light waits for the first to end.
      return !HasGameViewOverlays() || !TheGameViewOverlays().IsDayNightChangeRunning();
    case Kind::kRaiseDead: return RaiseDead(resolution);
    case Kind::kSummon:
    case Kind::kSummonFromCorpses:
    case Kind::kIllusions:
    case Kind::kSummonFromRemains: return Summon(resolution);
    case Kind::kPlaceObject: return PlaceObject(resolution);
    case Kind::kCondition: RollResistance(resolution); return true;
    case Kind::kMissile:
      // Rolled once on the host and sent along, since machines that rolled for themselves could
      // come to different results.
      resolution.Value(3) = static_cast<std::int16_t>(RollDice(1, 100));
      return true;
    case Kind::kTeleport: FindTeleportCells(resolution); return true;
    case Kind::kDamage: DealDamage(resolution); return true;
    case Kind::kBanish: InstantDeath(resolution); return true;
    case Kind::kMutate: return Petrify(resolution);
    case Kind::kMorph: Morph(resolution); return true;
    case Kind::kSacrifice: return Sacrifice(resolution);
    case Kind::kPlague: PercentDamage(resolution); return true;
    case Kind::kSabotage: return ChooseSabotageTarget(request);
    case Kind::kRaiseUndead: return RaiseUndead(resolution);
    case Kind::kWorsenAfflictions: WorsenAfflictions(resolution); return true;
    case Kind::kCrush: SendCrushes(resolution); return true;
    case Kind::kSlay: RollSlaying(resolution); return true;
    // The remaining kinds have nothing for the host to decide beyond the scan.
    default: return true;
  }
}

}  // namespace

// The scan has to come before the host step, which works on the targets it finds. A radius of 0
// means that the sender's own list is used. The mark is cleared before sending, so that the
// message arrives as a completed request. On an early return it stays set and the request is not
// sent.
void ResolveSpellEffectTargets(SpellCastRequest& request) {
  Resolution resolution{.request = request, .caster = FindObjectById(request.caster)};
  if (request.radius != 0 && !ScanArea(resolution)) return;
  if (!RunHostStep(resolution)) return;
  request.unresolved = false;
  SendGameMessage(request);
}

}  // namespace kv
