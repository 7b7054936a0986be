#include "core/archives/archive_format.h"

#include <bitset>
#include <utility>

namespace kv {

// Players' hero archives are stored under this table, so its seed and generator must never change.
XcrSubstitutionTable::XcrSubstitutionTable() {
  std::uint16_t state = 0x6B3D;
  std::bitset<256> taken;
  for (std::size_t plain = 0; plain < stored_.size();) {
    state = static_cast<std::uint16_t>(state * 25173 + 13849);
    const auto proposal = static_cast<std::uint8_t>(state >> 8);
    if (taken[proposal]) continue;
    taken[proposal] = true;
    plain_[proposal] = static_cast<std::uint8_t>(plain);
    stored_[plain++] = proposal;
  }
}

const XcrSubstitutionTable& XcrSubstitutionTable::Get() {
  static const XcrSubstitutionTable table;
  return table;
}

void XcrSubstitutionTable::Scramble(std::span<std::uint8_t> bytes) {
  const XcrSubstitutionTable& table = Get();
  for (std::uint8_t& byte : bytes) byte = table.stored_[byte];
}

void XcrSubstitutionTable::Unscramble(std::span<std::uint8_t> bytes) {
  const XcrSubstitutionTable& table = Get();
  for (std::uint8_t& byte : bytes) byte = table.plain_[byte];
}

// Every entry is checked as it is read, sprites during play among them, so the words are taken
// eight bytes at a time: their two halves fold into the same sum. Bytes past the last whole word
// go one by one, as the rule has them.
std::uint32_t XcrChecksum(ByteSpan stored) {
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  std::uint64_t words = 0;
  std::size_t i = 0;
  for (; i + kWord <= stored.size(); i += kWord) {
    std::uint64_t word = 0;
    for (std::size_t byte = 0; byte < kWord; ++byte) {
      word |= std::uint64_t{stored[i + byte]} << (8 * byte);
    }
    words ^= word;
  }
  std::uint32_t checksum = static_cast<std::uint32_t>(words ^ words >> 32);
  for (; i < stored.size(); ++i) checksum ^= std::uint32_t{stored[i]} << (8 * (i % 4));
  return checksum;
}

XcrStoredEntry PackXcrEntry(XcrDirectoryEntry record, Bytes content) {
  if (record.scrambled) XcrSubstitutionTable::Scramble(content);
  record.size = static_cast<std::int32_t>(content.size());
  record.checksum = XcrChecksum(content);
  return {record, std::move(content)};
}

Bytes AssembleXcrArchive(std::span<const XcrStoredEntry> entries) {
  ByteWriter directory;
  std::size_t offset = XcrHeader::kStoredSize + entries.size() * XcrDirectoryEntry::kStoredSize;
  for (const XcrStoredEntry& entry : entries) {
    XcrDirectoryEntry record = entry.record;
    record.offset = static_cast<std::int32_t>(offset);
    directory.Write(record);
    offset += entry.stored.size();
  }

  ByteWriter file;
  file.Write(XcrHeader{.entryCount = static_cast<std::int32_t>(entries.size()),
                       .totalSize = static_cast<std::int32_t>(offset)});
  file.Append(directory.Written());
  for (const XcrStoredEntry& entry : entries) file.Append(entry.stored);
  return file.Written();
}

}  // namespace kv
