// Sounds that are needed so often that they stay loaded. Loading a set twice changes nothing.
#pragma once

#include <array>

#include "audio/sound_types.h"
#include "core/enums.h"

namespace kv {

// The channels that the interface sounds stay bound to, protected, while their set is loaded.
inline constexpr std::size_t kInterfaceChannelCount = 13;

enum class SoundSet { kBasic = 1, kInterface = 2, kSlider = 4, kUnits = 8, kBuildings = 16 };

// What is loaded, and on which channels. It lives in the sound system, and so ends with it.
struct SoundSets {
  SoundSets() { channels.fill(kNoChannel); }

  Flags<SoundSet> loaded;
  std::array<ChannelId, kInterfaceChannelCount> channels;
  bool handlesWereReset = false;
};

// Each is kNoChannel while its set is not loaded. The basic set:
ChannelId BoomChannel();
ChannelId NewClickChannel();
ChannelId ErrorChannel();
// The interface set, for the menus and the hero screens:
ChannelId HighlightChannel();
ChannelId HighlightLChannel();
ChannelId HighlightRChannel();
ChannelId FadeChannel();
ChannelId StatPopChannel();
ChannelId PanelClickChannel();  // The basic set's click, bound once more.
ChannelId FthSoftChannel();
ChannelId PageTurnChannel();
ChannelId PageTurn2Channel();
// The options slider's:
ChannelId SlideOptChannel();

// Silent while the handle is not bound.
void PlayInterfaceSound(ChannelId handle);
inline void PlayClickSound() { PlayInterfaceSound(NewClickChannel()); }

// Only the first call counts.
void ResetInterfaceSoundHandles();
void LoadBasicInterfaceSounds();
void UnloadBasicInterfaceSounds();
void LoadInterfaceSoundSet();
void UnloadInterfaceSoundSet();
void LoadSliderSound();
void UnloadSliderSound();

// After the volume option has changed. It also reaches the rain.
void ApplyInterfaceVolumes();
// The same for one set each.
void ApplyBasicInterfaceVolumes();
void ApplyInterfaceSetVolumes();  // Only while the set is loaded.
void ApplySliderVolume();

// The footsteps, fires and heartbeats of a battle, and its sample bank.
void LoadUnitSoundSet(bool editor);
void UnloadUnitSoundSet();

inline constexpr SoundId kFireSound{7};
inline constexpr SoundId kBuildSound{8};
inline constexpr SoundId kSplashMoveSound{38};
inline constexpr SoundId kMarshMoveSound{39};
inline constexpr SoundId kSlowHeartbeatSound{58};
inline constexpr SoundId kFastHeartbeatSound{59};
inline constexpr std::array kFallingSounds{SoundId{55}, SoundId{56}};
inline constexpr SoundId kEggDestroySound{57};

// By an army type's kind of foot.
inline constexpr std::array kMovementSounds{SoundId{49}, SoundId{44}, SoundId{47}, SoundId{30},
                                            SoundId{40}, SoundId{43}, SoundId{48}, SoundId{35},
                                            SoundId{28}, SoundId{41}, SoundId{26}, SoundId{37}};

}  // namespace kv
