// The pointer's shape over the battle map, and the help for whatever it rests on.
#include "battle/battle_state.h"
#include "battle/input/command_state.h"
#include "battle/input/map_picks.h"
#include "battle/input/mouse_schemes.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/help_level.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "data/types/building_type.h"
#include "frontend/help.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/objects/selection.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// Chooses the pointer's shape from three things: the pointer mode, the object under the pointer
// and the current selection. UpdateCursorForObject first rules out points off the map, then
// reports the hovered object to the panel and help. Special modes have fixed shapes; the normal
// mode goes on to ask who owns the selection and the target, and what the head of the selection
// can do there. Nothing is ordered here, only shown.
constexpr CursorId kArrowCursor{1};
constexpr CursorId kPanelCursor{2};
constexpr CursorId kFriendCursor{6};
constexpr CursorId kAttackCursor{7};
constexpr CursorId kMoveCursor{8};
constexpr CursorId kRouteCursor{9};
constexpr CursorId kVisitCursor{12};
constexpr CursorId kWorkCursor{13};
constexpr CursorId kTargetCursor{14};

// The help level starts as the option says, and a key may change it for the battle.
void ShowHover(const LogicObjectBase* object) {
  SetRightSideObject(object);
  if (GetHelpLevel() == HelpLevel::kFull) ShowObjectHelp(object);
}

bool SelectionCanAttack() {
  const LogicObjectBase* head = GetSelectionHead();
  if (AsUnit(head) != nullptr) return true;
  const auto* building = AsBuilding(head);
  // A unit at the head always counts as able to attack, but a building needs an attack that does
  // damage.
  return building != nullptr && building->GetType().attack.damage > 0;
}

// A lone unit that cannot reach the target's layer shows the friendly pointer instead.
bool LoneUnitCannotReach(const LogicObjectBase& target) {
  const auto* attacker = AsUnit(GetSelectionHead());
  const auto* unit = AsUnit(&target);
  // In a group another member may reach the layer, so only a selection of exactly one unit is
  // tested.
  if (attacker == nullptr || unit == nullptr || CountSelectedObjects() != 1) return false;
  return unit->IsFlying() ? !CanAttackFlyingTargets(*attacker) : !CanAttackGroundTargets(*attacker);
}

CursorId OverOther(const LogicObjectBase& target) {
  // Tested before attack and alliance, so a shop shows the visiting pointer to the hero whoever
  // else owns it. Sites depend on a battle option; shops do not.
  if (const auto* building = AsBuilding(&target); building != nullptr && IsLocalHeroAtHead()) {
    if ((GetBattleOptions().sitesEnabled && IsSite(*building)) || IsShop(*building)) {
      return kVisitCursor;
    }
  }
  if (!SelectionCanAttack()) return kFriendCursor;
  if (AreAllied(GetLocalPlayer(), target.GetObjectOwner())) return kFriendCursor;
  return LoneUnitCannotReach(target) ? kFriendCursor : kAttackCursor;
}

CursorId OverOwn(const LogicObjectBase& target) {
  const auto* head = AsUnit(GetSelectionHead());
  if (head == nullptr || !IsOwnSelection()) return kFriendCursor;
  if (const auto* building = AsBuilding(&target)) {
    // Any one of three jobs will do: finishing a building, working a mine or entering a garrison.
    // Each pairs a need of the building with an ability of the head.
    if ((AwaitsBuilder(*building) && CanBuild(*head)) ||
        (IsMineWithRoom(*building) && CanWorkInMine(*head)) ||
        (HasGarrisonRoom(*building) && CanUnitEmbarkIn(*head))) {
      return kWorkCursor;
    }
  } else if (HuntsCritters(*head) && IsCritterUnit(*AsUnit(&target))) {
    return kWorkCursor;
  }
  return kFriendCursor;
}

CursorId InNormalMode(const LogicObjectBase* hovered) {
  if (GetDragRectangle()) return kArrowCursor;
  const LogicObjectBase* head = GetSelectionHead();
  // Another player's object may be selected to look at but takes no orders, so no order is hinted
  // at.
  if (head != nullptr && !IsLocalPlayer(head->GetObjectOwner())) return kArrowCursor;
  if (hovered == nullptr) return IsOwnUnitSelection() ? kMoveCursor : kArrowCursor;
  return IsLocalPlayer(hovered->GetObjectOwner()) ? OverOwn(*hovered) : OverOther(*hovered);
}

}  // namespace

CursorId UpdateCursorForObject(Point point) {
  // The map fills the top of the screen, so anything at or below its height belongs to the panel.
  // The hovered object is not updated there.
  if (!HasMapView() || point.y >= TheMapView().GetViewHeightPixels()) return kPanelCursor;
  LogicObjectBase* hovered = ObjectUnderCursor(point);
  // Done before the mode is looked at, so the help follows the pointer while a target is being
  // chosen too.
  ShowHover(hovered);
  switch (CommandState().pointerMode) {
    case PointerMode::kNormal: return InNormalMode(hovered);
    case PointerMode::kMove: return kMoveCursor;
    case PointerMode::kAttack: return kAttackCursor;
    case PointerMode::kRallyPoint: return kFriendCursor;
    case PointerMode::kWaypoints: return kRouteCursor;
    case PointerMode::kGuard:
    case PointerMode::kDesignateTarget: return kTargetCursor;
    default: return kArrowCursor;
  }
}

}  // namespace kv
