/*
 * Runs the program from start through loop to shutdown; a failed start shows its error and
 * abandons itself, so ShutdownApplication follows only a successful one.
 */
#include "app/application.h"

#include <cstdlib>

#include "app/shutdown.h"
#include "app/startup.h"
#include "app/startup_error.h"

namespace kv {

int ApplicationMain(std::string_view commandLine) {
  if (!StartApplication(commandLine)) return EXIT_FAILURE;
  while (StepMainLoop()) {
  }
  ShutdownApplication();
  return EXIT_SUCCESS;
}

bool StartApplication(std::string_view commandLine) {
  if (StartupPhase1(commandLine) && StartupPhase2()) return true;
  ShowStartupError();
  AbandonStartup();
  return false;
}

}  // namespace kv
