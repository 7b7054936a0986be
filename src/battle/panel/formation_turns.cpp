// Choosing the selection's formation, or turning it a step, round the unit that leads it.
#include "audio/sound_sets.h"
#include "battle/panel/slot_actions.h"
#include "battleview/game_view_overlays.h"
#include "sprites/objects/map_object.h"
#include "world/events/sounds.h"
#include "world/objects/selection.h"
#include "world/orders/formations.h"
#include "world/orders/selection_orders.h"
#include "world/units/unit.h"

namespace kv {

namespace {

// The group forms up again where its best unit stands.
void FormUpRound(const UnitLogicObject& best) {
  OrderSelectionToPoint(best.GetObjectCell(), false, QueueMode::kInFront, OrderMode::kFirm);
  LogicObjectBase* leader = PickSelectionLeader();
  if (leader && leader->HasDisplayObject()) {
    RequestUnitVoiceEvent(leader->GetDisplayObject(), UnitSoundEventKind::kOrdered);
  }
  if (HasGameViewOverlays()) TheGameViewOverlays().FlashPathLines();
}

void TurnFormation(bool right) {
  UnitLogicObject* best = PickBestSelectedUnit();
  if (!best) return;
  PlayClickSound();
  right ? TurnUnitFormationRight(*best) : TurnUnitFormationLeft(*best);
  FormUpRound(*best);
}

}  // namespace

// Every member takes the formation, so that the group keeps one shape whoever leads it.
void ChooseFormation(int slot) {
  PlayClickSound();
  const UnitLogicObject* best = PickBestSelectedUnit();
  if (!best) return;
  SetGroupFormation(static_cast<Formation>(slot), best->formationFacing);
  FormUpRound(*best);
}

void TurnFormationRight() { TurnFormation(true); }
void TurnFormationLeft() { TurnFormation(false); }

}  // namespace kv
