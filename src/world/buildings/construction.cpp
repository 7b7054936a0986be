/*
 * Moves building sites and repairs along by game time: elapsed time gives a percentage, and the
 * percentage gives hit points. AdvanceConstruction and AdvanceBuildingRepair take one step for
 * each call and keep their progress in the building's `construction` and `repair`. A site with a
 * builder grows, while one without crumbles; the host alone sends the message at 100 percent and
 * takes off the crumbled points. CompleteConstruction ends the work, lets the builder out and
 * restarts paused production. StartBuildingRepair sets up what AdvanceBuildingRepair then works
 * off.
 */
#include "world/buildings/construction.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "data/quests/quests.h"
#include "net/handlers/buildings.h"
#include "net/messages/buildings.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "scenario/statistics.h"
#include "sprites/objects/building_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_damage.h"
#include "world/events/pictures.h"
#include "world/events/sounds.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/orders/order_processing.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// A site without its builder crumbles by a hit point at a time.
constexpr int kDecayInterval = 250;

// The nearly-done sound plays once, somewhere in this stretch.
constexpr int kSoundFromPercent = 90;
constexpr int kSoundToPercent = 94;

// The site's picture shows these stages as it grows.
constexpr int kSecondStagePercent = 34;
constexpr int kThirdStagePercent = 67;
constexpr int kLastStage = 2;
// A fade runs from nearly clear (15) to opaque (0), a level with each drawn frame.
constexpr int kStageFadeStart = 15;
constexpr int kStageFadeStep = -1;

// The share of the time from start to end that has passed, held between `lowest` and 100. With
// start 1000, end 3000 and now 1500 it is 500 * 100 / 2000 = 25. An empty or reversed span counts
// as finished, which also avoids dividing by zero, and the 64-bit product can't overflow on long
// spans.
int Percent(int now, int start, int end, int lowest) {
  if (end <= start) return 100;
  const std::int64_t done = (std::int64_t{now} - start) * 100 / (std::int64_t{end} - start);
  return static_cast<int>(std::clamp<std::int64_t>(done, lowest, 100));
}

// The result doubles as the display frame: 33 percent gives 0, 34 gives 1 and 67 gives 2, which is
// kLastStage.
int StageOf(int percent) {
  if (percent >= kThirdStagePercent) return 2;
  if (percent >= kSecondStagePercent) return 1;
  return 0;
}

void TellPanel(const BuildingLogicObject& building) {
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kBuildingChanged, building.GetObjectOwner(),
                                building.GetObjectId());
}

bool AdvanceWithBuilder(BuildingLogicObject& site, int now) {
  Construction& construction = site.construction;
  // This looks at the percentage the previous call left, as the new one is worked out further
  // down. The flag keeps the sound from repeating while the site stays within the stretch.
  if (construction.percent >= kSoundFromPercent && construction.percent <= kSoundToPercent &&
      !construction.soundPlayed && IsLocalPlayer(site.GetObjectOwner())) {
    PlayBuildSound();
    construction.soundPlayed = true;
  }
  // Reached on the call after the one that set 100, so the last hit points have been added by
  // then. The site stays active until CompleteConstruction, and until then each further call comes
  // through here again.
  if (construction.percent > 99) {
    if (TheNetSession().IsHost()) SendUnitMessage273(site.GetObjectId());
    if (GetGameMode() == GameMode::kTutorial) DeselectAll();
    return false;
  }
  if (site.IsDying()) return false;

  const int old = construction.percent;
  // The lowest value is 1, so a site with a builder shows some progress from its first step.
  construction.percent = Percent(now, construction.start, construction.end, 1);
  const int maximum = site.record.maxHitPoints;
  const int before = site.record.hitPoints;
  // The difference of two rounded totals, so that rounding losses don't add up. With a maximum of
  // 250, going from 33 to 34 percent gives 85 - 82 = 3. Because points are added to what is there,
  // damage taken meanwhile is not made good.
  const int gained = maximum * construction.percent / 100 - maximum * old / 100;
  site.record.hitPoints = std::min(before + gained, maximum);
  const int stage = StageOf(construction.percent);
  if (stage != StageOf(old) && site.HasDisplayObject()) {
    // The new stage fades in over the one before it.
    BuildingMapObject& display = site.GetBuildingMapObject();
    display.frame = stage;
    display.SetBuildingOverlayLayers({.solid = {SpriteAction::kAlternate, stage - 1},
                                      .fading = {SpriteAction::kAlternate, stage},
                                      .level = kStageFadeStart,
                                      .step = kStageFadeStep});
  }
  const bool changed = site.record.hitPoints != before || construction.percent != old;
  if (changed) {
    TellPanel(site);
    RedrawObject(site);
  }
  return changed;
}

}  // namespace

// The builder's id decides between growth and decay. `decayTime` matters only without a builder.
bool AdvanceConstruction(BuildingLogicObject& site, int now) {
  if (site.construction.builder != kNoObject) return AdvanceWithBuilder(site, now);
  if (now < site.construction.decayTime) return false;
  // Only the host takes the point off, but each machine moves its own decay time on.
  if (TheNetSession().IsHost()) site.SetHitPoints(site.record.hitPoints - 1, nullptr);
  // Counted from now and not from the time that was due, so a late update costs one hit point and
  // not several.
  site.construction.decayTime = now + kDecayInterval;
  return true;
}

// Sends nothing for a site without a builder. The site itself is left as it is, builder included;
// only the builder's order queue may change here.
void SendConstructionState(BuildingLogicObject& site) {
  const Construction& construction = site.construction;
  if (construction.builder == kNoObject) return;
  if (UnitLogicObject* builder = FindUnitById(construction.builder)) {
    // Only an order at the head of the queue is dropped, and whatever waits behind it moves up.
    if (builder->orders.StartsWith(OrderKind::kResumeConstruction)) builder->orders.PopOrder();
  }
  const int now = GetGameClock();
  BuildingWorkMessage message;
  message.building = site.GetObjectId();
  message.hitPoints = site.record.hitPoints;
  message.stage = site.HasDisplayObject() ? site.GetDisplayObject().frame : 0;
  // Sent as a length of time, not as a moment on this machine's clock.
  message.remainingTime = construction.end - now;
  message.totalTime = construction.end - construction.start;
  message.workerLeaves = true;
  message.worker = construction.builder;
  message.percentDone = construction.percent;
  SendGameMessage(message);
}

void CompleteConstruction(BuildingLogicObject& site) {
  site.construction.soundPlayed = false;
  site.construction.active = false;
  const PlayerId owner = site.GetObjectOwner();
  RecordBuildingEvent(site.typeIndex, BuildingEvent::kGained, owner);

  if (site.HasDisplayObject()) {
    BuildingMapObject& display = site.GetBuildingMapObject();
    display.frame = 0;
    display.action = SpriteAction::kStand;
    display.ChangeBuildingDisplayType(display.code);
    display.SetBuildingStandAnimation();
    // The last stage fades out over the finished building.
    display.SetBuildingOverlayLayers({.solid = {SpriteAction::kStand, 0},
                                      .fading = {SpriteAction::kAlternate, kLastStage},
                                      .level = 0,
                                      .step = -kStageFadeStep});
    display.ComputeScreenRect();
    site.MarkFootprint();
    RedrawObject(site);
  }
  if (IsLocalPlayer(owner)) TellPanel(site);

  if (IsSide(owner)) {
    UnitLogicObject* builder = FindUnitById(site.construction.builder);
    // The id is cleared even if the unit is no longer found, so the finished building doesn't keep
    // pointing at it.
    site.construction.builder = kNoObject;
    if (builder) {
      builder->Unstow(kNoCell);
      // The builder goes on at once with whatever orders it has left.
      ProcessUnitOrders(*builder);
      if (IsLocalPlayer(owner) && builder->HasDisplayObject()) {
        RequestUnitVoiceEvent(builder->GetDisplayObject(), UnitSoundEventKind::kBuildingDone);
        NotifyCommandPanelObjectEvent(PanelObjectEvent::kUnitChanged, owner,
                                      builder->GetObjectId());
      }
    }
  }

  ProductionState& production = site.record.production;
  if (site.record.productionPaused) {
    const int now = GetGameClock();
    const std::int64_t span = std::int64_t{production.endTime} - production.startTime;
    // Moves the production's time span so that its percentage holds at this moment. With a span of
    // 10000 at 30 percent and now 50000, it starts at 47000 and ends at 57000: the length is
    // unchanged and 70 percent is still to run.
    production.startTime = now - static_cast<int>(span * production.percent / 100);
    production.endTime = now + static_cast<int>((100 - production.percent) * span / 100);
    site.record.productionPaused = false;
  }
  CountQuestProgress(QuestEvent::kBuildingCompleted, owner, site);
}

// Does nothing at full hit points. Otherwise it replaces any repair under way, whose progress
// starts again from 0.
void StartBuildingRepair(BuildingLogicObject& building, int mode, int hitPoints, int seconds) {
  if (building.record.hitPoints >= building.GetMaxHitPoints()) return;
  const int now = GetGameClock();
  building.repair = {.active = true,
                     .mode = mode,
                     .seconds = seconds,
                     .amount = hitPoints,
                     .repaired = 0,
                     .start = now,
                     .end = now + seconds * 1000,
                     .percent = 0};
  TellPanel(building);
}

bool AdvanceBuildingRepair(BuildingLogicObject& building, int now) {
  Repair& repair = building.repair;
  const int maximum = building.GetMaxHitPoints();
  // The building may be whole for other reasons than this repair, which then ends early with its
  // remaining amount unused.
  if (building.record.hitPoints >= maximum) {
    repair.active = false;
    if (building.HasDisplayObject()) building.GetBuildingMapObject().RemoveBuildingFireEffects();
    return false;
  }
  repair.percent = Percent(now, repair.start, repair.end, 0);
  const int due = repair.amount * repair.percent / 100;
  // `repaired` is the running total handed out so far, so each step adds only what is new. For an
  // amount of 50 at 30 percent, 15 are due; if 13 were given before, this step adds 2.
  const int delta = due - repair.repaired;
  const int before = building.record.hitPoints;
  building.record.hitPoints = std::min(before + delta, maximum);
  UpdateBuildingFires(building, before, building.record.hitPoints);
  // The full sum counts as given even where the maximum cut it short.
  repair.repaired = due;
  if (repair.percent >= 100 || building.record.hitPoints >= maximum) repair.active = false;
  if (delta != 0) TellPanel(building);
  return delta != 0;
}

}  // namespace kv
