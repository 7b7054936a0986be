/*
 * Turns the command line into a set of flags by searching it for words, and computes a checksum
 * over the executable. Applying a line replaces the whole set, so flags from an earlier call do
 * not linger.
 */
#include "core/system/switches.h"

#include <array>

#include "core/text/format.h"
#include "core/text/language.h"
#include "platform/case_blind.h"
#include "platform/cipher.h"
#include "platform/files.h"

namespace kv {
namespace {

Switches switches;

void WriteChecksumFile() {
  const auto checksum = static_cast<std::int32_t>(ComputeExecutableChecksum());
  // A read-only installation simply gets none.
  static_cast<void>(ReplaceFile("C.TXT", Format("%ld\n", checksum)));
}

}  // namespace

void ApplyCommandLineSwitches(std::string_view commandLine) {
  const auto has = [&](std::string_view word) {
    return FindNoCase(commandLine, word) != std::string_view::npos;
  };
  switches = {
      .soundEnabled = !has("NOSOUND"),
      .musicEnabled = !has("NOSOUND") && !has("NOMUSIC"),
      .deletesFinishedSaves = !has("NODELETE"),
      .simpleSound = has("SIMPLESOUND"),
      .multiplayerLog = has("LOG"),
  };
  if (has("CRC")) WriteChecksumFile();
  ChooseLanguage(commandLine);
}

const Switches& TheSwitches() { return switches; }

std::uint32_t ComputeExecutableChecksum() {
  constexpr std::uint32_t kStartingValue = 0x4B563321;
  FileHandle executable("vorundale", FileMode::kRead);
  if (!executable.IsOpen()) return 0;

  std::uint32_t checksum = kStartingValue;
  std::uint32_t blockValue = 0;
  std::array<std::uint8_t, 4096> block{};
  for (int shift = 0;; shift = (shift + 1) % 4) {
    const std::size_t length = executable.Read(block);
    if (length > 0) blockValue = CRCBlock(std::span(block).first(length));
    checksum ^= blockValue << shift;
    // A short block ends the file. After 8192 bytes the third read is empty, and the second
    // block's value is mixed in again, shifted by 2; changing this changes the checksum.
    if (length < block.size()) return checksum;
  }
}

}  // namespace kv
