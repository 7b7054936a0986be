// The game's own mouse cursor. A frame draws it into the back buffer and takes it out again once
// that is presented; between frames it is moved on the primary surface alone.
#pragma once

#include <cstdint>
#include <optional>

#include "core/content_ids.h"
#include "core/enums.h"
#include "display/drawing/clipping.h"
#include "display/screen_buffers.h"

namespace kv {

class DisplayDirtyList;
class Painter;
class SurfaceTable;
struct CursorDefinition;

inline constexpr CursorId kNoCursor{-1};

enum class CursorRect { kCurrent, kPrevious, kOnScreen, kOldOnScreen };
enum class VideoCursorStep { kSave = 1, kDraw, kRestore };

class MouseCursor {
 public:
  MouseCursor(ScreenBuffers& screen, SurfaceTable& surfaces, Painter& painter,
              DisplayDirtyList& dirty)
      : screen_(screen), surfaces_(surfaces), painter_(painter), dirty_(dirty) {}

  // Shows from the next drawing on. A cursor that does not exist or has no frames is ignored.
  void SetDisplayCursor(CursorId cursor);
  // The cursor that was last drawn, or kNoCursor.
  CursorId GetDisplayCursor() const { return state_.shown; }
  Size GetLargestCursorSize() const;

  Point GetCursorClientPos() const;
  void SetMousePosition(Point position);

  // These nest. Showing a cursor that is not hidden does nothing.
  void HideMouseCursor();
  void ShowMouseCursor();

  // Before a frame is presented: draws into the back buffer, and gives the area it marked dirty.
  std::optional<Rect> DrawMouseCursor(std::uint32_t now);
  // After a frame is presented: takes the cursor out of the back buffer again.
  void SaveCursorBackground();
  void RefreshCursorOnScreen(std::uint32_t now);
  void PresentCursorRect(CursorRect which);
  // For a video frame in the back buffer, which is presented between kDraw and kRestore.
  void DrawCursorOverVideo(VideoCursorStep step);

 protected:
  // Without cursor definitions the cursor stays off.
  void CreateCursorSurfaces();
  void ReleaseCursorSurfaces() { state_ = {}; }
  // For when the screen's pixels were replaced wholesale.
  void ForgetCursorBackground();

 private:
  // The pixels that the cursor covers.
  struct Background {
    Rect area;
    PixelBuffer pixels;

    static Background Take(ConstPixelView surface, const Rect& area);
    void Restore(PixelView surface) const;
  };

  struct State {
    bool enabled = false;
    bool wasVisible = false;
    int hideCount = 0;
    Point position;  // At the last drawing.
    CursorId requested = kNoCursor;
    CursorId shown = kNoCursor;
    int frame = 0;
    std::optional<std::uint32_t> nextFrameTime;
    EnumArray<CursorRect, Rect, 4> rects{};
    Background inBackBuffer;
    Background onScreen;
    Background inVideo;
  };

  bool IsCursorVisible() const { return state_.hideCount == 0; }
  const CursorDefinition* ShownCursor() const;
  bool AdvanceCursor(std::uint32_t now);
  BlitArea PlaceCursor() const;
  void PaintCursor(DrawSurface surface);

  ScreenBuffers& screen_;
  SurfaceTable& surfaces_;
  Painter& painter_;
  DisplayDirtyList& dirty_;
  State state_;
};

}  // namespace kv
