// Opening and closing the display, its window and its size.
#include "display/display_system.h"

#include <algorithm>

#include "core/files/folders.h"
#include "core/system/log_file.h"

namespace kv {
namespace {

// In bits per pixel, and asked only of a desktop that is to hold the game in a window.
constexpr int kLeastDesktopDepth = 15;

}  // namespace

// Each `*this` is the part of that type, which is built by then.
DisplaySystem::DisplaySystem()
    : SurfaceTable(*this, *this),
      Painter(*this, *this, *this),
      TextPainter(*this, *this, *this),
      ScreenObjectLayer(*this, *this),
      Compositor(*this, *this, *this, *this, *this),
      MouseCursor(*this, *this, *this, DirtyList()) {}

// The base parts are destroyed after this body, so closing can still use all of them.
DisplaySystem::~DisplaySystem() { CloseDisplaySystem(); }

// Stops at the first step that fails and leaves the earlier ones standing for `CloseDisplaySystem`
// to undo. The flip step starts last, when the window, the configuration, the buffers and the
// cursor surfaces are there for its frames.
bool DisplaySystem::OpenDisplaySystem(const DisplaySettings& settings) {
  const LogSection section;
  if (settings.archives == nullptr) return Fail(DisplayError::kNoArchives);
  SetImageArchives(settings.archives);
  SetSurfaceMemoryBudget(settings.cacheBudget);
  windowed_ = settings.windowed;
  composeRect_.reset();

  const Size size = kDisplayModeSizes[settings.mode];
  WriteLogLine("Selected graphics mode %dx%dx%d", size.width, size.height, kDisplayDepth);
  if (!CreateMainWindow(settings, size)) return false;

  WriteLogLine("Read in XCG file");
  if (!ReadGraphicsConfig(settings.configFile)) return false;
  OpenDirectDraw(size);
  CreateCursorSurfaces();

  // A period of zero or less becomes one millisecond, and slides get the same corrected value.
  framePeriodMs_ = std::max(settings.framePeriodMs, 1);
  SetSlideStepTime(framePeriodMs_);
  StartFlipThread();
  return true;
}

bool DisplaySystem::CreateMainWindow(const DisplaySettings& settings, Size size) {
  Platform& platform = ThePlatform();
  if (windowed_) {
    WriteLogLine("Opening up in windowed mode");
    const int depth = platform.DescribeDesktop().value_or(Desktop{}).bitsPerPixel;
    if (depth < kLeastDesktopDepth) return Fail(DisplayError::kDesktopTooShallow, depth);
  }

  // A second copy of the game would share this one's heroes and saved games.
  hasWindow_ = platform.ClaimFolder(GetUserFolder()) &&
               platform.OpenWindow(settings.title, size.width, size.height, windowed_);
  if (!hasWindow_) {
    WriteLogLine("Error opening up main window");
    return Fail(DisplayError::kWindowFailed);
  }
  // The callback can still refuse the window. Closing it clears `hasWindow_`, so the line below
  // then reports failure.
  if (settings.afterWindow && !settings.afterWindow()) DestroyMainWindow();
  return hasWindow_;
}

// Does nothing without a window, so closing after a failed opening, or twice, is harmless to the
// platform's window.
void DisplaySystem::DestroyMainWindow() {
  if (hasWindow_) ThePlatform().CloseWindow();
  hasWindow_ = false;
}

// The start-up log names every step, although none of them can fail.
void DisplaySystem::OpenDirectDraw(Size size) {
  for (const std::string_view step :
       {"Initialize DirectDraw", "Creating DirectDraw Object", "Get Exclusive mode",
        "Set Display mode", "Create Primary Surface", "Create Back Buffer"}) {
    WriteLogLine(step);
  }
  CreateScreenBuffers(size, ThePlatform().ScreenFormat());
  WriteLogLine(IsDisplay555() ? "This surface is a 555 surface" : "This surface is a 565 surface");
  WriteLogLine("Initialize DirectDraw Gamma");
  SetDisplayGamma({});
  WriteLogLine("DirectDraw has been successfully opened");
}

// The flip step must stop first, or a frame could fall due while the surfaces and the window are
// being taken away. The buffers shrink to an empty size but keep their pixel format.
void DisplaySystem::CloseDisplaySystem() {
  StopFlipThread();
  ReleaseCursorSurfaces();
  CreateScreenBuffers({}, GetPixelFormat());
  DestroyMainWindow();
  ResetSurfaces({});
}

void DisplaySystem::SetDisplayState(const DisplayStateChange& change) {
  // An absent value does not equal true, so the window is minimised only on the step from active
  // to suspended, not on a repeated request.
  if (change.suspended == true && !suspended_) ThePlatform().MinimiseWindow();
  suspended_ = change.suspended.value_or(suspended_);
  windowed_ = change.windowed.value_or(windowed_);
  if (change.size) RecreateDisplayMode(*change.size);
}

void DisplaySystem::RecreateDisplayMode(Size size) {
  // Comes before the size test, so that asking for the present size still redraws everything.
  InvalidateWholeDisplay();
  if (size == GetDisplaySize()) return;
  // The platform must accept the size before the buffers change; an empty or refused size leaves
  // the old ones in use.
  if (Rect::At({}, size).IsEmpty() || !ThePlatform().SetPictureSize(size.width, size.height)) {
    Fail(DisplayError::kModeFailed);
    return;
  }
  CreateScreenBuffers(size, GetPixelFormat());
  // What the cursor had saved from under itself came from the old buffers and must not be put back
  // into the new ones.
  ForgetCursorBackground();
}

void DisplaySystem::MoveDisplayWindow(Point corner) {
  // A full-screen picture has no corner to move.
  if (!windowed_) return;
  ThePlatform().MoveWindow(corner.x, corner.y);
  InvalidateWholeDisplay();
}

}  // namespace kv
