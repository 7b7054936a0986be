// Transforms that keep a saved game from casual editing, and a check value. They are no secrecy.
// Each transform undoes itself when it is applied again with the same key.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kv {

void EncryptXORBlock(std::span<std::uint8_t> block, std::string_view key);
void EncryptSubstitutionBlock(std::span<std::uint8_t> block, std::string_view key);
void EncryptTranspositionBlock(std::span<std::uint8_t> block, std::string_view key);

std::uint32_t CRCBlock(std::span<const std::uint8_t> block);

}  // namespace kv
