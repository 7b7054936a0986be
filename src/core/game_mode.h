// What kind of game is being set up or played.
#pragma once

#include <cstdint>

namespace kv {

enum class GameMode : std::int32_t {
  kNone = -1,
  kSkirmish,
  kMultiplayer,
  kCampaign,
  kTutorial,
  kEditor,
};

GameMode GetGameMode();
void SetGameMode(GameMode mode);

}  // namespace kv
