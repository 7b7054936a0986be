// A window that shows the game's picture as large as fits, with its proportions kept.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/presenter.h"

namespace kv {

class SdlWindow {
 public:
  // Null when the system gives no window.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height,
                                         bool windowed);

  SDL_Window* Handle() const { return window_.get(); }
  bool IsWindowed() const { return windowed_; }

  void SetPictureSize(int width, int height);
  void SetGamma(const GammaRamp& ramp);
  void Present(const Frame& frame);
  // Shows the last frame again, as the window's new size asks.
  void Repaint();

  // The picture's own size, or as large as fits the room with its proportions kept.
  static SDL_Point FitInside(int width, int height, int roomWidth, int roomHeight);

  // The one transform between the window's pixels and the picture's.
  PointerPosition ToPicture(int x, int y) const;
  SDL_Point ToWindow(PointerPosition position) const;

 private:
  struct Closer {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };

  void FitWindowToDesktop();
  SDL_Rect Viewport() const;
  SDL_Rect FindChange(const Frame& frame) const;

  std::unique_ptr<SDL_Window, Closer> window_;
  std::unique_ptr<Presenter> presenter_;
  int width_ = 0;
  int height_ = 0;
  bool windowed_ = false;
  std::vector<std::uint32_t> colours_;  // For every 565 pixel, its colour after gamma.
  std::vector<std::uint16_t> shown_;    // The last frame; empty when all must be shown anew.
  std::vector<std::uint32_t> converted_;
};

}  // namespace kv
