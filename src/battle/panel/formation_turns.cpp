// Turning the selection's formation a step round the unit that leads it.
#include "audio/object_sounds.h"
#include "audio/sound_sets.h"
#include "battle/panel/slot_actions.h"
#include "battleview/game_view_overlays.h"
#include "sprites/objects/map_object.h"
#include "world/objects/selection.h"
#include "world/orders/formations.h"
#include "world/orders/selection_orders.h"
#include "world/units/unit.h"

namespace kv {

namespace {

// The group forms up again where its best unit stands, now facing the new way.
void TurnFormation(bool right) {
  UnitLogicObject* best = PickBestSelectedUnit();
  if (!best) return;
  PlayClickSound();
  right ? TurnUnitFormationRight(*best) : TurnUnitFormationLeft(*best);
  OrderSelectionToPoint(best->GetObjectCell(), false, QueueMode::kInFront, OrderMode::kFirm);
  LogicObjectBase* leader = PickSelectionLeader();
  if (leader && leader->HasDisplayObject()) {
    RequestUnitVoiceEvent(leader->GetDisplayObject(), UnitSoundEventKind::kOrdered);
  }
  if (HasGameViewOverlays()) TheGameViewOverlays().FlashPathLines();
}

}  // namespace

void TurnFormationRight() { TurnFormation(true); }
void TurnFormationLeft() { TurnFormation(false); }

}  // namespace kv
