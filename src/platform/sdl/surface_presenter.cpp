#include <algorithm>
#include <vector>

#include "platform/sdl/presenter.h"

namespace kv {
namespace {

constexpr std::uint32_t kWhole = 256;

// The picture's pixels that one of the window's covers, along one axis.
struct Tap {
  int first = 0;
  int second = 0;
  std::uint32_t shareOfSecond = 0;
};

Tap TapAt(int position, int shownLength, int pictureLength) {
  const int start = position * pictureLength;
  const int first = start / shownLength;
  const int overhang = std::max(start + pictureLength - (first + 1) * shownLength, 0);
  return {first, std::min(first + 1, pictureLength - 1), overhang * kWhole / pictureLength};
}

// Red and blue lie far enough apart to be mixed in one multiplication.
std::uint32_t Mix(std::uint32_t first, std::uint32_t second, std::uint32_t shareOfSecond) {
  const auto mix = [&](std::uint32_t mask) {
    return ((first & mask) * (kWhole - shareOfSecond) + (second & mask) * shareOfSecond) / kWhole &
           mask;
  };
  return shareOfSecond == 0 ? first : mix(0xFF00FF) | mix(0x00FF00);
}

// The part of the viewport that a change reaches, relative to the viewport.
SDL_Rect Reach(const Picture& picture, const SDL_Rect& changed, const SDL_Rect& viewport) {
  const int left = std::max(changed.x * viewport.w / picture.width - 1, 0);
  const int top = std::max(changed.y * viewport.h / picture.height - 1, 0);
  const int right = std::min((changed.x + changed.w) * viewport.w / picture.width + 1, viewport.w);
  const int bottom =
      std::min((changed.y + changed.h) * viewport.h / picture.height + 1, viewport.h);
  return {left, top, right - left, bottom - top};
}

class SurfacePresenter final : public Presenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

  void Show(const Picture& picture, const SDL_Rect& changed, const SDL_Rect& viewport) override {
    SDL_Surface* const surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    SDL_Rect area = Reach(picture, changed, viewport);
    Scale(picture, area, viewport);
    area.x += viewport.x;
    area.y += viewport.y;

    // Only a whole picture can have another viewport than the last, and so other black bars.
    const bool isWhole = changed.w == picture.width && changed.h == picture.height;
    if (isWhole) SDL_FillRect(surface, nullptr, 0);
    SDL_Surface* const scaled = SDL_CreateRGBSurfaceWithFormatFrom(
        scaled_.data(), area.w, area.h, 32, area.w * sizeof(std::uint32_t), SDL_PIXELFORMAT_RGB888);
    SDL_BlitSurface(scaled, nullptr, surface, &area);
    SDL_FreeSurface(scaled);
    isWhole ? SDL_UpdateWindowSurface(window_) : SDL_UpdateWindowSurfaceRects(window_, &area, 1);
  }

 private:
  void Scale(const Picture& picture, const SDL_Rect& area, const SDL_Rect& viewport) {
    columns_.clear();
    for (int x = area.x; x < area.x + area.w; ++x) {
      columns_.push_back(TapAt(x, viewport.w, picture.width));
    }
    scaled_.resize(static_cast<std::size_t>(area.w) * area.h);
    auto out = scaled_.begin();
    for (int y = area.y; y < area.y + area.h; ++y) {
      const Tap row = TapAt(y, viewport.h, picture.height);
      const auto upper = picture.pixels.subspan(row.first * picture.width);
      const auto lower = picture.pixels.subspan(row.second * picture.width);
      const auto column = [&](int x) { return Mix(upper[x], lower[x], row.shareOfSecond); };
      for (const Tap& tap : columns_) {
        *out++ = Mix(column(tap.first), column(tap.second), tap.shareOfSecond);
      }
    }
  }

  SDL_Window* window_;
  std::vector<Tap> columns_;
  std::vector<std::uint32_t> scaled_;
};

}  // namespace

std::unique_ptr<Presenter> MakeSurfacePresenter(SDL_Window* window) {
  // Or SDL would put a renderer of its own behind the surface. Only X11 can do without one.
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  return std::make_unique<SurfacePresenter>(window);
}

}  // namespace kv
