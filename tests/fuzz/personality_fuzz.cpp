// Feeds any bytes to the readers of the computer players' personality files and of the units'
// behaviour profiles, as a player may put them beside the game, and then asks everything of what
// was taken that the players ask. The first byte chooses the reader.

#include <cstddef>
#include <cstdint>
#include <string>

#include "ai/ai_personality.h"
#include "ai/personality_reading.h"
#include "ai/unit_ai_profile_store.h"
#include "core/files/folders.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

void AskEverything(const AiPersonality& personality) {
  unsigned sum = 0;  // The file's numbers are whatever it says: they may add up past an int.
  for (int position = -1; position <= kPersonalityUnitWants; ++position) {
    sum += static_cast<unsigned>(PersonalityUnitWeight(personality, position));
  }
  for (int position = -1; position <= kPersonalityResearchWants; ++position) {
    sum += static_cast<unsigned>(PersonalityResearchWeight(personality, position));
  }
  sum += static_cast<unsigned>(PersonalityBuildingWeight(personality, "BKK1"_cc).value_or(0));
  for (int type = -1; type <= kPersonalityArmyTypes; ++type) {
    const ArmySizeLimits limits = GetArmySizeLimits(personality, type);
    sum += static_cast<unsigned>(limits.minimum) + static_cast<unsigned>(limits.maximum);
  }
  volatile unsigned keep = sum;
  (void)keep;
}

void AskEverything(const UnitAiProfileStore& store) {
  for (int profile = -1; profile <= store.GetUnitAiProfileCount(); ++profile) {
    store.GetUnitAiProfile(profile);
    store.GetUnitAiProfileName(profile);
    store.GetUnitAiProfileDescription(profile);
    store.GetUnitAiProfileIconIndex(profile);
    store.DoesUnitAiProfileNeedTarget(profile);
  }
}

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  static ScratchHome home;
  static const std::string path = JoinPath(GetUserFolder(), "Fuzzed.ai");
  if (size == 0) return 0;
  ScratchHome::Write(path, ByteSpan(data + 1, size - 1));
  if (data[0] & 1) {
    UnitAiProfileStore store;
    store.LoadUnitAiProfileFile(path);
    AskEverything(store);
  } else {
    AiPersonality personality;
    if (ReadAiPersonalityFile(personality, path)) AskEverything(personality);
  }
  return 0;
}
