/*
 * Formats printf-style text from arguments that carry their own type. FormatList copies the plain
 * text, has ScanConversion measure each conversion, and lets Convert pass it to fmt with one
 * argument. A conversion whose argument is missing or unsuitable stays in the text as written.
 */
#include "core/text/format.h"

#include <fmt/printf.h>

#include <algorithm>
#include <optional>

namespace kv {
namespace {

constexpr std::string_view kDigits = "0123456789";

// Wider fields than this are surely a mistake, and would only cost memory.
constexpr std::size_t kMaxFieldDigits = 3;

struct Conversion {
  std::size_t length = 0;  // In the format, from the percent sign to the type.
  std::string_view field;  // The percent sign, flags, width and precision.
  char type = '\0';
};

// Expects a format that begins with a percent sign. "%-5.2lf" gives length 7, field "%-5.2" and
// type 'f'.
Conversion ScanConversion(std::string_view format) {
  std::size_t end = 1;
  const auto skip = [&](std::string_view letters, std::size_t atMost) {
    end = std::min({format.find_first_not_of(letters, end), end + atMost, format.size()});
  };
  skip("-+ #0", format.size());
  skip(kDigits, kMaxFieldDigits);
  skip(".", 1);
  skip(kDigits, kMaxFieldDigits);
  const std::string_view field = format.substr(0, end);
  // The size letters count towards the length but stay out of the field, as the argument already
  // knows its width.
  skip("lh", 2);
  // The format ended inside the conversion; the type stays '\0', which suits no argument.
  if (end == format.size()) return {end, field};
  return {end + 1, field, format[end]};
}

std::optional<std::string> Convert(const Conversion& conversion, const FormatArgument& argument) {
  const auto isOneOf = [&](std::string_view types) {
    return types.find(conversion.type) != std::string_view::npos;
  };
  const std::string format = std::string(conversion.field) + conversion.type;
  try {
    if (const auto* number = std::get_if<std::int64_t>(&argument.value)) {
      if (isOneOf("di")) return fmt::sprintf(format, *number);
      // Cut to 32 bits, so that -1 prints as ffffffff and not as sixteen digits.
      if (isOneOf("uxXo")) return fmt::sprintf(format, static_cast<std::uint32_t>(*number));
      if (isOneOf("c")) return fmt::sprintf(format, static_cast<char>(*number));
    } else if (const auto* real = std::get_if<double>(&argument.value)) {
      if (isOneOf("feEgG")) return fmt::sprintf(format, *real);
    } else if (isOneOf("s")) {
      return fmt::sprintf(format, std::string(std::get<std::string_view>(argument.value)));
    }
  } catch (const fmt::format_error&) {
    // Flags that do not go with the type: as unsuitable as a wrong type.
  }
  return std::nullopt;
}

}  // namespace

std::string FormatList(std::string_view format, std::initializer_list<FormatArgument> arguments) {
  std::string text;
  const FormatArgument* next = arguments.begin();
  while (text.size() < kMaxFormattedLength) {
    const std::size_t percent = format.find('%');
    text += format.substr(0, percent);
    if (percent == std::string_view::npos) break;

    format.remove_prefix(percent);
    const Conversion conversion = ScanConversion(format);
    std::optional<std::string> converted;
    if (conversion.type == '%') {
      converted = "%";
    } else if (next != arguments.end()) {
      // An unsuitable argument is used up all the same, so the ones after it keep their places.
      converted = Convert(conversion, *next++);
    }
    text += converted ? *converted : format.substr(0, conversion.length);
    format.remove_prefix(conversion.length);
  }
  // The loop checks the length before each piece, so the last one can overshoot and is cut here.
  text.resize(std::min(text.size(), kMaxFormattedLength));
  return text;
}

}  // namespace kv
