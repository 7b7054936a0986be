// The hero's items between battles: the eleven slots that go into battle and the twelve of the
// pack. A pick and a second click swap two items, where both land in slots that take them.

#include <array>

#include "audio/sound_sets.h"
#include "campaign/campaign_map_view.h"
#include "campaign/location_menu.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/page_kit.h"
#include "campaign/screens/screen_drawing.h"
#include "core/settings/remembered_choices.h"
#include "core/text/game_text.h"
#include "data/items/item_slot.h"
#include "data/items/item_table.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/help.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "panels/hero_items.h"
#include "panels/item_rules.h"

namespace kv {
namespace {

using namespace campaign_page;

// Shows the hero's battle slots and pack as one run of slot numbers and lets two clicks swap two
// items. The state in `items` joins the parts: events change it and ask for a redraw, and
// DrawCampaignItemsScreen paints from it. The first click sets the picked slot and
// EnableItemSwapTargets works out which slots may answer; the second goes through ClickWhilePicked
// to SwapHeroItems. Opening turns off the campaign map's input and menu, and closing gives them
// back and saves the hero.
constexpr ScreenId kItemsScreen{383};
constexpr ControlId kTallSlot{431};
constexpr ControlId kSquareSlot{432};
constexpr ControlId kItemArea{246};
constexpr int kItemAreaIndex = 50;
constexpr Point kCorner{0, 30};
constexpr int kDepth = 30000;
constexpr StringTableId kItemsWords{343};
constexpr HelpPage kItemsHelp = HelpPage::kHeroItemStash;

// Battle slots come first and the pack follows, so with eleven and twelve the numbers run from 0
// to 22 and the pack begins at 11. kSlotCorners has the same order.
constexpr int kAllSlots = kHeroItemSlots + HeroRecord::kPackSlots;
constexpr int kFirstPackSlot = kHeroItemSlots;
// One round lasts 150 * 50 ms = 7.5 s: the item for phases 0 to 39, the set's name for 40 to 64,
// its power for 65 to 94 and its members for 95 to 149.
constexpr int kPhases = 150;  // Of 50 ms: the item, the set's name, its power, its members.
constexpr int kSetNamePhase = 40;
constexpr int kSetPowerPhase = 65;
constexpr int kSetMembersPhase = 95;

constexpr TextId kTogetherText{1101};
constexpr TextId kPartOfSetText{1102};
constexpr TextId kTheSetText{1103};
constexpr FontId kSetHeadingFont{30};
constexpr FontId kSetNameFont6{6};
// The item's lines share the dark well below the pack with the set's light texts, so they take
// the light partner of the shops' dark ink.
constexpr FontId kWellLineFont{20};
constexpr int kDescriptionCentre = 586;

// Where the slots lie on the screen, as the figure and the pack show them.
constexpr std::array<Point, kAllSlots> kSlotCorners{{
    {170, 35},  {170, 128}, {264, 128}, {76, 128},  {301, 261}, {39, 261},  {170, 261}, {55, 356},
    {131, 356}, {207, 356}, {283, 356}, {436, 39},  {511, 39},  {586, 39},  {661, 39},  {436, 154},
    {511, 154}, {586, 154}, {661, 154}, {436, 269}, {511, 269}, {586, 269}, {661, 269},
}};

struct ItemsScreenState {
  // Slot numbers, with -1 for none; shownSet is likewise -1 while no set is described.
  int hovered = -1;
  int picked = -1;
  int shownSet = -1;
  int frame = 0;
  int phase = 0;
  // Holds true values only while an item is picked. The picked slot is marked as well, so users of
  // the array have to leave that one out themselves.
  std::array<bool, kAllSlots> mayReceive{};
};
ItemsScreenState items;

// These four battle slots have square frames, which decides their control, highlight and sparkle
// height. It says nothing of the item's own picture, which may be square in a tall slot.
bool IsSquareSlot(int slot) { return slot == 0 || slot == 4 || slot == 5 || slot == 6; }
bool IsPackSlot(int slot) { return slot >= kFirstPackSlot; }

// Gives a reference into the record itself, so a write through it changes the hero. The slot must
// be within 0 and kAllSlots - 1, as nothing is checked here.
ItemSlot& HeroSlot(HeroRecord& hero, int slot) {
  return IsPackSlot(slot) ? hero.pack[slot - kFirstPackSlot] : hero.items[slot];
}
const ItemSlot& HeroSlot(const HeroRecord& hero, int slot) {
  return IsPackSlot(slot) ? hero.pack[slot - kFirstPackSlot] : hero.items[slot];
}
int ItemIn(int slot) { return HeroSlot(GetCurrentHero(), slot).item; }

// Both controls count by the overall slot number, so the index of an event on either one is the
// slot itself.
ControlRef SlotButton(int slot) {
  return {kItemsScreen, IsSquareSlot(slot) ? kSquareSlot : kTallSlot, slot};
}

// Carried slots and the pack take anything.
bool Fits(int item, int slot) { return slot >= kWornItemSlots || IsItemAllowedInSlot(item, slot); }

// The state with nothing picked: only slots that hold an item can be chosen. It reads the hero's
// items, so it has to run after a swap and not before.
void ResetItemSlotButtons() {
  items.mayReceive.fill(false);
  for (int slot = 0; slot < kAllSlots; ++slot) {
    TheInterface().SetButtonState(
        SlotButton(slot), ItemIn(slot) > 0 ? ControlState::kNormal : ControlState::kDisabled);
  }
}

// Needs a picked slot, as ItemIn would otherwise index with -1. A swap moves two items, so the
// held one must fit the target and the target's item must fit the picked slot. With a worn item
// picked, a filled pack slot is offered only if its item may be worn there, while an empty one
// always is.
void EnableItemSwapTargets() {
  const int picked = items.picked;
  const int held = ItemIn(picked);
  for (int slot = 0; slot < kAllSlots; ++slot) {
    const int other = ItemIn(slot);
    bool allowed;
    if (!IsPackSlot(slot)) {
      allowed = Fits(held, slot) && (other <= 0 || Fits(other, picked));
    } else {
      // The pack takes the held item whatever it is, so only the item coming back needs a test,
      // and not even that when it returns to the pack.
      allowed = other <= 0 || IsPackSlot(picked) || Fits(other, picked);
    }
    // The picked slot stays enabled so that a click on it can lay the item down again.
    allowed = allowed || slot == picked;
    items.mayReceive[slot] = allowed;
    TheInterface().SetButtonState(SlotButton(slot),
                                  allowed ? ControlState::kNormal : ControlState::kDisabled);
  }
}

void CloseCampaignItemsScreen() {
  InterfaceSystem& interface = TheInterface();
  interface.CloseInterfaceScreen(kItemsScreen);
  SetCampaignMapMenuEnabled(true);
  SetCampaignMapStatusText(std::nullopt);
  SetCampaignMapInputEnabled(true);
  // Swaps change the current hero at once, but within this screen it is only here that he is
  // saved.
  SaveCurrentHero();
}

bool IsSlotControl(ControlId control) { return control == kTallSlot || control == kSquareSlot; }

void ClickWhilePicked(const InterfaceEvent& event) {
  // The control is tested first because a click on the item area may carry an index that is no
  // slot, and mayReceive must not be read with it.
  if (IsSlotControl(event.control) && event.index != items.picked &&
      items.mayReceive[event.index]) {
    PlayClickSound();
    SwapHeroItems(items.picked, event.index);
  }
  // Any second click ends the pick, whether or not it swapped: one on the same slot, on a slot
  // that cannot take the item or beside the slots just lays it down.
  items.picked = -1;
  ResetItemSlotButtons();
}

void HandleCampaignItemsEvent(const InterfaceEvent& event) {
  InterfaceSystem& interface = TheInterface();
  // Checked once for all branches: the index is used for arrays later on, so a number outside the
  // slots counts as no slot.
  const bool onSlot = IsSlotControl(event.control) && event.index >= 0 && event.index < kAllSlots;
  if (event.IsClickOn(kClose)) {
    PlayClickSound();
    CloseCampaignItemsScreen();
  } else if (event.kind == InterfaceEventKind::kEventKey) {
    if (event.Key() == InterfaceKeyCode::kEscape) CloseCampaignItemsScreen();
    if (event.Key() == InterfaceKeyCode::kF1) ShowScreenHelp(kItemsHelp, true);
  } else if (event.kind == InterfaceEventKind::kEventClick &&
             (onSlot || event.control == kItemArea)) {
    // A first click beside the slots does nothing but redraw; the item area matters only while an
    // item is picked.
    if (items.picked < 0) {
      if (onSlot) {
        PlayClickSound();
        items.picked = event.index;
        EnableItemSwapTargets();
      }
    } else {
      ClickWhilePicked(event);
    }
    // Done for every click here, since picking, swapping and laying down all change the
    // highlights.
    interface.RedrawInterfaceScreen(kItemsScreen);
  } else if (event.kind == InterfaceEventKind::kEventHover && event.control != kClose) {
    // Moving off the slots clears the hover and with it the description. Hovering over the close
    // button is left out above, so the last slot stays described.
    items.hovered = onSlot ? event.index : -1;
    interface.RedrawInterfaceScreen(kItemsScreen);
  } else if (event.kind == InterfaceEventKind::kEventTimer) {
    // Both counters wrap to 0, so they stay within their ranges however long the screen is open.
    items.phase = (items.phase + 1) % kPhases;
    items.frame = (items.frame + 1) % kSparkleFrames;
    interface.RedrawInterfaceScreen(kItemsScreen);
  }
}

void DrawSlotItem(int slot) {
  const int item = ItemIn(slot);
  if (item <= 0) return;
  const Point corner = kSlotCorners[slot];
  const bool square = HasSquareItemPicture(item);
  const Point cell{GetItemIconColumn(item) * kItemCell.width,
                   GetItemIconRow(item) * kItemCell.height};
  // A square picture uses only the top part of its cell, as high as it is wide.
  const Size size{kItemCell.width, square ? kItemCell.width : kItemCell.height};
  // The carried slots and the pack have tall frames, so a square picture is moved down in them by
  // kSquareItemDrop.
  const bool lowered = square && slot >= kWornItemSlots;
  const Point at = corner + Point{2, 31 + (lowered ? kSquareItemDrop : 0)};
  TheDisplay().BlitSurfaceKeyed(kItemPictures, Rect::At(cell, size), kScreen, at);
  // The pack counts from 0 again. The number shifts the sparkle by 3 frames per slot, so
  // neighbours do not glitter in step: slot 13 is pack number 2 and runs 6 frames ahead.
  const int number = IsPackSlot(slot) ? slot - kFirstPackSlot : slot;
  const int sparkleY = !IsPackSlot(slot) && IsSquareSlot(slot) ? 37 : 57;
  DrawSparkle(item, corner + Point{15, sparkleY}, items.frame + 3 * number);
}

// The slot's shape picks the source and size, not the item's, since the highlight has to fill the
// frame.
void DrawHighlight(int slot, Point tallSource, Point squareSource) {
  const bool square = IsSquareSlot(slot);
  const Size size{kItemCell.width, square ? kItemCell.width : kItemCell.height};
  TheDisplay().BlitSurfaceKeyed(kSparkles, Rect::At(square ? squareSource : tallSource, size),
                                kScreen, kSlotCorners[slot] + Point{2, 33});
}

void DrawHighlights() {
  // With nothing picked only the hovered slot is lit, even an empty one. With a pick, the picked
  // slot has its own look, every slot that can take the item is lit, and the hovered one among
  // these gets a third look.
  if (items.picked < 0) {
    if (items.hovered >= 0) DrawHighlight(items.hovered, {722, 110}, {558, 479});
    return;
  }
  DrawHighlight(items.picked, {722, 330}, {558, 549});
  for (int slot = 0; slot < kAllSlots; ++slot) {
    if (slot == items.picked || !items.mayReceive[slot]) continue;
    if (slot == items.hovered) {
      DrawHighlight(slot, {722, 0}, {488, 479});
    } else {
      DrawHighlight(slot, {722, 110}, {558, 479});
    }
  }
}

void DrawItemLines(int item, FontId nameFont) {
  DisplaySystem& display = TheDisplay();
  display.DrawTextCentred(nameFont, {kDescriptionCentre, 420}, GetItemName(item));
  for (int power = 0; power < GetItemPowerCount(item); ++power)
    display.DrawTextCentred(kWellLineFont, {kDescriptionCentre, 440 + 16 * power},
                            GetItemDescriptionLine(item, power));
}

void DrawSetMembers(int set) {
  DisplaySystem& display = TheDisplay();
  display.DrawTextCentred(kSetHeadingFont, {kDescriptionCentre, 420}, GetGameString(kTheSetText));
  const int count = GetItemSetMemberCount(set);
  // Up to three names stand in one centred column. Beyond that they are split with the odd one on
  // the left: five members give (5 + 1) / 2 = 3 on the left and 2 on the right.
  const int leftCount = count <= 3 ? count : (count + 1) / 2;
  for (int member = 0; member < count; ++member) {
    const std::string name = GetItemName(GetItemSetMember(set, member));
    if (count <= 3) {
      display.DrawTextCentred(kNameFont, {kDescriptionCentre, 440 + 16 * member}, name);
    } else if (member < leftCount) {
      display.DrawTextLeft(kNameFont, {440, 440 + 16 * member}, name);
    } else {
      // Subtracting leftCount starts the right column at the top row again: with five members,
      // member 3 is at y 440 and member 4 at 456.
      display.DrawTextRight(kNameFont, {730, 440 + 16 * (member - leftCount)}, name);
    }
  }
}

// Chooses the text and also keeps shownSet and phase in order, so drawing changes the state here.
// The timer advances the phase all the time; setting it to 0 when no set is shown makes the next
// one begin with the item's own lines.
void DrawDescription() {
  const int item = items.hovered >= 0 ? ItemIn(items.hovered) : 0;
  const std::optional<int> set =
      item > 0 && IsSetItem(item) ? FindItemSetOfItem(item) : std::nullopt;
  if (!set) {
    items.shownSet = -1;
    items.phase = 0;
    if (item > 0) DrawItemLines(item, kNameFont);
    return;
  }
  // Only a change of set starts the round again; moving between two items of the same set lets it
  // run on.
  if (items.shownSet != *set) {
    items.shownSet = *set;
    items.phase = 0;
  }
  DisplaySystem& display = TheDisplay();
  if (items.phase < kSetNamePhase) {
    DrawItemLines(item, kSetNameFont);
  } else if (items.phase < kSetPowerPhase) {
    display.DrawTextCentred(kSetHeadingFont, {kDescriptionCentre, 440},
                            GetGameString(kPartOfSetText));
    display.DrawTextCentred(kSetNameFont6, {kDescriptionCentre, 460}, GetItemSetName(*set));
  } else if (items.phase < kSetMembersPhase) {
    display.DrawTextCentred(kSetHeadingFont, {kDescriptionCentre, 440},
                            GetGameString(kTogetherText));
    display.DrawTextCentred(kNameFont, {kDescriptionCentre, 460}, GetItemSetPowerText(*set));
  } else {
    DrawSetMembers(*set);
  }
}

}  // namespace

// Checks only the range of both numbers, not whether the items fit, which the screen settles
// beforehand through mayReceive. Equal numbers change nothing, and an empty slot is swapped like
// any other, which moves the item.
void SwapHeroItems(int first, int second) {
  if (first < 0 || first >= kAllSlots || second < 0 || second >= kAllSlots) return;
  HeroRecord& hero = EditCurrentHero();
  ItemSlot& a = HeroSlot(hero, first);
  ItemSlot& b = HeroSlot(hero, second);
  std::swap(a.item, b.item);
  // The world number belongs to the item and has to travel with it, or each item would end up with
  // the other's number.
  std::swap(a.worldNumber, b.worldNumber);
}

void OpenCampaignItemsScreen() {
  SetCampaignMapInputEnabled(false);
  // Cleared before the screen opens, so no event or drawing meets the slots picked or hovered
  // during an earlier visit.
  items = {};
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kItemsScreen, kCorner, kDepth, HandleCampaignItemsEvent)) {
    // Without the screen there is no close to give the input back, so it is done here; the menu
    // has not been turned off yet.
    SetCampaignMapInputEnabled(true);
    return;
  }
  SetCampaignMapMenuEnabled(false);
  interface.SetButtonState({kItemsScreen, kClose, 0}, ControlState::kNormal);
  // The area around the slots is enabled too, so that a click beside them reaches the handler and
  // can lay a picked item down.
  interface.SetButtonState({kItemsScreen, kItemArea, kItemAreaIndex}, ControlState::kNormal);
  SetCampaignMapStatusText(PageString(kItemsWords, 1));
  ResetItemSlotButtons();
  ShowScreenHelp(kItemsHelp, false);
}

void DrawCampaignItemsScreen() {
  // The items are drawn first and the highlights after them, so a highlight lies over the picture
  // in its slot.
  for (int slot = 0; slot < kAllSlots; ++slot) DrawSlotItem(slot);
  DrawHighlights();
  DrawDescription();
  TheDisplay().DrawTextCentred(kNameFont, {585, 40}, PageString(kItemsWords, 0));
}

}  // namespace kv
