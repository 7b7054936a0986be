// A message or a question over a menu screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/content_ids.h"

namespace kv {

namespace screen {
inline constexpr ScreenId kMessageBox{341};
}

struct MessageBoxContent {
  std::string title;
  std::vector<std::string> lines;  // Up to three.
  std::string firstButton;         // Empty: the usual word for agreeing.
  std::string secondButton;        // Empty: there is only one.
  std::function<void(bool firstChosen)> onAnswer;
  std::function<void()> onTimer;  // Every 50 ms while it is open.
};

// It closes itself before it reports the answer.
void ShowMessageBox(MessageBoxContent content);
void CloseMessageBox();
// A question for yes or no.
void ShowTextEntryDialog(std::string_view title, std::string_view text,
                         std::function<void(bool yes)> onAnswer);
bool IsMessageBoxOpen();

}  // namespace kv
