// The life of the program, on whichever platform is installed.
#pragma once

#include <string_view>

namespace kv {

// Starts, runs until the window closes, and shuts down. Returns the exit code.
int ApplicationMain(std::string_view commandLine);

// Its three stages, for a caller that wants to step the loop itself. A start that fails has said
// why and has left nothing to shut down.
[[nodiscard]] bool StartApplication(std::string_view commandLine);
// One event, one tick or one rest. False once the window has closed.
[[nodiscard]] bool StepMainLoop();
void ShutdownApplication();

}  // namespace kv
