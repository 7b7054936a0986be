// Taking text apart: lines, words and numbers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The lines without their ends, which are LF or CR LF. A line longer than `maxLength` comes in
// several pieces.
std::vector<std::string_view> SplitLines(std::string_view text,
                                         std::size_t maxLength = std::string_view::npos);

// Without spaces and tabs at that end.
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
inline std::string_view Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

// The number that the text starts with, after any white space; 0 when there is none.
int LeadingInt(std::string_view text);
float LeadingFloat(std::string_view text);

struct FoundWord {
  std::string_view word;
  std::size_t end = 0;  // The position just after it.
};

// Words are separated by blanks and counted from 0.
std::optional<FoundWord> GetNthWord(std::string_view text, int n);

// Returns the number of replacements. An empty search text changes nothing.
int ReplaceAllInText(std::string& text, std::string_view find, std::string_view replacement);

// Between the game's Latin-1 and UTF-16; what Latin-1 lacks becomes a question mark.
std::u16string ConvertToWideText(std::string_view text, std::size_t maxLength);
std::string ConvertToNarrowText(std::u16string_view text, std::size_t maxLength);

}  // namespace kv
