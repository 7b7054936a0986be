// The builder keeps its products and trusts that the same inputs make the same bytes, whatever was
// made before them in the run and on whichever thread.

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "content/sound/logo.h"
#include "content/sound/speech.h"
#include "content/sound/wave.h"

namespace kv::content::sound {
namespace {

// A spoken line as a voice job stores it.
Bytes SpokenLine(std::string_view words, const Speaker& speaker) {
  return EncodeCompactWave(Colour(Say(words, speaker), speaker));
}

// Each line is spoken once a run, so the same line is asked for with a blank in front: the speaker
// reads the same words, but nothing is taken from what was said before.
TEST(RepeatableSound, ALineSoundsTheSameWhateverWasSaidBefore) {
  for (const std::string voice : {"rms", "awb", "slt", "kal"}) {
    SCOPED_TRACE(voice);
    const Speaker speaker{.voice = voice, .slowness = 1.1, .room = 0.2};
    const Bytes first = SpokenLine("The gates are ours, my lord.", speaker);
    // Other lines, and other users of the C library's dice, come between.
    (void)Say("Back to the keep!", Speaker{.voice = voice, .f0 = 140});
    for (int i = 0; i < 17; ++i) (void)std::rand();
    EXPECT_EQ(SpokenLine(" The gates are ours, my lord.", speaker), first);
  }
}

TEST(RepeatableSound, LinesSpokenOnManyThreadsMatchThoseSpokenInTurn) {
  const Speaker speaker{.voice = "awb", .tape = 0.9};
  const std::vector<std::string> words{"Forward.", "Hold the line.", "As you command.",
                                       "They are upon us."};
  std::vector<Bytes> inTurn;
  for (const std::string& line : words) inTurn.push_back(SpokenLine("  " + line, speaker));
  std::vector<Bytes> together(words.size());
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < words.size(); ++i) {
      threads.emplace_back([&, i] { together[i] = SpokenLine("   " + words[i], speaker); });
    }
  }
  EXPECT_EQ(together, inTurn);
}

TEST(RepeatableSound, TheLogoVideoIsTheSameEveryTime) {
  const LogoRecipe logo{.seconds = 1, .colours = {{10, 12, 30}, {200, 170, 60}, {255, 250, 220}}};
  const Recipe sound{.length = 1};
  const auto encode = [&] {
    std::string failure;
    Bytes video = EncodeVideo(MakeLogoVideo(logo, sound), failure);
    EXPECT_EQ(failure, "");
    return video;
  };
  const Bytes first = encode();
  ASSERT_FALSE(first.empty());
  Bytes second;
  std::jthread([&] { second = encode(); }).join();
  EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace kv::content::sound
