// The trigger actions that show something: weather, daylight, texts and hints, the view,
// highlights, countdowns and scores.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "audio/sound_system.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "campaign/story_panels.h"
#include "core/settings/options.h"
#include "core/text/language.h"
#include "net/messages/sides.h"
#include "net/messages/triggers.h"
#include "net/send.h"
#include "platform/files.h"
#include "scenario/triggers/trigger_firing.h"
#include "scenario/triggers/trigger_names.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Shows things to players when a trigger fires, mostly by turning the action's numbers into a game
// message and sending it. A, B and C are the action's value, extra and parameter, and what they
// mean differs from kind to kind. Messages tested with IsValid are dropped when the test fails,
// and rain and daylight need the game view overlays. Highlights, conversations, countdowns and
// hint callouts send no message here but call the grid, map view, panel or sound system directly.
constexpr int kSecondsPerMinute = 60;
// 99 minutes of 60 seconds.
constexpr int kLongestCountdownSeconds = 5940;
constexpr std::size_t kLongestHint = 255;
constexpr std::size_t kLongestHintEntry = 399;
constexpr int kWithChime = 1;
constexpr std::string_view kNoName = "Null";
constexpr std::string_view kChime = "Bing.wav";
constexpr std::string_view kHighlightSound = "goodselect.wav";

void ShowText(TriggerFiring& firing, bool question) {
  SendGameMessage(TextBoxMessage{.reportsClosing = question,
                                 .action = question ? firing.slot : -1,
                                 .trigger = question ? firing.trigger : -1,
                                 .parameter = firing.C(),
                                 .kind = firing.action.kind,
                                 .textName = firing.action.name.View(),
                                 .side = firing.side});
}

// The name a unit or building carries, for those that the map shows.
std::optional<std::string_view> CarriedName(const MapObjectBase& object) {
  if (object.kind == MapObjectKind::kUnit) {
    if (const UnitLogicObject* unit = AsUnit(object.logic)) return unit->record.name.View();
  } else if (object.kind == MapObjectKind::kBuilding) {
    if (const BuildingLogicObject* building = AsBuilding(object.logic)) {
      return building->record.name.View();
    }
  }
  // An empty result differs from every name, so HighlightNamed passes over such objects.
  return std::nullopt;
}

std::string ReadHintText(std::string_view name) {
  if (const std::optional<std::string> path = LooseTriggerFilePath(name)) {
    // A loose file that can be read wins even when it is empty; only a missing path or a failed
    // read leads on to Tutorial.cfg.
    if (const std::optional<std::string> text = ReadTextFile(*path + ".txt")) {
      return text->substr(0, kLongestHint);
    }
  }
  const std::optional<std::string> cfg = ReadTextFile(LanguageFolder() + "Tutorial.cfg");
  if (!cfg) return {};
  // The name Gate looks for the key [Gate_TEXT].
  const std::string key = "[" + std::string(name) + "_TEXT]";
  const std::optional<std::string> text = FindKeyInTextFile(*cfg, key, kLongestHintEntry);
  return text ? text->substr(0, kLongestHint) : std::string();
}

void SendScore(TriggerFiring& firing, ScoreBoxMessage::Operation operation, int value) {
  // The side comes from B, so the score may belong to another side than the one whose event fired
  // the trigger.
  const ScoreBoxMessage message{.side = firing.B(), .operation = operation, .value = value};
  if (message.IsValid()) SendGameMessage(message);
}

}  // namespace

void StartRain(TriggerFiring& firing) {
  if (!HasGameViewOverlays()) return;
  const StartRainMessage message{.withLightning = firing.C() == 1, .strength = firing.A()};
  if (message.IsValid()) SendGameMessage(message);
}

void StopRain(TriggerFiring&) {
  if (HasGameViewOverlays()) SendGameMessage(StopRainMessage{});
}

void ChangeDaylight(TriggerFiring& firing) {
  if (!HasGameViewOverlays()) return;
  // Only a C of 0 asks for night; any other number asks for day.
  SendGameMessage(DayNightMessage{.toNight = firing.C() == 0, .stepLength = firing.A()});
}

void ShowTutorialPanel(TriggerFiring& firing) { ShowText(firing, false); }
void AskTutorialQuestion(TriggerFiring& firing) { ShowText(firing, true); }

void MoveView(TriggerFiring& firing) {
  const MoveViewMessage message{
      .cell = firing.action.tile, .smooth = firing.C() != 0, .side = firing.side};
  if (message.IsValid()) SendGameMessage(message);
}

// Draws each named object of another side than a afresh, and says so with a chime.
void HighlightNamed(TriggerFiring& firing) {
  const std::string_view name = firing.action.name;
  if (name == kNoName || !HasObjectGrid()) return;
  bool matched = false;
  TheObjectGrid().ForEachObject([&](MapObjectBase& object) {
    // Entries without logic are left out first, as their owner cannot be asked.
    if (!object.logic || object.logic->GetObjectOwner() == firing.A()) return;
    if (CarriedName(object) != name) return;
    object.InvalidateRect();
    matched = true;
  });
  // One sound answers the whole search, however many objects matched, and without a match there is
  // none.
  if (!matched || !Component<SoundSystem>::Exists()) return;
  std::ignore =
      TheSoundSystem().PlaySoundFile(kHighlightSound, {.volume = TheOptions().overallVolume});
}

void RevealArea(TriggerFiring& firing) {
  // A negative target side opens the area for whichever side fired; a target of 2 does nothing
  // when side 1 fires.
  if (firing.action.targetSide >= 0 && firing.action.targetSide != firing.side) return;
  const RevealAreaMessage message{
      .centre = firing.action.tile, .radius = firing.A(), .side = firing.side};
  if (message.IsValid()) SendGameMessage(message);
}

void StartConversation(TriggerFiring& firing) {
  if (!firing.action.name.IsEmpty()) StartConversationScript(firing.action.name);
}

void StartCountdown(TriggerFiring& firing) {
  if (!HasMapView()) return;
  // B is in minutes: 2 gives 120 seconds, 120 gives 7200 and is cut to 5940, and a negative number
  // gives 0.
  const int seconds = std::clamp(firing.B() * kSecondsPerMinute, 0, kLongestCountdownSeconds);
  // All negative flags become the one value kNoCountdownEvent.
  const int flag = firing.A() < 0 ? CountdownBox::kNoCountdownEvent : firing.A();
  TheMapView().StartCountdownTimer(seconds, flag);
}

void ShowHintCallout(TriggerFiring& firing) {
  // The name goes into a file path and a key in ReadHintText, so it is tested before any reading.
  if (!HasMapView() || !IsSafeTriggerName(firing.action.name)) return;
  GamePanel* panel = TheMapView().GetOpenGameDialog();
  // The callout belongs to the open dialog. Without one, no text is read and no chime sounds.
  if (!panel) return;
  const std::string text = ReadHintText(firing.action.name);
  if (text.empty()) return;
  panel->ShowPanelHintCallout(text);
  if (firing.C() == kWithChime) {
    std::ignore = TheSoundSystem().PlaySoundFile(kChime, {.volume = TheOptions().overallVolume});
  }
}

void ShowScore(TriggerFiring& firing) { SendScore(firing, ScoreBoxMessage::Operation::kShow, 0); }
void HideScore(TriggerFiring& firing) { SendScore(firing, ScoreBoxMessage::Operation::kHide, 0); }
void SetScore(TriggerFiring& firing) {
  SendScore(firing, ScoreBoxMessage::Operation::kSet, firing.A());
}
void AddScore(TriggerFiring& firing) {
  SendScore(firing, ScoreBoxMessage::Operation::kAdd, firing.A());
}

}  // namespace kv
