// The hero's inventory: seven worn slots, four carried, and four on the ground for a bag nearby or
// a new one. Changes are made here and in the hero's row at once, and sent when the panel closes.
// This file lays the panel out, draws it and takes its clicks and keys.

#include <algorithm>
#include <array>
#include <optional>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/text/game_text.h"
#include "data/items/item_slot.h"
#include "data/items/item_table.h"
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "heroes/hero_rows.h"
#include "net/messages/items.h"
#include "net/send.h"
#include "panels/hero_items.h"
#include "panels/hero_panels.h"
#include "panels/inventory.h"
#include "panels/inventory_panel_internal.h"
#include "panels/item_rules.h"
#include "panels/item_tooltip.h"
#include "panels/panel_parts.h"
#include "platform/platform.h"
#include "platform/timers.h"
#include "sprites/object_grid.h"
#include "world/objects/scenery.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr Size kPanelSize{708, 345};
constexpr PanelPlaces kPlaces{{800, 350}, {400, 250}, {158, 130}, {46, 50}};
constexpr FourCc kBackgroundSprite = "EMDD"_cc;
constexpr FourCc kIconSprite = "IDLG"_cc;
constexpr Rect kOkButton{526, 311, 30, 30};
constexpr SurfaceId kFrameSurface{102};
constexpr Point kCarriedHeading{540, 7};
constexpr Point kGroundHeading{540, 162};
constexpr Point kHealingStock{65, 61};
constexpr Point kManaStock{327, 61};
constexpr TextId kCarriedText{871};
constexpr TextId kGroundText{870};
constexpr std::uint32_t kCheckInterval = 1000;
// Counted in timer ticks, not milliseconds: OnTimer adds one to clickTimer at each call.
constexpr int kQuickClick = 20;
// Where the click timer starts, so that the first click is never taken for a second one.
constexpr int kNoRecentClick = 100;
// Set after a move, and above kQuickClick, so that the next click isn't taken for the second half
// of a double click.
constexpr int kAfterClick = 30;
constexpr int kBagDistance = 2;
// The glint that runs over an item, a frame each tick; neighbouring slots are a few frames apart.
constexpr int kGlintFrames = 8;
// With the overlay at frame 0, the first four slots of a row show frames 0, 3, 6 and 1.
constexpr int kGlintStagger = 3;
// Places are relative to the panel's upper left corner. The far edges count as inside: a slot at x
// 140 with a width of 70 holds 140 to 210.
struct SlotArea {
  int x, y, w, h;
  bool Holds(Point p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  bool IsTall() const { return h > 70; }
  Point Corner() const { return {x, y}; }
};

// The index is the InventorySlot number, so the order is fixed: seven worn, four carried, four
// ground, then the healing and mana buttons. Moving an entry would change which slot a click
// reaches and which item is drawn there.
constexpr std::array<SlotArea, kSlotCount> kSlots{{
    {140, 28, 70, 70},
    {140, 121, 70, 110},
    {234, 121, 70, 110},
    {46, 121, 70, 110},
    {271, 254, 70, 70},
    {9, 254, 70, 70},
    {140, 254, 70, 70},
    {393, 37, 70, 110},
    {468, 37, 70, 110},
    {543, 37, 70, 110},
    {618, 37, 70, 110},
    {393, 192, 70, 110},
    {468, 192, 70, 110},
    {543, 192, 70, 110},
    {618, 192, 70, 110},
    {7, 11, 70, 70},
    {270, 11, 70, 70},
}};

// The first two looks mark the slot under the pointer, and kHighlight also the picked one; the
// other two mark where the picked item may or may not go.
constexpr FrameCorners kHighlight{{488, 479}, {722, 0}};
constexpr FrameCorners kRefusedHighlight{{488, 549}, {722, 220}};
constexpr FrameCorners kAccepts{{558, 479}, {722, 110}};
constexpr FrameCorners kRefuses{{558, 549}, {722, 330}};

// These are the rows that HasSquareItemPicture() names too; a change to one list belongs in the
// other.
bool TallRowNeedsDrop(int row) { return row == 5 || row == 6 || row == 7 || row == 9 || row == 10; }

}  // namespace

bool InventoryPanel::Fits(const ItemSlot& item, int slot) {
  // An empty slot fits anywhere, which lets a swap with an empty slot serve as a plain move. The
  // item rules are asked for worn slots alone.
  return item.IsEmpty() || slot >= kWornItemSlots || IsItemAllowedInSlot(item.item, slot);
}

bool InventoryPanel::OnOk(Point pointer) const {
  return kOkButton.Contains(pointer - Area().TopLeft());
}

InventoryPanel::InventoryPanel(PlacedItemLogicObject* bag)
    : GamePanel(GamePanelKind::kHeroInventory, kPanelSize) {
  MoveTo(PlaceForScreen(kPlaces));
  background_ = FindPanelSprite(kBackgroundSprite);
  okSprite_ = FindPanelSprite(kCloseButtonSprite);
  iconSprite_ = FindPanelSprite(kIconSprite);
  savedTile_ = HeroTile();
  // The click timer, tooltip flag, working slots and snapshot are static and outlive a panel, so
  // they are reset here.
  clickTimer = kNoRecentClick;
  tooltipDirty = false;
  workingSlots = GetPlayerHeroRow(GetLocalPlayer()).items;
  bagSnapshot = {};
  nextCheck_ = ThePlatform().Milliseconds() + kCheckInterval;
  if (bag != nullptr) {
    openedBesideBag_ = true;
    bagId_ = bag->GetObjectId();
    // Two copies with different uses: ground_ follows the player's moves, while the snapshot keeps
    // the slots that were filled, which the transfer must empty in the bag.
    ground_ = bagSnapshot = bag->data;
    // Its items now lie in this panel: held, as a bag found nearby is, so that nothing else
    // drops into it or takes from it until the panel gives it back.
    SendGameMessage(ChestInUseMessage{.inUse = true, .chest = bagId_});
  }
  // A bag handed in with items needs no search. The count must be read before the next line sets
  // it to the full row.
  if (ground_.count == 0 && savedTile_) SearchAtOpening(*savedTile_);
  ground_.count = kChestSlots;
  ResetObjectGridFrameCounter();
}

bool InventoryPanel::OnMouseMove(const InterfaceEvent& event) {
  ClearHelpBoxOver(*this, event.position);
  // Called before the hover changes as well as after: if the pointer leaves a slot, the tooltip is
  // hidden below, and the later call would no longer redraw the map where it stood.
  Invalidate();
  hovered_ = HitTest(event.position);
  ShowTooltipForHovered();
  Invalidate();
  ResetObjectGridFrameCounter();
  if (IsPanelInputHeld()) return false;
  const bool onOk = OnOk(event.position);
  // okState_ is the frame the button is drawn with: 2 while a press that began on it is over it, 1
  // under the pointer, 0 otherwise. Dragging such a press off the button gives 1, and dragging it
  // back gives 2 again.
  if (onOk) {
    if (pressed_ && armed_) {
      okState_ = 2;
    } else if (!pressed_) {
      okState_ = 1;
    }
  } else if (!armed_ && okState_ == 1) {
    okState_ = 0;
  } else if (armed_ && okState_ == 2) {
    okState_ = 1;
  }
  return false;
}

bool InventoryPanel::OnButtonDown(const InterfaceEvent& event) {
  ResetObjectGridFrameCounter();
  if (IsPanelInputHeld()) return false;
  if (OnOk(event.position)) {
    // armed_ says that the press began on the OK button, pressed_ that it began anywhere in the
    // panel.
    armed_ = pressed_ = true;
    okState_ = 2;
    Invalidate();
    return true;
  }
  if (!Area().Contains(event.position)) return false;
  // From now on the panel no longer closes by itself in OnTimer.
  handled_ = true;
  pressed_ = true;
  return true;
}

bool InventoryPanel::OnButtonUp(const InterfaceEvent& event) {
  const int slot = HitTest(event.position);
  bool result = false;
  if (slot == kHealingButton || slot == kManaButton) {
    const bool drunk = slot == kHealingButton ? UseHeroStockedConsumable(GetLocalPlayer())
                                              : UseHeroManaPotion(GetLocalPlayer());
    // A drunk potion closes the panel; if none could be used, it stays open.
    if (drunk) closeAfter_ = true;
  } else if (slot >= 0) {
    result = true;
    ClickSlot(slot);
    // Written back after each click on a slot, so the hero's row follows the working slots while
    // the panel is open. The messages wait for the transfer.
    EditPlayerHeroRow(GetLocalPlayer()).items = workingSlots;
    if (HasCommandPanel()) InvalidatePanelSection(PanelSection::kInfo);
  }
  ResetObjectGridFrameCounter();
  if (closeAfter_) {
    pressed_ = armed_ = false;
    Close();
    return true;
  }
  if (IsPanelInputHeld()) return false;
  // Both the press and the release must be on the button, so sliding off it before letting go
  // cancels the press.
  if (OnOk(event.position) && armed_) {
    pressed_ = armed_ = false;
    Close();
    return true;
  }
  pressed_ = armed_ = false;
  if (okState_ == 2) okState_ = OnOk(event.position) ? 1 : 0;
  if (Area().Contains(event.position)) return true;
  Invalidate();
  return result;
}

bool InventoryPanel::OnTimer(const InterfaceEvent& event) {
  ClearHelpBoxOver(*this, event.position);
  if (tooltipDirty) {
    tooltipDirty = false;
    Invalidate();
  }
  overlayFrame = (overlayFrame + 1) % kGlintFrames;
  Invalidate();
  ++clickTimer;
  ResetObjectGridFrameCounter();
  // What lies above runs at each tick; what follows runs about once a second.
  if (!HasReached(event.time, nextCheck_)) return false;
  nextCheck_ = event.time + kCheckInterval;
  UnitLogicObject* hero = LocalHero();
  if (hero == nullptr) {
    Close();
    return false;
  }
  const std::optional<Cell> tile = HeroTile();
  // More than two tiles on either axis counts as walked off. With the saved tile at (10, 10), a
  // hero at (12, 12) keeps the bag and one at (13, 10) leaves it.
  if (tile && savedTile_ && bagId_ != kNoObject &&
      (std::abs(tile->x - savedTile_->x) > kBagDistance ||
       std::abs(tile->y - savedTile_->y) > kBagDistance)) {
    LeaveBagBehind();
  }
  // Letting go of a bag clears bagId_, so another bag near the hero can be attached in this same
  // check.
  if (bagId_ == kNoObject && tile) SearchWhileOpen(*tile);
  // A panel that opened by itself for a bag, and that the player has not used, has no reason
  // to stay once the hero has walked on and nothing lies on the ground beside him.
  if (openedBesideBag_ && !handled_ && !HoldsItems(ground_)) Close();
  return false;
}

bool InventoryPanel::OnKey(const InterfaceEvent& event) {
  ResetObjectGridFrameCounter();
  const InterfaceKeyCode key = event.Key();
  if (key != InterfaceKeyCode::kEscape && key != InterfaceKeyCode{'i'} &&
      key != InterfaceKeyCode{'I'}) {
    return false;
  }
  Close();
  return true;
}

bool InventoryPanel::UpdateCursor(const InterfaceEvent& event) {
  ResetObjectGridFrameCounter();
  if (!Area().Contains(event.position)) return false;
  SetPanelCursor(OnOk(event.position) ? cursor::kOverControl : cursor::kMenu);
  return true;
}

void InventoryPanel::OnObjectsChanged() {
  const UnitLogicObject* hero = LocalHero();
  // A dead or missing hero closes the panel at once, without waiting for the check in OnTimer.
  // Close() still hands over the items.
  if (hero == nullptr || hero->GetHitPoints() <= 0) Close();
}

// The tooltip may stand outside the panel, over the map.
void InventoryPanel::Invalidate() {
  if (tooltipShown_ && HasMapView()) TheMapView().InvalidateMapView();
  GamePanel::Invalidate();
}

void InventoryPanel::Draw(Rect clip) {
  ResetObjectGridFrameCounter();
  const Rect whole = tooltipShown_ ? Area().Union(tooltip_.box) : Area();
  // A clip with any negative member asks for the whole panel, tooltip included.
  const bool ownArea = clip.x < 0 || clip.y < 0 || clip.width < 0 || clip.height < 0;
  const Rect area = ownArea ? whole : clip.Intersection(whole);
  if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
  DisplaySystem& display = TheDisplay();
  const Point corner = Area().TopLeft();
  DrawPanelSprite(background_, corner, area);
  {
    // The text calls take no area of their own, so the clip is set on the display, and the block
    // ends it before the sprites, which are given the area directly.
    const ScopedDrawClip scope(display, area);
    display.DrawTextCentred(panel_font::kLabel, corner + kCarriedHeading,
                            GetGameString(kCarriedText));
    display.DrawTextCentred(panel_font::kLabel, corner + kGroundHeading,
                            GetGameString(kGroundText));
    const PlayerHeroRow& row = GetPlayerHeroRow(GetLocalPlayer());
    display.DrawTextLeft(panel_font::kLabel, corner + kHealingStock,
                         std::to_string(row.healingPotions));
    display.DrawTextLeft(panel_font::kLabel, corner + kManaStock, std::to_string(row.manaPotions));
  }
  DrawPanelSprite(okSprite_, corner + kOkButton.TopLeft(), area, 0, okState_);
  for (int i = 0; i < kChestSlots; ++i) {
    DrawItem(display, corner, area, ground_.slots[static_cast<std::size_t>(i)],
             kFirstGroundSlot + i, (overlayFrame + kGlintStagger * i) % kGlintFrames, true);
  }
  for (int i = 0; i < kHeroItemSlots; ++i) {
    DrawItem(display, corner, area, workingSlots[static_cast<std::size_t>(i)], i,
             (overlayFrame + kGlintStagger * i) % kGlintFrames, false);
  }
  // Frames go over the items, and the tooltip over both. The tooltip is built again first, as a
  // click may have changed the item under the pointer.
  DrawFrames(display, corner, area);
  ShowTooltipForHovered();
  if (tooltipShown_) DrawItemTooltip(tooltip_);
  DrawPanelHintCallout(clip);
}

InventorySlot InventoryPanel::HitTest(Point pointer) const {
  const Point relative = pointer - Area().TopLeft();
  for (int i = 0; i < kSlotCount; ++i) {
    if (kSlots[static_cast<std::size_t>(i)].Holds(relative)) return i;
  }
  return -1;
}

void InventoryPanel::Close() {
  // Sends the moves before the panel goes; the commit from OnClosed() then does nothing.
  CommitInventoryPanel();
  CloseGamePanel();
}

// What lies under the pointer, or the potion that a button stands for.
void InventoryPanel::ShowTooltipForHovered() {
  if (hovered_ < 0) {
    tooltipShown_ = false;
    return;
  }
  int item = ItemTooltip::kHealingPotion;
  if (hovered_ == kManaButton) {
    item = ItemTooltip::kManaPotion;
  } else if (hovered_ < kHealingButton) {
    item = SlotAt(hovered_).item;
  }
  // Set as the tooltip goes from hidden to shown, not while it stays up, so the next tick adds one
  // redraw that takes in its box.
  if (!tooltipShown_) tooltipDirty = true;
  BuildItemTooltip(item, tooltip_, tooltipShown_);
  tooltipShown_ = true;
}

// Returns the slot itself, so callers move items by assigning to it. Slot 12 is the ground's
// second, at index 1. The potion buttons have no item slot, and callers must keep them out.
ItemSlot& InventoryPanel::SlotAt(InventorySlot slot) {
  return slot < kHeroItemSlots ? workingSlots[static_cast<std::size_t>(slot)]
                               : ground_.slots[static_cast<std::size_t>(slot - kFirstGroundSlot)];
}

void InventoryPanel::ClickSlot(InventorySlot slot) {
  if (clickTimer < kQuickClick && slot == picked_) {
    // A quick second click sends the item to the first of the hero's slots that takes it.
    ItemSlot& source = SlotAt(picked_);
    // Worn slots come before carried ones, so an item that can be worn goes to a free worn slot
    // first. If no slot takes it, it stays where it is, but is no longer picked.
    for (int target = 0; target < kHeroItemSlots; ++target) {
      ItemSlot& destination = workingSlots[static_cast<std::size_t>(target)];
      if (&destination == &source || !destination.IsEmpty() || !Fits(source, target)) continue;
      destination = source;
      source = {};
      break;
    }
    picked_ = hovered_ = -1;
    clickTimer = kAfterClick;
    Invalidate();
    return;
  }
  clickTimer = 0;
  if (picked_ >= 0 && picked_ != slot) {
    clickTimer = kAfterClick;
    ItemSlot& there = SlotAt(slot);
    ItemSlot& held = SlotAt(picked_);
    // A swap must suit both slots: the item there has to fit where the held one came from. If it
    // doesn't, nothing moves and the held item stays picked for another try.
    if (Fits(there, picked_) && Fits(held, slot)) {
      std::swap(there, held);
      Invalidate();
      picked_ = hovered_ = -1;
    }
    return;
  }
  if (!SlotAt(slot).IsEmpty()) {
    picked_ = slot;
    // Clearing the hover hides the tooltip and the hover frame of the picked slot until the
    // pointer moves again.
    if (hovered_ == slot) hovered_ = -1;
    Invalidate();
  }
}

void InventoryPanel::DrawItem(DisplaySystem& display, Point corner, const Rect& area,
                              const ItemSlot& item, int slot, int frame, bool ground) const {
  if (item.IsEmpty()) return;
  const SlotArea& place = kSlots[static_cast<std::size_t>(slot)];
  const ItemRecord& record = GetItemRecord(item.item);
  // A square picture is moved down in a tall slot; in a square slot it already fills the place.
  const bool drop = TallRowNeedsDrop(record.iconRow) && (ground || place.IsTall());
  DrawPanelSprite(iconSprite_, corner + place.Corner() + Point{0, drop ? 20 : 0}, area,
                  record.iconRow, record.iconColumn + 1);
  const std::optional<Rect> glint = GetItemGlintSource(item.item, frame);
  if (!glint) return;
  // Centres the glint of 40 by 46: 15 + 40 + 15 is the slot's width of 70, and 32 + 46 + 32 gives
  // 110 for a tall slot, 12 + 46 + 12 gives 70 for a square one.
  const Point offset = ground || place.IsTall() ? Point{15, 32} : Point{15, 12};
  const ScopedDrawClip scope(display, area);
  display.BlitSurfaceKeyed(kFrameSurface, *glint, kScreen, corner + place.Corner() + offset);
}

void InventoryPanel::DrawFrame(DisplaySystem& display, Point corner, const Rect& area, int slot,
                               const FrameCorners& frame) const {
  const SlotArea& place = kSlots[static_cast<std::size_t>(slot)];
  const ScopedDrawClip scope(display, area);
  display.BlitSurfaceKeyed(kFrameSurface,
                           Rect::At(place.IsTall() ? frame.tall : frame.square, {70, place.h}),
                           kScreen, corner + place.Corner());
}

void InventoryPanel::DrawFrames(DisplaySystem& display, Point corner, const Rect& area) {
  if (hovered_ >= 0 && hovered_ < kHealingButton) {
    bool fits = true;
    // The same test in both directions as the swap in ClickSlot(), so the frame foretells what a
    // click will do.
    if (picked_ >= 0) fits = Fits(SlotAt(hovered_), picked_) && Fits(SlotAt(picked_), hovered_);
    DrawFrame(display, corner, area, hovered_, fits ? kHighlight : kRefusedHighlight);
  }
  if (picked_ < 0) return;
  DrawFrame(display, corner, area, picked_, kHighlight);
  const ItemSlot& held = SlotAt(picked_);
  for (int slot = 0; slot < kHeroItemSlots; ++slot) {
    if (slot == hovered_) continue;
    const bool fits = Fits(SlotAt(slot), picked_) && Fits(held, slot);
    DrawFrame(display, corner, area, slot, fits ? kAccepts : kRefuses);
  }
  for (int slot = kFirstGroundSlot; slot < kHealingButton; ++slot) {
    if (slot == hovered_) continue;
    if (SlotAt(slot).IsEmpty()) {
      DrawFrame(display, corner, area, slot, kAccepts);
    } else if (!Fits(SlotAt(slot), picked_)) {
      // The held item may always be laid on the ground, so just the way back matters. A filled
      // slot whose item could be swapped gets no frame.
      DrawFrame(display, corner, area, slot, kRefuses);
    }
  }
}

void ResetObjectGridFrameCounter() {
  if (HasObjectGrid()) TheObjectGrid().ResetFrameCounter();
}

GamePanelPtr CreateHeroInventoryPanel(PlacedItemLogicObject* bag) {
  return std::make_unique<InventoryPanel>(bag);
}

void CloseHeroInventoryOnBag(ObjectId bag) {
  // A panel without a bag also answers kNoObject, so without this check that id would close it.
  if (bag == kNoObject || !HasMapView()) return;
  const GamePanel* open = TheMapView().GetOpenGameDialog();
  if (open == nullptr || open->GetGameDialogKind() != GamePanelKind::kHeroInventory) return;
  if (static_cast<const InventoryPanel*>(open)->Bag() == bag) CloseGamePanel();
}

}  // namespace kv
