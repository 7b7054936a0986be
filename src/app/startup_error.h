// Why start-up failed. The first reason that is given is the one that the player is told.
#pragma once

#include <string>
#include <string_view>

namespace kv {

enum class StartupError {
  kArchive = 1,
  kSoundSystem = 2,
  kSoundOutput = 4,
  kInterface = 5,
  kFonts = 6,
  kSettings = 7,
};

// These all give false, so that the step that failed can return them.
bool PrepareStartupError(StartupError error, std::string_view fileName = {});
bool PrepareDesktopTooSmallError();
// For a failure without a text of its own, which goes to standard error only.
bool PrepareSilentStartupError(std::string reason);

void ShowStartupError();

}  // namespace kv
