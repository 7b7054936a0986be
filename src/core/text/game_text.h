// The numbered texts of the language folder: every sentence that is not an interface string.
#pragma once

#include <string>
#include <string_view>

#include "core/content_ids.h"
#include "core/text/format.h"

namespace kv {

// The number of texts on the first line, then lines of the form "[0351] The text".
inline constexpr std::string_view kGameTextFile = "GAME.TXT";
inline constexpr std::size_t kGameTextPrefixLength = 7;
inline constexpr std::size_t kMaxGameTextLength = 247;
inline constexpr int kMaxGameTexts = 10000;

// What fits the captions, labels and message lines that most texts go to.
inline constexpr std::size_t kShortTextLength = 79;

bool LoadGameTexts();
void FreeGameTexts();

// Empty for a number without a text, and while none are loaded.
std::string GetGameString(TextId id, std::size_t maxLength = kMaxGameTextLength);

std::string FormatGameString(TextId id, const auto&... arguments) {
  return Format(GetGameString(id), arguments...);
}

}  // namespace kv
