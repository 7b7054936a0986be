// Footsteps, hooves, wheels and wings. However many units move, at most three loops sound: a slot
// goes to the nearest claimant of its kind of sound, and changes hands only to one that is
// clearly nearer.

#include "audio/movement_sounds.h"

#include <algorithm>

#include "audio/object_sounds.h"
#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "audio/world_sound_state.h"
#include "audio/world_sounds.h"
#include "battleview/map_view.h"
#include "sprites/objects/map_object.h"
#include "world/paths/terrain_kinds.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// The test is strict. A slot at distance 12 yields to a claimant at 6, as 12 > 6 + 5, but not to
// one at 7.
constexpr int kNearerBy = 5;  // Distance steps by which a claimant must be nearer to take over.

// Clears the unit's side only. A slot that still names the unit must be released or given away by
// the caller.
void Forget(MapObjectBase& unit) {
  ObjectSounds& sounds = unit.sounds;
  sounds.movementActive = sounds.movementRequested = false;
  sounds.movementChannel = kNoChannel;
}

MovementSoundSlot* SlotOf(const MapObjectBase& unit) {
  for (MovementSoundSlot& slot : TheWorldSounds().movement) {
    if (slot.inUse && slot.owner == &unit) return &slot;
  }
  return nullptr;
}

// Leaves the owner's ObjectSounds as they are, so a caller whose unit lives on must also call
// Forget.
void ReleaseSlot(MovementSoundSlot& slot) {
  TheSoundSystem().ReleaseSoundChannel(slot.channel);
  slot = {};
}

int MovementSoundIndex(const MapObjectBase& unit) {
  const UnitLogicObject* logic = AsUnit(unit.logic);
  const int index = logic != nullptr ? GetUnitSoundIndex(*logic) : 0;
  return std::clamp(index, 0, static_cast<int>(kMovementSounds.size()) - 1);
}

// Passes a slot on without touching its channel, so a running loop plays on for the new owner. The
// old owner has to forget the channel first, or two units would hold the same one. In a fresh slot
// the channel is still missing, and StartLoop fills it in later.
void TakeOver(MovementSoundSlot& slot, MapObjectBase& unit, int distance, int pan) {
  if (slot.owner != nullptr && slot.owner != &unit) Forget(*slot.owner);
  slot.owner = &unit;
  slot.distance = distance;
  slot.pan = pan;
  unit.sounds.movementActive = true;
  unit.sounds.movementChannel = slot.channel;
}

void Claim(MapObjectBase& unit) {
  std::array<MovementSoundSlot, kMovementSlots>& slots = TheWorldSounds().movement;
  const int distance = GetSoundVolumeIndex(unit.tile);
  const int pan = GetSoundPanIndex(unit.tile.x);
  const int sound = MovementSoundIndex(unit);
  const auto farther = [&](const MovementSoundSlot& slot) {
    return slot.inUse && slot.distance > distance + kNearerBy;
  };

  // One sound gets one slot. If it is taken and its owner is not clearly farther away, the unit
  // falls silent, even while other slots are free.
  bool soundTaken = false;
  for (MovementSoundSlot& slot : slots) {
    if (!slot.inUse || slot.sound != sound) continue;
    soundTaken = true;
    if (!farther(slot)) continue;
    // No loop is running that could be handed over, so ServiceSlot is asked to start one.
    if (slot.channel == kNoChannel) slot.needsStart = true;
    return TakeOver(slot, unit, distance, pan);
  }
  if (soundTaken) return Forget(unit);

  const auto free = std::ranges::find(slots, false, &MovementSoundSlot::inUse);
  if (free != slots.end()) {
    *free = {.inUse = true, .needsStart = true, .sound = sound};
    return TakeOver(*free, unit, distance, pan);
  }
  // The first slot that is far enough goes, not the farthest. With slots at 20, 30 and 25 and a
  // claimant at 10, the one at 20 is taken, since 20 > 15.
  const auto far = std::ranges::find_if(slots, farther);
  if (far == slots.end()) return Forget(unit);
  // Has to come before ReleaseSlot, which wipes the owner pointer.
  if (far->owner != nullptr) Forget(*far->owner);
  ReleaseSlot(*far);
  *far = {.inUse = true, .needsStart = true, .sound = sound};
  TakeOver(*far, unit, distance, pan);
}

// Marsh and water have sounds of their own, except for those that fly over them.
SoundId FootingSound(const MapObjectBase& owner) {
  const UnitLogicObject* unit = AsUnit(owner.logic);
  const bool airborne =
      unit != nullptr && unit->statusFlags.HasAny({ArmyFlag::kHovering, ArmyFlag::kFlying});
  const int terrain = HasMapView() && !airborne ? TheMapView().GetTileTerrainKind(owner.tile) : 0;
  if (terrain == terrain_kind::kMarsh) return kMarshMoveSound;
  if (terrain == terrain_kind::kShallows) return kSplashMoveSound;
  return kMovementSounds[std::clamp(MovementSoundIndex(owner), 0,
                                    static_cast<int>(kMovementSounds.size()) - 1)];
}

// Replaces whatever the slot was playing. The new channel is protected, so TakeChannel never
// steals it for another sound. The caller must have checked that the slot has an owner. After
// false the slot is empty and must not be used further.
bool StartLoop(MovementSoundSlot& slot, SoundId sound) {
  SoundSystem& system = TheSoundSystem();
  system.ReleaseSoundChannel(slot.channel);
  slot.channel =
      system.BindSoundChannel(sound, {.group = SoundGroup::kMovement, .isProtected = true});
  if (slot.channel == kNoChannel) {
    if (slot.owner != nullptr) Forget(*slot.owner);
    slot = {};
    return false;
  }
  slot.inWater = sound == kMarshMoveSound || sound == kSplashMoveSound;
  system.PlaySoundChannel(slot.channel, kLoopForEver);
  ObjectSounds& owner = slot.owner->sounds;
  owner.movementChannel = slot.channel;
  owner.movementActive = owner.movementRequested = true;
  return true;
}

// Brings the channel in line with what claims and updates wrote into the slot. A slot without an
// owner is released before anything below follows the pointer.
void ServiceSlot(MovementSoundSlot& slot) {
  if (slot.inUse && slot.owner == nullptr) return ReleaseSlot(slot);
  if (!slot.inUse) {
    if (slot.channel != kNoChannel) ReleaseSlot(slot);
    return;
  }
  if (slot.needsStart) {
    // Cleared before the attempt, so that a start that fails is not tried again on every pass.
    slot.needsStart = false;
    if (slot.owner->logic == nullptr) return;
    if (StartLoop(slot, FootingSound(*slot.owner)))
      PlaceChannel(slot.channel, slot.distance, slot.pan);
    return;
  }
  if (slot.channel == kNoChannel) return;
  const SoundId wanted = FootingSound(*slot.owner);
  const bool inWater = wanted == kMarshMoveSound || wanted == kSplashMoveSound;
  // The loop restarts only when the unit steps between dry and wet ground. If that fails,
  // StartLoop has emptied the slot and there is no channel left to place.
  if (inWater != slot.inWater && !StartLoop(slot, wanted)) return;
  PlaceChannel(slot.channel, slot.distance, slot.pan);
}

}  // namespace

void StartMovementSound(MapObjectBase& unit) {
  if (IsInHearingRange(unit)) return Claim(unit);
  ReleaseMovementSlotOf(unit);
  unit.sounds.movementActive = false;
}

void UpdateMovementSound(MapObjectBase& unit) {
  MovementSoundSlot* slot = SlotOf(unit);
  if (!IsInHearingRange(unit)) {
    if (slot != nullptr) ReleaseSlot(*slot);
    return Forget(unit);
  }
  // A slot can vanish without its unit hearing of it, as in OnGridSoundChannelTaken, and the unit
  // finds out here. A slot still waiting for its start also ends up here; StartLoop raises both
  // flags again later.
  if (unit.sounds.movementChannel == kNoChannel || slot == nullptr) {
    unit.sounds.movementActive = unit.sounds.movementRequested = false;
    return;
  }
  slot->needsStart = false;
  // Only noted here. ServiceSlot passes distance and pan on to the channel.
  slot->distance = GetSoundVolumeIndex(unit.tile);
  slot->pan = GetSoundPanIndex(unit.tile.x);
}

bool StopMovementSound(MapObjectBase& unit) {
  const bool released = ReleaseMovementSlotOf(unit);
  // Runs even when no slot was found, so that a stale channel number is cleared too.
  Forget(unit);
  return released;
}

bool ReleaseMovementSlotOf(const MapObjectBase& unit) {
  MovementSoundSlot* slot = SlotOf(unit);
  if (slot == nullptr) return false;
  ReleaseSlot(*slot);
  return true;
}

void ServiceMovementSlots() {
  for (MovementSoundSlot& slot : TheWorldSounds().movement) ServiceSlot(slot);
}

// The channel's sound is already being taken away; only the slot is let go.
void OnGridSoundChannelTaken(ChannelId channel) {
  WorldSoundState& state = TheWorldSounds();
  for (MovementSoundSlot& slot : state.movement) {
    if (slot.inUse && slot.channel == channel) {
      slot = {};
      return;
    }
  }
  for (FireSoundSlot& slot : state.fires) {
    if (slot.inUse && slot.channel == channel) {
      slot = {};
      return;
    }
  }
}

}  // namespace kv
