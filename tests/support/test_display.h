// TheDisplay(), open on the headless platform with surfaces of the test's choosing.
#pragma once

#include <vector>

#include "display/display_system.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace kv {

struct TestSurface {
  SurfaceId id{};
  Size size;           // Of a blank surface.
  Bytes image;         // Or a BMP or QZB file, told apart by its first letter.
  bool keyed = false;  // Magenta is transparent.
  bool evictable = false;
  SurfacePriority priority = SurfacePriority::kNormal;
};

struct TestDisplaySetup {
  std::vector<TestSurface> surfaces;  // Numbers that are left out cannot be loaded.
  std::vector<CursorDefinition> cursors;
  std::vector<BitmapFontDefinition> bitmapFonts;
  std::vector<AnimationDefinition> animations;
  PixelFormat format = PixelFormat::k565;
  DisplayMode mode = kMenuDisplayMode;
};

// Uses TheArchives(), so it needs a ScratchHome and TestArchives that outlive it.
class TestDisplay {
 public:
  explicit TestDisplay(ScratchHome& home, const TestDisplaySetup& setup = {});
  TestDisplay(const TestDisplay&) = delete;
  ~TestDisplay();

  static Pixel PixelAt(SurfaceId surface, Point point);
  // What the window shows there.
  Pixel ShownAt(Point point) const;

 private:
  ScratchHome& home_;
};

// A display with all that it needs, for a test that wants nothing else.
struct DisplayBench {
  explicit DisplayBench(const TestDisplaySetup& setup = {}) : display(home, setup) {}

  ScratchHome home;
  TestArchives archives;
  TestDisplay display;
};

}  // namespace kv
