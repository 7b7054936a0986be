#include "scenario/saved_games/save_envelope.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/fixed_text.h"
#include "core/settings/settings_group.h"
#include "platform/cipher.h"
#include "platform/files.h"

namespace kv {
namespace {

constexpr std::size_t kBlockSize = 2048;
constexpr std::size_t kCheckSize = 4;

// The key can be changed in the settings, though saved games then only open under the new one.
struct EnvelopeSettings {
  FixedText<32> key = "copper lantern sevenfold";

  void Settings(auto& each) { each("EnvelopeKey", key); }
};

std::string EnvelopeKey() {
  return SettingsGroup("Saved Games").Load<EnvelopeSettings>().key.Text();
}

using Block = std::array<std::uint8_t, kBlockSize>;

std::array<std::uint8_t, kCheckSize> CheckBytes(std::span<const std::uint8_t> stored) {
  const std::uint32_t value = CRCBlock(stored);
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Reads until the span is full or the file ends.
std::size_t ReadFully(FileHandle& file, std::span<std::uint8_t> into) {
  std::size_t total = 0;
  while (total < into.size()) {
    const std::size_t read = file.Read(into.subspan(total));
    if (read == 0) break;
    total += read;
  }
  return total;
}

bool WriteAll(FileHandle& file, std::span<const std::uint8_t> bytes) {
  return file.Write(bytes) == bytes.size();
}

// The plain side is written as a replacement too, so that a failure never leaves half a file
// under the name that a reader trusts.
bool Unwrap(std::string_view envelopePath, std::string_view plainPath,
            std::optional<std::size_t> limit) {
  FileHandle envelope(envelopePath, FileMode::kRead);
  if (!envelope.IsOpen()) return false;
  FileHandle plain(plainPath, FileMode::kReplace);
  if (!plain.IsOpen()) return false;
  const std::string key = EnvelopeKey();
  std::size_t total = 0;
  bool sound = true;
  Block block{};
  std::array<std::uint8_t, kCheckSize> check{};
  while (ReadFully(envelope, check) == kCheckSize) {
    const std::size_t count = ReadFully(envelope, block);
    const std::span<std::uint8_t> stored(block.data(), count);
    if (count == 0 || CheckBytes(stored) != check) return false;
    EncryptTranspositionBlock(stored, key);
    EncryptSubstitutionBlock(stored, key);
    EncryptXORBlock(stored, key);
    sound = WriteAll(plain, stored) && sound;
    total += count;
    if (count < kBlockSize || (limit && total >= *limit)) break;
  }
  return plain.Close() && sound;
}

}  // namespace

bool WrapSaveFile(std::string_view plainPath, std::string_view envelopePath) {
  FileHandle plain(plainPath, FileMode::kRead);
  if (!plain.IsOpen()) return false;
  // Written beside the old saved game, which it replaces only once it is whole.
  FileHandle envelope(envelopePath, FileMode::kReplace);
  if (!envelope.IsOpen()) return false;
  const std::string key = EnvelopeKey();
  bool sound = true;
  Block block{};
  for (;;) {
    const std::size_t count = ReadFully(plain, block);
    if (count == 0) break;
    const std::span<std::uint8_t> stored(block.data(), count);
    EncryptXORBlock(stored, key);
    EncryptSubstitutionBlock(stored, key);
    EncryptTranspositionBlock(stored, key);
    sound = WriteAll(envelope, CheckBytes(stored)) && WriteAll(envelope, stored) && sound;
    if (!sound) return false;
    if (count < kBlockSize) break;
  }
  return envelope.Close() && sound;
}

bool UnwrapSaveFile(std::string_view envelopePath, std::string_view plainPath) {
  return Unwrap(envelopePath, plainPath, std::nullopt);
}

bool UnwrapSaveFilePrefix(std::string_view envelopePath, std::string_view plainPath,
                          std::size_t byteLimit) {
  return Unwrap(envelopePath, plainPath, byteLimit);
}

}  // namespace kv
