// The panel as the installed pictures make it, at each battle width. Each picture is saved beside
// the build for a person to look at.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_display.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/command_panel_state.h"
#include "core/archives/xcr_manager.h"
#include "core/component.h"
#include "display/interface/interface_event.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"
#include "support/test_display.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

using surface::kPanelButtons;
using surface::kPanelIcons;
using surface::kPanelMarks;
using surface::kPanelSmallButtons;

// The width asked for in the settings need not be the one a battle takes: 640 is raised to 800 by
// 600, the smallest here.
struct Width {
  int asked;
  DisplayMode mode;
  Size expected;  // What a battle takes for it.
};

// The surfaces start at one pixel each, because their real size comes from the picture files that
// the test assigns to them afterwards.
TestDisplaySetup PanelSurfaces(DisplayMode mode) {
  TestDisplaySetup setup{.mode = mode};
  for (SurfaceId id :
       {surface::kPanelBackground, kPanelButtons, kPanelIcons, kPanelSmallButtons,
        surface::kFallenHeroPortrait, surface::kPortraitFrame, surface::kBarStrips}) {
    setup.surfaces.push_back({.id = id, .size = {1, 1}, .keyed = true});
  }
  return setup;
}

// Reads the screen pixel by pixel, row after row from the top, turns each pixel from the display's
// format into plain RGB, and lets libpng write the file. It returns false when libpng could not
// write.
bool SaveScreenPng(Rect area, const std::filesystem::path& file) {
  std::vector<Rgb> colours;
  for (int y = area.y; y < area.Bottom(); ++y) {
    for (int x = area.x; x < area.Right(); ++x) {
      colours.push_back(
          UnpackColour(TheDisplay().GetPixelFormat(), TestDisplay::PixelAt(kScreen, {x, y})));
    }
  }
  png_image image{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<png_uint_32>(area.width),
                  .height = static_cast<png_uint_32>(area.height),
                  .format = PNG_FORMAT_RGB};
  // A row stride of 0 tells libpng that the rows follow each other without padding, which holds
  // because the colours were pushed one after another.
  return png_image_write_to_file(&image, file.c_str(), 0, colours.data(), 0, nullptr) != 0;
}

class CommandPanelPicture : public testing::TestWithParam<Width> {};

TEST_P(CommandPanelPicture, LiesAtTheBottomAndShowsItsButtons) {
  const Width width = GetParam();
  // The width has to be set before the display and the panel exist, as both are made to fit it.
  SetScreenWidthSetting(width.asked);
  ASSERT_EQ(GetBattleScreenSize(), width.expected);

  ScratchHome home{BuildFolder() / "game"};
  TestArchives archives;
  ASSERT_NE(TheArchives().OpenXcrArchive("Assets/Graphics.xcr", {.findableByBareName = true}),
            ArchiveId::kNone);
  TestDisplay display{home, PanelSurfaces(width.mode)};
  for (auto [id, file] :
       {std::pair{surface::kPanelBackground, "Panel_800.bmp"},
        std::pair{kPanelButtons, "Panel_Buttons.bmp"}, std::pair{kPanelIcons, "Panel_Icons.bmp"},
        std::pair{kPanelSmallButtons, "panel small buttons.bmp"},
        std::pair{surface::kFallenHeroPortrait, "FallenHero.bmp"},
        std::pair{surface::kPortraitFrame, "portrait frame.bmp"},
        std::pair{surface::kBarStrips, "panel bars.bmp"}}) {
    ASSERT_TRUE(TheDisplay().SetSurfaceArchiveName(id, "Graphics.xcr"));
    ASSERT_TRUE(TheDisplay().SetSurfaceImageFile(id, file));
  }
  // The panel reads the selection from the object manager, so the manager is created before the
  // panel and destroyed after it.
  Component<ObjectManager>::Create();
  CreateCommandPanel();  // Chooses the picture for the width.
  const CommandPanel& panel = *FindCommandPanel();
  const Size screen = width.expected;

  const PanelLayout& layout = panel.Layout();
  EXPECT_EQ(layout.panelTop, screen.height - kCommandPanelHeight);
  // The layout counts x from the left edge of a centred 800-pixel picture, so half of the extra
  // width is added back. At 1024 the slots end at 895, and 895 + 112 = 1007 = 1024 - 17.
  EXPECT_EQ(layout.slots.Right() + (screen.width - 800) / 2, screen.width - 17)
      << "the slots keep their margin on the right";
  EXPECT_EQ(layout.sideAreas, screen.width > 800);
  if (layout.sideAreas) {
    EXPECT_GT(layout.leftArea.x, 0);
    EXPECT_LT(layout.leftArea.Right(), layout.minimap.x);
    EXPECT_GT(layout.rightArea.x, layout.slots.Right());
    EXPECT_LE(layout.rightArea.Right(), screen.width);
  }
  EXPECT_EQ(TheDisplay().GetSurfaceSize(surface::kPanelBackground).width, screen.width);

  // The view lays the panel's picture along the bottom; the panel draws over it.
  const int overhang = kPanelOverhang;
  TheDisplay().BlitSurfaceKeyed(surface::kPanelBackground,
                                {0, 0, screen.width, kCommandPanelHeight + overhang}, kScreen,
                                {0, layout.panelTop - overhang});
  // Formations fill all nine slots, so the slot under the pointer is sure to have an icon to draw.
  SetCommandPanelValue(PanelMode::kFormations);
  // The slots are 45 pixels apart, so 60 across and 60 down falls in the second column of the
  // second row, which is slot 4.
  HandleCommandPanelEvent({.kind = InterfaceEventKind::kEventPointerMove,
                           .position = {layout.slots.x + 60, layout.slots.y + 60}});
  EXPECT_EQ(panel.GetHoverSlot(), 4);
  // The order matters: invalidating marks the sections, the tick hands the marks to the display,
  // and the draw paints what was marked.
  InvalidateCommandPanel();
  UpdateCommandPanelTick();
  DrawCommandPanel();

  // The icon of the hovered slot lies where the grid puts it, not the colour key.
  const Point icon{layout.slots.x + 43 + 8 + 16, layout.slots.y + 43 + 8 + 16};
  // The pixel at (0, 0) lies far above the panel and serves as the colour of a screen on which
  // nothing was drawn.
  EXPECT_NE(TestDisplay::PixelAt(kScreen, icon), TestDisplay::PixelAt(kScreen, {0, 0}));

  const std::filesystem::path file =
      BuildFolder() / ("command_panel_" + std::to_string(width.asked) + ".png");
  EXPECT_TRUE(SaveScreenPng(
      {0, layout.panelTop - overhang, screen.width, kCommandPanelHeight + overhang}, file));
  DeleteCommandPanel();
  Component<ObjectManager>::Destroy();
  // The setting is shared by the whole process, so it goes back to 800 for the tests that follow.
  SetScreenWidthSetting(800);
}

INSTANTIATE_TEST_SUITE_P(, CommandPanelPicture,
                         testing::Values(Width{640, DisplayMode::k800x600, {800, 600}},
                                         Width{800, DisplayMode::k800x600, {800, 600}},
                                         Width{1024, DisplayMode::k1024x768, {1024, 768}},
                                         Width{1280, DisplayMode::k1280x1024, {1280, 1024}},
                                         Width{1600, DisplayMode::k1600x1200, {1600, 1200}}),
                         [](const auto& info) {
                           return "Width" + std::to_string(info.param.asked);
                         });

// The bars and the quest's clock copy their digits out of the marks one cell at a time, so each
// digit must lie whole in its cell: its ink is one run of columns, clear of the cell's sides.
TEST(PanelMarks, EachDigitLiesWholeInItsCell) {
  ScratchHome home{BuildFolder() / "game"};
  TestArchives archives;
  ASSERT_NE(TheArchives().OpenXcrArchive("Assets/Graphics.xcr", {.findableByBareName = true}),
            ArchiveId::kNone);
  TestDisplay display{home, {.surfaces = {{.id = kPanelMarks, .size = {1, 1}, .keyed = true}}}};
  ASSERT_TRUE(TheDisplay().SetSurfaceArchiveName(kPanelMarks, "Graphics.xcr"));
  ASSERT_TRUE(TheDisplay().SetSurfaceImageFile(kPanelMarks, "panel marks.bmp"));
  ASSERT_TRUE(TheDisplay().EnsureSurfaceLoaded(kPanelMarks));
  // The sheet is keyed on magenta, so whatever differs from it counts as ink.
  const Pixel clear = PackColour(TheDisplay().GetPixelFormat(), kMagenta);

  struct Row {
    int top;
    int height;
  };
  // The ten digits stand side by side from x = 184, each 6 wide: digit 3 covers 184 + 18 = 202 up
  // to 207. The two rows are 9 and 8 pixels high and touch each other at y = 25.
  constexpr int kFirstDigit = 184;
  constexpr int kDigitWidth = 6;
  for (const auto& [top, height] : {Row{16, 9}, Row{25, 8}}) {
    for (int digit = 0; digit < 10; ++digit) {
      SCOPED_TRACE(testing::Message() << "digit " << digit << " of the row at " << top);
      // One flag for each column of the cell, set as soon as any pixel in that column has ink.
      std::vector<bool> inked(kDigitWidth);
      for (int column = 0; column < kDigitWidth; ++column) {
        for (int y = top; y < top + height; ++y) {
          const Point at{kFirstDigit + digit * kDigitWidth + column, y};
          if (TestDisplay::PixelAt(kPanelMarks, at) != clear) inked[column] = true;
        }
      }
      // Ink may touch one side of its cell, but a digit touching both would run into its
      // neighbours.
      EXPECT_FALSE(inked.front() && inked.back()) << "it runs over a side";
      const auto first = std::find(inked.begin(), inked.end(), true);
      // The base of the reverse search lies one past the last inked column. Without any ink, first
      // is the end and last the beginning, which the assertion below catches before the range
      // between them is used.
      const auto last = std::find(inked.rbegin(), inked.rend(), true).base();
      ASSERT_LT(first, last) << "no ink";
      EXPECT_TRUE(std::all_of(first, last, [](bool on) { return on; })) << "it is in two pieces";
    }
  }
}

}  // namespace
}  // namespace kv
