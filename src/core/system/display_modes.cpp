/*
 * Keeps one table that says, for each screen size, whether it is on offer, and refills it from the
 * platform's description of the desktop. It starts out all true, so a caller that asks before the
 * probe finds every size; afterwards all rows agree, true with a desktop and false without.
 */
#include "core/system/display_modes.h"

#include "core/system/log_file.h"
#include "platform/platform.h"

namespace kv {
namespace {

SupportedModeTable supportedModes{{true, true, true, true, true}};

}  // namespace

void ProbeDirect3DModes() {
  const std::optional<Desktop> desktop = ThePlatform().DescribeDesktop();
  supportedModes.rows.fill(desktop.has_value());
  if (!desktop) return;

  const auto& version = desktop->driverVersion;
  WriteLogSeparator();
  WriteLogLine("Graphics Adapter: %s", desktop->adapter);
  WriteLogLine(" Graphics Driver: %s", desktop->driver);
  WriteLogLine("         Version: %d.%d.%d.%d", version[0], version[1], version[2], version[3]);
  for (const Size size : kDisplayModeSizes) {
    WriteLogLine("  Supported Mode: %dx%dx16 (%dHz) (%s)", size.width, size.height,
                 desktop->refreshRate,
                 ThePlatform().ScreenFormat() == PixelFormat::k555 ? "555" : "565");
  }
  WriteLogSeparator();
}

const SupportedModeTable& TheSupportedModes() { return supportedModes; }

}  // namespace kv
