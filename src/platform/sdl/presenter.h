// The two ways of getting the picture into the window at another size. Both keep text sharp: a
// pixel is enlarged as a square, and only the seams between pixels are smoothed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

namespace kv {

struct Picture {
  std::span<const std::uint32_t> pixels;  // 0x00RRGGBB, row after row.
  int width = 0;
  int height = 0;
};

class Presenter {
 public:
  virtual ~Presenter() = default;

  // Outside `changed` the picture is the one that was shown last.
  virtual void Show(const Picture& picture, const SDL_Rect& changed, const SDL_Rect& viewport) = 0;
};

// Lets the graphics card do the scaling. Null when it will not.
std::unique_ptr<Presenter> MakeTexturePresenter(SDL_Window* window);

// Scales only what has changed, which without a graphics card is far cheaper than imitating one.
std::unique_ptr<Presenter> MakeSurfacePresenter(SDL_Window* window);

}  // namespace kv
