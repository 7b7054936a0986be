// Playing a campaign video with its narration and its captions, one caption after another.

#include "campaign/cut_scenes.h"

#include <algorithm>
#include <memory>

#include "audio/music.h"
#include "audio/sound_system.h"
#include "audio/video_captions.h"
#include "audio/video_player.h"
#include "core/files/folders.h"
#include "core/system/log_file.h"
#include "core/text/language.h"
#include "core/xml/xml_document.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"

namespace kv {
namespace {

// Runs one cut scene at a time out of a single state record. Starting one finds the video, loads
// the caption script, holds the screen, pauses the music and begins playback. From there two
// callbacks carry it on: the caption box asks for the next caption whenever one has run out, and
// the player reports the end, which gives back screen and music. A video that cannot start goes
// through the same ending, so whatever was taken is returned on either path.
constexpr Size kVideoDisplaySize{640, 480};
constexpr Point kVideoCorner{0, 80};
constexpr Rect kCaptionArea{80, 408, 480, 72};
constexpr int kCaptionLineStep = 20;
constexpr FontId kCaptionFont{5};
constexpr int kCaptionLineInterval = 3000;
constexpr std::size_t kExtensionLength = 4;  // ".bik", taken off whatever it is.
constexpr std::string_view kBlankCaption = " ";

constexpr VideoFlags kCutSceneFlags{VideoFlag::kEndCallback,  VideoFlag::kClearScreen,
                                    VideoFlag::kHideCursor,   VideoFlag::kSwitchDisplayMode,
                                    VideoFlag::kDirect,       VideoFlag::kKeySkips,
                                    VideoFlag::kClickSkips,   VideoFlag::kTakesInput,
                                    VideoFlag::kRedrawScreen, VideoFlag::kRestoreDisplayMode};

// The script outlasts the scene, while the other fields describe the running one. A narration of
// kNoChannel means that there is nothing to stop.
struct CutSceneState {
  CutSceneCaptions script;
  int captionIndex = 0;
  ChannelId narration = kNoChannel;
  bool idle = true;
  bool holdsScreen = false;  // Without a display there is no screen change to hold.
};

CutSceneState cutScene;

// The pieces are joined as they are, so the language folder must bring its own closing separator.
std::string CaptionScriptPath(std::string_view name) {
  return LanguageFolder() + "Campaign\\" + std::string(name) + ".xml";
}

std::string CutText(std::string_view text, std::size_t length, std::string_view what) {
  if (text.size() > length) {
    WriteLogLine("Cut scene: a %s is cut to %d characters", what, static_cast<int>(length));
    text = text.substr(0, length);
  }
  return std::string(text);
}

// Without a voice or a sound system the channel stays at kNoChannel, and the captions run on in
// silence.
void StartNarration() {
  const std::string& voice = cutScene.script.voice;
  if (voice.empty() || !Component<SoundSystem>::Exists()) return;
  cutScene.narration = TheSoundSystem().PlaySoundFile(voice, {.loops = kPlayOnce,
                                                              .pan = kCentrePan,
                                                              .volume = kFullVolume,
                                                              .source = SoundSource::kLooseFile});
}

// The channel is forgotten even when the sound system is already gone, so a second call does
// nothing.
void StopNarration() {
  if (cutScene.narration == kNoChannel) return;
  if (Component<SoundSystem>::Exists()) TheSoundSystem().StopSoundChannel(cutScene.narration);
  cutScene.narration = kNoChannel;
}

// Each caption sets the callback anew with its own duration, and that is what keeps the chain
// going. A caption shown without it would be the last.
void ShowCaption(const CutSceneCaption& caption) {
  SetVideoCaptionText(caption.text);
  SetVideoCaptionCallback(caption.milliseconds, kCaptionLineInterval, AdvanceCutSceneCaption);
}

// The script must hold at least one caption, as the first is taken unchecked. With a delay of 2000
// the index starts at -1, and two seconds later the callback moves it to 0, starts the voice and
// shows the first caption. Without a delay both begin at once.
void StartCaptions() {
  const CutSceneCaptions& script = cutScene.script;
  cutScene.captionIndex = 0;
  SetVideoCaptionArea(kCaptionArea, kCaptionLineStep, kCaptionFont);
  if (script.voiceDelay > 0) {
    // The box runs empty until the voice begins.
    cutScene.captionIndex = -1;
    SetVideoCaptionText(kBlankCaption);
    SetVideoCaptionCallback(script.voiceDelay, kCaptionLineInterval, AdvanceCutSceneCaption);
    return;
  }
  ShowCaption(script.captions.front());
  StartNarration();
}

}  // namespace

// Clears voice, delay and captions together, so that nothing of an earlier script mixes with the
// next one.
void FreeCutSceneCaptions() { cutScene.script = {}; }

void LoadCutSceneCaptions(std::string_view name) {
  FreeCutSceneCaptions();
  // The name becomes part of a path, so anything but a bare file name is refused before the file
  // is touched.
  if (!IsBareFileName(name)) {
    WriteLogLine("Cut scene: %s is no plain file name", name);
    return;
  }
  XmlDocument document;
  document.SetXmlDocumentFile(CaptionScriptPath(name));
  if (!document.LoadXmlDocument()) return;
  const XmlElement* root = document.FindXmlElement("CutScene");
  if (root == nullptr) return;
  CutSceneCaptions& script = cutScene.script;
  const std::string_view voice = GetXmlAttribute(root, "voice").value_or("");
  // The narration is read as a loose file, so it must stay inside the installation.
  if (!voice.empty() && StaysInsideFolder(voice)) {
    script.voice = CutText(voice, CutSceneCaptions::kMaxVoiceLength, "voice's name");
  } else if (!voice.empty()) {
    WriteLogLine("Cut scene: the voice %s lies outside the installation", voice);
  }
  // A negative delay counts as none.
  script.voiceDelay = std::max(0, GetXmlAttributeInt(root, "voicedelay"));
  for (const XmlElement* child : root->Children()) {
    if (child->name != "Text") continue;
    script.captions.push_back({.text = CutText(GetXmlElementText(child).value_or(""),
                                               CutSceneCaptions::kMaxTextLength, "caption"),
                               .milliseconds = std::max(0, GetXmlAttributeInt(child, "time"))});
  }
}

void PlayCampaignCutScene(std::string_view video) {
  // Whatever the name ends in, its last four characters give way to the script's ".xml".
  const std::string_view captions =
      video.substr(0, video.size() - std::min(video.size(), kExtensionLength));
  const std::string path = FindGameFile(video, FileCategory::kVideo);
  const auto player = std::make_shared<VideoPlayer>(path, kCutSceneFlags);
  LoadCutSceneCaptions(captions);
  // Must be set before anything can end the scene. The ending returns at once while the state is
  // idle, which would leave the screen held and the music paused.
  cutScene.idle = false;
  cutScene.holdsScreen = Component<DisplaySystem>::Exists();
  if (cutScene.holdsScreen) BeginScreenChange();
  PauseMusic();
  player->SetVideoSize(kVideoDisplaySize);
  // The flag passed in is ignored: a skipped video and one played through end alike.
  player->SetVideoEndCallback([](bool) { EndCampaignCutScene(); });
  if (path.empty() || !player->StartVideoPlayback(kVideoCorner)) {
    // No video means no end callback either: the screen and the music come back at once.
    WriteLogLine("Cut scene: cannot play %s", video);
    EndCampaignCutScene();
    return;
  }
  // The narration is started by the captions, so a script without any plays the video without
  // voice as well.
  if (!cutScene.script.captions.empty()) StartCaptions();
}

// With three captions and no delay the index goes from 0 to 1 to 2. The next call finds 3 out of
// range and returns without setting another callback.
void AdvanceCutSceneCaption(bool aborted) {
  // The captions are emptied here, so a late call would find no next one and return.
  if (aborted) {
    FreeCutSceneCaptions();
    StopNarration();
    return;
  }
  const int next = cutScene.captionIndex + 1;
  // The last caption stays until the video ends; the count stops with it.
  if (next >= std::ssize(cutScene.script.captions)) return;
  cutScene.captionIndex = next;
  // Index 0 is reached here only from -1, that is after the delay. Otherwise the voice has already
  // begun with the first caption.
  if (next == 0) StartNarration();
  ShowCaption(cutScene.script.captions[static_cast<std::size_t>(next)]);
}

void EndCampaignCutScene() {
  // Makes a second call harmless, so that one begun screen change is not ended twice.
  if (cutScene.idle) return;
  if (cutScene.holdsScreen) EndScreenChange();
  cutScene.holdsScreen = false;
  cutScene.idle = true;
  SetVideoCaptionText({});
  // The voice stops before the music returns, so the two do not overlap.
  StopNarration();
  ResumeMusic();
}

bool IsCampaignCutSceneIdle() { return cutScene.idle; }
// Refers to the live record, whose contents change with the next load or an aborted caption.
const CutSceneCaptions& GetCutSceneCaptions() { return cutScene.script; }
int GetCutSceneCaptionIndex() { return cutScene.captionIndex; }
bool IsCutSceneNarrationPlaying() { return cutScene.narration != kNoChannel; }

}  // namespace kv
