// Four-letter codes, which name object types, research, effects, sprites and file chunks.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kv {

// Four letters in one integer, the first letter in the low byte. The default is "no code".
class FourCc {
 public:
  static constexpr std::size_t kLength = 4;
  static constexpr std::size_t kStoredSize = 4;

  constexpr FourCc() = default;
  constexpr explicit FourCc(std::uint32_t value) : value_(value) {}

  // The first four letters of the text; those that it lacks are zero.
  static constexpr FourCc FromText(std::string_view text) {
    FourCc code;
    for (std::size_t i = 0; i < kLength && i < text.size(); ++i) code = code.With(i, text[i]);
    return code;
  }

  constexpr std::uint32_t Value() const { return value_; }
  constexpr char operator[](std::size_t index) const {
    return static_cast<char>(value_ >> (8 * index));
  }

  // This code with one letter replaced.
  [[nodiscard]] constexpr FourCc With(std::size_t index, char letter) const {
    const std::size_t shift = 8 * index;
    const std::uint32_t byte = static_cast<unsigned char>(letter);
    return FourCc((value_ & ~(0xFFu << shift)) | (byte << shift));
  }

  // Compares with a pattern in which '?' stands for any letter; "BK" matches every keep.
  constexpr bool Matches(std::string_view pattern) const {
    for (std::size_t i = 0; i < kLength && i < pattern.size(); ++i) {
      if (pattern[i] != '?' && pattern[i] != (*this)[i]) return false;
    }
    return true;
  }

  constexpr bool IsAnyOf(std::same_as<FourCc> auto... codes) const {
    return ((*this == codes) || ...);
  }

  std::string Text() const {
    std::string text;
    for (std::size_t i = 0; i < kLength && (*this)[i] != '\0'; ++i) text += (*this)[i];
    return text;
  }

  constexpr explicit operator bool() const { return value_ != 0; }
  constexpr auto operator<=>(const FourCc&) const = default;
  constexpr void Fields(auto& io) { io(value_); }

 private:
  std::uint32_t value_ = 0;
};

consteval FourCc operator""_cc(const char* letters, std::size_t length) {
  if (length != FourCc::kLength) throw "a code has four letters";
  return FourCc::FromText({letters, length});
}

}  // namespace kv

template <>
struct std::hash<kv::FourCc> {
  std::size_t operator()(kv::FourCc code) const noexcept { return code.Value(); }
};
