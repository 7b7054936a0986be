// A battle may want any of thousands of samples. The bank loads each when it is first asked for,
// and drops the one that has been unused longest.
#pragma once

#include <optional>
#include <string_view>

#include "audio/sound_types.h"

namespace kv {

enum class BankCategory {
  kBuildingSelect,
  kBuildingAmbient,
  kSelectVoice,
  kOrderVoice,
  kSceneryAmbient,
  kReadyVoice,
  kNumberedEffect,
  kAttack,
  kDeath,
  kDeathblow,
  kAnnouncement,
  kIdleAmbient,
  kBuildVoice,
  kHeroSpellVoice,
  kConversionVoice,
  kHeroManaVoice,
  kMissile,
};

struct BankRequest {
  BankCategory category{};
  int index = 0;  // Of a type, a set or a sample. Heroes follow the army types, by player.
  int variant = 0;
  bool throttled = false;     // Refused when it was heard a moment ago.
  std::string_view unitName;  // Of a character with a voice of its own.
};

void InitSampleBank(int capacity);
void ShutdownSampleBank();
std::optional<SoundId> GetBankSample(const BankRequest& request);

// Every 900 ms.
void TickBankSlots();

// Unloads the sample of a bank slot, if it is loaded.
void UnloadBankSample(int slot);

}  // namespace kv
