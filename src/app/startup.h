// Start-up, which makes every long-lived component in a fixed order. A phase that fails has
// prepared its start-up error.
#pragma once

#include <string_view>

namespace kv {

// The log, the switches, the texts, and a look at the desktop.
[[nodiscard]] bool StartupPhase1(std::string_view commandLine);
// Everything else, up to the first screen.
[[nodiscard]] bool StartupPhase2();

// Asks the system to keep its screen saver away while it is off.
void SetTaskSwitching(bool on);

}  // namespace kv
