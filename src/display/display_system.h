// The one object through which everything reaches the screen. It is put together from parts that
// each know only those before them, and their operations are its own:
//
//   DisplayStatus      the last error
//   ScreenBuffers      size, pixel format, back buffer, primary surface, gamma
//   SurfaceTable       numbered surfaces, locking, the image cache
//   Painter            blits, fills, lines, the clip rectangle
//   TextPainter        text
//   ScreenObjectLayer  screen objects and dirty areas
//   Compositor         draws the screen objects
//   MouseCursor        the cursor
//
// The class itself adds what needs them all: opening and closing, and the frames.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/component.h"
#include "core/system/display_modes.h"
#include "display/display_status.h"
#include "display/drawing/painter.h"
#include "display/fonts/text_painter.h"
#include "display/frames/mouse_cursor.h"
#include "display/objects/compositor.h"
#include "display/objects/screen_object_layer.h"
#include "display/screen_buffers.h"
#include "display/surfaces/surface_table.h"
#include "platform/platform.h"

namespace kv {

inline constexpr int kDisplayDepth = 16;

struct DisplaySettings {
  std::string_view configFile;
  DisplayMode mode = kMenuDisplayMode;
  XcrManager* archives = nullptr;
  std::int64_t cacheBudget = 0;
  std::string_view title = kProductTitle;
  int framePeriodMs = 40;
  bool windowed = false;
  std::function<bool()> afterWindow;  // Runs once the window exists; false gives up.
};

struct DisplayState {
  bool suspended = false;  // The game is in the background.
  bool windowed = false;
  Size size;
};

// What is not given stays as it is: SetDisplayState({.suspended = true}).
struct DisplayStateChange {
  std::optional<bool> suspended;
  std::optional<bool> windowed;
  std::optional<Size> size;
};

struct FrameOptions {
  bool drawCursor = true;
  bool compose = true;
};

// For a caller that has composed the frame and drawn the cursor itself.
inline constexpr FrameOptions kPresentOnly{.drawCursor = false, .compose = false};

class DisplaySystem : public DisplayStatus,
                      public ScreenBuffers,
                      public SurfaceTable,
                      public Painter,
                      public TextPainter,
                      public ScreenObjectLayer,
                      public Compositor,
                      public MouseCursor {
 public:
  DisplaySystem();
  DisplaySystem(const DisplaySystem&) = delete;
  ~DisplaySystem();

  [[nodiscard]] bool OpenDisplaySystem(const DisplaySettings& settings);
  void CloseDisplaySystem();

  DisplayState GetDisplayState() const { return {suspended_, windowed_, GetDisplaySize()}; }
  bool IsDisplaySuspended() const { return suspended_; }
  // A new size clears the screen and keeps all other surfaces.
  void SetDisplayState(const DisplayStateChange& change);
  void MoveDisplayWindow(Point corner);

  // Holds back the periodic flip step, which also runs during waits, so that it never shows a
  // half-built screen. Calls nest; DisplayLock pairs them.
  void LockDisplay(bool lock);

  // The flip step is periodic work of the main thread. It makes a frame when one is due.
  void StartFlipThread();
  void StopFlipThread();
  void StepFlipThread();
  void PresentDisplayFrame(FrameOptions options = {});

  // Runs before each frame of the flip step.
  void SetDisplayDrawCallback(std::function<void()> callback);
  // During a battle, which composes its own frames, the flip step only moves the cursor.
  void SetDisplayCursorOnly(bool cursorOnly) { cursorOnly_ = cursorOnly; }
  bool IsDisplayCursorOnly() const { return cursorOnly_; }
  // Whether the flip step moves the cursor between frames, and whether it draws it in them.
  void SetCursorRefreshEnabled(bool enabled) { cursorRefresh_ = enabled; }
  void SetDisplayCursorDrawing(bool enabled) { cursorInFrames_ = enabled; }
  // The area that frames present; without one, or with a negative x, the whole screen.
  void SetDisplayComposeRect(std::optional<Rect> area);

  // While blank, the flip step rests and a frame shows only black and the blank picture. Ending it
  // shows the cursor once and turns its refresh back on.
  void SetDisplayBlank(bool blank);
  bool IsDisplayBlanked() const { return blank_; }
  void ShowBlankScreenPicture(SurfaceId picture);
  void DrawBlankScreenPicture();

  // Fades to black by halving the brightness, and leaves the display blank. Blocks meanwhile.
  void RunScreenTransition(int steps = 6, bool showCursor = true);

  // Writes the back buffer as a BMP; by default all of it, under the next free name in the user's
  // folder.
  bool SaveScreenshot(std::optional<Rect> area = {}, std::string_view fileName = {});

 private:
  bool CreateMainWindow(const DisplaySettings& settings, Size size);
  void DestroyMainWindow();
  void OpenDirectDraw(Size size);
  void RecreateDisplayMode(Size size);
  // What the flip timer runs every 10 ms: a step, unless the display is locked.
  void FlipThreadMain();
  void RunFrame(std::uint32_t now);
  void PresentDirtyAreas();
  void PresentBlankFrame();

  bool hasWindow_ = false;
  bool windowed_ = false;
  bool suspended_ = false;
  int lockCount_ = 0;

  TimerId flipTimer_ = TimerId::kNone;
  int framePeriodMs_ = 0;
  std::uint32_t nextFrameTime_ = 0;
  std::uint32_t nextAgeingTime_ = 0;
  std::function<void()> drawCallback_;
  std::optional<Rect> composeRect_;
  std::optional<SurfaceId> blankPicture_;
  bool blank_ = false;
  bool cursorOnly_ = false;
  bool cursorRefresh_ = true;
  bool cursorInFrames_ = true;
  bool frameJustDone_ = false;
};

inline DisplaySystem& TheDisplay() { return Component<DisplaySystem>::Get(); }

// Holds the display lock for a scope.
class DisplayLock {
 public:
  explicit DisplayLock(DisplaySystem& display = TheDisplay()) : display_(display) {
    display_.LockDisplay(true);
  }
  DisplayLock(const DisplayLock&) = delete;
  ~DisplayLock() { display_.LockDisplay(false); }

 private:
  DisplaySystem& display_;
};

}  // namespace kv
