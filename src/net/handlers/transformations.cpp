// Units that become others. The new unit is created on every machine under the id that the host
// gave it, and the old one leaves the battle without dying.

#include "net/handlers/transformations.h"

#include <algorithm>

#include "battle/battle_state.h"
#include "battle/input/control_groups.h"
#include "battle/panel/command_panel.h"
#include "core/game_clock.h"
#include "data/effects/effect_spawning.h"
#include "data/object_removal.h"
#include "data/sides/side_resources.h"
#include "heroes/hero_bonuses.h"
#include "net/authority.h"
#include "net/creation.h"
#include "net/messages/creation.h"
#include "net/object_sync.h"
#include "net/send.h"
#include "sprites/objects/map_object.h"
#include "world/objects/object_manager.h"
#include "world/objects/player_totals.h"
#include "world/objects/selection.h"
#include "world/units/unit.h"
#include "world/units/unit_life.h"

namespace kv {
namespace {

constexpr FourCc kMorphEffect = "EZ41"_cc;
constexpr std::string_view kMorphSound = "Morph.wav";

struct Change {
  ObjectId oldUnit = kNoObject;
  ObjectId newUnit = kNoObject;
  PlayerId owner = 0;
  FourCc newCode;
  Cell cell;
};

void ShowMorph(const UnitLogicObject& unit, bool withSound) {
  SpawnEffectAtUnit(unit, kMorphEffect, {.sound = withSound ? kMorphSound : std::string_view{}});
}

CreateUnitMessage NewUnitMessage(const Change& change) {
  return {.id = change.newUnit, .owner = change.owner, .code = change.newCode, .cell = change.cell};
}

// In ten-thousandths of the maximum. A unit that this machine does not have counts as unhurt, so
// that the new one is not hurt here alone.
int HealthFraction(const UnitLogicObject& unit) {
  const int maximum = unit.record.maxHitPoints;
  if (maximum <= 0 || unit.record.hitPoints >= maximum) return CreateUnitMessage::kFullHealth;
  return std::max(0, unit.record.hitPoints) * CreateUnitMessage::kFullHealth / maximum;
}

// What the old unit hands on, before it leaves.
void TakeOverFrom(UnitLogicObject& old, const Change& change, bool withSound,
                  CreateUnitMessage& created) {
  if (IsLocalPlayer(change.owner)) ReplaceIdInControlGroups(change.oldUnit, change.newUnit);
  created.health = HealthFraction(old);
  ShowMorph(old, withSound);
  // The new unit is given its hero's bonus again as it is created.
  created.experience = old.record.experience - GetUnitTypeHeroBonus(change.owner, change.newCode);
  if (old.GetUnitLifetimeEnd() != 0)
    created.lifetime = std::max(1, old.GetUnitLifetimeEnd() - GetGameClock());
  RemoveUnitFromBattle(old, RetinueLoss::kRecord);
}

void Transform(const Change& change, bool withSound) {
  UnitLogicObject* old = AsUnit(FindObjectById(change.oldUnit));
  const bool wasSelected =
      old != nullptr && old->HasDisplayObject() && old->GetDisplayObject().IsDisplaySelected();
  CreateUnitMessage created = NewUnitMessage(change);
  created.replacesUnit = true;
  if (old != nullptr) TakeOverFrom(*old, change, withSound, created);
  HandleCreateUnitMessage(created);

  if (IsLocalPlayer(change.owner)) {
    RefreshPanelForSelection(false);
    LogicObjectBase* replacement = FindObjectById(change.newUnit);
    if (wasSelected && replacement != nullptr) replacement->ToggleSelected(Voice::kSilent);
  }
  RefreshArmySize(change.owner);
}

// The host gives a message the id of its new unit, and sends it on to everybody.
template <class Message>
void AssignNewId(Message message) {
  if (!CheckObjectIdKnown(message.oldUnit)) return;
  message.newUnit = TheObjectManager().AllocateObjectId(message.owner);
  if (message.newUnit != kNoObject) SendGameMessage(message);
}

void HostAssignTransformId(const TransformMessage& message) { AssignNewId(message); }
void HostAssignReplaceId(const ReplaceUnitMessage& message) { AssignNewId(message); }

// Units that the host does not know drop out of the group; the rest keep their own cells.
void HostAssignGroupTransformIds(GroupTransformMessage message) {
  int kept = 0;
  for (int i = 0; i < message.count; ++i) {
    GroupTransformMessage::Entry entry = message.entries[i];
    if (!CheckObjectIdKnown(entry.oldUnit)) continue;
    entry.newUnit = TheObjectManager().AllocateObjectId(message.owner);
    if (entry.newUnit == kNoObject) return;
    message.entries[kept++] = entry;
  }
  for (int i = kept; i < message.count; ++i) message.entries[i] = {};
  message.count = kept;
  SendGameMessage(message);
}

}  // namespace

void HandleTransformMessage(const TransformMessage& message) {
  if (message.newUnit == kNoObject) {
    if (IsSessionHost()) HostAssignTransformId(message);
    return;
  }
  Transform({message.oldUnit, message.newUnit, message.owner, message.newCode, message.cell},
            message.withSound);
  SpendSideResources(message.owner, message.cost);
}

void HandleReplaceUnitMessage(const ReplaceUnitMessage& message) {
  if (message.newUnit == kNoObject) {
    if (IsSessionHost()) HostAssignReplaceId(message);
    return;
  }
  if (UnitLogicObject* old = AsUnit(FindObjectById(message.oldUnit))) {
    ShowMorph(*old, true);
    RemoveObjectAndMapObject(old);
  }
  const Change change{message.oldUnit, message.newUnit, message.owner, message.newCode,
                      message.cell};
  HandleCreateUnitMessage(NewUnitMessage(change));
  SpendSideResources(message.owner, message.cost);
  if (IsLocalPlayer(message.owner)) {
    DeselectAll();
    RefreshPanelForSelection(false);
    if (LogicObjectBase* replacement = FindObjectById(message.newUnit)) {
      replacement->ToggleSelected(Voice::kSilent);
    }
  }
  RefreshArmySize(message.owner);
}

void HandleGroupTransformMessage(const GroupTransformMessage& message) {
  if (message.count > 0 && message.entries[0].newUnit == kNoObject) {
    if (IsSessionHost()) HostAssignGroupTransformIds(message);
    return;
  }
  for (int i = 0; i < message.count; ++i) {
    const GroupTransformMessage::Entry& entry = message.entries[i];
    if (entry.newUnit == kNoObject) continue;
    Transform({entry.oldUnit, entry.newUnit, message.owner, message.newCode, entry.cell}, i == 0);
  }
  SpendSideResources(message.owner, message.cost);
}

}  // namespace kv
