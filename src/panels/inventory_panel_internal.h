// The hero's inventory panel, shared by the file that lays it out and takes its clicks and the
// one that looks for bags on the ground and hands their items over.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/geometry.h"
#include "data/items/item_slot.h"
#include "panels/game_panel.h"
#include "panels/item_tooltip.h"
#include "sprites/graphics/sprite_index.h"
#include "world/object_id.h"
#include "world/placed_item_data.h"

namespace kv {

class DisplaySystem;
class PlacedItemLogicObject;
class UnitLogicObject;

// The numbering of everything the panel can hit: the worn slots 0 to 6, the carried ones 7 to 10,
// the ground's 11 to 14 and the two potion buttons; -1 is none.
using InventorySlot = int;
inline constexpr InventorySlot kFirstGroundSlot = 11;
inline constexpr InventorySlot kHealingButton = 15;
inline constexpr InventorySlot kManaButton = 16;
inline constexpr int kSlotCount = 17;

// Where in the frames' picture a square and a tall frame of one look begin.
struct FrameCorners {
  Point square;
  Point tall;
};

class InventoryPanel final : public GamePanel {
 public:
  explicit InventoryPanel(PlacedItemLogicObject* bag);

  bool OnMouseMove(const InterfaceEvent& event) override;
  bool OnButtonDown(const InterfaceEvent& event) override;
  bool OnButtonUp(const InterfaceEvent& event) override;
  bool OnTimer(const InterfaceEvent& event) override;
  bool OnKey(const InterfaceEvent& event) override;
  bool UpdateCursor(const InterfaceEvent& event) override;
  void OnObjectsChanged() override;
  // Whoever closes the panel, its moves are sent once.
  void OnClosed() override { CommitInventoryPanel(); }
  // The tooltip may stand outside the panel, over the map.
  void Invalidate() override;
  void Draw(Rect clip) override;

  void CommitInventoryPanel();
  void TransferInventoryItems();
  InventorySlot HitTest(Point pointer) const;
  ObjectId Bag() const { return bagId_; }

 private:
  static UnitLogicObject* LocalHero();
  static std::optional<Cell> HeroTile();
  // Whether the item may go into the slot: anything may be carried or laid down.
  static bool Fits(const ItemSlot& item, int slot);

  bool OnOk(Point pointer) const;
  void Close();
  // Once the hero has walked off from the bag, it is given its items and let go.
  void LeaveBagBehind();
  // What lies under the pointer, or the potion that a button stands for.
  void ShowTooltipForHovered();
  ItemSlot& SlotAt(InventorySlot slot);
  void ClickSlot(InventorySlot slot);

  static bool HoldsItems(const PlacedItemData& data);
  void Attach(PlacedItemLogicObject& bag, bool clearItems);

  enum class SearchGoesOn { kNextTile, kNextRow, kNoFurther };

  // At opening. An empty bag is taken for the ground row, and the look goes on a row lower.
  SearchGoesOn VisitAtOpening(PlacedItemLogicObject& object);
  // Once a second while no bag is attached. Every placed item ends the search.
  void VisitWhileOpen(PlacedItemLogicObject& object, Cell tile);
  void SearchAtOpening(Cell centre);
  void SearchWhileOpen(Cell centre);
  void TakeOutOfBag(const PlacedItemLogicObject& bag);
  static void TakeOutOfHero(ObjectId hero);
  static void PutIntoHero(ObjectId hero);
  // A new bag next to the hero, on a tile where none lies.
  bool DropIntoNewBag();
  // No bag can be made: what lay on the ground goes back to the hero.
  void LeaveWithHero();

  void DrawItem(DisplaySystem& display, Point corner, const Rect& area, const ItemSlot& item,
                int slot, int frame, bool ground) const;
  void DrawFrame(DisplaySystem& display, Point corner, const Rect& area, int slot,
                 const FrameCorners& frame) const;
  void DrawFrames(DisplaySystem& display, Point corner, const Rect& area);

  // One panel is open at a time, and each construction sets these anew.
  static inline std::array<ItemSlot, kHeroItemSlots> workingSlots{};
  static inline PlacedItemData bagSnapshot;
  static inline int clickTimer = 0;
  static inline int overlayFrame = 0;
  // The tooltip has just appeared and the next tick redraws it.
  static inline bool tooltipDirty = false;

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

}  // namespace kv
