#include "platform/sdl/sdl_window.h"

#include <algorithm>

namespace kv {
namespace {

GammaRamp IdentityRamp() {
  GammaRamp ramp{};
  for (auto& channel : ramp) {
    for (std::size_t i = 0; i < channel.size(); ++i) {
      channel[i] = static_cast<std::uint16_t>(i * 257);
    }
  }
  return ramp;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int width, int height,
                                           bool windowed) {
  // Full screen is asked for at the desktop's size, so that it holds without a window manager too.
  SDL_Rect area{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  if (!windowed) SDL_GetDisplayBounds(0, &area);
  const Uint32 flags = windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP;

  auto opened = std::make_unique<SdlWindow>();
  opened->windowed_ = windowed;
  opened->window_.reset(SDL_CreateWindow(title.c_str(), area.x, area.y, area.w, area.h, flags));
  if (!opened->window_) return nullptr;
  opened->renderer_.reset(SDL_CreateRenderer(opened->Handle(), -1, 0));
  if (!opened->renderer_ || !opened->SetPictureSize(width, height)) return nullptr;
  opened->SetGamma(IdentityRamp());
  return opened;
}

bool SdlWindow::SetPictureSize(int width, int height) {
  Owned<SDL_Texture> picture(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                               SDL_TEXTUREACCESS_STREAMING, width, height));
  if (!picture) return false;
  picture_ = std::move(picture);
  enlarged_.reset();
  width_ = width;
  height_ = height;
  shown_.clear();
  if (windowed_) SDL_SetWindowSize(Handle(), width, height);
  return true;
}

void SdlWindow::SetGamma(const GammaRamp& ramp) {
  const auto shade = [&](int channel, std::uint32_t value, std::uint32_t maximum) {
    return static_cast<std::uint32_t>(ramp[channel][value * 255 / maximum] >> 8);
  };
  colours_.resize(1 << 16);
  for (std::uint32_t pixel = 0; pixel < colours_.size(); ++pixel) {
    colours_[pixel] = shade(0, pixel >> 11, 31) << 16 | shade(1, (pixel >> 5) & 63, 63) << 8 |
                      shade(2, pixel & 31, 31);
  }
  shown_.clear();
}

void SdlWindow::Present(const Frame& frame) {
  if (frame.width != width_ || frame.height != height_) return;
  const auto row = [&](std::span<const std::uint16_t> pixels, int y) {
    return pixels.subspan(static_cast<std::size_t>(y) * width_, width_);
  };
  const auto unchanged = [&](int y) {
    return !shown_.empty() && std::ranges::equal(row(frame.pixels, y), row(shown_, y));
  };
  int top = 0;
  int bottom = height_;
  while (top < bottom && unchanged(top)) ++top;
  while (top < bottom && unchanged(bottom - 1)) --bottom;

  if (top < bottom) {
    const std::size_t start = static_cast<std::size_t>(top) * width_;
    const auto changed =
        frame.pixels.subspan(start, static_cast<std::size_t>(bottom - top) * width_);
    shown_.resize(frame.pixels.size());
    converted_.resize(frame.pixels.size());
    std::ranges::copy(changed, shown_.data() + start);
    std::ranges::transform(changed, converted_.begin(),
                           [&](std::uint16_t pixel) { return colours_[pixel]; });
    const SDL_Rect rows{0, top, width_, bottom - top};
    SDL_UpdateTexture(picture_.get(), &rows, converted_.data(), width_ * sizeof(std::uint32_t));
  }
  Repaint();
}

// Text stays sharp at any size when the picture is first enlarged by whole pixels, and only the
// small rest of the way is smoothed.
void SdlWindow::Repaint() {
  const SDL_Rect viewport = Viewport();
  const int factor = (viewport.w + width_ - 1) / width_;
  const bool whole = viewport.w == factor * width_;
  SDL_Texture* const source = whole || factor < 2 ? picture_.get() : Enlarge(factor);
  SDL_SetTextureScaleMode(source, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);

  SDL_RenderClear(renderer_.get());
  if (!shown_.empty()) SDL_RenderCopy(renderer_.get(), source, nullptr, &viewport);
  SDL_RenderPresent(renderer_.get());
}

SDL_Texture* SdlWindow::Enlarge(int factor) {
  if (!enlarged_ || enlargement_ != factor) {
    enlargement_ = factor;
    enlarged_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                      SDL_TEXTUREACCESS_TARGET, width_ * factor, height_ * factor));
  }
  if (!enlarged_ || SDL_SetRenderTarget(renderer_.get(), enlarged_.get()) != 0) {
    return picture_.get();
  }
  SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer_.get(), picture_.get(), nullptr, nullptr);
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  return enlarged_.get();
}

SDL_Rect SdlWindow::Viewport() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(Handle(), &width, &height);
  const int fittedWidth = std::max(1, std::min(width, height * width_ / height_));
  const int fittedHeight = std::max(1, std::min(height, width * height_ / width_));
  return {(width - fittedWidth) / 2, (height - fittedHeight) / 2, fittedWidth, fittedHeight};
}

// The black bars count as the picture's edge, so that the map scrolls there too.
PointerPosition SdlWindow::ToPicture(int x, int y) const {
  const SDL_Rect viewport = Viewport();
  return {std::clamp((2 * (x - viewport.x) + 1) * width_ / (2 * viewport.w), 0, width_ - 1),
          std::clamp((2 * (y - viewport.y) + 1) * height_ / (2 * viewport.h), 0, height_ - 1)};
}

SDL_Point SdlWindow::ToWindow(PointerPosition position) const {
  const SDL_Rect viewport = Viewport();
  return {viewport.x + (2 * position.x + 1) * viewport.w / (2 * width_),
          viewport.y + (2 * position.y + 1) * viewport.h / (2 * height_)};
}

}  // namespace kv
