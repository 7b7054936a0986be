/*
 * Scrambles blocks of bytes in place under a key, and computes a CRC-32. The key's CRC seeds a
 * Mersenne Twister, so the same key gives the same stream each time. One transform XORs each byte
 * with a draw; the other two exchange byte values or positions according to a table of pairs,
 * which is why a second pass restores the block.
 */
#include "platform/cipher.h"

#include <zlib.h>

#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace kv {
namespace {

// The standard fixes this engine's output, so files stay readable under any library.
std::mt19937 KeyStream(std::string_view key) { return std::mt19937(CRCBlock(BytesOf(key))); }

// Pairs off the numbers below `count`: partner[partner[i]] == i.
std::vector<std::size_t> PairOff(std::size_t count, std::string_view key) {
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::size_t> partner = order;
  std::mt19937 stream = KeyStream(key);
  for (std::size_t left = count; left > 1; --left) {
    std::swap(order[left - 1], order[stream() % left]);
  }
  // Neighbours in the shuffled order become partners. With an odd count the last one stays its own
  // partner.
  for (std::size_t i = 0; i + 1 < count; i += 2) {
    std::swap(partner[order[i]], partner[order[i + 1]]);
  }
  return partner;
}

}  // namespace

void EncryptXORBlock(std::span<std::uint8_t> block, std::string_view key) {
  std::mt19937 stream = KeyStream(key);
  for (std::uint8_t& byte : block) byte ^= static_cast<std::uint8_t>(stream());
}

void EncryptSubstitutionBlock(std::span<std::uint8_t> block, std::string_view key) {
  constexpr std::size_t kByteValues = 256;
  const std::vector<std::size_t> partner = PairOff(kByteValues, key);
  for (std::uint8_t& byte : block) byte = static_cast<std::uint8_t>(partner[byte]);
}

void EncryptTranspositionBlock(std::span<std::uint8_t> block, std::string_view key) {
  const std::vector<std::size_t> partner = PairOff(block.size(), key);
  for (std::size_t i = 0; i < block.size(); ++i) {
    // Each pair is swapped only from its lower position; a second swap from the higher one would
    // undo it.
    if (i < partner[i]) std::swap(block[i], block[partner[i]]);
  }
}

std::uint32_t CRCBlock(std::span<const std::uint8_t> block) {
  return static_cast<std::uint32_t>(crc32_z(0, block.data(), block.size()));
}

}  // namespace kv
