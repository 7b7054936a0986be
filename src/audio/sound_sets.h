// Sounds that are needed so often that they stay loaded. Loading a set twice changes nothing.
#pragma once

#include "audio/sound_types.h"

namespace kv {

enum class InterfaceSound {
  // The basic set, which is always there.
  kBoom,
  kNewClick,
  kError,
  // The interface set, for the menus.
  kHighlight,
  kHighlightL,
  kHighlightR,
  kFade,
  kStatPop,
  kPanelClick,
  kFthSoft,
  kPageTurn,
  kPageTurn2,
  // The slider's.
  kSlideOpt,
};

// Silent while its set is not loaded.
void PlayInterfaceSound(InterfaceSound sound);
inline void PlayClickSound() { PlayInterfaceSound(InterfaceSound::kNewClick); }

void ResetInterfaceSoundHandles();
void LoadBasicInterfaceSounds();
void UnloadBasicInterfaceSounds();
void LoadInterfaceSoundSet();
void UnloadInterfaceSoundSet();
void LoadSliderSound();
void UnloadSliderSound();

// After the volume option has changed. It also reaches the rain.
void ApplyInterfaceVolumes();

// The footsteps, fires and heartbeats of a battle, and its sample bank.
void LoadUnitSoundSet(bool editor);
void UnloadUnitSoundSet();

inline constexpr SoundId kFireSound{7};
inline constexpr SoundId kBuildSound{8};

}  // namespace kv
