// printf-style formatting that is safe with a format from a file.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace kv {

inline constexpr std::size_t kMaxFormattedLength = 4095;

struct FormatArgument {
  FormatArgument(std::integral auto number) : value(static_cast<std::int64_t>(number)) {}
  FormatArgument(std::floating_point auto number) : value(static_cast<double>(number)) {}
  FormatArgument(const std::convertible_to<std::string_view> auto& text)
      : value(std::string_view(text)) {}

  std::variant<std::int64_t, double, std::string_view> value;
};

// A conversion that does not suit its argument, or has none, is copied as it stands; "%n" suits
// nothing. The result is cut to kMaxFormattedLength.
std::string FormatList(std::string_view format, std::initializer_list<FormatArgument> arguments);

std::string Format(std::string_view format, const auto&... arguments) {
  return FormatList(format, {FormatArgument(arguments)...});
}

}  // namespace kv
