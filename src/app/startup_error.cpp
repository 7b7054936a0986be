/*
 * Keeps one start-up failure until it is shown: the Prepare functions build its texts at the
 * moment of failure, and ShowStartupError takes it out and reports it. The first failure wins, so
 * an outer step may add its own without hiding the cause. One with both caption and message goes
 * to a message box, and one that lacks either goes to standard error with its plain reason.
 */
#include "app/startup_error.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <optional>
#include <utility>

#include "core/text/game_text.h"
#include "platform/platform.h"

namespace kv {
namespace {

constexpr TextId kErrorCaption{351};
constexpr TextId kArchiveFailed{352};
constexpr TextId kSoundSystemFailed{353};
constexpr TextId kSoundOutputFailed{354};
constexpr TextId kInterfaceFailed{356};
constexpr TextId kFontsFailed{735};
constexpr TextId kSettingsFailed{736};
constexpr TextId kSmallDesktopCaption{386};
constexpr TextId kSmallDesktopProblem{387};
constexpr TextId kSmallDesktopAdvice{388};

struct Explanation {
  StartupError error;
  TextId text;
  std::string_view reason;  // For when the texts are missing too.
};

// Each StartupError has its row here, and PrepareStartupError relies on that: it uses the search
// result without testing for a miss. A new enumerator needs a new row.
constexpr auto kExplanations = std::to_array<Explanation>({
    {StartupError::kArchive, kArchiveFailed, "the archive %s cannot be mounted"},
    {StartupError::kSoundSystem, kSoundSystemFailed, "the sound system cannot be made"},
    {StartupError::kSoundOutput, kSoundOutputFailed, "the sound output cannot be opened"},
    {StartupError::kInterface, kInterfaceFailed, "the interface definition cannot be loaded"},
    {StartupError::kFonts, kFontsFailed, "the fonts cannot be loaded"},
    {StartupError::kSettings, kSettingsFailed, "the settings cannot be stored"},
});

struct Failure {
  std::string reason;
  std::string caption;
  std::string message;
};

std::optional<Failure> prepared;

bool Prepare(Failure failure) {
  if (!prepared) prepared = std::move(failure);
  return false;
}

std::string ShortText(TextId id) { return GetGameString(id, kShortTextLength); }

}  // namespace

bool PrepareStartupError(StartupError error, std::string_view fileName) {
  const Explanation& explanation = *std::ranges::find(kExplanations, error, &Explanation::error);
  return Prepare({Format(explanation.reason, fileName), ShortText(kErrorCaption),
                  FormatGameString(explanation.text, fileName)});
}

// Even with empty texts the message still holds its line break, so here only an empty caption
// leads to standard error.
bool PrepareDesktopTooSmallError() {
  return Prepare(
      {"the desktop is too narrow", ShortText(kSmallDesktopCaption),
       Format("%s\n%s", ShortText(kSmallDesktopProblem), ShortText(kSmallDesktopAdvice))});
}

// Leaves caption and message empty, which is what keeps ShowStartupError from opening a message
// box.
bool PrepareSilentStartupError(std::string reason) { return Prepare({std::move(reason)}); }

void ShowStartupError() {
  // Taking the failure out means that a second call shows nothing.
  const std::optional<Failure> failure = std::exchange(prepared, std::nullopt);
  if (!failure) return;
  if (failure->caption.empty() || failure->message.empty()) {
    std::cerr << kProductTitle << " cannot start: " << failure->reason << '\n';
  } else {
    ThePlatform().ShowMessageBox(failure->caption, failure->message);
  }
}

}  // namespace kv
