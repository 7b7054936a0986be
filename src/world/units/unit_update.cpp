// A unit's own clock: once a game second, and for a hero on every tick of the rules.
#include "ai/unit_ai_profile_store.h"
#include "battle/battle_state.h"
#include "core/text/game_text.h"
#include "data/quests/quest_definition.h"
#include "data/quests/quests.h"
#include "net/authority.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "world/events/pictures.h"
#include "world/objects/display_pools.h"
#include "world/objects/feedback.h"
#include "world/orders/order_processing.h"
#include "world/units/ailments.h"
#include "world/units/conditions.h"
#include "world/units/mana.h"
#include "world/units/speaking_unit.h"
#include "world/units/unit.h"
#include "world/units/unit_life.h"

namespace kv {
namespace {

constexpr TextId kSilenceOverText{1151};
constexpr int kSilenceBurstHeight = 20;
constexpr int kSilenceBurstCount = 6;

// A time of 0 means that none is set, so it never passes; otherwise the moment itself counts, so
// 5000 has passed at 5000 but not at 4999.
bool HasPassed(int time, int now) { return time != 0 && now >= time; }

void ShowSilenceOver(const UnitLogicObject& unit) {
  ShowTextOverUnit(unit, GetGameString(kSilenceOverText));
  const Point above = unit.GetDisplayObject().GetUnitDrawPoint() - Point{0, kSilenceBurstHeight};
  std::ignore = AllocParticleBurstObject(above, {.count = kSilenceBurstCount});
}

// A summoned unit's time is up: it vanishes from inside a building, and dies anywhere else. Once
// done, it is not done again.
void EndLife(UnitLogicObject& unit) {
  // Removal from a building does not ask who hosts, but hit points are set by the host alone. On
  // another machine lifeEnd stays as it is, and the next update comes back here.
  if (unit.IsObjectStowed()) {
    RemoveUnitFromBattle(unit, RetinueLoss::kRecord);
    unit.lifeEnd = 0;
  } else if (IsSessionHost()) {
    unit.SetHitPoints(0, nullptr);
    unit.lifeEnd = 0;
  }
}

// Burns, or whatever else it carries, hurt at intervals and then die out.
bool TickAttachedEffect(UnitLogicObject& unit, int now) {
  AttachedEffect& effect = unit.attachedEffect;
  if (!effect.active) return false;
  if (now < effect.end) {
    if (now < effect.nextTick) return false;
    // Counted from now, not from the tick that was due: with an interval of 1000, a tick due at
    // 5000 but handled at 5300 is followed by one at 6300, and missed ticks are not made up.
    effect.nextTick = now + effect.interval;
    if (IsSessionHost()) unit.SetHitPoints(unit.record.hitPoints - effect.strength, nullptr);
    return true;
  }
  // The first update at or after the end comes here and deals no last hurt, even if a tick was
  // due.
  effect.active = false;
  if (EffectMapObject* picture = std::exchange(effect.picture, nullptr)) {
    unit.GetDisplayObject().DetachEffectFromObject(*picture);
    picture->RemoveFromWorld();
  }
  // The unit gets back the profile kept in the effect, but with the target it has now.
  GetUnitAiProfileStore().AssignUnitAiProfile(unit.GetObjectId(), effect.savedProfile,
                                              unit.aiState.designatedTarget);
  return true;
}

}  // namespace

void UnitLogicObject::Update(int now) {
  bool changed = false;
  const UnitOrder* head = orders.GetOrderQueueHead();
  // Home follows the unit while it is unset or while an order that is not automatic heads the
  // queue. Under an automatic order, or none, it stays where it was last put.
  if (home.x == -1 || home.y == -1 || (head != nullptr && !head->automatic)) {
    home = GetObjectCell();
  }
  if (HasPassed(lifeEnd, now)) {
    EndLife(*this);
    changed = true;
  }
  if (!IsObjectStowed() && IsObjectIdle() && !orders.IsEmpty()) ProcessUnitOrders(*this);
  // Reading the flag also clears it, so a change noted elsewhere is reported once.
  if (std::exchange(valuesChanged, false)) changed = true;
  if (conversion.Percent(now) > 0) changed = true;

  spellEffects.ExpireSpellEffects(now);
  // The expiry stands first in the condition so that it runs whoever owns the unit; only the text
  // depends on the local player.
  if (ExpireUnitSilence(*this, now) && IsLocalPlayer(GetObjectOwner())) ShowSilenceOver(*this);
  if (spellModifier.active && now >= spellModifier.end) {
    spellModifier.active = false;
    RedrawObject(*this);
  }
  if (transformation.active && now >= transformation.end) {
    ApplyUnitMorphEffect(*this, false);
    RedrawObject(*this);
    changed = true;
  }
  if (concealment.active && now >= concealment.end) {
    SetUnitConcealed(*this, false);
    changed = true;
  }

  // A hero's mana is worked on even when it is full; other units are skipped then.
  if (IsHero()) {
    if (RegenerateMana(*this, now)) changed = true;
    if (IsPlayer(GetObjectOwner())) {
      // The quest's time runs down on the hero's page, so it is shown again every second.
      if (GetSideQuest(GetObjectOwner()).active) changed = true;
      CheckQuestFailure(GetObjectOwner(), now);
    }
  } else if (mana.current < mana.maximum) {
    if (RegenerateMana(*this, now)) changed = true;
  }
  if (HasPassed(ailmentTime, now) && TickUnitAilments(*this, now)) changed = true;
  if (TickAttachedEffect(*this, now)) changed = true;
  if (!IsObjectStowed() && GetSpeakingUnit() == GetObjectId()) RedrawObject(*this);
  if (changed) NotifyPanelOfChange(*this);
}

}  // namespace kv
