/*
 * Owns the battle's single command panel and offers free functions through which other code
 * reaches it. The functions that act on the panel check for it first, so they can be called
 * outside a battle. State changes mostly compare the new value with the held one and, if it
 * differs, mark a section dirty rather than draw; the tick and Draw are forwarded separately. Slot
 * presses run the slot's stored action and then report its icon to the triggers.
 */
#include "battle/panel/command_panel.h"

#include <memory>

#include "battle/battle_state.h"
#include "battle/panel/command_panel_state.h"
#include "battleview/map_view.h"
#include "panels/game_panel.h"
#include "scenario/triggers/trigger_manager.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Sole owner. The raw pointer that FindCommandPanel lends out dies with DeleteCommandPanel, and so
// with the next CreateCommandPanel too.
std::unique_ptr<CommandPanel> thePanel;

}  // namespace

CommandPanel* FindCommandPanel() { return thePanel.get(); }

LogicObjectBase* SelectionHead() {
  return HasObjectManager() ? TheObjectManager().GetSelectionHead() : nullptr;
}

int CountSelection() {
  int count = 0;
  if (HasObjectManager()) {
    for (const LogicObjectBase& object : SelectedObjects()) {
      (void)object;
      ++count;
    }
  }
  return count;
}

void CreateCommandPanel() {
  // The old panel goes first, so that its minimap screen is closed before the new one is opened
  // below.
  DeleteCommandPanel();
  thePanel = std::make_unique<CommandPanel>();
  // The layout has to be filled in before the minimap screen is opened from it.
  thePanel->InitCommandPanelLayout();
  OpenPanelMinimapScreen(thePanel->Layout());
}

void DeleteCommandPanel() {
  if (!thePanel) return;
  // Runs while the panel still exists, so FindCommandPanel still answers during the closing.
  CloseCommandPanel();
  thePanel.reset();
}
bool HasCommandPanel() { return thePanel != nullptr; }

CommandPanel::CommandPanel() = default;

// Only the head's kind decides between building and unit; the count matters for units alone. One
// unit gives kUnit, two or more give kGroup, and a head of any other kind counts as no selection.
PanelMode GetSelectionKind() {
  const LogicObjectBase* head = SelectionHead();
  if (!head) return PanelMode::kNoSelection;
  if (head->GetKind() == ObjectKind::kBuilding) return PanelMode::kBuilding;
  if (head->GetKind() != ObjectKind::kUnit) return PanelMode::kNoSelection;
  return CountSelection() > 1 ? PanelMode::kGroup : PanelMode::kUnit;
}

bool CommandPanel::HasSection(PanelSection section) const {
  if (section == PanelSection::kRightArea || section == PanelSection::kLeftArea) {
    return layout_.sideAreas;
  }
  return true;
}

void CommandPanel::SetSectionValue(PanelSection section, std::int16_t value) {
  // Setting the same value again neither rebuilds nor redraws; a caller that needs a rebuild
  // anyway has to call Refresh itself.
  if (values_[Index(section)] == value) return;
  // Stored before the rebuild, because GetMode reads the mode from this array.
  values_[Index(section)] = value;
  if (section == PanelSection::kSlots) Refresh(true);
  InvalidateSection(section);
}

void CommandPanel::InvalidateSection(PanelSection section) {
  // A side area that the layout lacks is never marked here, so callers need not check the screen's
  // width.
  if (HasSection(section)) dirty_[Index(section)] = true;
}

void CommandPanel::InvalidateAll() {
  backgroundDirty_ = true;
  for (int i = 0; i < kSectionCount; ++i) InvalidateSection(static_cast<PanelSection>(i));
  // The box is wiped and painted again over the new picture.
  tooltipDrawPending_ = true;
  tooltipRestorePending_ = true;
}

namespace {

// A fallen object leaves its side area empty.
ObjectId ShownInSideArea(const LogicObjectBase* object) {
  return object && object->GetHitPoints() > 0 ? object->GetObjectId() : kNoObject;
}

}  // namespace

// The panel keeps an id, not the pointer, so it holds nothing that dangles once the object is
// gone. Passing the object already shown causes no redraw, unless it has fallen since: then the id
// becomes kNoObject and the area is emptied.
void CommandPanel::SetRightObject(const LogicObjectBase* object) {
  const ObjectId shown = ShownInSideArea(object);
  if (!HasSection(PanelSection::kRightArea) || shown == rightObject_) return;
  rightObject_ = shown;
  InvalidateSection(PanelSection::kRightArea);
}

void CommandPanel::SetLeftObject(const LogicObjectBase* object) {
  const ObjectId shown = ShownInSideArea(object);
  if (!HasSection(PanelSection::kLeftArea) || shown == leftObject_) return;
  leftObject_ = shown;
  InvalidateSection(PanelSection::kLeftArea);
}

bool CommandPanel::Press(int slot) {
  if (slot < 0 || slot >= kSlotCount) return false;
  if (!slots_[slot].action || !slots_[slot].enabled) return false;
  // Copied before the action runs, since the action may refill the slots or destroy this panel.
  // After the call no member may be touched.
  const CommandIcon icon = slots_[slot].icon;
  slots_[slot].action(slot);
  // The action may have ended the battle, and the panel with it.
  if (HasTriggerManager()) TheTriggerManager().FireCommandTriggers(static_cast<int>(icon));
  return true;
}

// The first enabled slot with the icon wins, and later duplicates are not tried. A null action
// counts as pressed here but fires no triggers, whereas Press answers false for it.
bool CommandPanel::PressByIcon(CommandIcon icon) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (slots_[slot].icon != icon || !slots_[slot].enabled) continue;
    if (!slots_[slot].action) return true;
    slots_[slot].action(slot);
    if (HasTriggerManager()) TheTriggerManager().FireCommandTriggers(static_cast<int>(icon));
    return true;
  }
  return false;
}

void SetCommandPanelValue(PanelMode mode) {
  if (thePanel) thePanel->SetSectionValue(PanelSection::kSlots, static_cast<std::int16_t>(mode));
}

void SetCommandPanelValue(InfoPage page) {
  if (thePanel) thePanel->SetSectionValue(PanelSection::kInfo, static_cast<std::int16_t>(page));
}

void RefreshCommandPanel(bool reset) {
  if (thePanel) thePanel->Refresh(reset);
}

void RefreshPanelForSelection(bool setMode) {
  if (!thePanel) return;
  if (setMode) SetCommandPanelValue(GetSelectionKind());
  // Needed even after the mode was set: going from one single unit to another leaves the mode at
  // kUnit, and SetSectionValue then returns early without rebuilding.
  if (thePanel) thePanel->Refresh(true);
}

void InvalidatePanelSection(PanelSection section) {
  if (thePanel) thePanel->InvalidateSection(section);
}

void InvalidateCommandPanel() {
  if (thePanel) thePanel->InvalidateAll();
}

// The panel over the map hears of every change, and of its own side's twice.
void NotifyCommandPanelObjectEvent(PanelObjectEvent event, PlayerId owner, ObjectId id) {
  if (!thePanel) return;
  CommandPanel& panel = *thePanel;
  GamePanel* open = HasMapView() ? TheMapView().GetOpenGameDialog() : nullptr;
  const LogicObjectBase* object = FindObjectById(id);
  const auto page = static_cast<InfoPage>(panel.GetSectionValue(PanelSection::kInfo));
  if (event == PanelObjectEvent::kUnitChanged) {
    if ((page == InfoPage::kUnit || page == InfoPage::kGroup) && object &&
        object->IsObjectSelected()) {
      panel.InvalidateSection(PanelSection::kInfo);
      const int selected = CountSelection();
      // The fallen unit may still be counted in the selection. With two selected and this one at 0
      // hit points a single unit is left, so the page and the buttons change to the unit's; with
      // three selected the group page stays.
      if (page == InfoPage::kGroup &&
          (selected < 2 || (selected == 2 && object->GetHitPoints() <= 0))) {
        panel.SetSectionValue(PanelSection::kInfo, static_cast<std::int16_t>(InfoPage::kUnit));
        panel.SetSectionValue(PanelSection::kSlots, static_cast<std::int16_t>(PanelMode::kUnit));
      }
    }
    // Checked apart from the selection, because the hero area shows the local hero whatever is
    // selected.
    if (owner == GetLocalPlayer()) {
      const UnitLogicObject* hero = GetHeroUnit(owner);
      if (hero && hero->GetObjectId() == id) panel.InvalidateSection(PanelSection::kHero);
    }
  } else if (page == InfoPage::kBuilding && object && object->IsObjectSelected() &&
             object->GetObjectOwner() == owner) {
    panel.InvalidateSection(PanelSection::kInfo);
    // Rebuilds the buttons without letting go of the hovered slot, so a change in the building
    // does not disturb the pointer.
    panel.Refresh(false);
  }
  // Compared by id, so an area is redrawn even when the object can no longer be found.
  if (panel.GetRightObject() == id) panel.InvalidateSection(PanelSection::kRightArea);
  if (panel.GetLeftObject() == id) panel.InvalidateSection(PanelSection::kLeftArea);
  if (!open) return;
  // Neutral buildings count as the local side's here, but neutral units do not.
  const bool ownSide = owner == GetLocalPlayer() ||
                       (event == PanelObjectEvent::kBuildingChanged && owner == kNeutralPlayer);
  if (ownSide) open->OnObjectsChanged();
  // The handler may have closed it.
  if (HasMapView() && TheMapView().GetOpenGameDialog()) {
    // Fetched afresh instead of using the earlier pointer, which may be stale by now.
    TheMapView().GetOpenGameDialog()->OnObjectsChanged();
  }
}

void SetRightSideObject(const LogicObjectBase* object) {
  if (thePanel) thePanel->SetRightObject(object);
}

void SetLeftSideObject(const LogicObjectBase* object) {
  if (thePanel) thePanel->SetLeftObject(object);
}

bool PressCommandSlot(int slot) { return thePanel && thePanel->Press(slot); }
bool PressCommandSlotByIcon(CommandIcon icon) { return thePanel && thePanel->PressByIcon(icon); }

void UpdateCommandPanelTick() {
  if (thePanel) thePanel->UpdateTick();
}

void DrawCommandPanel() {
  // Until the layout is done the rectangles may still be empty, so nothing is drawn.
  if (thePanel && thePanel->IsLayoutDone()) thePanel->Draw();
}

}  // namespace kv
