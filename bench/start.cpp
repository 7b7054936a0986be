// How soon the game shows its first picture in a real window, and what the main menu costs while
// nobody touches it. A first start plays the logo before the menu; the idle share is taken on the
// menu alone, once the logo has ended.

#include <chrono>
#include <ctime>
#include <iostream>

#include "app/application.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "figures.h"
#include "frontend/main_menu.h"
#include "platform/sdl/sdl_platform.h"

namespace {

constexpr double kFixedWaitSeconds = 0.5;
constexpr double kIdleSeconds = 10;
constexpr double kLongestLogoSeconds = 60;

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

  bool running = true;
  while (running && !TheInterface().IsInterfaceScreenOpen(screen::kMainMenu) &&
         WallSeconds() < shown + kLongestLogoSeconds) {
    running = StepMainLoop();
  }
  const double menu = WallSeconds();
  if (!TheInterface().IsInterfaceScreenOpen(screen::kMainMenu)) {
    std::cerr << "The main menu never opened\n";
    return EXIT_FAILURE;
  }

  const double busyBefore = ProcessorSeconds();
  while (WallSeconds() < menu + kIdleSeconds && StepMainLoop()) {
  }
  const double busyShare = (ProcessorSeconds() - busyBefore) / (WallSeconds() - menu);
  ShutdownApplication();
  InstallPlatform(nullptr);

  Figures figures;
  figures.AtMost("start.first_picture_after_waits", shown - start - kFixedWaitSeconds, "s", 0.3);
  std::cout << Format("start.logo %.3g s until the menu opened\n", menu - shown);
  figures.AtMost("start.idle_load", 100 * busyShare, "%", 5);
  return figures.ExitCode();
}
