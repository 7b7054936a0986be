// What the strategic player reads of its personality.
#pragma once

#include <optional>

#include "ai/ai_personality.h"
#include "core/four_cc.h"

namespace kv {

// Whether the personality brings weights of its own, in place of the player's.
inline bool PersonalityGivesWants(const AiPersonality& personality) {
  return personality.body.wantSet != kNoWantSet;
}

// By the want's position in the player's list; -1 is not wanted.
inline int PersonalityUnitWeight(const AiPersonality& personality, int position) {
  if (!PersonalityGivesWants(personality)) return 50;
  if (position < 0 || position >= kPersonalityUnitWants) return -1;
  const AiUnitWantWeight& want = personality.body.unitWants[position];
  return want.enabled ? want.weight : -1;
}

inline int PersonalityResearchWeight(const AiPersonality& personality, int position) {
  if (!PersonalityGivesWants(personality)) return 50;
  if (position < 0 || position >= kPersonalityResearchWants) return -1;
  const AiUnitWantWeight& want = personality.body.researchWants[position];
  return want.enabled ? want.weight : -1;
}

// By code; none when the personality names no such building.
inline std::optional<int> PersonalityBuildingWeight(const AiPersonality& personality, FourCc code) {
  if (!PersonalityGivesWants(personality)) return std::nullopt;
  for (const AiBuildingWantWeight& want : personality.body.buildingWants) {
    if (want.code == code) return want.weight;
  }
  return std::nullopt;
}

}  // namespace kv
