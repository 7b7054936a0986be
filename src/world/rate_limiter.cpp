/*
 * Grants a request only once the gap has passed since the last grant.
 */
#include "world/rate_limiter.h"

#include "platform/platform.h"

namespace kv {

bool RateLimiter::Allow() {
  const std::uint32_t now = ThePlatform().Milliseconds();
  if (last_ && now - *last_ < gap_) return false;
  last_ = now;
  return true;
}

}  // namespace kv
