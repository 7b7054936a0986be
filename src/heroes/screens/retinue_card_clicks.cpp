// A click on a card of the retinue screen. After a battle a veteran is picked up and put down in
// the place of a candidate, or the other way round; before one, veterans are chosen and recruits
// bought for the battle's points.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "audio/sound_sets.h"
#include "data/types/type_tables.h"
#include "display/interface/interface_system.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue.h"
#include "heroes/retinue/retinue_state.h"
#include "heroes/screens/retinue_cards.h"
#include "heroes/screens/retinue_screen_internal.h"
#include "heroes/screens/retinue_screens.h"
#include "net/session/start_barrier.h"

namespace kv::retinue_screen {
namespace {

// Turns clicks on the two groups of cards into changes to the hero's retinue and the recruiting
// choices. After a battle the first click picks a card up, a click on the same card puts it back,
// and a click on the opposite side exchanges the two; OnPointerMoved makes the carried card follow
// meanwhile. At most one of the two picks is set here at a time, and -1 means none. While
// recruiting there is no carrying, and clicks adjust the points spent instead.
constexpr Point kDraggedCardOffset{-45, -45};

// A unit from the battle that takes an empty place in the retinue.
void MakeVeteran(RetinueSlot& slot) {
  slot.inUse = true;
  slot.fallen = false;
  // Reads the type from slot.unit, so the unit must be copied into the slot before this is called.
  slot.code = GetArmyTypeAt(slot.unit.typeIndex).code;
  slot.killerType = -1;
  slot.battles = 1;
  slot.killerOwner = -1;
}

// The candidates carry no slot data of their own: an empty one has type -1.
void ExchangeWithCandidate(int slot, int candidate) {
  RetinueSlot& veteran = EditCurrentHero().retinue[slot];
  UnitRecord& offered = EditRetinueChoices().candidates[candidate];
  // A copy, because the slot is overwritten on the next line and its unit is still needed for the
  // candidate's place.
  const RetinueSlot former = veteran;
  veteran = EmptyRetinueSlot();
  veteran.unit = offered;
  if (offered.typeIndex >= 0) MakeVeteran(veteran);
  // Only the unit record crosses over, so a veteran laid among the candidates and taken back
  // starts again with one battle. An unused slot leaves an empty candidate behind.
  offered = former.inUse ? former.unit : EmptyCandidate();
}

void HandleCardTimeAndMoves(const InterfaceEvent& event) {
  if (event.kind == InterfaceEventKind::kEventTimer) CountHoverTick();
  if (event.kind == InterfaceEventKind::kEventPointerMove) OnPointerMoved(event);
}

}  // namespace

void ClearPicks() {
  state.pickedVeteran = -1;
  state.pickedCandidate = -1;
}

void OnPointerMoved(const InterfaceEvent& event) {
  // Any movement restarts the count towards the details popup, which opens at the position stored
  // here.
  state.hoverTicks = 0;
  state.pointer = event.position;
  ScreenId carried{};
  if (state.pickedVeteran >= 0) carried = VeteranCard(state.pickedVeteran);
  if (state.pickedCandidate >= 0) carried = LeftCard(state.pickedCandidate);
  if (carried == ScreenId{}) return;
  InterfaceSystem& interface = TheInterface();
  // The offset keeps the pointer over the card: at 300, 200 the card's corner lies at 255, 155.
  interface.MoveInterfaceScreen(carried, event.position + kDraggedCardOffset);
  interface.SetInterfaceScreenDepth(carried, kDepth);
  interface.RedrawInterfaceScreen(kRetinueScreen);
}

void HandleVeteranCardEvent(int n, const InterfaceEvent& event) {
  if (!state.active) return;
  HandleCardTimeAndMoves(event);
  // Renaming needs an occupied slot, no card in hand and no recruiting under way.
  if (event.IsClickOn(kRename) && !Recruiting() && state.pickedVeteran < 0 &&
      state.pickedCandidate < 0 && GetCurrentHero().retinue[n].inUse) {
    OpenRenameDialog(n);
    return;
  }
  if (!event.IsClickOn(kCard)) return;
  PlayClickSound();
  RetinueChoices& choices = EditRetinueChoices();
  if (Recruiting()) {
    if (!state.veteranSelectable[n]) return;
    choices.veteranChosen[n] = !choices.veteranChosen[n];
    // The choice has just been flipped, so this adds the cost on choosing and returns it on
    // dropping: with 40 spent and a cost of 25, it goes to 65 and back to 40.
    choices.spent += choices.veteranChosen[n] ? VeteranCost(n) : -VeteranCost(n);
  } else if (state.pickedCandidate >= 0) {
    ExchangeWithCandidate(n, state.pickedCandidate);
    ClearPicks();
  } else if (state.pickedVeteran == n) {
    ClearPicks();
  } else if (state.pickedVeteran < 0 && GetCurrentHero().retinue[n].inUse) {
    state.pickedVeteran = n;
  }
  RefreshRetinueScreen();
}

void HandleLeftCardEvent(int n, const InterfaceEvent& event) {
  if (!state.active) return;
  HandleCardTimeAndMoves(event);
  if (!event.IsClickOn(kCard)) return;
  PlayClickSound();
  RetinueChoices& choices = EditRetinueChoices();
  if (Recruiting()) {
    if (choices.recruitTypes[n] < 0) return;
    const int cost = RecruitCost(n);
    if (event.flags.Has(EventFlag::kLeftButton)) {
      // Spending exactly all the points is allowed: with 80 of 100 spent, a cost of 20 passes and
      // 25 is refused.
      if (choices.spent + cost > choices.points) return;
      choices.spent += cost;
      ++choices.recruitCounts[n];
    } else if (choices.recruitCounts[n] > 0) {
      // A click without the left button hands one recruit back; the test above keeps the count
      // from going below zero.
      --choices.recruitCounts[n];
      choices.spent -= cost;
    }
  } else if (state.pickedVeteran >= 0) {
    // The place may be empty, in which case the veteran moves there and its slot becomes free.
    ExchangeWithCandidate(state.pickedVeteran, n);
    ClearPicks();
  } else if (state.pickedCandidate == n) {
    ClearPicks();
  } else if (state.pickedCandidate < 0 && choices.candidates[n].typeIndex >= 0) {
    state.pickedCandidate = n;
  }
  RefreshRetinueScreen();
}

}  // namespace kv::retinue_screen
