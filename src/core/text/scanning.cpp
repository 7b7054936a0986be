/*
 * Cuts lines, words and numbers out of text and converts between narrow and wide letters. The
 * line, trim and word functions return views into the caller's text, which must outlive them.
 * ReplaceAllInText alone edits its input.
 */
#include "core/text/scanning.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace kv {
namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

// The maximum length must be above 0, because each turn of the inner loop takes that many
// characters off.
std::vector<std::string_view> SplitLines(std::string_view text, std::size_t maxLength) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::string_view line = text.substr(0, text.find('\n'));
    // A closing line feed adds no empty line: "a" and a line feed make one line.
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    // With a maximum of 4, a line of 10 comes as 4, 4 and 2.
    for (; line.size() > maxLength; line.remove_prefix(maxLength)) {
      lines.push_back(line.substr(0, maxLength));
    }
    lines.push_back(line);
  }
  return lines;
}

std::string_view TrimLeft(std::string_view text) {
  return text.substr(std::min(text.find_first_not_of(kBlanks), text.size()));
}

std::string_view TrimRight(std::string_view text) {
  // For a text of blanks alone, npos + 1 wraps to 0 and the result is empty.
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

int LeadingInt(std::string_view text) {
  // The copy supplies the closing null that a view may lack. Numbers beyond an int are clamped, so
  // "3000000000" gives 2147483647.
  const long long number = std::strtoll(std::string(text).c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

float LeadingFloat(std::string_view text) {
  return std::strtof(std::string(text).c_str(), nullptr);
}

std::optional<FoundWord> GetNthWord(std::string_view text, int n) {
  std::size_t end = 0;
  for (int i = 0; i <= n; ++i) {
    // Only a space separates words here; a tab belongs to its word.
    const std::size_t start = text.find_first_not_of(' ', end);
    if (start == std::string_view::npos) break;
    end = std::min(text.find(' ', start), text.size());
    if (i == n) return FoundWord{text.substr(start, end - start), end};
  }
  return std::nullopt;
}

int ReplaceAllInText(std::string& text, std::string_view find, std::string_view replacement) {
  if (find.empty()) return 0;
  int count = 0;
  // The search goes on after the inserted text, so replacing "a" by "aa" comes to an end.
  for (std::size_t at = text.find(find); at != std::string::npos;
       at = text.find(find, at + replacement.size())) {
    text.replace(at, find.size(), replacement);
    ++count;
  }
  return count;
}

std::u16string ConvertToWideText(std::string_view text, std::size_t maxLength) {
  std::u16string wide;
  // A signed char would turn 0xE9 into 0xFFE9; the unsigned one keeps it 0x00E9.
  for (const unsigned char letter : text.substr(0, maxLength)) wide += letter;
  return wide;
}

std::string ConvertToNarrowText(std::u16string_view text, std::size_t maxLength) {
  std::string narrow;
  for (const char16_t letter : text.substr(0, maxLength)) {
    narrow += letter <= UCHAR_MAX ? static_cast<char>(letter) : '?';
  }
  return narrow;
}

}  // namespace kv
