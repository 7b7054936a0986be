// The screen: a back buffer that frames are drawn in, and the primary surface that the window
// shows. Both keep their pixels from one frame to the next.
#pragma once

#include <cstdint>

#include "display/pixel_format.h"
#include "display/pixel_view.h"

namespace kv {

enum class DrawSurface { kPrimary, kBackBuffer };

// How bright full red, green and blue are shown.
struct GammaLevels {
  std::uint16_t red = 0xFFFF;
  std::uint16_t green = 0xFFFF;
  std::uint16_t blue = 0xFFFF;

  // For the gamma option, 0 to 4.
  static constexpr GammaLevels ForOption(int option) {
    const auto level = static_cast<std::uint16_t>(0xFFFF - option * 0x1FFF);
    return {level, level, level};
  }
};

class ScreenBuffers {
 public:
  int GetDisplayWidth() const { return GetDisplaySize().width; }
  int GetDisplayHeight() const { return GetDisplaySize().height; }
  Size GetDisplaySize() const { return back_.Extent(); }
  Rect GetDisplayBounds() const { return Rect::At({}, GetDisplaySize()); }
  PixelFormat GetPixelFormat() const { return format_; }
  bool IsDisplay555() const { return format_ == PixelFormat::k555; }

  // Views are good until the screen's size changes.
  PixelView GetDisplayBackSurface() { return back_.View(); }
  // What is drawn here reaches the window with the next flip step. Ask anew for each drawing.
  PixelView GetDisplayPrimarySurface();

  // Chooses what kScreen stands for. Whoever selects the primary surface switches back at once.
  void SelectDrawSurface(DrawSurface surface) { drawSurface_ = surface; }
  PixelView GetDrawSurface();

  // Copies an area of the back buffer to the same place on the primary surface.
  void PresentRect(const Rect& area);
  // Hands the primary surface to the window, if it has changed.
  void UpdateWindow();

  // With a duration it fades, and blocks meanwhile.
  void SetDisplayGamma(GammaLevels levels, int durationMs = 0);

 protected:
  void CreateScreenBuffers(Size size, PixelFormat format);
  void InvalidateWindow() { windowIsStale_ = true; }

 private:
  PixelBuffer back_;
  PixelBuffer primary_;
  PixelFormat format_ = PixelFormat::k565;
  DrawSurface drawSurface_ = DrawSurface::kBackBuffer;
  GammaLevels gamma_;
  bool windowIsStale_ = false;
};

}  // namespace kv
