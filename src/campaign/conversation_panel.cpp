// The conversation box over the battle map.

#include "campaign/conversation_panel.h"

#include <algorithm>

#include "audio/sound_system.h"
#include "battle/panel/help_level.h"
#include "battleview/map_view.h"
#include "campaign/story_panels.h"
#include "core/archives/xcr_manager.h"
#include "core/settings/options.h"
#include "core/system/log_file.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "frontend/help.h"
#include "heroes/current_hero.h"
#include "heroes/hero_looks.h"
#include "heroes/hero_record.h"
#include "panels/panel_parts.h"
#include "platform/platform.h"
#include "scenario/triggers/trigger_manager.h"

namespace kv {
namespace {

// A conversation pauses the game and steps through a script's messages in a box that moves to each
// speaker's place. The free StartConversationScript opens the panel in the map view and hands it
// the script; the method of that name loads the speakers and shows the first message. Clicks and
// keys then call ShowNextConversationMessage, which skips messages whose condition fails and
// closes the box when none is left. Closing raises the script's trigger flag, may wait for a held
// button, and gives the former game speed back.
constexpr SurfaceId kPortraitSurface{75};
constexpr Size kPortraitSize{98, 98};
constexpr FontId kNameFont{6};
constexpr FontId kTextFont{2};
constexpr int kTextWidth = 290;
constexpr int kLineStep = 17;
constexpr int kFrameHeight = 28;  // Above and below the lines.
constexpr Point kFirstSpeaker{20, 70};
constexpr int kSpeakerStep = 50;
constexpr int kSpeakerSpread = 200;  // The height over which the speakers are spread.
constexpr std::string_view kMessageSound = "Bing.wav";
constexpr Rgb kHeroFrame{0, 64, 128};
constexpr Rgb kOtherFrame{128, 64, 0};

std::uint32_t Now() { return ThePlatform().Milliseconds(); }

void ClearHelpBoxForPanel() {
  if (GetHelpLevel() >= HelpLevel::kFull) ShowObjectHelp(nullptr);
}

// A speaker whose portrait the game does not have is shown by the surface's own picture.
void ShowSpeakerPortrait(int portrait) {
  if (!Component<DisplaySystem>::Exists()) return;
  DisplaySystem& display = TheDisplay();
  static const SurfaceDefinition standIn = [&] {
    for (const SurfaceDefinition& surface : display.GetGraphicsConfig().surfaces) {
      if (surface.identifier == ToIndex(kPortraitSurface)) return surface;
    }
    return SurfaceDefinition{};
  }();
  const std::string picture = PortraitFileName(portrait);
  const bool hasPicture =
      Component<XcrManager>::Exists() && TheArchives().HasXcrEntry(kPortraitArchive, picture);
  display.SetSurfaceArchiveName(kPortraitSurface,
                                hasPicture ? kPortraitArchive : standIn.archiveName.View());
  display.SetSurfaceImageFile(kPortraitSurface, hasPicture ? picture : standIn.imageFile.Text());
}

ConversationHero CurrentConversationHero() {
  const HeroRecord& hero = GetCurrentHero();
  return {.race = hero.race, .heroClass = hero.heroClass};
}

}  // namespace

ConversationPanel::ConversationPanel() : GamePanel(GamePanelKind::kConversation, kSmallestSize) {
  if (HasMapView()) {
    const MapView& view = TheMapView();
    MoveTo({(view.GetViewWidthPixels() - kSmallestSize.width) / 2,
            (view.GetViewHeightPixels() - kSmallestSize.height) / 2});
  }
  // The speed has to be read before the pause, or OnClosed would give back a paused game.
  keptSpeed_ = GetGameSpeed();
  SetGameSpeed(GameSpeed::kPaused);
  openedAt_ = Now();
}

// An id out of range gets the nearest valid speaker. The clamp needs a count of at least one,
// which StartConversationScript sets.
const ConversationCharacter& ConversationPanel::Character(int id) const {
  return characters_[static_cast<std::size_t>(std::clamp(id, 0, characterCount_ - 1))];
}

Point ConversationPanel::SpeakerPosition(int character) const {
  return positions_[static_cast<std::size_t>(std::clamp(character, 0, characterCount_ - 1))];
}

int ConversationPanel::LineCount() const {
  const auto firstEmpty = std::ranges::find_if(lines_, &std::string::empty);
  return static_cast<int>(firstEmpty - lines_.begin());
}

// The speakers stand down the left of the view, stepping in and out so that two in a row differ.
void ConversationPanel::PlaceSpeakers() {
  // From the second speaker on, x alternates between 20 and 70. The step down is 50 for up to four
  // speakers; five would get 200 / 5 = 40. The count must not be zero, as it divides.
  positions_[0] = kFirstSpeaker;
  const int step = std::min(kSpeakerSpread / characterCount_, kSpeakerStep);
  for (int i = 1; i < characterCount_; ++i) {
    const Point before = positions_[static_cast<std::size_t>(i - 1)];
    positions_[static_cast<std::size_t>(i)] = {
        before.x < kSpeakerStep ? before.x + kSpeakerStep : before.x - kSpeakerStep,
        before.y + step};
  }
}

void ConversationPanel::StartConversationScript(std::string_view name) {
  const FoundConversationScript found = FindConversationScript(name);
  if (found.source == ConversationScriptSource::kNone) {
    WriteLogLine("Conversation: no script %s", name);
    CloseConversationPanel();
    return;
  }
  const HeroRecord& hero = GetCurrentHero();
  characters_ = {};
  // The hero takes the first place by default; a script that defines character 0 replaces it
  // below.
  characters_[0] = {.portrait = hero.portrait, .name = hero.name.Text()};
  characterCount_ = 1;
  text_.clear();
  script_ = ReadConversationScript(found.text);
  if (script_) {
    // ShowNextConversationMessage increments before it reads, so -1 makes message 0 the first
    // candidate.
    messageIndex_ = -1;
    for (int id = 0; id < ConversationScript::kMaxCharacters; ++id) {
      if (const auto& character = script_->characters[static_cast<std::size_t>(id)]) {
        characters_[static_cast<std::size_t>(id)] = *character;
      }
    }
    characterCount_ = std::max(1, script_->characterCount);
  } else {
    WriteLogLine("Conversation: %s is no script", found.path);
  }
  // The positions must be set before the first message, which moves the box to its speaker's. If
  // the script could not be read, that call finds no message and closes the box.
  PlaceSpeakers();
  ShowNextConversationMessage();
}

void ConversationPanel::ShowNextConversationMessage() {
  if (closed_) return;
  const ConversationHero hero = CurrentConversationHero();
  const ConversationMessage* message = nullptr;
  // The index lives in the panel, so each call goes on after the message last shown. Conditions
  // are evaluated only as their message is reached.
  while (script_ && ++messageIndex_ < std::ssize(script_->messages)) {
    const ConversationMessage& candidate =
        script_->messages[static_cast<std::size_t>(messageIndex_)];
    if (EvaluateConversationCondition(candidate.condition, hero)) {
      message = &candidate;
      break;
    }
  }
  if (message == nullptr) {
    CloseConversationPanel();
    return;
  }
  // A speaker that the script never named speaks as the hero's side does, in the first place.
  speaker_ =
      message->character >= 0 && message->character < characterCount_ ? message->character : 0;
  text_ = message->text;
  MoveTo(positions_[static_cast<std::size_t>(speaker_)]);
  if (Component<DisplaySystem>::Exists()) {
    ShowSpeakerPortrait(Character(speaker_).portrait);
    lines_ = FormatWrappedText({text_}, kTextFont, kTextWidth);
  } else {
    lines_ = {};
  }
  // Five lines give 17 * 5 + 28 = 113 pixels, unless the smallest height is greater. Without a
  // display there are no lines and the smallest size stays.
  Resize({kSmallestSize.width,
          std::max(kLineStep * LineCount() + kFrameHeight, kSmallestSize.height)});
  if (Component<SoundSystem>::Exists()) {
    std::ignore =
        TheSoundSystem().PlaySoundFile(kMessageSound, {.volume = TheOptions().overallVolume});
  }
  if (HasMapView()) TheMapView().InvalidateMapView();
}

void ConversationPanel::CloseConversationPanel() {
  if (closed_) return;
  // The flag is raised on any close with a script loaded, also when Escape skips the remaining
  // messages, and without waiting for a held button.
  if (script_ && script_->flag && Component<TriggerManager>::Exists()) {
    TheTriggerManager().SetTriggerConditionFlag(*script_->flag, true);
    script_->flag.reset();  // Raised once, even when the release closes the box later.
  }
  // While the button is down the box stays open and only notes the wish; OnButtonUp then calls
  // here again.
  if (buttonHeld_) {
    closingPending_ = true;
    return;
  }
  closed_ = true;
  CloseGamePanel();
}

void ConversationPanel::OnClosed() {
  closed_ = true;
  // The speed is given back once, so a repeated call cannot undo a speed chosen since.
  if (speedGivenBack_) return;
  speedGivenBack_ = true;
  SetGameSpeed(keptSpeed_);
}

bool ConversationPanel::OnMouseMove(const InterfaceEvent&) {
  ClearHelpBoxForPanel();
  return false;
}

bool ConversationPanel::OnButtonDown(const InterfaceEvent&) {
  // Noted even when input is held, so that a close during the press still waits for the release.
  buttonHeld_ = true;
  if (IsPanelInputHeld()) return false;
  // A press too soon after opening is swallowed without advancing, so it cannot skip the first
  // message. The guard runs from the opening, not from each message; the unsigned difference stays
  // right when the clock wraps.
  if (Now() - openedAt_ > kPressGuardMilliseconds) ShowNextConversationMessage();
  return true;
}

bool ConversationPanel::OnButtonUp(const InterfaceEvent&) {
  // Must be cleared before closing, or CloseConversationPanel would put the close off again.
  buttonHeld_ = false;
  if (closingPending_) {
    closingPending_ = false;
    CloseConversationPanel();
    return true;
  }
  return !IsPanelInputHeld();
}

bool ConversationPanel::OnTimer(const InterfaceEvent& event) { return OnMouseMove(event); }

bool ConversationPanel::OnKey(const InterfaceEvent& event) {
  const InterfaceKeyCode key = event.Key();
  if (key == InterfaceKeyCode::kEscape) CloseConversationPanel();
  if (key == InterfaceKeyCode::kEnter || key == InterfaceKeyCode::kSpace) {
    ShowNextConversationMessage();
  }
  // Other keys are consumed as well and do not pass on while the box is open.
  return true;
}

bool ConversationPanel::UpdateCursor(const InterfaceEvent&) {
  SetPanelCursor(CursorId{2});
  return true;
}

void ConversationPanel::Draw(Rect request) {
  const Rect area = PanelDrawArea(*this, request);
  if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
  DisplaySystem& display = TheDisplay();
  const ScopedDrawClip scope(display, area);
  const Rect box = Area();
  display.SetDrawColourRgb(kBlack);
  // Only the part being redrawn is shaded, row by row; the last x is inclusive, hence the -1.
  for (int y = area.y; y < area.y + area.height; ++y) {
    display.DrawBlendedHLine(kScreen, {area.x, y}, area.x + area.width - 1);
  }
  display.DrawRectOutlineRgb(kScreen, box, kBlack);
  // The inner frame's colour tells the first speaker, normally the hero, from the others.
  display.DrawRectOutlineRgb(kScreen, {box.x + 1, box.y + 1, box.width - 2, box.height - 2},
                             speaker_ == 0 ? kHeroFrame : kOtherFrame);
  display.BlitSurface(kPortraitSurface, Rect::At({}, kPortraitSize), kScreen,
                      box.TopLeft() + Point{4, 4});
  display.DrawTextLeft(kNameFont, box.TopLeft() + Point{104, 4}, Character(speaker_).name);
  for (int k = 0; k < std::ssize(lines_); ++k) {
    const std::string& line = lines_[static_cast<std::size_t>(k)];
    // An empty line draws nothing but keeps its row, as the offset follows from the index.
    if (!line.empty()) {
      display.DrawTextLeft(kTextFont, box.TopLeft() + Point{108, 24 + kLineStep * k}, line);
    }
  }
}

void StartConversationScript(std::string_view script) {
  if (!HasMapView() || script.empty()) return;
  MapView& view = TheMapView();
  // The old panel goes before the new one is built, because the constructor stores the current
  // speed: with another conversation still pausing the game, it would store the pause.
  view.CloseMapViewPanel();
  auto panel = std::make_unique<ConversationPanel>();
  ConversationPanel* conversation = panel.get();
  view.OpenMapViewPanel(std::move(panel));
  // The script starts only if the view really took the panel; otherwise the raw pointer is
  // compared but never followed.
  if (view.GetOpenGameDialog() == conversation) {
    conversation->StartConversationScript(script);
  }
}

}  // namespace kv
