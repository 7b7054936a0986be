/*
 * Compares, searches and cuts the text that a GameString owns. Positions are checked before the
 * standard calls that would throw on a bad one, so such a request changes nothing or gives an
 * empty text.
 */
#include "core/text/game_string.h"

#include <algorithm>

#include "core/text/scanning.h"
#include "platform/case_blind.h"

namespace kv {

int CompareStrings(std::string_view a, std::string_view b, LetterCase letterCase) {
  // Against "x", an empty a gives 1 - 0 = 1 and sorts last; two empty texts give 0.
  if (a.empty() || b.empty()) return int{a.empty()} - int{b.empty()};
  if (letterCase == LetterCase::kRespected) return a.compare(b);
  // A strict order must be asked both ways: "b" against "A" gives 1 - 0 = 1.
  return int{LessNoCase()(b, a)} - int{LessNoCase()(a, b)};
}

int GameString::GameStringToInt() const { return LeadingInt(text_); }

float GameString::GameStringToFloat() const { return LeadingFloat(text_); }

std::optional<int> GameString::FindInGameString(std::string_view wanted,
                                                LetterCase letterCase) const {
  const std::size_t position =
      letterCase == LetterCase::kIgnored ? FindNoCase(text_, wanted) : text_.find(wanted);
  // An empty wanted text would otherwise be found at position 0.
  if (wanted.empty() || position == std::string::npos) return std::nullopt;
  return static_cast<int>(position);
}

void GameString::DeleteFromGameString(int position, int count) {
  if (!IsGameStringIndexValid(position) || count <= 0) return;
  text_.erase(position, count);
  CompactGameString();
}

void GameString::TrimGameStringLeft() { text_ = std::string(TrimLeft(text_)); }

void GameString::TrimGameStringRight() { text_.resize(TrimRight(text_).size()); }

GameString GameString::MidGameString(int start, int count) const {
  if (!IsGameStringIndexValid(start) || count <= 0) return {};
  return std::string_view(text_).substr(start, count);
}

GameString GameString::RightGameString(int count) const {
  // With length 5, a count of 2 starts at 3, and 9 is clamped to 5 and starts at 0. A count of 0
  // starts at 5, which is no valid index, so the piece is empty.
  return MidToEndGameString(GetGameStringLength() - std::clamp(count, 0, GetGameStringLength()));
}

}  // namespace kv
