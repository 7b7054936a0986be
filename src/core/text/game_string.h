// A text whose pieces and edits forgive any position, and which sorts empty texts last.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text/format.h"

namespace kv {

enum class LetterCase { kRespected, kIgnored };

// Negative, 0 or positive. An empty text sorts after every other.
int CompareStrings(std::string_view a, std::string_view b, LetterCase letterCase);

inline bool StringsEqual(std::string_view a, std::string_view b) {
  return CompareStrings(a, b, LetterCase::kRespected) == 0;
}

// Owns its text as one std::string. The constructors are implicit, so a literal or a view can
// stand where a GameString is expected. The views it hands out point into that string, and an edit
// can leave them dangling.
class GameString {
 public:
  GameString() = default;
  GameString(std::string_view text) : text_(text) {}
  // A null pointer becomes an empty text, since std::string must not be built from null.
  GameString(const char* text) : text_(text != nullptr ? text : "") {}

  void SetGameStringText(std::string_view text) { text_ = text; }
  void AppendGameString(std::string_view text) { text_ += text; }
  void FormatStringObject(std::string_view format, const auto&... arguments) {
    // The result is complete before it is assigned, so the arguments may be views of this very
    // text.
    text_ = Format(format, arguments...);
  }

  const std::string& GetGameStringText() const { return text_; }
  operator std::string_view() const { return text_; }
  int GetGameStringLength() const { return static_cast<int>(text_.size()); }
  bool IsStringEmpty() const { return text_.empty(); }
  // The length itself is not a valid index, so an empty text has none.
  bool IsGameStringIndexValid(int index) const {
    return index >= 0 && index < GetGameStringLength();
  }
  int GameStringToInt() const;
  float GameStringToFloat() const;

  bool IsGameStringEqual(std::string_view other) const { return StringsEqual(text_, other); }
  int CompareGameStringNoCase(std::string_view other) const {
    return CompareStrings(text_, other, LetterCase::kIgnored);
  }
  // An empty text is found nowhere.
  std::optional<int> FindInGameString(std::string_view wanted, LetterCase letterCase) const;

  void DeleteFromGameString(int position, int count);
  void TrimGameStringLeft();
  void TrimGameStringRight();
  void CompactGameString() { text_.shrink_to_fit(); }

  GameString MidGameString(int start, int count) const;
  GameString MidToEndGameString(int start) const {
    // The full length is more than what remains after start, and the cut stops at the end: length
    // 5 and start 3 give the last 2 characters.
    return MidGameString(start, GetGameStringLength());
  }
  GameString LeftGameString(int count) const { return MidGameString(0, count); }
  GameString RightGameString(int count) const;

 private:
  std::string text_;
};

}  // namespace kv
