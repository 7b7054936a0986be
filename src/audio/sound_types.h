// The numbers that sounds and their channels go by.
#pragma once

#include <cstdint>

#include "platform/sound/eax_room.h"

namespace kv {

enum class ChannelId : std::int32_t {};
inline constexpr ChannelId kNoChannel{-1};

// The fixed sounds lie below 200, the sample bank's above, and temporary ones below 0.
enum class SoundId : std::int32_t {};

inline constexpr int kFullVolume = 127;
inline constexpr float kCentrePan = 64.0F;  // From 0, left, to 127.

inline constexpr int kPlayOnce = 1;
inline constexpr int kLoopForEver = -1;
inline constexpr int kSameLoopCount = 0;  // As when the channel last played; at first, once.

enum class SoundSource : std::int16_t {
  kEffects,
  kGameSpeech,
  kCampaignSpeech,
  kLooseFile,
  kSideVoices,  // Of the race whose sprite the name begins with.
  kCurrentArchive,
};

// When all channels are busy, a sound takes one from a lower group.
enum class SoundGroup : std::int32_t {
  kMovement = 10,
  kInterface = 20,
  kCombat = 30,
  kStream = 60,
  kAmbient = 70,
  kVoice = 100,
  kReport = 130,
  kFile = 140,
  kAnnouncement = 141,
};

}  // namespace kv
