/*
 * Turns an item number into a finished description box and later paints it. Building resets the
 * tooltip, fills in the title and up to three power lines, wraps the story into the lines left
 * over, then measures the result to size the box and place it beside the pointer. Drawing works
 * from that stored result and steps down the box by the spacing that the measuring assumed, so the
 * pixel steps in BoxSize and DrawItemTooltip have to change together. The two potions take their
 * texts from a small table instead of the item data.
 */
#include "panels/item_tooltip.h"

#include <algorithm>
#include <optional>

#include "battleview/map_view.h"
#include "core/text/game_text.h"
#include "data/items/item_table.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "panels/item_rules.h"
#include "platform/platform.h"

namespace kv {
namespace {

constexpr FontId kWrapFont{2};
constexpr FontId kPowerFont{5};
constexpr FontId kPlainTitleFont{6};
constexpr FontId kRareTitleFont{16};
constexpr FontId kStoryFont{20};
constexpr FontId kSetHeadingFont{30};
// Applies to the story alone. The title and the powers stay on one line each and widen the box
// instead.
constexpr int kWrapWidth = 160;

constexpr Rgb kBorder{210, 180, 100};
constexpr Rgb kSetRule{160, 120, 75};

constexpr TextId kSetPowerHeading{1101};
constexpr TextId kSetHeading{1102};
constexpr TextId kSetMembersHeading{1103};

struct PotionTexts {
  int item;
  TextId name;
  TextId power;
  TextId second;
  TextId story;
};
constexpr std::array kPotions{
    PotionTexts{ItemTooltip::kHealingPotion, TextId{1127}, TextId{1128}, TextId{433}, TextId{1129}},
    PotionTexts{ItemTooltip::kManaPotion, TextId{1130}, TextId{1131}, TextId{434}, TextId{1132}}};

// Counts characters, not drawn width: a text of 100 keeps its first 95.
std::string Cut(std::string text) {
  if (text.size() > ItemTooltip::kTextLength) text.resize(ItemTooltip::kTextLength);
  return text;
}

// Without a display a text counts as 0 wide, so a tooltip can still be built.
int Width(FontId font, std::string_view text) {
  return Component<DisplaySystem>::Exists() ? TheDisplay().MeasureTextWidth(font, text) : 0;
}

// The powers and the story, and how many lines the powers take.
int FillLines(int item, ItemTooltip& tooltip, std::string& story) {
  const auto potion = std::ranges::find(kPotions, item, &PotionTexts::item);
  if (potion != kPotions.end()) {
    tooltip.title = Cut(GetGameString(potion->name));
    tooltip.lines[0] = Cut(GetGameString(potion->power));
    tooltip.lines[1] = Cut(GetGameString(potion->second));
    tooltip.powerLine[0] = tooltip.powerLine[1] = true;
    story = GetGameString(potion->story);
    return 2;
  }
  tooltip.title = Cut(GetItemName(item));
  // At least one line is read even for an item that counts no powers, and a count of 5 is held to
  // 3, which leaves seven or more lines for the story.
  const int powers = std::clamp(GetItemPowerCount(item), 1, 3);
  for (int p = 0; p < powers; ++p) {
    tooltip.lines[p] = Cut(GetItemDescriptionLine(item, p));
    tooltip.powerLine[p] = true;
  }
  story = GetItemDescriptionText(item);
  const int rarity = GetItemRarityClass(item);
  tooltip.artifact = rarity == static_cast<int>(ItemRarity::kArtifact);
  tooltip.set = rarity == static_cast<int>(ItemRarity::kSet);
  if (tooltip.set) {
    const std::optional<int> set = FindItemSetOfItem(item);
    // Set rarity alone is not enough. If no set is found the flag is dropped, so setNumber names a
    // real set whenever the flag is true and BoxSize and the drawing can use it unchecked.
    tooltip.set = set.has_value() && *set >= 0;
    tooltip.setNumber = set.value_or(0);
  }
  return powers;
}

Size BoxSize(const ItemTooltip& tooltip) {
  int filled = 0;
  int powers = 0;
  int widest = Width(kPowerFont, tooltip.title);
  for (int i = 0; i < ItemTooltip::kLineCount; ++i) {
    if (tooltip.lines[i].empty()) continue;
    ++filled;
    powers += tooltip.powerLine[i] ? 1 : 0;
    widest = std::max(widest, Width(kPowerFont, tooltip.lines[i]));
  }
  // Two powers and three story lines give 19 + 38 + 45 + 22 = 124. Drawing them starts at 28 and
  // steps 19, 25 and three times 15, ending at 117, within that height.
  int height = 19 + 19 * powers + 15 * (filled - powers) + (filled > 0 ? 22 : 0);
  if (tooltip.set) {
    const int set = tooltip.setNumber;
    // Matches the set block as drawn: a gap of 6, members starting 102 below it, and 15 for each
    // member.
    height += 108 + 15 * GetItemSetMemberCount(set);
    for (const TextId text : {kSetPowerHeading, kSetHeading, kSetMembersHeading}) {
      widest = std::max(widest, Width(kPowerFont, GetGameString(text)));
    }
    widest = std::max({widest, Width(kPowerFont, GetItemSetName(set)),
                       Width(kPowerFont, GetItemSetPowerText(set))});
    for (int m = 0; m < GetItemSetMemberCount(set); ++m) {
      widest = std::max(widest, Width(kPowerFont, GetItemName(GetItemSetMember(set, m))));
    }
  }
  return {16 + widest, height};
}

Point PlaceBox(Point pointer, Size size) {
  const int screenWidth = Component<DisplaySystem>::Exists() ? TheDisplay().GetDisplayWidth() : 0;
  const int viewHeight = HasMapView() ? TheMapView().GetViewHeightPixels() : 0;
  Point at{pointer.x + 32, pointer.y};
  // With the pointer at 900, a box 200 wide and a screen of 1024, the right edge would be 1132, so
  // the box goes left of the pointer, to 692.
  if (at.x + size.width >= screenWidth) at.x = pointer.x - size.width - 8;
  // The box ends at the pointer's height when it would come within 30 pixels of the view's bottom.
  // The clamp to 10 comes last, so a tall box keeps its title on screen.
  if (at.y + size.height >= viewHeight - 30) at.y = pointer.y - size.height;
  at.y = std::max(at.y, 10);
  return at;
}

}  // namespace

void BuildItemTooltip(int item, ItemTooltip& tooltip, bool shown, Point pointer) {
  // A hidden tooltip may still carry this item number, and it has to be placed afresh at the
  // pointer.
  if (shown && tooltip.item == item) return;
  // Clears what the last item left behind. The potion path never writes the artifact and set flags
  // and relies on this.
  tooltip = ItemTooltip{.item = item};
  std::string story;
  const int used = FillLines(item, tooltip, story);
  // The story gets what the powers leave: after two powers, eight lines, stored from index 2 on.
  const WrappedLines wrapped =
      FormatWrappedText({story}, kWrapFont, kWrapWidth, ItemTooltip::kLineCount - used);
  for (int i = used; i < ItemTooltip::kLineCount; ++i) tooltip.lines[i] = Cut(wrapped[i - used]);
  const Size size = BoxSize(tooltip);
  tooltip.box = Rect::At(PlaceBox(pointer, size), size);
}

void BuildItemTooltip(int item, ItemTooltip& tooltip, bool shown) {
  const PointerPosition pointer = ThePlatform().Pointer();
  BuildItemTooltip(item, tooltip, shown, Point{pointer.x, pointer.y});
}

void DrawItemTooltip(const ItemTooltip& tooltip) {
  if (tooltip.title.empty() || !Component<DisplaySystem>::Exists()) return;
  DisplaySystem& display = TheDisplay();
  const Rect& box = tooltip.box;
  const int cx = box.x + box.width / 2;
  display.FillRectRgb(kScreen, box, {0, 0, 0});
  display.DrawTextCentred(tooltip.set || tooltip.artifact ? kRareTitleFont : kPlainTitleFont,
                          {cx, box.y + 4}, tooltip.title);
  // The calls below take no colour of their own, so it has to be set before them.
  display.SetDrawColourRgb(kBorder);
  display.DrawClippedHLine(kScreen, {box.x + 8, box.y + 21}, box.x + box.width - 8);
  display.DrawRectOutline(kScreen, {box.x + 1, box.y + 1, box.width - 2, box.height - 2});

  int y = box.y + 28;
  for (int i = 0; i < ItemTooltip::kLineCount; ++i) {
    if (tooltip.lines[i].empty()) continue;
    if (tooltip.powerLine[i]) {
      display.DrawTextCentred(kPowerFont, {cx, y}, tooltip.lines[i]);
      // The step is 19 between two powers and 25 after the last, which sets the story apart. The
      // index is tested first, as the last line has no next one.
      const bool nextIsPower = i + 1 < ItemTooltip::kLineCount && !tooltip.lines[i + 1].empty() &&
                               tooltip.powerLine[i + 1];
      y += nextIsPower ? 19 : 25;
    } else {
      display.DrawTextCentred(kStoryFont, {cx, y}, tooltip.lines[i]);
      y += 15;
    }
  }
  if (!tooltip.set) return;
  const int set = tooltip.setNumber;
  y += 6;
  display.SetDrawColourRgb(kSetRule);
  display.DrawClippedHLine(kScreen, {box.x + 4, y}, box.x + box.width - 4);
  display.DrawTextCentred(kSetHeadingFont, {cx, y + 5}, GetGameString(kSetHeading));
  display.DrawTextCentred(kPlainTitleFont, {cx, y + 21}, GetItemSetName(set));
  display.DrawTextCentred(kSetHeadingFont, {cx, y + 45}, GetGameString(kSetPowerHeading));
  display.DrawTextCentred(kWrapFont, {cx, y + 62}, GetItemSetPowerText(set));
  display.DrawTextCentred(kSetHeadingFont, {cx, y + 86}, GetGameString(kSetMembersHeading));
  for (int m = 0; m < GetItemSetMemberCount(set); ++m) {
    display.DrawTextCentred(kWrapFont, {cx, y + 102 + 15 * m},
                            GetItemName(GetItemSetMember(set, m)));
  }
}

}  // namespace kv
