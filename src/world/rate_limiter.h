// Spaces out something that many objects may ask for at once, such as a sound or a search.
#pragma once

#include <cstdint>
#include <optional>

namespace kv {

class RateLimiter {
 public:
  constexpr explicit RateLimiter(std::uint32_t gap = 1000) : gap_(gap) {}

  // True at most once in the gap, which is in real milliseconds.
  [[nodiscard]] bool Allow();

 private:
  std::uint32_t gap_;
  std::optional<std::uint32_t> last_;
};

}  // namespace kv
