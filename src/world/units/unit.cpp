// A unit's coming into the world and its leaving it, and what it answers about itself.
#include "world/units/unit.h"

#include <algorithm>
#include <array>

#include "ai/unit_ai_profile_store.h"
#include "battle/battle_state.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "data/sight.h"
#include "data/types/army_table.h"
#include "data/types/type_tables.h"
#include "heroes/hero_rows.h"
#include "heroes/player_hero_row.h"
#include "heroes/retinue/retinue.h"
#include "scenario/saved_games/saved_game.h"
#include "sprites/object_grid.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/combat/unit_death.h"
#include "world/events/announcements.h"
#include "world/events/sounds.h"
#include "world/objects/feedback.h"
#include "world/objects/object_manager.h"
#include "world/objects/world_counters.h"
#include "world/orders/order_intake.h"
#include "world/orders/reactions.h"
#include "world/paths/path_grid.h"
#include "world/units/conditions.h"
#include "world/units/mana.h"
#include "world/units/unit_footprint.h"
#include "world/units/unit_life.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// A titan that is raised once the battle is under way is announced to the other sides.
constexpr int kTitanNewsAfter = 120'000;
constexpr int kHighestLevel = 19;
constexpr int kHeroProfile = 2;
constexpr int kTutorialComputerProfile = 1;

struct General {
  FourCc code;
  const char* name;
};

// Indexed by race. The barbarians' and the minotaurs' codes are those that their data has.
constexpr PerRace<General> kGenerals{{{
    {"AHHX"_cc, "Knight General"},
    {"ADHX"_cc, "Dwarf General"},
    {"AUHX"_cc, "Undead General"},
    {"AMHX"_cc, "Barbarian General"},
    {"ABHX"_cc, "Minotaur General"},
    {"AOHX"_cc, "Orc General"},
    {"AEHX"_cc, "High Elf General"},
    {"AWHX"_cc, "Wood Elf General"},
    {"AKHX"_cc, "Dark Elf General"},
    {"AFHX"_cc, "Fey General"},
    {"AAHX"_cc, "Dark Dwarf General"},
    {"AVHX"_cc, "Daemon General"},
    {"APHX"_cc, "Empire General"},
    {"ALHX"_cc, "Saurian General"},
    {"ARHX"_cc, "Swarm General"},
    {"AHH1"_cc, "Plague General"},
}}};

bool IsTitanCode(FourCc code) { return code[1] == 'T' && code[3] == 'X'; }

// Dragons and titans are no veterans for a retinue.
bool IsNeverVeteran(FourCc code) {
  return code.IsAnyOf("AADR"_cc, "AADG"_cc, "AADB"_cc, "AADC"_cc, "AADW"_cc, "AADU"_cc);
}

void AssignStartingBehaviour(UnitLogicObject& unit) {
  UnitAiProfileStore& profiles = GetUnitAiProfileStore();
  if (profiles.GetUnitAiProfileCount() <= 0) return;
  if (unit.IsHero()) {
    profiles.AssignUnitAiProfile(unit.GetObjectId(), kHeroProfile);
    unit.behaviourMode = kHeroProfile;
    return;
  }
  unit.behaviourMode = unit.GetType().defaultBehaviour;
  if (GetGameMode() == GameMode::kTutorial && !IsLocalPlayer(unit.GetObjectOwner())) {
    unit.behaviourMode = kTutorialComputerProfile;
  }
  // The unit behaves as its mode says from the start, as the command panel shows it. It stands
  // nowhere yet, so its first update takes the place where it was put for its home.
  profiles.AssignUnitAiProfile(unit.GetObjectId(), unit.behaviourMode, kNoObject);
  unit.home = kNoCell;
}

void MarkTitan(UnitLogicObject& unit) {
  unit.tClass = IsTitanCode(unit.GetObjectCode());
  if (!unit.tClass || IsGameLoading() || GetGameClock() <= kTitanNewsAfter) return;
  const PlayerId side = unit.GetObjectOwner();
  if (!IsPlayer(side)) return;
  SetSideHasTClass(side, true);
  if (IsLocalPlayer(side)) return;
  std::ignore = PlaySystemAnnouncement(
      AreAllied(side, GetLocalPlayer()) ? Announcement::kAlliedTitan : Announcement::kEnemyTitan);
}

// In battles without lasting heroes each side is led by its race's general, whose values are the
// same for every race.
void MakeGeneral(UnitLogicObject& unit) {
  if (!HasBattleRule(BattleRule::kStandardHeroes) || !IsPlayer(unit.record.owner) ||
      !IsSidePresent(unit.record.owner)) {
    return;
  }
  const General& general = kGenerals[GetSideRace(unit.record.owner)];
  if (unit.GetObjectCode() != general.code) return;
  unit.general = true;
  UnitRecord& record = unit.record;
  record.combat = 12;
  record.maxHitPoints = record.hitPoints = 160;
  record.resistance = 15;
  record.speed = 15;
  record.sightClass = 10;
  record.defence.armour = 15;
  record.attack.damage = 20;
  record.fromTypeTable = false;
  record.typeIndex = GetArmyCount() + record.owner;
  record.ownValues = true;
  record.name = general.name;
  if (IsLocalPlayer(record.owner)) SetGeneralLost(false);
}

}  // namespace

FourCc GetRaceGeneralCode(Race race) { return kGenerals[race].code; }

bool UnitLogicObject::InitFromRecord(const UnitRecord& values, PlayerId owner,
                                     MapObjectBase& displayObject, ObjectId id,
                                     RetinuePlace place) {
  // An owner whose ids are spent gets no unit at all, rather than one that nobody can find.
  if (!InitRegistered(owner, displayObject, id)) return false;
  displayObject.logic = this;
  // The pool has built the object anew, so what is not set here starts at its default.
  record = values;
  retinue = place;

  const int row = FindArmyIndex(GetObjectCode());
  tableIndex = row >= 0 ? row : 0;
  AssignStartingBehaviour(*this);
  ComputeUnitFlags(*this);
  ailments.poisonImmune =
      GetUnitAbilityFlags(*this, SpecialAttackKind::kPoison).Has(Susceptibility::kImmune);
  ailments.diseaseImmune =
      GetUnitAbilityFlags(*this, SpecialAttackKind::kDisease).Has(Susceptibility::kImmune);

  general = IsArmyGeneral(tableIndex);
  MarkTitan(*this);
  if (GetObjectCode().IsAnyOf("ASGS"_cc, "ACGO"_cc)) general = false;
  displayObject.sight = GetSightParameters(record.sightClass);
  GetUnitMapObject().SetUnitSelectionMarker(IsHero() ? 0 : GetType().selectionMarker);
  ClearAutoTarget(*this);

  InitUnitDerivedValues(*this);
  if (IsNeverVeteran(GetObjectCode()) || tClass) record.fromTypeTable = false;
  record.level = std::min(record.level, kHighestLevel);
  MakeGeneral(*this);
  return true;
}

const ArmyType& UnitLogicObject::GetType() const { return GetArmyTypeAt(tableIndex); }

UnitMapObject& UnitLogicObject::GetUnitMapObject() const {
  return static_cast<UnitMapObject&>(GetDisplayObject());
}

void UnitLogicObject::Discard() {
  if (HasPathGrid()) ThePathGrid().ClearOccupantRefs(*this);
  // The display half may already be back in its pool. Leaving the world has told the attached
  // effect's picture to run out, and the grid lets it go.
  attachedEffect = {};
  orders.ClearOrderQueue();
  currentPath.reset();
  spellEffects.ClearSpellEffects();
}

void UnitLogicObject::OnRemoved() {
  ClearUnitFootprint(*this);
  if (HasDisplayObject()) StopUnitSounds(GetDisplayObject());
  orders.ClearOrderQueue();
  currentPath.reset();
  if (IsHero() && IsPlayer(record.owner) && GetHeroUnit(record.owner) == this) {
    SetHeroUnit(record.owner, nullptr);
  }
  if (IsObjectStowed() && HasObjectManager()) {
    for (BuildingLogicObject& building : BuildingsOf(GetObjectOwner())) {
      if (building.construction.builder == GetObjectId()) {
        building.construction.builder = kNoObject;
        break;
      }
    }
  }
  LogicObjectBase::OnRemoved();
}

void UnitLogicObject::MoveTo(Cell goal) { std::ignore = IssueUnitOrder(*this, goal); }

int UnitLogicObject::GetStat(StatKind kind) const {
  if (record.ownValues) {
    return kind == StatKind::kBonus ? 0 : record.maxHitPoints;
  }
  switch (kind) {
    case StatKind::kBase: return GetType().hitPoints;
    case StatKind::kEffective: return record.maxHitPoints;
    case StatKind::kBonus: return record.maxHitPoints - GetType().hitPoints;
  }
  return 0;
}

bool UnitLogicObject::CanBeTargetedBy(PlayerId player) const {
  if (IsHero()) return true;
  return record.hitPoints > 0 && !IsDying() && GetObjectOwner() != kNeutralPlayer &&
         AreAllied(GetObjectOwner(), player) && !IsObjectStowed();
}

// A veteran of the hero's retinue goes by the name that it was given, although it keeps its
// type's values and voice.
std::string GetUnitDisplayName(const UnitLogicObject& unit) {
  const bool veteran = GetUnitRetinueIndex(unit) >= 0;
  const bool named = (unit.record.ownValues || veteran) && !unit.record.name.View().empty();
  if (named && (GetGameMode() != GameMode::kTutorial || unit.IsHero())) {
    return std::string(unit.record.name.View());
  }
  return GetArmyDisplayName(unit.tableIndex);
}

// It leaves quietly, as in a merge: no death, no corpse, and its picture runs out by itself.
void RemoveUnitFromBattle(UnitLogicObject& unit, RetinueLoss loss) {
  unit.DropFromSelection();
  NotifyPanelOfChange(unit);
  if (loss == RetinueLoss::kRecord) RecordRetinueLoss(unit, nullptr);
  unit.GetUnitMapObject().SetMapObjectDeathEffect({});
  unit.Stow();
  unit.SetObjectState(ObjectState::kDying);
  ClearUnitFootprint(unit);
  if (HasObjectGrid()) TheObjectGrid().AddObjectToActiveList(unit.GetDisplayObject());
}

int GetHeroTableValue(const UnitLogicObject& unit, SpellSchool school) {
  constexpr int kNoSchoolValue = 10;
  if (!unit.IsHero() || !IsPlayer(unit.GetObjectOwner())) return kNoSchoolValue;
  return GetPlayerHeroRow(unit.GetObjectOwner()).schoolLevels[school];
}

}  // namespace kv
