/*
 * Holds the life of one building: InitFromRecord fills it, Update moves it on, SetHitPoints wears
 * it down or mends it, and OnRemoved takes it off the map and out of its owner's counts. Update
 * hands the time to the rules for construction, shots, production, ruin, repair, quests and
 * conversion, and gathers whether the command panel must hear of a change. While construction is
 * active the building neither shoots nor counts among its owner's objects; `counted` sees to it
 * that Update counts it once.
 */
#include "world/buildings/building.h"

#include <algorithm>
#include <array>

#include "ai/ai_players.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "data/items/shops.h"
#include "data/object_removal.h"
#include "data/quests/quests.h"
#include "data/sides/availability_table.h"
#include "data/spawners.h"
#include "data/types/building_table.h"
#include "data/types/type_tables.h"
#include "net/messages/combat.h"
#include "net/messages/creation.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "sprites/objects/building_map_object.h"
#include "world/buildings/building_conversion.h"
#include "world/buildings/building_damage.h"
#include "world/buildings/building_footprint.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/construction.h"
#include "world/buildings/garrison.h"
#include "world/buildings/production.h"
#include "world/buildings/towers.h"
#include "world/events/pictures.h"
#include "world/events/sounds.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"

namespace kv {
namespace {

// The computer players look at the abilities of these.
bool HasAutoAbility(FourCc code) {
  // The BKG, BKR and BKL codes also need a last character from '0' to '4': BKG4 passes, BKG5 does
  // not.
  return code.IsAnyOf("BPHE"_cc, "BPCA"_cc, "BPMT"_cc, "BPHO"_cc) ||
         ((code.Matches("BKG") || code.Matches("BKR") || code.Matches("BKL")) && code[3] >= '0' &&
          code[3] <= '4');
}

void TellOthersOfHit(const BuildingLogicObject& building, const LogicObjectBase* attacker,
                     int hitPoints, int damage, bool repeat) {
  HitMessage message;
  message.target = building.GetObjectId();
  message.targetOwner = building.GetObjectOwner();
  // Without an attacker the building stands in as its own, so the message still carries a valid
  // owner and id.
  message.attackerOwner = attacker ? attacker->GetObjectOwner() : building.GetObjectOwner();
  message.attacker = attacker ? attacker->GetObjectId() : building.GetObjectId();
  // Only the message is limited: -10 hit points go out as 0 and 40000 as 32767, while the record
  // keeps the value it was given. Damage needs no lower limit, since SetHitPoints never passes a
  // negative one.
  message.hitPoints = std::clamp(hitPoints, 0, 0x7FFF);
  message.damage = std::min(damage, 0x7FFF);
  message.stamp = NextMessageStamp();
  message.notAnAttack = repeat;
  SendGameMessage(message);
}

// The guardians that a conjured gate lets out when it vanishes.
constexpr FourCc kGuardianGate = "BMEG"_cc;
constexpr FourCc kGateGuardian = "AKKX"_cc;
constexpr int kGateGuardians = 4;
constexpr int kVanishingParticles = 8;

// Removes the building at the end, so the caller must not touch it afterwards.
void ExpireBuilding(BuildingLogicObject& building) {
  if (building.HasDisplayObject()) {
    if (TheOptions().blood) SpawnBuildingParticles(building, kVanishingParticles);
    building.GetBuildingMapObject().RemoveBuildingFireEffects();
  }
  if (building.GetObjectCode() == kGuardianGate) {
    const PlayerId owner = building.GetObjectOwner();
    // The army's room limits the guardians: with room for three, three are requested, and with
    // none the loop does not run.
    const int guardians = std::min(kGateGuardians, GetArmyStrength(owner).Room());
    for (int i = 0; i < guardians; ++i) {
      CreateUnitMessage message;
      message.owner = owner;
      message.code = kGateGuardian;
      message.cell = building.GetObjectCell();
      message.arrivalEffect = "ESSP"_cc;
      SendGameMessage(message, kToHost);
    }
  }
  RemoveObjectAndMapObject(&building);
}

}  // namespace

bool BuildingLogicObject::InitFromRecord(const BuildingRecord& values, PlayerId owner,
                                         MapObjectBase& displayObject, ObjectId id) {
  // A failed registration returns before the record is taken, and the object is then not fit for
  // use.
  if (!InitRegistered(owner, displayObject, id)) return false;
  record = values;
  SetObjectState(ObjectState::kNew);
  // A running production or rally cell in the given record is dropped, so a caller that wants to
  // restore them must do so after this call.
  record.production = {};
  record.rallyCell = kNoCell;

  record.toldArmyIsFull = false;
  construction = {};
  repair = {};
  ruin = {};
  mineExhausted = false;
  expiryTime = 0;
  conversion = {};
  repeatProduction = false;

  // An unknown code falls back to type 0, so typeIndex can be looked up in any case. It is set
  // before the spawner test below, which reads it.
  typeIndex = FindBuildingTypeIndex(displayObject.code).value_or(0);
  questSite = {.isSite = IsBuildingQuestSite(*this)};
  quest.reset();
  towerTarget = {};
  conversionMark = false;
  shotInterval = ShotIntervalFor(record.attackSpeed);
  counted = false;
  garrison = {};
  // kNoPlaces marks a building that can hold nobody, as distinct from an empty garrison with a
  // count of 0. ChangeBuildingOwner applies the same test again for a new owner.
  if (GetOwnBuildingCommandRaceFlag(*this) && GetGarrisonCapacity(*this, false) == 0) {
    garrison.count = Garrison::kNoPlaces;
  }
  autoAbility = HasAutoAbility(displayObject.code);
  spawner = IsBuildingSpawner(typeIndex);
  displayObject.sight = GetSightParameters(record.sightClass, displayObject.sight.radius);
  record.productionPaused = false;
  behaviour = {};
  return true;
}

const BuildingType& BuildingLogicObject::GetType() const { return GetBuildingTypeAt(typeIndex); }

BuildingMapObject& BuildingLogicObject::GetBuildingMapObject() const {
  // The cast is unchecked: InitFromRecord must have been given a BuildingMapObject, and callers
  // ask HasDisplayObject first.
  return static_cast<BuildingMapObject&>(GetDisplayObject());
}

void BuildingLogicObject::Update(int now) {
  // The rules are joined with |=, which does not short-circuit, so each still runs when an earlier
  // one has reported a change. The panel is told once at the end, however many did.
  bool changed = false;
  if (construction.active) {
    changed |= AdvanceConstruction(*this, now);
  } else {
    // Runs in the first update that finds no construction going on. ChangeBuildingOwner relies on
    // the flag to know whether there is a count to move.
    if (!counted) {
      IncrementObjectCount(GetObjectOwner(), GetObjectCode());
      counted = true;
    }
    if (record.attack.damage > 0 && towerTarget.active) AdvanceTowerShots(*this, now);
  }

  if (record.production.code) {
    changed |= AdvanceBuildingProduction(*this, now);
  } else if (!IsDying()) {
    SetObjectState(ObjectState::kReady);
  }
  changed |= AdvanceRuin(*this, now);

  // An expiry time of 0 means never. The building is gone after ExpireBuilding, hence the return
  // before the remaining rules and the panel notice.
  if (expiryTime != 0 && now >= expiryTime) {
    ExpireBuilding(*this);
    return;
  }
  if (repair.active) changed |= AdvanceBuildingRepair(*this, now);
  if (questSite.isSite) UpdateQuestSite(*this, now);
  if (conversion.running) changed |= AdvanceKeepConversion(*this, now);
  if (changed) {
    NotifyCommandPanelObjectEvent(PanelObjectEvent::kBuildingChanged, GetObjectOwner(),
                                  GetObjectId());
  }
}

void BuildingLogicObject::OnRemoved() {
  ClearBuildingFootprint(*this);
  // Update counts a building only when its construction is over, so one removed earlier has
  // nothing to take back.
  if (!construction.active) {
    const FourCc code = GetObjectCode();
    // The last character picks the counter routine: BKG2 goes to the first, BMEG to the second.
    if (code[3] >= '1' && code[3] <= '4') {
      DecrementObjectCount(GetObjectOwner(), code);
    } else {
      DecrementObjectCountOne(GetObjectOwner(), code);
    }
  }
  productionQueue.ClearOrderQueue();
  LogicObjectBase::OnRemoved();
}

// Lets go of the queue and the quest without touching counts or footprint. An open panel that
// shares the quest keeps it alive.
void BuildingLogicObject::Discard() {
  productionQueue.ClearOrderQueue();
  quest.reset();
}

bool BuildingLogicObject::Select(Voice voice) {
  // Tested before DeselectAll, so a refused selection leaves the present one as it was.
  if (IsDying()) return false;
  DeselectAll();
  TheObjectManager().AddToSelection(*this);
  RedrawObject(*this);
  SetCommandPanelValue(InfoPage::kBuilding);
  SetCommandPanelValue(PanelMode::kBuilding);
  if (voice == Voice::kSpeak) {
    RequestUnitVoiceEvent(GetDisplayObject(), UnitSoundEventKind::kSelected);
  }
  return true;
}

void BuildingLogicObject::Deselect() {
  if (!IsObjectSelected()) return;
  RedrawObject(*this);
  TheObjectManager().RemoveFromSelection(*this);
}

void BuildingLogicObject::SetHitPoints(int hitPoints, LogicObjectBase* attacker) {
  // The flag of a game of capturing it cannot be worn down.
  if (GetObjectCode() == "BMFL"_cc && GetBattleOptions().gameType == GameType::kCaptureTheFlag) {
    return;
  }
  TickSpawnTimerOf(GetObjectId());
  RaiseShopPriceLarge(GetObjectId(), attacker ? attacker->GetObjectOwner() : kNeutralPlayer);

  bool repeat = false;
  // For a building already at 0 or below, only the host goes on, and only with two or more sides
  // present; its message is then marked as not an attack. The spawn timer and shop price above
  // have been handled by then in either case.
  if (record.hitPoints <= 0) {
    if (!TheNetSession().IsHost() || GetPresentSides().size() < 2) return;
    repeat = true;
  }
  // Going from 30 to -10 counts as 40 damage. A rise from 260 to 300 counts as 0, yet is still
  // sent to the others.
  const int damage = std::max(0, record.hitPoints - hitPoints);
  record.hitPoints = hitPoints;
  if (TheOptions().blood && damage > 0) SpawnBuildingDamageParticles(*this, damage);
  TellOthersOfHit(*this, attacker, hitPoints, damage, repeat);
  if (attacker && IsComputerPlayer(attacker->GetObjectOwner())) {
    RecordAiDamageFromPlayer(GetObjectOwner(), damage, attacker->GetObjectOwner());
  }
}

// With a type value of 500 and a record maximum of 600, the base is 500, the effective value 600
// and the bonus 100. A building with its own values has 600 as its base too, and no bonus.
int BuildingLogicObject::GetStat(StatKind kind) const {
  const int base = record.ownValues ? record.maxHitPoints : GetType().hitPoints;
  switch (kind) {
    case StatKind::kBase: return base;
    case StatKind::kEffective: return record.maxHitPoints;
    case StatKind::kBonus: return record.ownValues ? 0 : record.maxHitPoints - base;
  }
  return 0;
}

int BuildingLogicObject::GetSpellRadius(int step) const { return step + 12; }

bool BuildingLogicObject::CanBeTargetedBy(PlayerId player) const {
  return GetObjectOwner() != kNeutralPlayer && GetBuildingTargetRaceFlag(typeIndex, player);
}

}  // namespace kv
