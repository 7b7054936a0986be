/*
 * Keeps groups of often used sounds loaded, and the interface sounds among them bound to channels,
 * all driven by one table of rows. Loading marks a set, loads the files of its rows and then binds
 * whatever handles are still missing; unloading clears the mark and undoes each row. The marks and
 * channels live in the sound system's SoundSets, and the channel getters look there anew at every
 * call, so callers see kNoChannel as soon as a handle is released.
 */
#include "audio/sound_sets.h"

#include <string_view>
#include <utility>

#include "audio/sample_bank.h"
#include "audio/sound_system.h"
#include "battleview/game_view_overlays.h"
#include "core/settings/options.h"

namespace kv {
namespace {

using enum SoundSet;

// Where each interface handle is kept.
enum class Handle {
  kBoom,
  kNewClick,
  kError,
  kHighlight,
  kHighlightL,
  kHighlightR,
  kFade,
  kStatPop,
  kPanelClick,
  kFthSoft,
  kPageTurn,
  kPageTurn2,
  kSlideOpt,
};
// The handles are indices into SoundSets::channels: kSlideOpt is 12, and 12 + 1 has to match the
// header's 13. It must stay the last handle for this to cover them all.
static_assert(ToIndex(Handle::kSlideOpt) + 1 == kInterfaceChannelCount);

constexpr int kSampleBankCapacity = 40;

struct FixedSound {
  SoundSet set;
  SoundId sound;
  std::string_view file;  // Empty where the sound is another set's.
  // Left empty for sounds that get no channel of their own here, such as footsteps;
  // BindMissingHandles and ApplySetVolumes pass over those rows.
  std::optional<Handle> handle;
};

// The interface sounds get their channels in this order, which tells when there are only eight.
constexpr auto kFixedSounds = std::to_array<FixedSound>({
    {kBasic, SoundId{21}, "Error.wav", Handle::kError},
    {kBasic, SoundId{0}, "Boom.wav", Handle::kBoom},
    {kBasic, SoundId{3}, "NewClick.wav", Handle::kNewClick},

    {kInterface, SoundId{4}, "Highlight.wav", Handle::kHighlight},
    {kInterface, SoundId{5}, "HighlightL.wav", Handle::kHighlightL},
    {kInterface, SoundId{6}, "HighlightR.wav", Handle::kHighlightR},
    {kInterface, SoundId{9}, "Fade.wav", Handle::kFade},
    {kInterface, SoundId{10}, "StatPop.wav", Handle::kStatPop},
    {kInterface, SoundId{3}, "", Handle::kPanelClick},
    {kInterface, SoundId{19}, "FthSoft.wav", Handle::kFthSoft},
    {kInterface, SoundId{1}, "PageTurn.wav", Handle::kPageTurn},
    {kInterface, SoundId{2}, "PageTurn2.wav", Handle::kPageTurn2},

    {kSlider, SoundId{20}, "SlideOpt.wav", Handle::kSlideOpt},

    {kUnits, SoundId{52}, "Scream.wav"},
    {kUnits, SoundId{53}, "Trot.wav"},
    {kUnits, SoundId{54}, "Trot.wav"},
    {kUnits, kMovementSounds[0], "Walk.wav"},
    {kUnits, kMovementSounds[1], "Stomp.wav"},
    {kUnits, kMovementSounds[2], "Trot.wav"},
    {kUnits, kMovementSounds[3], "Flap.wav"},
    {kUnits, kMovementSounds[4], "Soar.wav"},
    {kUnits, kMovementSounds[5], "Splash.wav"},
    {kUnits, kMovementSounds[6], "Wagon.wav"},
    {kUnits, kMovementSounds[7], "Pad.wav"},
    {kUnits, kMovementSounds[8], "Fire.wav"},
    {kUnits, kMovementSounds[9], "Sparkles.wav"},
    {kUnits, kMovementSounds[10], "Clank.wav"},
    {kUnits, kMovementSounds[11], "Skeleton.wav"},
    {kUnits, kSplashMoveSound, "SplashMove.wav"},
    {kUnits, kMarshMoveSound, "MarshMove.wav"},
    {kUnits, kFallingSounds[0], "Falling0.wav"},
    {kUnits, kFallingSounds[1], "Falling1.wav"},
    {kUnits, kEggDestroySound, "EggDestroy.wav"},
    {kUnits, kFastHeartbeatSound, "HeartBeatFast.wav"},
    {kUnits, kSlowHeartbeatSound, "HeartBeatSlow.wav"},

    {kBuildings, kFireSound, "Fire.wav"},
    {kBuildings, kBuildSound, "Build.wav"},
});

SoundSets& Sets() { return TheSoundSystem().Sets(); }

ChannelId& ChannelOf(Handle handle) { return Sets().channels[ToIndex(handle)]; }

// Looks at every loaded set, since the panels' click comes and goes with the basic one.
void BindMissingHandles() {
  for (const FixedSound& row : kFixedSounds) {
    if (!row.handle || !Sets().loaded.Has(row.set)) continue;
    ChannelId& channel = ChannelOf(*row.handle);
    // A handle that is already bound keeps its channel, so every load can run through the whole
    // table. One that failed earlier is tried again: if the interface set is loaded before the
    // basic one, kPanelClick has no sound to bind to until Load(kBasic) comes by here.
    if (channel != kNoChannel) continue;
    // Protected channels are not given up to other sounds, so the table's order decides who goes
    // without. With eight channels and the basic set loaded first, its three handles and the five
    // from kHighlight to kStatPop can take them all.
    channel = TheSoundSystem().BindSoundChannel(
        row.sound, {.group = SoundGroup::kInterface, .isProtected = true});
    TheSoundSystem().SetChannelVolume(channel, TheOptions().overallVolume);
  }
}

void ReleaseHandle(Handle handle) {
  // The handle is cleared as its channel is released, so a second call only passes kNoChannel,
  // which is ignored.
  TheSoundSystem().ReleaseSoundChannel(std::exchange(ChannelOf(handle), kNoChannel));
}

void Load(SoundSet set) {
  if (Sets().loaded.Has(set)) return;
  // Marked before the binding below, because BindMissingHandles skips sets that are not marked as
  // loaded. The files have to come before it too, as a channel is bound to a loaded sound.
  Sets().loaded.Set(set);
  for (const FixedSound& row : kFixedSounds) {
    if (row.set == set && !row.file.empty()) {
      TheSoundSystem().LoadSound(row.file, row.sound, SoundSource::kEffects);
    }
  }
  BindMissingHandles();
}

void Unload(SoundSet set) {
  if (!Sets().loaded.Has(set)) return;
  Sets().loaded.Clear(set);
  for (const FixedSound& row : kFixedSounds) {
    if (row.set != set) continue;
    // The channel goes before its sound, so that no handle is left bound to a sound that has been
    // unloaded.
    if (row.handle) ReleaseHandle(*row.handle);
    // The row of kPanelClick names no file, so unloading the interface set leaves SoundId 3 to the
    // basic set that loaded it.
    if (!row.file.empty()) TheSoundSystem().UnloadSound(row.sound);
  }
}

// The panels' click shares the basic set's sound, and counts with the interface set.
void ApplySetVolumes(SoundSet set) {
  for (const FixedSound& row : kFixedSounds) {
    if (row.set != set || !row.handle) continue;
    TheSoundSystem().SetChannelVolume(ChannelOf(*row.handle), TheOptions().overallVolume);
  }
}

}  // namespace

ChannelId BoomChannel() { return ChannelOf(Handle::kBoom); }
ChannelId NewClickChannel() { return ChannelOf(Handle::kNewClick); }
ChannelId ErrorChannel() { return ChannelOf(Handle::kError); }
ChannelId HighlightChannel() { return ChannelOf(Handle::kHighlight); }
ChannelId HighlightLChannel() { return ChannelOf(Handle::kHighlightL); }
ChannelId HighlightRChannel() { return ChannelOf(Handle::kHighlightR); }
ChannelId FadeChannel() { return ChannelOf(Handle::kFade); }
ChannelId StatPopChannel() { return ChannelOf(Handle::kStatPop); }
ChannelId PanelClickChannel() { return ChannelOf(Handle::kPanelClick); }
ChannelId FthSoftChannel() { return ChannelOf(Handle::kFthSoft); }
ChannelId PageTurnChannel() { return ChannelOf(Handle::kPageTurn); }
ChannelId PageTurn2Channel() { return ChannelOf(Handle::kPageTurn2); }
ChannelId SlideOptChannel() { return ChannelOf(Handle::kSlideOpt); }

void PlayInterfaceSound(ChannelId handle) { TheSoundSystem().PlaySoundChannel(handle); }

void ResetInterfaceSoundHandles() {
  // Later calls must leave the channels alone: filling them again would forget bound channels
  // without releasing them.
  if (!std::exchange(Sets().handlesWereReset, true)) Sets().channels.fill(kNoChannel);
}

void LoadBasicInterfaceSounds() { Load(kBasic); }

void UnloadBasicInterfaceSounds() {
  // This handle's row belongs to the interface set, so Unload(kBasic) would pass it over while
  // taking away the sound it plays. If the interface set stays loaded, the next Load(kBasic) binds
  // it again.
  ReleaseHandle(Handle::kPanelClick);
  Unload(kBasic);
}

void LoadInterfaceSoundSet() { Load(kInterface); }

void UnloadInterfaceSoundSet() { Unload(kInterface); }

void LoadSliderSound() { Load(kSlider); }

void UnloadSliderSound() { Unload(kSlider); }

void ApplyInterfaceVolumes() {
  ApplyBasicInterfaceVolumes();
  ApplyInterfaceSetVolumes();
  ApplySliderVolume();
  if (HasGameViewOverlays()) TheGameViewOverlays().UpdateRainVolume();
}

void ApplyBasicInterfaceVolumes() { ApplySetVolumes(kBasic); }

void ApplyInterfaceSetVolumes() {
  if (Sets().loaded.Has(kInterface)) ApplySetVolumes(kInterface);
}

void ApplySliderVolume() { ApplySetVolumes(kSlider); }

void LoadUnitSoundSet(bool editor) {
  // kBuildings stands for the whole load, since the editor goes without kUnits. After a call with
  // editor true, one with false adds nothing until UnloadUnitSoundSet has run. The check also
  // keeps InitSampleBank and ShutdownSampleBank paired.
  if (Sets().loaded.Has(kBuildings)) return;
  if (!editor) Load(kUnits);
  Load(kBuildings);
  InitSampleBank(kSampleBankCapacity);
}

void UnloadUnitSoundSet() {
  if (!Sets().loaded.Has(kBuildings)) return;
  Unload(kUnits);
  Unload(kBuildings);
  ShutdownSampleBank();
}

}  // namespace kv
