// A unit that appears at once, and the steps that it shares with one that was queued.

#include <algorithm>
#include <limits>

#include "ai/unit_ai_profile_store.h"
#include "battle/battle_state.h"
#include "core/game_clock.h"
#include "core/text/game_string.h"
#include "data/effects/effect_spawning.h"
#include "data/fresh_records.h"
#include "data/placement.h"
#include "data/types/army_type.h"
#include "data/types/type_tables.h"
#include "heroes/hero_bonuses.h"
#include "net/authority.h"
#include "net/creation.h"
#include "net/messages/combat.h"
#include "net/messages/creation.h"
#include "net/send.h"
#include "net/unit_arrival.h"
#include "scenario/statistics.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/events/sounds.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_pools.h"
#include "world/objects/player_totals.h"
#include "world/objects/world_counters.h"
#include "world/orders/errands.h"
#include "world/paths/path_grid.h"
#include "world/paths/placement.h"
#include "world/units/ailments.h"
#include "world/units/conditions.h"
#include "world/units/experience.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// Turns a CreateUnitMessage into a living unit on this machine. A message without an id is a
// request: the host gives it an id and a cell and sends it on, and the message with an id is what
// creates the unit. HandleCreateUnitMessage then places the unit through PlaceNewUnit and applies
// the extras the message asks for, such as experience, effects, lifetime, behaviour and a rally
// order. Most of this runs wherever the message is handled, while health, orders and condition
// reports come only from the machine that runs the unit or its side.
constexpr FourCc kGuardianEffect = "EZ55"_cc;
constexpr int kGuardianMarkDuration = 10'000'000;

// Takes the message by value because it fills in the id and the cell before sending it on. With no
// id left or no free spot nothing is sent, and the request lapses without a unit.
void HostPlaceCreateUnitMessage(CreateUnitMessage message) {
  message.id = TheObjectManager().AllocateObjectId(message.owner);
  if (message.id == kNoObject) return;
  const std::optional<Cell> cell = FindSpotForUnit(message.code, message.cell);
  if (!cell) return;
  message.cell = *cell;
  SendGameMessage(message);
}

// The name field doubles as a marker: a reserved name makes the unit an illusion, in upper or
// lower case. The guardian's marker below has to match exactly.
bool IsIllusion(const CreateUnitMessage& message) {
  return CompareStrings(message.name, CreateUnitMessage::kIllusionName, LetterCase::kIgnored) == 0;
}

bool IsLairGuardian(const CreateUnitMessage& message) {
  return message.name.View() == CreateUnitMessage::kLairGuardianName;
}

// The illusion marker is tested first, so its text never becomes a unit's name. The guardian's
// marker is kept out as well; another name that is not empty replaces the type's own and marks the
// record as having its own values.
UnitRecord MakeRecord(const CreateUnitMessage& message) {
  if (IsIllusion(message)) return InitIllusionUnitRecord(message.owner, message.code);
  UnitRecord record = InitUnitFromType(message.owner, message.code);
  if (!message.name.IsEmpty() && !IsLairGuardian(message)) {
    record.name = message.name.View();
    record.ownValues = true;
  }
  return record;
}

// Experience from the message goes to whatever unit it names, but the hero's bonus passes over
// critters and summoned units. With 50 in the message and a bonus of 100, a summoned unit gets 50
// and an ordinary one 150, in two steps.
void GiveExperience(UnitLogicObject& unit, const CreateUnitMessage& message) {
  if (message.experience > 0) AddUnitExperience(unit, message.experience);
  if (IsCritterUnit(unit) || message.summoned) return;
  const int fromHero = GetUnitTypeHeroBonus(message.owner, message.code);
  if (fromHero > 0) AddUnitExperience(unit, fromHero);
}

void ShowArrival(UnitLogicObject& unit, Cell cell, const CreateUnitMessage& message) {
  if (!message.arrivalEffect) return;
  if (message.effectAtCell) {
    SpawnEffectAtCell(cell, message.arrivalEffect);
  } else {
    SpawnEffectAtUnit(unit, message.arrivalEffect);
  }
  if (!IsLairGuardian(message)) return;
  auto* effect = SpawnEffectAtUnit(unit, kGuardianEffect, {.playOnce = false, .onlyInView = false});
  // The effect can be null. The guardian's spell effect is added all the same, then without a
  // picture.
  if (effect != nullptr) unit.GetDisplayObject().AttachEffectToObject(*effect);
  unit.spellEffects.AddSpellEffect({.record = {EffectKind::kLairGuardian, 1},
                                    .expiry = GetGameClock() + kGuardianMarkDuration,
                                    .unit = &unit,
                                    .visual = effect});
}

// In whole per cents of the maximum. Every machine creates the unit, and the one that runs it
// tells the others; theirs would only be refused.
void RestoreHealth(const UnitLogicObject& unit, const CreateUnitMessage& message) {
  if (!IsUnitRunHere(unit)) return;
  const int maximum = unit.record.maxHitPoints;
  const int percent = std::clamp(message.health / (CreateUnitMessage::kFullHealth / 100), 0, 100);
  // Whole-number division rounds down: 55 per cent of 80 gives 44. With 2 per cent of 30 the
  // result is 0, and the lower limit of 1 keeps the unit alive.
  const int hitPoints = std::max(1, maximum * percent / 100);
  if (hitPoints == maximum) return;
  SendGameMessage(HitPointsMessage{message.id, message.owner, hitPoints, NextMessageStamp()});
}

void AssignBehaviour(UnitLogicObject& unit, const CreateUnitMessage& message) {
  UnitAiProfileStore& profiles = GetUnitAiProfileStore();
  // A profile outside the store's range means no assignment, and the unit keeps the behaviour it
  // was created with.
  if (message.behaviourProfile < 0 || message.behaviourProfile >= profiles.GetUnitAiProfileCount())
    return;
  profiles.AssignUnitAiProfile(message.id, message.behaviourProfile, kNoObject);
  unit.SetUnitBehaviourMode(message.behaviourProfile);
  // Asked only after the assignment, which can leave the store waiting for a target. The message
  // already carries one, so it is supplied at once.
  if (profiles.FindUnitAwaitingAiTarget()) profiles.SetAwaitedAiTarget(message.behaviourTarget);
}

// A worker whose rally point is one of its side's mines goes to work there.
void SendToRallyCell(UnitLogicObject& unit, Cell cell) {
  // A negative coordinate stands for no rally point. The order is given only where the owner is
  // run, so that it is not given once per machine.
  if (cell.x < 0 || cell.y < 0 || !IsPlayerRunHere(unit.GetObjectOwner())) return;
  // The occupant may be missing or not a building. A foreign building, a full mine or a unit that
  // is no builder also leads to the plain move below.
  const BuildingLogicObject* mine = AsBuilding(ThePathGrid().GetPathCell(cell).occupant);
  if (mine != nullptr && mine->GetObjectOwner() == unit.GetObjectOwner() &&
      IsResourceBuilding(*mine) && mine->garrison.count < kMaxMineWorkers &&
      GetUnitBuilderKind(unit) != 0) {
    OrderUnitToResourceBuilding(unit, mine->GetObjectId(), cell, QueueMode::kReplace);
  } else {
    unit.MoveTo(cell);
  }
}

// A hero's spell poisons whatever another side summons.
bool AreSummonsPoisoned(PlayerId summoner) {
  // Looks at every side but the summoner's own, without asking about alliances. A side without a
  // hero unit is passed over, and one hero with the spell is enough.
  for (PlayerId side = 0; side < TheBattle().playerCount; ++side) {
    const UnitLogicObject* hero = GetHeroUnit(side);
    if (side != summoner && hero != nullptr && hero->spellEffects.Has(EffectKind::kPoisonSummons)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<Cell> FindSpotForUnit(FourCc code, Cell near) {
  const ArmyType* type = GetArmyType(code);
  return type != nullptr ? FindFreeMapSpot(near, type->movement, type->footprint.height)
                         : FindFreeMapSpot(near);
}

// Gets the picture first, because the unit is built around it. If the unit pool is then full, the
// picture goes back to its pool, so a failed call keeps nothing.
UnitLogicObject* PlaceNewUnit(const UnitCreationRequest& request, Cell cell) {
  if (GetArmyType(request.code) == nullptr) return nullptr;
  auto* picture = AllocUnitDisplayObject({.code = request.code, .row = ToIndex(Direction::kSouth)});
  if (picture == nullptr) return nullptr;
  auto* unit = AllocUnitLogicObject(request.record, request.owner, *picture, request.id,
                                    {request.broughtAlong, request.retinueIndex});
  if (unit == nullptr) {
    ReleaseDisplayObject(*picture);
    return nullptr;
  }
  picture->PlaceAtTileCentre(cell, unit);
  unit->AddToOwnerList();
  TakeHeldStep(request.id);  // Made here without it, the unit hears its steps from now on.
  return unit;
}

// Adds to the owner's morale at each call, so it must run once for each new unit. Other types
// change nothing.
void AddCommandBonusOf(FourCc code, PlayerId owner) {
  if (code == "AHEX"_cc) AddUnitMorale(owner, 2);
  if (code == "ABEX"_cc) AddUnitMorale(owner, 1);
}

void HandleCreateUnitMessage(const CreateUnitMessage& message) {
  if (message.id == kNoObject) {
    if (IsSessionHost()) HostPlaceCreateUnitMessage(message);
    return;
  }
  const ArmyType* type = GetArmyType(message.code);
  // A repeated message for an id that already exists is ignored, so handling it twice makes no
  // second unit.
  if (type == nullptr || FindObjectById(message.id) != nullptr) return;
  // A step can arrive before the creation of its unit. The held cell is then newer than the one in
  // the message and wins; it must be read before PlaceNewUnit, which takes and discards it.
  const Cell wanted = TakeHeldStep(message.id).value_or(message.cell);
  const std::optional<Cell> cell = FindFreeCellNear(wanted, {.mover = {type->movement}});
  if (!cell) return;
  UnitLogicObject* unit = PlaceNewUnit({.id = message.id,
                                        .owner = message.owner,
                                        .code = message.code,
                                        .record = MakeRecord(message)},
                                       *cell);
  if (unit == nullptr) return;

  if (IsLocalPlayer(message.owner))
    RequestUnitVoiceEvent(unit->GetDisplayObject(), UnitSoundEventKind::kReady);
  // A unit that takes another's place is not counted as a new one in the statistics.
  if (!message.replacesUnit)
    RecordUnitEvent(unit->record.typeIndex, UnitEvent::kCreated, message.owner);
  GiveExperience(*unit, message);
  ShowArrival(*unit, *cell, message);
  if (message.lifetime != 0) {
    // Cut so that the sum with the clock cannot overflow: at clock 1,000,000 the longest lifetime
    // is 2,146,483,647, which ends exactly at the largest int. The first call below takes that
    // moment, the second the duration.
    const int lifetime =
        std::min(message.lifetime, std::numeric_limits<int>::max() - GetGameClock());
    unit->SetUnitLifetimeEnd(GetGameClock() + lifetime);
    SetUnitExpiry(*unit, lifetime);
  }
  if (IsIllusion(message)) {
    unit->SetUnitIllusion(true);
    unit->GetUnitMapObject().SetMapObjectDeathEffect({});
  }
  if (message.replacesUnit) RestoreHealth(*unit, message);
  RefreshArmySize(message.owner);
  AssignBehaviour(*unit, message);
  SendToRallyCell(*unit, message.rallyCell);
  AddCommandBonusOf(message.code, message.owner);
  if (message.summoned && AreSummonsPoisoned(message.owner)) {
    // The poison is applied wherever the unit is created, but only the machine that runs it
    // reports its conditions.
    PoisonUnit(*unit, true);
    if (IsUnitRunHere(*unit)) ReportUnitConditions(*unit);
  }
}

}  // namespace kv
