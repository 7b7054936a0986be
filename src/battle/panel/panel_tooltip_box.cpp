// The box of words that follows the pointer over the command panel: what it says comes from the
// tooltip texts, and this file shows, hides, paints and wipes it.
#include <string>

#include "battle/battle_display.h"
#include "battle/panel/command_panel_state.h"
#include "display/display_system.h"

namespace kv {
namespace {

constexpr FontId kTooltipFont{2};
// LayoutPanelTooltip in panel_tooltips.cpp sizes the box with its own copies of this height, the
// cost row height and the 68 pixel pitch. Change them in both files together, or the words stop
// fitting the outline.
constexpr int kLineHeight = 12;
constexpr int kCostRowHeight = 17;
constexpr int kFigurePitch = 68;
constexpr Rgb kBoxTop{0, 0, 0};
constexpr Rgb kBoxBottom{60, 0, 0};
constexpr Rgb kBoxOutline{220, 180, 120};

// The little pictures of the cost row, in the order of the counters, then mana.
constexpr Point kResourceIcons[] = {{170, 108}, {186, 108}, {202, 108}, {218, 108}};
constexpr Point kManaIcon{170, 125};
constexpr Size kIconSize{16, 16};

// Where each resource's counter stands on screen: gold, metal, stone, crystal.
int CounterPosition(Resource resource) {
  switch (resource) {
    case Resource::kGold: return 0;
    case Resource::kMetal: return 1;
    case Resource::kStone: return 2;
    case Resource::kCrystal: return 3;
  }
  // A value outside the four resources takes position 0, which keeps the index into kResourceIcons
  // within the array.
  return 0;
}

}  // namespace

bool CommandPanel::DescribeTooltip(TooltipKey key, PanelTooltipText& text) const {
  switch (key.kind) {
    case TooltipKind::kSlot:
      // For a slot, the key's sub value of 1 marks a disabled button; other values ask for the
      // words of a button that can be pressed.
      return DescribeBuildButton(static_cast<CommandIcon>(key.value), text, key.sub != 1);
    case TooltipKind::kRightArea: return DescribeRightAreaTooltip(text);
    case TooltipKind::kLeftArea: return DescribeLeftAreaTooltip(text);
    case TooltipKind::kHeroArea: return DescribeHeroAreaTooltip(key.value, key.sub, text);
    case TooltipKind::kInfoArea: return DescribeInfoAreaTooltip(key.value, key.sub, text);
  }
  return false;
}

void CommandPanel::ShowCommandTooltip(TooltipKey key, Point cursor) {
  // While the key stays the same the box keeps its first place and words, even if the pointer
  // moves within the button.
  if (tooltipShown_ && tooltipKey_ == key) return;
  PanelTooltipText text;
  PanelTooltipBox box;
  if (!DescribeTooltip(key, text) ||
      !LayoutPanelTooltip(text, cursor, GetBattleScreenSize(), box)) {
    HideCommandTooltip();
    return;
  }
  // The old box has to be hidden before tooltip_ is overwritten, because hiding reads
  // tooltip_.area to know what to wipe.
  HideCommandTooltip();
  tooltip_ = std::move(box);
  tooltipKey_ = key;
  tooltipDrawPending_ = true;
  tooltipShown_ = true;
}

void CommandPanel::HideCommandTooltip() {
  if (!tooltipShown_) return;
  // Cleared before the sections are invalidated: InvalidateSectionsInRect asks for a new drawing
  // of the box while this flag is set.
  tooltipShown_ = false;
  // A box not yet wiped, or just wiped, is wiped again together with this one.
  previousTooltip_ = tooltipRestorePending_ ? previousTooltip_.Union(tooltip_.area) : tooltip_.area;
  tooltipRestorePending_ = true;
  InvalidateSectionsInRect(tooltip_.area);
}

void CommandPanel::InvalidateSectionsInRect(const Rect& area) {
  for (PanelSection section :
       {PanelSection::kSlots, PanelSection::kMinimap, PanelSection::kInfo, PanelSection::kHero,
        PanelSection::kRightArea, PanelSection::kLeftArea}) {
    if (HasSection(section) && SectionRect(section).Overlaps(area)) InvalidateSection(section);
  }
  // A section painted again may cover the box, so a shown box is marked to be painted after it.
  if (tooltipShown_) tooltipDrawPending_ = true;
}

// Works in two passes: with false it restores the background under the old box and the current
// one, with true it paints the current box. The wiping pass leaves tooltipDrawPending_ alone, so
// the painting is still due afterwards.
void CommandPanel::DrawCommandTooltip(bool draw) {
  DisplaySystem& display = TheDisplay();
  const auto wipe = [&](const Rect& area) {
    // Turns screen rows into rows of the background picture: the screen row panelTop is found at
    // row kPanelOverhang of the picture.
    const Rect from = area.Moved({0, kPanelOverhang - layout_.panelTop});
    display.BlitSurface(surface::kPanelBackground, from, kScreen, area.TopLeft());
  };
  if (!draw) {
    if (std::exchange(tooltipRestorePending_, false)) wipe(previousTooltip_);
    if (tooltipShown_) wipe(tooltip_.area);
    return;
  }
  tooltipDrawPending_ = false;
  if (!tooltipShown_) return;

  const Rect& box = tooltip_.area;
  const PanelTooltipText& text = tooltip_.text;
  // One pixel is left free on each side for the outline.
  display.FillVerticalGradient(kScreen, {box.x + 1, box.y + 1, box.width - 2, box.height - 2},
                               kBoxTop, kBoxBottom);
  display.DrawRectOutlineRgb(kScreen, box, kBoxOutline);
  const int x = box.x + 2;
  int y = box.y + 3;
  if (!text.title.empty()) {
    display.DrawTextLeft(kTooltipFont, {x, y}, text.title);
    y += kLineHeight;
  }
  // The layout asks the same function, so the row is painted exactly when room was made for it.
  const std::vector<TooltipFigure> figures = GetTooltipFigures(text);
  if (!figures.empty()) {
    // With two figures the pictures start 12 and 80 pixels from the box's left edge, and their
    // numbers 18 pixels further on.
    int figureX = box.x + 12;
    for (const TooltipFigure& figure : figures) {
      const Point icon =
          figure.resource ? kResourceIcons[CounterPosition(*figure.resource)] : kManaIcon;
      display.BlitSurfaceKeyed(surface::kPanelMarks, Rect::At(icon, kIconSize), kScreen,
                               {figureX, y});
      display.DrawTextLeft(kTooltipFont, {figureX + 18, y + 4}, std::to_string(figure.amount));
      figureX += kFigurePitch;
    }
    y += kCostRowHeight;
  }
  for (const std::string* line : {&text.line1, &text.line2}) {
    // The layout gives an empty line no height, so it must not move y here either.
    if (line->empty()) continue;
    display.DrawTextLeft(kTooltipFont, {x, y}, *line);
    y += kLineHeight;
  }
}

}  // namespace kv
