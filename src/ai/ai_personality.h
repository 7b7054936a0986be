// What makes one computer player unlike another: how it weights its wants, how large its armies
// grow, how many units it keeps in garrisons. Each side has one, built in or read from a ".ai"
// file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "core/stored_record.h"
#include "data/players.h"

namespace kv {

inline constexpr int kPersonalityUnitWants = 30;
inline constexpr int kPersonalityResearchWants = 40;
inline constexpr int kPersonalityBuildingWants = 30;
inline constexpr int kPersonalityArmyTypes = 6;  // Normal to Generals.
inline constexpr int kNoWantSet = -1;

struct AiUnitWantWeight {
  static constexpr std::size_t kStoredSize = 8;

  FourCc code;  // Only for the editor: the wants are taken by position.
  bool enabled = true;
  int weight = 50;

  constexpr void Fields(auto& io) { io(code, enabled, As<std::uint8_t>(weight), Padding<2>()); }
};
static_assert(HasStoredSize<AiUnitWantWeight>());

struct AiBuildingWantWeight {
  static constexpr std::size_t kStoredSize = 8;

  FourCc code;  // Matched by code.
  int weight = 50;

  constexpr void Fields(auto& io) { io(code, As<std::uint8_t>(weight), Padding<3>()); }
};
static_assert(HasStoredSize<AiBuildingWantWeight>());

// The body of a personality file as it stands. The plans in the middle are the editor's business.
struct AiPersonalityBody {
  static constexpr std::size_t kStoredSize = 8440;
  static constexpr std::size_t kSettingsOffset = 8372;

  std::int16_t leadingValue = -1;
  int wantSet = kNoWantSet;  // Otherwise the file's weights replace the computer player's own.
  std::array<AiUnitWantWeight, kPersonalityUnitWants> unitWants{};
  std::array<AiUnitWantWeight, kPersonalityResearchWants> researchWants{};
  std::array<AiBuildingWantWeight, kPersonalityBuildingWants> buildingWants{};
  bool allTargets = false;  // Every army may go for mines, not only the mine killers.
  std::array<int, 4>
      planFactors{};  // Purposes 1 and 4, 2 and 8, 16, 32; all off while the third is 0.
  int heroAggression = 50;
  int garrisonPercent = 20;
  int planFactor64 = 50;
  bool moveGatheringPoint = true;
  bool heroRetreats = true;
  bool largeUnitsGarrison = false;
  std::array<int, 4> protectionFactors{100, 70, 40,
                                       70};  // Of the building score columns 0, 1, 2, 4.
  std::array<int, kPersonalityArmyTypes> minArmySize{10, 4, 6, 7, 15, 6};
  std::array<int, kPersonalityArmyTypes> maxArmySize{12, 5, 8, 10, 17, 9};

  constexpr void Fields(auto& io) {
    using std::int16_t;
    using std::uint8_t;
    io(leadingValue, Padding<2>(), As<int16_t>(wantSet), Padding<2>(), At<8>(), unitWants);
    io(At<248>(), researchWants, At<568>(), buildingWants, At<808>(), allTargets, Padding<3>());
    io(At<812>(), Padding<10 * 756>(), At<kSettingsOffset>(), Padding<4>());
    io(As<uint8_t>(planFactors), As<uint8_t>(heroAggression), As<uint8_t>(garrisonPercent));
    io(As<uint8_t>(planFactor64), Padding<1>(), moveGatheringPoint, heroRetreats);
    io(largeUnitsGarrison, At<8387>(), As<uint8_t>(protectionFactors[3]));
    io(As<uint8_t>(protectionFactors[0]), As<uint8_t>(protectionFactors[1]));
    io(As<uint8_t>(protectionFactors[2]), Padding<1>(), At<8392>(), minArmySize, maxArmySize);
  }
};
static_assert(HasStoredSize<AiPersonalityBody>());

struct AiPersonalityHeader {
  static constexpr std::size_t kStoredSize = 56;
  static constexpr std::string_view kVersion = "AIED_V1.0";

  std::int32_t bodySize = AiPersonalityBody::kStoredSize;
  std::array<std::int32_t, 3> layout{48, 4, 4};
  std::int32_t settingsOffset = AiPersonalityBody::kSettingsOffset;
  FixedText<10> version = kVersion;
  FixedText<26> name;

  bool IsValid() const;
  constexpr void Fields(auto& io) { io(bodySize, layout, settingsOffset, version, name); }
};
static_assert(HasStoredSize<AiPersonalityHeader>());

struct AiPersonality {
  AiPersonalityBody body;
  FixedText<20> name;
};

struct ArmySizeLimits {
  int minimum = 0;
  int maximum = 0;
};

// Null for a slot outside the six sides, or when there is no memory. Created with the defaults
// the first time; with a path, that file is read into it as well.
AiPersonality* GetAiPersonality(PlayerId slot, std::string_view path = {});
// True only when the whole file was taken. A short or foreign file changes nothing but the name,
// and that only when the header was whole.
bool ReadAiPersonalityFile(AiPersonality& personality, std::string_view path);
void DeleteAiPersonalities();

// For army types 0..5; none for the others.
ArmySizeLimits GetArmySizeLimits(const AiPersonality& personality, int armyType);

}  // namespace kv
