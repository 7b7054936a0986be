// The unit's frame: the script played step by step, and the walk from one tile to the next.

#include <algorithm>
#include <array>
#include <span>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "data/types/army_type.h"
#include "net/authority.h"
#include "net/messages/creation.h"
#include "net/send.h"
#include "sprites/ground_decals.h"
#include "sprites/object_grid.h"
#include "sprites/objects/unit_map_object.h"
#include "sprites/particles/particle_burst_map_object.h"
#include "sprites/picture_turns.h"
#include "sprites/sprite_bank.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/display_pools.h"
#include "world/orders/order_processing.h"
#include "world/paths/path_grid.h"
#include "world/paths/terrain_kinds.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"
#include "world/units/unit_queries.h"

namespace kv {

// How one walk over a tile is cut into steps.
struct WalkPlan {
  int now = 0;
  // Time between two steps; the turning steps ahead of the walk use the same value.
  int stepTime = 0;
  // Steps before the landing one, so the walk fills steps + 1 script entries.
  int steps = 0;
  // Used as a modulus, so it must be at least 1.
  int walkFrames = 1;
  int startFrame = 0;
  Point distance;
  // Share of the distance per walk picture; pictures beyond the end of the span weigh 0.
  std::span<const std::uint8_t> weights;
  bool bobbing = false;
  bool noFrames = false;
};

namespace {

// Indexed by speed, 0 to 30. A value is the time for the whole tile, which StepUnitMovement
// divides among the steps.
constexpr std::array<int, 31> kStepTimes{1200, 900, 800, 700, 600, 550, 525, 500, 475, 450, 430,
                                         410,  390, 370, 350, 340, 330, 320, 310, 300, 290, 280,
                                         275,  270, 265, 260, 255, 250, 245, 240, 235};

// A value may exceed the number of walk pictures, because startFrame is reduced modulo walkFrames
// wherever a step is written.
constexpr std::array<int, 16> kWalkStartFrames{0, 3, 1, 4, 2, 7, 4, 5, 2, 0, 1, 3, 6, 0, 2, 1};

constexpr std::array<int, 40> kBobs{0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0,
                                    1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0};

constexpr int kMaxSpeed = 30;
constexpr int kShortStepTime = 40;  // When the walk has no pictures to share the time.
constexpr int kFramelessWalk = 16;
constexpr int kMaxTurningSteps = 7;  // Half-way round, by halves.
constexpr int kTurnSightMargin = 3;
constexpr int kStepSightMargin = 4;

// Works from the signs of the delta, so a far tile gives the same facing as a near one. The table
// is indexed by x first: a delta of (1, -1) reads kByDelta[2][0], north-east. A zero delta reads
// the middle entry and faces south.
Direction FacingOfStep(Cell delta) {
  const int dx = (delta.x > 0) - (delta.x < 0);
  const int dy = (delta.y > 0) - (delta.y < 0);
  static constexpr std::array<std::array<Direction, 3>, 3> kByDelta{{
      {Direction::kNorthWest, Direction::kWest, Direction::kSouthWest},
      {Direction::kNorth, Direction::kSouth, Direction::kSouth},
      {Direction::kNorthEast, Direction::kEast, Direction::kSouthEast},
  }};
  return kByDelta[dx + 1][dy + 1];
}

// The feet of these kinds leave prints.
constexpr bool LeavesFootprints(int footKind) {
  return footKind == 0 || footKind == 1 || footKind == 2 || footKind == 6 || footKind == 7 ||
         footKind == 11;
}

// Relies on the numbering of Direction, in which the diagonals are the odd values.
bool IsDiagonal(Direction facing) { return static_cast<int>(facing) % 2 == 1; }

int TerrainKindAt(Cell cell) { return HasMapView() ? TheMapView().GetTileTerrainKind(cell) : 0; }

}  // namespace

// Speeds outside the table are clamped: below 0 takes 1200, above 30 takes 235.
int GetStepTimeForSpeed(int speed) { return kStepTimes[std::clamp(speed, 0, kMaxSpeed)]; }

// Plays the script up to the given time. False means the unit is dying and has no more to play,
// true that it wants further updates.
bool UnitMapObject::Update(int now) {
  if (paletteOverride_ && now >= paletteUntil_) {
    paletteOverride_.reset();
    InvalidateRect();
  }
  // A stowed unit keeps its script where it is. A dying one goes on, so that it can still reach
  // the false returns below.
  if (logic != nullptr && logic->IsObjectStowed() && !logic->IsDying()) return true;

  // A unit moved by an event mid-walk stops where it was put, and its orders go on from there;
  // any other action plays out, and the flag is read again at its hit frame. A unit at rest has
  // no step to cut short, and a stale flag would cut its next one.
  if (stepAborted_ && (!animating || action == SpriteAction::kWalk)) {
    stepAborted_ = false;
    if (animating) return FinishScript(now);
  }

  // A unit taken out of the battle quietly (a merge, a transformation) plays no death, and one that
  // stood at rest would otherwise wait on the always-updated list for a script that never comes.
  if (!animating && logic != nullptr && logic->IsDying()) return false;
  if (!animating) {
    AdvanceStandFrame(now);
    // LeaveSpray ages the points while a script plays; at rest that has to happen here, or the
    // last spray would stay.
    if (spray_.HasLivePoints()) {
      spray_.AgeSprayPoints();
      InvalidateRect();
    }
    return true;
  }

  std::optional<int> lastDue;
  Point sum;
  // Several steps can fall due in one update. All their offsets are summed while the picture of
  // the last is taken: with currentStep 2, steps 3, 4 and 5 due at 100, 140 and 180 and now at
  // 150, lastDue is 4 and sum holds the offsets of 3 and 4. The loop stops at the first step not
  // yet due, so due times must ascend.
  for (int i = script_.currentStep + 1; i <= script_.lastStep && script_.steps[i].due <= now; ++i) {
    lastDue = i;
    sum += script_.steps[i].offset;
  }
  if (!lastDue) return true;

  const int hitFrame = Type().displayFlags.Has(UnitDisplayFlag::kNoFrames)
                           ? 8
                           : TheSpriteBank().GetSpriteActionHitFrame(spriteIndex, action);
  // The test is >= because a slow frame can jump over the hit frame itself; hitEventDone_ keeps
  // the event to one per script. A hit frame of 0 means the action has none.
  if (hitFrame != 0 && *lastDue > 0 && *lastDue >= hitFrame && !hitEventDone_) {
    RaiseHitEvent();
    // Leaves before currentStep advances and before sum is applied. Unless the event replaced the
    // script, the same steps are due again at the next update, this time with the event already
    // done.
    if (std::exchange(stepAborted_, false)) return true;
  }
  LeaveSpray();
  // Marks the place and picture shown so far; MoveByOffsets marks the rectangle again after the
  // move.
  InvalidateRect();

  if (*lastDue < script_.lastStep) {
    PassStep(*lastDue);
  } else if (!FinishScript(now)) {
    return false;
  }
  MoveByOffsets(sum);
  UpdateUnitFloatingTexts(now);
  return true;
}

// Hands the finished action to the unit's orders. If they answer false, nothing is ended here and
// a script they began stays in force; if they answer true, or there is no unit, a living object
// goes to rest. Dying is tested after the orders, so a death that sets in while they run is caught
// in the same call.
bool UnitMapObject::FinishScript(int now) {
  UnitLogicObject* unit = Unit();
  const bool rests = unit == nullptr || StepUnitOrders(*unit, action);
  if (logic != nullptr && logic->IsDying()) return false;
  if (rests && IsAlive()) {
    EndScript(now);
  } else if (rests) {
    // Waiting for its death: the steps passed now must not move it again in the next frame.
    script_.currentStep = script_.lastStep - 1;
  }
  return true;
}

void UnitMapObject::AdvanceStandFrame(int now) {
  if (action != SpriteAction::kStand || !stand_.IsDue(now)) return;
  // The max keeps the modulus from being zero for a stand without pictures.
  frame = (frame + 1) % std::max(stand_.frameCount, 1);
  stand_.nextFrameTime = now + StandFrameTime();
  InvalidateRect();
}

void UnitMapObject::RaiseHitEvent() {
  // Set before the call, so that whatever OnActionFrame does to the flag stands.
  hitEventDone_ = true;
  if (logic != nullptr) logic->OnActionFrame(action);
}

// During a walk tile is already the destination, so spray starts as soon as a unit steps towards
// shallows. Out of view the points are dropped at once; on dry ground no new ones are added and
// the old ones age away.
void UnitMapObject::LeaveSpray() {
  if (action != SpriteAction::kWalk) return;
  const UnitLogicObject* unit = Unit();
  if (unit != nullptr && (unit->IsFlying() || unit->IsUnitIllusion())) return;
  if (sprayCapable_ || TerrainKindAt(tile) == terrain_kind::kShallows) {
    if (HasMapView() && TheMapView().IsInMapViewport(tile, 3)) {
      spray_.AddSprayPoint(GetPosition(GetMapObjectFacing()));
    } else if (spray_.HasLivePoints()) {
      spray_.ClearSprayPoints();
    }
  }
  if (spray_.HasLivePoints()) spray_.AgeSprayPoints();
}

void UnitMapObject::PassStep(int index) {
  const AnimationStep& step = script_.steps[index];
  script_.currentStep = index;
  // The exchange stores the new row and yields the old one, so sight is marked again just when the
  // facing changes.
  if (std::exchange(row, step.row) != step.row) MarkTurnSight(kTurnSightMargin);
  frame = step.frame;
  drawActionOverride_ = step.drawAction;
  // Halfway through its fall a unit is listed further up, so that its corpse sorts under the
  // living that stand around it.
  if (action == SpriteAction::kDeath && index >= script_.lastStep / 2 && !hitEventDone_) {
    // The hit flag also serves as the mark that the tile was shifted. Without it the remaining
    // steps of the fall would each move the unit another four rows up.
    hitEventDone_ = true;
    SetDisplayTile(tile - Cell{0, 4});
  }
}

// Runs even for a zero sum, since a new picture can need another rectangle. The position must
// change first, as both rectangles are worked out from it.
void UnitMapObject::MoveByOffsets(Point sum) {
  position += sum;
  ComputeScreenRect();
  bounds = FrameRectAtPosition(ShownAction());
  InvalidateRect();
  if (sum != Point{} && !AttachedEffects().empty()) MoveAttachedEffects({}, sum);
}

// The movement step.

void UnitMapObject::StepUnitMovement(Cell next, std::optional<int> speed) {
  if (!IsAlive()) return;
  UnitLogicObject* unit = Unit();
  const ArmyType& type = Type();
  const bool noFrames = type.displayFlags.Has(UnitDisplayFlag::kNoFrames);
  // The old row and action are saved here because the facing and the action are overwritten below;
  // the turning steps and the start frame depend on them.
  const int oldRow = row;
  const bool wasWalking = action == SpriteAction::kWalk;
  BeginScript(action);
  // A negative extent means not yet worked out; it is kept for later steps.
  if (footprintExtent_ < 0) {
    footprintExtent_ = std::max(type.footprint.width, type.footprint.height);
  }

  const Cell delta = next - tile;
  const Direction facing = FacingOfStep(delta);
  if (unit != nullptr && HasPathGrid()) {
    const Cell toward = tile + Cell{(delta.x > 0) - (delta.x < 0), (delta.y > 0) - (delta.y < 0)};
    OnPathRegionCrossed(unit->GetObjectOwner(), toward, *this, tile);
  }
  SetMapObjectFacing(facing);
  if (row != oldRow) MarkSightPending(kTurnSightMargin);

  WalkPlan plan;
  plan.now = GetGameClock();
  plan.noFrames = noFrames;
  action = SpriteAction::kWalk;
  const int walkFrames = TheSpriteBank().GetSpriteActionFrameCount(spriteIndex, action);
  // A kNoFrames unit without walk pictures is cut as if it had 16, so that it still glides over
  // the tile in small moves.
  plan.walkFrames = std::max(walkFrames == 0 && noFrames ? kFramelessWalk : walkFrames, 1);
  targetTile_ = next;
  plan.distance = TileToWorldPixelCentre(next) - position;
  // The count depends on whether the facing is diagonal, so SetMapObjectFacing must have run.
  plan.steps = WalkStepCount(plan.walkFrames);
  plan.weights = unit != nullptr ? GetUnitMovementProfile(*unit) : std::span<const std::uint8_t>{};
  if (plan.weights.empty()) plan.weights = type.walkWeights;

  int pace = speed.value_or(0);
  // A speed passed in is used as it stands, unless the unit runs here; without one the unit's
  // current speed counts.
  if (unit != nullptr && (!speed || IsUnitRunHere(*unit))) pace = GetUnitCurrentSpeed(*unit);
  // Called before SetDisplayTile, so the marks lie on the tile being left.
  LeaveGroundMarks(tile);

  const bool offTheGround = unit != nullptr && unit->statusFlags.HasAny(kOffTheGround);
  bool climbs = false;
  bool descends = false;
  if (!offTheGround && HasMapView()) {
    const int here = TheMapView().GetTileHeight(tile);
    const int there = TheMapView().GetTileHeight(next);
    climbs = here < there;
    descends = here > there;
    // From speed 10 a climb leaves 2, a step time of 800 for the tile; with kDwarf it leaves 8, or
    // 475. Going down gives 18, or 310. The clamp below keeps slow climbers at 0.
    if (climbs) pace -= unit != nullptr && unit->statusFlags.Has(ArmyFlag::kDwarf) ? 2 : 8;
    if (descends) pace += 8;
  }
  pace = std::clamp(pace, 0, kMaxSpeed);
  // At pace 10 with 8 steps this is 430 / 8 = 53. A ratio that rounds to no steps leaves just the
  // landing entry, and the fallback avoids a division by zero.
  plan.stepTime = plan.steps > 0 ? GetStepTimeForSpeed(pace) / plan.steps : kShortStepTime;
  plan.bobbing = (bobs_ && !descends) || climbs;

  // Units walk off in different feet, so that a marching column does not look drilled.
  plan.startFrame = wasWalking
                        ? (frame + 1) % plan.walkFrames
                        : kWalkStartFrames[ThePictureTurns().walkStart++ % kWalkStartFrames.size()];
  const bool turnsFirst = type.displayFlags.Has(wasWalking ? UnitDisplayFlag::kTurnsWhileWalking
                                                           : UnitDisplayFlag::kTurnsBeforeWalking);
  const int turning =
      row != oldRow && turnsFirst ? WriteTurningSteps(oldRow, plan.now, plan.stepTime) : 0;
  WriteWalkSteps(turning, plan);
  // The landing entry sits at index turning + steps, hence no minus one.
  script_.lastStep = std::min(turning + plan.steps, AnimationScript::kHighestLastStep);

  // The tile, the ground it holds and the fog move now; the picture follows.
  if (unit != nullptr) ClearUnitFootprint(*unit);
  // SetDisplayTile overwrites tile. Attached effects receive the change of tile below and their
  // pixel offsets later, from MoveByOffsets.
  const Cell oldTile = tile;
  // Where its player last sent it, for the computer players; their own errands do not count.
  if (const UnitOrder* head = unit ? unit->orders.GetOrderQueueHead() : nullptr;
      head != nullptr && !head->automatic) {
    unit->home = next;
  }
  SetDisplayTile(next);
  MarkSightPending(kStepSightMargin);
  RunScript(plan.now);
  if (!AttachedEffects().empty()) MoveAttachedEffects(tile - oldTile, {});
}

// Scales the picture count by the type's ratio: 8 pictures at 3/2 give 12 steps, and the pictures
// start over after the eighth.
int UnitMapObject::WalkStepCount(int walkFrames) const {
  const StepRatio ratio =
      IsDiagonal(GetMapObjectFacing()) ? Type().diagonalStep : Type().straightStep;
  const int steps = walkFrames * ratio.numerator / std::max(ratio.denominator, 1);
  // The turning steps come first, so a walk never takes the whole script.
  return std::clamp(steps, 0, AnimationScript::kHighestLastStep - kMaxTurningSteps);
}

// Writes the half-turns between two facings and returns how many there are. Half 1 of a facing
// lies between it and the next one clockwise: from row 1 to 3 the steps are 1 and a half, 2, 2 and
// a half, and the walk itself shows 3. The rows must differ, or the loop would go once round the
// circle.
int UnitMapObject::WriteTurningSteps(int oldRow, int now, int stepTime) {
  const int diff = row - oldRow;
  // The shorter way round is taken. A difference of 4 goes anticlockwise and -4 clockwise, both in
  // 7 steps.
  const bool clockwise = !((diff >= 4 && diff <= 7) || (diff >= -3 && diff <= -1));
  int facing = oldRow;
  int half = 0;
  int i = 0;
  while (true) {
    if (clockwise) {
      if (half == 0) {
        half = 1;
      } else {
        half = 0;
        facing = (facing + 1) % kDirectionCount;
      }
    } else if (half == 0) {
      half = 1;
      facing = (facing + kDirectionCount - 1) % kDirectionCount;
    } else {
      half = 0;
    }
    if (facing == row && half == 0) break;
    SetStep(i, now + i * stepTime, facing, half, SpriteAction::kStand);
    ++i;
  }
  return i;
}

// Spreads the distance over the steps by the weight of their pictures. With 64 pixels and weights
// 1, 2, 3, 2 the points reached are 8, 24, 48 and 64, stored as offsets of 8, 16, 24 and 16.
// Taking each offset from the previous point reached keeps rounding errors from adding up.
void UnitMapObject::WriteWalkSteps(int first, const WalkPlan& plan) {
  const auto weight = [&](int m) {
    const int index = (plan.startFrame + m) % plan.walkFrames;
    return index < std::ssize(plan.weights) ? plan.weights[index] : 0;
  };
  int total = 0;
  for (int m = 0; m < plan.steps; ++m) total += weight(m);

  Point stored;
  int cumulative = 0;
  for (int j = 0; j <= plan.steps && first + j <= AnimationScript::kHighestLastStep; ++j) {
    if (j < plan.steps) cumulative += weight(j);
    Point reached = plan.distance;
    if (j < plan.steps) {
      // With no weight at all the picture stays in place and the landing step carries the whole
      // distance.
      reached = total > 0 ? Point{plan.distance.x * cumulative / total,
                                  plan.distance.y * cumulative / total}
                          : Point{};
      // The next offset is measured from the bobbed point, so a bob is taken back by itself. The
      // last step before landing has none.
      if (plan.bobbing && j < plan.steps - 1) reached.y += kBobs[j % kBobs.size()];
    }
    const int walkFrame = plan.noFrames ? 0 : (plan.startFrame + j) % plan.walkFrames;
    SetStep(first + j, plan.now + (first + j) * plan.stepTime, row, walkFrame,
            plan.noFrames ? std::optional(SpriteAction::kStand) : std::nullopt, reached - stored);
    stored = reached;
  }
}

void UnitMapObject::LeaveGroundMarks(Cell from) const {
  const UnitLogicObject* unit = Unit();
  if (!LeavesFootprints(Type().footKind) || (unit != nullptr && unit->IsUnitIllusion())) return;
  const int terrain = TerrainKindAt(from);
  const bool wide = Type().footprint.width == 2;
  if (terrain == terrain_kind::kSand || terrain == terrain_kind::kIce) {
    const GroundDecalKind kind = FootprintDecalKind(GetMapObjectFacing(), wide);
    if (!wide) {
      SpawnGroundDecal(kind, from, this);
      return;
    }
    static constexpr std::array<std::array<Cell, 2>, kDirectionCount> kWidePrints{{
        {{{0, 0}, {1, 0}}},
        {{{0, -1}, {1, 0}}},
        {{{0, 0}, {0, -1}}},
        {{{0, 0}, {1, -1}}},
        {{{0, -1}, {1, -1}}},
        {{{0, -1}, {1, 0}}},
        {{{1, 0}, {1, -1}}},
        {{{0, 0}, {1, -1}}},
    }};
    // Two prints for a unit two tiles wide, placed by facing: in row 1 a unit leaving (5, 5) marks
    // (5, 4) and (6, 5).
    for (const Cell offset : kWidePrints[row]) SpawnGroundDecal(kind, from + offset, this);
  } else if ((terrain == terrain_kind::kMarsh || terrain == terrain_kind::kShallows) &&
             HasMapView() && TheMapView().IsInMapViewport(from, 1)) {
    const int count = terrain == terrain_kind::kShallows ? 16 : 8;
    const auto splash = [&](Point at, Cell listed, int colours) {
      // PathGroupOf looks at kSwirl before the motion, so kFalling has no influence on these
      // paths.
      const BurstSettings burst{
          .count = count,
          .colours = Flags<BurstColour>::FromBits(static_cast<std::uint16_t>(colours)),
          .motion = BurstMotion::kFalling,
          .spread = BurstSpread::kSwirl,
          .row = 3,
          .frames = BurstFrames::kOnePerParticle,
          .tint = BurstTint::kFadeOut};
      // No burst may be available; the splash is then left out.
      if (ParticleBurstMapObject* made = AllocParticleBurstObject(at, burst)) {
        made->SetDisplayTile(listed);
      }
    };
    if (wide) {
      splash(position, from + Cell{0, 1}, 3);
      splash(position + Point{32, 0}, from + Cell{1, 1}, 3);
    } else {
      splash(position, from + Cell{0, 1}, 4);
    }
  }
}

// Just announces the step; StepUnitMovement does the walking. An object without a unit sends
// nothing.
void UnitMapObject::SendUnitMoveMessage(Cell next) {
  const UnitLogicObject* unit = Unit();
  if (unit == nullptr) return;
  SendGameMessage(UnitStepMessage{.owner = unit->GetObjectOwner(),
                                  .speed = GetUnitCurrentSpeed(*unit),
                                  .unit = unit->GetObjectId(),
                                  .cell = next});
}

}  // namespace kv
