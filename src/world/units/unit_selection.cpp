// How a unit joins and leaves the local player's selection.
#include "audio/talking_head.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "sprites/objects/unit_map_object.h"
#include "world/events/pictures.h"
#include "world/events/sounds.h"
#include "world/objects/feedback.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/units/speaking_unit.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// The panel's buttons and its information page follow the selection together: nothing, one unit,
// or a group.
void SetPanelMode(PanelMode mode) {
  if (!HasCommandPanel()) return;
  SetCommandPanelValue(mode == PanelMode::kUnit    ? InfoPage::kUnit
                       : mode == PanelMode::kGroup ? InfoPage::kGroup
                                                   : InfoPage::kSideSummary);
  SetCommandPanelValue(mode);
}

void Acknowledge(UnitLogicObject& unit, Voice voice) {
  const PlayerId owner = unit.GetObjectOwner();
  if (voice == Voice::kSpeak && (IsLocalPlayer(owner) || owner == kNeutralPlayer)) {
    RequestUnitVoiceEvent(unit.GetDisplayObject(), UnitSoundEventKind::kSelected);
  }
}

void Join(UnitLogicObject& unit) {
  TheObjectManager().AddToSelection(unit);
  RedrawObject(unit);
}

void Leave(UnitLogicObject& unit) {
  TheObjectManager().RemoveFromSelection(unit);
  RedrawObject(unit);
}

}  // namespace

bool UnitLogicObject::Select(Voice voice) {
  if (IsDying()) return false;
  if (IsObjectSelected() && CountSelectedObjects() == 1) return false;
  DeselectAll();
  Join(*this);
  SetPanelMode(PanelMode::kUnit);
  Acknowledge(*this, voice);
  NotifyPanelOfChange(*this);
  return true;
}

bool UnitLogicObject::ToggleSelected(Voice voice) {
  if (IsDying()) return false;
  if (IsObjectSelected()) {
    const int before = CountSelectedObjects();
    Leave(*this);
    const int left = CountSelectedObjects();
    if (left == 0) {
      SetPanelMode(PanelMode::kNoSelection);
    } else if (left == 1 && before > 1) {
      SetPanelMode(PanelMode::kUnit);
    } else {
      SetPanelMode(PanelMode::kGroup);
    }
    NotifyPanelOfChange(*this);
    return true;
  }
  if (LogicObjectBase* first = GetSelectionHead()) {
    if (first->GetKind() == ObjectKind::kBuilding) {
      first->Deselect();
    } else if (first->GetObjectOwner() != GetObjectOwner()) {
      DeselectAll();
    }
  }
  if (record.size + SumSelectionSize() > kMaxSelectionSize) return false;
  Join(*this);
  SetPanelMode(PanelMode::kGroup);
  Acknowledge(*this, voice);
  NotifyPanelOfChange(*this);
  return true;
}

// The caller keeps the selection within its size.
bool UnitLogicObject::SelectIfInRect(const Rect& worldPixels) {
  if (IsObjectSelected() || IsDying()) return false;
  const Rect& shown = GetDisplayObject().screenRect;
  const bool touches =
      shown.x <= worldPixels.x + worldPixels.width && worldPixels.x <= shown.x + shown.width &&
      shown.y <= worldPixels.y + worldPixels.height && worldPixels.y <= shown.y + shown.height;
  if (!touches) return false;
  Join(*this);
  NotifyPanelOfChange(*this);
  return true;
}

void UnitLogicObject::Deselect() {
  if (!IsObjectSelected()) return;
  Leave(*this);
  if (IsPortraitVideoPlaying()) EndPortraitVideo();
  if (GetSpeakingUnit() == GetObjectId()) ClearSpeakingUnit();
  const int left = CountSelectedObjects();
  if (left == 1) GetSelectionHead()->Select(Voice::kSilent);
  // A unit may leave without a click, into a mine or out of the battle: the panel then shows what
  // is left, and not the page of a group that is no longer there.
  if (left == 0) SetPanelMode(PanelMode::kNoSelection);
  if (left == 1 && AsUnit(GetSelectionHead()) != nullptr) SetPanelMode(PanelMode::kUnit);
  NotifyPanelOfChange(*this);
}

void UnitLogicObject::DropFromSelection() {
  if (IsObjectSelected()) Deselect();
}

}  // namespace kv
