// The sounds of buildings and scenery: a building's answer to its selection, its ambience, its
// fires and its collapse, the ambience of features, and the blows of units.

#include <algorithm>

#include "audio/movement_sounds.h"
#include "audio/object_sounds.h"
#include "audio/sample_bank.h"
#include "audio/sound_dice.h"
#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "audio/talking_head.h"
#include "audio/world_sound_state.h"
#include "audio/world_sounds.h"
#include "battle/battle_screen.h"
#include "battle/battle_world.h"
#include "core/settings/options.h"
#include "data/types/building_type.h"
#include "data/types/scenery_type.h"
#include "data/types/type_tables.h"
#include "platform/platform.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/objects/scenery_map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// The counter has to pass this value: at 90 a building stays silent, at 91 it answers.
constexpr int kVoiceGap = 90;
constexpr int kBuildingSoundFromPercent = 90;  // Below this a site sounds of hammering.
// A fire slot goes to a building that is nearer than its owner, or no more than four steps
// farther away: this is how it has always been.
constexpr int kFireTakeoverSteps = 5;
constexpr FourCc kEggCode = "BMEG"_cc;

bool IsSounding() { return TheSoundSystem().IsSoundEnabled() && IsBattleMode(); }

// The channel is not remembered, so the sound is placed once, before it starts, and does not
// follow anything that moves. Without a free channel it is simply dropped.
void PlayOnceAt(SoundId sound, SoundGroup group, Cell cell) {
  SoundSystem& system = TheSoundSystem();
  const ChannelId channel = system.BindSoundChannel(sound, {.group = group});
  if (channel == kNoChannel) return;
  PlaceChannelAt(channel, cell);
  system.PlaySoundChannel(channel, kPlayOnce, true);
}

void ReleaseAmbience(ObjectSounds& sounds) {
  SoundSystem& system = TheSoundSystem();
  // Channel numbers are used again, so the number alone does not prove that the loop is still this
  // object's. When the binding differs, another sound has the channel, and the object only forgets
  // it.
  if (system.GetChannelBinding(sounds.ambientChannel) == sounds.ambientBinding) {
    system.ReleaseSoundChannel(sounds.ambientChannel);
  }
  sounds.ambientChannel = kNoChannel;
  sounds.ambientBinding = 0;
}

// A loop that keeps its sample young by asking for it in every frame. When the bank has dropped
// the sample, the channel went with it, and the loop is bound anew.
void KeepAmbience(MapObjectBase& object, const BankRequest& request) {
  ObjectSounds& sounds = object.sounds;
  // Out of range the loop gives its channel back, as it is bound as protected and would otherwise
  // stay taken.
  if (!IsInHearingRange(object)) return ReleaseAmbience(sounds);
  SoundSystem& system = TheSoundSystem();
  const std::optional<SoundId> sample = GetBankSample(request);
  // If channel 5 was bound under number 17, it is held for as long as its binding reads 17. Any
  // other number means that the loop was lost and needs a new channel.
  const bool held = sounds.ambientChannel != kNoChannel &&
                    system.GetChannelBinding(sounds.ambientChannel) == sounds.ambientBinding;
  if (!held) {
    sounds.ambientChannel = kNoChannel;
    // Nothing is stored on this path, so the next update tries again.
    if (!sample) return;
    const ChannelId channel =
        system.BindSoundChannel(*sample, {.group = SoundGroup::kAmbient, .isProtected = true});
    if (channel == kNoChannel) return;
    sounds.ambientChannel = channel;
    sounds.ambientBinding = system.GetChannelBinding(channel);
    system.PlaySoundChannel(channel, kLoopForEver);
  }
  // Done on each update, for a new loop and a held one alike, so the loudness follows the view as
  // it moves.
  PlaceChannelAt(sounds.ambientChannel, object.tile);
}

void UpdateBuildingAmbientSound(BuildingMapObject& building) {
  KeepAmbience(building, {.category = BankCategory::kBuildingAmbient, .index = building.typeIndex});
}

FireSoundSlot* FireSlotOf(const MapObjectBase& object) {
  for (FireSoundSlot& slot : TheWorldSounds().fires) {
    if (slot.inUse && slot.owner == &object) return &slot;
  }
  return nullptr;
}

// The owner is told before the slot is wiped, since wiping also erases the pointer to it.
void ReleaseFireSlot(FireSoundSlot& slot) {
  TheSoundSystem().ReleaseSoundChannel(slot.channel);
  if (slot.owner != nullptr) slot.owner->sounds.fireChannel = kNoChannel;
  slot = {};
}

// Gives the building a free slot, or else one taken from another owner. It reports no result, so
// the caller looks for the slot again, and it leaves distance and pan for the caller to fill in.
void ClaimFireSlot(BuildingMapObject& building, int distance) {
  std::array<FireSoundSlot, kFireSlots>& slots = TheWorldSounds().fires;
  const auto free = std::ranges::find(slots, false, &FireSoundSlot::inUse);
  if (free != slots.end()) {
    SoundSystem& system = TheSoundSystem();
    const ChannelId channel =
        system.BindSoundChannel(kFireSound, {.group = SoundGroup::kAmbient, .isProtected = true});
    // The slot is marked as used only after a channel is bound, so a failure here leaves it free.
    if (channel == kNoChannel) return;
    system.PlaySoundChannel(channel, kLoopForEver);
    *free = {.inUse = true, .channel = channel, .owner = &building};
    building.sounds.fireChannel = channel;
    return;
  }
  // Picks the first slot that qualifies, not the farthest. With an owner at 20, a building at 24
  // takes over because 20 > 19, while one at 25 does not because 20 > 20 fails.
  const auto nearer = std::ranges::find_if(slots, [&](const FireSoundSlot& slot) {
    return slot.distance > distance - kFireTakeoverSteps;
  });
  if (nearer == slots.end()) return;
  // Only the ownership changes hands; the channel keeps looping without a restart. The old owner
  // must lose its channel number here, or two buildings would refer to the same channel.
  if (nearer->owner != nullptr) nearer->owner->sounds.fireChannel = kNoChannel;
  nearer->owner = &building;
  building.sounds.fireChannel = nearer->channel;
}

// Runs on each update while kFireStart stays set, since nothing here clears it. A building that
// found no slot, or lost its own, therefore tries again next time.
void UpdateBuildingFireSound(BuildingMapObject& building) {
  FireSoundSlot* slot = FireSlotOf(building);
  if (!IsInHearingRange(building)) {
    if (slot != nullptr) ReleaseFireSlot(*slot);
    building.sounds.fireChannel = kNoChannel;
    return;
  }
  const int distance = GetSoundVolumeIndex(building.tile);
  if (slot == nullptr) {
    ClaimFireSlot(building, distance);
    slot = FireSlotOf(building);
  }
  if (slot == nullptr) return;
  slot->distance = distance;
  slot->pan = GetSoundPanIndex(building.tile.x);
  PlaceChannel(slot->channel, slot->distance, slot->pan);
}

void StopBuildingFireSound(BuildingMapObject& building) {
  if (FireSlotOf(building) != nullptr) ReleaseFireSlot(*FireSlotOf(building));
  building.sounds.fireChannel = kNoChannel;
  // The start request goes too, or the next update would claim a slot again for a fire that is
  // out.
  building.sounds.requests.Clear({SoundRequest::kFireStart, SoundRequest::kFireStop});
}

// The names of the characters that a building may show come from its scenario.
std::string_view CharacterName(const BuildingLogicObject& building) {
  return building.record.ownValues ? building.record.name.View() : std::string_view();
}

void PlayBuildingSelectSound(BuildingMapObject& picture) {
  // Cleared before the tests, so an answer that the voice gap refuses is dropped rather than given
  // late.
  picture.sounds.requests.Clear(SoundRequest::kSelect);
  // The counter is shared through the world state, so one building's answer also holds back the
  // next building's. It is reset before a sample is found, and a failed answer uses up the gap as
  // well.
  int& counter = TheWorldSounds().voiceCounter;
  if (counter <= kVoiceGap) return;
  counter = 0;
  const auto* building = ObjectAs<BuildingLogicObject>(picture.logic);
  if (building == nullptr) return;
  if (IsBattlePlaying() && !CharacterName(*building).empty()) {
    StartPortraitVideo(CharacterName(*building));
  }

  // A site at 89 percent plays the building noise; at 90 it already answers with the sample of its
  // type.
  const bool site =
      building->construction.active && building->construction.percent < kBuildingSoundFromPercent;
  const std::optional<SoundId> sound =
      site ? std::optional(kBuildSound)
           : GetBankSample({.category = BankCategory::kBuildingSelect, .index = picture.typeIndex});
  if (!sound) return;
  SoundSystem& system = TheSoundSystem();
  const ChannelId channel = system.BindSoundChannel(*sound, {.group = SoundGroup::kVoice});
  if (channel == kNoChannel) return;
  // The volume does not depend on distance; only the pan follows the building's column.
  system.SetChannelVolume(channel, TheOptions().overallVolume);
  system.SetChannelPan(channel, TheWorldSounds().pans[GetVoicePanIndex(picture.tile.x)]);
  system.PlaySoundChannel(channel, kPlayOnce, true);
}

void PlayBuildingCollapseSound(BuildingMapObject& picture) {
  picture.sounds.requests.Clear(SoundRequest::kCollapse);
  if (!IsInHearingBox(picture.tile)) return;
  // The roll counts from 1, so a 1 or a 2 becomes index 0 or 1.
  const SoundId sound =
      picture.code == kEggCode ? kEggDestroySound : kFallingSounds[RollSoundDice(2) - 1];
  PlayOnceAt(sound, SoundGroup::kAnnouncement, picture.tile);
}

}  // namespace

void UpdateBuildingSound(BuildingMapObject& picture) {
  // Returns before the requests are read, so they stay pending while sound is off or no battle is
  // shown.
  if (!IsSounding()) return;
  ObjectSounds& sounds = picture.sounds;
  if (sounds.requests.Has(SoundRequest::kSelect)) PlayBuildingSelectSound(picture);
  if (GetBuildingTypeAt(picture.typeIndex).ambientSound) UpdateBuildingAmbientSound(picture);
  if (sounds.requests.Has(SoundRequest::kFireStart)) UpdateBuildingFireSound(picture);
  // Comes after the start, so when both requests are set the stop wins: it frees the slot just
  // claimed and clears both.
  if (sounds.requests.Has(SoundRequest::kFireStop)) StopBuildingFireSound(picture);
  if (sounds.requests.Has(SoundRequest::kCollapse)) PlayBuildingCollapseSound(picture);
}

void UpdateScenerySound(SceneryMapObject& scenery) {
  if (!IsSounding()) return;
  ObjectSounds& sounds = scenery.sounds;
  // Checked on each update, so turning the option off also ends a loop that is already running.
  if (!TheOptions().environmentalSounds || !GetSceneryTypeAt(scenery.typeIndex).ambientSound) {
    return ReleaseAmbience(sounds);
  }
  const BankRequest request{.category = BankCategory::kSceneryAmbient, .index = scenery.typeIndex};
  if (sounds.soundIntervalMs <= 0) return KeepAmbience(scenery, request);
  // The due time is left alone while out of range, so a feature that is overdue sounds as soon as
  // it can be heard.
  if (!IsInHearingRange(scenery)) return;
  const std::uint32_t now = ThePlatform().Milliseconds();
  if (!HasReached(now, sounds.nextSoundTime)) return;
  // At time 10000 with an interval of 4000 the next sound is due at 14000. This is set before the
  // sample is fetched, so a missing sample also waits for a whole interval.
  sounds.nextSoundTime = now + sounds.soundIntervalMs;
  if (const std::optional<SoundId> sample = GetBankSample(request)) {
    PlayOnceAt(*sample, SoundGroup::kAmbient, scenery.tile);
  }
}

void PlayUnitAttackSound(UnitMapObject& picture) {
  UnitLogicObject* unit = AsUnit(picture.logic);
  if (!IsSounding() || unit == nullptr || !TheOptions().combatSounds) return;
  if (!IsInHearingRange(picture)) return;
  constexpr int kLastVariedSet = 2;
  constexpr int kGiantSet = 14;
  const int set = GetUnitTypeSoundSet(*unit);
  int variant = 0;
  // Sets up to 2 choose their variant by the class of impact. In set 14 a single unit code takes
  // variant 1, and the remaining cases use variant 0.
  if (set <= kLastVariedSet) {
    variant = GetImpactSoundClass(*unit);
  } else if (set == kGiantSet && GetUnitCode(*unit) == "AFGX"_cc) {
    variant = 1;
  }
  const std::optional<SoundId> sample =
      GetBankSample({.category = BankCategory::kAttack, .index = set, .variant = variant});
  if (sample) PlayOnceAt(*sample, SoundGroup::kCombat, picture.tile);
}

// Has to run before a map object is destroyed. The fire and movement slots point to their owners
// by address, and ReleaseFireSlot and ClaimFireSlot write through that pointer.
void DetachObjectSounds(MapObjectBase& object) {
  ReleaseMovementSlotOf(object);
  if (FireSoundSlot* slot = FireSlotOf(object)) ReleaseFireSlot(*slot);
  ReleaseAmbience(object.sounds);
  SoundSystem& system = TheSoundSystem();
  system.ReleaseSoundChannel(std::exchange(object.sounds.effectLoopChannel, kNoChannel));
  // Slots that a stolen channel left without their owner's knowledge.
  for (MovementSoundSlot& slot : TheWorldSounds().movement) {
    if (slot.owner == &object) slot = {};
  }
}

}  // namespace kv
