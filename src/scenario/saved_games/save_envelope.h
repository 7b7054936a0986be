// A saved game is stored in enciphered blocks, each behind a check value.
#pragma once

#include <cstddef>
#include <string_view>

namespace kv {

// The file that was there survives a failure.
[[nodiscard]] bool WrapSaveFile(std::string_view plainPath, std::string_view envelopePath);
[[nodiscard]] bool UnwrapSaveFile(std::string_view envelopePath, std::string_view plainPath);

// Stops after the block that reaches the limit.
[[nodiscard]] bool UnwrapSaveFilePrefix(std::string_view envelopePath, std::string_view plainPath,
                                        std::size_t byteLimit);

}  // namespace kv
