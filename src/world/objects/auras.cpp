/*
 * Turns unit positions into aura entries, then applies them, with the lists of the sides in play
 * finished before the first unit is evaluated. RunAuraEvaluation counts frames and starts both
 * passes. In the second pass a unit's disease and timers advance first, then hostile auras may
 * strike it, and last its command is settled, so a fear caught in this pass already blocks
 * command. Hostile auras are rolled on the session host alone. The table and the call counter live
 * in one static state that ResetAuraEvaluation clears.
 */
#include "world/objects/auras.h"

#include <algorithm>
#include <cstdlib>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "net/authority.h"
#include "sprites/objects/map_object.h"
#include "world/cell_geometry.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/units/ailments.h"
#include "world/units/conditions.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// The distance table takes sides of 0 to 19, so a hero's reach is held to the longest side it can
// look up.
constexpr int kLongestCommand = kDistanceTableSize - 1;
constexpr int kCommandStrength = 10;
// Counted in evaluations, not frames: 30 of them span 1200 counted frames.
constexpr int kResistedEvaluations = 30;
constexpr int kWorstDisease = 100;
constexpr int kDiseaseHeadroom = 10;
// An aura's reach is the low byte of the creature's special level.
constexpr int kLevelRadiusSpan = 256;

struct AuraState {
  AuraTable table;
  int calls = 0;
};

AuraState& TheAuraState() {
  static AuraState state;
  return state;
}

bool IsPlaced(const UnitLogicObject& unit) {
  return unit.HasDisplayObject() && !unit.IsObjectStowed();
}

// The sides are checked first because the table answers -1 beyond its edge, which would pass as
// nearer than any radius. The comparison is strict: sides of 3 and 4 give 5, which a radius of 6
// reaches and a radius of 5 does not. A radius of 0 reaches nothing, not even its own cell.
bool Reaches(const AuraEntry& entry, Cell tile) {
  const int across = std::abs(tile.x - entry.tile.x);
  const int down = std::abs(tile.y - entry.tile.y);
  if (across >= kDistanceTableSize || down >= kDistanceTableSize) return false;
  return GetTableDistance(across, down) < entry.radius;
}

// The default stands for chaos, so callers must pass only kinds that RadiatesAura has let through.
UnitCondition ConditionOf(SpecialAttackKind kind) {
  switch (kind) {
    case SpecialAttackKind::kFear: return UnitCondition::kFear;
    case SpecialAttackKind::kTerror: return UnitCondition::kTerror;
    case SpecialAttackKind::kAwe: return UnitCondition::kAwe;
    default: return UnitCondition::kChaos;
  }
}

// Relies on the order of the enumerators: a kind placed between fear and chaos would radiate too.
bool RadiatesAura(SpecialAttackKind kind) {
  return kind >= SpecialAttackKind::kFear && kind <= SpecialAttackKind::kChaos;
}

void Refresh(UnitLogicObject& unit) {
  unit.valuesChanged = true;
  if (unit.HasDisplayObject()) unit.GetDisplayObject().InvalidateRect();
}

void Halt(UnitLogicObject& unit) {
  DropUnitOrders(unit);
  unit.SetObjectState(ObjectState::kReady);
}

// The wait for the next level grows with resistance and shrinks with potency. Resistance 20
// against potency 15 gives 40 - 30 + 5 = 15 evaluations, and the level then stops at 25. When the
// sum is 1 or less, the level moves at every evaluation.
void AdvanceDisease(UnitLogicObject& unit, int potency) {
  if (!unit.ailments.diseased) return;
  ++unit.ailments.diseaseCounter;
  const int due = 2 * GetUnitResistance(unit, StatKind::kEffective) - 2 * potency + 5;
  if (unit.ailments.diseaseCounter < due) return;
  const int worst = std::min(potency + kDiseaseHeadroom, kWorstDisease);
  unit.ailments.diseaseLevel =
      static_cast<std::uint8_t>(std::min<int>(unit.ailments.diseaseLevel + 1, worst));
  unit.ailments.diseaseCounter = 0;
  unit.valuesChanged = true;
}

// One timer serves all the conditions, so they end together.
void RunDownConditions(UnitLogicObject& unit) {
  if (unit.conditionTime > 0 && --unit.conditionTime == 0) {
    // Must be tested before the conditions are cleared. Only a unit with terror and nothing else
    // is halted.
    if (unit.record.conditions == UnitConditions{UnitCondition::kTerror} && !unit.IsDying()) {
      Halt(unit);
    }
    unit.record.conditions = {};
    Refresh(unit);
  }
  if (unit.command.hold > 0 && --unit.command.hold == 0) {
    unit.command.active = false;
    Refresh(unit);
  }
}

// While a hero is in reach, command is active with a hold of 0. When the unit leaves, the hold is
// set and command stays active until RunDownConditions has counted it down. A hold of 3 ends
// command three evaluations later, unless the unit comes back into reach first, which sets the
// hold to 0 again.
void TakeCommand(UnitLogicObject& unit, std::span<const AuraEntry> auras, Cell tile) {
  if (unit.IsHero()) return;
  const UnitConditions blocking{UnitCondition::kFear, UnitCondition::kTerror,
                                UnitCondition::kChaos};
  const bool wasCommanded = unit.command.active && unit.command.hold == 0;
  bool commanded = false;
  for (const AuraEntry& entry : auras) {
    if (!Reaches(entry, tile) || unit.record.conditions.HasAny(blocking)) continue;
    if (unit.record.conditions.Has(UnitCondition::kAwe)) continue;
    commanded = true;
    // Command that is already active keeps a higher strength; a value left from command that has
    // ended is replaced.
    if (!unit.command.active || unit.command.strength < kCommandStrength) {
      unit.command.strength = kCommandStrength;
    }
    unit.command.active = true;
  }
  if (commanded && !wasCommanded) {
    unit.command.hold = 0;
    Refresh(unit);
  } else if (!commanded && wasCommanded) {
    const UnitLogicObject* hero = GetHeroUnit(unit.GetObjectOwner());
    // At least 1, because a hold of 0 means in reach: the countdown would never start and command
    // would never end.
    unit.command.hold = std::max(1, GetHeroMorale(hero ? *hero : unit));
  }
}

// A unit with any condition is passed over, and having resisted counts as one. A failed affliction
// therefore shields it from further rolls until its 30 evaluations have run out.
void SufferAura(UnitLogicObject& unit, const AuraEntry& entry) {
  if (unit.record.conditions != UnitConditions{} || unit.record.special.kind == entry.kind ||
      unit.record.special.kind == SpecialAttackKind::kTerror) {
    return;
  }
  if (GetUnitAbilityFlags(unit, entry.kind).Has(Susceptibility::kImmune)) return;
  if (RollDice(1, 100) > GetAfflictionChance(unit, entry.kind, entry.strength)) {
    unit.record.conditions.Set(UnitCondition::kResisted);
    unit.conditionTime = kResistedEvaluations;
  } else {
    (void)ApplyUnitCondition(unit, ConditionOf(entry.kind));
  }
  ReportUnitConditions(unit);
}

}  // namespace

// The limit of 128 is shared by all players and both kinds of list.
bool AuraTable::TakeAuraEntry(PlayerId player, bool command, const AuraEntry& entry) {
  if (!IsPlayer(player) || taken_ >= kAuraEntryCount) return false;
  ++taken_;
  (command ? players_[player].command : players_[player].hostile).push_back(entry);
  return true;
}

void AuraTable::FreeAuraEntries(PlayerId player) {
  PlayerAuras& auras = players_[player];
  taken_ -= static_cast<int>(auras.command.size() + auras.hostile.size());
  auras.command.clear();
  auras.hostile.clear();
}

void AuraTable::FreeAllAuraEntries() {
  for (PlayerId player = 0; player < kPlayerCount; ++player) FreeAuraEntries(player);
}

void AuraTable::BuildAuraLists() {
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    if (!IsSideInPlay(player)) continue;
    FreeAuraEntries(player);
    for (const UnitLogicObject& unit : UnitsOf(player)) {
      if (unit.IsDying() || !IsPlaced(unit)) continue;
      const Cell tile = unit.GetObjectCell();
      bool taken = true;
      if (unit.IsHero()) {
        // The cell, like the reach, is a snapshot that holds until the next evaluation.
        const int radius = std::min(GetUnitCommand(unit), kLongestCommand);
        taken = TakeAuraEntry(player, true, {.tile = tile, .radius = radius});
      } else if (const SpecialAttack& special = unit.record.special; RadiatesAura(special.kind)) {
        taken = TakeAuraEntry(player, false,
                              {.kind = special.kind,
                               .tile = tile,
                               .radius = special.level % kLevelRadiusSpan,
                               .strength = special.strength});
      }
      // Ends this player's units only; the next player still has its lists freed and filled.
      if (!taken) break;
    }
  }
}

void AuraTable::EvaluateAuras() {
  const int potency = GetDiseasePotency();
  const bool host = IsSessionHost();
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    if (!IsSideInPlay(player)) continue;
    for (UnitLogicObject& unit : UnitsOf(player)) {
      // Disease and timers come before the placement test, so they also run for units that are off
      // the map.
      if (unit.IsDying()) continue;
      AdvanceDisease(unit, potency);
      RunDownConditions(unit);
      if (!IsPlaced(unit)) continue;
      const Cell tile = unit.GetObjectCell();
      std::vector<AuraEntry> command;
      for (PlayerId other = 0; other < kPlayerCount; ++other) {
        if (!IsSideInPlay(other)) continue;
        const PlayerAuras& auras = players_[other];
        if (AreAllied(player, other)) {
          command.insert(command.end(), auras.command.begin(), auras.command.end());
        } else if (host && !unit.IsHero()) {
          for (const AuraEntry& entry : auras.hostile) {
            if (Reaches(entry, tile)) SufferAura(unit, entry);
          }
        }
      }
      TakeCommand(unit, command, tile);
    }
  }
}

void RunAuraEvaluation() {
  if (!HasObjectManager() || !IsBattleMode() || !IsBattleStartComplete()) return;
  if (GetGameSpeed() == GameSpeed::kPaused) return;
  AuraState& state = TheAuraState();
  // Calls made before the battle has started or during a pause return earlier and are not counted.
  if (++state.calls < kFramesPerAuraEvaluation) return;
  state.calls = 0;
  state.table.BuildAuraLists();
  state.table.EvaluateAuras();
}

void ResetAuraEvaluation() { TheAuraState() = {}; }

}  // namespace kv
