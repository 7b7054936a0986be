// How the panel answers the pointer, the buttons, keys and the interface timer.
#include <tuple>

#include "audio/sound_sets.h"
#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/slot_actions.h"
#include "battleview/map_view.h"
#include "core/game_mode.h"
#include "display/interface/interface_event.h"
#include "heroes/battle_level_up.h"
#include "net/session/ready_marks.h"
#include "panels/game_panel.h"
#include "panels/menu_panels.h"
#include "panels/trade_panels.h"
#include "scenario/victory.h"
#include "world/objects/selection.h"

namespace kv {
namespace {

constexpr int kSlotHitPitch = 45;   // Wider than the drawn grid, so that the gaps hit too.
constexpr int kRebuildEvents = 27;  // Enabled flags follow mana, stock and research.
// One timer event in five moves the idle picture on, and with eight pictures it is back at the
// first after 40 events.
constexpr int kFrameEvents = 5;
constexpr int kIdleFrames = 8;

// Keys of the side area: the selection head is put there, or taken away.
constexpr int kKeepInLeftArea = 12;
constexpr int kClearLeftArea = 21;

// The dispatcher sends kEventClick to HandleRelease, so here this kind means the button going up.
bool IsPressedSlotRelease(const InterfaceEvent& event) {
  return event.kind == InterfaceEventKind::kEventClick;
}

// Campaigns and the tutorial have nobody to pay.
void OpenTributePanel() {
  const GameMode mode = TheBattle().gameMode;
  if (!IsBattlePlaying() || mode == GameMode::kCampaign || mode == GameMode::kTutorial) return;
  if (IsBattleDecided() || !HasMapView() || TheMapView().GetOpenGameDialog()) return;
  // The panel is made before the view is touched, so when none comes back nothing opens and no
  // click sounds.
  if (GamePanelPtr panel = CreateTributePanel()) {
    TheMapView().OpenMapViewPanel(std::move(panel));
    PlayClickSound();
  }
}

}  // namespace

// Gives the slot under the point, or -1. Hovering and pressing pass false and so see a disabled
// slot as a miss; the tooltip passes true, because a disabled button still has a name to show.
int CommandPanel::HitTestCommandSlot(Point point, bool includeDisabled) const {
  if (IsBattleDecided() || !layout_.slots.Contains(point)) return -1;
  // Slots are numbered row by row, three to a row. A point 50 right of the area's corner and 100
  // below it gives 50 / 45 + 100 / 45 * 3 = 1 + 6, slot 7.
  const int slot =
      (point.x - layout_.slots.x) / kSlotHitPitch + (point.y - layout_.slots.y) / kSlotHitPitch * 3;
  // The range is checked first, since slots_ may not be read past its end. An icon below 1 marks
  // an empty slot, which counts as a miss even when disabled slots are wanted.
  if (slot >= kSlotCount || static_cast<int>(slots_[slot].icon) < 1) return -1;
  if (!includeDisabled && !slots_[slot].enabled) return -1;
  return slot;
}

// Moves, drags and repeats all come through here, and buttonHeld_ tells a plain hover from one
// with the button down. The small buttons are followed first, then the tooltip, then the command
// slots.
void CommandPanel::UpdateHover(const InterfaceEvent& event) {
  const bool overMinimap = layout_.minimap.Contains(event.position);
  // The glow is switched only when the pointer crosses the minimap's edge, not on every move
  // inside it.
  if (overMinimap != minimapGlow_) {
    minimapGlow_ = overMinimap;
    ShowMinimapGlow(overMinimap);
    InvalidateSection(PanelSection::kMinimap);
  }
  // Serves a pair of buttons that share one section: the one under the pointer is lit, or shown
  // pressed while the button is held, and its neighbour goes back to normal. False means the
  // pointer is not on this one.
  const auto follow = [&](Rect area, SmallButtonState& state, SmallButtonState& other,
                          PanelSection section) {
    if (!area.Contains(event.position)) return false;
    if (other != SmallButtonState::kNormal) other = SmallButtonState::kNormal;
    const SmallButtonState wanted =
        buttonHeld_ ? SmallButtonState::kPressed : SmallButtonState::kReleased;
    if (state != wanted) state = wanted;
    InvalidateSection(section);
    return true;
  };
  const auto leave = [&](SmallButtonState& first, SmallButtonState& second, PanelSection section) {
    // Without this check every move elsewhere on the screen would repaint the section.
    if (first == SmallButtonState::kNormal && second == SmallButtonState::kNormal) return;
    first = second = SmallButtonState::kNormal;
    InvalidateSection(section);
  };
  // The second button is tried only when the first was missed, and the pair is reset only when
  // both were. A reset after a hit would undo the state just set.
  if (!follow(layout_.tributeButton, tributeButton_, menuButton_, PanelSection::kInfo) &&
      !follow(layout_.menuButton, menuButton_, tributeButton_, PanelSection::kInfo)) {
    leave(tributeButton_, menuButton_, PanelSection::kInfo);
  }
  if (!follow(layout_.spellBookButton, spellBookButton_, inventoryButton_, PanelSection::kHero) &&
      !follow(layout_.inventoryButton, inventoryButton_, spellBookButton_, PanelSection::kHero)) {
    leave(spellBookButton_, inventoryButton_, PanelSection::kHero);
  }

  // Kept for FollowSlotsWithTooltip, which runs when the slots change and has no pointer event of
  // its own to ask.
  hoverPoint_ = event.position;
  // A repeat leaves the tooltip alone, so a box that HandlePress has hidden stays hidden until the
  // pointer moves or drags.
  if (event.kind != InterfaceEventKind::kEventRepeat) FollowWithTooltip(event.position);

  const int slot = HitTestCommandSlot(event.position, false);
  if (slot < 0) {
    // While the button is held, hoverSlot_ is not the slot under the pointer but the one where the
    // press began. It must survive sliding off, so that sliding back presses it again and
    // HandleRelease can compare against it.
    if (hoverSlot_ >= 0 && !buttonHeld_) {
      hoverSlot_ = -1;
      InvalidateSection(PanelSection::kSlots);
    }
    if (buttonHeld_ && slotPressed_) {
      slotPressed_ = false;
      InvalidateSection(PanelSection::kSlots);
    }
    return;
  }
  if (!buttonHeld_) {
    if (hoverSlot_ != slot) {
      hoverSlot_ = slot;
      InvalidateSection(PanelSection::kSlots);
    }
  } else if (slot == hoverSlot_ && !slotPressed_) {
    // The pointer has come back to the slot it pressed, so the slot goes down again. On another
    // slot the branch below lets it up, and that other slot is not lit.
    slotPressed_ = true;
    InvalidateSection(PanelSection::kSlots);
  } else if (slot != hoverSlot_ && slotPressed_) {
    slotPressed_ = false;
    InvalidateSection(PanelSection::kSlots);
  }
}

// The tooltip names whatever the pointer rests on; on a disabled slot the last one stays.
void CommandPanel::FollowWithTooltip(Point point) {
  const int slot = HitTestCommandSlot(point, true);
  if (slot >= 0) {
    // The key holds the icon and a 0 for enabled or 1 for disabled, not the slot's number, so a
    // slot that is filled anew or changes its flag gives a different key.
    ShowCommandTooltip({TooltipKind::kSlot, static_cast<std::int16_t>(slots_[slot].icon),
                        static_cast<std::int16_t>(slots_[slot].enabled ? 0 : 1)},
                       point);
    return;
  }
  const auto inArea = [&](PanelSection section) {
    // HasSection comes first, so the rectangle is asked for only when the layout has that section.
    return HasSection(section) && SectionRect(section).Contains(point);
  };
  if (inArea(PanelSection::kRightArea)) {
    ShowCommandTooltip({TooltipKind::kRightArea}, point);
  } else if (inArea(PanelSection::kLeftArea)) {
    ShowCommandTooltip({TooltipKind::kLeftArea}, point);
  } else if (inArea(PanelSection::kInfo)) {
    const InfoHit hit = HitTestInfoArea(point);
    if (hit.code == InfoCode::kNone) return HideCommandTooltip();
    ShowCommandTooltip({TooltipKind::kInfoArea, static_cast<std::int16_t>(hit.code),
                        static_cast<std::int16_t>(hit.index)},
                       point);
  } else if (inArea(PanelSection::kHero)) {
    const int element = HitTestHeroArea(point);
    if (element < 0) return HideCommandTooltip();
    ShowCommandTooltip({TooltipKind::kHeroArea, static_cast<std::int16_t>(element)}, point);
  } else {
    HideCommandTooltip();
  }
}

// The slots were filled anew under a resting pointer: a button's box goes with its button, and
// one that stays or takes its place is named afresh.
void CommandPanel::FollowSlotsWithTooltip() {
  // Boxes for the other areas do not depend on the slots and are left as they are.
  if (!tooltipShown_ || tooltipKey_.kind != TooltipKind::kSlot) return;
  const int slot = HitTestCommandSlot(hoverPoint_, true);
  if (slot < 0) return HideCommandTooltip();
  ShowCommandTooltip({TooltipKind::kSlot, static_cast<std::int16_t>(slots_[slot].icon),
                      static_cast<std::int16_t>(slots_[slot].enabled ? 0 : 1)},
                     hoverPoint_);
}

// True only when a command slot was hit; the dispatcher takes that as the sign to end a placement
// under way. The small buttons and the other areas give false and leave the placement running.
bool CommandPanel::HandlePress(const InterfaceEvent& event) {
  HideCommandTooltip();
  const int slot = HitTestCommandSlot(event.position, false);
  if (slot >= 0) {
    buttonHeld_ = true;
    slotPressed_ = true;
    hoverSlot_ = slot;
    InvalidateSection(PanelSection::kSlots);
    return true;
  }
  // The states are passed as pointers because the tuples are copies, and the change has to reach
  // the panel's own members.
  for (auto [area, state, other] :
       {std::tuple{layout_.tributeButton, &tributeButton_, &menuButton_},
        std::tuple{layout_.menuButton, &menuButton_, &tributeButton_}}) {
    if (!area.Contains(event.position)) continue;
    *state = SmallButtonState::kPressed;
    *other = SmallButtonState::kNormal;
    buttonHeld_ = true;
    InvalidateSection(PanelSection::kInfo);
  }
  // The hero area is tried only if the info area did not take the press, while the side objects
  // are offered every press that missed the slots.
  if (!HandleInfoPress(event)) HandleHeroPress(event);
  HandleSideObjectPress(event);
  return false;
}

// The cases run from the menu and tribute buttons through the hero's buttons to the slots, and the
// first that fits ends the call. Only the slot case at the end gives true.
bool CommandPanel::HandleRelease(const InterfaceEvent& event) {
  HideCommandTooltip();
  // Both tests are needed: a button opens its panel only if it is still shown pressed and the
  // pointer is let go over it.
  if (layout_.menuButton.Contains(event.position) && menuButton_ == SmallButtonState::kPressed) {
    tributeButton_ = SmallButtonState::kNormal;
    menuButton_ = SmallButtonState::kReleased;
    InvalidateSection(PanelSection::kInfo);
    buttonHeld_ = false;
    OpenGameMenuPanel();
    return false;
  }
  if (layout_.tributeButton.Contains(event.position) &&
      tributeButton_ == SmallButtonState::kPressed) {
    menuButton_ = SmallButtonState::kNormal;
    tributeButton_ = SmallButtonState::kReleased;
    InvalidateSection(PanelSection::kInfo);
    buttonHeld_ = false;
    OpenTributePanel();
    return false;
  }
  // A small button was pressed but let go elsewhere, so it comes up and nothing opens. There is no
  // return here, as buttonHeld_ still has to be cleared further down.
  if (tributeButton_ == SmallButtonState::kPressed || menuButton_ == SmallButtonState::kPressed) {
    tributeButton_ = menuButton_ = SmallButtonState::kNormal;
    InvalidateSection(PanelSection::kInfo);
  }
  if (spellBookButton_ == SmallButtonState::kPressed ||
      inventoryButton_ == SmallButtonState::kPressed) {
    buttonHeld_ = false;
    HandleHeroButtonRelease(event.position);
    return false;
  }
  // A release whose press did not begin on one of the panel's buttons ends here.
  if (!buttonHeld_) return false;
  const int slot = HitTestCommandSlot(event.position, false);
  // The pressed slot is copied before hoverSlot_ is given the slot now under the pointer. The
  // action runs only if the two are the same, so sliding off before letting go cancels it.
  const int pressed = hoverSlot_;
  buttonHeld_ = false;
  slotPressed_ = false;
  hoverSlot_ = slot >= 0 ? slot : -1;
  InvalidateSection(PanelSection::kSlots);
  // The action may take the panel away, so it comes last.
  if (pressed >= 0 && pressed == slot && IsPressedSlotRelease(event)) Press(slot);
  return true;
}

bool CommandPanel::HandleKey(const InterfaceEvent& event) {
  const InterfaceKeyCode code = event.Key();
  // The modifier keys alone leave the tooltip standing; any other key hides it.
  if (code != InterfaceKeyCode::kShift && code != InterfaceKeyCode::kCtrl &&
      code != InterfaceKeyCode::kAlt) {
    HideCommandTooltip();
  }
  const int key = ToIndex(event.Key());
  // The two keys below act on the left side area, so a layout without side areas has no use for
  // them.
  if (!layout_.sideAreas) return false;
  if (key == kKeepInLeftArea) {
    SetLeftObject(SelectionHead());
    return true;
  }
  if (key == kClearLeftArea) {
    SetLeftObject(nullptr);
    return true;
  }
  return false;
}

// Does the work that no pointer event would set off: the idle picture, the regular refill of the
// slots, the expiry of pages, and the repainting of values that have changed since they were
// shown.
void CommandPanel::HandleTimer(const InterfaceEvent& event) {
  ++timerEvents_;
  if (timerEvents_ % kFrameEvents == 0) frameCounter_ = (frameCounter_ + 1) % kIdleFrames;
  if (timerEvents_ % kRebuildEvents == 0) {
    Refresh(false);
    InvalidateSection(PanelSection::kLeftArea);
  }
  ExpirePages(event.time);
  if (TakeHeroLevelInBattle()) InvalidateSection(PanelSection::kHero);
  // The hero takes the field after the panel's first picture, and may fall without a blow.
  if (shownSummary_ && *shownSummary_ != GetSideSummaryValues()) {
    InvalidateSection(PanelSection::kInfo);
  }
  if (shownHero_ != GetLocalHeroShown()) InvalidateSection(PanelSection::kHero);
}

namespace {

// A pressed button ends a placement or an aimed spell that is under way, ghost and all.
void EndPlacementForButton() {
  // The mode is reset only when a placement cursor is active, so any other pointer mode outlives a
  // button press.
  if (!HasMapView() || !TheMapView().IsPlacementCursorActive()) return;
  SetPendingCommandMode(PointerMode::kNormal);
  TheMapView().EndBuildingPlacement();
  TheMapView().InvalidateMapView();
}

}  // namespace

// Until every machine of a network battle has joined, the panel shows but takes no orders.
void HandleCommandPanelEvent(const InterfaceEvent& event) {
  CommandPanel* panel = FindCommandPanel();
  if (!panel) return;
  const bool started = IsBattleStarted();
  switch (event.kind) {
    case InterfaceEventKind::kEventPress:
      // The old placement ends on the press, while the slot's action runs on the release. A mode
      // which that action sets is therefore not wiped out here.
      if (started && panel->HandlePress(event)) EndPlacementForButton();
      break;
    case InterfaceEventKind::kEventClick:
      if (started) panel->HandleRelease(event);
      break;
    case InterfaceEventKind::kEventDrag:
    case InterfaceEventKind::kEventRepeat:
    // Hovering and the timer do not wait for the start, so tooltips and pictures already work
    // while orders are held back.
    case InterfaceEventKind::kEventPointerMove: panel->UpdateHover(event); break;
    case InterfaceEventKind::kEventKey:
      if (started) panel->HandleKey(event);
      break;
    case InterfaceEventKind::kEventTimer: panel->HandleTimer(event); break;
    default: break;
  }
}

void UpdatePanelHover(const InterfaceEvent& event) {
  if (CommandPanel* panel = FindCommandPanel()) panel->UpdateHover(event);
}

void OpenGameMenuPanel() {
  // The menu does not open over a conversation or a tutorial text, nor after the battle is
  // decided.
  if (IsBattleDecided() || IsGamePanelOpen(GamePanelKind::kConversation) ||
      IsGamePanelOpen(GamePanelKind::kTutorialText)) {
    return;
  }
  if (!HasMapView()) return;
  // Whatever panel the map view has open is closed first, and it stays closed even if no menu
  // panel can be made.
  TheMapView().CloseMapViewPanel();
  PlayClickSound();
  if (GamePanelPtr panel = CreateGameMenuPanel()) TheMapView().OpenMapViewPanel(std::move(panel));
}

}  // namespace kv
