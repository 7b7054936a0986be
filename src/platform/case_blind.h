// Names of files, archives, entries and settings compare without regard to ASCII letter case.
#pragma once

#include <algorithm>
#include <string_view>

namespace kv {

constexpr char FoldCase(char letter) {
  // Bytes outside A to Z pass unchanged, so accented letters still differ by case.
  return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

constexpr bool EqualsNoCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, FoldCase, FoldCase);
}

constexpr bool StartsWithNoCase(std::string_view text, std::string_view start) {
  // substr stops at the end of a shorter text, and the unequal lengths then compare as false.
  return EqualsNoCase(text.substr(0, start.size()), start);
}

constexpr bool EndsWithNoCase(std::string_view text, std::string_view end) {
  // The size test must come first, since the subtraction would wrap for a shorter text.
  return text.size() >= end.size() && EqualsNoCase(text.substr(text.size() - end.size()), end);
}

// The position of the first occurrence, or npos.
constexpr std::size_t FindNoCase(std::string_view text, std::string_view wanted) {
  // Adding to i avoids an unsigned underflow when wanted is longer than text. An empty wanted
  // matches at 0.
  for (std::size_t i = 0; i + wanted.size() <= text.size(); ++i) {
    if (StartsWithNoCase(text.substr(i), wanted)) return i;
  }
  return std::string_view::npos;
}

struct LessNoCase {
  using is_transparent = void;

  constexpr bool operator()(std::string_view a, std::string_view b) const {
    const auto order = [](char letter) { return static_cast<unsigned char>(FoldCase(letter)); };
    return std::ranges::lexicographical_compare(a, b, {}, order, order);
  }
};

}  // namespace kv
