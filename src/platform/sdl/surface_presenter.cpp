#include <algorithm>
#include <array>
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

// The part of the window that a change reaches.
SDL_Rect Reach(const Picture& picture, const SDL_Rect& changed, const SDL_Rect& viewport) {
  const int left = std::max(changed.x * viewport.w / picture.width - 1, 0);
  const int top = std::max(changed.y * viewport.h / picture.height - 1, 0);
  const int right = std::min((changed.x + changed.w) * viewport.w / picture.width + 1, viewport.w);
  const int bottom =
      std::min((changed.y + changed.h) * viewport.h / picture.height + 1, viewport.h);
  return {viewport.x + left, viewport.y + top, right - left, bottom - top};
}

void BlackenAround(const SDL_Rect& viewport, SDL_Surface& surface) {
  const int right = viewport.x + viewport.w;
  const int bottom = viewport.y + viewport.h;
  const std::array bars{
      SDL_Rect{0, 0, viewport.x, surface.h}, SDL_Rect{right, 0, surface.w - right, surface.h},
      SDL_Rect{0, 0, surface.w, viewport.y}, SDL_Rect{0, bottom, surface.w, surface.h - bottom}};
  for (const SDL_Rect& bar : bars) SDL_FillRect(&surface, &bar, 0);
}

class SurfacePresenter final : public Presenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

  void Show(const Picture& picture, const SDL_Rect& changed, const SDL_Rect& viewport) override {
    SDL_Surface* const surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    const SDL_Rect reach = Reach(picture, changed, viewport);
    SDL_Rect area;
    if (!SDL_IntersectRect(&reach, &whole, &area)) return;
    Scale(picture, viewport, area, *surface);

    // Only a whole picture can have another viewport than the last, and so other black bars.
    const bool isWhole = changed.w == picture.width && changed.h == picture.height;
    if (isWhole) BlackenAround(viewport, *surface);
    SDL_UpdateWindowSurfaceRects(window_, isWhole ? &whole : &area, 1);
  }

 private:
  // Row by row: two of the picture's are mixed into one, which is then stretched.
  void Scale(const Picture& picture, const SDL_Rect& viewport, const SDL_Rect& area,
             SDL_Surface& surface) {
    columns_.clear();
    for (int x = area.x; x < area.x + area.w; ++x) {
      columns_.push_back(TapAt(x - viewport.x, viewport.w, picture.width));
    }
    mixed_.resize(picture.width);
    stretched_.resize(area.w);
    for (int y = area.y; y < area.y + area.h; ++y) {
      const Tap row = TapAt(y - viewport.y, viewport.h, picture.height);
      const auto upper = picture.pixels.subspan(row.first * picture.width);
      const auto lower = picture.pixels.subspan(row.second * picture.width);
      for (int x = columns_.front().first; x <= columns_.back().second; ++x) {
        mixed_[x] = Mix(upper[x], lower[x], row.shareOfSecond);
      }
      std::ranges::transform(columns_, stretched_.begin(), [&](const Tap& tap) {
        return Mix(mixed_[tap.first], mixed_[tap.second], tap.shareOfSecond);
      });
      auto* const target = static_cast<std::uint8_t*>(surface.pixels) + y * surface.pitch +
                           area.x * surface.format->BytesPerPixel;
      SDL_ConvertPixels(area.w, 1, SDL_PIXELFORMAT_RGB888, stretched_.data(),
                        area.w * sizeof(std::uint32_t), surface.format->format, target,
                        surface.pitch);
    }
  }

  SDL_Window* window_;
  std::vector<Tap> columns_;
  std::vector<std::uint32_t> mixed_;
  std::vector<std::uint32_t> stretched_;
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
