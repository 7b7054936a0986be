// The gallery in a real window: build the targets control_gallery and gallery_content.

#include "app/application.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "play/gallery/gallery.h"

int main() {
  using namespace kv;
  InstallPlatform(MakeSdlPlatform(ExecutablePath().parent_path()));
  if (!StartApplication("gallery")) return 1;
  std::vector<InterfaceEvent> events;
  gallery::Open(events);
  while (StepMainLoop()) events.clear();
  ShutdownApplication();
  InstallPlatform(nullptr);
}
