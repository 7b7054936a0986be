// How soon the main menu shows in a real window, and what it costs while nobody touches it.

#include <chrono>
#include <ctime>

#include "app/application.h"
#include "display/display_system.h"
#include "figures.h"
#include "platform/sdl/sdl_platform.h"

namespace {

constexpr double kFixedWaitSeconds = 0.5;
constexpr double kIdleSeconds = 10;

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int main() {
  using namespace kv;
  const char* const launchedAt = std::getenv("LAUNCHED_AT");
  const double start = launchedAt != nullptr ? std::atof(launchedAt) : WallSeconds();

  InstallPlatform(MakeSdlPlatform(ExecutablePath().parent_path().parent_path() / "game"));
  if (!StartApplication("vorundale")) return EXIT_FAILURE;
  TheDisplay().UpdateWindow();
  const double shown = WallSeconds();

  const double busyBefore = ProcessorSeconds();
  while (WallSeconds() < shown + kIdleSeconds && StepMainLoop()) {
  }
  const double busyShare = (ProcessorSeconds() - busyBefore) / (WallSeconds() - shown);
  ShutdownApplication();
  InstallPlatform(nullptr);

  Figures figures;
  figures.AtMost("start.menu_after_waits", shown - start - kFixedWaitSeconds, "s", 0.3);
  figures.AtMost("start.idle_load", 100 * busyShare, "%", 5);
  return figures.ExitCode();
}
