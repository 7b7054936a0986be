// Each hero has one saved game, from which a battle goes on exactly where it was.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "battleview/hud/score_boxes.h"
#include "core/fixed_text.h"
#include "core/game_mode.h"
#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/players.h"

namespace kv {

struct SavedGameHeader {
  static constexpr std::size_t kStoredSize = 84040;
  static constexpr Size kThumbnailSize{242, 173};
  static constexpr std::int16_t kFormatVersion = 3;

  GameMode gameMode = GameMode::kSkirmish;
  int gameClock = 0;
  int serial = 0;  // A random number, which nothing reads.
  int playerCount = 0;
  PlayerId localPlayer = 0;
  int resolutionClass = 0;  // 800, 1024, 1280 or 1600 pixels wide.
  Cell viewCentre;
  int countdownElapsed = 0;  // In milliseconds.
  int countdownLimit = 0;    // 0: no countdown.
  int countdownFlag = -1;    // The trigger flag that is set when it runs out.
  ScoreBoxState scoreBoxes;
  std::array<std::uint16_t, kThumbnailSize.width * kThumbnailSize.height> thumbnail{};  // In 565.
  FixedText<128> description;
  FixedText<130> date;

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(As<int16_t>(gameMode), Padding<2>(), gameClock, As<int16_t>(serial));
    io(As<int16_t>(playerCount), As<int16_t>(localPlayer), As<int16_t>(resolutionClass));
    io(int16_t{kFormatVersion}, viewCentre, Padding<2>(), At<24>(), countdownElapsed);
    io(countdownLimit, As<int16_t>(countdownFlag), true, Padding<1>(), At<36>(), scoreBoxes);
    io(At<50>(), thumbnail, description, date);
  }
};
static_assert(HasStoredSize<SavedGameHeader>());

// An earlier saved game survives a failure.
[[nodiscard]] bool SaveGameToFile();

// Null when the current hero, or the hero of that name, has no saved game that can be read.
std::unique_ptr<SavedGameHeader> ReadSavedGameHeader();
std::unique_ptr<SavedGameHeader> ReadSavedGameHeader(std::string_view heroName);

// The description, the date and the picture of the view.
void FillSavedGameHeaderInfo(SavedGameHeader& header);

enum class LoadOrigin { kFrontEnd, kRunningBattle };

// Replaces the whole battle, so from within one call it at a safe point. A file that cannot be
// opened leaves everything as it was; after a later failure the player is back in the main menu.
[[nodiscard]] bool LoadGameFromFile(LoadOrigin origin);

// While this holds, the loader registers the objects' ids itself.
bool IsGameLoading();

}  // namespace kv
