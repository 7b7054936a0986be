// Draws the dirty parts of the screen objects into the back buffer, from back to front, leaving out
// whatever an opaque object hides.
#pragma once

#include <optional>
#include <vector>

#include "display/objects/screen_object_layer.h"

namespace kv {

class ScreenBuffers;

// The parts of `area` outside `excluded`. There are none when it reaches beyond on three sides or
// on all four: what two rectangles cannot describe is left alone.
std::vector<Rect> SplitRectAroundExcludedRect(const Rect& area, const Rect& excluded);

class Compositor {
 public:
  Compositor(ScreenBuffers& screen, SurfaceTable& surfaces, Painter& painter, TextPainter& text,
             ScreenObjectLayer& objects)
      : screen_(screen), surfaces_(surfaces), painter_(painter), text_(text), objects_(objects) {}

  // Leaves the dirty list for the frame to present.
  void ComposeScreenObjects();

  // An area, such as that of a playing video, which a redraw of the whole screen spares.
  void SetDisplayExcludedRect(const Rect& area) { excluded_ = area; }
  void ClearDisplayExcludedRect() { excluded_.reset(); }

 private:
  std::vector<Rect> AreasToCompose();
  void DrawObject(const ScreenObject& object, const DrawRequest& request);
  void DrawFadingObject(const ScreenObject& object, const Rect& part);
  void DrawContent(const ScreenObject& object, const DrawRequest& request);

  ScreenBuffers& screen_;
  SurfaceTable& surfaces_;
  Painter& painter_;
  TextPainter& text_;
  ScreenObjectLayer& objects_;
  std::optional<Rect> excluded_;
};

}  // namespace kv
