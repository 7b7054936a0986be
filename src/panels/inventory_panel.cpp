// The hero's inventory: seven worn slots, four carried, and four on the ground for a bag nearby or
// a new one. Changes are made here and in the hero's row at once, and sent when the panel closes.

#include <algorithm>
#include <array>
#include <optional>

#include "audio/sound_system.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/settings/options.h"
#include "core/text/game_text.h"
#include "data/items/item_table.h"
#include "data/sides/side_resources.h"
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "heroes/hero_rows.h"
#include "net/handlers/sides.h"
#include "net/messages/items.h"
#include "net/send.h"
#include "panels/hero_items.h"
#include "panels/hero_panels.h"
#include "panels/inventory.h"
#include "panels/item_rules.h"
#include "panels/item_tooltip.h"
#include "panels/panel_parts.h"
#include "platform/platform.h"
#include "platform/timers.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "world/objects/object_manager.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/placed_item_data.h"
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
constexpr int kQuickClick = 20;
constexpr int kAfterClick = 30;
constexpr int kBagDistance = 2;
constexpr int kTreasureAmount = 500;
constexpr std::string_view kTreasureSound = "GoodSelect.wav";
// The numbering of everything the panel can hit: the worn slots 0 to 6, the carried ones 7 to 10,
// the ground's 11 to 14 and the two potion buttons; -1 is none.
using InventorySlot = int;
constexpr InventorySlot kFirstGroundSlot = 11;
constexpr InventorySlot kHealingButton = 15;
constexpr InventorySlot kManaButton = 16;
constexpr int kSlotCount = 17;

struct SlotArea {
  int x, y, w, h;
  bool Holds(Point p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  bool IsTall() const { return h > 70; }
  Point Corner() const { return {x, y}; }
};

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

struct FrameCorners {
  Point square;
  Point tall;
};
constexpr FrameCorners kHighlight{{488, 479}, {722, 0}};
constexpr FrameCorners kRefusedHighlight{{488, 549}, {722, 220}};
constexpr FrameCorners kAccepts{{558, 479}, {722, 110}};
constexpr FrameCorners kRefuses{{558, 549}, {722, 330}};

// One panel is open at a time, and each construction sets these anew.
std::array<ItemSlot, kHeroItemSlots> workingSlots{};
PlacedItemData bagSnapshot;
int clickTimer = 0;
int overlayFrame = 0;
bool tooltipDirty = false;  // The tooltip has just appeared and the next tick redraws it.

bool TallRowNeedsDrop(int row) { return row == 5 || row == 6 || row == 7 || row == 9 || row == 10; }

bool Fits(const ItemSlot& item, int slot) {
  return item.IsEmpty() || slot >= kWornItemSlots || IsItemAllowedInSlot(item.item, slot);
}

Resource TreasureResource(int kind) {
  switch (kind) {
    case 15: return Resource::kMetal;
    case 16: return Resource::kStone;
    case 17: return Resource::kCrystal;
    default: return Resource::kGold;
  }
}

UnitLogicObject* LocalHero() { return GetHeroUnit(GetLocalPlayer()); }

std::optional<Cell> HeroTile() {
  const UnitLogicObject* hero = LocalHero();
  if (hero == nullptr || !hero->HasDisplayObject()) return std::nullopt;
  return hero->GetDisplayObject().tile;
}

PlacedItemLogicObject* PlacedItemAt(Cell cell) {
  if (!HasPathGrid() || !ThePathGrid().Contains(cell)) return nullptr;
  return ThePathGrid().GetPathCell(cell).droppedItems;
}

PlacedItemLogicObject* FindBag(ObjectId id) {
  if (id == kNoObject || !HasObjectManager()) return nullptr;
  LogicObjectBase* object = TheObjectManager().FindObjectById(id);
  return object != nullptr && object->GetKind() == ObjectKind::kPlacedItem
             ? static_cast<PlacedItemLogicObject*>(object)
             : nullptr;
}

// The 3 x 3 tiles around a tile, row by row, each cut to the map.
template <class Visit>
void ForEachTileAround(Cell centre, Visit visit) {
  if (!HasPathGrid()) return;
  for (int y = centre.y - 1; y <= centre.y + 1; ++y) {
    for (int x = centre.x - 1; x <= centre.x + 1; ++x) {
      if (!ThePathGrid().Contains({x, y})) continue;
      if (visit(Cell{x, y})) return;
    }
  }
}

void OpenTreasure(PlacedItemLogicObject& treasure) {
  ResourceAmounts gift;
  gift[TreasureResource(treasure.data.slots[0].value)] = kTreasureAmount;
  AddSideResources(GetLocalPlayer(), gift);
  if (Component<SoundSystem>::Exists()) {
    TheSoundSystem().PlaySoundFile(kTreasureSound, {.volume = TheOptions().overallVolume});
  }
  SendGameMessage(ChestEmptyMessage{.empty = true, .chest = treasure.GetObjectId()});
}

class InventoryPanel final : public GamePanel {
 public:
  explicit InventoryPanel(PlacedItemLogicObject* bag)
      : GamePanel(GamePanelKind::kHeroInventory, kPanelSize) {
    MoveTo(PlaceForScreen(kPlaces));
    background_ = FindPanelSprite(kBackgroundSprite);
    okSprite_ = FindPanelSprite(kCloseButtonSprite);
    iconSprite_ = FindPanelSprite(kIconSprite);
    savedTile_ = HeroTile();
    clickTimer = 100;
    tooltipDirty = false;
    workingSlots = GetPlayerHeroRow(GetLocalPlayer()).items;
    bagSnapshot = {};
    nextCheck_ = ThePlatform().Milliseconds() + kCheckInterval;
    if (bag != nullptr) {
      openedBesideBag_ = true;
      bagId_ = bag->GetObjectId();
      ground_ = bagSnapshot = bag->data;
      // Its items now lie in this panel: held, as a bag found nearby is, so that nothing else
      // drops into it or takes from it until the panel gives it back.
      SendGameMessage(ChestInUseMessage{.inUse = true, .chest = bagId_});
    }
    if (ground_.count == 0 && savedTile_) SearchAtOpening(*savedTile_);
    ground_.count = kChestSlots;
    ResetObjectGridFrameCounter();
  }

  bool OnMouseMove(const InterfaceEvent& event) override {
    ClearHelpBoxOver(*this, event.position);
    Invalidate();
    hovered_ = HitTest(event.position);
    ShowTooltipForHovered();
    Invalidate();
    ResetObjectGridFrameCounter();
    if (IsPanelInputHeld()) return false;
    const bool onOk = OnOk(event.position);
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

  bool OnButtonDown(const InterfaceEvent& event) override {
    ResetObjectGridFrameCounter();
    if (IsPanelInputHeld()) return false;
    if (OnOk(event.position)) {
      armed_ = pressed_ = true;
      okState_ = 2;
      Invalidate();
      return true;
    }
    if (!Area().Contains(event.position)) return false;
    handled_ = true;
    pressed_ = true;
    return true;
  }

  bool OnButtonUp(const InterfaceEvent& event) override {
    const int slot = HitTest(event.position);
    bool result = false;
    if (slot == kHealingButton || slot == kManaButton) {
      const bool drunk = slot == kHealingButton ? UseHeroStockedConsumable(GetLocalPlayer())
                                                : UseHeroManaPotion(GetLocalPlayer());
      if (drunk) closeAfter_ = true;
    } else if (slot >= 0) {
      result = true;
      ClickSlot(slot);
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

  bool OnTimer(const InterfaceEvent& event) override {
    ClearHelpBoxOver(*this, event.position);
    if (tooltipDirty) {
      tooltipDirty = false;
      Invalidate();
    }
    overlayFrame = (overlayFrame + 1) % 8;
    Invalidate();
    ++clickTimer;
    ResetObjectGridFrameCounter();
    if (!HasReached(event.time, nextCheck_)) return false;
    nextCheck_ = event.time + kCheckInterval;
    UnitLogicObject* hero = LocalHero();
    if (hero == nullptr) {
      Close();
      return false;
    }
    const std::optional<Cell> tile = HeroTile();
    if (tile && savedTile_ && bagId_ != kNoObject &&
        (std::abs(tile->x - savedTile_->x) > kBagDistance ||
         std::abs(tile->y - savedTile_->y) > kBagDistance)) {
      TransferInventoryItems();
      for (ItemSlot& slot : ground_.slots) slot.item = 0;
      ground_.count = kChestSlots;
      bagId_ = kNoObject;
      savedTile_.reset();
      Invalidate();
    }
    if (bagId_ == kNoObject && tile) SearchWhileOpen(*tile);
    // A panel that opened by itself for a bag, and that the player has not used, has no reason
    // to stay once the hero has walked on and nothing lies on the ground beside him.
    if (openedBesideBag_ && !handled_ && !HoldsItems(ground_)) Close();
    return false;
  }

  bool OnKey(const InterfaceEvent& event) override {
    ResetObjectGridFrameCounter();
    const InterfaceKeyCode key = event.Key();
    if (key != InterfaceKeyCode::kEscape && key != InterfaceKeyCode{'i'} &&
        key != InterfaceKeyCode{'I'}) {
      return false;
    }
    Close();
    return true;
  }

  bool UpdateCursor(const InterfaceEvent& event) override {
    ResetObjectGridFrameCounter();
    if (!Area().Contains(event.position)) return false;
    SetPanelCursor(OnOk(event.position) ? cursor::kOverControl : cursor::kMenu);
    return true;
  }

  void OnObjectsChanged() override {
    const UnitLogicObject* hero = LocalHero();
    if (hero == nullptr || hero->GetHitPoints() <= 0) Close();
  }

  // Whoever closes the panel, its moves are sent once.
  void OnClosed() override { CommitInventoryPanel(); }

  // The tooltip may stand outside the panel, over the map.
  void Invalidate() override {
    if (tooltipShown_ && HasMapView()) TheMapView().InvalidateMapView();
    GamePanel::Invalidate();
  }

  void Draw(Rect clip) override {
    ResetObjectGridFrameCounter();
    const Rect whole = tooltipShown_ ? Area().Union(tooltip_.box) : Area();
    const bool ownArea = clip.x < 0 || clip.y < 0 || clip.width < 0 || clip.height < 0;
    const Rect area = ownArea ? whole : clip.Intersection(whole);
    if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
    DisplaySystem& display = TheDisplay();
    const Point corner = Area().TopLeft();
    DrawPanelSprite(background_, corner, area);
    {
      const ScopedDrawClip scope(display, area);
      display.DrawTextCentred(panel_font::kLabel, corner + kCarriedHeading,
                              GetGameString(kCarriedText));
      display.DrawTextCentred(panel_font::kLabel, corner + kGroundHeading,
                              GetGameString(kGroundText));
      const PlayerHeroRow& row = GetPlayerHeroRow(GetLocalPlayer());
      display.DrawTextLeft(panel_font::kLabel, corner + kHealingStock,
                           std::to_string(row.healingPotions));
      display.DrawTextLeft(panel_font::kLabel, corner + kManaStock,
                           std::to_string(row.manaPotions));
    }
    DrawPanelSprite(okSprite_, corner + kOkButton.TopLeft(), area, 0, okState_);
    for (int i = 0; i < kChestSlots; ++i) {
      DrawItem(display, corner, area, ground_.slots[static_cast<std::size_t>(i)],
               kFirstGroundSlot + i, (overlayFrame + 3 * i) % 8, true);
    }
    for (int i = 0; i < kHeroItemSlots; ++i) {
      DrawItem(display, corner, area, workingSlots[static_cast<std::size_t>(i)], i,
               (overlayFrame + 3 * i) % 8, false);
    }
    DrawFrames(display, corner, area);
    ShowTooltipForHovered();
    if (tooltipShown_) DrawItemTooltip(tooltip_);
    DrawPanelHintCallout(clip);
  }

  void CommitInventoryPanel() {
    if (committed_) return;
    committed_ = true;
    TransferInventoryItems();
    SendPlayerSummaryMessage(GetLocalPlayer());
  }

  void TransferInventoryItems() {
    const UnitLogicObject* hero = LocalHero();
    const ObjectId heroId = hero != nullptr ? hero->GetObjectId() : kNoObject;
    // The items on the ground move to the front, in their order.
    std::array<ItemSlot, kChestSlots> packed{};
    int count = 0;
    for (const ItemSlot& slot : ground_.slots) {
      if (!slot.IsEmpty()) packed[static_cast<std::size_t>(count++)] = slot;
    }
    ground_.slots = packed;
    ground_.count = count;
    PlacedItemLogicObject* bag = FindBag(bagId_);
    if (count > 0) {
      ground_.empty = false;
      if (bag != nullptr) {
        TakeOutOfBag(*bag);
        TakeOutOfHero(heroId);
        for (int i = 0; i < count; ++i) {
          SendGameMessage(PutItemMessage{.item = ground_.slots[static_cast<std::size_t>(i)],
                                         .slot = i,
                                         .container = bag->GetObjectId(),
                                         .intoChest = true,
                                         .keepNumber = true,
                                         .chestCount = count});
        }
        PutIntoHero(heroId);
        SendGameMessage(ChestInUseMessage{.inUse = false, .chest = bag->GetObjectId()});
        return;
      }
      if (!DropIntoNewBag()) LeaveWithHero();
      TakeOutOfHero(heroId);
      PutIntoHero(heroId);
      return;
    }
    if (bag != nullptr) {
      TakeOutOfBag(*bag);
      TakeOutOfHero(heroId);
      PutIntoHero(heroId);
    }
  }

  InventorySlot HitTest(Point pointer) const {
    const Point relative = pointer - Area().TopLeft();
    for (int i = 0; i < kSlotCount; ++i) {
      if (kSlots[static_cast<std::size_t>(i)].Holds(relative)) return i;
    }
    return -1;
  }

  InventorySlot Picked() const { return picked_; }
  ObjectId Bag() const { return bagId_; }
  const PlacedItemData& Ground() const { return ground_; }

 private:
  bool OnOk(Point pointer) const { return kOkButton.Contains(pointer - Area().TopLeft()); }

  void Close() {
    CommitInventoryPanel();
    CloseGamePanel();
  }

  // What lies under the pointer, or the potion that a button stands for.
  void ShowTooltipForHovered() {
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
    if (!tooltipShown_) tooltipDirty = true;
    BuildItemTooltip(item, tooltip_, tooltipShown_);
    tooltipShown_ = true;
  }

  ItemSlot& SlotAt(InventorySlot slot) {
    return slot < kHeroItemSlots ? workingSlots[static_cast<std::size_t>(slot)]
                                 : ground_.slots[static_cast<std::size_t>(slot - kFirstGroundSlot)];
  }

  void ClickSlot(InventorySlot slot) {
    if (clickTimer < kQuickClick && slot == picked_) {
      // A quick second click sends the item to the first of the hero's slots that takes it.
      ItemSlot& source = SlotAt(picked_);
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
      if (Fits(there, picked_) && Fits(held, slot)) {
        std::swap(there, held);
        Invalidate();
        picked_ = hovered_ = -1;
      }
      return;
    }
    if (!SlotAt(slot).IsEmpty()) {
      picked_ = slot;
      if (hovered_ == slot) hovered_ = -1;
      Invalidate();
    }
  }

  static bool HoldsItems(const PlacedItemData& data) {
    return std::ranges::any_of(data.slots, [](const ItemSlot& s) { return !s.IsEmpty(); });
  }

  void Attach(PlacedItemLogicObject& bag, bool clearItems) {
    bagId_ = bag.GetObjectId();
    ground_ = bag.data;
    if (clearItems) {
      for (ItemSlot& slot : ground_.slots) slot = {};
    }
  }

  enum class SearchGoesOn { kNextTile, kNextRow, kNoFurther };

  // At opening. An empty bag is taken for the ground row, and the look goes on a row lower.
  SearchGoesOn VisitAtOpening(PlacedItemLogicObject& object) {
    bagSnapshot = object.data;
    if (object.data.empty || object.data.count == 0) {
      Attach(object, true);
      ground_.inUse = true;
      SendGameMessage(ChestInUseMessage{.inUse = true, .chest = bagId_});
      return SearchGoesOn::kNextRow;
    }
    if (object.data.isTreasure) {
      OpenTreasure(object);
      return SearchGoesOn::kNoFurther;
    }
    // Emptied on every machine while the items lie in this panel.
    Attach(object, false);
    SendGameMessage(ChestEmptyMessage{.empty = true, .chest = bagId_});
    return SearchGoesOn::kNoFurther;
  }

  // Once a second while no bag is attached. Every placed item ends the search.
  void VisitWhileOpen(PlacedItemLogicObject& object, Cell tile) {
    if (object.data.isTreasure) {
      if (object.data.empty) return;
      OpenTreasure(object);
      Invalidate();
      return;
    }
    const bool withItems = object.data.count > 0 && !object.data.empty && HoldsItems(object.data);
    TransferInventoryItems();
    Attach(object, !withItems);
    bagSnapshot = object.data;
    SendGameMessage(ChestInUseMessage{.inUse = true, .chest = bagId_});
    savedTile_ = tile;
    ground_.count = kChestSlots;
    Invalidate();
  }

  void SearchAtOpening(Cell centre) {
    if (!HasPathGrid()) return;
    for (int y = centre.y - 1; y <= centre.y + 1; ++y) {
      for (int x = centre.x - 1; x <= centre.x + 1; ++x) {
        PlacedItemLogicObject* object = PlacedItemAt({x, y});
        if (object == nullptr) continue;
        const SearchGoesOn next = VisitAtOpening(*object);
        if (next == SearchGoesOn::kNoFurther) return;
        if (next == SearchGoesOn::kNextRow) break;
      }
    }
  }

  void SearchWhileOpen(Cell centre) {
    ForEachTileAround(centre, [&](Cell tile) {
      PlacedItemLogicObject* object = PlacedItemAt(tile);
      if (object == nullptr) return false;
      VisitWhileOpen(*object, tile);
      return true;
    });
  }

  void TakeOutOfBag(const PlacedItemLogicObject& bag) {
    for (int i = 0; i < kChestSlots; ++i) {
      if (bagSnapshot.slots[static_cast<std::size_t>(i)].IsEmpty()) continue;
      --bagSnapshot.count;
      SendGameMessage(EmptySlotMessage{.fromChest = true,
                                       .container = bag.GetObjectId(),
                                       .slot = i,
                                       .chestCount = bagSnapshot.count});
    }
  }

  static void TakeOutOfHero(ObjectId hero) {
    if (hero == kNoObject) return;
    const PlayerHeroRow& row = GetPlayerHeroRow(GetLocalPlayer());
    for (int i = 0; i < kHeroItemSlots; ++i) {
      if (row.items[static_cast<std::size_t>(i)].IsEmpty()) continue;
      SendGameMessage(EmptySlotMessage{.fromChest = false, .container = hero, .slot = i});
    }
  }

  static void PutIntoHero(ObjectId hero) {
    if (hero == kNoObject) return;
    for (int i = 0; i < kHeroItemSlots; ++i) {
      const ItemSlot& item = workingSlots[static_cast<std::size_t>(i)];
      if (item.IsEmpty()) continue;
      SendGameMessage(PutItemMessage{
          .item = item, .slot = i, .container = hero, .intoChest = false, .keepNumber = true});
    }
  }

  // A new bag next to the hero, on a tile where none lies.
  bool DropIntoNewBag() {
    std::optional<Cell> tile = HeroTile();
    if (!tile) tile = savedTile_;
    if (!tile || !HasPathGrid()) return false;
    if (PlacedItemAt(*tile) != nullptr) {
      std::optional<Cell> free;
      ForEachTileAround(*tile, [&](Cell near) {
        if (PlacedItemAt(near) != nullptr) return false;
        free = near;
        return true;
      });
      const CellRect bounds = ThePathGrid().GetBounds();
      for (int tries = 0; !free && tries < 10000; ++tries) {
        const Cell random{RollDice(1, bounds.width, -1), RollDice(1, bounds.height, -1)};
        if (PlacedItemAt(random) == nullptr) free = random;
      }
      if (!free) return false;
      tile = free;
    }
    ground_.cell = *tile;
    return RequestItemBag(*tile, ground_);
  }

  // No bag can be made: what lay on the ground goes back to the hero.
  void LeaveWithHero() {
    for (ItemSlot& item : ground_.slots) {
      if (item.IsEmpty()) continue;
      for (int target = kHeroItemSlots - 1; target >= 0; --target) {
        ItemSlot& destination = workingSlots[static_cast<std::size_t>(target)];
        if (!destination.IsEmpty() || !Fits(item, target)) continue;
        destination = std::exchange(item, {});
        break;
      }
    }
    EditPlayerHeroRow(GetLocalPlayer()).items = workingSlots;
  }

  void DrawItem(DisplaySystem& display, Point corner, const Rect& area, const ItemSlot& item,
                int slot, int frame, bool ground) const {
    if (item.IsEmpty()) return;
    const SlotArea& place = kSlots[static_cast<std::size_t>(slot)];
    const ItemRecord& record = GetItemRecord(item.item);
    const bool drop = TallRowNeedsDrop(record.iconRow) && (ground || place.IsTall());
    DrawPanelSprite(iconSprite_, corner + place.Corner() + Point{0, drop ? 20 : 0}, area,
                    record.iconRow, record.iconColumn + 1);
    const std::optional<Rect> glint = GetItemGlintSource(item.item, frame);
    if (!glint) return;
    const Point offset = ground || place.IsTall() ? Point{15, 32} : Point{15, 12};
    const ScopedDrawClip scope(display, area);
    display.BlitSurfaceKeyed(kFrameSurface, *glint, kScreen, corner + place.Corner() + offset);
  }

  void DrawFrame(DisplaySystem& display, Point corner, const Rect& area, int slot,
                 const FrameCorners& frame) const {
    const SlotArea& place = kSlots[static_cast<std::size_t>(slot)];
    const ScopedDrawClip scope(display, area);
    display.BlitSurfaceKeyed(kFrameSurface,
                             Rect::At(place.IsTall() ? frame.tall : frame.square, {70, place.h}),
                             kScreen, corner + place.Corner());
  }

  void DrawFrames(DisplaySystem& display, Point corner, const Rect& area) {
    if (hovered_ >= 0 && hovered_ < kHealingButton) {
      bool fits = true;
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
        DrawFrame(display, corner, area, slot, kRefuses);
      }
    }
  }

  SpriteIndex background_ = kNoSprite;
  SpriteIndex okSprite_ = kNoSprite;
  SpriteIndex iconSprite_ = kNoSprite;
  int okState_ = 0;
  bool pressed_ = false;
  bool armed_ = false;
  bool closeAfter_ = false;
  InventorySlot picked_ = -1;
  InventorySlot hovered_ = -1;
  ObjectId bagId_ = kNoObject;
  std::optional<Cell> savedTile_;
  PlacedItemData ground_;
  std::uint32_t nextCheck_ = 0;
  bool committed_ = false;
  ItemTooltip tooltip_;
  bool tooltipShown_ = false;
  bool openedBesideBag_ = false;  // By the hero's look around him, not by the player.
  bool handled_ = false;          // The player has clicked in the panel.
};

}  // namespace

void ResetObjectGridFrameCounter() {
  if (HasObjectGrid()) TheObjectGrid().ResetFrameCounter();
}

GamePanelPtr CreateHeroInventoryPanel(PlacedItemLogicObject* bag) {
  return std::make_unique<InventoryPanel>(bag);
}

void CloseHeroInventoryOnBag(ObjectId bag) {
  if (bag == kNoObject || !HasMapView()) return;
  const GamePanel* open = TheMapView().GetOpenGameDialog();
  if (open == nullptr || open->GetGameDialogKind() != GamePanelKind::kHeroInventory) return;
  if (static_cast<const InventoryPanel*>(open)->Bag() == bag) CloseGamePanel();
}

}  // namespace kv
