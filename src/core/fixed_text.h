// Text in a field of fixed size, as files and messages store it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

// Takes N bytes and holds at most N - 1 characters: longer text is cut, the rest is zero.
template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t kStoredSize = N;
  static constexpr std::size_t kMaxLength = N - 1;

  constexpr FixedText() = default;
  constexpr FixedText(std::string_view text) {
    std::ranges::copy(text.substr(0, kMaxLength), letters_.begin());
  }
  constexpr FixedText(const char* text) : FixedText(std::string_view(text)) {}
  FixedText(const std::string& text) : FixedText(std::string_view(text)) {}

  // Bounded even when a damaged file supplied no terminator.
  constexpr std::string_view View() const {
    const std::string_view all(letters_.data(), kMaxLength);
    return all.substr(0, all.find('\0'));
  }
  constexpr operator std::string_view() const { return View(); }
  std::string Text() const { return std::string(View()); }
  constexpr bool IsEmpty() const { return letters_[0] == '\0'; }

  constexpr bool operator==(const FixedText& other) const { return View() == other.View(); }
  constexpr void Fields(auto& io) { io(letters_); }

 private:
  std::array<char, N> letters_{};
};

}  // namespace kv
