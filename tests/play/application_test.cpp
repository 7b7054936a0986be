/*
 * Plays the whole application through GameDriver, which starts it in a scratch home, sends clicks,
 * keys and window events, lets time pass and reports what the screen shows. Much of the evidence
 * comes from Startup.log, which is read back from the user folder. Whatever a test pretends about
 * the machine has to be set before Start. The last test calls ApplicationMain directly instead,
 * because there the start has to fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/application.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/credits.h"
#include "frontend/main_menu.h"
#include "frontend/tip_of_the_day.h"
#include "support/game_driver.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr ControlRef kCredits{screen::kMainMenu, ControlId{606}};
constexpr ControlRef kQuit{screen::kMainMenu, ControlId{607}};
constexpr ControlRef kShowTips{screen::kTipOfTheDay, ControlId{396}};

// A missing log reads as empty text, so a search for an expected line fails instead of the reading
// itself.
std::string StartupLog() {
  return ReadTextFile(JoinPath(GetUserFolder(), "Startup.log")).value_or("");
}

TEST(Application, FromAnEmptyHomeThroughTheMenuToQuittingAndBack) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  EXPECT_TRUE(FileExists(JoinPath(GetUserFolder(), "HeroData.xcr")));
  // This click has to be swallowed by the tip, so the game must still be running afterwards.
  game.Click(kQuit);
  ASSERT_TRUE(game.IsRunning()) << "the tip is modal";
  // Turns the tips off, which the second start at the end of the test relies on.
  game.Click(kShowTips);
  game.Press(Key::kEscape);

  game.Click(kCredits);
  EXPECT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kCredits));
  EXPECT_TRUE(game.SavePng(BuildFolder() / "credits.png"));
  game.Press(Key::kEscape);
  game.MoveTo(kQuit);
  // The cursor changes only as the game runs on, so some time must pass before it is checked.
  game.Pass(100);
  EXPECT_EQ(TheDisplay().GetDisplayCursor(), cursor::kOverControl);
  game.Click(kQuit);
  EXPECT_FALSE(game.IsRunning());
  EXPECT_FALSE(game.Shown().open);

  // Read after the game has quit, because the last lines are written during the shutdown.
  const std::string log = StartupLog();
  std::size_t position = 0;
  for (const char* const line :
       {"Starting Kestrava Vorundale III", "Reading Standard Options", "Adding Portraits.xcr",
        "Sound system complete", "Item Manager Initialized", "Enter through main menu...",
        "Closing game down", "Close interface system", "Close graphics system",
        "Game Successfully shut down!"}) {
    // Each search begins where the last line was found, so the lines must appear in this order,
    // with others allowed between them.
    position = log.find(line, position);
    ASSERT_NE(position, std::string::npos) << line;
  }
  // The installation lacks nothing that it reads at every start, so the log names no file.
  EXPECT_THAT(log, testing::Not(HasSubstr("Cannot read")));

  ASSERT_TRUE(game.Start());
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(screen::kTipOfTheDay));
}

// A player who has skipped the logo twice goes straight to the menu from then on.
TEST(Application, TheLogoRetiresOnceSkippedTwice) {
  GameDriver game;
  for (const int start : {1, 2, 3}) {
    ASSERT_TRUE(game.Start()) << start;  // It skips the logo whenever that plays.
    // The count goes 1, 2, 2: the third start plays no logo, so there is nothing left to skip.
    EXPECT_EQ(TheOptions().timesSkippedThroughIntro, std::min(start, 2)) << start;
    EXPECT_EQ(StartupLog().find("   Skip video and go straight there") != std::string::npos,
              start == 3)
        << start;
    // The third start must not find this line, so the log may hold nothing from the two starts
    // before it.
    EXPECT_EQ(StartupLog().find("   Playing has started successfully") != std::string::npos,
              start < 3)
        << start;
    // Closes the game but keeps the same home, so the next round begins with the count that this
    // one left.
    game.Send({WindowEvent::Kind::kCloseRequested});
    ASSERT_FALSE(game.IsRunning());
  }
}

TEST(Application, RunsOnA555ScreenAndAnimatesItsCursor) {
  GameDriver game;
  // Set before Start, since the game settles on its pixel format while starting.
  game.Home().Machine().Pretend().format = PixelFormat::k555;
  ASSERT_TRUE(game.Start());
  EXPECT_THAT(StartupLog(), HasSubstr("This surface is a 555 surface"));
  game.Pass(200);
  const int framesBefore = game.Shown().framesPresented;
  game.Pass(3000);
  // With the pointer at rest the cursor still causes new frames, but fewer than ten a second: the
  // menu is not presented over and over without need.
  EXPECT_THAT(game.Shown().framesPresented - framesBefore,
              testing::AllOf(testing::Gt(5), testing::Lt(30)));
}

// A network game goes on in the background, and a player may watch it there from beside another
// window; anything else rests, unseen.
TEST(Application, InTheBackgroundOnlyAMultiplayerGameGoesOnAndIsSeen) {
  for (const GameMode mode : {GameMode::kSkirmish, GameMode::kMultiplayer}) {
    GameDriver game;
    ASSERT_TRUE(game.Start());
    SetGameMode(mode);
    int timerEvents = 0;
    // Takes the place of the battle's own handler, so the test can count timer events without a
    // battle.
    TheInterface().SetInterfacePointer(PointerId::kBattle, [&](const InterfaceEvent& event) {
      timerEvents += event.kind == InterfaceEventKind::kEventTimer;
    });
    game.Send({WindowEvent::Kind::kDeactivated});
    // Cleared again because events may have arrived before the window lost its place.
    timerEvents = 0;
    const int frames = game.Shown().framesPresented;
    const int clock = GetGameClock();
    game.Pass(1020);

    const bool goesOn = mode == GameMode::kMultiplayer;
    // One event every 50 ms makes 20 in 1020 ms. The 20 ms over keep the last one clear of the
    // edge.
    EXPECT_EQ(timerEvents, goesOn ? 20 : 0);
    EXPECT_EQ(GetGameClock() - clock >= 1000, goesOn);
    EXPECT_EQ(game.Shown().framesPresented > frames, goesOn);
    const int framesInBackground = game.Shown().framesPresented;
    // Both modes must draw again on return, including the skirmish that presented nothing while it
    // rested.
    game.Send({WindowEvent::Kind::kActivated});
    game.Pass(1000);
    EXPECT_GT(game.Shown().framesPresented, framesInBackground);
    // Coming back a second time works as the first did.
    game.Send({WindowEvent::Kind::kDeactivated});
    game.Send({WindowEvent::Kind::kActivated});
    // Counted after the return, so only frames presented from then on can satisfy the check.
    const int framesBack = game.Shown().framesPresented;
    game.Pass(1000);
    EXPECT_GT(game.Shown().framesPresented, framesBack);
  }
}

TEST(Application, RefusesANarrowDesktop) {
  for (const int width : {699, 700}) {
    GameDriver game;
    // 700 is the narrowest width accepted. One pixel less ends the start with a single message to
    // the player.
    game.Home().Machine().Pretend().desktop->width = width;
    EXPECT_EQ(game.Start(), width == 700);
    EXPECT_EQ(game.Shown().messages.size(), width == 700 ? 0u : 1u);
  }
}

// An installation of links to the real one, in which a file can be damaged.
void LinkInstallation() {
  // Needs a ScratchHome in place, whose install folder receives the links. BuildFolder() must give
  // an absolute path, since a relative target would be looked up from the link's own folder.
  const fs::path real = BuildFolder() / "game";
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(real)) {
    const fs::path link = GetInstallFolder() / entry.path().lexically_relative(real);
    // The iterator reaches a folder before its contents, so the folder exists by the time links
    // are put into it. Folders are made anew, not linked, so that deleting a name inside them
    // leaves the real installation alone.
    if (entry.is_directory()) {
      fs::create_directory(link);
    } else {
      fs::create_symlink(entry, link);
    }
  }
}

TEST(Application, AMissingOrCutFileEndsTheStartWithItsReason) {
  for (const auto& [file, reason] : {std::pair{"Quest.xcr", "file Quest.xcr is missing"},
                                     {"Assets\\Graphics.xcr", "Assets\\Graphics.xcr"},
                                     {"Qel4Gfx.xcg", "the display fails with error 500"},
                                     {"Qel4Int.xci", "describes the screens"},
                                     {"English\\XCIStrings.txt", "describes the screens"},
                                     {"English\\Font.ini", "fonts"},
                                     {"Fonts\\GenBkBasB.ttf", "fonts"}}) {
    for (const bool isCut : {false, true}) {
      // Each case gets a fresh home, so just one file is damaged at a time.
      const ScratchHome home;
      LinkInstallation();
      // Read first, because the next step removes the name by which the file is found.
      const Bytes content = *ReadWholeFile(file);
      // Removes only the link. Writing the cut content without this would go through the link and
      // damage the real installation.
      DeleteFileByName(file);
      // The cut keeps half of the file but at most 999 bytes: 300 bytes become 150, and a file of
      // a megabyte becomes 999. When isCut is false the file simply stays missing.
      if (isCut)
        home.Write(file, ByteSpan(content).first(std::min<std::size_t>(content.size() / 2, 999)));

      testing::internal::CaptureStderr();
      EXPECT_EQ(ApplicationMain("vorundale"), 1) << file;
      EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(reason)) << file;
      // A failed start must take down what it had already built, or the next round in this process
      // would begin with leftovers.
      EXPECT_FALSE(Component<DisplaySystem>::Exists() || Component<XcrManager>::Exists());
    }
  }
}

}  // namespace
}  // namespace kv
