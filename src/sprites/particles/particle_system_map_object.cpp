/*
 * Runs one particle effect: it releases particles into a fixed set of slots, ages and moves them,
 * and draws those alive. InitParticleSystem must come first, as it sets the definition, the slots
 * and the clocks that Update relies on. The system's own emitter, velocity and force follow their
 * tracks by the game clock, while each particle's look and force follow theirs by its age. Records
 * keep only the definition's id and the position, never the particles.
 */
#include "sprites/particles/particle_system_map_object.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/tiles.h"
#include "scenario/chunk.h"
#include "scenario/scenario_records.h"
#include "sprites/object_grid.h"
#include "sprites/objects/saved_map_objects.h"
#include "sprites/picture_turns.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"

namespace kv {
namespace {

constexpr FourCc kSystemCode = "PART"_cc;
// Speeds are in pixels for each such step. An Update takes one step at most, however long it has
// been: after a gap of 100 the particles still move once, not four times.
constexpr int kMoveStep = 25;
constexpr int kForceStep = 50;
constexpr int kEditorHandle = 50;  // The square by which the editor picks a system up.
constexpr std::array kBoxSizes{200, 300, 400, 500, 600};

// Where a value stands `time` into its track; the track must be moving then.
int Between(int from, int to, std::int64_t time, int start, int end) {
  // From 10 to 20 over 100..300, time 150 gives 10 + 50 * 10 / 200 = 12, with the fraction
  // dropped. The product is taken in 64 bits so that it can't overflow an int. A moving track has
  // start < end, which rules out a division by zero.
  return static_cast<int>(from + (time - start) * (std::int64_t{to} - from) / (end - start));
}

Point Between(Point from, Point to, std::int64_t time, int start, int end) {
  return {Between(from.x, to.x, time, start, end), Between(from.y, to.y, time, start, end)};
}

ParticleSpread Between(const ParticleTrack<ParticleSpread>& track, std::int64_t time) {
  return {Between(track.initial.mean, track.target.mean, time, track.start, track.end),
          Between(track.initial.variation, track.target.variation, time, track.start, track.end)};
}

// Uniform in -variation..variation.
int Spread(int mean, int variation) {
  // A negative variation counts as none. A reach of 3 rolls one die of 7 sides with a bonus of -4,
  // so 1..7 becomes -3..3.
  const int reach = std::max(variation, 0);
  return mean + RollPictureDice(1, 2 * reach + 1, -reach - 1);
}

bool RollChance(int percent) { return RollPictureDice(1, 100, 0) < percent; }

}  // namespace

void ParticleSystemMapObject::InitParticleSystem(Point worldPixel,
                                                 const ParticleDefinition& definition,
                                                 int displayId) {
  Init({.code = kSystemCode, .id = displayId});
  logic = nullptr;
  definition_ = &definition;
  particles_.assign(std::max(definition.maxAlive, 0), ParticleSlot{});
  usedSlots_ = 0;
  liveCount_ = 0;
  releasedCount_ = 0;

  lastTime_ = GetGameClock();
  elapsed_ = 0;
  // Due at once, so the Update at the end of this method already releases the first particles if
  // the place is in view.
  nextRelease_ = 0;
  nextForceStep_ = kForceStep;
  nextMoveStep_ = kMoveStep;
  emitter_ = definition.emitter.initial;
  velocity_ = definition.velocity.initial;
  force_ = definition.force.initial;
  spriteIndex = HasSpriteBank() ? TheSpriteBank().FindSpriteByTag(definition.graphic) : kNoSprite;

  position = worldPixel;
  bounds = IsBattleMode() ? Rect{}
                          : Rect{worldPixel.x - kEditorHandle / 2, worldPixel.y - kEditorHandle / 2,
                                 kEditorHandle, kEditorHandle};
  // The clamp keeps the index inside the table. Class 2 gives a box of 400, which reaches 200
  // pixels to each side of the position, whatever the particles do.
  const int box =
      kBoxSizes[std::clamp(definition.sizeClass, 0, static_cast<int>(kBoxSizes.size()) - 1)];
  screenRect = {worldPixel.x - box / 2, worldPixel.y - box / 2, box, box};
  viewMargin_ = box / kTileSize.height;
  SetDisplayTile(WorldPixelToTile(worldPixel));
  if (HasObjectGrid()) TheObjectGrid().AddObjectToActiveList(*this);
  // Comes last, because Update reads the definition, the slots, the tile and the view margin. With
  // `lastTime_` as the time, no time passes in it.
  Update(lastTime_);
}

// `usedSlots_` keeps its value while the slots go, so neither Update nor Draw may run again before
// InitParticleSystem has reset it.
void ParticleSystemMapObject::Destroy() {
  particles_ = {};
  MapObjectBase::Destroy();
}

// Returns false once a temporary system has outlived its lifetime, and true otherwise.
bool ParticleSystemMapObject::Update(int now) {
  const ParticleDefinition& definition = *definition_;
  const int dt = now - lastTime_;
  lastTime_ = now;
  elapsed_ += dt;
  const bool moveStep = elapsed_ >= nextMoveStep_;
  // Counted from now rather than from the time it was due, so lateness is not made up.
  if (moveStep) nextMoveStep_ = elapsed_ + kMoveStep;
  const bool forceStep = elapsed_ >= nextForceStep_;
  if (forceStep) nextForceStep_ = elapsed_ + kForceStep;
  const bool releaseDue =
      elapsed_ >= nextRelease_ && (definition.total == 0 || releasedCount_ < definition.total);
  if (releaseDue) nextRelease_ = elapsed_ + definition.releaseInterval;

  // Tested before the view, so a temporary system also ends while nobody sees it. Time out of view
  // counts here but not towards the particles' ages, as AgeParticles is not reached.
  if (definition.temporary && elapsed_ > definition.lifetime) return false;
  // Out of view it stands still, and what fell due meanwhile is lost.
  if (!HasMapView() || !TheMapView().IsInMapViewport(tile, viewMargin_)) return true;
  InvalidateRect();

  // Changes only what later releases start with; particles in flight keep their speed. The force
  // below acts on all the living ones. After its span a track's last computed value stays.
  if (moveStep && definition.velocity.IsMovingAt(now))
    velocity_ = Between(definition.velocity, now);
  if (forceStep && definition.force.IsMovingAt(now)) {
    const auto& track = definition.force;
    force_ = Between(track.initial, track.target, now, track.start, track.end);
  }
  if (definition.emitter.IsMovingAt(now)) emitter_ = Between(definition.emitter, now);

  // Ageing goes first so that slots freed now can be filled by this same release. Releasing goes
  // last so that new particles are neither aged nor moved before they are first drawn.
  AgeParticles(dt);
  MoveParticles(moveStep, forceStep);
  if (releaseDue) ReleaseParticles();
  return true;
}

void ParticleSystemMapObject::AgeParticles(int dt) {
  for (ParticleSlot& particle : std::span(particles_).first(usedSlots_)) {
    if (!particle.alive) continue;
    particle.age += dt;
    // A particle still lives at an age equal to `particleLife` and dies just beyond it.
    if (particle.age > definition_->particleLife) {
      particle.alive = false;
      --liveCount_;
    }
  }
}

void ParticleSystemMapObject::MoveParticles(bool moveStep, bool forceStep) {
  const ParticleDefinition& definition = *definition_;
  const auto& look = definition.look;
  const auto& pushing = definition.particleForce;
  for (ParticleSlot& particle : std::span(particles_).first(usedSlots_)) {
    if (!particle.alive) continue;
    if (look.IsMovingAt(particle.age)) {
      const std::int16_t step = static_cast<std::int16_t>(
          Between(0, look.target.frame - look.initial.frame, particle.age, look.start, look.end));
      // From frame 2 to 6 over ages 0 to 400, age 300 shows 2 + 300 * 4 / 400 = 5. Outside the
      // span the frame stays as it was last set.
      particle.look.frame = look.initial.frame + step;
      particle.look.alphaLevel = Between(look.initial.alphaLevel, look.target.alphaLevel,
                                         particle.age, look.start, look.end);
    }
    // Speed changes before the offset, so a push shows in this same step: at speed 2 with a joint
    // force of 1, the particle moves 3.
    if (forceStep) {
      if (pushing.IsMovingAt(particle.age)) {
        particle.force =
            Between(pushing.initial, pushing.target, particle.age, pushing.start, pushing.end);
      }
      particle.speed += particle.force + force_;
    }
    if (moveStep) particle.offset += particle.speed;
  }
}

void ParticleSystemMapObject::ReleaseParticles() {
  const ParticleDefinition& definition = *definition_;
  const int room = static_cast<int>(particles_.size()) - liveCount_;
  if (room <= 0 || (definition.total != 0 && releasedCount_ >= definition.total)) return;
  // With 10 to release and room for 4, four appear and the other six are dropped, not saved for
  // the next release.
  for (int n = std::min(definition.perRelease, room); n > 0; --n) {
    // Takes the lowest free slot, which keeps the used range that the other loops walk short.
    const auto free = std::ranges::find(particles_, false, &ParticleSlot::alive);
    if (free == particles_.end()) return;
    usedSlots_ = std::max(usedSlots_, static_cast<int>(free - particles_.begin()) + 1);
    ParticleSlot& particle = *free;
    // Replaces the whole slot, so the age and offset of the particle that had it before are
    // cleared.
    particle = {
        .alive = true, .look = definition.look.initial, .force = definition.particleForce.initial};
    particle.red = RollChance(definition.redChance);
    particle.green = RollChance(definition.greenChance);
    particle.blue = RollChance(definition.blueChance);
    // Braces evaluate from left to right, so the order of the rolls is fixed. Changing it would
    // change which value each later roll on the shared picture dice gives.
    particle.offset = {Spread(emitter_.mean.x, emitter_.variation.x),
                       Spread(emitter_.mean.y, emitter_.variation.y)};
    particle.speed = {Spread(velocity_.mean.x, velocity_.variation.x),
                      Spread(velocity_.mean.y, velocity_.variation.y)};
    ++liveCount_;
    ++releasedCount_;
  }
}

void ParticleSystemMapObject::Draw(const Rect& clip) {
  shownRegardlessOfFog = true;
  const Point origin = ViewPosition();
  // Goes by slot, not by age, so a new particle in a low slot is drawn before older ones in higher
  // slots.
  for (const ParticleSlot& particle : std::span(particles_).first(usedSlots_)) {
    if (!particle.alive) continue;
    DrawSprite({.sprite = spriteIndex,
                .frame = particle.look.frame,
                .position = origin + particle.offset,
                .clip = clip,
                .glow = {.bias = particle.look.alphaLevel,
                         .red = particle.red,
                         .green = particle.green,
                         .blue = particle.blue}});
  }
}

int ParticleSystemMapObject::DepthKey() { return DepthKeyOfRow(0); }

bool ParticleSystemMapObject::WriteScenarioRecord(BinaryFile& file) const {
  return WriteChunk(file, ScenarioParticles::kTag, ScenarioParticles{definition_->id, position});
}

// The same contents as the scenario record, under a tag of its own. Clocks and living particles
// are not kept.
bool ParticleSystemMapObject::WriteSaveRecord(BinaryFile& file) const {
  return WriteChunk(file, kSavedParticlesTag, ScenarioParticles{definition_->id, position});
}

}  // namespace kv
