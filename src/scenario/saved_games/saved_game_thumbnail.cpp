// The picture of the view that a saved game shows in the lists.
#include <algorithm>

#include "battleview/map_view.h"
#include "core/colour_packing.h"
#include "display/display_system.h"
#include "display/surfaces/surface_table.h"
#include "scenario/saved_games/saved_game.h"
#include "scenario/saved_games/saved_game_parts.h"

namespace kv {
namespace {

constexpr SurfaceId kThumbnailFrame{126};
constexpr Size kThumbnail = SavedGameHeader::kThumbnailSize;

// Wide enough to add up four pixels before the sum is divided.
struct Channels {
  int red = 0;
  int green = 0;
  int blue = 0;
};

Channels Unpack(Pixel pixel, bool is555) {
  // Blue has the same five low bits in both layouts, so one unpacker serves for both.
  if (is555) return {UnpackRed555(pixel), UnpackGreen555(pixel), UnpackBlue5(pixel)};
  return {UnpackRed565(pixel), UnpackGreen565(pixel), UnpackBlue5(pixel)};
}

Pixel Pack(Channels channels, bool is555) {
  return is555 ? PackColor555From8(channels.red, channels.green, channels.blue)
               : PackColor565From8(channels.red, channels.green, channels.blue);
}

// Red and green move up a bit; the low bit of green stays clear.
Pixel To565(Pixel pixel) { return static_cast<Pixel>((pixel & 0x7FE0) << 1 | (pixel & 0x001F)); }

// Each pixel is the mean of a 2 x 2 block of the back buffer around the view's middle.
void ShrinkView(std::span<std::uint16_t> thumbnail, bool is555) {
  DisplaySystem& display = TheDisplay();
  const ConstPixelView back = display.GetDisplayBackSurface();
  const MapView& view = TheMapView();
  // The area read is twice the thumbnail each way, so half of it is one thumbnail size. With a
  // view 800 wide and a thumbnail 100 wide, the corner is at 300 and the area runs to 499.
  const Point corner{view.GetViewWidthPixels() / 2 - kThumbnail.width,
                     view.GetViewHeightPixels() / 2 - kThumbnail.height};
  for (int y = 0; y < kThumbnail.height; ++y) {
    for (int x = 0; x < kThumbnail.width; ++x) {
      Channels sum;
      for (const Point offset : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}}) {
        const Point source = corner + Point{2 * x, 2 * y} + offset;
        // A pixel outside the back buffer adds nothing, but the sum is still divided by four, so
        // blocks across the edge come out darker.
        if (!back.Bounds().Contains(source)) continue;
        const Channels one = Unpack(back[source], is555);
        sum = {sum.red + one.red, sum.green + one.green, sum.blue + one.blue};
      }
      thumbnail[y * kThumbnail.width + x] =
          Pack({sum.red >> 2, sum.green >> 2, sum.blue >> 2}, is555);
    }
  }
}

void LayFrameOver(std::span<std::uint16_t> thumbnail, bool is555) {
  DisplaySystem& display = TheDisplay();
  // Without the frame's surface the thumbnail simply stays unframed.
  if (!display.EnsureSurfaceLoaded(kThumbnailFrame)) return;
  if (const SurfaceLock frame{display, kThumbnailFrame}) {
    const PixelView pixels = frame.Pixels();
    const int width = std::min(pixels.Width(), kThumbnail.width);
    const int height = std::min(pixels.Height(), kThumbnail.height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Pixel pixel = pixels[{x, y}];
        const Channels channels = Unpack(pixel, is555);
        // Black in the frame is see-through and leaves the view's pixel in place.
        if (channels.red != 0 || channels.green != 0 || channels.blue != 0)
          thumbnail[y * kThumbnail.width + x] = pixel;
      }
    }
  }
  // Pairs with the successful load above, whether or not the lock was had.
  static_cast<void>(display.ReleaseDisplaySurface(kThumbnailFrame));
}

}  // namespace

void TakeSavedGameThumbnail(std::span<std::uint16_t> thumbnail) {
  std::ranges::fill(thumbnail, 0);
  DisplaySystem& display = TheDisplay();
  const bool is555 = display.IsDisplay555();
  // Hidden before the back buffer is read, to keep the cursor out of the picture.
  display.HideMouseCursor();
  {
    // The inner scope ends this lock before the cursor returns and the frame's surface is locked.
    const DisplayLock lock(display);
    ShrinkView(thumbnail, is555);
  }
  display.ShowMouseCursor();
  LayFrameOver(thumbnail, is555);
  // Comes last, since both steps above work in the display's own format. White shows the shift:
  // 0x7FFF becomes 0xFFDF.
  if (is555) std::ranges::transform(thumbnail, thumbnail.begin(), To565);
}

}  // namespace kv
