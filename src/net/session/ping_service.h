// Measuring the way to other machines.
#pragma once

#include <cstdint>

namespace kv {

// From the main loop: hands finished pings to whoever asked for them.
void PollPingResults(std::uint32_t now);

}  // namespace kv
