/*
 * Writes the back buffer, or a part of it, to a bitmap file, under the given name or the first
 * free numbered one.
 */
#include <string>
#include <vector>

#include "core/files/folders.h"
#include "core/text/format.h"
#include "display/display_system.h"
#include "display/surfaces/bmp_image.h"
#include "platform/files.h"

namespace kv {
namespace {

constexpr int kMaxScreenshots = 99;

// Empty when all are taken.
std::string FindFreeScreenshotName() {
  // The lowest free number wins, so a gap is filled first: with 01 and 03 taken, the next is 02.
  for (int number = 1; number <= kMaxScreenshots; ++number) {
    std::string name = Format("%s\\Screen%02d.bmp", GetUserFolder(), number);
    if (!FileExists(name)) return name;
  }
  return {};
}

}  // namespace

bool DisplaySystem::SaveScreenshot(std::optional<Rect> area, std::string_view fileName) {
  const std::string path = fileName.empty() ? FindFreeScreenshotName() : std::string(fileName);
  // An area with a negative x means the whole display.
  const PixelView picture =
      GetDisplayBackSurface().Part(area && area->x >= 0 ? *area : GetDisplayBounds());
  // The path is empty here only when all the numbered names are taken.
  if (path.empty() || picture.Bounds().IsEmpty()) return false;

  std::vector<Rgb> colours;
  ForEachPixel(picture,
               [&](Pixel pixel) { colours.push_back(UnpackColour(GetPixelFormat(), pixel)); });
  return ReplaceFile(path, EncodeBmp(picture.Extent(), colours));
}

}  // namespace kv
