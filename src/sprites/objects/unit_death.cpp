// A unit's fall and its corpse, its sounds, and the records that keep it in files.

#include <algorithm>

#include "audio/object_sounds.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "data/types/army_type.h"
#include "scenario/chunk.h"
#include "scenario/scenario_records.h"
#include "sprites/ground_decals.h"
#include "sprites/objects/saved_map_objects.h"
#include "sprites/objects/unit_map_object.h"
#include "sprites/sprite_bank.h"
#include "world/events/sounds.h"
#include "world/units/conditions.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

constexpr int kDeathStepTime = 100;
constexpr int kHurriedStepTime = 50;
constexpr int kCorpseTime = 30'000;
// The fall, the corpse and the step that ends it must fit in the script.
constexpr int kMaxDeathFrames = AnimationScript::kMaxSteps - 2;

// Kinds 1 and 3 and any negative kind leave no blood, 2 picks the second decal, and whatever
// remains, 0 included, picks the first.
std::optional<GroundDecalKind> BloodDecalKind(int bloodKind) {
  if (bloodKind == 1 || bloodKind == 3 || bloodKind < 0) return std::nullopt;
  return bloodKind == 2 ? GroundDecalKind::kSecondBlood : GroundDecalKind::kFirstBlood;
}

}  // namespace

// Writes the whole fall as one script: steps 0 to frames - 1 show the fall, step frames holds the
// last picture as the corpse, and step frames + 1 ends it. IsCorpse recognises the corpse from
// this layout, so the two must change together. Without a facing the unit falls the way it already
// looks.
void UnitMapObject::PlayUnitDeathAnimation(std::optional<Direction> facing) {
  RequestUnitVoiceEvent(*this, UnitSoundEventKind::kNone);
  int facingRow = facing ? static_cast<int>(*facing) : row;
  // Draw skips a concealed unit for most other players, so the concealment has to end before the
  // fall can be seen by them.
  RevealIfConcealed();
  if (const int sound = Type().deathSound; sound > 0) PlayDeathSoundAtTile(sound, tile);

  // This also sets action to kDeath, which the frame count below is looked up with, so it must
  // come first.
  BeginScript(SpriteAction::kDeath);
  const int now = GetGameClock();
  const int frames =
      std::min(HasSpriteBank() ? TheSpriteBank().GetSpriteActionFrameCount(spriteIndex, action) : 0,
               kMaxDeathFrames);
  if (Type().displayFlags.Has(UnitDisplayFlag::kDiesFacingNorth)) facingRow = 0;
  row = facingRow;
  // Stays at 0 when there are no death frames or no sprite bank; the script then has just a corpse
  // step and an end step.
  const int corpseFrame = std::max(frames - 1, 0);
  for (int i = 0; i < AnimationScript::kMaxSteps; ++i) {
    const int due = i <= frames ? now + kDeathStepTime * i : now + kHurriedStepTime * i;
    SetStep(i, due, facingRow, i < frames ? i : corpseFrame, std::nullopt);
  }
  // With 8 frames, steps 0 to 7 are due at now + 0 to now + 700, and the corpse step moves from
  // now + 800 to now + 30800. Step 9, the last, gets the hurried time of now + 450, which is
  // already past when the corpse step falls due.
  script_.steps[frames].due += kCorpseTime;
  script_.lastStep = frames + 1;
  RunScript(now);

  // One pool lies on the unit's own tile; the second is shifted along x only and the third along y
  // only, so neither is displaced diagonally.
  if (const auto blood = BloodDecalKind(bloodKind)) {
    SpawnGroundDecal(*blood, tile, this);
    SpawnGroundDecal(*blood, tile + Cell{RollDice(1, 3, -2), 0}, this);
    SpawnGroundDecal(*blood, tile + Cell{0, RollDice(1, 3, -2)}, this);
  }
}

// Rewrites just the due times, counted afresh from now, and leaves the frames and the current step
// alone. This wipes out the long corpse wait: in a fall of 8 frames the corpse step becomes due at
// now + 400 and the end at now + 450.
void UnitMapObject::RestartDeathAnimationSteps() {
  const int now = GetGameClock();
  for (int i = 0; i < AnimationScript::kMaxSteps; ++i) {
    script_.steps[i].due = now + kHurriedStepTime * i;
  }
}

// The sounds themselves are the sound system's; the unit only counts the calls for it.
void UnitMapObject::UpdateSound() { UpdateUnitSound(*this); }

// Writes the display record, then the attached effects, then the logic object's own record, and
// stops at the first failure. A reader has to take them in the same order. The adjustments below
// touch only the saved copy, so saving doesn't disturb the running picture.
bool UnitMapObject::WriteSaveRecord(BinaryFile& file) const {
  const UnitLogicObject* unit = Unit();
  SavedUnitDisplay saved{.code = code,
                         .position = position,
                         .frame = frame,
                         .row = row,
                         .action = action,
                         .sight = sight,
                         .drawAction = drawActionOverride_
                                           ? static_cast<std::uint8_t>(*drawActionOverride_)
                                           : SavedUnitDisplay::kOwnAction,
                         .lastStep = script_.lastStep,
                         .currentStep = script_.currentStep,
                         .targetTile = targetTile_,
                         .footprintExtent = static_cast<std::int16_t>(footprintExtent_),
                         .soundTicks = static_cast<std::int16_t>(soundTicks),
                         .standAnimated = stand_.running,
                         .standFrames = stand_.frameCount,
                         .nextStandFrameTime = stand_.nextFrameTime,
                         .noFacings = noFacings_,
                         .marks = GetDisplayMarks()};
  // Without a unit, owner and record keep the defaults of SavedUnitDisplay.
  if (unit != nullptr) {
    saved.owner = unit->GetObjectOwner();
    saved.record = unit->record;
    // The neutral animals start afresh, and so do the critters that were walking.
    if (saved.owner == kNeutralPlayer) {
      saved.frame = 0;
      // A neutral unit that is dying keeps its death action, so it does not come back standing.
      if (action != SpriteAction::kDeath) saved.action = SpriteAction::kStand;
    }
    if (action == SpriteAction::kWalk && IsCritterUnit(*unit)) {
      saved.action = SpriteAction::kStand;
      saved.frame = 0;
    }
  }
  if (!WriteChunk(file, SavedUnitDisplay::kTag, saved)) return false;
  if (!WriteAttachedEffects(file)) return false;
  // A picture that has no logic object is complete at this point and counts as written.
  return logic == nullptr || logic->WriteSaveRecord(file);
}

// Runs on a picture that Init has already filled: each value is checked by itself, and one that is
// out of range leaves the present value in place.
void UnitMapObject::RestoreUnitDisplayState(const SavedUnitDisplay& saved) {
  // A damaged record gives what Init gave rather than indexes beyond the tables.
  const int frames = TheSpriteBank().GetSpriteActionFrameCount(spriteIndex, saved.action);
  if (IsSpriteAction(saved.action) && saved.action != SpriteAction::kInterface) {
    action = saved.action;
    // The frame is taken only along with its action, because the range depends on it: for an
    // action of 8 frames, 0 to 7 pass. Frame 0 passes even when the action has none.
    if (saved.frame >= 0 && saved.frame < std::max(frames, 1)) frame = saved.frame;
  }
  if (saved.row >= 0 && saved.row < kDirectionCount) row = saved.row;
  if (saved.sight.cone >= 0 && saved.sight.cone <= 4) sight = saved.sight;
  if (saved.lastStep >= 0 && saved.lastStep < AnimationScript::kMaxSteps) {
    script_.lastStep = saved.lastStep;
  }
  // Checked against the lastStep settled just above, so that one must be restored first.
  if (saved.currentStep >= AnimationScript::kNotBegun && saved.currentStep <= script_.lastStep) {
    script_.currentStep = saved.currentStep;
  }
  hidden = saved.marks.hidden;
  shownRegardlessOfFog = saved.marks.shownRegardlessOfFog;
  // The override is cleared first, so a saved value that is no lighting palette means no override.
  paletteOverride_.reset();
  if (const auto palette = static_cast<LightingPalette>(saved.marks.paletteOverride);
      IsLightingPalette(palette)) {
    paletteOverride_ = palette;
  }
  paletteUntil_ = saved.marks.paletteUntil;
  // A flourish is not worth bringing back; the unit simply stands.
  if (action == SpriteAction::kFlourish) {
    action = SpriteAction::kStand;
    frame = 0;
  }
  // BeginScript takes the picture off the grid's active list only while this is set, and nothing
  // here has put it there.
  animating = false;
}

// Holds just the code, the position and the unit's record, with neither script nor effects. A
// picture without a unit writes a default record.
bool UnitMapObject::WriteScenarioRecord(BinaryFile& file) const {
  const UnitLogicObject* unit = Unit();
  const ScenarioUnit record{.code = code,
                            .requester = kNeutralPlayer,
                            .position = position,
                            .record = unit != nullptr ? unit->record : UnitRecord{}};
  return WriteChunk(file, ScenarioUnit::kTag, record);
}

}  // namespace kv
