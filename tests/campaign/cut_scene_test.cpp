#include <gtest/gtest.h>

#include "campaign/cut_scenes.h"
#include "core/text/language.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

class CutSceneTest : public testing::Test {
 protected:
  void TearDown() override { FreeCutSceneCaptions(); }

  static void WriteScript(std::string_view name, std::string_view text) {
    ScratchHome::Write(LanguageFile("Campaign\\" + std::string(name) + ".xml"), text);
  }

  ScratchHome home_;
};

constexpr std::string_view kThreeCaptions =
    "<CutScene voice=\"Speech\\intro.wav\" voicedelay=\"1500\">"
    "<Text time=\"4000\">The tide came in red.</Text>"
    "<Text time=\"4000\">The towers fell silent.</Text>"
    "<Text time=\"-5\"></Text></CutScene>";

TEST_F(CutSceneTest, CaptionsFollowTheScriptAndTheLastOneStays) {
  WriteScript("Intro", kThreeCaptions);
  LoadCutSceneCaptions("Intro");
  const CutSceneCaptions& script = GetCutSceneCaptions();
  EXPECT_EQ(script.voice, "Speech\\intro.wav");
  EXPECT_EQ(script.voiceDelay, 1500);
  ASSERT_EQ(script.captions.size(), 3u);
  EXPECT_EQ(script.captions[1].text, "The towers fell silent.");
  EXPECT_EQ(script.captions[2].milliseconds, 0);

  // The caption box calls back again and again once the last caption's time is over: the count
  // stops there rather than running on.
  for (int i = 0; i < 70'000; ++i) AdvanceCutSceneCaption(false);
  EXPECT_EQ(GetCutSceneCaptionIndex(), 2);
  AdvanceCutSceneCaption(true);
  EXPECT_TRUE(GetCutSceneCaptions().captions.empty());
  EXPECT_FALSE(IsCutSceneNarrationPlaying());
}

TEST_F(CutSceneTest, AVoiceOutsideTheInstallationAndOverlongTextsAreRefusedOrCut) {
  WriteScript("Ending", "<CutScene voice=\"..\\..\\secret.wav\"><Text time=\"100\">" +
                            std::string(600, 'a') + "</Text></CutScene>");
  LoadCutSceneCaptions("Ending");
  EXPECT_EQ(GetCutSceneCaptions().voice, "");
  ASSERT_EQ(GetCutSceneCaptions().captions.size(), 1u);
  EXPECT_EQ(GetCutSceneCaptions().captions[0].text.size(), CutSceneCaptions::kMaxTextLength);

  for (const std::string_view broken : {"Not a script at all", "<Scene/>"}) {
    WriteScript("Ending", broken);
    LoadCutSceneCaptions("Ending");
    EXPECT_TRUE(GetCutSceneCaptions().captions.empty()) << broken;
  }
  LoadCutSceneCaptions("..\\Intro");
  EXPECT_TRUE(GetCutSceneCaptions().captions.empty());
}

// Without a video there is no end callback to wait for: the screen and the music come back at
// once, and the journal may draw again.
TEST_F(CutSceneTest, AVideoThatCannotPlayEndsAtOnce) {
  WriteScript("Missing", kThreeCaptions);
  PlayCampaignCutScene("Missing.bik");
  EXPECT_TRUE(IsCampaignCutSceneIdle());
  EXPECT_FALSE(IsCutSceneNarrationPlaying());
  EXPECT_EQ(GetCutSceneCaptions().captions.size(), 3u) << "read by the rule of the last four";
}

}  // namespace
}  // namespace kv
