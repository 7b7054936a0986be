/*
 * Checks when the display presents frames and what then reaches the window, on a headless machine
 * whose clock the tests move by waiting. The fixture shows a white screen with a small cursor, so
 * counting the pixels that are not white tells how much of the cursor is visible. A test changes
 * the display's state, waits for frames or presents one itself, and compares the window with the
 * back buffer or with expected pixels. The last two tests open a display of their own to check the
 * startup log and the reasons for failure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "core/system/log_file.h"
#include "display/surfaces/bmp_image.h"
#include "platform/files.h"
#include "support/test_display.h"

namespace kv {
namespace {

using testing::ElementsAre;

constexpr SurfaceId kCursorSheet{1};
constexpr CursorId kArrow{1};
constexpr CursorId kWithoutFrames{2};
constexpr Pixel kBackdrop = 0xFFFF;

// A white screen, and a cursor of 4 x 4 whose three frames are the pixels 1, 2 and 3.
class Frames : public testing::Test {
 protected:
  // Waits for one frame at the end, so tests start with the cursor already on screen. Its hot spot
  // is {3, 0}: with the mouse at {100, 100} it covers x from 97 to 100 and y from 100 to 103, and
  // the tested pixel is its top right corner.
  Frames() {
    const PixelView sheet = display.UseSurface(kCursorSheet)->pixels;
    for (Pixel frame = 0; frame < 3; ++frame)
      FillPixels(sheet.Part({4 * frame, 0, 4, 4}), frame + 1);
    display.CreateScreenObject(
        {.area = display.GetDisplayBounds(), .content = {FillContent{{255, 255, 255}}}});
    display.SetDisplayDrawCallback([this] { ++frames; });
    display.SetDisplayCursor(kArrow);
    display.SetMousePosition({100, 100});
    machine.Wait(40);
  }

  Pixel Shown(Point point) { return bench.display.ShownAt(point); }
  auto PixelsOverBackdrop() {
    return std::ranges::count_if(machine.Shown().pixels, [](Pixel p) { return p != kBackdrop; });
  }

  // Cursor ids count from 1, so the empty second entry is kWithoutFrames. The first two frames
  // last 100 ms; the 0 on the third makes it stay.
  DisplayBench bench{{.surfaces = {{.id = kCursorSheet, .size = {12, 4}, .keyed = true}},
                      .cursors = {{.surface = kCursorSheet,
                                   .size = {4, 4},
                                   .frameCount = 3,
                                   .hotSpot = {3, 0},
                                   .frames = {{{{0, 0}, 100}, {{4, 0}, 100}, {{8, 0}, 0}}}},
                                  {}}}};
  DisplaySystem& display = TheDisplay();
  HeadlessPlatform& machine = bench.home.Machine();
  int frames = 0;
};

TEST_F(Frames, ComeEvery40MsUnlessSomethingHoldsThem) {
  const auto framesIn400Ms = [&] {
    frames = 0;
    machine.Wait(400);
    return frames;
  };
  EXPECT_EQ(framesIn400Ms(), 10);
  {
    // Locks nest: the end of the inner one must not let frames through while the outer one is
    // held.
    const DisplayLock outer;
    { const DisplayLock inner; }
    EXPECT_EQ(framesIn400Ms(), 0);
  }
  display.SetDisplayState({.suspended = true});
  EXPECT_EQ(framesIn400Ms(), 0);
  display.SetDisplayState({.suspended = false});
  display.SetDisplayBlank(true);
  EXPECT_EQ(framesIn400Ms(), 0);
  display.SetDisplayBlank(false);
  EXPECT_EQ(framesIn400Ms(), 10);
}

TEST_F(Frames, GoOnWhenTheClockWraps) {
  // Sets the 32-bit clock to 200 ms before it returns to 0, so the wrap falls in the middle of the
  // 400 ms measured below.
  machine.AdvanceClock(0xFFFFFFFF - machine.Milliseconds() - 199);
  display.StartFlipThread();
  frames = 0;
  machine.Wait(400);
  EXPECT_EQ(frames, 10);
}

TEST_F(Frames, TheCursorAnimatesAndThenTheWindowRests) {
  std::vector<Pixel> looks;
  // Looks are 120 ms apart, a little more than a frame lasts, so each falls in the next frame
  // until the third one holds.
  for (int i = 0; i < 4; ++i, machine.Wait(120)) looks.push_back(Shown({100, 100}));
  EXPECT_THAT(looks, ElementsAre(1, 2, 3, 3));

  const int presented = machine.Shown().framesPresented;
  // Neither a cursor without frames nor an unknown id replaces the current one. With the animation
  // over, a full second passes without anything being presented.
  display.SetDisplayCursor(kWithoutFrames);
  display.SetDisplayCursor(CursorId{3});
  machine.Wait(1000);
  EXPECT_EQ(display.GetDisplayCursor(), kArrow);
  EXPECT_EQ(machine.Shown().framesPresented, presented);
}

TEST_F(Frames, TheCursorLeavesNoTraceInEitherMode) {
  const PixelBuffer clean(display.GetDisplayBackSurface());
  for (const bool cursorOnly : {false, true, false}) {
    display.SetDisplayCursorOnly(cursorOnly);
    // At {1, 50} the cursor starts at x = -2, so 2 of its 4 columns show: 8 pixels. At {799, 599}
    // just its top row is on screen: 4 pixels.
    for (const auto& [position, pixels] : {std::pair{Point{102, 101}, 16},
                                           {{1, 50}, 8},
                                           {{-50, -50}, 0},
                                           {{799, 599}, 4},
                                           {{300, 300}, 16}}) {
      display.SetMousePosition(position);
      machine.Wait(50);
      EXPECT_EQ(PixelsOverBackdrop(), pixels);
      // The cursor must never stay behind in the back buffer, or later frames would present it as
      // part of the picture.
      EXPECT_TRUE(PixelBuffer(display.GetDisplayBackSurface()) == clean);
    }

    display.HideMouseCursor();
    display.HideMouseCursor();
    // Hiding counts, so after two hides the first show has no effect yet. The third show is
    // surplus and must not be saved up: otherwise the two hides of the next pass would be undone
    // by a single show.
    for (const int pixels : {0, 16, 16}) {
      display.ShowMouseCursor();
      machine.Wait(40);
      EXPECT_EQ(PixelsOverBackdrop(), pixels);
    }
  }
}

// Right after a frame the cursor follows the pointer once, then waits for the next frame.
TEST_F(Frames, BetweenTwoFramesTheCursorIsMovedOnceAtMost) {
  for (const auto& [refresh, first, second] :
       {std::tuple{true, Point{200, 200}, Point{300, 300}}, {false, {400, 200}, {500, 300}}}) {
    display.SetCursorRefreshEnabled(refresh);
    // Waits until a frame has just come, so that the four steps of 10 ms below end with the next
    // one.
    for (const int before = frames; frames == before;) machine.Wait(10);
    std::vector<bool> shownAtPointer;
    for (const Point pointer : {first, second, second, second}) {
      display.SetMousePosition(pointer);
      machine.Wait(10);
      shownAtPointer.push_back(Shown(pointer) != kBackdrop);
    }
    // With refresh on, the first move shows at once and uses up the one extra move. The second
    // position then has to wait for the frame at 40 ms. With refresh off, the first move is not
    // shown either.
    EXPECT_THAT(shownAtPointer, ElementsAre(refresh, false, false, true)) << refresh;
  }
}

TEST_F(Frames, TheCursorLiesOverAVideoFrameOnlyWhileItIsPresented) {
  display.FillRectRgb(kScreen, display.GetDisplayBounds(), kBlack);
  // The order matters: what lies under the cursor is saved before the cursor is drawn, and
  // restoring puts it back.
  display.DrawCursorOverVideo(VideoCursorStep::kSave);
  display.DrawCursorOverVideo(VideoCursorStep::kDraw);
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, {100, 100}), 1);
  display.DrawCursorOverVideo(VideoCursorStep::kRestore);
  EXPECT_EQ(TestDisplay::PixelAt(kScreen, {100, 100}), 0);
}

// As a battle frame does it: the cursor goes into the back buffer, only its own two areas are
// presented, and it is taken out again.
TEST_F(Frames, AFrameThatDrawsTheCursorItselfMovesItOnScreen) {
  const PixelBuffer clean(display.GetDisplayBackSurface());
  display.SetDisplayCursorOnly(true);
  display.SetMousePosition({300, 200});
  // Keeps timed frames away, so that what appears on screen comes from the calls below.
  const DisplayLock lock;
  display.DrawMouseCursor(machine.Milliseconds());
  display.PresentCursorRect(CursorRect::kCurrent);
  display.PresentCursorRect(CursorRect::kPrevious);
  display.UpdateWindow();
  EXPECT_EQ(Shown({300, 200}), 1);
  // A count of 16 shows that the old place was cleaned as well; without presenting the previous
  // rectangle both cursors would be visible.
  EXPECT_EQ(PixelsOverBackdrop(), 16);

  display.PresentDisplayFrame(kPresentOnly);
  display.SaveCursorBackground();
  EXPECT_TRUE(PixelBuffer(display.GetDisplayBackSurface()) == clean);
}

TEST_F(Frames, OnlyDirtyAreasWithinTheComposeRectArePresented) {
  // Drawing alone marks nothing as dirty, so the black reaches the window just where an area is
  // invalidated.
  display.FillRectRgb(kScreen, display.GetDisplayBounds(), kBlack);
  display.InvalidateDisplayRect({1200, 1000, 50, 50});
  display.InvalidateDisplayRect({-5, 590, 900, 50});
  display.PresentDisplayFrame(kPresentOnly);
  // The first rectangle is wholly off the screen and adds nothing. The second is cut to the bottom
  // 10 rows of 800 pixels. The 16 are the cursor.
  EXPECT_EQ(PixelsOverBackdrop(), 16 + 800 * 10);

  display.SetDisplayComposeRect(Rect{0, 0, 800, 50});
  display.InvalidateDisplayRect({0, 40, 10, 30});
  display.PresentDisplayFrame(kPresentOnly);
  // Rows 40 to 69 were invalidated, but the compose rectangle ends at row 50, which leaves 10 x 10
  // pixels.
  EXPECT_EQ(PixelsOverBackdrop(), 16 + 800 * 10 + 10 * 10);
}

TEST_F(Frames, ATransitionHalvesThePictureAndLeavesItBlank) {
  std::vector<Pixel> seen;
  // The transition does its own waiting before it returns, so the watcher must also run inside
  // waits. It notes a colour when it differs from the last one.
  const TimerId watcher = machine.StartTimer(10, TimerScope::kAlsoInWaits, [&] {
    if (seen.empty() || seen.back() != Shown({})) seen.push_back(Shown({}));
  });
  display.RunScreenTransition();
  machine.StopTimer(watcher);
  // Every channel is halved and rounded down: red goes 31, 15, 7, 3, 1, 0. Green has six bits and
  // starts at 63, so it needs one step more, which is the 0x0020.
  EXPECT_THAT(seen, ElementsAre(0xFFFF, 0x7BEF, 0x39E7, 0x18E3, 0x0861, 0x0020, 0));
  EXPECT_TRUE(display.IsDisplayBlanked());

  display.ShowBlankScreenPicture(kCursorSheet);
  // The 12 x 4 sheet is centred on 800 x 600 and so covers x from 394 to 405 and y from 298 to
  // 301. The points are one just outside it, its first pixel and its last.
  EXPECT_THAT((std::array{Shown({393, 298}), Shown({394, 298}), Shown({405, 301})}),
              ElementsAre(0, 1, 3));

  display.SetDisplayBlank(false);
  machine.Wait(40);
  EXPECT_EQ(PixelsOverBackdrop(), 16);
}

TEST_F(Frames, ANewSizeHoldsEvenWhileSuspendedAndKeepsTheSurfaces) {
  display.SetDisplayState({.suspended = true, .size = Size{1024, 768}});
  display.SetDisplayState({.suspended = false});
  // This position exists only in the new size, so seeing the cursor there shows that the mouse's
  // bounds have grown too. Its pixel value of 1 comes from the sheet filled before the change.
  display.SetMousePosition({1000, 700});
  machine.Wait(40);
  EXPECT_EQ(machine.Shown().width, 1024);
  EXPECT_EQ(Shown({799, 599}), kBackdrop);
  EXPECT_EQ(Shown({1000, 700}), 1);
}

TEST_F(Frames, GammaDimsOrLiftsOrFades) {
  // A reference, so the checks below read the ramp as it stands after each call. The plain ramp is
  // index * 257, which takes 255 to 65535.
  const auto& green = machine.Shown().gamma[1];
  EXPECT_EQ(green[1], 257);
  display.SetDisplayGamma(GammaLevels::ForOption(4));
  EXPECT_EQ(green[0], 16383);
  EXPECT_EQ(green[255], 65534);

  const std::uint32_t start = machine.Milliseconds();
  // The fade runs inside the call: 360 ms have passed on the clock when it returns, and the end
  // level is reached.
  display.SetDisplayGamma({0, 1000, 0}, 400);
  EXPECT_EQ(machine.Milliseconds() - start, 360u);
  EXPECT_EQ(green[255], 1000);
}

TEST_F(Frames, ScreenshotsTakeTheFirstFreeName) {
  ScratchHome::Write(GetUserFolder() + "\\Screen01.bmp", "taken");
  display.DrawPixelRgb(kScreen, {3, 1}, {200, 100, 50});
  ASSERT_TRUE(display.SaveScreenshot());

  const Bytes file = ReadWholeFile(GetUserFolder() + "\\Screen02.bmp").value();
  // 800 * 600 pixels of 3 bytes each, plus 54 bytes of headers. The pixel drawn above is off
  // centre and has three different channels, so a flipped picture or swapped colours would not
  // match.
  EXPECT_EQ(file.size(), 1'440'054u);
  EXPECT_TRUE(DecodeBmp(file, PixelFormat::k565) == PixelBuffer(display.GetDisplayBackSurface()));
}

TEST(Opening, LogsEveryStepAndThePixelFormat) {
  for (const auto& [format, formatLine] :
       {std::pair{PixelFormat::k565, "This surface is a 565 surface"},
        {PixelFormat::k555, "This surface is a 555 surface"}}) {
    ScratchHome home;
    const TestArchives archives;
    // The log has to be in place before the display opens, and is let go again before the file is
    // read.
    TheStartupLog() = LogFile("Startup.log");
    { const TestDisplay display(home, {.format = format}); }
    TheStartupLog() = {};

    const std::string log = ReadTextFile(JoinPath(GetUserFolder(), "Startup.log")).value_or("");
    std::size_t position = 0;
    for (const std::string_view line :
         {"   Selected graphics mode 800x600x16", "   Read in XCG file", "   Initialize DirectDraw",
          "   Creating DirectDraw Object", "   Get Exclusive mode", "   Set Display mode",
          "   Create Primary Surface", "   Create Back Buffer", formatLine,
          "   Initialize DirectDraw Gamma", "   DirectDraw has been successfully opened"}) {
      // Searching on from the last match makes the order of the lines part of the test.
      position = log.find(line, position);
      ASSERT_NE(position, std::string::npos) << line;
    }
  }
}

TEST(Opening, FailsWithItsReason) {
  ScratchHome home;
  const TestArchives archives;
  // Makes a new display for each case, so no error carries over. The error is returned by value
  // before that display is destroyed.
  const auto failure = [](const DisplaySettings& settings) {
    DisplaySystem display;
    EXPECT_FALSE(display.OpenDisplaySystem(settings));
    return display.GetDisplayLastError();
  };
  XcrManager* const manager = &TheArchives();

  EXPECT_EQ(failure({}), DisplayError::kNoArchives);
  EXPECT_EQ(failure({.configFile = "Missing.xcg", .archives = manager}),
            DisplayError::kConfigMissing);
  // A callback that stops the opening makes it fail without an error code, as the caller itself
  // chose to stop.
  EXPECT_EQ(failure({.archives = manager, .afterWindow = [] { return false; }}),
            DisplayError::kNone);
  home.Machine().Pretend().desktop->bitsPerPixel = 8;
  EXPECT_EQ(failure({.archives = manager, .windowed = true}), DisplayError::kDesktopTooShallow);
  EXPECT_FALSE(home.Machine().Shown().open);

  CreateUserFolders();
  // Must stay alive until the last check: it holds the claim on the user folder that makes a
  // second opening fail.
  HeadlessPlatform firstCopy(home.Root());
  ASSERT_TRUE(firstCopy.ClaimFolder(GetUserFolder()));
  EXPECT_EQ(failure({.archives = manager}), DisplayError::kWindowFailed);
}

}  // namespace
}  // namespace kv
