/*
 * Prepares a unit's picture, works out its screen area, depth and hit test, shows its floating
 * texts, and plays its idle flourishes and turns in place. Init comes first, since it finds the
 * type and sprite that nearly everything else looks up. An animation is a script: BeginScript
 * clears the way, SetStep fills the steps, the caller sets lastStep, and RunScript puts the
 * picture on the grid's active list and makes the first update. EndScript brings it back to
 * standing. The animating flag goes with membership of that list, so the two have to change
 * together.
 */
#include "sprites/objects/unit_map_object.h"

#include <algorithm>
#include <utility>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "core/text/game_text.h"
#include "data/types/army_table.h"
#include "data/types/army_type.h"
#include "data/types/type_tables.h"
#include "sprites/object_grid.h"
#include "sprites/objects/selection_bracket.h"
#include "sprites/picture_turns.h"
#include "sprites/sprite_bank.h"
#include "world/events/sounds.h"
#include "world/units/conditions.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kStandFrameTime = 100;
constexpr int kSlowStandFrameTime = 160;
constexpr int kIdleStepTime = 100;
constexpr int kTurnStepTime = 100;
constexpr int kRecentTextTime = 500;
constexpr int kResistedTextDuration = 1000;
constexpr TextId kResistedText{1112};
constexpr Point kStatusIconOffset{30, 20};

constexpr FourCc kStatusIcons = "ECM0"_cc;

// The great ones stand more slowly, and are hit only on their painted pixels.
constexpr bool HasSlowStand(FourCc code) {
  return code.IsAnyOf("AADR"_cc, "AADU"_cc, "AADB"_cc, "AADC"_cc, "AADW"_cc, "AADG"_cc);
}
constexpr bool Bobs(FourCc code) { return code.IsAnyOf("ASBA"_cc, "ASCA"_cc, "ADNX"_cc); }
constexpr bool LeavesSpray(FourCc code) {
  return code.IsAnyOf("ASWC"_cc, "ASFC"_cc, "ASFM"_cc, "ASWP"_cc, "ASFP"_cc, "ASWM"_cc);
}

// The remains of kind 1 take turns, so that a field of the fallen does not look cloned.
FourCc RemainsFor(int remainsKind) {
  static constexpr std::array<FourCc, 3> kTurns{"EDTH"_cc, "EDT1"_cc, "EDT2"_cc};
  // The counter is shared by all units and is raised before use, so three units set up in a row
  // get three different remains.
  if (remainsKind == 1) return kTurns[++ThePictureTurns().remains % kTurns.size()];
  // These kinds always take the first picture and leave the counter alone.
  if (remainsKind >= 2 && remainsKind <= 5) return kTurns[0];
  // An empty code stands for no remains, for 0 as for any kind above 5.
  return {};
}

// What a ring needs beyond its sprite: with perFacing its frame is the unit's row, otherwise a
// count above 1 makes it cycle with the body's frame.
struct MarkerKind {
  FourCc code;
  int frameCount = 1;
  bool perFacing = false;
};

std::optional<MarkerKind> FindMarkerKind(int markerKind) {
  switch (markerKind) {
    case 1: return MarkerKind{"EMS0"_cc};
    case 2: return MarkerKind{"EMS5"_cc, 4};
    case 3: return MarkerKind{"EMS2"_cc};
    case 4: return MarkerKind{"EMS3"_cc};
    case 5: return MarkerKind{"EMS4"_cc, 1, true};
    case 6: return MarkerKind{"EMS1"_cc};
    // Any other number means no ring, which is how a caller takes one away.
    default: return std::nullopt;
  }
}

bool IsFogShown() { return HasFogOfWar() && TheFogOfWar().IsAnyFogEnabled(); }

}  // namespace

// Puts every display field back to its starting state, so nothing carries over from an earlier
// use. The base part runs first; the lookups after it go by code.
void UnitMapObject::Init(const MapObjectStart& start) {
  MapObjectBase::Init(start);
  script_ = {};
  drawActionOverride_.reset();
  hitEventDone_ = false;
  targetTile_ = {};
  soundTicks = 100;
  footprintExtent_ = -1;

  // Type() reads typeIndex, so this must be set before the remains are chosen on the next line.
  typeIndex = FindArmyIndex(code);
  deathEffectCode = RemainsFor(Type().remainsKind);
  if (HasSpriteBank()) {
    spriteIndex = TheSpriteBank().GetSpriteIndex(SpriteCategory::kArmy, typeIndex);
    statusIconSprite_ = TheSpriteBank().FindSpriteByTag(kStatusIcons);
  }
  // Has to precede the start of the stand cycle, because StandFrameTime picks its pace by this
  // flag.
  slowStand_ = HasSlowStand(code);
  const int standFrames =
      HasSpriteBank() ? TheSpriteBank().GetSpriteActionFrameCount(spriteIndex, SpriteAction::kStand)
                      : 0;
  stand_ = FrameCycle::Start(standFrames, GetGameClock() + StandFrameTime());

  noFacings_ = HasNoFacings(code);
  bobs_ = Bobs(code);
  spray_.ClearSprayPoints();
  sprayCapable_ = LeavesSpray(code);
  marker_ = {};
  // Outside a battle, or when no fog is on, there is nothing to hide the unit behind.
  shownRegardlessOfFog = !IsBattleMode() || !IsFogShown();
  // The texts are built for this very picture and stay in their slots, idle, until they are shown;
  // Destroy removes them before the base part goes.
  for (auto& text : floatingTexts_) text.emplace(*this);
}

void UnitMapObject::Destroy() {
  for (auto& text : floatingTexts_) text.reset();
  MapObjectBase::Destroy();
}

UnitLogicObject* UnitMapObject::Unit() const { return AsUnit(logic); }

const ArmyType& UnitMapObject::Type() const { return GetArmyTypeAt(typeIndex); }

// A picture without a logic object counts as alive, so it can still play its idle animations.
bool UnitMapObject::IsAlive() const { return logic == nullptr || logic->IsObjectAlive(); }

SpriteAction UnitMapObject::ShownAction() const {
  return Type().displayFlags.Has(UnitDisplayFlag::kNoFrames) ? SpriteAction::kStand : action;
}

// A death of 8 frames sets lastStep to 9, so this holds from frame 7, the last picture of the
// fall. It relies on PlayUnitDeathAnimation having written the script.
bool UnitMapObject::IsCorpse() const {
  return action == SpriteAction::kDeath && frame >= script_.lastStep - 2;
}

int UnitMapObject::StandFrameTime() const {
  return slowStand_ ? kSlowStandFrameTime : kStandFrameTime;
}

// Only moves the next change a full interval ahead, so that a unit coming to rest does not skip on
// at once because of an old time. A cycle that isn't running stays stopped.
void UnitMapObject::RestartStandCycle(int now) {
  if (stand_.running) stand_.nextFrameTime = now + StandFrameTime();
}

void UnitMapObject::RevealIfConcealed() {
  if (UnitLogicObject* unit = Unit(); unit && unit->concealment.active) {
    SetUnitConcealed(*unit, false);
  }
}

// Only the local player's own units matter here; a picture without logic marks nothing.
void UnitMapObject::MarkTurnSight(int margin) const {
  if (logic != nullptr && IsLocalPlayer(logic->GetObjectOwner())) MarkSightPending(margin);
}

void UnitMapObject::StopAnimation() {
  MapObjectBase::StopAnimation();
  RestartStandCycle(GetGameClock());
}

// The texts have areas of their own outside screenRect, so the active ones are marked separately.
void UnitMapObject::InvalidateRect() {
  MapObjectBase::InvalidateRect();
  for (const auto& text : floatingTexts_) {
    if (text && text->IsActive()) text->InvalidateFloatingTextArea();
  }
}

// Gathers into one rectangle the body, ring, bracket, bars, status icon and spray. Whatever Draw
// is given to paint further out needs room here too.
void UnitMapObject::ComputeScreenRect() {
  if (!HasSpriteBank()) return;
  const SpriteBank& bank = TheSpriteBank();
  const SpriteAction shown = ShownAction();
  Rect area = FrameRectAtPosition(shown);
  if (marker_.sprite != kNoSprite) {
    area =
        area.Union(bank.GetSpriteActionRect(marker_.sprite, SpriteAction::kStand).Moved(position));
  }
  const Point bracket = position - bank.GetSpriteSelectionOffset(spriteIndex, shown);
  // The bracket is reckoned whether or not the unit is selected, so selecting it doesn't change
  // the area.
  const Size bracketSize =
      GetSelectionBracketSource(bank.GetSpriteSelectionSize(spriteIndex, action),
                                /*own=*/true)
          .Extent();
  int left = std::min(area.x, bracket.x);
  int top = std::min(area.y, bracket.y);
  int right = std::max(area.Right(), bracket.x + bracketSize.width);
  // The 8 pixels are the gap of 1 below the bracket and the 7 of the health bar.
  int bottom = std::max(area.Bottom(), bracket.y + bracketSize.height + 8);
  top = std::min(top, position.y - bank.GetSpriteCentreOffset(spriteIndex, shown).y - 75);
  // The status icon hangs this far to the left of the draw point, with one pixel to spare.
  left = std::min(left, GetUnitDrawPoint().x - kStatusIconOffset.x - 1);
  if (sprayCapable_) {
    constexpr int kSprayReach = 40;
    left -= kSprayReach;
    top -= kSprayReach;
    right += kSprayReach;
    bottom += kSprayReach;
  }
  screenRect = Rect::FromEdges(left, top, right, bottom);
}

// Gives the value to sort by, larger for things further down the map. The bias is worked out on
// the first call and then kept, with 0 meaning not yet known, so the logic object should be
// attached before that call.
int UnitMapObject::DepthKey() {
  if (depthBias_ == 0) {
    const UnitLogicObject* unit = Unit();
    if (unit != nullptr && !unit->IsHero()) {
      if (Type().footprint.height > 1) depthBias_ -= 24;
      // The two add up: a flier with a footprint more than one tile high gets -24 + 192 = 168.
      if (unit->IsFlying()) depthBias_ += 192;
    }
    // A plain unit gets 1 instead of 0, or the work above would be repeated on each call.
    if (depthBias_ == 0) depthBias_ = 1;
  }
  // The fallen lie under the living.
  return IsCorpse() ? position.y - 48 : position.y + depthBias_;
}

// Asks about the same action, row and frame that the unit is seen in; types without frames are
// tested on frame 0. The last argument is false for the slow-standing types, which are hit on
// painted pixels alone.
bool UnitMapObject::HitTest(Point inBounds) const {
  const int shownFrame = Type().displayFlags.Has(UnitDisplayFlag::kNoFrames) ? 0 : frame;
  return TheSpriteBank().HitTestSpritePixel({spriteIndex, ShownAction(), ShownRow(), shownFrame},
                                            inBounds, !slowStand_);
}

// The clamp keeps a facing outside the enum from reading beyond the table of offsets.
Point UnitMapObject::GetPosition(Direction facing) const {
  const int index = std::clamp(static_cast<int>(facing), 0, kDirectionCount - 1);
  return position + Type().positionOffsets[index];
}

Point UnitMapObject::GetLaunchOffset(std::optional<Direction> facing) const {
  const UnitLogicObject* unit = Unit();
  // Heroes launch from their own position; the table of the type is for other units.
  if (unit != nullptr && unit->IsHero()) return {};
  const int index =
      std::clamp(static_cast<int>(facing.value_or(GetMapObjectFacing())), 0, kDirectionCount - 1);
  return Type().launchOffsets[index];
}

// The old ring goes first, so an unknown kind or a missing sprite bank leaves none. The area is
// computed again because the ring is part of it.
void UnitMapObject::SetUnitSelectionMarker(int markerKind) {
  marker_ = {};
  if (const std::optional<MarkerKind> found = FindMarkerKind(markerKind);
      found && HasSpriteBank()) {
    marker_ = {TheSpriteBank().FindSpriteByTag(found->code), found->frameCount, found->perFacing};
  }
  ComputeScreenRect();
}

// Puts the text into the first idle slot and drops it when both are busy. Nothing is shown with
// the option off, for an unseen or hidden unit, or for a tile outside the viewport.
void UnitMapObject::ShowObjectFloatingText(std::string_view text, FloatingTextKind textKind,
                                           int duration) {
  if (!TheOptions().floatingText || !visible || hidden) return;
  if (!HasMapView() || !TheMapView().IsInMapViewport(tile)) return;
  const PlayerId owner = logic ? logic->GetObjectOwner() : kNeutralPlayer;
  const bool friendly = IsLocalPlayer(owner) || AreAllied(GetLocalPlayer(), owner);
  // The kind depends on who is looking: a unit neither own nor allied always shows hostile text,
  // while a friendly one turns hostile into friendly and keeps every other kind.
  if (!friendly) {
    textKind = FloatingTextKind::kHostile;
  } else if (textKind == FloatingTextKind::kHostile) {
    textKind = FloatingTextKind::kFriendly;
  }

  const int now = GetGameClock();
  // A text that is itself still waiting has a start time ahead of now, so the difference is
  // negative and it counts as recent too.
  const bool recent = std::ranges::any_of(floatingTexts_, [now](const auto& slot) {
    return slot && slot->IsActive() && now - slot->GetStartTime() < kRecentTextTime;
  });
  for (auto& slot : floatingTexts_) {
    if (!slot || slot->IsActive()) continue;
    // A text that follows close on another waits, so that the two do not overlap.
    if (recent) {
      slot->SetFloatingText(text, textKind, now + kRecentTextTime, duration);
    } else {
      slot->ShowFloatingText(text, textKind, duration);
    }
    // A later one, while the other still rises and fades, would be drawn over it.
    for (const auto& other : floatingTexts_) {
      if (other && &*other != &*slot) slot->StartBelow(*other);
    }
    InvalidateRect();
    return;
  }
}

void UnitMapObject::ShowTextAtObject() {
  ShowObjectFloatingText(GetGameString(kResistedText), FloatingTextKind::kLevel,
                         kResistedTextDuration);
}

void UnitMapObject::UpdateUnitFloatingTexts(int now) {
  for (auto& text : floatingTexts_) {
    if (text && text->IsActive()) text->UpdateFloatingText(now);
  }
}

// Scripts.

void UnitMapObject::BeginScript(SpriteAction scripted) {
  // Leaves the active list if an earlier script was still running, since RunScript will add the
  // picture again.
  if (std::exchange(animating, false) && HasObjectGrid()) {
    TheObjectGrid().RemoveObjectFromActiveList(*this);
  }
  hitEventDone_ = false;
  action = scripted;
  // The old steps and lastStep stay as they were, so a caller must write both before RunScript.
  script_.currentStep = AnimationScript::kNotBegun;
}

void UnitMapObject::SetStep(int index, int due, int stepRow, int stepFrame,
                            std::optional<SpriteAction> drawAction, Point offset) {
  // The index is clamped into the script, and the mask wraps the row round the circle, so callers
  // may pass start - 1 or start + 2 unchecked. With eight facings -1 becomes 7 and 8 becomes 0;
  // this works only while the count is a power of two.
  script_.steps[std::clamp(index, 0, AnimationScript::kHighestLastStep)] = {
      due, offset, stepRow & (kDirectionCount - 1), stepFrame, drawAction};
}

void UnitMapObject::RunScript(int now) {
  script_.lastStep = std::clamp(script_.lastStep, 0, AnimationScript::kHighestLastStep);
  // A script must not end within the update that starts it, or the next one would start inside
  // it too, and so on without end.
  AnimationStep& last = script_.steps[script_.lastStep];
  // A script whose last step is due at now is put off to now + 1; one that ends later is
  // unchanged.
  last.due = std::max(last.due, now + 1);
  animating = true;
  if (HasObjectGrid()) TheObjectGrid().AddObjectToActiveList(*this);
  // Comes last, when the flag and the list are in order, so that the first step shows at once
  // instead of at the next tick.
  Update(now);
}

// Undoes what BeginScript and RunScript set up, and drops the borrowed draw action so that the
// standing picture is used again.
void UnitMapObject::EndScript(int now) {
  action = SpriteAction::kStand;
  frame = 0;
  animating = false;
  drawActionOverride_.reset();
  if (HasObjectGrid()) TheObjectGrid().RemoveObjectFromActiveList(*this);
  RestartStandCycle(now);
}

// Idle flourishes.

bool UnitMapObject::IdleAction() {
  // Only a unit standing at rest may start something, so a flourish cannot break into a running
  // script.
  if (action != SpriteAction::kStand || animating || !TheOptions().ambientAnimation) return false;
  const ArmyType& type = Type();
  // Only units in view have them, and only with the option on: the pictures' dice, then.
  const int roll = RollPictureDice(1, 100);
  const int chance = type.displayFlags.Has(UnitDisplayFlag::kIdleFlourish) ? type.idleChance : 0;
  const bool turns = type.displayFlags.Has(UnitDisplayFlag::kTurnsWhenIdle);
  // For a type that doesn't turn, every threshold equals the chance, so the branches after the
  // first are never reached.
  const auto threshold = [&](int extra) { return chance + (turns ? extra : 0); };

  bool started = true;
  if (roll <= threshold(0)) {
    PlayUnitIdleAnimation();
  } else if (roll <= threshold(2)) {
    PlayUnitTurnAnimation(TurnDirection::kAnticlockwise);
  } else if (roll <= threshold(4)) {
    PlayUnitTurnAnimation(TurnDirection::kClockwise);
  } else if (roll <= threshold(5)) {
    PlayUnitLookAroundAnimation(TurnDirection::kAnticlockwise);
  } else if (roll <= threshold(6)) {
    PlayUnitLookAroundAnimation(TurnDirection::kClockwise);
  } else {
    started = false;
  }
  InvalidateRect();
  // The chosen method may have returned without a script, as for a dead unit, so animating has to
  // confirm that one is running.
  return started && animating;
}

void UnitMapObject::PlayUnitIdleAnimation() {
  if (!IsAlive() || !TheOptions().ambientAnimation) return;
  hitEventDone_ = false;
  if (Type().idleSounds && RollDice(1, 10) == 1 && HasMapView()) {
    const bool heard =
        visible ||
        (HasFogOfWar() && TheFogOfWar().IsFogTileClearShown(TheMapView().GetViewCentreTile()));
    if (heard) RequestUnitVoiceEvent(*this, UnitSoundEventKind::kIdle);
  }
  BeginScript(SpriteAction::kFlourish);
  const int now = GetGameClock();
  // There is one step more than there are frames, to return to frame 0: with 6 frames, steps 0 to
  // 5 show them and step 6, due at now + 600, shows frame 0 again. A longer flourish is cut to
  // what the script holds.
  script_.lastStep =
      std::min(TheSpriteBank().GetSpriteActionFrameCount(spriteIndex, SpriteAction::kFlourish),
               AnimationScript::kHighestLastStep);
  for (int i = 0; i <= script_.lastStep; ++i) {
    SetStep(i, now + kIdleStepTime * i, row, i < script_.lastStep ? i : 0, std::nullopt);
  }
  RunScript(now);
}

namespace {

// One row of the tables below. A shift of 0 or more is a true offset, multiplied by the direction;
// -1 and -2 are marks for the in-between poses of the first and second eighth, not offsets.
struct TurnStep {
  int rowShift;  // In steps of the turn's direction.
  int frame;
  bool walkSheet;
};

// Which way to face at each step of a turn in place, and whether the feet move.
constexpr std::array<TurnStep, 5> kTurnStepping{
    {{0, 1, true}, {-1, 1, false}, {1, 1, true}, {1, 0, false}, {1, 0, false}}};
constexpr std::array<TurnStep, 3> kTurnStanding{{{-1, 1, false}, {1, 0, false}, {1, 0, false}}};
constexpr std::array<TurnStep, 7> kLookStepping{{{0, 1, true},
                                                 {-1, 1, false},
                                                 {1, 1, true},
                                                 {-2, 1, false},
                                                 {2, 1, true},
                                                 {2, 0, false},
                                                 {2, 0, false}}};
constexpr std::array<TurnStep, 4> kLookStanding{
    {{-1, 1, false}, {-2, 1, false}, {2, 0, false}, {2, 0, false}}};

}  // namespace

void UnitMapObject::PlayUnitTurnAnimation(TurnDirection turn) { PlayTurnInPlace(turn, false); }

void UnitMapObject::PlayUnitLookAroundAnimation(TurnDirection turn) { PlayTurnInPlace(turn, true); }

// A negative shift stands for an in-between pose, which is drawn as the half-turn of the facing
// before it: turning clockwise that is the facing it comes from, anticlockwise the one it goes to.
void UnitMapObject::PlayTurnInPlace(TurnDirection turn, bool lookAround) {
  if (!IsAlive()) return;
  const bool stepping = Type().displayFlags.Has(UnitDisplayFlag::kStepsWhenTurning);
  std::span<const TurnStep> steps = stepping ? std::span<const TurnStep>(kTurnStepping)
                                             : std::span<const TurnStep>(kTurnStanding);
  if (lookAround) {
    steps = stepping ? std::span<const TurnStep>(kLookStepping)
                     : std::span<const TurnStep>(kLookStanding);
  }
  BeginScript(SpriteAction::kStand);
  const int now = GetGameClock();
  const int s = static_cast<int>(turn);
  const int start = row;
  // Anticlockwise this is -1, so the pose takes the row the turn is heading for; clockwise it is 0
  // and the row it leaves.
  const int behind = turn == TurnDirection::kClockwise ? 0 : s;
  for (int i = 0; const TurnStep& step : steps) {
    int facing = start + step.rowShift * s;
    // Looking round while standing, from row 3: clockwise the rows are 3, 4, 5, 5, and
    // anticlockwise 2, 1, 1, 1. Rows beyond either end are left for SetStep to wrap.
    if (step.rowShift == -1) facing = start + behind;
    if (step.rowShift == -2) facing = start + s + behind;
    // A step of the feet borrows the walking picture for drawing only; the action itself stays
    // kStand.
    SetStep(i, now + kTurnStepTime * i, facing, step.frame,
            step.walkSheet ? std::optional(SpriteAction::kWalk) : std::nullopt);
    ++i;
  }
  // The final entry of each table repeats the pose before it, so the new facing is held for one
  // more step before the script ends.
  script_.lastStep = static_cast<int>(steps.size()) - 1;
  RunScript(now);
}

}  // namespace kv
