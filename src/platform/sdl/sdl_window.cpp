/*
 * Turns the game's 16-bit frames into 32-bit pictures and has a presenter scale them into the
 * window. Present compares a frame with shown_, converts the rectangle that differs through the
 * colours_ table and passes on only that. A new picture size or gamma empties shown_, which makes
 * the next Present convert everything. Viewport gives the area of the window that the picture
 * fills, and drawing and pointer conversion both use it, so they agree.
 */
#include "platform/sdl/sdl_window.h"

#include <algorithm>

namespace kv {
namespace {

GammaRamp IdentityRamp() {
  GammaRamp ramp{};
  for (auto& channel : ramp) {
    for (std::size_t i = 0; i < channel.size(); ++i) {
      // 255 * 257 is 65535, so the full range is covered, and the upper byte of each entry is its
      // index again.
      channel[i] = static_cast<std::uint16_t>(i * 257);
    }
  }
  return ramp;
}

// A renderer that is asked for by name is taken on trust.
bool HasGraphicsCard() {
  std::error_code ignored;
  return SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr ||
         std::filesystem::exists("/dev/dri", ignored) ||
         std::filesystem::exists("/dev/nvidia0", ignored);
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
  if (HasGraphicsCard()) opened->presenter_ = MakeTexturePresenter(opened->Handle());
  // Reached both without a graphics card and when the texture presenter turned the window down.
  if (!opened->presenter_) opened->presenter_ = MakeSurfacePresenter(opened->Handle());
  // The window and windowed_ must be set by now, as this may resize the window. SetGamma then
  // fills the table that Present looks colours up in.
  opened->SetPictureSize(width, height);
  opened->SetGamma(IdentityRamp());
  return opened;
}

void SdlWindow::SetPictureSize(int width, int height) {
  width_ = width;
  height_ = height;
  shown_.clear();
  // Until the first Present, a Repaint shows black at the new size.
  converted_.assign(static_cast<std::size_t>(width) * height, 0);
  if (windowed_) FitWindowToDesktop();
}

// 800 by 600 in a room of 1000 by 500: the height allows a width of 500 * 800 / 600 = 666, which
// gives a height of 499. A picture that fits is not enlarged.
SDL_Point SdlWindow::FitInside(int width, int height, int roomWidth, int roomHeight) {
  if (width <= roomWidth && height <= roomHeight) return {width, height};
  const int fittedWidth = std::max(1, std::min(roomWidth, roomHeight * width / height));
  return {fittedWidth, std::max(1, fittedWidth * height / width)};
}

// A window keeps to the desktop it opens on, its frame and title bar included: a picture larger
// than the room there is shown smaller, and the window is moved so that its title bar shows.
void SdlWindow::FitWindowToDesktop() {
  SDL_Rect usable;
  // SDL answers with a negative index when it cannot tell the display; the first one is used then.
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(Handle())), &usable) != 0) {
    SDL_SetWindowSize(Handle(), width_, height_);
    return;
  }
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (SDL_GetWindowBordersSize(Handle(), &top, &left, &bottom, &right) != 0) {
    top = left = bottom = right = 0;
  }
  const SDL_Point size = FitInside(width_, height_, std::max(1, usable.w - left - right),
                                   std::max(1, usable.h - top - bottom));
  SDL_SetWindowSize(Handle(), size.x, size.y);
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(Handle(), &x, &y);
  // The position is that of the area inside the frame, so the frame's left and top are added. The
  // inner maximum keeps the upper limit from falling below the lower one, which std::clamp
  // requires.
  const int lowestX = usable.x + left;
  const int lowestY = usable.y + top;
  x = std::clamp(x, lowestX, std::max(lowestX, usable.x + usable.w - right - size.x));
  y = std::clamp(y, lowestY, std::max(lowestY, usable.y + usable.h - bottom - size.y));
  SDL_SetWindowPosition(Handle(), x, y);
}

void SdlWindow::SetGamma(const GammaRamp& ramp) {
  // Stretches a 5- or 6-bit value to 0 to 255 and looks it up: 16 of 31 becomes 131, and the
  // identity ramp's 33667 >> 8 is 131 again.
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
  // The indices below count in rows of width_, so a frame of another size is passed over.
  if (frame.width != width_ || frame.height != height_) return;
  const SDL_Rect changed = FindChange(frame);
  if (SDL_RectEmpty(&changed)) return;

  // Only after FindChange, which takes an empty shown_ as a sign to redraw everything.
  shown_.resize(frame.pixels.size());
  for (int y = changed.y; y < changed.y + changed.h; ++y) {
    const int start = y * width_ + changed.x;
    for (int i = start; i < start + changed.w; ++i) {
      shown_[i] = frame.pixels[i];
      converted_[i] = colours_[shown_[i]];
    }
  }
  presenter_->Show({converted_, width_, height_}, changed, Viewport());
}

void SdlWindow::Repaint() {
  presenter_->Show({converted_, width_, height_}, {0, 0, width_, height_}, Viewport());
}

// In a menu that is mostly just the cursor.
SDL_Rect SdlWindow::FindChange(const Frame& frame) const {
  if (shown_.empty()) return {0, 0, width_, height_};
  // SDL ignores an empty rectangle in a union, so the first differing row starts the box. If no
  // row differs it stays empty, and Present stops there.
  SDL_Rect changed{};
  for (int y = 0; y < height_; ++y) {
    const auto now = frame.pixels.subspan(y * width_, width_);
    const auto before = std::span(shown_).subspan(y * width_, width_);
    if (std::equal(now.begin(), now.end(), before.begin())) continue;
    // The rows are known to differ, so both searches end. Differences at 100 and 119 give left
    // 100, right 120 and a width of 20.
    int left = 0;
    int right = width_;
    while (now[left] == before[left]) ++left;
    while (now[right - 1] == before[right - 1]) --right;
    const SDL_Rect row{left, y, right - left, 1};
    SDL_UnionRect(&changed, &row, &changed);
  }
  return changed;
}

SDL_Rect SdlWindow::Viewport() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(Handle(), &width, &height);
  // A picture of 800 by 600 in a window of 1920 by 1080 becomes 1440 by 1080 at x = 240. The
  // minimum of 1 keeps ToPicture from dividing by zero.
  const int fittedWidth = std::max(1, std::min(width, height * width_ / height_));
  const int fittedHeight = std::max(1, std::min(height, width * height_ / width_));
  return {(width - fittedWidth) / 2, (height - fittedHeight) / 2, fittedWidth, fittedHeight};
}

// The black bars count as the picture's edge, so that the map scrolls there too.
PointerPosition SdlWindow::ToPicture(int x, int y) const {
  const SDL_Rect viewport = Viewport();
  // Doubling and adding 1 takes the middle of a pixel. With 800 pixels shown 1600 wide, offset 3
  // gives 7 * 800 / 3200 = 1.
  return {std::clamp((2 * (x - viewport.x) + 1) * width_ / (2 * viewport.w), 0, width_ - 1),
          std::clamp((2 * (y - viewport.y) + 1) * height_ / (2 * viewport.h), 0, height_ - 1)};
}

SDL_Point SdlWindow::ToWindow(PointerPosition position) const {
  const SDL_Rect viewport = Viewport();
  // Aims at the middle of the enlarged pixel: at that same scale pixel 1 gives offset 3, which
  // ToPicture turns back into 1.
  return {viewport.x + (2 * position.x + 1) * viewport.w / (2 * width_),
          viewport.y + (2 * position.y + 1) * viewport.h / (2 * height_)};
}

}  // namespace kv
