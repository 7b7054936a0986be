// The campaign's cut scenes: videos with captions, which hold the screen until they end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The file's name with its extension. Its captions are read from the language folder's
// "Campaign" folder, under the same name with ".xml" in place of the last four characters.
void PlayCampaignCutScene(std::string_view video);

struct CutSceneCaption {
  std::string text;
  std::int32_t milliseconds = 0;  // How long it stays.
};

// The script of the cut scene that plays, or played last.
struct CutSceneCaptions {
  static constexpr std::size_t kMaxTextLength = 511;
  static constexpr std::size_t kMaxVoiceLength = 259;

  std::string voice;   // The narration, a loose file inside the installation.
  int voiceDelay = 0;  // Milliseconds of empty box before the first caption and the voice.
  std::vector<CutSceneCaption> captions;
};

// Empties the list first; a missing or broken script leaves it empty.
void LoadCutSceneCaptions(std::string_view name);
void FreeCutSceneCaptions();
// The caption box's callback: the caption's time is over, or the video stopped.
void AdvanceCutSceneCaption(bool aborted);
// The video's end, played through or skipped.
void EndCampaignCutScene();

bool IsCampaignCutSceneIdle();
const CutSceneCaptions& GetCutSceneCaptions();
int GetCutSceneCaptionIndex();  // -1 while the voice waits.
bool IsCutSceneNarrationPlaying();

}  // namespace kv
