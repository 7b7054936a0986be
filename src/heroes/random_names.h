// Names for heroes, veterans and the people of quests, put together from loose files of syllables.
#pragma once

#include <cstdint>
#include <string>

namespace kv {

enum class NamingSet : std::int32_t {
  kStandard,
  kGenericEvil,
  kKnightlyMale,
  kKnightlyFemale,
  kHumanMale,
  kHumanFemale,
  kElvenMale,
  kElvenFemale,
  kDwarvenMale,
  kDwarvenFemale,
  kWizardMale,
  kWizardFemale,
  kBarbarianMale,
  kBarbarianFemale,
  kDraconic,
  kFey,
};
inline constexpr int kNamingSetCount = 16;

// Never empty, whatever the set and the state of its file.
std::string GenerateRandomName(NamingSet set);

}  // namespace kv
