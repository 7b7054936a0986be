// A window that shows the game's picture as large as fits, with its proportions kept.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kv {

class SdlWindow {
 public:
  // Null when the system gives no window.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height,
                                         bool windowed);

  SDL_Window* Handle() const { return window_.get(); }
  bool IsWindowed() const { return windowed_; }

  [[nodiscard]] bool SetPictureSize(int width, int height);
  void SetGamma(const GammaRamp& ramp);
  void Present(const Frame& frame);
  // Shows the last frame again, as the window's new size asks.
  void Repaint();

  // The one transform between the window's pixels and the picture's.
  PointerPosition ToPicture(int x, int y) const;
  SDL_Point ToWindow(PointerPosition position) const;

 private:
  struct Deleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };
  template <class T>
  using Owned = std::unique_ptr<T, Deleter>;

  SDL_Rect Viewport() const;
  SDL_Texture* Enlarge(int factor);

  Owned<SDL_Window> window_;
  Owned<SDL_Renderer> renderer_;
  Owned<SDL_Texture> picture_;
  Owned<SDL_Texture> enlarged_;
  int enlargement_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool windowed_ = false;
  std::vector<std::uint32_t> colours_;  // For every 565 pixel, its colour after gamma.
  std::vector<std::uint16_t> shown_;    // The last frame, to find the rows that differ.
  std::vector<std::uint32_t> converted_;
};

}  // namespace kv
