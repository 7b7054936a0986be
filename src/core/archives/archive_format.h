// The resource archive on disk: a header, the directory, and then the entries back to back.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/fixed_text.h"
#include "core/stored_record.h"

namespace kv {

inline constexpr std::string_view kXcrMagic = "xcr File 1.00";

struct XcrHeader {
  static constexpr std::size_t kStoredSize = 28;

  FixedText<20> magic = kXcrMagic;
  std::int32_t entryCount = 0;
  std::int32_t totalSize = 0;

  constexpr void Fields(auto& io) { io(magic, entryCount, totalSize); }
};
static_assert(HasStoredSize<XcrHeader>());

struct XcrDirectoryEntry {
  static constexpr std::size_t kStoredSize = 532;

  FixedText<256> name;
  FixedText<256> sourcePath;
  std::int32_t offset = 0;
  std::int32_t size = 0;
  std::int32_t kind = 0;
  std::uint32_t checksum = 0;  // Of the stored bytes, scrambled or not.
  bool verify = false;         // Check the checksum whenever the entry is opened.
  bool scrambled = false;

  constexpr void Fields(auto& io) {
    io(name, sourcePath, offset, size, kind, checksum, verify, scrambled, Padding<2>());
  }
};
static_assert(HasStoredSize<XcrDirectoryEntry>());

// The fixed permutation of the byte values that scrambled entries are stored under.
class XcrSubstitutionTable {
 public:
  static void Scramble(std::span<std::uint8_t> bytes);
  static void Unscramble(std::span<std::uint8_t> bytes);

 private:
  XcrSubstitutionTable();
  static const XcrSubstitutionTable& Get();

  std::array<std::uint8_t, 256> stored_{};
  std::array<std::uint8_t, 256> plain_{};
};

// The exclusive or of the bytes taken as little-endian 32-bit words.
std::uint32_t XcrChecksum(ByteSpan stored);

struct XcrStoredEntry {
  XcrDirectoryEntry record;
  Bytes stored;
};

// Scrambles the content if the record asks for it, and fills in size and checksum.
XcrStoredEntry PackXcrEntry(XcrDirectoryEntry record, Bytes content);

// The whole file, with the entries in this order.
Bytes AssembleXcrArchive(std::span<const XcrStoredEntry> entries);

}  // namespace kv
