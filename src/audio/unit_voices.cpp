// What units say: the rules ask for a voice by setting a flag, and the unit's UpdateSound speaks
// it in the next frame, if the throttles allow.

#include <array>

#include "audio/movement_sounds.h"
#include "audio/object_sounds.h"
#include "audio/sample_bank.h"
#include "audio/sound_dice.h"
#include "audio/sound_system.h"
#include "audio/world_sound_state.h"
#include "battle/battle_screen.h"
#include "battle/battle_world.h"
#include "core/settings/options.h"
#include "data/types/army_type.h"
#include "data/types/type_tables.h"
#include "sprites/objects/unit_map_object.h"
#include "world/events/sounds.h"
#include "world/units/unit.h"

namespace kv {
namespace {

using enum UnitSoundEventKind;

constexpr int kVoiceGap = 90;      // Counted twice a frame, so 45 frames.
constexpr int kDeathblowGap = 30;  // Likewise.
constexpr int kReadyGap = 15;

// The order is part of the contract, since UnitSpeech casts the option's number straight to it: 0
// is off, 1 some, 2 all.
enum class Speech { kOff, kSome, kAll };

// The cast checks nothing. A number outside the three is neither kOff nor kAll, and so acts like
// kSome.
Speech UnitSpeech() { return static_cast<Speech>(TheOptions().unitSpeech); }

// Compares positions, so it holds for kPlaying and for each mode declared after it; reordering
// BattleInputMode changes who may speak.
bool IsVoiceInputMode() {
  return ToIndex(GetBattleInputMode()) >= ToIndex(BattleInputMode::kPlaying);
}

// Selections and orders are answered always, or about two times in five.
bool WantsAnswer() { return UnitSpeech() == Speech::kAll || RollSoundDice(5) <= 2; }

// Passes only when the counter is above the gap, and then starts it again from 0. With a gap of 90
// a count of 90 is refused and 91 passes. A refusal leaves the counter as it is, so asking often
// does not lengthen the wait.
bool Throttle(int& counter, int gap) {
  if (counter <= gap) return false;
  counter = 0;
  return true;
}

// A scenario's named characters speak with voices of their own.
bool HasNamedVoice(const UnitLogicObject& unit) {
  return unit.record.ownValues && !unit.record.isHero && !unit.record.name.View().empty();
}

// Heroes come after the army types, one for each player.
int VoiceIndex(const UnitLogicObject& unit) {
  // With 80 army types the hero of player 3 gets 83. An index at or above ArmyTypeCount()
  // therefore means a hero, which ChooseVariant and PlayReadyVoice test for.
  return unit.IsHero() ? ArmyTypeCount() + unit.GetObjectOwner() : unit.tableIndex;
}

// The rolls above which a voice says its later variants, with three and with four of them.
struct VariantOdds {
  int third;
  // With three variants, the roll above which the second is said once the third is ruled out.
  int thirdOfTwo;
  std::array<int, 3> ofFour;  // Fourth, third and second.
};

constexpr int kTwoVariantThreshold = 55;
constexpr VariantOdds kSelectOdds{.third = 70, .thirdOfTwo = 40, .ofFour = {72, 60, 40}};
constexpr VariantOdds kOrderOdds{.third = 90, .thirdOfTwo = 50, .ofFour = {92, 80, 45}};

// After variant 1 the answer is 2 and after 2 it is 1, whatever the roll. The roll decides only
// when the last one was neither, as at a first voice or after a third or fourth variant.
int TwoVariants(int roll, int threshold, int last) {
  return (roll > threshold && last != 2) || last == 1 ? 2 : 1;
}

// No variant follows itself where another is to be had.
int ChooseVariant(const UnitLogicObject& unit, const VariantOdds& odds, int last) {
  // Heroes and named characters count as having four variants, whatever their army type's table
  // says.
  int count = GetArmyTypeAt(unit.tableIndex).voiceVariants;
  if (HasNamedVoice(unit) || VoiceIndex(unit) >= ArmyTypeCount()) count = 4;
  const int roll = RollSoundDice(100);
  if (count <= 1) return 1;
  if (count == 2) return TwoVariants(roll, kTwoVariantThreshold, last);
  if (count == 3) {
    return roll > odds.third && last != 3 ? 3 : TwoVariants(roll, odds.thirdOfTwo, last);
  }
  // Thresholds are tried from the highest down, and a variant just said falls through to the next.
  // With kOrderOdds a roll of 95 gives 4, but 3 if 4 was the last; a roll of 85 after a 3 gives 2,
  // as 85 is above 45.
  if (roll > odds.ofFour[0] && last != 4) return 4;
  if (roll > odds.ofFour[1] && last != 3) return 3;
  return TwoVariants(roll, odds.ofFour[2], last);
}

// The callers fill this by position, so the order of the fields matters.
struct Voice {
  BankCategory category;
  int variant = 0;
  SoundGroup group = SoundGroup::kVoice;
  bool byDistance = false;  // Otherwise at full volume, and on the voices' narrower pan.
};

// Looks up the sample, binds a channel and sets volume and pan before playing, so that the sound
// starts in its place. A missing sample or channel ends it silently; callers with a throttle have
// reset their counter by then, so the silence still costs the full gap.
void Speak(const UnitMapObject& picture, const UnitLogicObject& unit, const Voice& voice,
           int index) {
  const std::string_view name = HasNamedVoice(unit) ? unit.record.name.View() : std::string_view();
  const std::optional<SoundId> sound = GetBankSample(
      {.category = voice.category, .index = index, .variant = voice.variant, .unitName = name});
  if (!sound) return;
  SoundSystem& system = TheSoundSystem();
  const ChannelId channel = system.BindSoundChannel(*sound, {.group = voice.group});
  if (channel == kNoChannel) return;
  const WorldSoundState& state = TheWorldSounds();
  if (voice.byDistance) {
    PlaceChannelAt(channel, picture.tile);
  } else {
    system.SetChannelVolume(channel, TheOptions().overallVolume);
    system.SetChannelPan(channel, state.pans[GetVoicePanIndex(picture.tile.x)]);
  }
  system.PlaySoundChannel(channel, kPlayOnce, true);
}

void PlaySelectVoice(const UnitMapObject& picture, UnitLogicObject& unit, ObjectSounds& sounds) {
  // Selections, orders and deathblows share voiceCounter, so any one of them holds back the
  // others. The variant is chosen after the throttle, so a refused voice does not count as the
  // last one said.
  if (!Throttle(TheWorldSounds().voiceCounter, kVoiceGap)) return;
  sounds.lastSelectVariant = ChooseVariant(unit, kSelectOdds, sounds.lastSelectVariant);
  Speak(picture, unit, {BankCategory::kSelectVoice, sounds.lastSelectVariant}, VoiceIndex(unit));
}

void PlayOrderVoice(const UnitMapObject& picture, UnitLogicObject& unit, ObjectSounds& sounds) {
  if (!Throttle(TheWorldSounds().voiceCounter, kVoiceGap)) return;
  sounds.lastOrderVariant = ChooseVariant(unit, kOrderOdds, sounds.lastOrderVariant);
  Speak(picture, unit, {BankCategory::kOrderVoice, sounds.lastOrderVariant}, VoiceIndex(unit));
}

void PlayReadyVoice(const UnitMapObject& picture, UnitLogicObject& unit) {
  // Heroes have no ready voice. They are turned away before the throttle, so that they do not use
  // up a turn of readyCounter.
  if (VoiceIndex(unit) >= ArmyTypeCount()) return;
  if (!Throttle(TheWorldSounds().readyCounter, kReadyGap)) return;
  Speak(picture, unit, {BankCategory::kReadyVoice}, VoiceIndex(unit));
}

void PlayConversionVoice(const UnitMapObject& picture, UnitLogicObject& unit) {
  Speak(picture, unit, {BankCategory::kConversionVoice, 0, SoundGroup::kReport}, VoiceIndex(unit));
}

// Variant 1 is the refusal, 0 the work begun or done. No throttle applies, as with the conversion
// voice.
void PlayBuildVoice(const UnitMapObject& picture, UnitLogicObject& unit, bool cannotBuild) {
  Speak(picture, unit, {BankCategory::kBuildVoice, cannotBuild ? 1 : 0, SoundGroup::kReport},
        VoiceIndex(unit));
}

void PlayIdleAmbientSound(const UnitMapObject& picture, UnitLogicObject& unit) {
  Speak(picture, unit, {BankCategory::kIdleAmbient, 0, SoundGroup::kMovement, true},
        VoiceIndex(unit));
}

void PlayDeathblowVoice(const UnitMapObject& picture, UnitLogicObject& unit) {
  // A shorter gap on the shared counter: at a count of 50 a deathblow speaks where a selection
  // would be refused, and the selection must then wait from 0 again.
  if (!Throttle(TheWorldSounds().voiceCounter, kDeathblowGap)) return;
  Speak(picture, unit, {BankCategory::kDeathblow, 0, SoundGroup::kCombat, true}, VoiceIndex(unit));
}

// The flag is cleared whether or not the voice then gets past its throttle, so a refused request
// is dropped and not tried again next frame.
bool TakeRequest(ObjectSounds& sounds, SoundRequest request) {
  const bool asked = sounds.requests.Has(request);
  sounds.requests.Clear(request);
  return asked;
}

// The order is a priority among voices on the shared counter. If a deathblow, a selection and an
// order wait in the same frame and the deathblow speaks, it sets the counter to 0 and the other
// two are lost.
void SpeakPendingVoices(UnitMapObject& picture, UnitLogicObject& unit) {
  ObjectSounds& sounds = picture.sounds;
  if (TakeRequest(sounds, SoundRequest::kConversion)) PlayConversionVoice(picture, unit);
  if (TakeRequest(sounds, SoundRequest::kBuild)) PlayBuildVoice(picture, unit, false);
  if (TakeRequest(sounds, SoundRequest::kCannotBuild)) PlayBuildVoice(picture, unit, true);
  if (TakeRequest(sounds, SoundRequest::kIdleAmbient)) PlayIdleAmbientSound(picture, unit);
  if (TakeRequest(sounds, SoundRequest::kDeathblow)) PlayDeathblowVoice(picture, unit);
  if (TakeRequest(sounds, SoundRequest::kSelect)) PlaySelectVoice(picture, unit, sounds);
  if (TakeRequest(sounds, SoundRequest::kOrder)) PlayOrderVoice(picture, unit, sounds);
  if (TakeRequest(sounds, SoundRequest::kReady)) PlayReadyVoice(picture, unit);
}

void RequestMovement(MapObjectBase& object, UnitSoundEventKind kind, bool on) {
  ObjectSounds& sounds = object.sounds;
  if (!on) {
    if (sounds.movementKind == kMovement && sounds.movementChannel != kNoChannel) {
      StopMovementSound(object);
    }
    sounds.movementActive = sounds.movementRequested = false;
    sounds.movementKind = kNone;
    sounds.movementChannel = kNoChannel;
    return;
  }
  // Only flags are set here; UpdateUnitSound starts the sound on a later update.
  if (!sounds.movementActive) {
    sounds.movementRequested = true;
    sounds.movementKind = kind;
  } else if (sounds.movementKind == kind) {
    sounds.movementRequested = true;
  } else if (sounds.movementChannel == kNoChannel) {
    sounds.movementRequested = true;
    sounds.movementActive = false;
  } else if (sounds.movementKind == kMovement && ReleaseMovementSlotOf(object)) {
    sounds.movementActive = false;
    sounds.movementRequested = true;
    sounds.movementKind = kind;
  }
}

// A voice that is not wanted is taken for a change of movement, as it always has been.
bool RequestVoice(ObjectSounds& sounds, UnitSoundEventKind kind, bool heroic) {
  // The result says whether speech is on, not whether a flag was set. A voice refused by the input
  // mode or the dice still returns true, which keeps the caller from touching the movement.
  const bool speaks = UnitSpeech() != Speech::kOff;
  switch (kind) {
    case kConversionDone:
      if (speaks) sounds.requests.Set(SoundRequest::kConversion);
      return speaks;
    case kBuildingDone:
      // A hero who finishes a building says the conversion voice instead.
      if (speaks) sounds.requests.Set(heroic ? SoundRequest::kConversion : SoundRequest::kBuild);
      return speaks;
    case kCannotBuild:
      if (speaks) sounds.requests.Set(SoundRequest::kCannotBuild);
      return speaks;
    case kIdle:
      if (speaks && IsVoiceInputMode()) sounds.requests.Set(SoundRequest::kIdleAmbient);
      return speaks;
    case kDeathblow:
      if (speaks && IsVoiceInputMode()) sounds.requests.Set(SoundRequest::kDeathblow);
      return speaks;
    case kSelected:
      if (speaks && WantsAnswer()) sounds.requests.Set(SoundRequest::kSelect);
      return speaks;
    case kOrdered:
      if (speaks && WantsAnswer()) sounds.requests.Set(SoundRequest::kOrder);
      return speaks;
    case kReady:
      if (speaks) sounds.requests.Set(SoundRequest::kReady);
      return speaks;
    default: return false;
  }
}

// Turning on only leaves a flag, while turning off acts at once: the channel is stopped before its
// release, and the field is emptied so that the released channel is not used again.
void RequestEffectLoop(ObjectSounds& sounds, bool on) {
  if (on) {
    sounds.requests.Set(SoundRequest::kEffectLoop);
    return;
  }
  TheSoundSystem().StopSoundChannel(sounds.effectLoopChannel);
  TheSoundSystem().ReleaseSoundChannel(std::exchange(sounds.effectLoopChannel, kNoChannel));
  sounds.requests.Clear(SoundRequest::kEffectLoop);
}

}  // namespace

void RequestUnitVoiceEvent(MapObjectBase& object, UnitSoundEventKind kind, bool on) {
  if (!TheSoundSystem().IsSoundEnabled() || !IsBattleMode()) return;
  ObjectSounds& sounds = object.sounds;
  // Null for an object that is no unit; it may still ask for sounds, but is not taken for a hero.
  const UnitLogicObject* unit = AsUnit(object.logic);
  switch (kind) {
    case kFireStart: sounds.requests.Set(SoundRequest::kFireStart); return;
    case kFireStop: sounds.requests.Set(SoundRequest::kFireStop); return;
    case kCollapse: sounds.requests.Set(SoundRequest::kCollapse); return;
    case kEffectLoop:
      if (UnitSpeech() != Speech::kOff) RequestEffectLoop(sounds, on);
      return;
    default: break;
  }
  if (RequestVoice(sounds, kind, unit != nullptr && unit->IsHero())) return;
  RequestMovement(object, kind, on);
}

void UpdateUnitSound(UnitMapObject& picture) {
  if (!TheSoundSystem().IsSoundEnabled() || !IsBattleMode()) return;
  UnitLogicObject* unit = AsUnit(picture.logic);
  if (unit == nullptr) return;
  ObjectSounds& sounds = picture.sounds;
  ++sounds.soundUpdates;
  SpeakPendingVoices(picture, *unit);

  // RequestMovement sets kNone when a movement is turned off. If there was still a sound to stop,
  // this update ends here.
  if (sounds.movementKind == kNone && StopMovementSound(picture)) return;
  // Only kMovement is started or kept up here; other kinds stay as a mark in movementKind.
  if (sounds.movementKind != kMovement || !sounds.movementRequested) return;
  if (sounds.movementActive) {
    UpdateMovementSound(picture);
  } else {
    StartMovementSound(picture);
  }
}

}  // namespace kv
