// An item that a campaign result grants: taken into a free slot, made room for, or given up.

#include <optional>

#include "audio/sound_sets.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/page_kit.h"
#include "campaign/screens/screen_drawing.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/message_box.h"
#include "heroes/current_hero.h"
#include "heroes/hero_inventory.h"

namespace kv {
namespace {

using namespace campaign_page;

// Offers one item to the current hero, who can take it, make room for it or give it up. Whether it
// can be taken is worked out anew from the hero's slots each time: UpdateItemRewardScreen turns
// the answer into a note and button states, and the drawing puts the reason on the card. Making
// room opens the item slot page, which calls back into UpdateItemRewardScreen after a discard, so
// the take button can become usable while this page stays open.
constexpr ScreenId kRewardScreen{376};
constexpr ControlId kTake{415};
constexpr ControlId kMakeRoom{417};
constexpr ControlId kGiveUp{420};
constexpr ControlId kNote{12013};
constexpr Point kCorner{52, 114};
constexpr int kDepth = 22000;
constexpr int kCardTop = 57;
constexpr StringTableId kRewardWords{328};
constexpr StringTableId kQuestionWords{329};
constexpr StringTableId kItemWords{324};
constexpr StringTableId kAnswerWords{285};  // "OK", "Yes", "No".
constexpr int kYesWord = 1;
constexpr int kNoWord = 2;

// An item of -1 means that there is no reward, and the drawing then does nothing. The sparkle is
// the animation step, from 0 to kSparkleFrames - 1.
struct RewardState {
  int item = -1;
  int sparkle = 0;
};
RewardState reward;

// Both tests must pass: the hero needs a free slot, and there must be a slot for this very item.
// The drawing asks them one by one to tell which of them failed.
bool CanTakeRewardItem() {
  const HeroRecord& hero = GetCurrentHero();
  return HasFreeHeroItemSlot(hero) && FindSlotForItem(hero, reward.item);
}

// Without a placement slot nothing is put down and nothing is saved. Otherwise the hero is saved
// after the item is in place, so the saved hero includes it.
void TakeRewardItem() {
  if (const std::optional<int> slot = FindItemPlacementSlot(reward.item)) {
    PutHeroItem(*slot, reward.item);
    SaveCurrentHero();
  }
}

// The box closes itself; giving up closes the reward with it, and the item is lost.
void HandleItemRefusalAnswer(bool keep) {
  if (keep) return;
  PlayClickSound();
  CloseCampaignPage(kRewardScreen);
}

void AskToGiveUp() {
  ShowMessageBox({.title = PageString(kRewardWords, 0),
                  .lines = {PageString(kQuestionWords, 1)},
                  .firstButton = PageString(kAnswerWords, kNoWord),
                  .secondButton = PageString(kAnswerWords, kYesWord),
                  .onAnswer = HandleItemRefusalAnswer});
}

void HandleItemRewardScreenEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kTake)) {
    PlayClickSound();
    // Checked again although the button is disabled in this case, because the page closes right
    // after and the item would be lost with it.
    if (!CanTakeRewardItem()) return;
    TakeRewardItem();
    CloseCampaignPage(kRewardScreen);
  } else if (event.IsClickOn(kMakeRoom)) {
    PlayClickSound();
    // The percentage has no meaning for a discard, and the item slot page sets it to 0 in that
    // mode anyway.
    OpenItemSlotScreen(0, ItemSlotMode::kDiscard);
  } else if (event.IsClickOn(kGiveUp)) {
    PlayClickSound();
    AskToGiveUp();
  } else if (event.kind == InterfaceEventKind::kEventTimer) {
    reward.sparkle = (reward.sparkle + 1) % kSparkleFrames;
    TheInterface().RedrawInterfaceScreen(kRewardScreen);
  }
}

}  // namespace

void OpenItemRewardScreen(int item) {
  // Stored before the test, so a call with -1 also clears the reward of an earlier opening. The
  // sparkle starts again at 0.
  reward = {.item = item};
  if (item == -1) return;
  DisplaySystem& display = TheDisplay();
  display.EnsureSurfaceLoaded(kDimming);
  display.EnsureSurfaceLoaded(kItemPictures);
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kRewardScreen, kCorner, kDepth, HandleItemRewardScreenEvent))
    return;
  interface.SetTopScreenModal();
  interface.SetButtonCaption({kRewardScreen, kMakeRoom, 0}, PageString(kRewardWords, 2));
  interface.SetButtonCaption({kRewardScreen, kTake, 0}, PageString(kRewardWords, 5));
  interface.SetControlValue({kRewardScreen, kNote, 0}, 1);
  interface.SetControlValue({kRewardScreen, kTitle, 0}, 1);
  interface.SetLabelText({kRewardScreen, kTitle, 0}, PageString(kRewardWords, 0));
  interface.SetButtonState({kRewardScreen, kGiveUp, 0}, ControlState::kNormal);
  // Sets the states of the take and make-room buttons, which are left open above. It has to come
  // after the page has opened, since it returns at once when the page is not there.
  UpdateItemRewardScreen();
}

// Can be called at any time, as it does nothing while the page is closed. Of the take and
// make-room buttons, one is enabled and the other disabled.
void UpdateItemRewardScreen() {
  InterfaceSystem& interface = TheInterface();
  if (!interface.IsInterfaceScreenOpen(kRewardScreen)) return;
  const bool canTake = CanTakeRewardItem();
  interface.SetLabelText({kRewardScreen, kNote, 0},
                         canTake ? std::string{} : PageString(kRewardWords, 4));
  interface.SetButtonState({kRewardScreen, kTake, 0},
                           canTake ? ControlState::kNormal : ControlState::kDisabled);
  interface.SetButtonState({kRewardScreen, kMakeRoom, 0},
                           canTake ? ControlState::kDisabled : ControlState::kNormal);
  interface.RedrawInterfaceScreen(kRewardScreen);
}

void DrawItemRewardScreen() {
  if (reward.item == -1) return;
  const HeroRecord& hero = GetCurrentHero();
  std::optional<std::string> note;
  // A lack of free slots is reported first, and the missing place for this item only when there is
  // a free slot. If neither applies the note stays empty, which is the case where
  // CanTakeRewardItem is true.
  if (!HasFreeHeroItemSlot(hero)) {
    note = PageString(kItemWords, 2);
  } else if (!FindSlotForItem(hero, reward.item)) {
    note = PageString(kItemWords, 3);
  }
  DrawItemCard(
      {.item = reward.item, .top = kCardTop, .sparkleFrame = reward.sparkle + 3, .note = note});
}

}  // namespace kv
