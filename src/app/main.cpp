/*
 * Installs the SDL platform before the application runs and removes it only after ApplicationMain
 * has returned.
 */
#include <span>

#include "app/application.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"

int main(int argc, char** argv) {
  kv::InstallPlatform(kv::MakeSdlPlatform(kv::ExecutablePath().parent_path()));
  const int exitCode = kv::ApplicationMain(kv::JoinCommandLine(std::span(argv, argc)));
  kv::InstallPlatform(nullptr);
  return exitCode;
}
