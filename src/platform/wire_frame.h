// Little-endian fields of the transport's own frames, which the game never sees.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct WireWriter {
  std::vector<std::uint8_t> bytes;

  WireWriter& Byte(std::uint8_t value) {
    bytes.push_back(value);
    return *this;
  }
  WireWriter& U16(std::uint16_t value) { return Byte(value & 0xFF).Byte(value >> 8); }
  WireWriter& U32(std::uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
  WireWriter& Raw(std::span<const std::uint8_t> raw) {
    bytes.insert(bytes.end(), raw.begin(), raw.end());
    return *this;
  }
  // A length byte, then the text; longer texts are cut.
  WireWriter& Text(std::string_view text) {
    text = text.substr(0, 255);
    Byte(static_cast<std::uint8_t>(text.size()));
    return Raw({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }
};

// Every read checks the bytes that are left; a short frame gives nothing.
class WireReader {
 public:
  explicit WireReader(std::span<const std::uint8_t> bytes) : rest_(bytes) {}

  std::optional<std::span<const std::uint8_t>> Take(std::size_t count) {
    if (rest_.size() < count) return std::nullopt;
    const std::span<const std::uint8_t> taken = rest_.first(count);
    rest_ = rest_.subspan(count);
    return taken;
  }
  std::optional<std::uint8_t> Byte() {
    const auto taken = Take(1);
    return taken ? std::optional((*taken)[0]) : std::nullopt;
  }
  std::optional<std::uint16_t> U16() {
    const auto taken = Take(2);
    if (!taken) return std::nullopt;
    return static_cast<std::uint16_t>((*taken)[0] | (*taken)[1] << 8);
  }
  std::optional<std::uint32_t> U32() {
    const std::optional<std::uint16_t> low = U16();
    const std::optional<std::uint16_t> high = U16();
    if (!low || !high) return std::nullopt;
    return static_cast<std::uint32_t>(*low) | static_cast<std::uint32_t>(*high) << 16;
  }
  // A text longer than the limit, or with a zero in it, is refused.
  std::optional<std::string> Text(std::size_t limit) {
    const std::optional<std::uint8_t> length = Byte();
    if (!length || *length > limit) return std::nullopt;
    const auto taken = Take(*length);
    if (!taken) return std::nullopt;
    std::string text(taken->begin(), taken->end());
    if (text.find('\0') != std::string::npos) return std::nullopt;
    return text;
  }

 private:
  std::span<const std::uint8_t> rest_;
};

}  // namespace kv
