// The flip step, the frames that it makes, and the blank screen between two scenes.
#include <algorithm>
#include <utility>

#include "core/system/process_state.h"
#include "display/display_system.h"

namespace kv {
namespace {

constexpr int kFlipStepMs = 10;
constexpr int kAgeingPeriodMs = 5000;
constexpr int kTransitionPauseMs = 100;  // Time for a frame without the cursor.
constexpr int kTransitionStepMs = 50;

// Cuts one end only: a span that starts before the limit keeps its far end.
void LimitSpan(int& start, int& length, int limitStart, int limitLength) {
  // The end is summed in 64 bits, as start plus length may exceed an int. For a limit of 8 to 28,
  // a span from 5 to 15 becomes 8 to 15, and one from 12 to 42 becomes 12 to 28. A span wholly
  // outside gets a length of 0 or less.
  const std::int64_t end = std::int64_t{start} + length;
  if (start < limitStart) {
    start = limitStart;
    length = ToCoordinate(end - start);
  } else {
    length = ToCoordinate(std::min(end, std::int64_t{limitStart} + limitLength) - start);
  }
}

Rect LimitToComposeRect(Rect area, const Rect& limit) {
  LimitSpan(area.x, area.width, limit.x, limit.width);
  LimitSpan(area.y, area.height, limit.y, limit.height);
  return area;
}

}  // namespace

// Locks nest, and an unlock too many leaves the count at 0 instead of cancelling a later lock.
void DisplaySystem::LockDisplay(bool lock) {
  lockCount_ = std::max(lockCount_ + (lock ? 1 : -1), 0);
}

void DisplaySystem::StartFlipThread() {
  // A running timer is stopped first, since flipTimer_ can hold only one and the older would go on
  // unowned.
  StopFlipThread();
  const std::uint32_t now = ThePlatform().Milliseconds();
  nextFrameTime_ = now + framePeriodMs_;
  nextAgeingTime_ = now + kAgeingPeriodMs;
  flipTimer_ =
      ThePlatform().StartTimer(kFlipStepMs, TimerScope::kAlsoInWaits, [this] { FlipThreadMain(); });
}

void DisplaySystem::StopFlipThread() {
  if (flipTimer_ != TimerId::kNone) ThePlatform().StopTimer(flipTimer_);
  flipTimer_ = TimerId::kNone;
}

// A timer step that arrives while the display is locked, for instance while a frame is being made,
// is dropped and not made up for.
void DisplaySystem::FlipThreadMain() {
  if (lockCount_ == 0) StepFlipThread();
}

void DisplaySystem::StepFlipThread() {
  if (suspended_) return;
  // While the screen is blank or the program is closing, no frames are made, but the window is
  // still updated.
  if (!blank_ && !TheProcess().closingFlag) {
    const std::uint32_t now = ThePlatform().Milliseconds();
    if (HasReached(now, nextFrameTime_)) {
      // The cursor is refreshed at most once after each frame, because the exchange clears the
      // flag. With a period of 40 ms and steps of 10, a frame at 0 is followed by a refresh at 10,
      // and then by window updates alone until 40.
      RunFrame(now);
    } else if (cursorRefresh_ && std::exchange(frameJustDone_, false)) {
      RefreshCursorOnScreen(now);
    }
  }
  UpdateWindow();
}

void DisplaySystem::RunFrame(std::uint32_t now) {
  const DisplayLock lock(*this);
  // Counted from now and not from the time that was due, so late frames are not caught up in a
  // burst: due at 100 but run at 107, a period of 40 gives 147.
  nextFrameTime_ = now + framePeriodMs_;
  if (HasReached(now, nextAgeingTime_)) {
    nextAgeingTime_ = now + kAgeingPeriodMs;
    AgeSurfaceCache();
  }

  // This comes before presenting, so what the callback draws is part of this frame.
  if (drawCallback_) drawCallback_();
  if (cursorOnly_ && cursorInFrames_) {
    RefreshCursorOnScreen(now);
  } else {
    PresentDisplayFrame({.drawCursor = cursorInFrames_});
  }
  frameJustDone_ = true;
}

void DisplaySystem::PresentDisplayFrame(FrameOptions options) {
  const DisplayLock lock(*this);
  if (blank_) {
    PresentBlankFrame();
  } else {
    const std::uint32_t now = ThePlatform().Milliseconds();
    if (options.compose) {
      StepScreenObjectMoves();
      StepScreenObjectAnimations(now);
      ComposeScreenObjects();
    }
    // The cursor goes on top of the composed objects and marks its own dirty areas, so it must
    // come after composing and before presenting. Once presented, it is taken out of the back
    // buffer, so that the next frame does not find it there.
    if (options.drawCursor) DrawMouseCursor(now);
    PresentDirtyAreas();
    if (options.drawCursor) SaveCursorBackground();
  }
  if (!suspended_) UpdateWindow();
}

void DisplaySystem::PresentDirtyAreas() {
  const Rect limit = composeRect_.value_or(GetDisplayBounds());
  DisplayDirtyList& dirty = DirtyList();
  if (dirty.IsWholeScreen()) {
    InvalidateWindow();  // It may have been uncovered, and needs even pixels that it had before.
    PresentRect(limit);
  }
  for (const Rect& area : dirty.Areas()) PresentRect(LimitToComposeRect(area, limit));
  // Areas outside the limit are forgotten too, although they were not presented.
  dirty.Clear();
}

void DisplaySystem::PresentBlankFrame() {
  SelectDrawSurface(DrawSurface::kPrimary);
  FillRectRgb(kScreen, GetDisplayBounds(), kBlack);
  DrawBlankScreenPicture();
  SelectDrawSurface(DrawSurface::kBackBuffer);
  // The saved pixels belong to the picture that was just painted over; restoring them would put a
  // patch of it on the black. Marking the whole display dirty makes the next ordinary frame
  // repaint everything.
  ForgetCursorBackground();
  InvalidateWholeDisplay();
}

void DisplaySystem::SetDisplayDrawCallback(std::function<void()> callback) {
  drawCallback_ = std::move(callback);
}

void DisplaySystem::SetDisplayComposeRect(std::optional<Rect> area) {
  // A negative x means no limit, the same as no area.
  composeRect_ = area && area->x >= 0 ? area : std::nullopt;
}

void DisplaySystem::SetDisplayBlank(bool blank) {
  blank_ = blank;
  if (blank) return;
  // Leaving the blank screen takes back one hiding of the cursor, namely the one from
  // RunScreenTransition, and does nothing if the cursor is already shown.
  ShowMouseCursor();
  blankPicture_.reset();
  cursorRefresh_ = true;
}

void DisplaySystem::ShowBlankScreenPicture(SurfaceId picture) {
  // kScreen stands for no picture. Otherwise the picture stays set until the blank screen is left.
  blankPicture_ = picture == kScreen ? std::nullopt : std::optional(picture);
  PresentDisplayFrame();
}

void DisplaySystem::DrawBlankScreenPicture() {
  if (!blank_ || !blankPicture_) return;
  const Size size = GetSurfaceSize(*blankPicture_);
  // Drawn to the primary surface, which PresentBlankFrame has selected. A picture of 320 on a
  // display of 640 starts at 160.
  BlitSurface(*blankPicture_, Rect::At({}, size), kScreen,
              {(GetDisplayWidth() - size.width) / 2, (GetDisplayHeight() - size.height) / 2});
}

void DisplaySystem::RunScreenTransition(int steps, bool showCursor) {
  if (blank_) return;
  HideMouseCursor();
  // The lock is taken only after this pause, because a frame must still run to present the picture
  // without its cursor.
  ThePlatform().Wait(kTransitionPauseMs);

  const DisplayLock lock(*this);  // No frame may paint over the fading picture.
  cursorRefresh_ = false;
  for (int step = 0; step < steps; ++step) {
    // Each step halves what the last one left on the primary surface, so after 4 steps a sixteenth
    // remains. The back buffer is not touched.
    WithPixelFormat(GetPixelFormat(), [&](auto codec) {
      ForEachPixel(GetDisplayPrimarySurface(), [&](Pixel& pixel) { pixel = codec.Halve(pixel); });
    });
    // The flip steps are locked out here, so the window has to be updated by hand.
    if (!suspended_) UpdateWindow();
    ThePlatform().Wait(kTransitionStepMs);
  }
  ForgetCursorBackground();
  SetDisplayBlank(true);
  if (showCursor) ShowMouseCursor();
}

}  // namespace kv
