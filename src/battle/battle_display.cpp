/*
 * Turns a resolution class from 0 to 3 into the battle's screen size, and moves the display
 * between that size and the menus' one. A class set for the battle takes precedence over the
 * player's option until LeaveBattleDisplay forgets it. Sizes are worked out on each call, so a
 * change of class reaches the display only when EnterBattleDisplay runs.
 */
#include "battle/battle_display.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/content_ids.h"
#include "core/settings/options.h"
#include "core/system/heap.h"
#include "display/display_system.h"

namespace kv {
namespace {

constexpr SurfaceId kBlankScreenPicture{486};

constexpr std::array<Size, 4> kBattleScreenSizes{
    {{800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}}};

std::optional<int> chosenClass;

bool IsResolutionClass(int value) { return value >= 0 && value < std::ssize(kBattleScreenSizes); }

void SwitchDisplayTo(Size size) {
  if (TheDisplay().GetDisplaySize() == size) return;
  TheDisplay().SetDisplayState({.size = size});
}

}  // namespace

int GetResolutionClass() {
  const int value = chosenClass.value_or(TheOptions().resolutionSelected);
  // An option outside 0 to 3 counts as class 0, which keeps the index into the size table valid.
  return IsResolutionClass(value) ? value : 0;
}

void SetResolutionClass(int resolutionClass) {
  // An unknown class leaves the earlier choice standing, whereas an unknown width below selects
  // class 0.
  if (IsResolutionClass(resolutionClass)) chosenClass = resolutionClass;
}

int GetScreenWidthSetting() { return GetBattleScreenSize().width; }

void SetScreenWidthSetting(int width) {
  const auto match = std::ranges::find(kBattleScreenSizes, width, &Size::width);
  chosenClass = match == kBattleScreenSizes.end() ? 0 : match - kBattleScreenSizes.begin();
}

Size GetBattleScreenSize() { return kBattleScreenSizes[GetResolutionClass()]; }

Size GetBattleViewSize() {
  const Size screen = GetBattleScreenSize();
  // A 1024 by 768 screen leaves a view of 1024 by 624 above the panel.
  return {screen.width, screen.height - kCommandPanelHeight};
}

void ShowBlankBattleScreen() { TheDisplay().ShowBlankScreenPicture(kBlankScreenPicture); }

void EnterBattleDisplay() {
  SwitchDisplayTo(GetBattleScreenSize());
  TheDisplay().SetDisplayCursorOnly(true);
  ShowBlankBattleScreen();
  const Size view = GetBattleViewSize();
  TheDisplay().SetDisplayComposeRect(Rect{0, view.height, view.width, kCommandPanelHeight});
}

void LeaveBattleDisplay() {
  SwitchDisplayTo(kMenuScreenSize);
  TheDisplay().SetDisplayComposeRect(std::nullopt);
  TheDisplay().SetDisplayCursorOnly(false);
  TheDisplay().SetSurfaceMemoryBudget(TheMemoryBudget().displayCacheInMenus);
  // Cleared last, so the next battle starts from the option again.
  chosenClass.reset();
}

}  // namespace kv
