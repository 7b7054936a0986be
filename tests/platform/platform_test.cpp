/*
 * Runs the platform layer against a scratch home and a clock that the tests move themselves, so
 * timers, waits and folders can be checked to the millisecond. Tests that need a platform create a
 * ScratchHome first and then reach the platform through it or through ThePlatform(). The settings
 * and cipher tests check round trips: what is saved or enciphered has to come back unchanged.
 */
#include "platform/platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "platform/cipher.h"
#include "platform/files.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

TEST(Timers, AWaitRunsOnlyTheWorkMeantForIt) {
  ScratchHome home;
  Platform& platform = home.Machine();
  int ticks = 0;
  int frames = 0;
  platform.StartTimer(25, TimerScope::kMainLoop, [&] { ++ticks; });
  // Due at 10, 20 and so on up to 100, so ten runs fit into the wait below. A nested start would
  // push the count past ten.
  platform.StartTimer(10, TimerScope::kAlsoInWaits, [&] {
    ++frames;
    platform.Wait(0);  // Must not start this same work again.
  });

  platform.Wait(100);
  EXPECT_EQ(platform.Milliseconds(), 100u);
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(ticks, 0);

  // Four periods of 25 ms went by during the wait. The first call runs them as one tick, and the
  // second finds nothing due because the clock has not moved.
  platform.RunDueTimers();
  platform.RunDueTimers();
  EXPECT_EQ(ticks, 1) << "late ticks are merged";
}

TEST(Timers, KeepTheirPaceAcrossTheWrapOfTheClockAndMayStopThemselves) {
  ScratchHome home;
  // The 32-bit clock returns to zero 31 ms from here. Runs fall due after 20, 40, 60 and 80 ms, so
  // the second already lies past the wrap.
  home.Machine().AdvanceClock(0xFFFFFFFF - 30);
  int runs = 0;
  // Declared ahead of the timer because the callback refers to the id that StartTimer has yet to
  // return.
  TimerId id{};
  id = home.Machine().StartTimer(20, TimerScope::kAlsoInWaits, [&] {
    if (++runs == 4) home.Machine().StopTimer(id);
  });
  home.Machine().Wait(65);
  EXPECT_EQ(runs, 3);
  home.Machine().Wait(100);
  EXPECT_EQ(runs, 4);
}

TEST(Platform, DocumentsFollowTheUserDirsFileAndScratchGoesWithTheProcess) {
  ScratchHome home;
  EXPECT_EQ(ThePlatform().Folders().documents, home.Root() / "home/Documents");
  const std::filesystem::path scratch = ThePlatform().Folders().scratch;
  ASSERT_TRUE(std::filesystem::is_directory(scratch));

  home.Write((home.Root() / "home/.config/user-dirs.dirs").native(),
             "# mine\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  home.Restart();
  EXPECT_EQ(ThePlatform().Folders().documents, home.Root() / "home/Papers");
  EXPECT_FALSE(std::filesystem::exists(scratch));
}

TEST(Platform, AFolderIsClaimedByOneCopyAtATime) {
  ScratchHome home;
  MakeFolder("one");
  MakeFolder("two");
  // A second platform over the same game folder plays the part of another running copy.
  HeadlessPlatform second(ThePlatform().Folders().game);
  ASSERT_TRUE(ThePlatform().ClaimFolder("one"));
  EXPECT_FALSE(second.ClaimFolder("one"));
  EXPECT_TRUE(second.ClaimFolder("two"));
}

TEST(Platform, TheCommandLineHasNoFolderName) {
  std::string program = "/home/me/catalog/vorundale";
  std::string argument = "nomusic";
  EXPECT_EQ(JoinCommandLine(std::array{program.data(), argument.data()}), "vorundale nomusic");
}

TEST(SettingsStore, KeepsTypesAndAwkwardTextAndSkipsDamagedLines) {
  ScratchHome home;
  const auto file = home.Root() / "settings.txt";
  const SettingValue text{SettingType::kText, "100%\n[x]=\xE9"};
  const auto dword = SettingValue::FromNumber(SettingType::kDword, 0xFFFFFFFE, 4);
  SettingsStore store(file);
  // Set makes no key of its own: it fails until CreateKey has been called.
  EXPECT_FALSE(store.Set("A\\B", "Name", text));
  store.CreateKey("A\\B");
  store.Set("A\\B", "Name", text);
  store.Set("A\\B", "Count", dword);
  ASSERT_TRUE(store.Save());

  // A binary value of one digit, a dword without a number and a line without an equals sign come
  // before a good line, which must still be read.
  home.Write(file.native(), *ReadTextFile(file.native()) +
                                "Odd=binary:0\nBad=dword:x\nnoise\nWindowed=dword:1\r\n");
  const SettingsStore reread(file);
  // Creating the inner key also made its parent, and names are found whatever their case.
  EXPECT_TRUE(reread.HasKey("a"));
  EXPECT_EQ(reread.Get("a\\b", "NAME"), text);
  EXPECT_EQ(reread.Get("A\\B", "Count"), dword);
  EXPECT_FALSE(reread.Get("A\\B", "Odd"));
  EXPECT_FALSE(reread.Get("A\\B", "Bad"));
  EXPECT_TRUE(reread.IsSwitchedOn("Windowed"));
}

TEST(Cipher, EachTransformChangesTheBlockAndUndoesItself) {
  for (const auto transform :
       {EncryptXORBlock, EncryptSubstitutionBlock, EncryptTranspositionBlock}) {
    for (const std::size_t size : {0, 1, 7, 2048}) {
      std::vector<std::uint8_t> plain(size);
      std::iota(plain.begin(), plain.end(), 0);
      auto block = plain;
      transform(block, "key");
      // A block of no bytes or one byte may stay as it was, since a transposition has nothing
      // there to swap.
      EXPECT_TRUE(size < 2 || block != plain);
      transform(block, "key");
      EXPECT_EQ(block, plain);
    }
  }
}

}  // namespace
}  // namespace kv
