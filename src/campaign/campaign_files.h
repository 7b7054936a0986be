// A hero's campaign on disk: the state file, which is laid over the scenario by codes and ids, and
// the operations that start, continue and end a hero's campaign.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/fixed_text.h"
#include "core/stored_record.h"

namespace kv {

// Where every campaign begins.
inline constexpr std::string_view kCampaignStartLocation = "LOC_SUNDEREDISLE";

// The file opens with this header and goes on with tagged records up to "CCEN".
struct CampaignStateFile {
  static constexpr std::size_t kStoredSize = 224;

  std::int16_t currentLocation = -1;  // Written; the reader finds the location by its code.
  FixedText<32> currentLocationCode;
  std::int32_t days = 0;
  std::array<std::int16_t, 16> diplomacy{};
  std::int32_t crowns = 0;
  std::array<std::uint8_t, 20> bonusEarned{};
  std::array<std::int16_t, 4> options{};
  std::array<std::int16_t, 2> companions{};
  // The file keeps each shop's two words together; memory keeps them by word.
  std::int32_t merchantSeedA = -1;
  std::int32_t merchantSeedB = -1;
  std::int32_t tavernSeedA = -1;
  std::int32_t tavernSeedB = -1;
  bool pendingIsAmbush = false;
  FixedText<32> pendingAction;
  FixedText<32> pendingActionLocation;
  FixedText<32> pendingAmbush;

  constexpr void Fields(auto& io) {
    io(currentLocation, currentLocationCode, Padding<2>(), At<36>(), days, diplomacy, crowns,
       bonusEarned, At<96>(), options, companions, merchantSeedA, merchantSeedB, tavernSeedA,
       tavernSeedB, At<124>(), pendingIsAmbush, pendingAction, pendingActionLocation, pendingAmbush,
       At<221>(), Padding<3>());
  }
};
static_assert(HasStoredSize<CampaignStateFile>());

// "CCVA": the value of a global variable or of a location's.
struct CampaignVariableRecord {
  static constexpr std::size_t kStoredSize = 76;

  bool global = false;
  std::int16_t location = -1;  // These two are written and not read back.
  std::int16_t variable = 0;
  FixedText<32> locationCode;
  FixedText<32> id;
  std::int32_t value = 0;

  constexpr void Fields(auto& io) {
    io(global, Padding<1>(), location, variable, locationCode, id, Padding<2>(), At<72>(), value);
  }
};
static_assert(HasStoredSize<CampaignVariableRecord>());

// "CCSE": a location that the hero has seen.
struct CampaignRevealedRecord {
  static constexpr std::size_t kStoredSize = 33;

  FixedText<32> locationCode;
  bool revealed = true;

  constexpr void Fields(auto& io) { io(locationCode, revealed); }
};
static_assert(HasStoredSize<CampaignRevealedRecord>());

// In the user's saved games, named after the hero; empty for a name that is no bare file name.
std::string GetCampaignStatePath();
std::string CampaignJournalFile();

// The whole file as it would be written now.
Bytes WriteCampaignStateFile();
// Lays the file over the loaded scenario. False when it is damaged; what it held up to there is
// kept.
[[nodiscard]] bool ReadCampaignStateFile(ByteSpan file);

// A missing file leaves the cleared progress; so does a damaged one, from the place of the damage.
bool LoadCampaignState();

bool CampaignFilesExist();
// Only when both files exist; then both go.
bool DeleteCampaignFiles();
// False when the scenario lacks the start location, or the files could not be written.
[[nodiscard]] bool StartNewCampaign();

}  // namespace kv
