// A message or a question over a menu screen.
#pragma once

#include <functional>
#include <string>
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
bool IsMessageBoxOpen();

}  // namespace kv
