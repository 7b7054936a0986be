/*
 * Plays small generated clips through the video player on a headless display and checks what
 * reaches the screen, the speakers and the end callback. The fixture writes a red-then-blue clip,
 * Play starts it, Pass moves time and ticks the players, and Shown reads back a pixel. Ends gather
 * in ends_, with true for a clip that ran out and false for a skip. Further tests cover the
 * captions, which run on their own tick, and the portrait heads, which reuse the fixture with a
 * map view added.
 */
#include "audio/video_player.h"

#include "audio/sound_bench.h"
#include "audio/talking_head.h"
#include "audio/test_video.h"
#include "audio/video_captions.h"
#include "core/colour_packing.h"
#include "platform/files.h"
#include "support/test_display.h"
#include "support/test_map_view.h"

namespace kv {
namespace {

using enum VideoFlag;

// Play's default flags: the video reports its end, takes input, and can be skipped by key or by
// click.
constexpr VideoFlags kSkippable{kEndCallback, kTakesInput, kKeySkips, kClickSkips};
constexpr std::string_view kClip = "VIDEO\\Clip.bik";  // Ten frames, 400 ms.

// Sound comes from the base and the screen from display_. Tests read ends_ and started_ to learn
// what the player reported.
class VideoPlayerTest : public SoundBench {
 protected:
  VideoPlayerTest() {
    Start();
    // Frames 0 to 4 are red and 5 to 9 blue. At 25 frames a second one frame lasts 40 ms, so the
    // colour changes at 200 ms.
    ScratchHome::Write(kClip, MakeTestVideo({.colourOf = [](int frame) {
                         return frame < 5 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
                       }}));
  }
  // The end callbacks hold this fixture's address, so the players are shut down here, while ends_
  // and display_ still exist.
  ~VideoPlayerTest() override { ShutdownVideoPlayers(); }

  // The callback is set before the start, so an end can't be missed. started_ holds the result of
  // the latest call alone.
  std::shared_ptr<VideoPlayer> Play(VideoFlags flags = kSkippable, int restarts = 0,
                                    std::string_view path = kClip) {
    auto player = std::make_shared<VideoPlayer>(path, flags);
    player->SetVideoEndCallback([this](bool toEnd) { ends_.push_back(toEnd); });
    started_ = player->StartVideoPlayback(VideoPlayer::kCentred, restarts);
    return player;
  }

  // The clock moves in the steps of the main loop's tick.
  void Pass(int milliseconds) {
    // One round stands for 25 ms, 20 recorded and 5 added to the clock. A span that is no multiple
    // of 25 is rounded up: Pass(30) makes two rounds.
    for (; milliseconds > 0; milliseconds -= 25) {
      listener_.Record(20);
      home_.Machine().AdvanceClock(5);
      TickVideoPlayers();
    }
  }

  // What the screen shows there, as red or blue.
  static char Shown(Point point) {
    // The screen holds 16-bit pixels, so the colours are compared with wide margins rather than
    // exactly. Anything neither clearly red nor clearly blue gives '?', which fails either
    // expectation.
    const Pixel pixel = TheDisplay().GetDisplayPrimarySurface()[point];
    if (UnpackRed565(pixel) > 200 && UnpackBlue5(pixel) < 60) return 'r';
    if (UnpackBlue5(pixel) > 200 && UnpackRed565(pixel) < 60) return 'b';
    return '?';
  }

  // The result tells whether a video took the key, not whether the key stopped it.
  static bool Press(Key key) {
    return HandleVideoSkipInput({.kind = WindowEvent::Kind::kKeyDown, .key = key});
  }

  // Built from the base's home_, so it comes after the base and goes before it.
  TestDisplay display_{home_};
  std::vector<bool> ends_;
  bool started_ = false;
};

TEST_F(VideoPlayerTest, FramesReachTheScreenInTimeAndRestartsPlayAgain) {
  // One restart doubles the 400 ms clip to 800 ms.
  for (const auto& [restarts, lastsMs] : {std::pair{0, 400}, {1, 800}}) {
    ends_.clear();
    const auto player = Play(kSkippable, restarts);
    ASSERT_TRUE(started_);
    // Centred on 800 by 600: (800 - 32) / 2 = 384 and (600 - 24) / 2 = 288. The point read below,
    // (390, 290), lies inside.
    EXPECT_EQ(player->VideoRect(), (Rect{384, 288, 32, 24}));
    Pass(25);
    EXPECT_EQ(Shown({390, 290}), 'r');
    // This brings the time to 225 ms, or to 625 ms with a restart, which is 225 ms into the second
    // round. Both fall just after the change to blue.
    Pass(lastsMs - 200);
    EXPECT_EQ(Shown({390, 290}), 'b');
    EXPECT_TRUE(player->IsVideoPlaying());
    Pass(200);
    EXPECT_FALSE(player->IsVideoPlaying()) << restarts;
    // A restart is not an end: the callback is called once, after the last round.
    EXPECT_EQ(ends_, std::vector{true});
  }
}

// A video drawn straight to the screen reaches the window even while a screen change holds back
// the display's own frames, as it does under a campaign's cut scene.
TEST_F(VideoPlayerTest, AVideoStraightToTheScreenShowsWhileTheDisplayIsHeld) {
  // A reference, so the pixels read later are those the window shows by then.
  const HeadlessPlatform::Window& window = home_.Machine().Shown();
  const auto windowPixel = [&](Point point) {
    return window.pixels[static_cast<std::size_t>(point.y * window.width + point.x)];
  };
  TheDisplay().LockDisplay(true);
  const auto player = Play(VideoFlags{kDirect, kEndCallback});
  ASSERT_TRUE(started_);
  Pass(25);
  // windowPixel indexes without a check, so the window must have received a picture first.
  ASSERT_FALSE(window.pixels.empty());
  EXPECT_GT(UnpackRed565(windowPixel({390, 290})), 200);
  Pass(300);
  EXPECT_GT(UnpackBlue5(windowPixel({390, 290})), 200);
  TheDisplay().LockDisplay(false);
}

// Input goes to the video started last. While one plays that takes input, even events that skip
// nothing are reported as taken, so they don't reach whatever lies beneath.
TEST_F(VideoPlayerTest, OnlyTheKeysAndClicksItWasGivenSkipTheLatestVideo) {
  constexpr VideoFlags kClickOnly{kEndCallback, kTakesInput, kClickSkips};
  const auto first = Play(kClickOnly);
  const auto latest = Play(kClickOnly);
  // kClickOnly lacks kKeySkips, so Escape is taken but the video plays on. The same holds for a
  // pointer move and the right button.
  EXPECT_TRUE(Press(Key::kEscape));
  EXPECT_TRUE(HandleVideoSkipInput({.kind = WindowEvent::Kind::kPointerMove}));
  EXPECT_TRUE(
      HandleVideoSkipInput({.kind = WindowEvent::Kind::kButtonUp, .button = MouseButton::kRight}));
  EXPECT_TRUE(latest->IsVideoPlaying());
  EXPECT_TRUE(ends_.empty());

  const WindowEvent click{.kind = WindowEvent::Kind::kButtonUp};
  EXPECT_TRUE(HandleVideoSkipInput(click));
  EXPECT_FALSE(latest->IsVideoPlaying());
  EXPECT_TRUE(HandleVideoSkipInput(click));  // The latest has gone, and the other plays on.
  EXPECT_TRUE(first->IsVideoPlaying());
  EXPECT_EQ(ends_, std::vector{false});

  first->StopVideoPlayback(true);
  // With both videos stopped, the key is no longer taken.
  EXPECT_FALSE(Press(Key::kEscape));
  const auto keyed = Play();
  EXPECT_TRUE(Press(Key::kEscape));
  EXPECT_FALSE(keyed->IsVideoPlaying());
  // Two videos have stopped since the last check, yet just one more end is reported, again as
  // false.
  EXPECT_EQ(ends_, (std::vector{false, false}));
}

// A missing file and one that is no video give the same error. The refused player takes no keys,
// reports no end and leaves the display mode alone, though its flags ask for a switch.
TEST_F(VideoPlayerTest, AVideoThatCannotBeOpenedIsRefusedAndHarmsNothing) {
  ScratchHome::Write("VIDEO\\Junk.bik", "not a video at all");
  for (const std::string_view path : {"VIDEO\\Missing.bik", "VIDEO\\Junk.bik"}) {
    const auto player = Play(kSkippable | kSwitchDisplayMode | kRestoreDisplayMode, 0, path);
    EXPECT_FALSE(started_);
    EXPECT_EQ(player->LastVideoError(), VideoPlayer::kCannotOpen);
    EXPECT_FALSE(Press(Key::kEscape));
  }
  EXPECT_TRUE(ends_.empty());
  EXPECT_EQ(TheDisplay().GetDisplaySize(), kMenuSize);
}

// The player is built by hand because its size must be set before the start. 640 by 480 needs a
// switch and a switch back, while kMenuSize is already the current mode.
TEST_F(VideoPlayerTest, ThePlayerSwitchesTheDisplayModeOnlyWhenItDiffers) {
  for (const Size mode : {Size{640, 480}, kMenuSize}) {
    auto player = std::make_shared<VideoPlayer>(
        kClip, VideoFlags{kSwitchDisplayMode, kRestoreDisplayMode, kHideCursor});
    player->SetVideoSize(mode);
    ASSERT_TRUE(player->StartVideoPlayback());
    EXPECT_EQ(TheDisplay().GetDisplaySize(), mode);
    player->StopVideoPlayback(true);
    EXPECT_EQ(TheDisplay().GetDisplaySize(), kMenuSize);
  }
}

TEST_F(VideoPlayerTest, ItsSoundPlaysThroughTheOutputAndEndsWithASkip) {
  // 25 frames last a full second, so the clip is still sounding when the key comes after 100 ms.
  ScratchHome::Write("VIDEO\\Loud.bik", MakeTestVideo({.frames = 25, .withSound = true}));
  const auto player = Play(kSkippable, 0, "VIDEO\\Loud.bik");
  ASSERT_TRUE(started_);
  Pass(100);
  EXPECT_NEAR(listener_.Listen().left, 0.5 * 0.7, 0.2);
  Press(Key::kEnter);
  EXPECT_TRUE(listener_.Listen().IsSilent());
}

// Each word fills a line of its own.
std::string Lines(int count) {
  std::string text;
  for (int line = 0; line < count; ++line) {
    text.append(60, static_cast<char>('a' + line)).push_back(' ');
  }
  return text;
}

TEST_F(VideoPlayerTest, CaptionLinesFitTheirBoxAndAppearOneAfterAnother) {
  // The box is 72 high. Three lines of 20 take 60 and keep their step; four would take 80, so the
  // step drops to 72 / 4 = 18. Six lines don't squeeze it further.
  for (const auto& [lines, step] : {std::pair{3, 20}, {4, 18}, {6, 18}}) {
    SetVideoCaptionArea({80, 408, 480, 72}, 20, FontId{5});
    SetVideoCaptionText(Lines(lines));
    EXPECT_EQ(GetVideoCaptionLineStep(), step) << lines;
  }

  std::vector<bool> calls;
  // The six-line text of the last round is still set. One line shows at once, and the next must
  // wait 3000 ms, so 2999 ms change nothing.
  SetVideoCaptionCallback(8000, 3000, [&](bool stopped) { calls.push_back(stopped); });
  const Rect clip = TheDisplay().GetDrawClipRect();
  TickVideoCaptions();
  EXPECT_EQ(GetVideoCaptionLinesShown(), 1);
  // Drawing the captions must leave the clip rectangle as it was found.
  EXPECT_EQ(TheDisplay().GetDrawClipRect(), clip);
  home_.Machine().AdvanceClock(2999);
  TickVideoCaptions();
  EXPECT_EQ(GetVideoCaptionLinesShown(), 1);
  home_.Machine().AdvanceClock(20000);
  TickVideoCaptions();
  // Four lines of 18 fill the 72 of the box, so no more than four of the six show.
  EXPECT_EQ(GetVideoCaptionLinesShown(), 4);
  EXPECT_EQ(calls, std::vector{false});

  // With no delay between lines, all three appear on the first tick.
  SetVideoCaptionCallback(8000, 0, [&](bool stopped) { calls.push_back(stopped); });
  SetVideoCaptionText(Lines(3));
  TickVideoCaptions();
  EXPECT_EQ(GetVideoCaptionLinesShown(), 3);

  const auto player = Play();
  EXPECT_FALSE(AreVideoCaptionsActive());  // A start clears them.
  SetVideoCaptionText(Lines(1));
  player->StopVideoPlayback(true);
  player->StopVideoPlayback(true);
  // The start and the two stops together bring one more call, with true.
  EXPECT_EQ(calls, (std::vector{false, true}));
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// Adds the map view that the portrait is shown with.
class TalkingHeadTest : public VideoPlayerTest {
 protected:
  TestMapView view_;
};

TEST_F(TalkingHeadTest, OnlyAPlayableHeadOfTheCharactersFolderIsShown) {
  ScratchHome::Write("Characters\\Sage.bik", MakeTestVideo({.size = {80, 90}}));
  ScratchHome::Write("Characters\\Junk.bik", "not a video");
  // A playable clip outside the folder, so its refusal below is due to the path and not to the
  // file.
  ScratchHome::Write("Escape.bik", MakeTestVideo({}));
  for (const std::string_view name : {"..\\Escape", "Junk", "Nobody"}) {
    StartPortraitVideo(name);
    EXPECT_FALSE(IsPortraitVideoPlaying()) << name;
  }
  StartPortraitVideo("Sage");
  EXPECT_TRUE(IsPortraitVideoPlaying());
  Pass(1000);  // Twice through, 800 ms.
  EXPECT_FALSE(IsPortraitVideoPlaying());

  // A head can be started again after the last one ran out, and this time it is ended early.
  StartPortraitVideo("Sage");
  EndPortraitVideo();
  EXPECT_FALSE(IsPortraitVideoPlaying());
}

}  // namespace
}  // namespace kv
