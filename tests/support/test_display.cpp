/*
 * Turns a list of test surfaces into a graphics configuration and an image archive, then opens the
 * display system on them. The pixel format is set and both files are in place before the display
 * opens. PixelAt reads a surface through the display, while ShownAt reads the headless window.
 */
#include "support/test_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/archives/xcr_manager.h"

namespace kv {
namespace {

constexpr std::string_view kConfigFile = "TestGraphics.xcg";
constexpr std::string_view kImageArchive = "TestImages.xcr";
constexpr std::int64_t kCacheBudget = 100'000'000;

void InstallGraphics(const TestDisplaySetup& setup) {
  XcgGraphicsConfig config{{}, setup.cursors, setup.bitmapFonts, setup.animations};
  std::vector<TestEntry> images;
  for (const TestSurface& surface : setup.surfaces) {
    const auto number = static_cast<std::size_t>(surface.id);
    // Numbers count from 1 and slots from 0. Surfaces 3 and then 1 give three slots, with the
    // middle one left at its defaults. A number of 0 would wrap round, and at() would throw.
    config.surfaces.resize(std::max(config.surfaces.size(), number));
    SurfaceDefinition& definition = config.surfaces.at(number - 1);
    definition = {.size = surface.size,
                  .priority = surface.priority,
                  .keyed = surface.keyed,
                  .evictable = surface.evictable};
    if (surface.image.empty()) continue;

    // The names come after the assignment above, which would clear them.
    definition.archiveName = kImageArchive;
    definition.imageFile =
        std::to_string(number) + (surface.image.front() == 'B' ? ".bmp" : ".QZB");
    images.emplace_back(definition.imageFile, surface.image);
  }
  ScratchHome::Write(kConfigFile, EncodeGraphicsConfig(config));
  if (!images.empty()) TestArchives::Mount(kImageArchive, images);
}

}  // namespace

TestDisplay::TestDisplay(ScratchHome& home, const TestDisplaySetup& setup) : home_(home) {
  home.Machine().Pretend().format = setup.format;
  InstallGraphics(setup);
  EXPECT_TRUE(Component<DisplaySystem>::Create().OpenDisplaySystem({.configFile = kConfigFile,
                                                                    .mode = setup.mode,
                                                                    .archives = &TheArchives(),
                                                                    .cacheBudget = kCacheBudget}));
}

TestDisplay::~TestDisplay() { Component<DisplaySystem>::Destroy(); }

Pixel TestDisplay::PixelAt(SurfaceId surface, Point point) {
  return TheDisplay().UseSurface(surface).value().pixels[point];
}

Pixel TestDisplay::ShownAt(Point point) const {
  const HeadlessPlatform::Window& window = home_.Machine().Shown();
  // Rows follow one another without gaps: in a window 640 wide, point (5, 2) is pixel 1285.
  return window.pixels.at(static_cast<std::size_t>(point.y) * window.width + point.x);
}

}  // namespace kv
