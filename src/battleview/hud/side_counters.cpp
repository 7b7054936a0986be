/*
 * Places and draws the local player's resource counters and the box with the army's size and
 * limit. A counter's position is worked out afresh from layout_ and the view's width, and the same
 * rectangle serves for invalidating and for drawing. The army box is fixed;
 * InvalidateCountBoxIfChanged compares the current figures with the remembered ones to decide on a
 * redraw, and DrawCountBox fetches them again itself.
 */
#include "battleview/hud/side_counters.h"

#include <algorithm>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/dirty_region.h"
#include "battleview/hud/hud_drawing.h"
#include "battleview/map_camera.h"

namespace kv {
namespace {

constexpr int kCounterStep = 55;    // From one counter to the next along a row.
constexpr int kColumnStep = 23;     // And down a column.
constexpr Point kDigitsEnd{33, 5};  // The last digit, less half the number of digits.
constexpr int kCounterDigits = 5;
constexpr int kCountDigits = 3;
constexpr Point kSeparator{31, 5};
constexpr int kCountEnd = 14;  // The count's last digit, less half its width.
constexpr int kLimitEnd = 42;
constexpr int kArmyCountRow = 8;

// Its row of the boxes' sheet.
constexpr int BoxRowOf(Resource resource) {
  switch (resource) {
    case Resource::kGold: return 0;
    case Resource::kStone: return 1;
    case Resource::kMetal: return 2;
    case Resource::kCrystal: return 3;
  }
  return 0;
}

// The layouts were drawn for four screens; any other is given that of the smallest.
int LayoutWidth(int screenWidth) {
  constexpr int kWidths[] = {1024, 1280, 1600};
  // A width of 1366 is laid out as 800, so kRight then starts at 800 - 225 = 575.
  return std::ranges::count(kWidths, screenWidth) > 0 ? screenWidth : 800;
}

Point CounterCorner(CounterLayout layout, int counter, int screenWidth) {
  const int width = LayoutWidth(screenWidth);
  const int along = counter * kCounterStep;
  switch (layout) {
    case CounterLayout::kNone:
    case CounterLayout::kInCorner: return {};
    case CounterLayout::kLeftColumn: return {5, 30 + counter * kColumnStep};
    case CounterLayout::kLeft: return {75 + along, 5};
    case CounterLayout::kCentred: return {width / 2 - 108 + along, 5};
    // At a width of 1024 the four counters start at 799, 854, 909 and 964, and the last, 50 pixels
    // wide, ends at 1014.
    case CounterLayout::kRight: return {width - 225 + along, 5};
    case CounterLayout::kRightColumn: return {width - 60, 5 + counter * kColumnStep};
  }
  return {};
}

// The position in kResourcesInCounterOrder is the counter's place in the row or column, so
// changing that order moves the boxes on the screen.
int CounterOf(Resource resource) {
  return static_cast<int>(std::ranges::find(kResourcesInCounterOrder, resource) -
                          kResourcesInCounterOrder.begin());
}

}  // namespace

Rect SideCounters::GetResourceCounterRect(Resource resource) const {
  return Rect::At(CounterCorner(layout_, CounterOf(resource), camera_.GetMapViewScreenWidth()),
                  kCounterSize);
}

void SideCounters::SetResourceCounterLayout(CounterLayout layout) {
  // The rectangles depend on layout_, so the old places are marked before the change and the new
  // ones after it.
  InvalidateResourceCounters();
  layout_ = layout;
  InvalidateResourceCounters();
}

// With no argument all the counters are marked, otherwise just the one for that resource.
void SideCounters::InvalidateResourceCounters(std::optional<Resource> only) {
  if (layout_ == CounterLayout::kNone) return;
  for (const Resource resource : kResourcesInCounterOrder) {
    if (!only || *only == resource) dirty_.InvalidateMapRect(GetResourceCounterRect(resource));
  }
}

// The frame draws them only once the scenario has been loaded.
void SideCounters::DrawResourceCounters(const Rect& clip) const {
  if (layout_ == CounterLayout::kNone) return;
  const PlayerId player = GetLocalPlayer();
  if (!IsPlayer(player)) return;
  const ResourceAmounts& stock = GetSideSlot(player).stock;
  const Rect area = ViewClipOf(clip, camera_.GetViewRect().Extent());
  for (const Resource resource : kResourcesInCounterOrder) {
    const Rect box = GetResourceCounterRect(resource);
    const Rect part = box.Intersection(area);
    if (part.IsEmpty()) continue;
    DrawHudFrame(kHudBoxesSprite, BoxRowOf(resource), 0, box.TopLeft(), part);
    const int digits = CountDigits(stock[resource], kCounterDigits);
    // The last digit moves right by one pixel for every two digits: a single digit stands at 33,
    // while five put the last at 35 and the first at 35 - 4 * 7 = 7.
    DrawHudNumber(stock[resource], kCounterDigits,
                  box.TopLeft() + kDigitsEnd + Point{digits / 2, 0}, kDigitPitch, part);
  }
}

void SideCounters::InvalidateCountBox() { dirty_.InvalidateMapRect(kCountBox); }

void SideCounters::InvalidateCountBoxIfChanged() {
  const PlayerId player = GetLocalPlayer();
  if (!IsPlayer(player)) return;
  const ArmyStrength army = GetArmyStrength(player);
  if (army.size == shownArmySize_ && army.limit == shownArmyLimit_) return;
  // The figures are remembered here and not when drawing, so the box is marked once per change,
  // and calls with the same army do nothing.
  shownArmySize_ = army.size;
  shownArmyLimit_ = army.limit;
  InvalidateCountBox();
}

void SideCounters::DrawCountBox(const Rect& clip) const {
  const PlayerId player = GetLocalPlayer();
  if (!IsBattleMode() || !IsPlayer(player)) return;
  const Rect part = kCountBox.Intersection(ViewClipOf(clip, camera_.GetViewRect().Extent()));
  if (part.IsEmpty()) return;
  const Point corner = kCountBox.TopLeft();
  DrawHudFrame(kHudBoxesSprite, kArmyCountRow, 0, corner, part);
  DrawHudFrame(kHudDigitsSprite, 0, kDigitSeparatorFrame, corner + kSeparator, part);

  const ArmyStrength army = GetArmyStrength(player);
  const auto lastDigit = [&](int value, int end) {
    // Centres a number on a fixed spot. For the size, one digit stands at 7 / 2 + 14 = 17, and
    // three end at 21 / 2 + 14 = 24, which puts them at 10, 17 and 24. The limit works the same
    // way around 45.
    return corner + Point{CountDigits(value, kCountDigits) * kDigitPitch / 2 + end, kSeparator.y};
  };
  // A figure above 999 would show its lowest three digits.
  DrawHudNumber(army.size, kCountDigits, lastDigit(army.size, kCountEnd), kDigitPitch, part);
  DrawHudNumber(army.limit, kCountDigits, lastDigit(army.limit, kLimitEnd), kDigitPitch, part);
}

}  // namespace kv
