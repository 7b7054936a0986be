// A trainer's screen: experience in steps of ten points, each step at the action's price.

#include "campaign/experience_screen.h"

#include <algorithm>
#include <string>

#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
#include "campaign/screens/screen_drawing.h"
#include "core/system/log_file.h"
#include "core/text/format.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_event.h"
#include "display/interface/interface_system.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"

namespace kv {
namespace {

// Sells a hero experience on a modal screen of its own. Opening it copies the trainer's action
// into one shared record and works out what the hero can afford; the slider then changes the
// number of steps, and the buy button pays, saves and closes. Events and drawing do nothing while
// the record is not marked open. The price comes from the stored action, but gold is read afresh
// at each step, so the number of steps is checked again when it is paid for.
constexpr ScreenId kExperienceScreen{377};
constexpr Point kScreenCorner{204, 88};
constexpr int kScreenDepth = 11000;
constexpr ControlId kCloseButton{374};
constexpr ControlId kBuyButton{421};
constexpr ControlId kStepsSlider{6007};
constexpr SurfaceId kTrainerPictures{735};
constexpr Size kTrainerCell{70, 110};
constexpr Point kTrainerAt{270, 276};
constexpr StringTableId kExperienceStrings{330};
constexpr int kTrainCaption = 6;
constexpr int kExperiencePerStep = 10;
constexpr std::string_view kTrainerSound = "xp.wav";

constexpr int kCentreX = 400;
constexpr FontId kHeadingFont{1};
constexpr FontId kMeasureFont{23};
constexpr FontId kMessageFont{27};
constexpr FontId kCostFont{34};
constexpr FontId kHeroFont{2};
constexpr int kMessageWidth = 260;

// The steps run from 0, which buys nothing, up to what the gold covers. Closing clears only the
// open flag, so the other fields keep their last values.
struct ExperienceScreen {
  bool open = false;
  CampaignAction action;
  int steps = 0;
};

ExperienceScreen trainer;

ControlRef Control(ControlId control) { return {kExperienceScreen, control}; }

std::string String(int entry) {
  return TheInterface().GetInterfaceString(kExperienceStrings, entry);
}

// The flag goes down first, so that events or drawing during the closing find the screen shut. The
// last call withdraws the empty status text set at the opening.
void CloseExperienceScreen() {
  trainer.open = false;
  TheInterface().CloseInterfaceScreen(kExperienceScreen);
  SetCampaignMapStatusText(std::nullopt);
}

// The message is wrapped to the box, and may also break itself with a written "\n".
std::vector<std::string> MessageLines(std::string_view message) {
  const std::string wrapped = WrapTextToLines(kMeasureFont, message, kMessageWidth);
  std::vector<std::string> lines;
  std::string_view rest = wrapped;
  // The mark is two characters, a backslash and an "n", not a line feed, hence the step of 2 past
  // it. A text without a mark gives one line, and an empty text gives one empty line.
  for (std::size_t at = rest.find("\\n"); at != std::string_view::npos; at = rest.find("\\n")) {
    lines.emplace_back(rest.substr(0, at));
    rest.remove_prefix(at + 2);
  }
  lines.emplace_back(rest);
  return lines;
}

}  // namespace

// Looks the action up by its place in the location's menu. False means either that there is no
// such entry or that the screen was not shown.
bool OpenExperienceActionScreen(int location, int entry) {
  CampaignAction action;
  if (!GetCampaignLocationMenuEntry(location, entry, action)) return false;
  return ShowExperienceActionScreen(action);
}

bool ShowExperienceActionScreen(const CampaignAction& action) {
  // Tested before anything is touched, so an action of another type leaves status text and screens
  // alone.
  if (action.type != CampaignActionType::kExperience) return false;
  InterfaceSystem& interface = TheInterface();
  SetCampaignMapStatusText("");
  // The picture must be loaded before the screen can be drawn, as drawing copies from this
  // surface.
  TheDisplay().EnsureSurfaceLoaded(kTrainerPictures);
  {
    // The block ends this screen change before the sound starts.
    const ScreenChange change;
    if (!interface.OpenInterfaceScreen(kExperienceScreen, kScreenCorner, kScreenDepth,
                                       HandleExperienceActionEvent)) {
      // Undoes the empty status text from above, since no closing will follow to do it.
      SetCampaignMapStatusText(std::nullopt);
      return false;
    }
    interface.SetTopScreenModal();
    // Has to come before the purchase is worked out, which reads the cost from this record. It
    // also resets the steps to 0.
    trainer = {.open = true, .action = action};
    interface.SetButtonState(Control(kCloseButton), ControlState::kNormal);
    // The hiring button of the tavern, here for a lesson.
    interface.SetButtonCaption(Control(kBuyButton), String(kTrainCaption));
    UpdateExperiencePurchase();
  }
  if (TheCampaign().options.sounds != 0)
    std::ignore = TheSoundSystem().PlaySoundFile(kTrainerSound);
  return true;
}

bool IsExperienceActionScreenOpen() { return trainer.open; }
int GetChosenExperienceSteps() { return trainer.steps; }

// Called at the opening and after each purchase. At a cost of 100, a hero with 250 crowns starts
// at one step with a slider from 1 to 2. With 150 one step can be bought but the slider is off,
// and with 50 the button is off too and the steps are 0.
void UpdateExperiencePurchase() {
  InterfaceSystem& interface = TheInterface();
  const int crowns = GetCampaignGold();
  const int cost = trainer.action.cost;
  // A trainer without a price sells nothing rather than everything.
  const bool affordable = cost > 0 && crowns >= cost;
  trainer.steps = affordable ? 1 : 0;
  interface.SetButtonState(Control(kBuyButton),
                           affordable ? ControlState::kNormal : ControlState::kDisabled);
  // A slider makes sense only from two affordable steps on, because with one there is nothing to
  // choose.
  if (affordable && crowns >= 2 * cost) {
    interface.SetSliderState(Control(kStepsSlider), ControlState::kNormal);
    interface.SetSliderRange(Control(kStepsSlider), 1, crowns / cost, 1);
    interface.SetSliderValue(Control(kStepsSlider), 1);
  } else {
    interface.SetSliderState(Control(kStepsSlider), ControlState::kDisabled);
  }
}

void HandleExperienceActionEvent(const InterfaceEvent& event) {
  if (!trainer.open) return;
  if (event.IsClickOn(kCloseButton)) {
    PlayClickSound();
    CloseExperienceScreen();
  } else if (event.IsClickOn(kBuyButton)) {
    PlayClickSound();
    BuyExperience();
    CloseExperienceScreen();
  } else if (event.kind == InterfaceEventKind::kEventSliderChanged &&
             event.control == kStepsSlider) {
    const int cost = trainer.action.cost;
    // The test of the cost also guards the division. The slider's value is held to what the gold
    // covers now, whatever range it was given.
    const int most = cost > 0 ? GetCampaignGold() / cost : 0;
    trainer.steps = std::clamp(TheInterface().GetSliderValue(Control(kStepsSlider)), 0, most);
    TheInterface().RedrawInterfaceScreen(kExperienceScreen);
  }
}

// Does its own checks and does not rely on the button's state. With 3 steps chosen at 50 each and
// 120 crowns left, only 2 are bought: 100 crowns are paid and the hero gains 20 experience.
void BuyExperience() {
  const int cost = trainer.action.cost;
  if (trainer.steps <= 0 || cost <= 0) return;
  const int steps = std::min(trainer.steps, GetCampaignGold() / cost);
  if (steps <= 0) return;
  // Gold and experience change together before either is saved. If saving the campaign fails, the
  // lesson still counts in the running game and a line is logged.
  SetCampaignGold(GetCampaignGold() - steps * cost);
  HeroRecord& hero = EditCurrentHero();
  hero.experience += steps * kExperiencePerStep;
  if (!SaveCampaignState()) WriteLogLine("Campaign: the trainer's lesson is not saved");
  static_cast<void>(SaveCurrentHero());
  UpdateCampaignMapCaptionsUnderPage();
  // The gold has dropped, so the affordable steps, the button and the slider are worked out again
  // before the redraw.
  UpdateExperiencePurchase();
  TheInterface().RedrawInterfaceScreen(kExperienceScreen);
}

void DrawExperienceScreen() {
  if (!trainer.open) return;
  DisplaySystem& display = TheDisplay();
  const CampaignAction& action = trainer.action;
  const int cost = action.cost;
  display.DrawTextCentred(kHeadingFont, {kCentreX, 110}, action.heading);
  const std::vector<std::string> lines = MessageLines(action.message);
  for (int i = 0; i < std::ssize(lines); ++i) {
    // Lines are 20 pixels apart, so the third one is drawn at 195.
    display.DrawTextCentred(kMessageFont, {kCentreX, 155 + 20 * i},
                            lines[static_cast<std::size_t>(i)]);
  }
  // The first two figures follow the slider: 3 steps at 50 crowns show 30 experience and a total
  // of 150. The third is the price of a single step.
  display.DrawTextLeft(kMessageFont, {350, 280},
                       Format(String(1), trainer.steps * kExperiencePerStep));
  display.DrawTextLeft(kMessageFont, {350, 305}, Format(String(2), trainer.steps * cost));
  display.DrawTextCentred(kCostFont, {kCentreX, 397}, Format(String(3), cost));
  const HeroRecord& hero = GetCurrentHero();
  display.DrawTextCentred(kHeroFont, {kCentreX, 420},
                          Format(String(4), hero.experience, hero.nextLevelExperience));
  // The pictures lie side by side in one row, so picture 2 starts at x 140. A negative number
  // falls back to the first.
  const Rect cell = Rect::At({kTrainerCell.width * std::max(0, action.picture), 0}, kTrainerCell);
  display.BlitSurface(kTrainerPictures, cell, kScreen, kTrainerAt);
}

}  // namespace kv
